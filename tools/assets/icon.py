"""The window icon: the logo's target (its three pieces) on a rounded square of
the menu's grey, drawn like the frames (4x, reduced on premultiplied alpha)."""

import math

from draw import WHITE, Canvas, disc, rounded_rect, segmented_ring
from frames import CYAN, PINK, SLATE

SIZE = 256  # pixels


def make_icon(path, save_png):
    c = Canvas(SIZE, SIZE)
    m = SIZE / 2
    c.paint(SLATE, [rounded_rect(8, 8, SIZE - 8, SIZE - 8, 48)])
    # the logo pieces of titleZusatz1/2/3, scaled from their 170-point frame
    k = 1.2
    c.paint(WHITE, segmented_ring(m, m, 82 * k, 22 * k, 4, 0.22, start=math.pi / 4))
    c.paint(CYAN, segmented_ring(m, m, 52 * k, 12 * k, 3, 0.3))
    c.paint(PINK, [disc(m, m, 25 * k)])
    save_png(c.finish(), path)
