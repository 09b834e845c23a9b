#!/usr/bin/python3
"""Draws the difficulty curve of every map list from the solver's JSON.

    /usr/bin/python3 tools/levels/difficulty.py [SOLVED_JSON [PNG]]

SOLVED_JSON is a `yulox --solve FILE --json` document (default
tools/levels/maps.solved.json, the shipped file's); PNG defaults to
docs/difficulty.png. One panel per mode: the score (generate.score, on a
logarithmic axis) of each map by its list position, the normal list and then
its expert list after it, so that the jump between them shows. Needs Pillow
(tools/assets/install-tools.sh).
"""

import json
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from generate import ROOT, SOLVED, score  # noqa: E402

# the solver's names of the lists: each normal one and its expert one
MODES = [("classic", "classic expert"), ("termination", "termination expert"),
         ("expansion", "expansion expert"), ("go round", "go round expert")]
WIDTH, PANEL, MARGIN = 1200, 300, 70
BACKGROUND = (250, 249, 245)
INK = (60, 62, 68)
GRID = (222, 220, 212)
NORMAL = (3, 150, 176)
EXPERT = (226, 40, 145)


def curves(document):
    """mode -> [score] in list order, for the maps the solver cleared."""
    lists = {}
    for m in sorted(document["maps"], key=lambda m: (m["mode"], m["position"])):
        if m.get("clearable") is True and m.get("difficulty"):
            lists.setdefault(m["mode"], []).append(score(m))
    return lists


def draw(document, path):
    lists = curves(document)
    font = ImageFont.truetype(os.path.join(ROOT, "assets", "fonts", "circula.ttf"), 22)
    small = ImageFont.truetype(os.path.join(ROOT, "assets", "fonts", "circula.ttf"), 17)
    image = Image.new("RGB", (WIDTH, PANEL * len(MODES) + 20), BACKGROUND)
    pen = ImageDraw.Draw(image)
    everything = [s for values in lists.values() for s in values] or [1.0]
    top = max(everything) * 1.1
    bottom = max(0.5, min(everything) * 0.8)
    ticks = [t for t in (1, 2, 5, 10, 20, 50, 100, 200, 500) if bottom <= t <= top]
    for row, (normal, expert) in enumerate(MODES):
        y0 = row * PANEL + 20
        left, right = MARGIN, WIDTH - 30
        upper, lower = y0 + 40, y0 + PANEL - 40
        first, second = lists.get(normal, []), lists.get(expert, [])
        count = max(1, len(first) + len(second))

        def at(i, s):
            x = left + (right - left) * i / max(1, count - 1)
            f = (math.log(s) - math.log(bottom)) / (math.log(top) - math.log(bottom))
            return (x, lower - (lower - upper) * f)

        for t in ticks:
            _, y = at(0, t)
            pen.line([(left, y), (right, y)], fill=GRID, width=1)
            pen.text((left - 10, y), f"{t:g}", fill=INK, font=small, anchor="rm")
        pen.line([(left, lower), (right, lower)], fill=INK, width=2)
        pen.text((left, y0 + 12), f"{normal} ({len(first)}) and {expert} ({len(second)})",
                 fill=INK, font=font, anchor="lm")
        for values, offset, colour in ((first, 0, NORMAL), (second, len(first), EXPERT)):
            points = [at(offset + i, s) for i, s in enumerate(values)]
            if len(points) > 1:
                pen.line(points, fill=colour, width=3)
            for x, y in points:
                pen.ellipse([x - 3, y - 3, x + 3, y + 3], fill=colour)
        pen.text((right, lower + 18), "list position", fill=INK, font=small, anchor="rm")
    pen.text((left, PANEL * len(MODES) + 4), "score (log scale): normal list, then expert list",
             fill=INK, font=small, anchor="ls")
    image.save(path, optimize=True)


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else SOLVED
    target = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "docs", "difficulty.png")
    with open(source, encoding="utf-8") as f:
        draw(json.load(f), target)


if __name__ == "__main__":
    main()
