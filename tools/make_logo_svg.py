#!/usr/bin/env python3
"""Writes art/icons/31-logo.svg: the maker's card in perspective, with its mirror image.

The lettering is taken from the DejaVu fonts and written into the SVG as outlines, so the SVG
renders the same everywhere without any font installed; only this script needs the fonts.
The card is laid out flat and then projected with one homography, which also gives the
reflection its perspective: the mirror image is the flat card flipped below its bottom edge.

    python3 tools/make_logo_svg.py && python3 tools/make_icons.py
"""

import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "art", "icons", "31-logo.svg")
FONTS = "/usr/share/fonts/truetype/dejavu"

CANVAS = (247, 197)
# The flat card, in card units; the projection maps its corners onto QUAD.
CARD_W, CARD_H, CARD_RADIUS = 220.0, 112.0, 12.0
# Seen from the left: the near (left) edge is taller than the far one.
# The right edge stays clear of the About text, whose white label starts at x 230.
QUAD = [(6.0, 16.0), (224.0, 32.0), (222.0, 124.0), (8.0, 136.0)]  # TL, TR, BR, BL
MAKER_RED = "#ee191e"


class Font:
    """Just enough of a TrueType reader for outlines and advances of a few glyphs."""

    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        count = struct.unpack(">H", self.data[4:6])[0]
        self.tables = {}
        for i in range(count):
            tag, _, offset, length = struct.unpack(">4sIII", self.data[12 + 16 * i:28 + 16 * i])
            self.tables[tag.decode("latin-1")] = (offset, length)
        head = self.tables["head"][0]
        self.units = struct.unpack(">H", self.data[head + 18:head + 20])[0]
        self.long_loca = struct.unpack(">h", self.data[head + 50:head + 52])[0] == 1
        hhea = self.tables["hhea"][0]
        self.metrics = struct.unpack(">H", self.data[hhea + 34:hhea + 36])[0]
        self.cmap = self._read_cmap()

    def _u16(self, at):
        return struct.unpack(">H", self.data[at:at + 2])[0]

    def _i16(self, at):
        return struct.unpack(">h", self.data[at:at + 2])[0]

    def _read_cmap(self):
        base = self.tables["cmap"][0]
        for i in range(self._u16(base + 2)):
            platform, encoding, offset = struct.unpack(">HHI",
                                                       self.data[base + 4 + 8 * i:base + 12 + 8 * i])
            sub = base + offset
            if platform == 3 and encoding == 1 and self._u16(sub) == 4:
                return self._read_format4(sub)
        raise ValueError("no Unicode BMP cmap")

    def _read_format4(self, sub):
        segs = self._u16(sub + 6) // 2
        ends, starts = sub + 14, sub + 16 + 2 * segs
        deltas, ranges = starts + 2 * segs, starts + 4 * segs
        table = {}
        for s in range(segs):
            end, start = self._u16(ends + 2 * s), self._u16(starts + 2 * s)
            delta, range_at = self._i16(deltas + 2 * s), ranges + 2 * s
            offset = self._u16(range_at)
            for code in range(start, min(end, 0xFFFE) + 1):
                if offset == 0:
                    glyph = (code + delta) & 0xFFFF
                else:
                    glyph = self._u16(range_at + offset + 2 * (code - start))
                    glyph = (glyph + delta) & 0xFFFF if glyph else 0
                table[code] = glyph
        return table

    def advance(self, glyph):
        hmtx = self.tables["hmtx"][0]
        return self._u16(hmtx + 4 * min(glyph, self.metrics - 1))

    def _glyph_range(self, glyph):
        loca = self.tables["loca"][0]
        if self.long_loca:
            start, end = struct.unpack(">II", self.data[loca + 4 * glyph:loca + 4 * glyph + 8])
        else:
            start, end = (2 * v for v in struct.unpack(">HH", self.data[loca + 2 * glyph:
                                                                        loca + 2 * glyph + 4]))
        return self.tables["glyf"][0] + start, end - start

    def contours(self, glyph):
        """Contours as lists of (x, y, on_curve) in font units, y up."""
        at, length = self._glyph_range(glyph)
        if length == 0:
            return []
        count = self._i16(at)
        if count < 0:
            return self._composite(at + 10)
        end_points = [self._u16(at + 10 + 2 * i) for i in range(count)]
        points = end_points[-1] + 1
        pos = at + 10 + 2 * count
        pos += 2 + self._u16(pos)
        flags = []
        while len(flags) < points:
            flag = self.data[pos]
            pos += 1
            repeat = 0
            if flag & 8:
                repeat = self.data[pos]
                pos += 1
            flags.extend([flag] * (repeat + 1))
        xs, pos = self._coords(flags, pos, 2, 16)
        ys, pos = self._coords(flags, pos, 4, 32)
        result, start = [], 0
        for end in end_points:
            result.append([(xs[i], ys[i], bool(flags[i] & 1)) for i in range(start, end + 1)])
            start = end + 1
        return result

    def _coords(self, flags, pos, short_bit, same_bit):
        values, value = [], 0
        for flag in flags:
            if flag & short_bit:
                step = self.data[pos]
                pos += 1
                value += step if flag & same_bit else -step
            elif not flag & same_bit:
                value += self._i16(pos)
                pos += 2
            values.append(value)
        return values, pos

    def _composite(self, pos):
        result = []
        while True:
            flags, glyph = self._u16(pos), self._u16(pos + 2)
            pos += 4
            if flags & 1:
                dx, dy = self._i16(pos), self._i16(pos + 2)
                pos += 4
            else:
                dx, dy = struct.unpack(">bb", self.data[pos:pos + 2])
                pos += 2
            scale = (1.0, 0.0, 0.0, 1.0)
            if flags & 8:
                s = self._i16(pos) / 16384.0
                scale, pos = (s, 0.0, 0.0, s), pos + 2
            elif flags & 0x40:
                scale = (self._i16(pos) / 16384.0, 0.0, 0.0, self._i16(pos + 2) / 16384.0)
                pos += 4
            elif flags & 0x80:
                scale = tuple(self._i16(pos + 2 * i) / 16384.0 for i in range(4))
                pos += 8
            a, b, c, d = scale
            for contour in self.contours(glyph):
                result.append([(a * x + c * y + dx, b * x + d * y + dy, on)
                               for x, y, on in contour])
            if not flags & 0x20:
                return result


def quadratic_segments(contour):
    """A TrueType contour as a start point and a list of ('L', p) / ('Q', c, p) segments."""
    pts = [((x, y), on) for x, y, on in contour]
    if not pts[0][1]:
        # Start on a curve point: the first on-curve one, or the midpoint of two off ones.
        first_on = next((i for i, (_, on) in enumerate(pts) if on), None)
        if first_on is None:
            (x0, y0), (x1, y1) = pts[0][0], pts[1][0]
            pts.insert(0, (((x0 + x1) / 2, (y0 + y1) / 2), True))
        else:
            pts = pts[first_on:] + pts[:first_on]
    start = pts[0][0]
    segments, control = [], None
    for point, on in pts[1:] + [pts[0]]:
        if on:
            segments.append(("Q", control, point) if control else ("L", point))
            control = None
        elif control:
            mid = ((control[0] + point[0]) / 2, (control[1] + point[1]) / 2)
            segments.append(("Q", control, mid))
            control = point
        else:
            control = point
    if control:
        segments.append(("Q", control, start))
    return start, segments


def text_outlines(font, text, size, x, baseline, slant=0.0):
    """The text's contours in card units; y grows downwards. Returns (contours, advance)."""
    scale = size / font.units
    contours, pen = [], 0.0
    for ch in text:
        glyph = font.cmap.get(ord(ch), 0)

        def place(p, pen=pen):
            gx, gy = p
            return (x + (pen + gx + slant * gy) * scale, baseline - gy * scale)
        for contour in font.contours(glyph):
            start, segments = quadratic_segments(contour)
            placed = [tuple(place(p) for p in seg[1:]) for seg in segments]
            contours.append((place(start), [(seg[0],) + pts for seg, pts in zip(segments,
                                                                                 placed)]))
        pen += font.advance(glyph)
    return contours, pen * scale


def text_width(font, text, size):
    return sum(font.advance(font.cmap.get(ord(ch), 0)) for ch in text) * size / font.units


def solve(matrix, vector):
    n = len(vector)
    rows = [list(matrix[i]) + [vector[i]] for i in range(n)]
    for col in range(n):
        pivot = max(range(col, n), key=lambda r: abs(rows[r][col]))
        rows[col], rows[pivot] = rows[pivot], rows[col]
        for r in range(n):
            if r != col:
                f = rows[r][col] / rows[col][col]
                rows[r] = [a - f * b for a, b in zip(rows[r], rows[col])]
    return [rows[i][n] / rows[i][i] for i in range(n)]


def homography(src, dst):
    matrix, vector = [], []
    for (x, y), (u, v) in zip(src, dst):
        matrix.append([x, y, 1, 0, 0, 0, -u * x, -u * y])
        vector.append(u)
        matrix.append([0, 0, 0, x, y, 1, -v * x, -v * y])
        vector.append(v)
    h = solve(matrix, vector) + [1.0]

    def project(p):
        x, y = p
        w = h[6] * x + h[7] * y + h[8]
        return ((h[0] * x + h[1] * y + h[2]) / w, (h[3] * x + h[4] * y + h[5]) / w)
    return project


def fmt(p):
    return f"{p[0]:.2f},{p[1]:.2f}"


def path_data(contours, project):
    parts = []
    for start, segments in contours:
        parts.append("M" + fmt(project(start)))
        for seg in segments:
            if seg[0] == "L":
                parts.append("L" + fmt(project(seg[1])))
            else:
                parts.append("Q" + fmt(project(seg[1])) + " " + fmt(project(seg[2])))
        parts.append("Z")
    return "".join(parts)


def rounded_rect(x, y, w, h, r, steps=6):
    """A rounded rectangle as one contour of straight segments (so it survives projection)."""
    import math
    corners = [(x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90),
               (x + r, y + r, 180)]
    points = []
    for cx, cy, a0 in corners:
        for i in range(steps + 1):
            a = math.radians(a0 + 90 * i / steps)
            points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points[0], [("L", p) for p in points[1:]]


def card_layers(project, bold, oblique):
    """The card's SVG elements, drawn through `project` (the card or its mirror image)."""
    outline = [rounded_rect(0, 0, CARD_W, CARD_H, CARD_RADIUS)]
    # The glossy band: the upper part of the card, bounded below by a gentle curve.
    gloss = [((1.5, CARD_RADIUS), [("L", (1.5, 50)), ("Q", (CARD_W * 0.5, 36), (CARD_W - 1.5, 44)),
                                   ("L", (CARD_W - 1.5, CARD_RADIUS)),
                                   ("Q", (CARD_W - 1.5, 1.5), (CARD_W - CARD_RADIUS, 1.5)),
                                   ("L", (CARD_RADIUS, 1.5)), ("Q", (1.5, 1.5), (1.5, CARD_RADIUS))])]
    # The maker word spans most of the card; the company word closes on its right end.
    maker_w = CARD_W * 0.8
    maker_size = maker_w * 64.0 / text_width(bold, "Korvel", 64.0)
    maker_x = (CARD_W - maker_w) / 2
    maker, _ = text_outlines(bold, "Korvel", maker_size, maker_x, 64.0)
    company_size = 25.0
    company_w = text_width(oblique, "Systèmes", company_size)
    company, _ = text_outlines(oblique, "Systèmes", company_size,
                               maker_x + maker_w - company_w, 93.0)
    return [
        f'<path d="{path_data(outline, project)}" fill="url(#face)" stroke="#9aa2ab" '
        f'stroke-width="1"/>',
        f'<path d="{path_data(gloss, project)}" fill="url(#gloss)"/>',
        f'<path d="{path_data(maker, project)}" fill="{MAKER_RED}" stroke="#9c0d10" '
        f'stroke-width="0.6" stroke-linejoin="round"/>',
        f'<path d="{path_data(company, project)}" fill="#111111"/>',
    ]


def main():
    bold = Font(os.path.join(FONTS, "DejaVuSans-Bold.ttf"))
    oblique = Font(os.path.join(FONTS, "DejaVuSans-Oblique.ttf"))
    flat = [(0, 0), (CARD_W, 0), (CARD_W, CARD_H), (0, CARD_H)]
    project = homography(flat, QUAD)

    def mirror(p):
        # Flip about the card's bottom edge, as a reflection on a glossy floor would.
        return project((p[0], 2 * CARD_H - p[1]))
    top, bottom = min(QUAD[0][1], QUAD[1][1]), max(QUAD[2][1], QUAD[3][1])
    w, h = CANVAS
    card = card_layers(project, bold, oblique)
    reflection = card_layers(mirror, bold, oblique)
    shadow_path = path_data([rounded_rect(0, 0, CARD_W, CARD_H, CARD_RADIUS)],
                            lambda p: project((p[0] + 2.5, p[1] + 2.5)))
    svg = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
        f'viewBox="0 0 {w} {h}">',
        "  <defs>",
        '    <linearGradient id="face" gradientUnits="userSpaceOnUse" x1="0" '
        f'y1="{top:.0f}" x2="0" y2="{bottom:.0f}">',
        '      <stop offset="0" stop-color="#f3f5f8"/>',
        '      <stop offset="0.5" stop-color="#e6eaee"/>',
        '      <stop offset="1" stop-color="#cbd2d9"/>',
        "    </linearGradient>",
        '    <linearGradient id="gloss" gradientUnits="userSpaceOnUse" x1="0" '
        f'y1="{top:.0f}" x2="0" y2="{top + 50:.0f}">',
        '      <stop offset="0" stop-color="#ffffff" stop-opacity="1"/>',
        '      <stop offset="1" stop-color="#ffffff" stop-opacity="0.55"/>',
        "    </linearGradient>",
        '    <linearGradient id="fade" gradientUnits="userSpaceOnUse" x1="0" '
        f'y1="{bottom - 12:.0f}" x2="0" y2="{h}">',
        '      <stop offset="0" stop-color="#ffffff" stop-opacity="0.45"/>',
        '      <stop offset="0.7" stop-color="#ffffff" stop-opacity="0"/>',
        "    </linearGradient>",
        f'    <mask id="reflection" maskUnits="userSpaceOnUse" x="0" y="0" width="{w}" '
        f'height="{h}">',
        f'      <rect x="0" y="0" width="{w}" height="{h}" fill="url(#fade)"/>',
        "    </mask>",
        "  </defs>",
        '  <g mask="url(#reflection)">',
        *("    " + layer for layer in reflection),
        "  </g>",
        f'  <path d="{shadow_path}" fill="#000000" fill-opacity="0.18"/>',
        *("  " + layer for layer in card),
        "</svg>",
    ]
    with open(OUT, "w") as f:
        f.write("\n".join(svg) + "\n")
    print(os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()
