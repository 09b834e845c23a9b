#!/usr/bin/python3
"""Makes the game's assets: the three sprite sheets with their frame lists, the
sounds, the font copy and the contact sheet docs/frames.png.

Run from anywhere with the system python (tools/assets/install-tools.sh installs
what it needs):  /usr/bin/python3 tools/assets/generate.py
Every output is the same byte for byte on every run.
"""

import argparse
import gzip
import os
import shutil

from PIL import Image, ImageDraw, ImageFont

from frames import FRAMES, SHEETS
from sheets import build_sheet
from sounds import make_sounds

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
FONT_SOURCE = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
FONT_LICENCE = "/usr/share/doc/fonts-comfortaa/OFL.txt.gz"
FONT_COPYRIGHT = "/usr/share/doc/fonts-comfortaa/copyright"


def save_png(image, path):
    # Pillow writes no time chunk unless asked, so equal pixels give equal files
    image.save(path, format="PNG", optimize=False, compress_level=9)


def make_sheets(assets):
    for sheet in SHEETS:
        image, plist = build_sheet(sheet, [f for f in FRAMES if f.sheet == sheet])
        save_png(image, os.path.join(assets, sheet + ".png"))
        with open(os.path.join(assets, sheet + ".plist"), "w", encoding="utf-8", newline="\n") as out:
            out.write(plist)


def copy_font(assets):
    fonts = os.path.join(assets, "fonts")
    os.makedirs(fonts, exist_ok=True)
    shutil.copyfile(FONT_SOURCE, os.path.join(fonts, "circula.ttf"))
    with gzip.open(FONT_LICENCE, "rb") as licence, open(os.path.join(fonts, "OFL.txt"), "wb") as out:
        out.write(licence.read())
    shutil.copyfile(FONT_COPYRIGHT, os.path.join(fonts, "copyright"))
    with open(os.path.join(fonts, "README"), "w", encoding="utf-8", newline="\n") as out:
        out.write("circula.ttf is Comfortaa Bold from Debian's fonts-comfortaa package,\n"
                  "copied unmodified under another file name. It is licensed under the\n"
                  "SIL Open Font License 1.1 (OFL.txt); copyright holds the package's\n"
                  "copyright statement.\n")


def tinted(image, colour):
    """What the game shows: the frame's colour multiplied by the tint."""
    if colour is None:
        return image
    r, g, b, a = image.split()
    r = r.point(lambda v: v * colour[0] // 255)
    g = g.point(lambda v: v * colour[1] // 255)
    b = b.point(lambda v: v * colour[2] // 255)
    return Image.merge("RGBA", (r, g, b, a))


def make_contact_sheet(path):
    cell, label_h, columns = 200, 34, 6
    rows = (len(FRAMES) + columns - 1) // columns
    sheet = Image.new("RGBA", (columns * cell, rows * (cell + label_h)), (128, 128, 128, 255))
    font = ImageFont.truetype(FONT_SOURCE, 13)
    draw = ImageDraw.Draw(sheet)
    for i, frame in enumerate(FRAMES):
        x0 = (i % columns) * cell
        y0 = (i // columns) * (cell + label_h)
        image = tinted(frame.render(), frame.tint)
        fit = min(1.0, (cell - 24) / max(image.size))
        if fit < 1.0:
            size = (max(1, round(image.width * fit)), max(1, round(image.height * fit)))
            image = image.resize(size, Image.LANCZOS)
        sheet.alpha_composite(image, (x0 + (cell - image.width) // 2,
                                      y0 + 8 + (cell - 16 - image.height) // 2))
        text = frame.name if fit == 1.0 else f"{frame.name} ({round(fit * 100)}%)"
        text_w = draw.textlength(text, font=font)
        draw.text((x0 + (cell - text_w) / 2, y0 + cell), text, font=font, fill=(20, 20, 20, 255))
        size_text = f"{frame.w}x{frame.h}"
        size_w = draw.textlength(size_text, font=font)
        draw.text((x0 + (cell - size_w) / 2, y0 + cell + 15), size_text, font=font,
                  fill=(60, 60, 60, 255))
    save_png(sheet.convert("RGB"), path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=ROOT, help="repository root (default: this checkout)")
    parser.add_argument("--skip-sounds", action="store_true", help="leave the sounds alone")
    args = parser.parse_args()
    assets = os.path.join(args.root, "assets")
    os.makedirs(assets, exist_ok=True)
    make_sheets(assets)
    copy_font(assets)
    if not args.skip_sounds:
        make_sounds(assets)
    docs = os.path.join(args.root, "docs")
    os.makedirs(docs, exist_ok=True)
    make_contact_sheet(os.path.join(docs, "frames.png"))


if __name__ == "__main__":
    main()
