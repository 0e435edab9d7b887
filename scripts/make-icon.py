#!/usr/bin/env python3
"""Draws the program's icon from one description (rectangles on a 32-unit
square, in the 16 colours of the classic VGA palette): XPM files at 32 and
16 px (built into the program), PNG files at 16 to 256 px and a scalable
SVG (for the desktop's icon theme and software centres)."""
import pathlib
import struct
import zlib

PALETTE = {  # the 16 colours of the classic VGA palette
    '.': 'None', 'k': '#000000', 'm': '#800000', 'g': '#008000', 'o': '#808000',
    'n': '#000080', 'p': '#800080', 't': '#008080', 's': '#C0C0C0', 'd': '#808080',
    'r': '#FF0000', 'l': '#00FF00', 'y': '#FFFF00', 'b': '#0000FF', 'f': '#FF00FF',
    'w': '#FFFFFF',
}


# The icon: (x0, y0, x1, y1, colour) on the 32-unit square, drawn in order.
SHAPES = [
    (1, 1, 31, 31, 'n'),              # dark blue tile
    (2, 2, 30, 30, 'b'),
] + [
    (4 + 6 * j, 6 + 7 * i, 9 + 6 * j, 11 + 7 * i, 'w')  # a 3x3 grid of coefficient cells
    for i in range(3) for j in range(3)
] + [
    (22, 12, 26, 14, 'y'),            # the equals sign
    (22, 17, 26, 19, 'y'),
    (27, 6, 29, 26, 'r'),             # the column of results
]


def draw(size):
    px = [['.'] * size for _ in range(size)]
    u = size / 32.0
    for x0, y0, x1, y1, c in SHAPES:
        for y in range(int(y0 * u), max(int(y0 * u) + 1, int(y1 * u))):
            for x in range(int(x0 * u), max(int(x0 * u) + 1, int(x1 * u))):
                if 0 <= x < size and 0 <= y < size:
                    px[y][x] = c
    return px


def svg():
    rects = '\n'.join(
        f'  <rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" fill="{PALETTE[c]}"/>'
        for x0, y0, x1, y1, c in SHAPES)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
            'viewBox="0 0 32 32" shape-rendering="crispEdges">\n' + rects + '\n</svg>\n')


def xpm(name, px):
    used = sorted({c for row in px for c in row})
    lines = [f'/* XPM */', f'static const char* const {name}[] = {{',
             f'"{len(px[0])} {len(px)} {len(used)} 1",']
    lines += [f'"{c} c {PALETTE[c]}",' for c in used]
    lines += [f'"{"".join(row)}",' for row in px]
    lines[-1] = lines[-1].rstrip(',')
    lines.append('};')
    return '\n'.join(lines) + '\n'


def png(px):
    """An indexed-colour PNG with the palette's colours; '.' is transparent."""
    keys = list(PALETTE)
    rgb = b''.join(bytes.fromhex(PALETTE[k][1:]) if k != '.' else b'\0\0\0' for k in keys)
    raw = b''.join(b'\0' + bytes(keys.index(c) for c in row) for row in px)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

    h, w = len(px), len(px[0])
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 3, 0, 0, 0))
            + chunk(b'PLTE', rgb) + chunk(b'tRNS', b'\0') + chunk(b'IDAT', zlib.compress(raw, 9))
            + chunk(b'IEND', b''))


root = pathlib.Path(__file__).resolve().parent.parent
for size in (32, 16):
    (root / 'app' / 'toolkit' / 'icons' / f'icon{size}.xpm').write_text(xpm(f'icon{size}', draw(size)))
icons = root / 'packaging' / 'icons'
icons.mkdir(exist_ok=True)
for size in (16, 32, 48, 64, 128, 256):
    (icons / f'vektoria-{size}.png').write_bytes(png(draw(size)))
(icons / 'vektoria.svg').write_text(svg())
