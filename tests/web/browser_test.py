#!/usr/bin/python3
"""The browser build in headless Chromium, driven through Selenium.

Serves a built page folder (build/web) on 127.0.0.1 and checks, in order: the
page loads and the title shows (canvas pixels of the title's colours); a
mouse click on the start button opens the game-mode menu and the browser's back
navigation goes back to the main page; a driver script in
the `script` query parameter clears the first classic map; a reload shows that
map done in the level grid; a hidden tab pauses the game; a browser without storage plays on with one note
on the page; the browser console shows no error throughout.
With --frame-times it also prints the mean frame time of the title and of a
busy map (driver frames, each drawn). Exits 0 when every check passes, 1 with
"browser-test: FAIL ..." lines otherwise.

Usage: tests/web/browser_test.py [--frame-times] [--screenshot PNG] BUILD_WEB_DIR
"""

import argparse
import functools
import http.server
import io
import json
import sys
import threading
import time
import urllib.parse

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

# The page's viewport: a phone upright, as the desktop window's default shape.
WIDTH, HEIGHT = 540, 960

# To the classic mode's level grid from the title (design points, 960 x 1706.67).
TO_CLASSIC_GRID = """wait 1
tap 480 853
wait 1.5
tap 250 1090
wait 1.5
"""
# The first classic map with a fixed seed: the first ball breaks a segment,
# the next ones fly through the gap; the last state is after the clear.
CLEAR_FIRST_MAP = TO_CLASSIC_GRID + """tap 130 1098.7
wait 2.5
tap 480 400
wait 0.9
tap 480 400
wait 0.9
tap 480 400
wait 0.9
tap 480 400
wait 0.9
tap 480 400
wait 2
state
"""

# Makes the page hidden (arguments[0] true) or shown, as a tab switch does.
SET_VISIBILITY = """
const hidden = arguments[0];
Object.defineProperty(document, 'hidden', {value: hidden, configurable: true});
Object.defineProperty(document, 'visibilityState', {value: hidden ? 'hidden' : 'visible', configurable: true});
document.dispatchEvent(new Event('visibilitychange'));
"""

failures = []


def check(condition, what):
    print(("browser-test: ok   " if condition else "browser-test: FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


def open_browser():
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ["--headless=new", "--no-sandbox", "--disable-dev-shm-usage",
                     "--enable-unsafe-swiftshader", "--window-size=%d,%d" % (WIDTH, HEIGHT + 200)]:
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    browser = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                            {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": False})
    return browser


class Page:
    """The game's page in the browser, with the console's errors collected."""

    def __init__(self, browser):
        self.browser = browser
        self.errors = []

    def load(self, url):
        self.browser.get(url)
        self.wait_for("Module.yuloxOutput !== undefined && Module.calledRun === true", 30)

    def wait_for(self, condition, seconds):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if self.browser.execute_script("try { return !!(%s); } catch (e) { return false; }" % condition):
                return True
            time.sleep(0.1)
        return False

    def output(self):
        return self.browser.execute_script("return Module.yuloxOutput.slice();")

    def states(self):
        return [json.loads(line) for line in self.output() if line.startswith("{")]

    def run(self, commands):
        """Runs driver commands in the page; the state lines they printed."""
        before = len(self.output())
        status = self.browser.execute_script("return yuloxRun(arguments[0]);", commands)
        check(status == 0, "the driver commands ran (exit %s)" % status)
        return [json.loads(line) for line in self.output()[before:] if line.startswith("{")]

    def collect_console(self):
        for entry in self.browser.get_log("browser"):
            if entry["level"] == "SEVERE":
                self.errors.append(entry["message"])

    def screenshot(self):
        return Image.open(io.BytesIO(self.browser.get_screenshot_as_png())).convert("RGB")


def design_to_css(state, x, y):
    """A design point (y up) to the page's CSS pixels (y down)."""
    design_w, design_h = state["view"]["design"]
    left, top, width, height = state["view"]["pixels"]
    return left + x / design_w * width, top + (design_h - y) / design_h * height


def near(a, b, tolerance=12):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--frame-times", action="store_true")
    parser.add_argument("--screenshot")
    args = parser.parse_args()

    server, base = serve(args.folder)
    browser = open_browser()
    page = Page(browser)
    try:
        # 1. The title: its background and the start button's pink, where they belong.
        page.load(base)
        title = page.run("wait 1\nstate")
        check(title and title[-1]["scene"] == "title", "the page loads and runs the title scene")
        if not title:
            return 1
        state = title[-1]
        image = page.screenshot()
        if args.screenshot:
            image.save(args.screenshot)
        bx, by, bw, bh = state["startButton"]
        button = design_to_css(state, bx + bw / 2, by + bh / 2 + bh / 3)
        background = design_to_css(state, 60, by + bh / 2)
        button_colour = image.getpixel((int(button[0]), int(button[1])))
        background_colour = image.getpixel((int(background[0]), int(background[1])))
        check(near(background_colour, (56, 57, 62), 24),
              "the title's background shows (%s at %s)" % (background_colour, background))
        check(button_colour[0] > 180 and button_colour[1] < 90 and button_colour[2] > 100,
              "the start button's pink shows (%s at %s)" % (button_colour, button))

        # 2. A real mouse click on the start button opens the game-mode menu.
        canvas = browser.find_element(By.ID, "canvas")
        cx, cy = design_to_css(state, bx + bw / 2, by + bh / 2)
        ActionChains(browser).move_to_element_with_offset(
            canvas, int(cx - WIDTH / 2), int(cy - HEIGHT / 2)).click().perform()
        time.sleep(1.5)
        menu = page.run("state")
        check(menu and menu[-1].get("pageState") == 1, "a click on the start button opens the game-mode menu")
        browser.back()
        time.sleep(1.5)
        back = page.run("state")
        check(back and back[-1].get("pageState") == 0 and browser.current_url == base,
              "the browser's back navigation is the back key: the main page again, on the same page")

        # 3. A driver script in the address clears the first classic map.
        page.collect_console()
        browser.execute_script("indexedDB.deleteDatabase('/data');")
        page.load(base + "?seed=42&script=" + urllib.parse.quote(CLEAR_FIRST_MAP))
        page.wait_for("Module.yuloxOutput.some(line => line.startsWith('script: exit'))", 60)
        cleared = page.states()
        check(page.output() and "script: exit 0" in page.output(), "the driver script in the address ran")
        last = cleared[-1] if cleared else {}
        check(last.get("scene") == "game" and last.get("selectedSubmap") == 1 and last.get("stageClearedScaleY", 0) > 0,
              "the script cleared the first map (selection %s, band %s)"
              % (last.get("selectedSubmap"), last.get("stageClearedScaleY")))
        check(page.wait_for("Module.yuloxStored >= 1", 10), "the store was copied to IndexedDB")

        # The game scene moves; a hidden tab stops it, a shown one brings it back.
        moving = []
        for hidden in (None, True, False):
            if hidden is not None:
                browser.execute_script(SET_VISIBILITY, hidden)
                time.sleep(0.3)
            before = browser.get_screenshot_as_png()
            time.sleep(0.7)
            moving.append(before != browser.get_screenshot_as_png())
        check(moving == [True, False, True], "a hidden tab pauses the game and a shown one resumes it (%s)" % moving)

        # 4. A reload (no script) shows that map done in the grid.
        page.collect_console()
        page.load(base)
        grid = page.run(TO_CLASSIC_GRID + "state")
        states = grid[-1]["grid"]["states"] if grid and grid[-1].get("grid") else ""
        check(states.startswith("do"), "after a reload the first map shows done (grid %s...)" % states[:8])

        # 5. A browser that refuses storage: the game plays on, with one note on the page.
        page.collect_console()
        script = browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
            "source": "Object.defineProperty(window, 'indexedDB', {value: undefined});"})
        page.load(base)
        refused = page.run("wait 1\nstate")
        note = browser.find_element(By.ID, "note")
        check(refused and refused[-1]["scene"] == "title" and note.is_displayed() and "progress" in note.text,
              "without storage the title runs and one note shows (%r)" % note.text)
        browser.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": script["identifier"]})

        if args.frame_times:
            page.run("tap 130 1098.7\nwait 2.5\ntap 480 400\nwait 0.3")
            busy = browser.execute_script(
                "const t = performance.now(); yuloxRun('frames 120'); return (performance.now() - t) / 120;")
            page.load(base)
            page.run("wait 1")
            idle = browser.execute_script(
                "const t = performance.now(); yuloxRun('frames 120'); return (performance.now() - t) / 120;")
            print("browser-test: frame time: title %.2f ms, busy map %.2f ms" % (idle, busy))

        page.collect_console()
        check(not page.errors, "the console shows no error%s" % (": " + "; ".join(page.errors) if page.errors else ""))
    finally:
        browser.quit()
        server.shutdown()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
