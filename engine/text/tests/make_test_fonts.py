"""Small TrueType fixtures for the resource-file tests, made with fontTools.

    make_test_fonts.py OUT_DIR

Families (every style a file of its own, so that no style is synthesised):
  RptPropShared  proportional ASCII; all four styles share the regular widths
  RptItalicOwn   proportional ASCII; the italic is 100 units wider, the rest share the regular widths
  RptZeroBang    proportional ASCII whose "!" has advance 0
  RptUserChars   a filled square at U+E000 and an empty glyph at U+E001 (the user-character font)
"""
import sys
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

UPEM = 1000
STYLES = [("Regular", False, False), ("Italic", False, True), ("Bold", True, False), ("Bold Italic", True, True)]


def box(x0, y0, x1, y1):
    pen = TTGlyphPen(None)
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()
    return pen.glyph()


def empty():
    return TTGlyphPen(None).glyph()


def build(path, family, style, bold, italic, chars):
    """chars: list of (code point or None for .notdef, advance, glyph)."""
    names = [".notdef"] + ["u%04X" % c for c, _, _ in chars if c is not None]
    glyphs = {".notdef": box(50, 0, 450, 700)}
    metrics = {".notdef": (500, 50)}  # the box below starts at x 50
    cmap = {}
    for code, advance, glyph in chars:
        name = "u%04X" % code
        glyphs[name] = glyph
        # The left side bearing is the outline's left edge, as renderers place it.
        metrics[name] = (advance, min((x for x, _ in glyph.coordinates), default=0))
        cmap[code] = name
    fb = FontBuilder(UPEM, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    full = family if style == "Regular" else family + " " + style
    fb.setupNameTable({"familyName": family, "styleName": style, "fullName": full,
                       "psName": (family + "-" + style).replace(" ", "")})
    selection = (1 if italic else 0) | (0x20 if bold else 0) | (0x40 if not (bold or italic) else 0)
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200,
                usWeightClass=700 if bold else 400, fsSelection=selection, xAvgCharWidth=500)
    fb.setupPost(isFixedPitch=0)
    fb.updateHead(macStyle=(1 if bold else 0) | (2 if italic else 0))
    fb.save(path)


def ascii_chars(advance_of):
    return [(c, advance_of(c), box(20, 0, max(40, advance_of(c) - 20), 600)) for c in range(32, 127)]


def main(out):
    proportional = lambda c: 300 + (c * 37) % 400
    for style, bold, italic in STYLES:
        tag = style.replace(" ", "")
        build(f"{out}/RptPropShared-{tag}.ttf", "RptPropShared", style, bold, italic, ascii_chars(proportional))
        wider = (lambda c: proportional(c) + 100) if style == "Italic" else proportional
        build(f"{out}/RptItalicOwn-{tag}.ttf", "RptItalicOwn", style, bold, italic, ascii_chars(wider))
        zero = lambda c: 0 if c == 0x21 else proportional(c)
        build(f"{out}/RptZeroBang-{tag}.ttf", "RptZeroBang", style, bold, italic, ascii_chars(zero))
    build(f"{out}/RptUserChars.ttf", "RptUserChars", "Regular", False, False,
          [(0xE000, 1000, box(100, -100, 700, 500)), (0xE001, 1000, empty())])


if __name__ == "__main__":
    main(sys.argv[1])
