#!/usr/bin/env python3
"""The browser tests (scripts/web.sh --test): the page built into build-web/, in headless
Chromium (software GL, DevTools protocol on a pipe) and in headless Firefox (WebDriver BiDi on
127.0.0.1, GL through a virtual X display), against the desktop program built beside it. Every
browser test runs in both browsers with the same assertions:

  1. The autoplayed page with a seed and a clock logs what the desktop's headless run with the
     same options logs, line for line ("SceneDef->1", "SceneDef->2", "wave 1/..." among them).
     The screenshot taken in the battle
     (build-web/shot-battle-<browser>.png) is not a single colour.
  2. Two loads of the page with one browser profile: the second loads the profile the first
     saved (its newbieGuideCnt moved on from a fresh profile's). Offline: with the network taken
     away through the browser's protocol a third load shows the title and loads that profile,
     with no request reaching the server.
  3. Update: a build of another version (the page and packs written again with another version)
     replaces the cached files on the next load.
  4. Boot pack: with the background pack held through the protocol, the title shows and the
     tutorial battle plays as on the desktop; the screen after it waits on the loading screen
     until the pack is let through, then comes up.
  5. The manifest parses, names a full-screen landscape app, and its icons are pictures of
     their sizes.
  6. A tap on the title, by finger and by mouse, reaches the game through the canvas, and the
     canvas fills as much of the page as the design's proportions allow.
  7. The browser's HTTP client: 200 is success, another status a failure naming it, a POST
     carries its body and headers, a late reply fails at the request's time-out, an empty URL
     is refused.
Without a browser (node): the floating-point conversions of the browser build (its fallback)
give the desktop build's texts and values on the shared table of numbers.
With --full-road, also the whole autoplayed road (the tutorial to the quit window, some
24 000 frames) against the desktop's, line for line, in Chromium. Then the figures: frames per
second in the battle, the time from navigation to the title's first frame (first and cached
visit), the download sizes; build-web/boot-files.txt lists the files fetched before the title.
Prints one closing line per browser ("chromium: N passed, M failed") and exits 0 when every
test passed.
"""

import argparse
import functools
import gzip
import http.server
import importlib.util
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chrome  # noqa: E402
import firefox  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SEED = 5
CLOCK = 1767225600
BATTLE_FRAMES = 720        # the battle is on from about frame 500 to 1800
PROFILE_FRAMES = 1200      # well into the tutorial battle; its guide steps are saved
SHORT_FRAMES = 60
TITLE_FRAMES = 400         # past the notice page (3 s) onto the title
TUTORIAL_FRAMES = 4000     # the tutorial battle ends near frame 2700, the hub comes next
BROWSERS = (chrome, firefox)

tallies = {}  # group ("chromium", "firefox", "node") -> [passed, failed]
group = "node"


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + f"[{group}] {what}", flush=True)
    tallies.setdefault(group, [0, 0])[0 if condition else 1] += 1
    return condition


# ---- the server ----------------------------------------------------------------------------
def _load_page_server():
    spec = importlib.util.spec_from_file_location("web_serve", os.path.join(ROOT, "scripts", "web_serve.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


web_serve = _load_page_server()


class TestHandler(web_serve.Handler):
    """The page's server (scripts/web_serve.py) with two answers for the HTTP probe: /echo
    sends back a POST's body and its X-Probe header, /slow answers after two seconds. Serves
    the server's current root and counts the requests."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=self.server_root(), **kwargs)

    @classmethod
    def server_root(cls):
        return cls.root

    def do_GET(self):
        self.server.requests.append(self.path)
        if self.server.refusing:
            self.close_connection = True  # no answer at all: to the browser, a network failure
            return
        if self.path == "/slow":
            time.sleep(2)
            return self._answer(b"late")
        return super().do_GET()

    def do_POST(self):
        self.server.requests.append(self.path)
        if self.path != "/echo":
            return self.send_error(404)
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        return self._answer(b"echo " + body + b" probe=" + self.headers.get("X-Probe", "").encode())

    def _answer(self, data):
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        try:
            self.wfile.write(data)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the slow answer's client gave up at its time-out, as it should


class Server:
    def __init__(self, root):
        handler = type("RootedHandler", (TestHandler,), {"root": root})
        self._handler = handler
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self._server.quiet = True
        self._server.daemon_threads = True
        self._server.requests = []
        self._server.refusing = False
        self._server.gzip_cache = web_serve.GzipCache()
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()
        self.url = f"http://127.0.0.1:{self._server.server_address[1]}/"

    def serve(self, root):
        """From now on the files come from `root` (the same address: a rebuilt page)."""
        self._handler.root = root

    def refuse(self, refusing):
        """While refusing, every request is dropped unanswered."""
        self._server.refusing = refusing

    def request_count(self):
        return len(self._server.requests)

    def requests_since(self, count):
        return self._server.requests[count:]

    def page(self, frames=None):
        """The autoplayed page; without a frame count it runs until the autoplay's road ends."""
        query = f"autoplay=1&seed={SEED}&clock={CLOCK}" + (f"&frames={frames}" if frames else "")
        return f"{self.url}index.html?{query}"

    def close(self):
        self._server.shutdown()
        self._server.server_close()


# ---- PNG reading, for the screenshot's colours ------------------------------------------------
def png_colours(path, limit=64):
    """Distinct colours of an 8-bit RGB(A) PNG, counted up to `limit`."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour_type = header[0], header[1], header[2], header[3]
    if depth != 8 or colour_type not in (2, 6):
        raise ValueError(f"PNG of depth {depth}, colour type {colour_type}")
    channels = 3 if colour_type == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    previous = bytearray(stride)
    colours = set()
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            a = row[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + a) & 255
            elif kind == 2:
                row[i] = (row[i] + b) & 255
            elif kind == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = row
        if y % 8 == 0:  # every eighth row is plenty to tell a picture from a flat fill
            for x in range(0, width, 4):
                colours.add(bytes(row[x * channels:x * channels + 3]))
            if len(colours) >= limit:
                return len(colours)
    return len(colours)


# ---- the desktop's run ----------------------------------------------------------------------
def desktop_log(native, frames, scratch):
    writable = os.path.join(scratch, f"desktop-{frames}")
    log = os.path.join(scratch, f"desktop-{frames}.log")
    shutil.rmtree(writable, ignore_errors=True)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    subprocess.run([native, "--headless", "--autoplay", "--seed", str(SEED), "--clock", str(CLOCK),
                    "--frames", str(frames), "--writable", writable, "--log", log],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, timeout=300)
    with open(log, encoding="utf-8", errors="replace") as f:
        return f.read().splitlines()


def game_lines(console):
    """The game's own lines: the page's ("web: ...") and the browser's (WebGL notes) left out."""
    return [line for line in console if not line.startswith("web: ") and not line.startswith("[.WebGL")]


def first_index(lines, prefix):
    return next((i for i, line in enumerate(lines) if line.startswith(prefix)), -1)


# ---- running the page ---------------------------------------------------------------------
def run_frames(browser, frames, timeout=600):
    """Runs an opened page (with a clock: each frame is a fixed step, whatever the time) to its
    frame count, in real time: the background pack's fetch goes through the service worker,
    whose fetches Chromium's virtual time does not wait for."""
    browser.wait_for_console(f"seed {SEED}", 120)
    browser.wait_for_console(f"web: stopped after {frames} frames", timeout)


def title_time(browser, timeout=120):
    """Milliseconds from navigation to the title's first frame (the page marks it when the
    title asks for the background packs)."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        at = browser.evaluate("performance.getEntriesByName('bw-title').map(e => e.startTime)")
        if at:
            return at[0]
        browser.pump(0.1)
    raise TimeoutError("no title in the page")


# ---- 1 ----------------------------------------------------------------------------------------
def test_console_order_and_battle_shot(module, server, native, out, scratch):
    print("-- the autoplayed page logs as the desktop does, and shows the battle", flush=True)
    desktop = desktop_log(native, BATTLE_FRAMES, scratch)
    print(f"     the desktop's headless run logged {len(desktop)} lines", flush=True)
    shot = os.path.join(out, f"shot-battle-{module.NAME}.png")
    if os.path.exists(shot):
        os.remove(shot)
    with module.Browser(os.path.join(scratch, f"{module.NAME}-budget")) as browser:
        browser.open(server.page(BATTLE_FRAMES))
        run_frames(browser, BATTLE_FRAMES)
        browser.screenshot(shot)
        console = [line for _, line in browser.console]
    with open(os.path.join(out, f"console-battle-{module.NAME}.log"), "w") as f:
        f.write("\n".join(console) + "\n")
    check(f"web: stopped after {BATTLE_FRAMES} frames" in console, f"the page ran its {BATTLE_FRAMES} frames")
    page = game_lines(console)
    markers = ["SceneDef->1", "SceneDef->2", "wave 1/"]
    where = [first_index(page, m) for m in markers]
    check(all(i >= 0 for i in where) and where == sorted(where),
          "the console holds " + ", ".join(f'"{m}"' for m in markers) + f" in that order (lines {where})")
    check([first_index(desktop, m) for m in markers] == where, "at the same places as in the desktop's log")
    same = page == desktop
    if not same:
        report_difference(page, desktop)
    check(same, f"the page's {len(page)} game lines are the desktop's, line for line")
    colours = png_colours(shot) if os.path.exists(shot) else 0
    check(colours > 1, f"the screenshot in the battle is not a single colour ({colours}+ colours)")
    last_scene = [line for line in page if line.startswith("SceneDef->")][-1:] or ["none"]
    check(last_scene[0] == "SceneDef->2", f"the screenshot is taken in the battle (last scene {last_scene[0]})")


def report_difference(page, desktop):
    for i, (a, b) in enumerate(zip(page, desktop)):
        if a != b:
            print(f"     line {i}: page {a!r}, desktop {b!r}")
            break
    print(f"     {len(page)} page lines, {len(desktop)} desktop lines")


# ---- 2 ----------------------------------------------------------------------------------------
def guide_count(browser):
    text = browser.evaluate("FS.analyzePath('/blazewing/user.xml').exists ? "
                            "FS.readFile('/blazewing/user.xml', {encoding: 'utf8'}) : ''")
    match = re.search(r"<key>newbieGuideCnt</key>\s*<integer>(-?\d+)</integer>", text or "")
    return int(match.group(1)) if match else None


def load_and_save(module, server, profile, frames, timeout, measure=None, offline=False, kept=False):
    """One real-time load of the page with `frames` frames: the profile's guide count as saved
    in the browser at the end, the console lines and the requests the server got meanwhile.
    `kept`: also waits until the page's version is kept for offline use."""
    with module.Browser(profile) as browser:
        browser.open("about:blank")
        if offline:
            # Through the protocol; Firefox's reaches the page but not its service worker's own
            # fetches, so the server drops every request as well.
            browser.set_offline(True)
            server.refuse(True)
        before = server.request_count()
        browser.navigate(server.page(frames))
        if measure:
            measure(browser)
        browser.wait_for_console("web: the writable folder is in the browser", timeout)
        if kept:
            browser.wait_for_console("is kept for offline use", 120)
        count = guide_count(browser)
        titled = bool(browser.evaluate("performance.getEntriesByName('bw-title').length"))
        server.refuse(False)
        return count, [line for _, line in browser.console], server.requests_since(before), titled


def measure_battle(figures):
    def measure(browser):
        browser.wait_for_console("wave 1/", 120)
        first = (time.monotonic(), browser.evaluate("Browser.mainLoop.currentFrameNumber"))
        browser.pump(5.0)
        last = (time.monotonic(), browser.evaluate("Browser.mainLoop.currentFrameNumber"))
        if last[1] > first[1]:
            figures["fps"] = (last[1] - first[1]) / (last[0] - first[0])
    return measure


def test_profile_survives_a_reload_and_the_network(module, server, scratch, figures):
    print("-- a second load of the page loads the profile the first saved, and so does one offline", flush=True)
    fresh, _, _, _ = load_and_save(module, server, os.path.join(scratch, f"{module.NAME}-fresh"), SHORT_FRAMES, 60)
    shared = os.path.join(scratch, f"{module.NAME}-kept")
    # Into the tutorial battle, whose guide steps move the count on.
    first, first_console, _, _ = load_and_save(module, server, shared, PROFILE_FRAMES, 300, measure_battle(figures),
                                               kept=True)
    second, second_console, _, _ = load_and_save(module, server, shared, SHORT_FRAMES, 60)
    check(any(line.startswith("web: the writable folder /blazewing/ is kept in the browser (0 files)")
              for line in first_console), "the first load starts from an empty folder in the browser")
    kept = [line for line in second_console if line.startswith("web: the writable folder /blazewing/ is kept")]
    check(bool(kept) and "(0 files)" not in kept[0], f"the second load finds the saved files ({kept[:1]})")
    check(fresh is not None and first is not None and first != fresh,
          f"the first load's newbieGuideCnt moved on from a fresh profile's ({fresh} -> {first})")
    check(second == first, f"the second load saved the newbieGuideCnt it loaded ({second}, first {first})")
    offline, offline_console, requests, titled = load_and_save(module, server, shared, TITLE_FRAMES, 120, offline=True)
    # The browser's own checks (its service worker's update, the manifest and icon of an
    # installable page) are not the page's requests and fail quietly offline.
    own = [r for r in requests if r.split("?")[0] not in ("/sw.js", "/manifest.webmanifest", "/icons/icon-192.png",
                                                           "/icons/icon-512.png")]
    print(f"     requests tried while offline: {requests}")
    if module is chrome:
        check(not own, f"with the network taken away no request of the page left the browser "
              f"({own}; the browser's own: {len(requests) - len(own)})")
    check(titled, "the offline load shows the title")
    check(offline == first, f"and loads the saved profile (newbieGuideCnt {offline}, saved {first})")
    check(not any("could not be loaded" in line or "did not arrive" in line for line in offline_console),
          "no file of the page was missing offline")
    return shared


# ---- 3 ----------------------------------------------------------------------------------------
def page_version(root):
    with open(os.path.join(root, "index.html"), encoding="utf-8") as f:
        return re.search(r'var BW_VERSION = "([^"]+)"', f.read()).group(1)


def build_other_version(out, scratch):
    """A copy of the page whose page and packs are written again with another version."""
    other = os.path.join(scratch, "other-version")
    shutil.rmtree(other, ignore_errors=True)
    os.makedirs(other)
    for name in ("blazewing.js", "blazewing.wasm"):
        shutil.copyfile(os.path.join(out, name), os.path.join(other, name))
    base = page_version(out).split("+")[0]
    subprocess.run([sys.executable, os.path.join(ROOT, "tools", "webpack", "pack.py"),
                    "--content", os.path.join(out, "native", "content"), "--out", other,
                    "--work", os.path.join(out, "game", "packing"), "--page", os.path.join(ROOT, "host", "web"),
                    "--icons", os.path.join(out, "appicons"), "--version", base + "-next",
                    "--optipng", shutil.which("optipng") or ""],
                   check=True, stdout=subprocess.DEVNULL)
    return other


def cache_names(browser):
    return browser.evaluate("caches.keys()")


def test_update(module, server, out, other, profile):
    print("-- a build of another version replaces the cached files on the next load", flush=True)
    old, new = page_version(out), page_version(other)
    with module.Browser(profile) as browser:
        browser.open("about:blank")
        browser.navigate(server.url + "index.html")
        browser.wait_for_console("web: page version", 60)
        before = cache_names(browser)
    check(before == [f"blazewing-{old}"], f"the browser holds the files of version {old} ({before})")
    server.serve(other)
    try:
        with module.Browser(profile) as browser:
            browser.open(server.page(TITLE_FRAMES))
            browser.wait_for_console("is kept for offline use", 120)
            console = [line for _, line in browser.console]
            after = cache_names(browser)
            page = browser.evaluate(f"caches.open('blazewing-{new}').then(c => c.match('index.html'))"
                                    ".then(r => r ? r.text() : '')")
            files = browser.evaluate(f"caches.open('blazewing-{new}').then(c => c.keys())"
                                     ".then(keys => keys.map(k => new URL(k.url).pathname))")
    finally:
        server.serve(out)
    check(f"web: page version {new}" in console, f"the next load runs version {new}")
    check(any(f"version {new} is kept for offline use (replacing {old})" in line for line in console),
          "and keeps it in place of the old one")
    check(after == [f"blazewing-{new}"], f"the browser now holds version {new} only ({after})")
    check(f'var BW_VERSION = "{new}"' in (page or ""), "its cached page is the new version's")
    with open(os.path.join(other, "packs.json")) as f:
        packs = [p["url"] for p in json.load(f)["packs"]]
    wanted = ["/blazewing.js", "/blazewing.wasm", "/packs.json"] + ["/" + p for p in packs]
    missing = [w for w in wanted if w not in (files or [])]
    check(not missing, f"with its program, pack list and packs ({len(files or [])} files kept; missing {missing})")


# ---- 4 ----------------------------------------------------------------------------------------
def test_boot_pack_first(module, server, native, out, scratch):
    print("-- the title and the tutorial come from the boot pack; the next screen waits for the rest", flush=True)
    with open(os.path.join(out, "packs.json")) as f:
        packs = json.load(f)["packs"]
    rest = server.url + packs[-1]["url"]
    desktop = desktop_log(native, TUTORIAL_FRAMES, scratch)
    waiting = "Loading: screen 3 waits for its content"
    with module.Browser(os.path.join(scratch, f"{module.NAME}-boot")) as browser:
        browser.open("about:blank")
        browser.hold_requests(rest)
        browser.navigate(server.page(TUTORIAL_FRAMES))
        # In real time in both browsers: a held request would stop Chromium's virtual time.
        browser.wait_for_console(f"seed {SEED}", 120)
        browser.wait_for_console(waiting, 900)
        title = title_time(browser)
        arrived = browser.evaluate("Module.bwPacks.allArrived()")
        held = browser.held_count()
        check(title > 0 and not arrived and held >= 1,
              f"the title showed ({title:.0f} ms) with the rest pack held ({held} held, arrived: {arrived})")
        page = game_lines([line for _, line in browser.console])
        at = page.index(waiting)
        check(page[:at] == desktop[:at], f"up to the wait the page's {at} game lines are the desktop's "
              "(the tutorial battle had all its files)")
        if page[:at] != desktop[:at]:
            report_difference(page[:at], desktop[:at])
        check(desktop[at - 1:at] == ["SceneDef->3"], f"the screen waiting is the one after the tutorial ({desktop[at - 1:at]})")
        browser.pump(1.0)
        check(not any("has arrived" in line for _, line in browser.console), "it waits while the pack is held")
        browser.release_requests()
        browser.wait_for_console("Loading: the content of screen 3 has arrived", 120)
        nxt = desktop[at] if at < len(desktop) else "(none)"
        browser.wait_for_console(nxt, 60)
        after = game_lines([line for _, line in browser.console])
        check(nxt in after[at:], f"once the pack is let through the screen comes up (its first line {nxt!r})")


# ---- 5 ----------------------------------------------------------------------------------------
MANIFEST_CHECK = """(async () => {
  const link = document.querySelector('link[rel=manifest]');
  const url = new URL(link.getAttribute('href'), location.href);
  const manifest = await (await fetch(url)).json();
  const icons = [];
  for (const icon of manifest.icons || []) {
    const response = await fetch(new URL(icon.src, url));
    let size = null;
    if (response.ok) {
      const picture = await createImageBitmap(await response.blob());
      size = picture.width + 'x' + picture.height;
    }
    icons.push({declared: icon.sizes, type: icon.type, size: size});
  }
  return {name: manifest.name, start: manifest.start_url, display: manifest.display,
          orientation: manifest.orientation, icons: icons};
})()"""


def test_manifest(module, server, scratch):
    print("-- the manifest parses and its icons are there", flush=True)
    with module.Browser(os.path.join(scratch, f"{module.NAME}-manifest")) as browser:
        browser.open(server.url + "index.html")
        browser.wait_for_console("web: page version", 60)
        manifest = browser.evaluate(MANIFEST_CHECK)
        registered = browser.evaluate("navigator.serviceWorker.getRegistration().then(r => !!r)")
    check(manifest["name"] == "Blazewing" and manifest["start"] == "index.html",
          f"the manifest names the game and its page ({manifest['name']!r}, {manifest['start']!r})")
    check((manifest["display"], manifest["orientation"]) == ("fullscreen", "landscape"),
          f"a full-screen landscape app ({manifest['display']}, {manifest['orientation']})")
    sizes = [(i["declared"], i["size"]) for i in manifest["icons"]]
    check(len(sizes) >= 2 and all(d == s and t == "image/png" for (d, s), t in
                                  zip(sizes, [i["type"] for i in manifest["icons"]])),
          f"every icon is a PNG picture of its declared size ({sizes})")
    check(registered, "the page registered its service worker")


# ---- 6 ----------------------------------------------------------------------------------------
def test_taps_reach_the_game(module, server, scratch):
    print("-- a tap on the page's title starts the game, by finger and by mouse", flush=True)
    cases = [("touch", (1334, 750), (1334, 750)), ("mouse", (1000, 700), (1000, 562))]
    for kind, page, canvas in cases:
        with module.Browser(os.path.join(scratch, f"{module.NAME}-{kind}"), size=page) as browser:
            # No autoplay: the title waits for the player's tap.
            browser.open(f"{server.url}index.html?seed={SEED}&clock={CLOCK}&frames=3600")
            browser.wait_for_console(f"seed {SEED}", 60)
            browser.pump(2.0)
            size = browser.evaluate("[Module.canvas.width, Module.canvas.height]")
            check(tuple(size) == canvas, f"a {page[0]} x {page[1]} page shows a {canvas[0]} x {canvas[1]} canvas ({size})")
            before = any(line.startswith("SceneDef->") for _, line in browser.console)
            started = False
            deadline = time.monotonic() + 60
            while not started and time.monotonic() < deadline:
                browser.tap(page[0] // 2, page[1] // 2, kind)
                browser.pump(0.5)
                started = any(line.startswith("SceneDef->1") for _, line in browser.console)
            check(not before and started, f"the game waits on the title until a {kind} tap, then loads the battle")


# ---- 7 ----------------------------------------------------------------------------------------
def test_http_client(module, server, scratch):
    print("-- the browser's HTTP client answers as the desktop's", flush=True)
    with module.Browser(os.path.join(scratch, f"{module.NAME}-http")) as browser:
        browser.open(f"{server.url}probe/http_probe.html")
        browser.wait_for_console("probe: done", 60)
        replies = {}
        for _, line in browser.console:
            match = re.match(r"probe (\w+): (.*)$", line)
            if match:
                replies[match.group(1)] = match.group(2)
    expected = [
        ("page", "succeeded=1 status=200 error= body=<!doctype html>", "a page served with 200 succeeds with its body"),
        ("missing", "succeeded=0 status=404 error=HTTP status 404 body=<!DOCTYPE HTML",
         "a 404 fails, naming the status, with the server's page"),
        ("post", "succeeded=1 status=200 error= body=echo a=1&b=two probe=yes", "a POST sends its body and headers"),
        ("slow", "succeeded=0 status=0 error=no reply", "a reply later than the request's time-out fails"),
        ("empty", "succeeded=0 status=0 error=empty URL body=", "an empty URL is refused without a request"),
    ]
    for name, start, what in expected:
        got = replies.get(name, "(no reply)")
        check(got.startswith(start), f"{what} ({got})")


# ---- without a browser ------------------------------------------------------------------------
def test_conversions(out, scratch):
    print("-- the browser build's number conversions give the desktop's", flush=True)
    native = os.path.join(scratch, "charconv_table")
    subprocess.run([os.environ.get("CXX", "c++"), "-std=c++20", "-O1", f"-I{ROOT}", f"-I{ROOT}/tests",
                    os.path.join(ROOT, "tests/web/charconv_table.cpp"), os.path.join(ROOT, "engine/base/CharConv.cpp"),
                    "-o", native], check=True)
    desktop = subprocess.run([native], check=True, capture_output=True, text=True).stdout.splitlines()
    browser = subprocess.run(["node", "--no-experimental-fetch", os.path.join(out, "game", "charconv_table.js")],
                             check=True, capture_output=True, text=True).stdout.splitlines()
    check(desktop[:1] == ["library yes"] and browser[:1] == ["library no"],
          "the desktop uses the library's conversions, the browser build the fallback")
    differing = [(a, b) for a, b in zip(desktop[1:], browser[1:]) if a != b]
    for a, b in differing[:5]:
        print(f"     desktop {a!r}\n     browser {b!r}")
    check(len(desktop) == len(browser) and not differing,
          f"{len(browser) - 1} numbers and texts convert alike in both builds")
    check(all(line.endswith(" same") for line in browser if line.startswith("write ")),
          "every number's text reads back as the same number in the browser build")


def test_packs(out):
    print("-- every content file is in one pack, in the pack's bytes", flush=True)
    content = os.path.join(out, "native", "content")
    with open(os.path.join(out, "packs.json")) as f:
        packs = json.load(f)["packs"]
    seen, wrong = {}, []
    for pack in packs:
        with open(os.path.join(out, pack["url"]), "rb") as f:
            data = f.read()
        check(len(data) == pack["bytes"], f"the {pack['name']} pack is as long as the list says ({len(data)} bytes)")
        for entry in pack["files"]:
            path, offset, length = entry[:3]
            seen[path] = seen.get(path, 0) + 1
            with open(os.path.join(content, path), "rb") as f:
                source = f.read()
            if len(entry) > 3:
                with open(os.path.join(content, entry[3]), "rb") as f:
                    same = f.read() == source
            elif path.endswith(".png"):
                same = data[offset:offset + 8] == source[:8] and length <= len(source)
            else:
                same = data[offset:offset + length] == source
            if not same:
                wrong.append(path)
    files = set()
    for folder, dirs, names in os.walk(content):
        dirs[:] = [d for d in dirs if not d.startswith(".")]
        files.update(os.path.relpath(os.path.join(folder, n), content) for n in names if not n.startswith("."))
    check(set(seen) == files and all(n == 1 for n in seen.values()),
          f"each of the {len(files)} content files is in exactly one pack ({len(set(seen) ^ files)} amiss)")
    check(not wrong, f"with its bytes (PNG files no longer than the drawn ones) ({wrong[:5]})")
    boot = {entry[0] for entry in packs[0]["files"]}
    check(packs[0]["name"] == "boot" and "blazewingUI/loading.csb" in boot and "scene/scene2_1.png" not in boot,
          "the boot pack comes first, with the title's layout and without the later levels' backdrops")


# ---- the whole road (--full-road) --------------------------------------------------------------
def test_full_road(server, native, scratch):
    print("-- the whole autoplayed road, to the quit window, logs as the desktop does", flush=True)
    writable = os.path.join(scratch, "desktop-road")
    log = os.path.join(scratch, "desktop-road.log")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    subprocess.run([native, "--headless", "--autoplay", "--seed", str(SEED), "--clock", str(CLOCK),
                    "--writable", writable, "--log", log],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, timeout=600)
    with open(log, encoding="utf-8", errors="replace") as f:
        desktop = f.read().splitlines()
    with chrome.Browser(os.path.join(scratch, "profile-road")) as browser:
        browser.open(server.page())
        browser.wait_for_console(f"seed {SEED}", 120)
        browser.wait_for_console("web: stopped after", 1800)
        page = game_lines([line for _, line in browser.console])
    check(page == desktop, f"the page's {len(page)} game lines are the desktop's {len(desktop)}, line for line")


# ---- figures ----------------------------------------------------------------------------------
def measure_title(module, server, scratch):
    """Navigation to the title's first frame on a first and on a cached visit, and the files
    the first visit fetched before it (relative to the page's folder)."""
    profile = os.path.join(scratch, f"{module.NAME}-timing")
    times, boot_files = [], []
    for visit in ("first", "cached"):
        with module.Browser(profile) as browser:
            browser.open("about:blank")
            browser.navigate(server.page(TITLE_FRAMES))
            title = title_time(browser)
            times.append(title)
            if visit == "first":
                names = browser.evaluate(
                    "[location.href].concat(performance.getEntriesByType('resource')"
                    f".filter(e => e.startTime < {title}).map(e => e.name))")
                for name in names:
                    path = name.split("?")[0].split("#")[0][len(server.url):] or "index.html"
                    if path not in boot_files:
                        boot_files.append(path)
            browser.wait_for_console("is kept for offline use", 120)
    return times, boot_files


def gzip_size(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 9))


def report_sizes(out, boot_files):
    print("-- download sizes (gzip -9)", flush=True)
    with open(os.path.join(out, "packs.json")) as f:
        packs = [p["url"] for p in json.load(f)["packs"]]
    every = ["index.html", "blazewing.js", "blazewing.wasm", "packs.json", *packs, "sw.js",
             "manifest.webmanifest", "icons/icon-192.png", "icons/icon-512.png"]
    total = packed = 0
    for name in every:
        size, zipped = os.path.getsize(os.path.join(out, name)), gzip_size(os.path.join(out, name))
        total += size
        packed += zipped
        print(f"     {name:34} {size / 1e6:7.2f} MB, {zipped / 1e6:7.2f} MB compressed")
    print(f"     {'everything':34} {total / 1e6:7.2f} MB, {packed / 1e6:7.2f} MB compressed")
    boot = sum(gzip_size(os.path.join(out, name)) for name in boot_files if os.path.isfile(os.path.join(out, name)))
    print(f"     {'fetched before the title':34} {boot / 1e6:18.2f} MB compressed ({len(boot_files)} files)")
    return boot, packed


def run_browser(module, args, server, scratch, other):
    global group
    group = module.NAME
    print(f"==== {module.NAME}", flush=True)
    figures = {}
    try:
        test_console_order_and_battle_shot(module, server, args.native, args.out, scratch)
        kept = test_profile_survives_a_reload_and_the_network(module, server, scratch, figures)
        test_update(module, server, args.out, other, kept)
        test_boot_pack_first(module, server, args.native, args.out, scratch)
        test_manifest(module, server, scratch)
        test_taps_reach_the_game(module, server, scratch)
        test_http_client(module, server, scratch)
        figures["title"], figures["boot_files"] = measure_title(module, server, scratch)
    except Exception as error:  # one browser's breakdown is a failure; the other still runs
        check(False, f"the tests ran to their end ({type(error).__name__}: {error})")
    return figures


def main():
    parser = argparse.ArgumentParser(description="the browser tests")
    parser.add_argument("--out", default=os.path.join(ROOT, "build-web"))
    parser.add_argument("--native", default=os.path.join(ROOT, "build-web", "native", "blazewing"))
    parser.add_argument("--full-road", action="store_true",
                        help="also the whole autoplayed road to the quit window (minutes)")
    args = parser.parse_args()
    scratch = tempfile.mkdtemp(prefix="bw-web-tests-")
    server = Server(args.out)
    figures = {}
    global group
    try:
        group = "node"
        test_conversions(args.out, scratch)
        test_packs(args.out)
        other = build_other_version(args.out, scratch)
        figures[chrome.NAME] = run_browser(chrome, args, server, scratch, other)
        with firefox.VirtualDisplay():
            figures[firefox.NAME] = run_browser(firefox, args, server, scratch, other)
        if args.full_road:
            group = chrome.NAME
            test_full_road(server, args.native, scratch)
        boot_files = figures[chrome.NAME].get("boot_files") or figures[firefox.NAME].get("boot_files") or []
        with open(os.path.join(args.out, "boot-files.txt"), "w") as f:
            f.write("".join(name + "\n" for name in boot_files))
        print("-- figures (loopback)")
        for name, got in figures.items():
            if "fps" in got:
                print(f"     {name}: {got['fps']:.1f} frames per second in the battle (software GL, real time)")
            if "title" in got:
                first, cached = got["title"]
                print(f"     {name}: navigation to the title's first frame {first:.0f} ms on a first visit, "
                      f"{cached:.0f} ms on a cached one (the notice page before it lasts 3 s)")
        boot, _ = report_sizes(args.out, boot_files)
        group = "node"
        check(boot_files and boot <= 5_000_000,
              f"the files fetched before the title (build-web/boot-files.txt) total {boot / 1e6:.2f} MB gzip -9, at most 5")
        for name in (chrome.NAME, firefox.NAME):
            got = figures[name].get("boot_files")
            if got and boot_files:
                group = name
                check(sorted(got) == sorted(boot_files), f"{name} fetched the same files before the title ({got})")
    finally:
        server.close()
        shutil.rmtree(scratch, ignore_errors=True)
    for name in ("node", chrome.NAME, firefox.NAME):
        passed, failed = tallies.get(name, [0, 0])
        print(f"{name}: {passed} passed, {failed} failed")
    return 1 if any(failed for _, failed in tallies.values()) or not all(n in tallies for n in (chrome.NAME, firefox.NAME)) else 0


if __name__ == "__main__":
    sys.exit(main())
