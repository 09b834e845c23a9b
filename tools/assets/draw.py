"""Supersampled drawing of flat, anti-aliased shapes.

A Canvas is a frame of w x h design points (one point is one pixel of the sheet).
Shapes are drawn at SUPERSAMPLE times the size and the finished frame is reduced
with a box filter on premultiplied alpha, so edges come out smooth and no dark
fringe appears where a colour meets transparency. Coordinates are in points,
origin top-left, y down; angles are radians counter-clockwise from +x as seen on
screen (so y of a point at angle a is cy - r sin a).
"""

import math

from PIL import Image, ImageDraw

SUPERSAMPLE = 4
WHITE = (255, 255, 255)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.image = Image.new("RGBA", (w * SUPERSAMPLE, h * SUPERSAMPLE), (0, 0, 0, 0))

    # -- output -------------------------------------------------------------
    def finish(self):
        """Returns the frame at its real size."""
        small = self.image.convert("RGBa").reduce(SUPERSAMPLE)
        return small.convert("RGBA")

    # -- painting: every shape is a mask filled with one colour -------------
    def fill(self, mask, colour, opacity=1.0):
        if opacity < 1.0:
            mask = mask.point(lambda v: int(round(v * opacity)))
        layer = Image.new("RGBA", self.image.size, colour + (0,))
        layer.putalpha(mask)
        self.image = Image.alpha_composite(self.image, layer)

    def new_mask(self):
        return Image.new("L", self.image.size, 0)

    def paint(self, colour, shapes, opacity=1.0):
        """Fills the union of shapes (callables drawing on an ImageDraw with a value)."""
        mask = self.new_mask()
        d = ImageDraw.Draw(mask)
        for shape in shapes:
            shape(d)
        self.fill(mask, colour, opacity)


# -- shape builders: each returns a callable(draw) in points ---------------------

def _px(v):
    return v * SUPERSAMPLE


def disc(cx, cy, r, value=255):
    def draw(d):
        d.ellipse([_px(cx - r), _px(cy - r), _px(cx + r) - 1, _px(cy + r) - 1], fill=value)
    return draw


def polygon(points, value=255):
    def draw(d):
        d.polygon([(_px(x), _px(y)) for x, y in points], fill=value)
    return draw


def rounded_rect(x0, y0, x1, y1, radius, value=255):
    def draw(d):
        d.rounded_rectangle([_px(x0), _px(y0), _px(x1) - 1, _px(y1) - 1],
                            radius=_px(radius), fill=value)
    return draw


def stroke(points, width, value=255, closed=False):
    """A polyline of the given width with round caps and joins."""
    pts = list(points) + ([points[0]] if closed else [])

    def draw(d):
        d.line([(_px(x), _px(y)) for x, y in pts], fill=value, width=int(round(_px(width))),
               joint="curve")
        for x, y in pts:
            disc(x, y, width / 2, value)(d)
    return draw


def arc_points(cx, cy, r, a0, a1, step=0.02):
    n = max(2, int(math.ceil(abs(a1 - a0) / step)) + 1)
    return [(cx + r * math.cos(a0 + (a1 - a0) * i / (n - 1)),
             cy - r * math.sin(a0 + (a1 - a0) * i / (n - 1))) for i in range(n)]


def annular_sector(cx, cy, r_out, r_in, a0, a1, value=255):
    """A ring segment from angle a0 to a1, straight ends on rays from the centre."""
    pts = arc_points(cx, cy, r_out, a0, a1) + arc_points(cx, cy, r_in, a1, a0)
    return polygon(pts, value)


def ring(cx, cy, r_out, r_in):
    """Returns shapes for a full ring: the outer disc, then the hole cleared."""
    return [disc(cx, cy, r_out, 255), disc(cx, cy, r_in, 0)]


def segmented_ring(cx, cy, r_out, width, count, gap, skip=(), start=math.pi / 2):
    """Shapes of a ring of count equal segments separated by gap radians;
    segments whose index is in skip are left out (broken)."""
    pitch = 2 * math.pi / count
    shapes = []
    for j in range(count):
        if j in skip:
            continue
        a0 = start + pitch * j + gap / 2
        shapes.append(annular_sector(cx, cy, r_out, r_out - width, a0, a0 + pitch - gap))
    return shapes


def _line_intersection(p1, d1, p2, d2):
    det = d1[0] * d2[1] - d1[1] * d2[0]
    t = ((p2[0] - p1[0]) * d2[1] - (p2[1] - p1[1]) * d2[0]) / det
    return (p1[0] + d1[0] * t, p1[1] + d1[1] * t)


def inset_polygon(points, distance):
    """Moves every edge of a convex polygon inward by distance."""
    n = len(points)
    area = sum(points[i][0] * points[(i + 1) % n][1] - points[(i + 1) % n][0] * points[i][1]
               for i in range(n))
    sign = 1.0 if area > 0 else -1.0
    edges = []
    for i in range(n):
        (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy)
        nx, ny = -dy / length * sign, dx / length * sign  # inward normal
        edges.append(((x0 + nx * distance, y0 + ny * distance), (dx, dy)))
    return [_line_intersection(*edges[i - 1], *edges[i]) for i in range(n)]


def soft_polygon(points, radius, value=255):
    """A polygon grown by radius with round corners (any polygon, also concave)."""
    def draw(d):
        polygon(points, value)(d)
        stroke(points, 2 * radius, value, closed=True)(d)
    return draw


def rounded_polygon(points, radius, value=255):
    """A convex polygon whose corners are rounded with the given radius; its
    outline stays where the sharp polygon's edges are."""
    if radius <= 0:
        return polygon(points, value)
    return soft_polygon(inset_polygon(points, radius), radius, value)


def regular_polygon(cx, cy, r, sides, rotation=math.pi / 2):
    return [(cx + r * math.cos(rotation + 2 * math.pi * i / sides),
             cy - r * math.sin(rotation + 2 * math.pi * i / sides)) for i in range(sides)]


def star_points(cx, cy, r_out, r_in, tips=5):
    pts = []
    for i in range(tips * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.pi / 2 + math.pi * i / tips
        pts.append((cx + r * math.cos(a), cy - r * math.sin(a)))
    return pts
