"""Headless Firefox (Debian's firefox-esr) for the browser tests, driven over WebDriver BiDi on
a WebSocket of 127.0.0.1 (tests/web/websocket.py). The same calls as chrome.Browser, so that
every test runs in both browsers; pages run in real time (Firefox has no virtual time).

The profile's preferences turn off every service that would reach outside the machine
(updates, telemetry, safe browsing, captive-portal checks, remote settings).
"""

import base64
import json
import os
import re
import select
import subprocess
import time
import urllib.parse

import websocket

FIREFOX = os.environ.get("BW_FIREFOX", "firefox-esr")
NAME = "firefox"

# Addresses Firefox would otherwise call at start or in the background, pointed at nothing.
_PREFERENCES = {
    "app.update.auto": False,
    "app.update.enabled": False,
    "app.normandy.enabled": False,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.page": 0,
    "browser.newtabpage.enabled": False,
    "browser.sessionstore.resume_from_crash": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "browser.safebrowsing.downloads.remote.enabled": False,
    "browser.safebrowsing.update.enabled": False,
    "browser.search.update": False,
    "browser.region.network.url": "",
    "browser.region.update.enabled": False,
    "browser.ping-centre.telemetry": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.enabled": False,
    "toolkit.telemetry.unified": False,
    "toolkit.telemetry.server": "",
    "extensions.update.enabled": False,
    "extensions.getAddons.cache.enabled": False,
    "extensions.blocklist.enabled": False,
    "geo.provider.network.url": "",
    "media.gmp-manager.url": "",
    "media.gmp-gmpopenh264.enabled": False,
    "media.autoplay.default": 0,
    "media.volume_scale": "0.0",
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "network.dns.disablePrefetch": True,
    "network.prefetch-next": False,
    "network.http.speculative-parallel-limit": 0,
    "network.proxy.type": 0,
    "services.settings.server": "http://127.0.0.1:9/",
    "webgl.force-enabled": True,
}


class VirtualDisplay:
    """An Xvfb display for the browsers started while it lives (no window is shown)."""

    current = None

    def __init__(self):
        self._process = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1400x800x24", "-nolisten", "tcp"],
                                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        number = self._process.stdout.readline().decode().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.name = f":{number}"

    def __enter__(self):
        VirtualDisplay.current = self
        return self

    def __exit__(self, *exc):
        VirtualDisplay.current = None
        self._process.terminate()
        try:
            self._process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()


def _remote_value(value):
    """A BiDi remote value as a plain Python value."""
    kind = value.get("type")
    if kind in ("undefined", "null"):
        return None
    if kind == "array":
        return [_remote_value(v) for v in value.get("value", [])]
    if kind == "object":
        return {k if isinstance(k, str) else _remote_value(k): _remote_value(v) for k, v in value.get("value", [])}
    if kind == "number" and isinstance(value.get("value"), str):
        return float(value["value"].replace("Infinity", "inf")) if "Infinity" in value["value"] else float("nan")
    return value.get("value", value.get("type"))


class Browser:
    """A headless Firefox on a profile folder of its own, in real time."""

    name = NAME

    def __init__(self, profile, size=(1334, 750)):
        self._size = size
        os.makedirs(profile, exist_ok=True)
        with open(os.path.join(profile, "user.js"), "w") as f:
            for key, value in _PREFERENCES.items():
                f.write(f"user_pref({json.dumps(key)}, {json.dumps(value)});\n")
        env = dict(os.environ, MOZ_HEADLESS="1", MOZ_CRASHREPORTER_DISABLE="1")
        # Headless Firefox draws WebGL through the GL of an X display: a virtual one.
        if VirtualDisplay.current:
            env["DISPLAY"] = VirtualDisplay.current.name
        command = [FIREFOX, "--headless", "--no-remote", "--profile", profile,
                   f"--width={size[0]}", f"--height={size[1]}", "--remote-debugging-port", "0", "about:blank"]
        self._process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
        url = self._listening_address(60)
        self._ws = websocket.WebSocket(url + "/session")
        self._next_id = 0
        self._events = []
        self._context = None
        self.console = []  # (seconds since navigation, text)
        self.console_times = []  # the browser's time of each line, ms since 1970
        self._started = time.monotonic()
        self._held = []
        self._intercept = None
        self._offline_intercept = None
        self.call("session.new", {"capabilities": {}})
        self.call("session.subscribe", {"events": ["log.entryAdded", "network.beforeRequestSent"]})

    def _listening_address(self, timeout):
        deadline = time.monotonic() + timeout
        seen = b""
        while time.monotonic() < deadline:
            ready, _, _ = select.select([self._process.stderr], [], [], 1.0)
            if not ready:
                if self._process.poll() is not None:
                    break
                continue
            chunk = os.read(self._process.stderr.fileno(), 4096)
            if not chunk:
                break
            seen += chunk
            match = re.search(rb"WebDriver BiDi listening on (ws://[0-9.]+:\d+)", seen)
            if match:
                # Firefox keeps writing there; a full pipe would stop it.
                self._drain = subprocess.Popen(["cat"], stdin=self._process.stderr, stdout=subprocess.DEVNULL)
                return match.group(1).decode()
        raise RuntimeError(f"Firefox did not open its remote protocol: {seen[-400:]!r}")

    # ---- the protocol -------------------------------------------------------------------
    def _handle(self, message):
        method = message.get("method")
        params = message.get("params", {})
        if method == "log.entryAdded" and params.get("type") == "console":
            self.console.append((time.monotonic() - self._started, params.get("text") or ""))
            self.console_times.append(params.get("timestamp", 0))
        elif method == "network.beforeRequestSent" and params.get("isBlocked"):
            if self._offline_intercept in params.get("intercepts", []):
                self._send("network.failRequest", {"request": params["request"]["request"]})
            else:
                self._held.append(params["request"]["request"])

    def _receive(self, timeout):
        text = self._ws.receive(timeout)
        return json.loads(text) if text is not None else None

    def _send(self, method, params):
        self._next_id += 1
        self._ws.send(json.dumps({"id": self._next_id, "method": method, "params": params}))
        return self._next_id

    def call(self, method, params=None, timeout=60):
        wanted = self._send(method, params or {})
        deadline = time.monotonic() + timeout
        while True:
            message = self._receive(max(0.0, deadline - time.monotonic()))
            if message is None:
                raise TimeoutError(f"no answer to {method}")
            if message.get("id") == wanted:
                if message.get("type") == "error":
                    raise RuntimeError(f"{method}: {message.get('error')}: {message.get('message')}")
                return message.get("result", {})
            self._handle(message)

    # ---- what the tests use -------------------------------------------------------------
    def open(self, url):
        if self._context is None:
            self._context = self.call("browsingContext.getTree", {})["contexts"][0]["context"]
            self.call("browsingContext.setViewport",
                      {"context": self._context, "viewport": {"width": self._size[0], "height": self._size[1]}})
        self.navigate(url)

    def navigate(self, url):
        self._started = time.monotonic()
        self.console = []
        self.console_times = []
        self.call("browsingContext.navigate", {"context": self._context, "url": url, "wait": "none"})

    def wait_for_console(self, text, timeout):
        deadline = time.monotonic() + timeout
        while True:
            for seconds, line in self.console:
                if text in line:
                    return seconds
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError(f"no console line with {text!r} in {timeout} s")
            message = self._receive(left)
            if message is not None:
                self._handle(message)

    def pump(self, seconds):
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return
            message = self._receive(left)
            if message is not None:
                self._handle(message)

    def evaluate(self, expression):
        """The expression's value (awaited when it is a promise), passed back as JSON."""
        result = self.call("script.evaluate", {
            "expression": f"(async () => JSON.stringify(await ({expression})))()",
            "target": {"context": self._context}, "awaitPromise": True, "resultOwnership": "none"})
        if result.get("type") == "exception":
            raise RuntimeError(f"{expression}: {result['exceptionDetails'].get('text')}")
        value = _remote_value(result["result"])
        return json.loads(value) if isinstance(value, str) else None

    def screenshot(self, path):
        data = self.call("browsingContext.captureScreenshot", {"context": self._context})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def tap(self, x, y, kind):
        pointer = {"type": "pointer", "id": kind, "parameters": {"pointerType": kind},
                   "actions": [{"type": "pointerMove", "x": x, "y": y},
                               {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]}
        self.call("input.performActions", {"context": self._context, "actions": [pointer]})

    def set_offline(self, offline):
        """Takes the network away from the page (and its service worker), or gives it back."""
        # The emulation covers the page; the service worker's own fetches are failed through a
        # request intercept that covers every request.
        self.call("emulation.setNetworkConditions", {"networkConditions": {"type": "offline"} if offline else None})
        if offline and not self._offline_intercept:
            self._offline_intercept = self.call("network.addIntercept", {"phases": ["beforeRequestSent"]})["intercept"]
        elif not offline and self._offline_intercept:
            self.call("network.removeIntercept", {"intercept": self._offline_intercept})
            self._offline_intercept = None

    def hold_requests(self, url):
        """Requests for `url` (any query) wait until release_requests()."""
        parts = urllib.parse.urlsplit(url)
        pattern = {"type": "pattern", "protocol": parts.scheme, "hostname": parts.hostname,
                   "port": str(parts.port), "pathname": parts.path}
        # Everywhere, not only in the page: the service worker fetches for it.
        self._intercept = self.call("network.addIntercept", {
            "phases": ["beforeRequestSent"], "urlPatterns": [pattern]})["intercept"]

    def release_requests(self):
        if self._intercept:
            self.call("network.removeIntercept", {"intercept": self._intercept})
            self._intercept = None
        held, self._held = self._held, []
        for request in held:
            try:
                self.call("network.continueRequest", {"request": request})
            except RuntimeError:
                pass  # a request the worker answered from its cache in the meantime
        return len(held)

    def held_count(self):
        self.pump(0.05)
        return len(self._held)

    def close(self):
        try:
            self.call("browser.close", timeout=10)
        except (TimeoutError, RuntimeError, OSError, websocket.Closed):
            pass
        try:
            self._ws.close()
        except OSError:
            pass
        try:
            self._process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()
        if getattr(self, "_drain", None):
            self._drain.wait(timeout=10)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
