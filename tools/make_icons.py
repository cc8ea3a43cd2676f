#!/usr/bin/env python3
"""Renders the program's pictures from art/icons/*.svg into resources/pictures/, and the
program's desktop icon from art/app/ into resources/desktop/icons/ and, for the Windows
program's file icon, resources/win32/korvel-vireo.ico.

Needs python3 (standard library only) and rsvg-convert. Every output is rebuilt from the SVG
sources, so running the script twice gives byte-identical files. The outputs are committed, so
a build of the program needs none of these tools.

    python3 tools/make_icons.py            # icons and logo
    python3 tools/make_icons.py --sheet    # also docs/icons-sheet.png, for looking at them
"""

import argparse
import base64
import os
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ART = os.path.join(ROOT, "art", "icons")
OUT = os.path.join(ROOT, "resources", "pictures")
SHEET = os.path.join(ROOT, "docs", "icons-sheet.png")
DESKTOP_OUT = os.path.join(ROOT, "resources", "desktop", "icons")

# number: (source, entry sizes in file order, bits per pixel). The first entry is the one the
# program keeps, so the multi-size icons list their largest size first.
ICONS = {
    0: ("00-open-folder-magnifier.svg", [(16, 16)], 32),
    1: ("01-window-magnifier.svg", [(16, 16)], 32),
    2: ("02-folder-green-arrow.svg", [(16, 16)], 32),
    3: ("03-two-documents.svg", [(16, 16)], 32),
    4: ("04-recycle-bin.svg", [(16, 16)], 32),
    5: ("05-red-cross.svg", [(16, 16)], 32),
    6: ("06-eye-red-frame.svg", [(16, 14)], 24),
    7: ("07-green-check.svg", [(16, 16)], 32),
    8: ("08-emblem.svg", [(16, 16)], 32),
    9: ("09-window-two-arrows.svg", [(32, 32), (24, 24), (16, 16)], 32),
    10: ("10-folder-star.svg", [(24, 24), (16, 16)], 32),
    11: ("11-sheet-question.svg", [(16, 16)], 32),
    12: ("12-red-check.svg", [(16, 16)], 32),
    13: ("13-help-button.svg", [(24, 24), (16, 16)], 32),
    14: ("14-window-tiles.svg", [(16, 16)], 32),
    15: ("15-text-field-ibeam.svg", [(24, 24), (16, 16)], 32),
    16: ("16-turning-arrows.svg", [(16, 16)], 32),
    17: ("17-house.svg", [(16, 16)], 32),
    18: ("18-lifebuoy.svg", [(16, 16)], 32),
    32: ("32-envelope-green-arrow.svg", [(16, 16)], 32),
}
# Image 30 is the emblem again, stored as a copy of image 8's file.
COPIES = {30: 8}
LOGO = (31, "31-logo.svg", (247, 197))
# The installed program's icon at the sizes of the desktop's icon theme. The small sizes take
# picture 1, drawn on the 16-pixel grid; the larger ones its desktop drawing.
DESKTOP_ICON = os.path.join(ROOT, "art", "app", "korvel-vireo.svg")
DESKTOP_SMALL_ICON = os.path.join(ART, ICONS[1][0])
DESKTOP_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
DESKTOP_SMALL_UP_TO = 24
# The Windows program's own icon: the desktop icon's sizes that Windows shows, 32-bit with the
# mask, and the largest as PNG, as Windows' own icon files hold it.
WINDOWS_ICON = os.path.join(ROOT, "resources", "win32", "korvel-vireo.ico")
WINDOWS_BITMAP_SIZES = [16, 24, 32, 48]
WINDOWS_PNG_SIZE = 256


def render_svg(svg_path, width, height):
    """Straight RGBA rows (bytes, width*4 each) of the SVG rendered at width x height."""
    with tempfile.TemporaryDirectory() as tmp:
        png_path = os.path.join(tmp, "out.png")
        subprocess.run(
            ["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png", "-o", png_path,
             svg_path],
            check=True)
        with open(png_path, "rb") as f:
            w, h, rows = read_png(f.read())
    if (w, h) != (width, height):
        sys.exit(f"{svg_path}: rendered {w}x{h}, wanted {width}x{height}")
    return rows


def read_png(data):
    """Decodes the 8-bit RGB/RGBA non-interlaced PNGs that rsvg-convert writes."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, ihdr = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = ihdr
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"unsupported PNG layout depth={depth} colour={colour}")
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        unfilter(kind, line, prev, bpp)
        rows.append(bytes(line) if bpp == 4 else rgb_to_rgba(line))
        prev = line
    return width, height, rows


def unfilter(kind, line, prev, bpp):
    for i in range(len(line)):
        a = line[i - bpp] if i >= bpp else 0
        b = prev[i]
        c = prev[i - bpp] if i >= bpp else 0
        if kind == 1:
            line[i] = (line[i] + a) & 0xFF
        elif kind == 2:
            line[i] = (line[i] + b) & 0xFF
        elif kind == 3:
            line[i] = (line[i] + ((a + b) >> 1)) & 0xFF
        elif kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
            line[i] = (line[i] + pred) & 0xFF


def rgb_to_rgba(line):
    out = bytearray()
    for i in range(0, len(line), 3):
        out += line[i:i + 3] + b"\xff"
    return bytes(out)


def write_png(width, height, rows):
    """An 8-bit RGBA, non-interlaced PNG with no time stamp or other ancillary chunks."""
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def and_mask(width, height, rows):
    """The 1-bit mask, bottom-up, rows padded to 32 bits; a set bit is a transparent pixel."""
    stride = ((width + 31) // 32) * 4
    out = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x in range(width):
            if row[x * 4 + 3] < 128:
                line[x // 8] |= 0x80 >> (x % 8)
        out += line
    return bytes(out)


def bitmap_entry(width, height, rows, bits):
    """BITMAPINFOHEADER (height doubled for the mask), bottom-up pixels, then the AND mask."""
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for x in range(width):
            r, g, b, a = row[x * 4:x * 4 + 4]
            if bits == 32:
                line += bytes((b, g, r, a))
            elif a < 128:
                # Masked pixels are black so that the XOR step of the mask leaves the screen.
                line += b"\x00\x00\x00"
            else:
                # 24-bit pixels have no alpha: the opaque ones are flattened onto white.
                line += bytes(blend_on_white(c, a) for c in (b, g, r))
        line += bytes((-len(line)) % 4)
        pixels += line
    mask = and_mask(width, height, rows)
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bits, 0,
                         len(pixels) + len(mask), 0, 0, 0, 0)
    return header + bytes(pixels) + mask


def blend_on_white(channel, alpha):
    return (channel * alpha + 255 * (255 - alpha) + 127) // 255


def ico_file(entries):
    """entries: list of (width, height, bits, image bytes) in file order."""
    head = struct.pack("<HHH", 0, 1, len(entries))
    offset = len(head) + 16 * len(entries)
    directory, images = b"", b""
    for width, height, bits, image in entries:
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, bits,
                                 len(image), offset + len(images))
        images += image
    return head + directory + images


def make_icon(number):
    source, sizes, bits = ICONS[number]
    entries = []
    for width, height in sizes:
        rows = render_svg(os.path.join(ART, source), width, height)
        entries.append((width, height, bits, bitmap_entry(width, height, rows, bits)))
    return ico_file(entries)


def make_logo():
    _, source, (width, height) = LOGO
    rows = render_svg(os.path.join(ART, source), width, height)
    return write_png(width, height, rows)


def make_desktop_icons():
    os.makedirs(DESKTOP_OUT, exist_ok=True)
    for size in DESKTOP_SIZES:
        source = DESKTOP_SMALL_ICON if size <= DESKTOP_SMALL_UP_TO else DESKTOP_ICON
        path = os.path.join(DESKTOP_OUT, f"{size}.png")
        with open(path, "wb") as f:
            f.write(write_png(size, size, render_svg(source, size, size)))
        print(f"{os.path.relpath(path, ROOT)}")


def make_windows_icon():
    entries = []
    for size in WINDOWS_BITMAP_SIZES + [WINDOWS_PNG_SIZE]:
        with open(os.path.join(DESKTOP_OUT, f"{size}.png"), "rb") as f:
            png = f.read()
        if size == WINDOWS_PNG_SIZE:
            entries.append((size, size, 32, png))
        else:
            _, _, rows = read_png(png)
            entries.append((size, size, 32, bitmap_entry(size, size, rows, 32)))
    os.makedirs(os.path.dirname(WINDOWS_ICON), exist_ok=True)
    with open(WINDOWS_ICON, "wb") as f:
        f.write(ico_file(entries))
    print(f"{os.path.relpath(WINDOWS_ICON, ROOT)}")


def output_name(number):
    return f"image-{number:02d}.png" if number == LOGO[0] else f"image-{number:02d}.ico"


def write(number, data):
    path = os.path.join(OUT, output_name(number))
    with open(path, "wb") as f:
        f.write(data)
    print(f"{os.path.relpath(path, ROOT)}: {len(data)} bytes")


def first_entry_rgba(ico):
    """The first entry of one of our own ICO files as (width, height, top-down RGBA rows)."""
    width, height, _, _, _, bits, _, offset = struct.unpack("<BBBBHHII", ico[6:22])
    pixels = offset + 40
    stride = ((width * bits // 8) + 3) // 4 * 4
    mask_at = pixels + stride * height
    mask_stride = ((width + 31) // 32) * 4
    rows = []
    for y in range(height):
        src = height - 1 - y
        line = ico[pixels + src * stride:pixels + (src + 1) * stride]
        mask = ico[mask_at + src * mask_stride:mask_at + (src + 1) * mask_stride]
        row = bytearray()
        for x in range(width):
            if bits == 32:
                b, g, r, a = line[x * 4:x * 4 + 4]
            else:
                b, g, r = line[x * 3:x * 3 + 3]
                a = 0 if mask[x // 8] & (0x80 >> (x % 8)) else 255
            row += bytes((r, g, b, a))
        rows.append(bytes(row))
    return width, height, rows


def zoom(rows, width, factor):
    out = []
    for row in rows:
        line = b"".join(row[x * 4:x * 4 + 4] * factor for x in range(width))
        out.extend([line] * factor)
    return out


def data_uri(png):
    return "data:image/png;base64," + base64.b64encode(png).decode("ascii")


def make_sheet(pictures):
    """Every icon as the program keeps it, at 1:1 and 4x, over white and over a toolbar grey."""
    numbers = sorted(n for n in pictures if n != LOGO[0])
    cell_w, cell_h, cols = 200, 180, 6
    rows_n = (len(numbers) + cols - 1) // cols
    logo_y = 20 + rows_n * cell_h
    width, height = cols * cell_w + 20, logo_y + 197 + 60
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">',
             f'<rect width="{width}" height="{height}" fill="#ffffff"/>']
    for i, number in enumerate(numbers):
        w, h, rgba = first_entry_rgba(pictures[number])
        x0, y0 = 10 + (i % cols) * cell_w, 10 + (i // cols) * cell_h
        small, big = write_png(w, h, rgba), write_png(w * 4, h * 4, zoom(rgba, w, 4))
        parts.append(f'<rect x="{x0 + 40}" y="{y0 + 10}" width="{w + 8}" height="{h + 8}" '
                     f'fill="#d4d0c8"/>')
        parts.append(f'<image x="{x0 + 44}" y="{y0 + 14}" width="{w}" height="{h}" '
                     f'href="{data_uri(small)}"/>')
        parts.append(f'<image x="{x0 + 4}" y="{y0 + 10}" width="{w}" height="{h}" '
                     f'href="{data_uri(small)}"/>')
        parts.append(f'<image x="{x0 + 4}" y="{y0 + 40}" width="{w * 4}" height="{h * 4}" '
                     f'href="{data_uri(big)}"/>')
        if (w, h) != (16, 16):
            # The toolbar scales every icon into a 16x16 cell; show that cell too.
            parts.append(f'<rect x="{x0 + 80}" y="{y0 + 10}" width="24" height="24" '
                         f'fill="#d4d0c8"/>')
            parts.append(f'<image x="{x0 + 84}" y="{y0 + 14}" width="16" height="16" '
                         f'preserveAspectRatio="xMidYMid meet" href="{data_uri(small)}"/>')
        parts.append(f'<text x="{x0 + 4 + w * 4 + 8}" y="{y0 + 56}" font-family="DejaVu Sans" '
                     f'font-size="14" font-weight="bold">{number}</text>')
    if LOGO[0] in pictures:
        logo = data_uri(pictures[LOGO[0]])
        parts.append(f'<image x="10" y="{logo_y}" width="247" height="197" href="{logo}"/>')
        parts.append(f'<rect x="300" y="{logo_y}" width="247" height="197" fill="#d4d0c8"/>')
        parts.append(f'<image x="300" y="{logo_y}" width="247" height="197" href="{logo}"/>')
    parts.append("</svg>")
    with tempfile.TemporaryDirectory() as tmp:
        svg_path = os.path.join(tmp, "sheet.svg")
        with open(svg_path, "w") as f:
            f.write("\n".join(parts))
        subprocess.run(["rsvg-convert", "-f", "png", "-o", SHEET, svg_path], check=True)
    print(f"{os.path.relpath(SHEET, ROOT)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sheet", action="store_true", help="also draw docs/icons-sheet.png")
    args = parser.parse_args()
    os.makedirs(OUT, exist_ok=True)
    pictures = {}
    for number in sorted(ICONS):
        pictures[number] = make_icon(number)
    for number, original in COPIES.items():
        pictures[number] = pictures[original]
    if os.path.exists(os.path.join(ART, LOGO[1])):
        pictures[LOGO[0]] = make_logo()
    for number in sorted(pictures):
        write(number, pictures[number])
    make_desktop_icons()
    make_windows_icon()
    if args.sheet:
        make_sheet(pictures)


if __name__ == "__main__":
    main()
