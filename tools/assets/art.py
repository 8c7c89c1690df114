"""Small drawing kit for the game's pictures: an RGBA canvas, shapes given as
signed distance functions (negative inside), pixel maps read from text, and
writers for PNG and 24-bit Windows BMP that add nothing beyond the pixels, so
the same source always gives the same bytes."""

import math
import struct
import zlib


def rgb(hex_color):
    h = hex_color.lstrip('#')
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


class Canvas:
    """Straight (not premultiplied) RGBA, floats 0..255 for color, 0..1 alpha."""

    def __init__(self, w, h, color=None):
        self.w, self.h = w, h
        c = (0.0, 0.0, 0.0) if color is None else tuple(float(v) for v in color)
        a = 0.0 if color is None else 1.0
        self.px = [[c[0], c[1], c[2], a] for _ in range(w * h)]

    def get(self, x, y):
        return self.px[y * self.w + x]

    def put(self, x, y, color, alpha=1.0):
        """Paints `color` over pixel (x, y) with coverage `alpha`."""
        if not (0 <= x < self.w and 0 <= y < self.h) or alpha <= 0:
            return
        p = self.px[y * self.w + x]
        alpha = min(alpha, 1.0)
        out_a = alpha + p[3] * (1 - alpha)
        if out_a <= 0:
            return
        for i in range(3):
            p[i] = (color[i] * alpha + p[i] * p[3] * (1 - alpha)) / out_a
        p[3] = out_a

    def rect(self, x0, y0, x1, y1, color):
        """Fills the pixels x0..x1-1, y0..y1-1."""
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.put(x, y, color)

    def shape(self, sdf, color, bbox=None, ss=4):
        """Fills the region where sdf(x, y) <= 0, anti-aliased by ss x ss
        samples per pixel. `color` is an RGB tuple or a function (x, y) -> RGB."""
        x0, y0, x1, y1 = bbox if bbox else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(math.floor(x0))), max(0, int(math.floor(y0)))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        offs = [(i + 0.5) / ss for i in range(ss)]
        for y in range(y0, y1):
            for x in range(x0, x1):
                # A quick test at the centre spares the samples far from edges.
                d = sdf(x + 0.5, y + 0.5)
                if d > 1.0:
                    continue
                if d < -1.0:
                    cover = 1.0
                else:
                    hits = 0
                    for oy in offs:
                        for ox in offs:
                            if sdf(x + ox, y + oy) <= 0:
                                hits += 1
                    cover = hits / (ss * ss)
                if cover > 0:
                    c = color(x + 0.5, y + 0.5) if callable(color) else color
                    self.put(x, y, c, cover)

    def outlined(self, sdf, fill, outline, width=1.0, bbox=None, ss=4):
        """A shape with an outline of `width` pixels inside its edge."""
        self.shape(sdf, outline, bbox, ss)
        self.shape(lambda x, y: sdf(x, y) + width, fill, bbox, ss)

    def blit(self, other, dx, dy):
        for y in range(other.h):
            for x in range(other.w):
                p = other.get(x, y)
                self.put(x + dx, y + dy, p[:3], p[3])

    def crop(self, x0, y0, w, h):
        out = Canvas(w, h)
        for y in range(h):
            for x in range(w):
                out.px[y * w + x] = list(self.get(x0 + x, y0 + y))
        return out

    def pixels8(self):
        """(r, g, b, a) bytes per pixel, rounded the same way everywhere."""
        out = []
        for p in self.px:
            out.append(tuple(max(0, min(255, int(round(v)))) for v in p[:3]) +
                       (max(0, min(255, int(round(p[3] * 255)))),))
        return out


def write_png(canvas, path, stored=False):
    """stored: the image data left uncompressed (deflate's stored blocks), for
    pictures the program reads as it starts, where inflating them cost more
    than reading the larger file."""
    px = canvas.pixels8()
    raw = bytearray()
    for y in range(canvas.h):
        raw.append(0)
        for x in range(canvas.w):
            raw.extend(px[y * canvas.w + x])

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

    ihdr = struct.pack('>IIBBBBB', canvas.w, canvas.h, 8, 6, 0, 0, 0)
    data = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) +
            chunk(b'IDAT', zlib.compress(bytes(raw), 0 if stored else 9)) + chunk(b'IEND', b''))
    with open(path, 'wb') as f:
        f.write(data)


def write_bmp24(canvas, path):
    """Bottom-up 24-bit BMP with a BITMAPINFOHEADER; alpha is dropped."""
    px = canvas.pixels8()
    stride = (canvas.w * 3 + 3) & ~3
    body = bytearray()
    for y in range(canvas.h - 1, -1, -1):
        row = bytearray()
        for x in range(canvas.w):
            r, g, b, _ = px[y * canvas.w + x]
            row.extend((b, g, r))
        row.extend(b'\0' * (stride - len(row)))
        body.extend(row)
    ppm = 3780  # 96 dpi
    header = struct.pack('<2sIHHI', b'BM', 54 + len(body), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, canvas.w, canvas.h, 1, 24, 0, len(body), ppm, ppm, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + body)


# --- signed distance functions ------------------------------------------------

def sd_circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def sd_ellipse(cx, cy, rx, ry):
    # Not exact, but close enough for edges of a pixel or two.
    def f(x, y):
        k = math.hypot((x - cx) / rx, (y - cy) / ry)
        return (k - 1.0) * min(rx, ry)
    return f


def sd_box(x0, y0, x1, y1, radius=0.0):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def f(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0), max(qy, 0))
        return outside + min(max(qx, qy), 0) - radius
    return f


def _seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy
    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / ll))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def sd_polyline(points, half_width):
    """A stroke of round caps and joins along the points."""
    segs = list(zip(points, points[1:])) or [(points[0], points[0])]

    def f(x, y):
        return min(_seg_dist(x, y, a[0], a[1], b[0], b[1]) for a, b in segs) - half_width
    return f


def sd_polygon(points):
    n = len(points)

    def f(x, y):
        d = min(_seg_dist(x, y, *points[i], *points[(i + 1) % n]) for i in range(n))
        inside = False
        j = n - 1
        for i in range(n):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        return -d if inside else d
    return f


def arc_points(cx, cy, rx, ry, a0, a1, steps=24):
    """Points along an elliptic arc, angles in degrees, counter-clockwise on
    screen (y grows downwards, so the angle is measured upwards)."""
    pts = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        pts.append((cx + rx * math.cos(a), cy - ry * math.sin(a)))
    return pts


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def transformed(sdf, angle_deg, ox, oy, scale=1.0):
    """The shape `sdf` (in its own frame) turned by angle_deg about its origin,
    scaled and moved to (ox, oy)."""
    a = math.radians(angle_deg)
    ca, sa = math.cos(a), math.sin(a)

    def f(x, y):
        dx, dy = (x - ox) / scale, (y - oy) / scale
        lx = ca * dx + sa * dy
        ly = -sa * dx + ca * dy
        return sdf(lx, ly) * scale
    return f


# --- pixel maps ---------------------------------------------------------------

def read_pixel_maps(path):
    """Named pixel maps from a text file:

        # comment
        palette NAME
        k #1b1b1b
        . none
        map NAME PALETTE
        ..kk..
        end

    Returns {map name: (rows, {char: RGB or None})}."""
    palettes, maps = {}, {}
    mode, name, rows = None, None, []
    with open(path, encoding='utf-8') as f:
        for raw in f:
            line = raw.rstrip('\n')
            if mode == 'map':
                if line.strip() == 'end':
                    maps[name] = (rows, palettes[pal])
                    mode = None
                else:
                    rows.append(line)
                continue
            s = line.strip()
            if not s or s.startswith('#'):
                continue
            words = s.split()
            if words[0] == 'palette':
                mode, name = 'palette', words[1]
                palettes[name] = {}
            elif words[0] == 'map':
                mode, name, pal, rows = 'map', words[1], words[2], []
            elif mode == 'palette':
                palettes[name][words[0]] = None if words[1] == 'none' else rgb(words[1])
            else:
                raise ValueError(f'{path}: unexpected line: {line}')
    return maps


def draw_pixel_map(canvas, pmap, dx=0, dy=0):
    rows, palette = pmap
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            color = palette[ch]
            if color is not None:
                canvas.put(dx + x, dy + y, color)
