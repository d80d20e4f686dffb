// The page's service worker: keeps the files of one version of the game in the browser so that
// the page loads with no network, and lets a new version replace them.
//
// Every file of a version is asked for with "?v=<version>" (the script, the program, the pack
// list and the packs): such a request is answered from the cache "blazewing-<version>", and one
// the cache does not hold yet is fetched and kept there. The page itself is fetched from the
// network first, so a new version is seen on the next load; without a network the cached page
// of the last complete version answers. Once a page has every file of its version (the
// background packs included) it says so ("complete", with the files' addresses); the worker
// then fetches any of them it does not hold, adds the page, the manifest and the icons, marks
// the version complete and deletes the other versions' caches.

const PREFIX = "blazewing-";
const COMPLETE = "complete-version";  // the mark of a cache that holds a whole version
// A page request that has not been answered by then is taken from the cache.
const NETWORK_PATIENCE_MS = 4000;
const SHELL = ["index.html", "manifest.webmanifest", "icons/icon-192.png", "icons/icon-512.png"];

self.addEventListener("install", (event) => event.waitUntil(self.skipWaiting()));
self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

function versionOf(url) {
  return url.origin === self.location.origin ? url.searchParams.get("v") : null;
}

async function completeCache() {
  for (const name of await caches.keys()) {
    if (!name.startsWith(PREFIX)) continue;
    const cache = await caches.open(name);
    if (await cache.match(COMPLETE)) return cache;
  }
  return null;
}

async function fromVersion(request, version) {
  const cache = await caches.open(PREFIX + version);
  const kept = await cache.match(request);
  if (kept) return kept;
  const response = await fetch(request);
  if (response.ok) await cache.put(request, response.clone());
  return response;
}

function withPatience(promise, ms) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("no answer in " + ms + " ms")), ms);
    promise.then((value) => { clearTimeout(timer); resolve(value); },
                 (error) => { clearTimeout(timer); reject(error); });
  });
}

async function page(request) {
  try {
    return await withPatience(fetch(request), NETWORK_PATIENCE_MS);
  } catch (error) {
    const cache = await completeCache();
    const kept = cache && await cache.match("index.html");
    if (kept) return kept;
    throw error;
  }
}

async function shellFile(request) {
  try {
    return await fetch(request);
  } catch (error) {
    const cache = await completeCache();
    const kept = cache && await cache.match(request, { ignoreSearch: true });
    if (kept) return kept;
    throw error;
  }
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const version = versionOf(url);
  if (version) {
    event.respondWith(fromVersion(request, version));
  } else if (request.mode === "navigate") {
    event.respondWith(page(request));
  } else if (SHELL.some((name) => url.pathname.endsWith("/" + name))) {
    event.respondWith(shellFile(request));
  }
});

async function keep(version, files) {
  const name = PREFIX + version;
  const cache = await caches.open(name);
  if (!(await cache.match(COMPLETE))) {
    // A file the page fetched before this worker answered for it is fetched again.
    for (const file of files) {
      if (!(await cache.match(file))) await cache.add(file);
    }
    await cache.addAll(SHELL);
    await cache.put(COMPLETE, new Response(version));
  }
  const dropped = [];
  for (const other of await caches.keys()) {
    if (other.startsWith(PREFIX) && other !== name) {
      await caches.delete(other);
      dropped.push(other.substring(PREFIX.length));
    }
  }
  return dropped;
}

self.addEventListener("message", (event) => {
  const message = event.data || {};
  if (message.type !== "complete" || !message.version) return;
  event.waitUntil(keep(message.version, message.files || []).then(
    (dropped) => event.source.postMessage({ type: "kept", version: message.version, dropped }),
    (error) => event.source.postMessage({ type: "not kept", version: message.version, error: String(error) })));
});
