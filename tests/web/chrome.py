"""Headless Chromium for the browser tests: started with a profile folder and driven over the
DevTools protocol on a pipe (no port, nothing listening). Pages run in real time. Only pages
on 127.0.0.1 are opened.

The page's service worker is a target of its own: the browser session attaches to it as it
starts (paused until then), so that taking the network away or holding requests reaches the
worker's fetches too.
"""

import base64
import json
import os
import select
import subprocess
import time

CHROMIUM = os.environ.get("BW_CHROMIUM", "chromium")
NAME = "chromium"

# Software GL: the tests run on machines without a GPU.
GL_FLAGS = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"]
BASE_FLAGS = ["--headless", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
              "--disable-background-networking", "--disable-component-update", "--disable-sync",
              "--mute-audio", "--autoplay-policy=no-user-gesture-required"]

class Browser:
    """A headless Chromium driven over --remote-debugging-pipe, in real time."""

    name = NAME

    def __init__(self, profile, size=(1334, 750)):
        self._size = size
        to_chrome_r, self._to_chrome = os.pipe()
        self._from_chrome, from_chrome_w = os.pipe()

        def give_pipes():
            # Chromium reads commands on fd 3 and answers on fd 4. Moved out of the way first,
            # so that neither lands on the other's number.
            a = os.dup2(to_chrome_r, 100)
            b = os.dup2(from_chrome_w, 101)
            os.dup2(a, 3)
            os.dup2(b, 4)

        command = [CHROMIUM, *BASE_FLAGS, *GL_FLAGS, f"--user-data-dir={profile}",
                   f"--window-size={size[0]},{size[1]}", "--remote-debugging-pipe", "about:blank"]
        self._process = subprocess.Popen(command, preexec_fn=give_pipes, close_fds=False,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self._buffer = b""
        self._next_id = 0
        self._session = None
        self.console = []  # (seconds since navigation, text)
        self.console_times = []  # the browser's time of each line, ms since 1970
        self._started = time.monotonic()
        self._workers = []  # sessions of the service workers
        self._offline = False
        self._hold = None  # the URL part of held requests
        self._held = []  # (session, request id)

    def _send(self, method, params=None, session=True):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if isinstance(session, str):
            message["sessionId"] = session
        elif session and self._session:
            message["sessionId"] = self._session
        os.write(self._to_chrome, json.dumps(message).encode() + b"\0")
        return self._next_id

    def _receive(self, timeout):
        deadline = time.monotonic() + timeout
        while b"\0" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            ready, _, _ = select.select([self._from_chrome], [], [], left)
            if not ready:
                return None
            chunk = os.read(self._from_chrome, 1 << 16)
            if not chunk:
                raise RuntimeError("Chromium closed its pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def _handle(self, message):
        method = message.get("method")
        if method == "Runtime.consoleAPICalled" and message.get("sessionId") == self._session:
            args = message["params"]["args"]
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in args)
            self.console.append((time.monotonic() - self._started, text))
            self.console_times.append(message["params"].get("timestamp", 0))
        elif method == "Target.attachedToTarget":
            info = message["params"]["targetInfo"]
            worker = message["params"]["sessionId"]
            if info.get("type") == "service_worker":
                self._workers.append(worker)
                self._apply_network(worker)
            self._send("Runtime.runIfWaitingForDebugger", session=worker)
        elif method == "Fetch.requestPaused":
            self._held.append((message.get("sessionId"), message["params"]["requestId"]))

    def _apply_network(self, session):
        """The network as the tests set it, on one target (sent without waiting)."""
        self._send("Network.enable", session=session)
        self._send("Network.emulateNetworkConditions",
                   {"offline": self._offline, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1},
                   session=session)
        if self._hold:
            self._send("Fetch.enable", {"patterns": [{"urlPattern": f"*{self._hold}*", "requestStage": "Request"}]},
                       session=session)
        else:
            self._send("Fetch.disable", session=session)

    def call(self, method, params=None, session=True, timeout=60):
        wanted = self._send(method, params, session)
        deadline = time.monotonic() + timeout
        while True:
            message = self._receive(max(0.0, deadline - time.monotonic()))
            if message is None:
                raise TimeoutError(f"no answer to {method}")
            if message.get("id") == wanted:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self._handle(message)

    def open(self, url):
        self.call("Target.setAutoAttach", {"autoAttach": True, "waitForDebuggerOnStart": True, "flatten": True,
                                           "filter": [{"type": "service_worker"}, {"exclude": True}]},
                  session=False)
        target = self.call("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        self._session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True},
                                  session=False)["sessionId"]
        self.call("Runtime.enable")
        self.call("Performance.enable")
        # The page gets the whole window (a headless window's size counts its frame too).
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": self._size[0], "height": self._size[1], "deviceScaleFactor": 1, "mobile": False})
        self.navigate(url)

    def navigate(self, url):
        self.console = []
        self.console_times = []
        self._started = time.monotonic()
        self.call("Page.navigate", {"url": url})

    def set_offline(self, offline):
        """Takes the network away from the page and its service worker, or gives it back."""
        self._offline = offline
        for session in [self._session, *self._workers]:
            self._apply_network(session)
        self.pump(0.2)

    def hold_requests(self, url):
        """Requests for `url` (any query) wait until release_requests()."""
        self._hold = url
        for session in [self._session, *self._workers]:
            self._apply_network(session)
        self.pump(0.2)

    def release_requests(self):
        self._hold = None
        held, self._held = self._held, []
        for session, request in held:
            self._send("Fetch.continueRequest", {"requestId": request}, session=session)
        for session in [self._session, *self._workers]:
            self._apply_network(session)
        self.pump(0.2)
        return len(held)

    def held_count(self):
        self.pump(0.05)
        return len(self._held)

    def wait_for_console(self, text, timeout):
        """Seconds (since navigation) of the first console line containing `text`."""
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
        """Takes the browser's messages (console lines) for `seconds`."""
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return
            message = self._receive(left)
            if message is not None:
                self._handle(message)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def tap(self, x, y, kind):
        """A tap at (x, y) in CSS pixels of the page: a finger ("touch") or the left mouse
        button ("mouse")."""
        if kind == "touch":
            self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
            self.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
            self.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        else:
            for kind_of_event in ("mousePressed", "mouseReleased"):
                self.call("Input.dispatchMouseEvent",
                          {"type": kind_of_event, "x": x, "y": y, "button": "left", "clickCount": 1})

    def evaluate(self, expression):
        """The expression's value (awaited when it is a promise)."""
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True})
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def metrics(self):
        return {m["name"]: m["value"] for m in self.call("Performance.getMetrics")["metrics"]}

    def close(self):
        try:
            self.call("Browser.close", session=False, timeout=10)
        except (TimeoutError, RuntimeError, OSError):
            pass
        try:
            self._process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()
        os.close(self._to_chrome)
        os.close(self._from_chrome)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
