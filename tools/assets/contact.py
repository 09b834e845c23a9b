"""The contact sheet docs/frames.png: every frame on mid-grey, tinted the way the
game tints it, with its name and size; then the pieces put together the way the
menus and the game scene show them, to check that they fit each other."""

import math

from PIL import Image, ImageDraw, ImageFont

from frames import FRAMES

GREY = (128, 128, 128, 255)
MENU_BACKGROUND = (54, 56, 59)
LABEL = (20, 20, 20, 255)
CELL, LABEL_H, COLUMNS = 230, 36, 6


def tinted(image, colour):
    """What the game shows: the frame's colour multiplied by the tint."""
    if colour is None:
        return image
    r, g, b, a = image.split()
    bands = [band.point(lambda v, c=c: v * c // 255) for band, c in zip((r, g, b), colour)]
    return Image.merge("RGBA", (*bands, a))


def frame_image(name, tint="own"):
    frame = next(f for f in FRAMES if f.name == name)
    return tinted(frame.render(), frame.tint if tint == "own" else tint)


def faded(image, opacity):
    alpha = image.getchannel("A").point(lambda v: v * opacity // 255)
    result = image.copy()
    result.putalpha(alpha)
    return result


def put(canvas, image, centre, scale=1.0, rotation=0.0):
    """Draws image with its centre at centre, scaled, turned clockwise by degrees."""
    if scale != 1.0:
        image = image.resize((max(1, round(image.width * scale)), max(1, round(image.height * scale))),
                             Image.LANCZOS)
    if rotation:
        image = image.rotate(-rotation, resample=Image.BICUBIC, expand=True)
    canvas.alpha_composite(image, (round(centre[0] - image.width / 2),
                                   round(centre[1] - image.height / 2)))


def frame_cells(font):
    rows = (len(FRAMES) + COLUMNS - 1) // COLUMNS
    sheet = Image.new("RGBA", (COLUMNS * CELL, rows * (CELL + LABEL_H)), GREY)
    draw = ImageDraw.Draw(sheet)
    for i, frame in enumerate(FRAMES):
        x0 = (i % COLUMNS) * CELL
        y0 = (i // COLUMNS) * (CELL + LABEL_H)
        image = tinted(frame.render(), frame.tint)
        if frame.name == "mSubBox26ProzentOpacity.png":
            image = faded(image, 66)  # the normal tile's opacity
        fit = min(1.0, (CELL - 24) / max(image.size))
        put(sheet, image, (x0 + CELL / 2, y0 + CELL / 2 + 4), fit)
        text = frame.name if fit == 1.0 else f"{frame.name} ({round(fit * 100)}%)"
        for line, (dy, colour) in zip([text, f"{frame.w}x{frame.h}"], [(0, LABEL), (16, (60, 60, 60, 255))]):
            width = draw.textlength(line, font=font)
            draw.text((x0 + (CELL - width) / 2, y0 + CELL + dy), line, font=font, fill=colour)
    return sheet


def logo(font_path, scale):
    font = ImageFont.truetype(font_path, round(200 * scale))
    text = "YUL     X"
    ascent, descent = font.getmetrics()
    width = round(font.getlength(text)) + 40
    image = Image.new("RGBA", (width, ascent + descent + 40), MENU_BACKGROUND + (255,))
    draw = ImageDraw.Draw(image)
    left, top = 20, 20
    centre_x = left + font.getlength(text) / 2
    o_centre = (centre_x + 130 * scale, top + (ascent + descent) / 2)
    for name, turn in (("titleZusatz3.png", 0), ("titleZusatz2.png", -25), ("titleZusatz1.png", 20)):
        put(image, frame_image(name), o_centre, scale, turn)
    draw.text((left, top), text, font=font, fill=(255, 255, 255, 255))
    return image


def mode_tile(parts):
    """A mode tile at full size: the tile at its normal opacity and the icon parts."""
    image = Image.new("RGBA", (400, 400), MENU_BACKGROUND + (255,))
    centre = (200, 200)
    put(image, faded(frame_image("mSubBox26ProzentOpacity.png"), 66), centre)
    for name, offset, turn in parts:
        put(image, frame_image(name), (centre[0] + offset[0], centre[1] + offset[1]), 1.0, turn)
    return image


def arrows():
    d = 94 / math.sqrt(2)
    return [("mSubExpansionArrow1.png", (-d, -d), 0), ("mSubExpansionArrow2.png", (d, -d), 0),
            ("mSubExpansionArrow3.png", (d, d), 0), ("mSubExpansionArrow4.png", (-d, d), 0)]


def game_pieces(font_path):
    """The start button, a HUD button and the grid's slots, with their labels."""
    image = Image.new("RGBA", (1000, 300), MENU_BACKGROUND + (255,))
    put(image, frame_image("titleStartButton.png", (226, 40, 145)), (140, 150))
    put(image, frame_image("titleStartButtonTop.png", (255, 255, 255)), (150, 150))
    hud = frame_image("buttonHUD.png", (224, 222, 212))
    put(image, hud, (360, 90))
    put(image, frame_image("buttonBackHUD.png", (3, 176, 196)), (360, 90))
    put(image, hud, (360, 220))
    put(image, frame_image("buttonSkipHUD.png", (3, 176, 196)), (360, 220))
    font = ImageFont.truetype(font_path, 72)
    draw = ImageDraw.Draw(image)
    for x, frame, tint, number, colour in ((540, "mLvlSlot.png", (255, 255, 255), "7", (123, 121, 115)),
                                           (715, "mLvlSlotDone.png", (40, 192, 211), "12", (255, 255, 255)),
                                           (890, "mLvlSlot.png", (255, 255, 255), None, None)):
        put(image, frame_image(frame, tint), (x, 150))
        if number is None:
            put(image, frame_image("mLockSlot.png"), (x, 150))
        else:
            draw.text((x, 150), number, font=font, fill=colour + (255,), anchor="mm")
    return image


def make_contact_sheet(path, font_path, save):
    font = ImageFont.truetype(font_path, 13)
    cells = frame_cells(font)
    tiles = [
        mode_tile([("mSubClassic1.png", (0, 0), 0), ("mSubClassic2dark.png", (0, 0), 30),
                   ("mSubClassic3dark.png", (0, 0), -20)]),
        mode_tile([("mSubTermination2.png", (0, 0), 0), ("mSubTermination1dark.png", (0, 0), 40)]),
        mode_tile([("mSubExpansion1.png", (0, 0), 0), ("mSubExpansion2dark.png", (0, 0), 15)] + arrows()),
        mode_tile([("mSubGoRound1.png", (0, 0), 0), ("mSubGoRound2dark.png", (0, 0), 50),
                   ("mSubGoRound3.png", (86 * math.sin(1.0), -86 * math.cos(1.0)), 0)]),
    ]
    logo_image = logo(font_path, 0.75)
    pieces = game_pieces(font_path)
    width = cells.width
    tile_w = width // 4
    height = cells.height + 24 + logo_image.height + 24 + tile_w + 24 + pieces.height
    sheet = Image.new("RGBA", (width, height), GREY)
    sheet.alpha_composite(cells, (0, 0))
    y = cells.height + 24
    put(sheet, logo_image, (width / 2, y + logo_image.height / 2))
    y += logo_image.height + 24
    for i, tile in enumerate(tiles):
        put(sheet, tile, (tile_w * i + tile_w / 2, y + tile_w / 2), (tile_w - 10) / tile.width)
    y += tile_w + 24
    put(sheet, pieces, (width / 2, y + pieces.height / 2), min(1.0, width / pieces.width))
    save(sheet.convert("RGB"), path)
