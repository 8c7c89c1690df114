#!/usr/bin/env python3
"""Draws the level files St1.lev .. St28.lev side by side, each cut to its
warehouse and numbered, with a tile strip of the game, as one PNG picture.

    tools/levels/draw-levels.py [LEVELS_DIR [STRIP [OUT]]]

defaults: data/Levels, data/graphics/Graphic1.bmp (the standard set),
docs/levels.png. Cells are drawn as the game draws them: a box on a target
looks like any box; the player stands on floor."""

import os
import struct
import sys

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.normpath(os.path.join(here, '..', '..'))
sys.path.insert(0, os.path.join(root, 'tools', 'assets'))
import art  # noqa: E402

TILE = 20
COLS, ROWS = 30, 20
LEVELS = 28
# Level file codes to the strip's tiles: wall, player, floor, box, target.
TILE_OF = {'1': 0, '5': 1, '2': 2, '3': 3, '6': 3, '4': 4}
BACKGROUND = art.rgb('#d4d0c8')
INK = art.rgb('#303030')
WIDTH = 1400  # the picture's width; levels flow left to right in rows
GAP = 16
# Digits 3 pixels wide and 5 high, drawn twice the size.
DIGITS = ['111101101101111', '010110010010111', '111001111100111', '111001111001111',
          '101101111001001', '111100111001111', '111100111101111', '111001001001001',
          '111101111101111', '111101111001111']


def read_strip(path):
    """The five 20x20 tiles of a 24-bit bottom-up Windows bitmap, as RGB rows."""
    data = open(path, 'rb').read()
    offset, = struct.unpack_from('<I', data, 10)
    width, height = struct.unpack_from('<ii', data, 18)
    stride = (width * 3 + 3) & ~3
    tiles = []
    for t in range(5):
        tile = []
        for y in range(TILE):
            row = offset + (abs(height) - 1 - y if height > 0 else y) * stride
            tile.append([(data[row + 3 * x + 2], data[row + 3 * x + 1], data[row + 3 * x])
                         for x in range(t * TILE, (t + 1) * TILE)])
        tiles.append(tile)
    return tiles


def read_level(path):
    lines = open(path, 'rb').read().decode('latin-1').split('\r\n')
    return [line.ljust(COLS)[:COLS] for line in lines[:ROWS]]


def bounds(rows):
    cells = [(c, r) for r in range(ROWS) for c in range(COLS) if rows[r][c] != ' ']
    cs = [c for c, _ in cells]
    rs = [r for _, r in cells]
    return min(cs), min(rs), max(cs) + 1, max(rs) + 1


def fill(canvas, x0, y0, w, h, color):
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            canvas.px[y * canvas.w + x] = [float(color[0]), float(color[1]), float(color[2]), 1.0]


def draw_number(canvas, x0, y0, n):
    for k, ch in enumerate(str(n)):
        for i, bit in enumerate(DIGITS[int(ch)]):
            if bit == '1':
                fill(canvas, x0 + k * 8 + (i % 3) * 2, y0 + (i // 3) * 2, 2, 2, INK)


def main():
    levels_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, 'data', 'Levels')
    strip = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, 'data', 'graphics',
                                                               'Graphic1.bmp')
    out = sys.argv[3] if len(sys.argv) > 3 else os.path.join(root, 'docs', 'levels.png')
    tiles = read_strip(strip)
    levels = [read_level(os.path.join(levels_dir, 'St%d.lev' % n)) for n in range(1, LEVELS + 1)]

    # Flow layout: a level goes on the current line while it fits the width.
    places, x, y, line_h = [], GAP, GAP, 0
    for rows in levels:
        c0, r0, c1, r1 = bounds(rows)
        w, h = (c1 - c0) * TILE, (r1 - r0) * TILE + 14
        if x + w + GAP > WIDTH and x > GAP:
            x, y, line_h = GAP, y + line_h + GAP, 0
        places.append((x, y, c0, r0, c1, r1))
        x += w + GAP
        line_h = max(line_h, h)
    canvas = art.Canvas(WIDTH, y + line_h + GAP, BACKGROUND)

    for n, (rows, (x, y, c0, r0, c1, r1)) in enumerate(zip(levels, places), 1):
        draw_number(canvas, x, y, n)
        for r in range(r0, r1):
            for c in range(c0, c1):
                code = rows[r][c]
                if code not in TILE_OF:
                    continue
                tile = tiles[TILE_OF[code]]
                px, py = x + (c - c0) * TILE, y + 14 + (r - r0) * TILE
                for ty in range(TILE):
                    base = (py + ty) * canvas.w + px
                    for tx, rgb in enumerate(tile[ty]):
                        canvas.px[base + tx] = [float(rgb[0]), float(rgb[1]), float(rgb[2]), 1.0]
    art.write_png(canvas, out)
    print(out)


if __name__ == '__main__':
    main()
