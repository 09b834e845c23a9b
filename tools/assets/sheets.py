"""Packs frames into power-of-two sheets and writes their frame lists (format 2)."""

from PIL import Image, ImageFilter

MARGIN = 2  # transparent pixels around every packed frame
MAX_SIDE = 2048


def _max_rects_pack(sizes, width, height):
    """Places boxes (w, h), largest first, each into the free rectangle that fits
    it most tightly (maximal rectangles); returns {index: (x, y)} or None."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][0] * sizes[i][1], i))
    free = [(0, 0, width, height)]
    places = {}
    for i in order:
        w, h = sizes[i][0] + 2 * MARGIN, sizes[i][1] + 2 * MARGIN
        best = None
        for fx, fy, fw, fh in free:
            if w <= fw and h <= fh:
                score = (min(fw - w, fh - h), max(fw - w, fh - h), fy, fx)
                if best is None or score < best[0]:
                    best = (score, fx, fy)
        if best is None:
            return None
        _, x, y = best
        places[i] = (x + MARGIN, y + MARGIN)
        free = _split_free(free, (x, y, w, h))
    return places


def _split_free(free, used):
    """The free rectangles left after taking used, without ones inside others."""
    ux, uy, uw, uh = used
    result = []
    for fx, fy, fw, fh in free:
        if ux >= fx + fw or ux + uw <= fx or uy >= fy + fh or uy + uh <= fy:
            result.append((fx, fy, fw, fh))
            continue
        if ux > fx:
            result.append((fx, fy, ux - fx, fh))
        if ux + uw < fx + fw:
            result.append((ux + uw, fy, fx + fw - ux - uw, fh))
        if uy > fy:
            result.append((fx, fy, fw, uy - fy))
        if uy + uh < fy + fh:
            result.append((fx, uy + uh, fw, fy + fh - uy - uh))
    def inside(a, b):
        return a[0] >= b[0] and a[1] >= b[1] and a[0] + a[2] <= b[0] + b[2] and a[1] + a[3] <= b[1] + b[3]
    unique = sorted(set(result))
    return [a for a in unique if not any(a != b and inside(a, b) for b in unique)]


def pack(sizes):
    """Smallest power-of-two sheet (by area, then squarer) that holds every box."""
    sides = [2 ** k for k in range(4, 12)]
    candidates = sorted(((w, h) for w in sides for h in sides if w >= h),
                        key=lambda s: (s[0] * s[1], s[0] - s[1]))
    for width, height in candidates:
        places = _max_rects_pack(sizes, width, height)
        if places is not None:
            return (width, height), places
    raise ValueError(f"frames do not fit in {MAX_SIDE}x{MAX_SIDE}")


def bleed_edges(sheet):
    """Gives every fully transparent texel next to a visible one the mean colour
    (rounded down) of its visible neighbours among the eight around it; alpha
    stays 0. Linear filtering across a frame's edge then blends towards the
    edge's own colour, not black. The engine does the same to images whose
    frame list does not say "edgesBled"."""
    w, h = sheet.size
    alpha = sheet.getchannel("A")
    near = alpha.filter(ImageFilter.MaxFilter(3)).tobytes()
    shown = alpha.tobytes()
    texels = sheet.load()
    for i in range(w * h):
        if shown[i] != 0 or near[i] == 0:
            continue
        x, y = i % w, i // w
        total, count = [0, 0, 0], 0
        for ny in range(max(y - 1, 0), min(y + 2, h)):
            for nx in range(max(x - 1, 0), min(x + 2, w)):
                if shown[ny * w + nx] == 0:
                    continue
                r, g, b, _ = texels[nx, ny]
                total[0] += r
                total[1] += g
                total[2] += b
                count += 1
        texels[x, y] = (total[0] // count, total[1] // count, total[2] // count, 0)


def build_sheet(name, frames):
    """Returns (sheet image, plist text) for the frames of one sheet."""
    images = [f.render() for f in frames]
    size, places = pack([im.size for im in images])
    sheet = Image.new("RGBA", size, (0, 0, 0, 0))
    for i, im in enumerate(images):
        sheet.paste(im, places[i])
    bleed_edges(sheet)
    return sheet, _plist(name, size, frames, places)


def _plist(name, size, frames, places):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', '<dict>', '    <key>frames</key>', '    <dict>']
    for i in sorted(range(len(frames)), key=lambda i: frames[i].name):
        f = frames[i]
        x, y = places[i]
        lines += [f'        <key>{f.name}</key>', '        <dict>',
                  '            <key>frame</key>',
                  f'            <string>{{{{{x},{y}}},{{{f.w},{f.h}}}}}</string>',
                  '            <key>offset</key>', '            <string>{0,0}</string>',
                  '            <key>rotated</key>', '            <false/>',
                  '            <key>sourceSize</key>', f'            <string>{{{f.w},{f.h}}}</string>']
        if f.cap_insets is not None:
            cx, cy, cw, ch = f.cap_insets
            lines += ['            <key>capInsets</key>',
                      f'            <string>{{{{{cx},{cy}}},{{{cw},{ch}}}}}</string>']
        lines.append('        </dict>')
    lines += ['    </dict>', '    <key>metadata</key>', '    <dict>',
              '        <key>format</key>', '        <integer>2</integer>',
              '        <key>textureFileName</key>', f'        <string>{name}.png</string>',
              '        <key>size</key>', f'        <string>{{{size[0]},{size[1]}}}</string>',
              '        <key>edgesBled</key>', '        <true/>',
              '    </dict>', '</dict>', '</plist>', '']
    return "\n".join(lines)
