"""The advances the platform's fonts give, read from the font files with fontTools.

    expected_advances.py FACE_FILE FALLBACK_FILE EM LAYOUT

LAYOUT is utf16-double (units 1 to 65535), utf16-single (1 to 127, then U+FF61 to U+FF9F) or
sjis (single bytes 1 to 254, then lead bytes 0x81-0x9F and 0xE0-0xEF with trail bytes 0x40-0xFC).
Prints one advance per record: the face's glyph for the character (its cmap), else the fallback
face's (never for private-use characters), else the face's missing glyph; each scaled to the em
and rounded half up.
"""
import math
import sys
from fontTools.ttLib import TTFont

face_file, fallback_file, em, layout = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]


def load(path):
    font = TTFont(path, fontNumber=0, lazy=True)
    return font.getBestCmap(), font["hmtx"], font["head"].unitsPerEm, font.getGlyphOrder()[0]


face, fallback = load(face_file), load(fallback_file)


def scaled(font, glyph):
    return math.floor(font[1][glyph][0] * em / font[2] + 0.5)


def advance(ch):
    if ch == "\t":  # the platform's fonts draw a tab as a space
        ch = " "
    if ch is not None and len(ch) == 1:
        cp = ord(ch)
        if not 0xE000 <= cp <= 0xE757:  # user characters come only from the user font
            if cp in face[0]:
                return scaled(face, face[0][cp])
            if not 0xE000 <= cp <= 0xF8FF and cp in fallback[0]:
                return scaled(fallback, fallback[0][cp])
    return scaled(face, face[3])


def sjis(code):
    try:
        text = code.decode("cp932")
    except UnicodeDecodeError:
        return None
    return text if len(text) == 1 else None


if layout == "utf16-double":
    records = [advance(chr(u)) for u in range(1, 0x10000)]
elif layout == "utf16-single":
    records = [advance(chr(u)) for u in list(range(1, 128)) + list(range(0xFF61, 0xFFA0))]
else:
    leads = list(range(0x81, 0xA0)) + list(range(0xE0, 0xF0))
    records = [advance(sjis(bytes([b]))) for b in range(1, 255)]
    records += [advance(sjis(bytes([lead, trail]))) for lead in leads for trail in range(0x40, 0xFD)]
print(" ".join(map(str, records)))
