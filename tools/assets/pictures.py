#!/usr/bin/env python3
"""Draws every picture of the game from the recipes below and the pixel maps in
pictures/: the three tile strips (data/graphics) and the pictures built into
the program (resources/).

    pictures.py REPO_ROOT
"""

import math
import os
import sys

import art
from art import Canvas, rgb, mix

HERE = os.path.dirname(os.path.abspath(__file__))
FIGURES = art.read_pixel_maps(os.path.join(HERE, 'pictures', 'figures.txt'))


def noise(x, y, seed):
    """A repeatable value in 0..1 for a pixel and a seed."""
    h = (x * 374761393 + y * 668265263 + seed * 982451653) & 0xffffffff
    h = ((h ^ (h >> 13)) * 1274126177) & 0xffffffff
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0


def shade(color, amount):
    """Lighter for amount > 0, darker for amount < 0 (amount in -1..1)."""
    target = (255, 255, 255) if amount > 0 else (0, 0, 0)
    return mix(color, target, abs(amount))


def tile():
    return Canvas(20, 20)


# --- set 1: the warehouse -----------------------------------------------------

def floor1():
    c = tile()
    base = rgb('#b8b3a6')
    for y in range(20):
        for x in range(20):
            col = shade(base, (noise(x, y, 11) - 0.5) * 0.10)
            if x % 10 == 0 or y % 10 == 0:
                col = rgb('#99948a')
            elif x % 10 == 1 or y % 10 == 1:
                col = shade(col, 0.18)
            c.put(x, y, col)
    return c


def wall1():
    c = tile()
    mortar = rgb('#d6ccb8')
    for y in range(20):
        course = y // 5
        for x in range(20):
            if y % 5 == 4:
                c.put(x, y, mortar)
                continue
            off = 5 if course % 2 else 0
            bx = (x + off) % 10
            if bx == 9:
                c.put(x, y, mortar)
                continue
            brick = (x + off) // 10 + course * 3
            col = shade(rgb('#a8452a'), (noise(brick, course, 3) - 0.5) * 0.25)
            col = shade(col, (noise(x, y, 4) - 0.5) * 0.10)
            if y % 5 == 0:
                col = shade(col, 0.22)
            elif y % 5 == 3 or bx == 8:
                col = shade(col, -0.25)
            c.put(x, y, col)
    return c


def box1():
    c = floor1()
    dark = rgb('#4e2c0e')
    c.rect(1, 1, 19, 19, dark)
    for y in range(2, 18):
        for x in range(2, 18):
            col = rgb('#cf9448')
            if (y - 2) % 4 == 3:
                col = rgb('#9c6426')
            col = shade(col, (noise(x, y, 21) - 0.5) * 0.12)
            c.put(x, y, col)
    # frame boards
    for i in range(2, 18):
        for j in (2, 3, 16, 17):
            c.put(i, j, rgb('#8e5520'))
            c.put(j, i, rgb('#8e5520'))
    for i in range(2, 18):
        c.put(i, 2, rgb('#b07432'))
        c.put(2, i, rgb('#b07432'))
    # diagonal brace
    c.shape(art.sd_polyline([(4.5, 15.5), (15.5, 4.5)], 1.3), rgb('#8e5520'), (3, 3, 17, 17))
    c.shape(art.sd_polyline([(4.5, 14.6), (14.6, 4.5)], 0.45), rgb('#b07432'), (3, 3, 17, 17))
    for (x, y) in ((3, 3), (16, 3), (3, 16), (16, 16)):
        c.put(x, y, rgb('#2a1a08'))
    return c


def target1():
    c = floor1()
    c.shape(art.sd_circle(10, 10, 8.2), rgb('#3a2a10'), (0, 0, 20, 20))
    c.shape(art.sd_circle(10, 10, 7.2), rgb('#ffcf1a'), (0, 0, 20, 20))
    c.shape(art.sd_circle(10, 10, 4.6), rgb('#3a2a10'), (0, 0, 20, 20))
    c.shape(art.sd_circle(10, 10, 3.6), rgb('#e02a18'), (0, 0, 20, 20))
    return c


def player(floor, figure):
    c = floor()
    art.draw_pixel_map(c, FIGURES[figure])
    return c


# --- set 2: the pirates' island ----------------------------------------------

def sand():
    c = tile()
    base = rgb('#e6cc88')
    for y in range(20):
        for x in range(20):
            n = noise(x, y, 31)
            col = base
            if n > 0.92:
                col = rgb('#c7a862')
            elif n < 0.08:
                col = rgb('#f6e4b0')
            c.put(x, y, shade(col, (noise(x, y, 32) - 0.5) * 0.06))
    return c


def sea():
    c = tile()
    for y in range(20):
        for x in range(20):
            col = mix(rgb('#2a6cb8'), rgb('#164a8a'), y / 19)
            c.put(x, y, shade(col, (noise(x, y, 41) - 0.5) * 0.08))
    for row, shift in ((3, 0), (9, 5), (15, 10)):
        for k in range(-1, 2):
            x0 = k * 10 + shift
            pts = art.arc_points(x0 + 4.5, row + 3.2, 3.6, 2.6, 160, 20, 10)
            c.shape(art.sd_polyline(pts, 0.75), rgb('#9ed4f4'), (x0 - 1, row - 1, x0 + 10, row + 5))
            c.put(x0 + 3, row + 1, rgb('#ffffff'))
            c.put(x0 + 4, row, rgb('#ffffff'))
    return c


def chest():
    c = sand()
    outline = rgb('#2e1606')
    c.shape(art.sd_box(1.5, 2.5, 18.5, 18.5, 1.5), outline)
    c.shape(art.sd_box(2.5, 3.5, 17.5, 9.0, 1.5), rgb('#b86a2c'))  # lid
    c.shape(art.sd_box(2.5, 9.5, 17.5, 17.5, 0.5), rgb('#8a4a1a'))  # body
    for x in range(3, 17):
        c.put(x, 4, rgb('#d8894a'))
        c.put(x, 13, rgb('#6a3410'))
    c.rect(2, 9, 18, 10, outline)
    for bx in (5, 14):  # gold bands
        c.rect(bx, 3, bx + 2, 18, rgb('#e8b426'))
        c.rect(bx, 3, bx + 1, 18, rgb('#f8dc6a'))
    c.rect(8, 8, 12, 13, rgb('#e8b426'))  # lock
    c.rect(8, 8, 12, 9, rgb('#f8dc6a'))
    c.put(10, 10, outline)
    c.put(10, 11, outline)
    return c


def x_mark():
    c = sand()
    for a, b in (((4, 4), (16, 16)), ((16, 4), (4, 16))):
        c.shape(art.sd_polyline([a, b], 2.6), rgb('#4a0a06'), (0, 0, 20, 20))
    for a, b in (((4, 4), (16, 16)), ((16, 4), (4, 16))):
        c.shape(art.sd_polyline([a, b], 1.6), rgb('#e0201a'), (0, 0, 20, 20))
    return c


# --- set 3: the depot ----------------------------------------------------------

def ground():
    c = tile()
    base = rgb('#77705a')
    for y in range(20):
        for x in range(20):
            n = noise(x, y, 51)
            blot = noise(x // 4, y // 4, 52)
            col = shade(base, 0.06) if blot > 0.6 else base
            if n > 0.90:
                col = rgb('#5e5844')
            elif n < 0.07:
                col = rgb('#938b70')
            c.put(x, y, col)
    return c


def sandbags():
    """Four courses of bags, laid like bricks; each bag a rounded pillow with
    light from above and a seam across its middle."""
    c = Canvas(20, 20, rgb('#2e2818'))
    for course in range(4):
        y0 = course * 5
        off = -5 if course % 2 else 0
        for k in range(3):
            x0 = off + k * 10
            sd = art.sd_box(x0 + 0.2, y0 + 0.2, x0 + 9.8, y0 + 4.9, 2.3)
            c.shape(sd, rgb('#4e4224'), (x0, y0, x0 + 10, y0 + 5))

            def fill(x, y, y0=y0):
                t = (y - y0) / 5.0
                col = mix(rgb('#e2d096'), rgb('#8c7844'), t)
                return shade(col, (noise(int(x), int(y), 61) - 0.5) * 0.12)
            c.shape(lambda x, y, sd=sd: sd(x, y) + 0.8, fill, (x0, y0, x0 + 10, y0 + 5))
            seam = x0 + 5
            if 0 <= seam < 20:
                for y in (y0 + 1, y0 + 2, y0 + 3):
                    c.put(seam, y, shade(c.get(seam, y)[:3], -0.25))
    return c


def ammo_box():
    c = ground()
    c.shape(art.sd_box(1, 2, 19, 19, 0.5), rgb('#1e2410'))
    c.shape(art.sd_box(2, 3, 18, 18), rgb('#7a8c40'))
    c.shape(art.sd_box(3, 4, 17, 17), rgb('#55642a'))
    for x in range(3, 17):
        c.put(x, 10, rgb('#44501f'))
    # yellow stencil: a band and a cartridge
    c.rect(3, 6, 17, 7, rgb('#e0c836'))
    c.rect(3, 14, 17, 15, rgb('#e0c836'))
    c.rect(8, 8, 12, 13, rgb('#e0c836'))
    c.rect(9, 7, 11, 8, rgb('#e0c836'))
    c.rect(9, 12, 11, 13, rgb('#55642a'))
    # rope handles
    c.rect(0, 8, 2, 12, rgb('#b8a268'))
    c.rect(18, 8, 20, 12, rgb('#b8a268'))
    return c


def ring_mark():
    c = ground()
    bbox = (0, 0, 20, 20)
    c.shape(art.sd_circle(10, 10, 8.6), rgb('#141008'), bbox)
    c.shape(art.sd_circle(10, 10, 7.5), rgb('#ffd21a'), bbox)
    c.shape(art.sd_circle(10, 10, 5.3), rgb('#141008'), bbox)
    c.shape(art.sd_circle(10, 10, 4.2), ground().get(10, 10)[:3], bbox)
    c.shape(art.sd_polyline([(10, 3), (10, 17)], 0.6), rgb('#ffd21a'), bbox)
    c.shape(art.sd_polyline([(3, 10), (17, 10)], 0.6), rgb('#ffd21a'), bbox)
    c.shape(art.sd_circle(10, 10, 1.6), rgb('#ff5a1a'), bbox)
    return c


def strip(tiles):
    c = Canvas(100, 20)
    for i, t in enumerate(tiles):
        c.blit(t, i * 20, 0)
    return c


# --- the title window ------------------------------------------------------------

# Letters as strokes in a grid: capitals 7 units tall, small letters 4.
def letter_strokes():
    L = {}
    L['W'] = (5.4, [[(0, 0), (1.3, 7), (2.7, 2.4), (4.1, 7), (5.4, 0)]])
    L['i'] = (0.6, [[(0.3, 3), (0.3, 7)], [(0.3, 1.1), (0.3, 1.1)]])
    L['n'] = (3.0, [[(0, 3), (0, 7)], art.arc_points(1.5, 4.6, 1.5, 1.6, 180, 0, 12) + [(3, 7)]])
    L['G'] = (5.0, [art.arc_points(2.6, 3.5, 2.5, 3.5, 45, 360, 30), [(5.1, 3.7), (2.9, 3.7)]])
    L['r'] = (2.6, [[(0, 3), (0, 7)], art.arc_points(1.9, 5.0, 1.9, 1.9, 180, 70, 8)])
    L['u'] = (3.0, [[(0, 3)] + art.arc_points(1.5, 5.4, 1.5, 1.6, 180, 360, 12) + [(3, 3)],
                    [(3, 3), (3, 7)]])
    L['z'] = (3.0, [[(0, 3), (3, 3), (0, 7), (3, 7)]])
    L['o'] = (3.2, [art.arc_points(1.6, 5.0, 1.6, 2.0, 0, 360, 24)])
    return L


def logo():
    w, h = 198, 37
    c = Canvas(w, h, (0, 0, 0))
    L = letter_strokes()
    text, gap, space = 'Win Gruzon', 1.15, 2.4
    width = sum(space if ch == ' ' else L[ch][0] for ch in text) + gap * (len(text) - 1)
    sx, sy = 4.1, 3.3
    ox = (w - width * sx) / 2
    oy = (h - 7 * sy) / 2
    segs = []
    x = 0.0
    for ch in text:
        if ch != ' ':
            adv, strokes = L[ch]
            for s in strokes:
                pts = [(ox + (x + px) * sx, oy + py * sy) for px, py in s]
                segs.extend(zip(pts, pts[1:]) if len(pts) > 1 else [(pts[0], pts[0])])
        x += (space if ch == ' ' else L[ch][0]) + gap

    def dist(px, py):
        return min(art._seg_dist(px, py, a[0], a[1], b[0], b[1]) for a, b in segs)

    half = 1.55
    glow = rgb('#18d030')
    for yy in range(h):
        for xx in range(w):
            # Supersample the stroke edge, take the glow from the centre.
            d0 = dist(xx + 0.5, yy + 0.5)
            g = 0.85 * math.exp(-max(0.0, d0 - half) / 2.6)
            col = mix((0, 0, 0), glow, g)
            if d0 < half + 1.0:
                hits, core = 0, 0.0
                for oy_ in (0.25, 0.75):
                    for ox_ in (0.25, 0.75):
                        d = dist(xx + ox_, yy + oy_)
                        if d <= half:
                            hits += 1
                            core += 1.0 - d / half
                if hits:
                    stroke = mix(rgb('#4cff5a'), rgb('#e8ffe0'), min(1.0, core / hits * 1.3))
                    col = mix(col, stroke, hits / 4)
            c.put(xx, yy, col)
    return c


def splash():
    """A park: sky, far hills, trees, a lawn with a path, a pond and a bench."""
    w, h = 220, 101
    c = Canvas(w, h)
    for y in range(h):
        for x in range(w):
            c.put(x, y, mix(rgb('#5aa0e6'), rgb('#d4ecfa'), min(1.0, y / 48)))
    c.shape(art.sd_circle(186, 16, 9), rgb('#fff2a0'))
    c.shape(art.sd_circle(186, 16, 7), rgb('#ffe45a'))
    for cx, cy, s in ((40, 14, 1.0), (112, 22, 0.8)):
        for dx, dy, r in ((-8, 2, 5), (0, -1, 7), (8, 1, 6), (14, 3, 4)):
            c.shape(art.sd_circle(cx + dx * s, cy + dy * s, r * s), rgb('#ffffff'))
    # far hills
    c.shape(lambda x, y: (48 - 7 * math.sin(x / 23.0) - 4 * math.sin(x / 9.0 + 1)) - y, rgb('#7fae7a'))
    c.shape(lambda x, y: (55 - 5 * math.sin(x / 31.0 + 2)) - y, rgb('#5e9a4e'))

    # lawn
    def lawn(x, y):
        col = mix(rgb('#5cac3c'), rgb('#3c8a2a'), (y - 55) / 46)
        return shade(col, (noise(int(x), int(y), 71) - 0.5) * 0.14)
    c.shape(lambda x, y: 57 - y, lawn)
    # path from the front edge into the distance
    def path(x, y):
        t = (y - 58) / 43.0
        centre = 96 + 20 * t * t + 6 * math.sin(t * 3)
        return abs(x - centre) - (1.5 + 15 * t)
    c.shape(lambda x, y: max(path(x, y), 58 - y), lambda x, y: shade(rgb('#d8c08c'), (noise(int(x), int(y), 72) - 0.5) * 0.12))
    # pond
    c.shape(art.sd_ellipse(168, 80, 34, 9), rgb('#2e6a2a'))
    c.shape(art.sd_ellipse(168, 80, 32, 7.6), lambda x, y: mix(rgb('#7cc0ea'), rgb('#3c86c8'), (y - 72) / 16))
    for x0 in (152, 174):
        c.shape(art.sd_polyline([(x0, 79), (x0 + 8, 79)], 0.45), rgb('#d8f0ff'))

    def tree(x, base, size, tone):
        c.shape(art.sd_box(x - 1.3 * size, base - 8 * size, x + 1.3 * size, base), rgb('#6a4424'))
        blobs = ((0, -15, 7), (-6, -11, 5.5), (6, -11, 5.5), (-3, -19, 5), (4, -18, 5))
        for dx, dy, r in blobs:
            c.shape(art.sd_circle(x + dx * size, base + dy * size, r * size + 0.8), shade(tone, -0.35))
        for dx, dy, r in blobs:
            c.shape(art.sd_circle(x + dx * size, base + dy * size, r * size),
                    lambda px, py, cy=base + dy * size: shade(tone, 0.22 - 0.4 * (py - cy + 6 * size) / (12 * size)))

    # flowers
    for i in range(46):
        x = int(noise(i, 1, 81) * w)
        y = 66 + int(noise(i, 2, 81) * 34)
        if abs(x - (96 + 20 * ((y - 58) / 43.0) ** 2)) < 18 or (140 < x < 205 and 70 < y < 90):
            continue
        col = (rgb('#ff5a7a'), rgb('#ffe060'), rgb('#ffffff'), rgb('#c070ff'))[i % 4]
        c.put(x, y, col)
        c.put(x, y - 1, shade(col, 0.3))
    for x, base, size, tone in ((14, 60, 0.8, '#3e8e3a'), (58, 61, 0.9, '#4a9c34'),
                                (136, 59, 0.7, '#3c8040'), (204, 62, 0.9, '#4a9c34'),
                                (30, 90, 1.3, '#2f7e2e'), (122, 96, 1.15, '#3a8c30')):
        tree(x, base, size, rgb(tone))
    # bench
    brown, dark = rgb('#8a5a2a'), rgb('#4a2c10')
    c.rect(60, 80, 84, 82, brown)
    c.rect(60, 75, 84, 77, brown)
    c.rect(60, 82, 84, 83, dark)
    for x in (62, 81):
        c.rect(x, 77, x + 1, 88, dark)
    return c


# --- the game window's buttons --------------------------------------------------

RED, RED_DARK = rgb('#e01c1c'), rgb('#6a0606')
GREY, GREY_DARK = rgb('#a8a8a8'), rgb('#6c6c6c')


def arrow(angle, fill, outline):
    """An 18x18 arrow pointing up, turned by angle degrees clockwise."""
    up = [(0, -7.5), (7.2, 0.2), (3, 0.2), (3, 7.5), (-3, 7.5), (-3, 0.2), (-7.2, 0.2)]
    sd = art.transformed(art.sd_polygon(up), angle, 9, 9)
    c = Canvas(18, 18)
    c.outlined(sd, fill, outline, 1.2)
    return c


def restart():
    c = Canvas(18, 18)
    pts = art.arc_points(9, 9.5, 5.6, 5.6, 110, 400, 36)
    ring = art.sd_polyline(pts, 1.7)
    end = pts[0]
    head = art.sd_polygon([(end[0] - 4.6, end[1] - 3.6), (end[0] + 1.6, end[1] - 0.2),
                           (end[0] - 4.0, end[1] + 3.4)])
    sd = art.union(ring, head)
    c.outlined(sd, RED, RED_DARK, 1.0)
    return c


def minimize():
    c = Canvas(18, 18)
    bar = art.sd_box(3, 12, 15, 16, 0.8)
    chevron = art.sd_polyline([(5.5, 3.5), (9, 7.5), (12.5, 3.5)], 1.4)
    c.outlined(bar, RED, RED_DARK, 1.0)
    c.outlined(chevron, RED, RED_DARK, 1.0)
    return c


# --- the cursor ----------------------------------------------------------------

def cursor():
    """A pointing hand, black outline and white fill, the tip of the index
    finger at the top-left pixel, which is the hot spot."""
    # The hand in its own frame: pointing up (-y), fingertip at the origin.
    finger = art.sd_polyline([(0, 2.6), (0, 11)], 2.4)
    palm = art.sd_box(-2.6, 9.5, 9.6, 21.5, 3.2)
    knuckles = art.union(art.sd_polyline([(3.9, 10.8), (3.9, 12)], 2.2),
                         art.sd_polyline([(7.3, 11.6), (7.3, 12.5)], 2.1))
    thumb = art.sd_polyline([(-2.0, 17.5), (-6.0, 13.0)], 2.2)
    cuff = art.sd_box(-1.6, 21.0, 8.8, 25.0, 0.6)
    hand = art.union(finger, palm, knuckles, thumb, cuff)
    shape = art.transformed(hand, -35, 1.6, 1.0)
    inside = [[shape(x + 0.5, y + 0.5) <= 0 for x in range(32)] for y in range(32)]
    inside[0][0] = True
    c = Canvas(32, 32)
    for y in range(32):
        for x in range(32):
            if not inside[y][x]:
                continue
            edge = any(not (0 <= x + dx < 32 and 0 <= y + dy < 32) or not inside[y + dy][x + dx]
                       for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            c.put(x, y, (0, 0, 0) if edge or (x, y) == (0, 0) else (255, 255, 255))
    # A line between finger and knuckles so the hand reads at a glance.
    for y in range(32):
        for x in range(32):
            if inside[y][x] and c.get(x, y)[:3] == [255.0, 255.0, 255.0]:
                lx, ly = _to_local(x + 0.5, y + 0.5, -35, 1.6, 1.0)
                if (2.4 < lx < 3.4 and 8.5 < ly < 14) or (5.3 < lx < 6.2 and 9.8 < ly < 13.5):
                    c.put(x, y, (0, 0, 0))
    return c


def _to_local(x, y, angle, ox, oy):
    a = math.radians(angle)
    dx, dy = x - ox, y - oy
    return math.cos(a) * dx + math.sin(a) * dy, -math.sin(a) * dx + math.cos(a) * dy


# --- icons ------------------------------------------------------------------------

def gear_sdf(cx, cy, r, teeth, depth):
    def f(x, y):
        a = math.atan2(y - cy, x - cx)
        wave = 0.5 + 0.5 * math.tanh(4 * math.cos(teeth * a))
        return math.hypot(x - cx, y - cy) - (r - depth + depth * wave)
    return f


def crate(c, x0, y0, size, ss=4):
    """A wooden crate with its top-left corner at (x0, y0)."""
    s = size
    c.shape(art.sd_box(x0, y0, x0 + s, y0 + s, s * 0.06), rgb('#4a2a0c'), ss=ss)
    b = s * 0.09
    c.shape(art.sd_box(x0 + b, y0 + b, x0 + s - b, y0 + s - b), rgb('#8e5520'), ss=ss)
    i = s * 0.2
    c.shape(art.sd_box(x0 + i, y0 + i, x0 + s - i, y0 + s - i), rgb('#d09650'), ss=ss)
    c.shape(art.sd_polyline([(x0 + i, y0 + s - i), (x0 + s - i, y0 + i)], s * 0.07),
            rgb('#8e5520'), ss=ss)


def options_icon():
    c = Canvas(32, 32)
    c.outlined(gear_sdf(16, 16, 15, 8, 3.2), rgb('#b8c0c8'), rgb('#3a4048'), 1.2)
    c.shape(art.sd_circle(16, 16, 9.5), rgb('#3a4048'))
    crate(c, 10, 10, 12)
    return c


def app_icon(size):
    c = Canvas(size, size)
    k = size / 64.0
    c.shape(art.sd_box(1 * k, 1 * k, 63 * k, 63 * k, 12 * k), rgb('#30ff48'))
    c.shape(art.sd_box(3 * k, 3 * k, 61 * k, 61 * k, 10.5 * k),
            lambda x, y: mix(rgb('#0c3010'), rgb('#020802'), y / size))
    if size <= 16:
        # Too small for the arrow: the crate alone, as large as it fits.
        crate(c, 10 * k, 10 * k, 44 * k)
        return c
    crate(c, 25 * k, 18 * k, 32 * k)
    # the worker's push: a green arrow into the crate
    arrow_sd = art.sd_polygon([(5 * k, 29 * k), (15 * k, 29 * k), (15 * k, 22 * k),
                               (24 * k, 34 * k), (15 * k, 46 * k), (15 * k, 39 * k),
                               (5 * k, 39 * k)])
    c.outlined(arrow_sd, rgb('#40ff58'), rgb('#0a5a14'), max(0.8, 1.4 * k))
    # floor line
    c.shape(art.sd_box(6 * k, 52 * k, 58 * k, 55 * k, 1.2 * k), rgb('#30c040'))
    return c


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, '..', '..')
    gdir = os.path.join(root, 'data', 'graphics')
    rdir = os.path.join(root, 'resources')
    os.makedirs(gdir, exist_ok=True)
    os.makedirs(os.path.join(rdir, 'icons'), exist_ok=True)

    sets = {
        1: [wall1(), player(floor1, 'worker'), floor1(), box1(), target1()],
        2: [sea(), player(sand, 'pirate'), sand(), chest(), x_mark()],
        3: [sandbags(), player(ground, 'soldier'), ground(), ammo_box(), ring_mark()],
    }
    for n, tiles in sets.items():
        art.write_bmp24(strip(tiles), os.path.join(gdir, f'Graphic{n}.bmp'))

    # What the program reads as it starts is stored uncompressed (its
    # resources too, see app/CMakeLists.txt); the two large icons are only
    # installed for the desktop.
    def program_png(canvas, name):
        art.write_png(canvas, os.path.join(rdir, name), stored=True)

    program_png(logo(), 'logo.png')
    program_png(splash(), 'splash.png')
    for name, angle in (('up', 0), ('right', 90), ('down', 180), ('left', 270)):
        program_png(arrow(angle, RED, RED_DARK), f'arrow_{name}.png')
        program_png(arrow(angle, GREY, GREY_DARK), f'arrow_{name}_off.png')
    program_png(restart(), 'restart.png')
    program_png(minimize(), 'minimize.png')
    program_png(cursor(), 'cursor.png')
    program_png(options_icon(), 'options_icon.png')
    for size in (16, 32, 48, 64):
        program_png(app_icon(size), f'icons/wingruzon-{size}.png')
    for size in (128, 256):
        art.write_png(app_icon(size), os.path.join(rdir, 'icons', f'wingruzon-{size}.png'))


if __name__ == '__main__':
    main()
