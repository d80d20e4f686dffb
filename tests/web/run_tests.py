#!/usr/bin/env python3
"""The browser tests (scripts/web.sh --test): the page built into build-web/, in headless
Chromium with software GL, against the desktop program built beside it.

  1. The autoplayed page with a seed and a clock logs what the desktop's headless run with the
     same options logs, line for line ("SceneDef->1", "SceneDef->2", "wave 1/..." among them),
     running on a budget of Chromium's virtual time; the screenshot taken in the battle
     (build-web/shot-battle.png) is not a single colour.
  2. Two loads of the page with one Chromium profile folder: the second loads the profile the
     first saved (its newbieGuideCnt moved on from a fresh profile's).
  3. A tap on the title, by finger and by mouse, reaches the game through the canvas, and the
     canvas fills as much of the page as the design's proportions allow.
  4. The browser's HTTP client: 200 is success, another status a failure naming it, a POST
     carries its body and headers, a late reply fails at the request's time-out, an empty URL
     is refused.
  5. The floating-point conversions of the browser build (its fallback) give the desktop
     build's texts and values on the shared table of numbers.
With --full-road, also the whole autoplayed road (the tutorial to the quit window, some
24 000 frames) against the desktop's, line for line. Then the figures: frames per second and main-thread time per frame in the battle, and the
page's download size. Exits 0 when every test passed.
"""

import argparse
import functools
import gzip
import http.server
import importlib.util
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

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SEED = 5
CLOCK = 1767225600
BATTLE_FRAMES = 720        # the battle is on from about frame 500 to 1800
PROFILE_FRAMES = 1200      # well into the tutorial battle; its guide steps are saved
SHORT_FRAMES = 60

failures = []
passes = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    (passes if condition else failures).append(what)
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
    sends back a POST's body and its X-Probe header, /slow answers after two seconds."""

    def do_GET(self):
        if self.path == "/slow":
            time.sleep(2)
            return self._answer(b"late")
        return super().do_GET()

    def do_POST(self):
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
        handler = functools.partial(TestHandler, directory=root)
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self._server.quiet = True
        self._server.daemon_threads = True
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()
        self.url = f"http://127.0.0.1:{self._server.server_address[1]}/"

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


# ---- 1 ----------------------------------------------------------------------------------------
def test_console_order_and_battle_shot(server, native, out, scratch):
    print("-- the autoplayed page logs as the desktop does, and shows the battle", flush=True)
    desktop = desktop_log(native, BATTLE_FRAMES, scratch)
    print(f"     the desktop's headless run logged {len(desktop)} lines", flush=True)
    shot = os.path.join(out, "shot-battle.png")
    if os.path.exists(shot):
        os.remove(shot)
    budget = BATTLE_FRAMES * 1000 // 60 + 3000
    with chrome.Browser(os.path.join(scratch, "profile-budget")) as browser:
        browser.open(server.page(BATTLE_FRAMES))
        browser.wait_for_console(f"seed {SEED}", 120)
        browser.run_virtual_time(budget)
        browser.screenshot(shot)
        console = [line for _, line in browser.console]
    with open(os.path.join(out, "console-battle.log"), "w") as f:
        f.write("\n".join(console) + "\n")
    check(f"web: stopped after {BATTLE_FRAMES} frames" in console,
          f"the page ran its {BATTLE_FRAMES} frames within {budget} ms of virtual time after its start")
    page = game_lines(console)
    markers = ["SceneDef->1", "SceneDef->2", "wave 1/"]
    where = [first_index(page, m) for m in markers]
    check(all(i >= 0 for i in where) and where == sorted(where),
          "the console holds " + ", ".join(f'"{m}"' for m in markers) + f" in that order (lines {where})")
    check([first_index(desktop, m) for m in markers] == where, "at the same places as in the desktop's log")
    same = page == desktop
    if not same:
        for i, (a, b) in enumerate(zip(page, desktop)):
            if a != b:
                print(f"     line {i}: page {a!r}, desktop {b!r}")
                break
        print(f"     {len(page)} page lines, {len(desktop)} desktop lines")
    check(same, f"the page's {len(page)} game lines are the desktop's, line for line")
    colours = png_colours(shot) if os.path.exists(shot) else 0
    check(colours > 1, f"the screenshot in the battle is not a single colour ({colours}+ colours)")
    last_scene = [line for line in page if line.startswith("SceneDef->")][-1:] or ["none"]
    check(last_scene[0] == "SceneDef->2", f"the screenshot is taken in the battle (last scene {last_scene[0]})")


# ---- 2 ----------------------------------------------------------------------------------------
def guide_count(browser):
    text = browser.evaluate("FS.analyzePath('/blazewing/user.xml').exists ? "
                            "FS.readFile('/blazewing/user.xml', {encoding: 'utf8'}) : ''")
    match = re.search(r"<key>newbieGuideCnt</key>\s*<integer>(-?\d+)</integer>", text or "")
    return int(match.group(1)) if match else None


def load_and_save(server, profile, frames, timeout, measure=None):
    """One real-time load of the page with `frames` frames: the profile's guide count as saved
    in the browser at the end, and the console lines."""
    with chrome.Browser(profile) as browser:
        browser.open(server.page(frames))
        if measure:
            measure(browser)
        browser.wait_for_console("web: the writable folder is in the browser", timeout)
        return guide_count(browser), [line for _, line in browser.console]


def measure_battle(figures):
    def measure(browser):
        browser.wait_for_console("wave 1/", 120)
        first = (time.monotonic(), browser.evaluate("Browser.mainLoop.currentFrameNumber"), browser.metrics())
        browser.pump(5.0)
        last = (time.monotonic(), browser.evaluate("Browser.mainLoop.currentFrameNumber"), browser.metrics())
        frames = last[1] - first[1]
        seconds = last[0] - first[0]
        if frames > 0:
            figures["fps"] = frames / seconds
            figures["task_ms"] = 1000 * (last[2]["TaskDuration"] - first[2]["TaskDuration"]) / frames
            figures["script_ms"] = 1000 * (last[2]["ScriptDuration"] - first[2]["ScriptDuration"]) / frames
    return measure


def test_profile_survives_a_reload(server, scratch, figures):
    print("-- a second load of the page loads the profile the first saved", flush=True)
    fresh, _ = load_and_save(server, os.path.join(scratch, "profile-fresh"), SHORT_FRAMES, 60)
    shared = os.path.join(scratch, "profile-kept")
    # Into the tutorial battle, whose guide steps move the count on.
    first, first_console = load_and_save(server, shared, PROFILE_FRAMES, 300, measure_battle(figures))
    second, second_console = load_and_save(server, shared, SHORT_FRAMES, 60)
    check(any(line.startswith("web: the writable folder /blazewing/ is kept in the browser (0 files)")
              for line in first_console), "the first load starts from an empty folder in the browser")
    kept = [line for line in second_console if line.startswith("web: the writable folder /blazewing/ is kept")]
    check(bool(kept) and "(0 files)" not in kept[0], f"the second load finds the saved files ({kept[:1]})")
    check(fresh is not None and first is not None and first != fresh,
          f"the first load's newbieGuideCnt moved on from a fresh profile's ({fresh} -> {first})")
    check(second == first, f"the second load saved the newbieGuideCnt it loaded ({second}, first {first})")


# ---- 3 ----------------------------------------------------------------------------------------
def test_taps_reach_the_game(server, scratch):
    print("-- a tap on the page's title starts the game, by finger and by mouse", flush=True)
    cases = [("touch", (1334, 750), (1334, 750)), ("mouse", (1000, 700), (1000, 562))]
    for kind, page, canvas in cases:
        with chrome.Browser(os.path.join(scratch, f"profile-{kind}"), size=page) as browser:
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


# ---- 4 ----------------------------------------------------------------------------------------
def test_http_client(server, scratch):
    print("-- the browser's HTTP client answers as the desktop's", flush=True)
    with chrome.Browser(os.path.join(scratch, "profile-http")) as browser:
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


# ---- 5 ----------------------------------------------------------------------------------------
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
        browser.call("Emulation.setVirtualTimePolicy", {"policy": "pauseIfNetworkFetchesPending", "budget": 3600000})
        browser.wait_for_console("web: stopped after", 1800)
        page = game_lines([line for _, line in browser.console])
    check(page == desktop, f"the page's {len(page)} game lines are the desktop's {len(desktop)}, line for line")


# ---- figures ----------------------------------------------------------------------------------
def report_sizes(out):
    print("-- download size", flush=True)
    total = packed = 0
    for name in ("index.html", "blazewing.js", "blazewing.wasm", "blazewing.data"):
        with open(os.path.join(out, name), "rb") as f:
            data = f.read()
        size, zipped = len(data), len(gzip.compress(data, 9))
        total += size
        packed += zipped
        print(f"     {name:16} {size / 1e6:7.2f} MB, {zipped / 1e6:7.2f} MB compressed (gzip -9)")
    print(f"     {'all':16} {total / 1e6:7.2f} MB, {packed / 1e6:7.2f} MB compressed")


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
    try:
        test_console_order_and_battle_shot(server, args.native, args.out, scratch)
        test_profile_survives_a_reload(server, scratch, figures)
        test_taps_reach_the_game(server, scratch)
        test_http_client(server, scratch)
        test_conversions(args.out, scratch)
        if args.full_road:
            test_full_road(server, args.native, scratch)
        if figures:
            print("-- the battle in Chromium (software GL, real time)")
            print(f"     {figures['fps']:.1f} frames per second; main thread {figures['task_ms']:.2f} ms per frame "
                  f"({figures['script_ms']:.2f} ms of it in script)")
        report_sizes(args.out)
    finally:
        server.close()
        shutil.rmtree(scratch, ignore_errors=True)
    print(f"web: {len(passes)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
