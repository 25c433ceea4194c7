#!/usr/bin/env python3
"""Glyph facts as fontTools reads them, in device pixels, for the device API's text tests.

outline FONT CHAR EM ASCENT: the on-curve points of the glyph's unhinted outline (implied
    on-curve points of quadratic runs included), drawn at the em with the baseline ASCENT below 0.
advance FONT TEXT EM: the sum of the characters' advance widths, each scaled and rounded.
line FONT: the face's line ascent and descent in font units: hhea's, or OS/2's Windows values
    where hhea's are both 0.
"""
import sys

from fontTools.pens.recordingPen import RecordingPen
from fontTools.ttLib import TTFont


def glyph_name(font, char):
    return font.getBestCmap()[ord(char)]


def outline(path, char, em, ascent):
    font = TTFont(path, fontNumber=0)
    scale = em / font["head"].unitsPerEm
    pen = RecordingPen()
    font.getGlyphSet()[glyph_name(font, char)].draw(pen)
    points = []
    for op, args in pen.value:
        if op in ("moveTo", "lineTo"):
            points.append(args[0])
        elif op == "curveTo":
            points.append(args[-1])
        elif op == "qCurveTo":
            offs = list(args[:-1])
            for a, b in zip(offs, offs[1:]):
                points.append(((a[0] + b[0]) / 2, (a[1] + b[1]) / 2))
            if args[-1] is not None:
                points.append(args[-1])
    for x, y in points:
        print(f"{x * scale:.6f} {ascent - y * scale:.6f}")


def advance(path, text, em):
    font = TTFont(path, fontNumber=0)
    scale = em / font["head"].unitsPerEm
    hmtx = font["hmtx"]
    print(sum(round(hmtx[glyph_name(font, c)][0] * scale) for c in text))


def line(path):
    font = TTFont(path, fontNumber=0)
    hhea, os2 = font["hhea"], font["OS/2"]
    if hhea.ascent > 0 or hhea.descent != 0:
        print(max(hhea.ascent, 0), abs(hhea.descent))
    else:
        print(os2.usWinAscent, os2.usWinDescent)


if __name__ == "__main__":
    if sys.argv[1] == "outline":
        outline(sys.argv[2], sys.argv[3], float(sys.argv[4]), float(sys.argv[5]))
    elif sys.argv[1] == "line":
        line(sys.argv[2])
    else:
        advance(sys.argv[2], sys.argv[3], float(sys.argv[4]))
