#!/usr/bin/env python3
"""Draws the built-in image fills as bitmap files and packs them into the engine's texture table.

  texture_images.py <folder for the bitmaps> <rpt_texture_table program> <output .inc>

Codes 201 to 248 are two-colour 32 x 32 patterns (1 bit per pixel; colour 0 is the fore colour,
drawn where a pattern has ink, colour 1 the back colour). Codes 213/215/217 fall at 45 degrees,
214/216/218 rise, 219/221/223 are vertical and 220/222/224 horizontal lines, 236/238/243/244 grids:
the fast print mode draws them as the hatch of that direction. Codes 301 to 340 are 80 x 80
textures of 256 colours from seeded noise that repeats across the tile edges. Everything is drawn
from fixed seeds, so the output is the same on every run.
"""
import math
import os
import random
import struct
import subprocess
import sys

P = 32  # pattern tile
T = 80  # texture tile


def bmp_file(width, height, bits, palette, rows):
    """A bitmap file: rows top row first (stored bottom-up), palette of (r, g, b)."""
    row_bytes = (width * bits + 31) // 32 * 4
    pixels = bytearray()
    for row in reversed(rows):
        packed = bytearray(row_bytes)
        for x, v in enumerate(row):
            if bits == 1:
                if v:
                    packed[x // 8] |= 0x80 >> (x % 8)
            else:
                packed[x] = v
        pixels += packed
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 3780, 3780, len(palette), 0)
    return header + info + table + bytes(pixels)


# ---- two-colour patterns: ink(x, y) -> True where the fore colour goes ----------------------

def dots(density):
    # An ordered-dither threshold: the share of ink grows evenly with density.
    bayer = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]
    return lambda x, y: (bayer[y % 4][x % 4] + 0.5) / 16 < density


def falling(width, period=8):
    return lambda x, y: (x - y) % period < width


def rising(width, period=8):
    return lambda x, y: (x + y) % period < width


def vertical(width, period=8):
    return lambda x, y: x % period < width


def horizontal(width, period=8):
    return lambda x, y: y % period < width


def grid(period, width=1):
    return lambda x, y: x % period < width or y % period < width


def diag_grid(period, width=1):
    return lambda x, y: (x + y) % period < width or (x - y) % period < width


def checker(size):
    return lambda x, y: (x // size + y // size) % 2 == 0


def bricks(h, w):
    def f(x, y):
        row = y // h
        shift = (w // 2) * (row % 2)
        return y % h == 0 or (x + shift) % w == 0
    return f


def diagonal_bricks():
    return lambda x, y: (x + y) % 16 == 0 or ((x - y) % 16 == 0 and ((x + y) // 16) % 2 == 0)


def weave():
    def f(x, y):
        cell = (x // 8 + y // 8) % 2
        return (y % 4 == 0) if cell else (x % 4 == 0)
    return f


def zigzag(amplitude):
    return lambda x, y: (y - amplitude + abs((x % (2 * amplitude)) - amplitude)) % 8 == 0


def wave():
    return lambda x, y: (y - round(3 * math.sin(2 * math.pi * x / P))) % 8 == 0


def circles(period, radius):
    def f(x, y):
        dx, dy = x % period - period / 2 + 0.5, y % period - period / 2 + 0.5
        return dx * dx + dy * dy <= radius * radius
    return f


def rings(period, radius):
    def f(x, y):
        dx, dy = x % period - period / 2 + 0.5, y % period - period / 2 + 0.5
        d = math.sqrt(dx * dx + dy * dy)
        return abs(d - radius) < 0.8
    return f


def diamonds(period, solid):
    def f(x, y):
        d = abs(x % period - period // 2) + abs(y % period - period // 2)
        return d <= period // 2 - 1 if solid else d == period // 2 - 1
    return f


def confetti(seed, count):
    rnd = random.Random(seed)
    pts = {(rnd.randrange(P), rnd.randrange(P)) for _ in range(count)}
    return lambda x, y: (x, y) in pts or ((x + 1) % P, y) in pts


def plaid():
    return lambda x, y: (x % 16 < 4) != (y % 16 < 4) and (x + y) % 2 == 0 or (x % 16 < 4 and y % 16 < 4)


def shingles():
    return lambda x, y: y % 8 == 7 or (x + 4 * ((y // 8) % 2)) % 8 == 0


def dashes(horizontal_dash):
    def f(x, y):
        if horizontal_dash:
            return y % 8 == 0 and (x + (y // 8) * 4) % 8 < 4
        return x % 8 == 0 and (y + (x // 8) * 4) % 8 < 4
    return f


def divots():
    return lambda x, y: (x % 8, y % 8) in {(1, 1), (2, 2), (5, 5), (6, 4)}


def trellis():
    return lambda x, y: ((x + y) % 8 < 2) or ((x - y) % 8 < 2)


PATTERNS = [
    dots(0.05), dots(0.10), dots(0.20), dots(0.25), dots(0.30), dots(0.40),    # 201-206
    dots(0.50), dots(0.60), dots(0.70), dots(0.75), dots(0.80), dots(0.90),    # 207-212
    falling(1), rising(1), falling(2), rising(2), falling(4), rising(4),       # 213-218
    vertical(1), horizontal(1), vertical(2), horizontal(2), vertical(4), horizontal(4),  # 219-224
    dashes(True), dashes(False), confetti(7, 40), confetti(11, 90),            # 225-228
    zigzag(4), wave(), bricks(8, 16), diagonal_bricks(),                   # 229-232
    weave(), plaid(), shingles(), grid(8),                                       # 233-236
    diag_grid(8), grid(16, 2), checker(4), checker(8),                         # 237-240
    diamonds(16, True), diamonds(16, False), grid(4), grid(16),                # 241-244
    circles(8, 2.2), rings(16, 5), divots(), trellis(),                        # 245-248
]
assert len(PATTERNS) == 48


def pattern_file(ink):
    # Colour 0 (fore) is drawn where there is ink: the pixel value 0.
    rows = [[0 if ink(x, y) else 1 for x in range(P)] for y in range(P)]
    return bmp_file(P, P, 1, [(0, 0, 0), (255, 255, 255)], rows)


# ---- textures ------------------------------------------------------------------------------

def tile_noise(seed, cells):
    """Value noise on a cells x cells lattice that wraps around the tile; 0..1."""
    rnd = random.Random(seed)
    lattice = [[rnd.random() for _ in range(cells)] for _ in range(cells)]

    def smooth(t):
        return t * t * (3 - 2 * t)

    def at(x, y):
        fx, fy = x / T * cells, y / T * cells
        x0, y0 = int(fx) % cells, int(fy) % cells
        x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
        tx, ty = smooth(fx - int(fx)), smooth(fy - int(fy))
        a = lattice[y0][x0] + (lattice[y0][x1] - lattice[y0][x0]) * tx
        b = lattice[y1][x0] + (lattice[y1][x1] - lattice[y1][x0]) * tx
        return a + (b - a) * ty
    return at


def fractal(seed, octaves=4, base=4):
    layers = [tile_noise(seed * 31 + i, base << i) for i in range(octaves)]

    def at(x, y):
        total, weight, w = 0.0, 0.0, 1.0
        for layer in layers:
            total += layer(x, y) * w
            weight += w
            w *= 0.5
        return total / weight
    return at


def ramp(*stops):
    """A 256-colour palette through the given (r, g, b) stops."""
    out = []
    n = len(stops) - 1
    for i in range(256):
        t = i / 255 * n
        k = min(int(t), n - 1)
        f = t - k
        a, b = stops[k], stops[k + 1]
        out.append(tuple(round(a[c] + (b[c] - a[c]) * f) for c in range(3)))
    return out


def wood(seed, rings_count):
    n = fractal(seed, 3, 2)
    return lambda x, y: (math.sin(2 * math.pi * (y / T * rings_count + 1.5 * n(x, y))) + 1) / 2


def marble(seed, veins):
    n = fractal(seed, 4, 4)
    return lambda x, y: (math.sin(2 * math.pi * ((x + y) / T * veins / 2 + 2.0 * n(x, y))) + 1) / 2


def granite(seed):
    n = fractal(seed, 4, 8)
    rnd = random.Random(seed)
    speck = [[rnd.random() for _ in range(T)] for _ in range(T)]
    return lambda x, y: min(1.0, 0.7 * n(x, y) + 0.3 * speck[y][x])


def canvas(seed):
    n = fractal(seed, 2, 8)
    return lambda x, y: 0.5 + 0.2 * math.sin(2 * math.pi * x / 4) * math.sin(2 * math.pi * y / 4) + 0.3 * (n(x, y) - 0.5)


def water(seed):
    n = fractal(seed, 3, 4)
    return lambda x, y: (math.sin(2 * math.pi * (y / T * 4 + 0.8 * n(x, y) + 0.15 * math.sin(2 * math.pi * x / T * 2))) + 1) / 2


def paper(seed):
    n = fractal(seed, 4, 8)
    return lambda x, y: 0.35 + 0.65 * n(x, y)


def cloth(seed):
    n = fractal(seed, 2, 4)
    return lambda x, y: 0.5 + 0.25 * (1 if (x // 2 + y // 2) % 2 else -1) * (0.5 + n(x, y))


BROWN = [(92, 51, 23), (160, 102, 52), (214, 170, 112)]
GREYS = [(70, 70, 76), (180, 180, 186), (245, 245, 248)]
TEXTURES = [
    (wood(1, 5), ramp(*BROWN)), (wood(2, 8), ramp((120, 70, 30), (190, 130, 70), (235, 200, 150))),
    (wood(3, 3), ramp((60, 35, 20), (120, 75, 40), (170, 120, 70))), (wood(4, 6), ramp((150, 110, 70), (210, 175, 130), (240, 220, 190))),
    (marble(5, 3), ramp(*GREYS)), (marble(6, 4), ramp((30, 60, 40), (90, 140, 100), (200, 230, 210))),
    (marble(7, 2), ramp((120, 40, 40), (200, 120, 110), (245, 215, 205))), (marble(8, 5), ramp((20, 20, 30), (80, 80, 100), (200, 200, 215))),
    (granite(9), ramp((40, 40, 40), (130, 120, 115), (230, 225, 220))), (granite(10), ramp((90, 40, 40), (170, 110, 100), (235, 200, 190))),
    (granite(11), ramp((30, 40, 60), (100, 120, 150), (210, 220, 235))), (granite(12), ramp((50, 60, 40), (120, 140, 100), (220, 230, 200))),
    (paper(13), ramp((215, 205, 180), (245, 240, 225))), (paper(14), ramp((180, 200, 220), (235, 245, 250))),
    (paper(15), ramp((220, 190, 190), (250, 235, 235))), (paper(16), ramp((200, 215, 180), (240, 250, 230))),
    (canvas(17), ramp((160, 145, 110), (230, 220, 190))), (canvas(18), ramp((90, 110, 140), (190, 205, 225))),
    (canvas(19), ramp((120, 60, 60), (220, 170, 160))), (canvas(20), ramp((60, 90, 60), (170, 210, 170))),
    (water(21), ramp((10, 40, 110), (60, 120, 200), (200, 230, 255))), (water(22), ramp((0, 80, 90), (40, 160, 170), (190, 240, 240))),
    (water(23), ramp((30, 30, 80), (90, 90, 170), (210, 210, 250))), (water(24), ramp((20, 70, 40), (80, 160, 120), (210, 245, 225))),
    (cloth(25), ramp((40, 40, 120), (150, 150, 230))), (cloth(26), ramp((120, 30, 40), (230, 140, 150))),
    (cloth(27), ramp((30, 90, 40), (150, 220, 160))), (cloth(28), ramp((110, 90, 30), (240, 220, 140))),
    (fractal(29, 4, 4), ramp((0, 60, 0), (60, 140, 40), (180, 220, 120))),      # grass
    (fractal(30, 4, 8), ramp((110, 80, 50), (170, 130, 90), (220, 190, 150))),  # sand
    (fractal(31, 3, 2), ramp((40, 80, 160), (140, 180, 230), (255, 255, 255))), # sky
    (fractal(32, 4, 4), ramp((70, 40, 20), (140, 90, 50), (90, 60, 30))),       # cork
    (granite(33), ramp((10, 10, 10), (70, 70, 70), (160, 160, 160))),          # slate
    (marble(34, 6), ramp((180, 150, 60), (235, 205, 110), (255, 245, 200))),   # gold
    (wood(35, 12), ramp((200, 80, 20), (240, 150, 60), (255, 220, 150))),      # copper grain
    (paper(36), ramp((230, 230, 230), (255, 255, 255))),                       # white paper
    (fractal(37, 2, 2), ramp((255, 200, 200), (200, 200, 255))),               # pastel
    (canvas(38), ramp((200, 200, 200), (250, 250, 250))),                      # linen
    (water(39), ramp((100, 0, 100), (200, 80, 200), (255, 210, 255))),         # violet
    (granite(40), ramp((100, 100, 0), (180, 170, 60), (240, 235, 170))),       # olive stone
]
assert len(TEXTURES) == 40


def texture_file(field, palette):
    rows = [[max(0, min(255, round(field(x, y) * 255))) for x in range(T)] for y in range(T)]
    return bmp_file(T, T, 8, palette, rows)


def main():
    folder, tool, output = sys.argv[1:4]
    os.makedirs(folder, exist_ok=True)
    images = [(201 + i, pattern_file(ink)) for i, ink in enumerate(PATTERNS)]
    images += [(301 + i, texture_file(f, pal)) for i, (f, pal) in enumerate(TEXTURES)]
    if os.path.exists(output):
        os.remove(output)
    with open(output, "w") as out:
        out.write("// Generated by engine/render/tools/texture_images.py: the packed image fills, one\n"
                  "// array per fill code. Do not edit.\n\n")
    for code, data in images:
        path = os.path.join(folder, "fill%d.bmp" % code)
        with open(path, "wb") as f:
            f.write(data)
        subprocess.run([tool, str(code), path, output], check=True)
    with open(output, "a") as out:
        out.write("#define RPT_TEXTURE_CODES(X) \\\n")
        out.write(" \\\n".join("    X(%d)" % code for code, _ in images) + "\n")


if __name__ == "__main__":
    main()
