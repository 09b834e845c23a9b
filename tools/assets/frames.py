"""Every sprite frame of the game, drawn in its own sheet.

Frames that the game tints are white, with grey where a shade must survive the
tint; the others (logo pieces, mode icons, the lock, the revert icon) carry their
own colours, chosen for the menu's dark grey. Sizes are design points.
"""

import math
from dataclasses import dataclass
from typing import Callable, Optional, Tuple

from PIL import Image, ImageChops, ImageDraw

from draw import (WHITE, Canvas, annular_sector, arc_points, disc, inset_polygon, polygon, ring,
                  rounded_polygon, rounded_rect, segmented_ring, soft_polygon, star_points,
                  stroke, regular_polygon)

# Menu colours the untinted frames are drawn to sit on.
PINK = (226, 40, 145)
CYAN = (0, 202, 232)
ORANGE = (245, 172, 32)
CREAM = (242, 238, 227)
DARK = (38, 40, 43)
SLATE = (63, 65, 68)
GREY_TEXT = (123, 121, 115)
SHADE = (170, 170, 170)  # grey that stays visible under a tint

RGB = Tuple[int, int, int]


@dataclass
class Frame:
    sheet: str
    name: str
    w: int
    h: int
    draw: Callable[[Canvas], None]
    tint: Optional[RGB] = None  # colour the contact sheet shows it in (None: own colours)
    cap_insets: Optional[Tuple[int, int, int, int]] = None  # x, y, w, h for nine-slice

    def render(self) -> Image.Image:
        canvas = Canvas(self.w, self.h)
        self.draw(canvas)
        return canvas.finish()


# -- game sheet -------------------------------------------------------------------

def full_disc(c):
    c.paint(WHITE, [disc(c.w / 2, c.h / 2, c.w / 2 - 0.25)])


def play_triangle(c):
    # bounding box centred in the frame; the game shifts it right to centre it to the eye
    x0, x1 = 2, c.w - 2
    y0, y1 = 2, c.h - 2
    c.paint(WHITE, [rounded_polygon([(x0, y0), (x1, (y0 + y1) / 2), (x0, y1)], 9)])


def termination_zone(c):
    cx = cy = c.w / 2
    r = c.w / 2 - 1
    # a faint fill that deepens towards the rim, then a solid rim
    gradient = Image.radial_gradient("L").resize(c.image.size, Image.BILINEAR)
    inside = c.new_mask()
    disc(cx, cy, r - 10)(ImageDraw.Draw(inside))
    fade = gradient.point(lambda v: int(18 + 52 * min(v, 255) / 255))
    c.fill(ImageChops.multiply(fade, inside), WHITE)
    c.paint(WHITE, ring(cx, cy, r, r - 10))


def revert_arrows(c):
    cx = cy = c.w / 2
    r, width = 22.0, 7.0
    arcs, heads = [], []
    for k in range(2):
        base = math.pi * k + 0.35
        end = base + math.pi - 0.9
        arcs.append(arc_points(cx, cy, r, base, end))
        # arrowhead at the end of the arc, pointing along the turning sense
        tip_a = end + 0.42
        tip = (cx + r * math.cos(tip_a), cy - r * math.sin(tip_a))
        out = (cx + (r + 10) * math.cos(end), cy - (r + 10) * math.sin(end))
        inn = (cx + (r - 10) * math.cos(end), cy - (r - 10) * math.sin(end))
        heads.append([out, tip, inn])
    outline = [stroke(a, width + 5) for a in arcs] + [soft_polygon(h, 3.5) for h in heads]
    c.paint(SLATE, outline, opacity=0.85)
    c.paint(WHITE, [stroke(a, width) for a in arcs] + [soft_polygon(h, 1.0) for h in heads])


def pentagon(c):
    c.paint(WHITE, [rounded_polygon(regular_polygon(c.w / 2, c.h / 2 + 20, 248, 5), 14)])


def rounded_button(radius):
    def draw(c):
        c.paint(WHITE, [rounded_rect(0, 0, c.w, c.h, radius)])
    return draw


def back_arrow(c):
    m = c.w / 2
    s = c.w / 64
    width = 9 * s
    c.paint(WHITE, [stroke([(m + 20 * s, m), (m - 18 * s, m)], width),
                    stroke([(m - 2 * s, m - 17 * s), (m - 19 * s, m), (m - 2 * s, m + 17 * s)],
                           width)])


def skip_icon(c):
    c.paint(WHITE, [rounded_polygon([(10, 12), (44, 32), (10, 52)], 4),
                    rounded_rect(44, 12, 54, 52, 4)])


def star(c):
    cx = c.w / 2
    r_out = 45.0
    cy = 2 + r_out + (c.h - 4 - r_out * (1 + math.cos(math.pi / 5))) / 2
    c.paint(WHITE, [soft_polygon(star_points(cx, cy, r_out, r_out * 0.48), 5)])


# -- menu sheet -------------------------------------------------------------------

def logo_outer(c):
    # the letter's stroke, as a ring of four segments turning clockwise
    m = c.w / 2
    c.paint(WHITE, segmented_ring(m, m, 82, 22, 4, 0.22, start=math.pi / 4))


def logo_middle(c):
    m = c.w / 2
    c.paint(CYAN, segmented_ring(m, m, 52, 12, 3, 0.3))


def logo_centre(c):
    m = c.w / 2
    c.paint(PINK, [disc(m, m, 25)])


def heart(c):
    cx = c.w / 2
    s = 44.0
    h = s / math.sqrt(2)
    cy = c.h / 2 + (0.854 * s - 0.707 * s) / 2  # centre the heart's bounding box
    top, left, right, bottom = (cx, cy - h), (cx - h, cy), (cx + h, cy), (cx, cy + h)
    lobe_l = ((top[0] + left[0]) / 2, (top[1] + left[1]) / 2)
    lobe_r = ((top[0] + right[0]) / 2, (top[1] + right[1]) / 2)
    c.paint(WHITE, [rounded_polygon([top, left, bottom, right][::-1], 4),
                    disc(*lobe_l, s / 2), disc(*lobe_r, s / 2)])


def speaker(c):
    return [rounded_rect(12, 35, 30, 55, 4),
            rounded_polygon([(22, 35), (44, 18), (44, 72), (22, 55)], 4)]


def sound_on(c):
    cy = c.h / 2
    waves = [stroke(arc_points(40, cy, r, -0.75, 0.75), 6.5) for r in (16, 30)]
    c.paint(WHITE, speaker(c) + waves)


def sound_off(c):
    cy = c.h / 2
    cross = [stroke([(56, cy - 11), (78, cy + 11)], 6.5), stroke([(56, cy + 11), (78, cy - 11)], 6.5)]
    c.paint(WHITE, speaker(c) + cross)


def gear(c):
    """Eight square teeth round a wheel with a hole: the options button."""
    cx, cy = c.w / 2, c.h / 2
    teeth, r_tip, r_root = 8, 38.0, 29.0
    tip, root = math.pi / teeth * 0.45, math.pi / teeth * 0.7
    points = []
    for i in range(teeth):
        a = 2 * math.pi * i / teeth + math.pi / teeth
        for angle, r in ((a - root, r_root), (a - tip, r_tip), (a + tip, r_tip), (a + root, r_root)):
            points.append((cx + r * math.cos(angle), cy - r * math.sin(angle)))
    c.paint(WHITE, [polygon(points), disc(cx, cy, r_root), disc(cx, cy, 12.0, 0)])


def tile(c):
    c.paint(WHITE, [rounded_rect(0, 0, c.w, c.h, 44)])


def centre_target(c, r=26):
    c.paint(PINK, [disc(c.w / 2, c.h / 2, r)])


def icon_ring(count, r_out, width, colour, skip=(), accent=None, gap=0.16):
    """A mode icon's turning ring; accent = (index, colour) paints one segment apart."""
    def draw(c):
        m = c.w / 2
        shapes = segmented_ring(m, m, r_out, width, count, gap, skip=skip)
        c.paint(colour, shapes)
        if accent is not None:
            index, accent_colour = accent
            pitch = 2 * math.pi / count
            a0 = math.pi / 2 + pitch * index + gap / 2
            c.paint(accent_colour, [annular_sector(m, m, r_out, r_out - width, a0, a0 + pitch - gap)])
    return draw


def termination_base(c):
    m = c.w / 2
    c.paint(CYAN, [disc(m, m, 72)], opacity=0.22)
    c.paint(CYAN, ring(m, m, 72, 67))
    centre_target(c, 24)


def expansion_base(c):
    m = c.w / 2
    c.paint(CREAM, segmented_ring(m, m, 44, 9, 4, 0.22, start=math.pi / 4))
    centre_target(c, 21)


def go_round_base(c):
    m = c.w / 2
    c.paint(CREAM, ring(m, m, 87.5, 84.5), opacity=0.45)
    centre_target(c, 24)


def small_ball(c):
    c.paint(ORANGE, [disc(c.w / 2, c.h / 2, c.w / 2 - 1)])


def diagonal_arrow(dx, dy):
    """An arrow pointing out along (dx, dy), each -1 or 1 (screen axes, y down)."""
    def draw(c):
        m = c.w / 2
        tip = (m + dx * 12, m + dy * 12)
        tail = (m - dx * 11, m - dy * 11)
        c.paint(ORANGE, [stroke([tail, tip], 6),
                         stroke([(tip[0] - dx * 15, tip[1]), tip, (tip[0], tip[1] - dy * 15)], 6)])
    return draw


def slot(c):
    c.paint(WHITE, [disc(c.w / 2, c.h / 2, c.w / 2 - 0.25)])


def slot_done(c):
    m = c.w / 2
    slot(c)
    # a ring round the number and a small tick under it, grey so the tint shades them
    c.paint(SHADE, ring(m, m, 66, 61))
    c.paint(SHADE, [stroke([(m - 9, m + 44), (m - 2, m + 51), (m + 11, m + 38)], 5)])


def lock(c):
    cx = c.w / 2
    c.paint(GREY_TEXT, [stroke(arc_points(cx, 24, 14, 0, math.pi), 7),
                        stroke([(cx - 14, 24), (cx - 14, 34)], 7),
                        stroke([(cx + 14, 24), (cx + 14, 34)], 7)])
    c.paint(SLATE, [rounded_rect(6, 31, c.w - 6, c.h - 3, 9)])
    c.paint(WHITE, [disc(cx, 46, 5), rounded_rect(cx - 2.5, 46, cx + 2.5, 57, 2)])


# -- particle sheet ---------------------------------------------------------------

def triangle_points(size, inset=1.0):
    side = size - 2 * inset
    height = side * math.sqrt(3) / 2
    top = (size - height) / 2
    return [(size / 2, top), (size / 2 - side / 2, top + height), (size / 2 + side / 2, top + height)]


def filled_triangle(c):
    c.paint(WHITE, [polygon(triangle_points(c.w))])


def triangle_outline(c):
    outer = triangle_points(c.w)
    width = 2 + c.w * 0.05
    c.paint(WHITE, [polygon(outer), polygon(inset_polygon(outer, width), 0)])


# -- the frame list ---------------------------------------------------------------

# Tints the contact sheet shows (the game's own colours: scheme 0 and the menus).
BALL = (227, 68, 95)
BUTTON = (224, 222, 212)
SHELL1 = (3, 176, 196)
TITLE_GREY = (89, 93, 99)
DONE_CYAN = (40, 192, 211)
BLACK = (0, 0, 0)

FRAMES = [
    Frame("sheet_ui", "titleStartButton.png", 256, 256, full_disc, tint=(211, 63, 88)),
    Frame("sheet_ui", "titleStartButtonTop.png", 104, 114, play_triangle, tint=WHITE),
    Frame("sheet_ui", "bullet.png", 32, 32, full_disc, tint=BALL),
    Frame("sheet_ui", "ballMiddle.png", 54, 54, full_disc, tint=BALL),
    Frame("sheet_ui", "terminationMode.png", 512, 512, termination_zone, tint=SHELL1),
    Frame("sheet_ui", "revertIcon.png", 72, 72, revert_arrows),
    Frame("sheet_ui", "pentagon512.png", 512, 512, pentagon, tint=BLACK),
    Frame("sheet_ui", "buttonHUD.png", 136, 116, rounded_button(34), tint=BUTTON),
    Frame("sheet_ui", "buttonBackHUD.png", 64, 64, back_arrow, tint=SHELL1),
    Frame("sheet_ui", "buttonSkipHUD.png", 64, 64, skip_icon, tint=SHELL1),
    Frame("sheet_ui", "ratingBox.png", 96, 96, rounded_button(32), tint=(254, 253, 250),
          cap_insets=(32, 32, 32, 32)),
    Frame("sheet_ui", "ratingButton.png", 380, 120, rounded_button(36), tint=(38, 186, 210)),
    Frame("sheet_ui", "ratingStar.png", 96, 92, star, tint=(255, 201, 0)),

    Frame("sheet_ui2", "titleZusatz1.png", 170, 170, logo_outer),
    Frame("sheet_ui2", "titleZusatz2.png", 170, 170, logo_middle),
    Frame("sheet_ui2", "titleZusatz3.png", 170, 170, logo_centre),
    Frame("sheet_ui2", "titleButton.png", 180, 180, full_disc, tint=TITLE_GREY),
    Frame("sheet_ui2", "titleHeart.png", 90, 90, heart, tint=WHITE),
    Frame("sheet_ui2", "titleSoundOn.png", 90, 90, sound_on, tint=WHITE),
    Frame("sheet_ui2", "titleSoundOff.png", 90, 90, sound_off, tint=WHITE),
    Frame("sheet_ui2", "titleGear.png", 90, 90, gear, tint=WHITE),
    Frame("sheet_ui2", "mLvlButtonBack.png", 120, 120, full_disc, tint=WHITE),
    Frame("sheet_ui2", "mLvlButtonBackSymbol.png", 60, 60, back_arrow, tint=ORANGE),
    Frame("sheet_ui2", "mSubBox26ProzentOpacity.png", 390, 390, tile),
    Frame("sheet_ui2", "mSubClassic1.png", 220, 220, centre_target),
    Frame("sheet_ui2", "mSubClassic2dark.png", 220, 220, icon_ring(5, 60, 13, DARK, accent=(2, CYAN))),
    Frame("sheet_ui2", "mSubClassic3dark.png", 220, 220, icon_ring(8, 94, 13, DARK, skip=(5,))),
    Frame("sheet_ui2", "mSubTermination1dark.png", 220, 220,
          icon_ring(6, 100, 15, DARK, skip=(1, 4), accent=(0, CREAM))),
    Frame("sheet_ui2", "mSubTermination2.png", 220, 220, termination_base),
    Frame("sheet_ui2", "mSubExpansion1.png", 220, 220, expansion_base),
    Frame("sheet_ui2", "mSubExpansion2dark.png", 220, 220, icon_ring(6, 68, 12, DARK, skip=(3,))),
    Frame("sheet_ui2", "mSubExpansionArrow1.png", 40, 40, diagonal_arrow(-1, -1)),
    Frame("sheet_ui2", "mSubExpansionArrow2.png", 40, 40, diagonal_arrow(1, -1)),
    Frame("sheet_ui2", "mSubExpansionArrow3.png", 40, 40, diagonal_arrow(1, 1)),
    Frame("sheet_ui2", "mSubExpansionArrow4.png", 40, 40, diagonal_arrow(-1, 1)),
    Frame("sheet_ui2", "mSubGoRound1.png", 220, 220, go_round_base),
    Frame("sheet_ui2", "mSubGoRound2dark.png", 220, 220,
          icon_ring(5, 62, 14, DARK, skip=(2,), accent=(4, CYAN))),
    Frame("sheet_ui2", "mSubGoRound3.png", 28, 28, small_ball),
    Frame("sheet_ui2", "mLvlSlot.png", 150, 150, slot, tint=WHITE),
    Frame("sheet_ui2", "mLvlSlotDone.png", 150, 150, slot_done, tint=DONE_CYAN),
    Frame("sheet_ui2", "mLockSlot.png", 60, 70, lock),

    Frame("sheet_particles", "dreieck128.png", 128, 128, filled_triangle, tint=BALL),
] + [
    Frame("sheet_particles", f"dreieckRahmen{n}.png", n, n, triangle_outline, tint=BALL)
    for n in (24, 32, 48, 64, 96, 128)
]

SHEETS = ["sheet_ui", "sheet_ui2", "sheet_particles"]
