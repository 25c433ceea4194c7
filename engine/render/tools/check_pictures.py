#!/usr/bin/env python3
"""Draws the built-in check-field pictures and writes them as C++ byte arrays.

Marks 11 to 16 each have a checked and an unchecked picture: a tick, a cross, a filled box, a dot,
a star and a heart, each in its frame (the dot in a round one). Every picture is 92 x 92 pixels,
16 grey levels (4 bits per pixel, the edges smoothed by 4 x 4 supersampling), stored as a bitmap
file compressed with our own RLE4 encoder below.

Run from the repository root:  python3 engine/render/tools/check_pictures.py
It rewrites engine/render/src/check_pictures.inc.
"""
import math
import struct
import sys

SIZE = 92
SUB = 4  # supersamples per pixel side
LEVELS = 16
MARKS = range(11, 17)
OUT = "engine/render/src/check_pictures.inc"


def inside_polygon(x, y, pts):
    hit = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def near_segment(x, y, a, b, half_width):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    px, py = ax + t * dx, ay + t * dy
    return (x - px) ** 2 + (y - py) ** 2 <= half_width ** 2


# Shapes: functions of a point in picture units (0 to 92, y down) that say whether it is ink.
def square_frame(x, y):
    outer = 6 <= x <= 86 and 6 <= y <= 86
    inner = 12 <= x <= 80 and 12 <= y <= 80
    return outer and not inner


def round_frame(x, y):
    r = math.hypot(x - 46, y - 46)
    return 34 <= r <= 40


def tick(x, y):
    return near_segment(x, y, (22, 46), (40, 66), 6) or near_segment(x, y, (40, 66), (72, 24), 6)


def cross(x, y):
    return near_segment(x, y, (24, 24), (68, 68), 6) or near_segment(x, y, (68, 24), (24, 68), 6)


def filled_box(x, y):
    return 22 <= x <= 70 and 22 <= y <= 70


def dot(x, y):
    return math.hypot(x - 46, y - 46) <= 20


STAR = [(46 + r * math.sin(k * math.pi / 5), 48 - r * math.cos(k * math.pi / 5))
        for k in range(10) for r in [28 if k % 2 == 0 else 12]]


def star(x, y):
    return inside_polygon(x, y, STAR)


def heart(x, y):
    # The classic heart curve (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, scaled into the frame.
    u, v = (x - 46) / 24.0, (52 - y) / 24.0
    return (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0


MARK_SHAPES = {11: tick, 12: cross, 13: filled_box, 14: dot, 15: star, 16: heart}


def frame_of(mark):
    return round_frame if mark == 14 else square_frame


def render(shapes):
    """Rows top first of grey indexes: 0 black ink to 15 white paper."""
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            ink = 0
            for sy in range(SUB):
                for sx in range(SUB):
                    x = px + (sx + 0.5) / SUB
                    y = py + (sy + 0.5) / SUB
                    if any(s(x, y) for s in shapes):
                        ink += 1
            coverage = ink / (SUB * SUB)
            row.append(round((1 - coverage) * (LEVELS - 1)))
        rows.append(row)
    return rows


def encode_rle4_row(row):
    """One row as RLE4: encoded runs of one index, absolute runs of three or more indexes."""
    out = bytearray()
    i, n = 0, len(row)

    def run_at(k):
        r = 1
        while k + r < n and r < 255 and row[k + r] == row[k]:
            r += 1
        return r

    while i < n:
        r = run_at(i)
        if r >= 2:
            out += bytes([r, (row[i] << 4) | row[i]])
            i += r
            continue
        start = i
        while i < n and i - start < 255 and (i == start or run_at(i) < 3):
            i += 1
        literal = row[start:i]
        if len(literal) >= 3:
            out += bytes([0, len(literal)])
            packed = bytearray()
            for k in range(0, len(literal), 2):
                hi = literal[k]
                lo = literal[k + 1] if k + 1 < len(literal) else 0
                packed.append((hi << 4) | lo)
            if len(packed) % 2:
                packed.append(0)
            out += packed
        else:
            for k in range(0, len(literal), 2):
                pair = literal[k:k + 2]
                value = (pair[0] << 4) | (pair[1] if len(pair) == 2 else pair[0])
                out += bytes([len(pair), value])
    return out


def bmp_rle4(rows):
    data = bytearray()
    for row in reversed(rows):  # bottom row first
        data += encode_rle4_row(row)
        data += b"\x00\x00"
    data[-2:] = b"\x00\x01"  # the last end of line becomes the end of the bitmap
    palette = bytearray()
    for k in range(LEVELS):
        g = k * 255 // (LEVELS - 1)
        palette += bytes([g, g, g, 0])
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 4, 2, len(data), 3780, 3780, LEVELS, 0)
    head = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    return head + info + palette + data


def main():
    lines = ["// Generated by engine/render/tools/check_pictures.py: the check-field pictures of marks 11 to 16,",
             "// checked and unchecked, as RLE4-compressed bitmap files. Do not edit.", ""]
    names = []
    for mark in MARKS:
        for checked in (True, False):
            shapes = [frame_of(mark)] + ([MARK_SHAPES[mark]] if checked else [])
            data = bmp_rle4(render(shapes))
            name = "kCheck%d%s" % (mark, "On" if checked else "Off")
            names.append(name)
            lines.append("inline constexpr unsigned char %s[] = {" % name)
            for k in range(0, len(data), 20):
                lines.append("    " + ", ".join("0x%02X" % b for b in data[k:k + 20]) + ",")
            lines.append("};")
    lines.append("")
    lines.append("// Marks 11 to 16, each checked then unchecked.")
    lines.append("inline constexpr std::span<const unsigned char> kCheckPictureFiles[] = {")
    for name in names:
        lines.append("    %s," % name)
    lines.append("};")
    with open(sys.argv[1] if len(sys.argv) > 1 else OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
