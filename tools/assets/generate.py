#!/usr/bin/python3
"""Makes the game's assets: the three sprite sheets with their frame lists, the
window icon, the sounds, the font copy and the contact sheet docs/frames.png.

Run from anywhere with the system python (tools/assets/install-tools.sh installs
what it needs):  /usr/bin/python3 tools/assets/generate.py
Every output is the same byte for byte on every run.
"""

import argparse
import os
import shutil

from contact import make_contact_sheet
from frames import FRAMES, SHEETS
from icon import make_icon
from sheets import build_sheet
from sounds import make_sounds

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
# Dosis SemiBold: rounded, bold and narrow. Measured with SDL_ttf over every
# text of the game at its size and in its room on 1080x1920, 1080x2400 and
# 1536x2048, it fits the most of the rounded bold faces packaged by Debian
# (Quicksand, Comfortaa, M+, League Spartan, Manrope, Cantarell, the other
# Dosis weights); what still does not fit is shrunk by the game's fit rule.
# An OpenType (CFF) file: SDL_ttf reads it whatever its name.
FONT_SOURCE = "/usr/share/fonts/opentype/dosis/Dosis-SemiBold.otf"
FONT_COPYRIGHT = "/usr/share/doc/fonts-dosis/copyright"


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
    shutil.copyfile(FONT_COPYRIGHT, os.path.join(fonts, "copyright"))
    with open(os.path.join(fonts, "README"), "w", encoding="utf-8", newline="\n") as out:
        out.write("circula.ttf is Dosis SemiBold from Debian's fonts-dosis package,\n"
                  "copied unmodified under another file name. It is licensed under the\n"
                  "SIL Open Font License 1.1, whose full text stands in copyright, the\n"
                  "package's copyright statement.\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=ROOT, help="repository root (default: this checkout)")
    parser.add_argument("--skip-sounds", action="store_true", help="leave the sounds alone")
    args = parser.parse_args()
    assets = os.path.join(args.root, "assets")
    os.makedirs(assets, exist_ok=True)
    make_sheets(assets)
    make_icon(os.path.join(assets, "icon.png"), save_png)
    copy_font(assets)
    if not args.skip_sounds:
        make_sounds(assets)
    docs = os.path.join(args.root, "docs")
    os.makedirs(docs, exist_ok=True)
    make_contact_sheet(os.path.join(docs, "frames.png"), FONT_SOURCE, save_png)


if __name__ == "__main__":
    main()
