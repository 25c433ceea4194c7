// The TrueType reader and the subsetter, checked against fontTools on the installed fonts.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/tbfontembed.h"
#include "pdf/tbfontfile.h"
#include "support/fonttest.h"

using namespace rpt::pdf;
using namespace rpt::pdf::test;

namespace {

// The bytes are shared and constant, so several faces can be opened on one buffer, as the
// collection test does.
std::shared_ptr<const std::vector<u8>> load(const std::string& path) {
    auto bytes = std::make_shared<const std::vector<u8>>(readBytes(path));
    EXPECT_FALSE(bytes->empty()) << path;
    return bytes;
}

// The three steps build on each other: open finds the tables, read parses them, readOutlines
// checks the glyph data. They are expectations because ASSERT cannot be used in a function that
// returns a value; a face comes back even after a failed step.
std::shared_ptr<TrueTypeFace> readFace(std::shared_ptr<const std::vector<u8>> bytes, int index = 0) {
    FontFile file;
    EXPECT_EQ(file.open(bytes, index), kFontOk);
    auto face = std::make_shared<TrueTypeFace>();
    EXPECT_EQ(face->read(file), kFontOk);
    EXPECT_EQ(face->readOutlines(), kFontOk);
    return face;
}

// Gives lower-case hex without leading zeros, one number per UTF-16 unit: u" A" becomes "20,41".
// The scripts split this list at the commas, and the same text ends the keys they print, such as
// glyph41, so both sides must keep the format.
std::string hexList(const std::u16string& chars) {
    std::string s;
    char buf[8];
    for (char16_t c : chars) {
        std::snprintf(buf, sizeof buf, "%x", unsigned(c));
        if (!s.empty()) s += ",";
        s += buf;
    }
    return s;
}

// Key-value lines printed by a fontTools script.
std::map<std::string, std::string> parseLines(const std::string& text) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        auto sp = line.find(' ');
        // Splits at the first blank, so a value may contain blanks itself. Lines without a blank
        // are dropped. A key the script did not print later reads as an empty string, which makes
        // its comparison fail.
        if (sp != std::string::npos) out[line.substr(0, sp)] = line.substr(sp + 1);
    }
    return out;
}

// Takes the font path, the face number and the list from hexList. A character that is unmapped, or
// mapped to the first glyph, is printed as -1, the result the tests expect from glyphFor for a
// missing character. The output lines are read by parseLines.
const char* kDumpScript = R"PY(
import sys
from fontTools.ttLib import TTFont
f = TTFont(sys.argv[1], fontNumber=int(sys.argv[2]))
print('unitsPerEm', f['head'].unitsPerEm)
print('indexToLocFormat', f['head'].indexToLocFormat)
print('ascender', f['hhea'].ascent)
print('descender', f['hhea'].descent)
print('numberOfHMetrics', f['hhea'].numberOfHMetrics)
print('numGlyphs', f['maxp'].numGlyphs)
print('sTypoAscender', f['OS/2'].sTypoAscender)
print('sTypoDescender', f['OS/2'].sTypoDescender)
print('usWeightClass', f['OS/2'].usWeightClass)
print('fixedPitch', 1 if f['post'].isFixedPitch else 0)
ps = [n for n in f['name'].names if n.nameID == 6][0]
print('psname', ps.toUnicode())
cmap = f.getBestCmap()
order = f.getGlyphOrder()
for c in sys.argv[3].split(','):
    g = cmap.get(int(c, 16))
    print('glyph' + c, f.getGlyphID(g) if g and g != order[0] else -1)
    print('advance' + c, f['hmtx'][g][0] if g else 0)
)PY";

struct FontCase {
    const char* path;
    std::u16string chars;
};

const FontCase kReadCases[] = {
    {kLiberationSans, u" AgWé\u00C5\u20AC\u4E00"},
    {kDejaVuSans, u" %é\u00C5\u0416"},
    {kLiberationMono, u" 0i"},
    {kIpaGothic, u" A\u3042\u6F22\uFF71\u3000"},
};

// Compares each value as text with what fontTools prints for the same file, so the expected
// numbers come from an independent reader and do not have to be kept here when an installed font
// changes.
TEST(TrueTypeRead, MetricsNamesAndCharMapMatchFontTools) {
    for (const auto& fc : kReadCases) {
        SCOPED_TRACE(fc.path);
        auto face = readFace(load(fc.path));
        int rc = 0;
        std::string out = runPython(kDumpScript, {fc.path, "0", hexList(fc.chars)}, rc);
        // Ends the whole test, not just this font: without the script's output every comparison
        // below would fail and hide the cause.
        ASSERT_EQ(rc, 0) << out;
        auto v = parseLines(out);
        EXPECT_EQ(std::to_string(face->head().unitsPerEm), v["unitsPerEm"]);
        EXPECT_EQ(std::to_string(face->head().indexToLocFormat), v["indexToLocFormat"]);
        EXPECT_EQ(std::to_string(face->hhea().ascender), v["ascender"]);
        EXPECT_EQ(std::to_string(face->hhea().descender), v["descender"]);
        EXPECT_EQ(std::to_string(face->hhea().numberOfHMetrics), v["numberOfHMetrics"]);
        EXPECT_EQ(std::to_string(face->numGlyphs()), v["numGlyphs"]);
        EXPECT_EQ(std::to_string(face->os2().sTypoAscender), v["sTypoAscender"]);
        EXPECT_EQ(std::to_string(face->os2().sTypoDescender), v["sTypoDescender"]);
        EXPECT_EQ(std::to_string(face->os2().usWeightClass), v["usWeightClass"]);
        EXPECT_EQ(face->post().fixedPitch() ? "1" : "0", v["fixedPitch"]);
        EXPECT_EQ(face->postScriptName(), v["psname"]);
        for (char16_t c : fc.chars) {
            std::string key = hexList(std::u16string(1, c));
            int g = face->glyphFor(c);
            EXPECT_EQ(std::to_string(g), v["glyph" + key]) << key;
            // A missing character gives -1, which must not be used as an index: cast to size_t it
            // would be a huge number. The script prints 0 as the advance in that case.
            int advance = g < 0 ? 0 : face->hmetrics()[std::size_t(g)].advanceWidth;
            EXPECT_EQ(std::to_string(advance), v["advance" + key]) << key;
        }
    }
}

// Every BMP unit through the Windows Unicode (format 4) table, gaps between segments included.
const char* kBmpMapScript = R"PY(
import sys
from fontTools.ttLib import TTFont
font = TTFont(sys.argv[1])
table = font['cmap'].getcmap(3, 1)
print(' '.join('%x:%d' % (c, font.getGlyphID(n)) for c, n in sorted(table.cmap.items()) if c <= 0xFFFF))
)PY";

// Goes through the units 1 to 0xFFFF, so units the font does not map are checked as well as those
// it does. U+0000 is left out of the comparison.
TEST(TrueTypeRead, EveryBmpUnitMapsAsFontToolsSays) {
    for (const char* path : {kIpaGothic, kLiberationSans}) {
        SCOPED_TRACE(path);
        auto face = readFace(load(path));
        int rc = 0;
        std::istringstream out(runPython(kBmpMapScript, {path}, rc));
        ASSERT_EQ(rc, 0);
        std::map<unsigned, int> expected;
        // Each pair is a hexadecimal code and a decimal glyph number: "41:36" means that U+0041 is
        // glyph 36.
        for (std::string pair; out >> pair;) {
            const auto colon = pair.find(':');
            const int glyph = std::stoi(pair.substr(colon + 1));
            // Glyph 0 is the missing-glyph shape, so a code mapped to it counts as unmapped, as in
            // glyphFor.
            expected[std::stoul(pair.substr(0, colon), nullptr, 16)] = glyph == 0 ? -1 : glyph;
        }
        // Guards against a script that printed little or nothing: with a nearly empty map, the
        // loop would mostly confirm that characters are missing.
        ASSERT_GT(expected.size(), 600u);
        int wrong = 0;
        for (unsigned c = 1; c <= 0xFFFF; ++c) {
            const auto it = expected.find(c);
            const int want = it == expected.end() ? -1 : it->second;
            // The count goes up for every mismatch, but only the first five are described, so one
            // broken segment does not flood the log with thousands of lines.
            if (face->glyphFor(c) != want && ++wrong <= 5)
                ADD_FAILURE() << std::hex << "U+" << c << ": " << std::dec << face->glyphFor(c) << ", not " << want;
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Checks a subset against its source with fontTools: checksums, consistent counts, the cmap
// of the codes, equal advances and equal outlines (composites drawn through their components),
// and exactly the asked glyphs plus the closure of composites.
const char* kSubsetCheckScript = R"PY(
import sys
from fontTools.ttLib import TTFont
from fontTools.pens.boundsPen import BoundsPen
orig = TTFont(sys.argv[1])
sub = TTFont(sys.argv[2], checkChecksums=2)
for tag in list(sub.keys()):
    if tag != 'GlyphOrder':
        sub[tag]
chars = [int(c, 16) for c in sys.argv[3].split(',')]
errors = []
order = sub.getGlyphOrder()
n = sub['maxp'].numGlyphs
if len(order) != n: errors.append('glyph order %d vs maxp %d' % (len(order), n))
if sub['hhea'].numberOfHMetrics != n: errors.append('numberOfHMetrics')
if len(sub['hmtx'].metrics) != n: errors.append('hmtx count')
if len(sub['loca']) != n + 1: errors.append('loca count %d' % len(sub['loca']))
if sub['glyf'][order[0]].numberOfContours != 0: errors.append('glyph 0 not empty')
ocmap = orig.getBestCmap()
scmap = sub['cmap'].getcmap(3, 1) or sub['cmap'].getcmap(3, 0)
if scmap is None: errors.append('no windows cmap')
closure = set()
stack = [ocmap[c] for c in chars if c in ocmap]
while stack:
    g = orig['glyf'][stack.pop()]
    if g.isComposite():
        for comp in g.components:
            if comp.glyphName not in closure:
                closure.add(comp.glyphName)
                stack.append(comp.glyphName)
if n != 1 + len(chars) + len(closure): errors.append('glyph count %d, want %d' % (n, 1 + len(chars) + len(closure)))
ogs, sgs = orig.getGlyphSet(), sub.getGlyphSet()
def bounds(gs, name):
    pen = BoundsPen(gs)
    gs[name].draw(pen)
    return pen.bounds
for i, c in enumerate(chars):
    name = scmap.cmap.get(40 + i) if scmap else None
    if name != order[i + 1]:
        errors.append('code %d maps to %s, want %s' % (40 + i, name, order[i + 1]))
        continue
    if c not in ocmap:
        if sub['glyf'][name].numberOfContours != 0: errors.append('missing char %x has an outline' % c)
        continue
    if sub['hmtx'][name][0] != orig['hmtx'][ocmap[c]][0]: errors.append('advance of %x' % c)
    if bounds(sgs, name) != bounds(ogs, ocmap[c]): errors.append('outline of %x' % c)
print('\n'.join(errors) if errors else 'OK')
)PY";

// The script wants 1 + characters + closure glyphs. A component shared by two composites counts
// once, but a letter that is asked for and also used as a component counts twice: in the second
// case e has a glyph for its own code and another as the base of é.
const FontCase kSubsetCases[] = {
    {kLiberationSans, u" A\u00E9\u00C5g"},          // composites with two components
    {kDejaVuSans, u" e\u00E9%\u01FA"},              // é's base also asked for; nested accent
    {kLiberationSerifItalic, u" \u4E00x"},          // a character the face lacks
    {kIpaGothic, u" \u3042\u6F22\u5B57\uFF71A1\u3002\u300C\u30FC"},  // ten characters, source with long loca
};

// Builds each subset with 40 as the first code, then has it judged twice: by fontTools against the
// source font, and by this library's own reader.
TEST(TrueTypeSubset, FontToolsAcceptsSubsetsWithClosureAndEqualMetrics) {
    for (const auto& fc : kSubsetCases) {
        SCOPED_TRACE(fc.path);
        auto face = readFace(load(fc.path));
        FontSubset subset;
        ASSERT_EQ(buildTrueTypeSubset(*face, fc.chars, 40, subset), kFontOk);
        // The whole font sums to the checksum magic once checkSumAdjustment is in place.
        EXPECT_EQ(tableChecksum(subset.program), 0xB1B0AFBAu);
        std::string dir = scratchDir("subset");
        writeBytes(dir + "/subset.ttf", subset.program);
        int rc = 0;
        std::string out = runPython(kSubsetCheckScript, {fc.path, dir + "/subset.ttf", hexList(fc.chars)}, rc);
        // The script opens the subset so that a wrong table checksum raises an exception and gives
        // a nonzero status. Differences in content are printed instead, with status 0, so both the
        // status and the text have to be checked.
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(out, "OK\n");

        // Our own reader reads it back: code 40 + i is glyph i + 1, with the source's advance.
        auto back = readFace(std::make_shared<const std::vector<u8>>(subset.program));
        ASSERT_EQ(back->numGlyphs(), subset.glyphCount);
        for (std::size_t i = 0; i < fc.chars.size(); ++i) {
            EXPECT_EQ(back->glyphFor(u32(40 + i)), int(i + 1));
            int g = face->glyphFor(fc.chars[i]);
            // A character missing from the source has no advance there to compare with.
            if (g >= 0) { EXPECT_EQ(subset.charAdvances[i], face->hmetrics()[std::size_t(g)].advanceWidth); }
        }
    }
}

// Looks at the file structure of a subset: the checksum and alignment of each table, the order of
// the records, and the tables that are carried over or replaced.
TEST(TrueTypeSubset, HintingTablesAreCopiedAndRecordsSorted) {
    auto face = readFace(load(kLiberationSans));
    FontSubset subset;
    ASSERT_EQ(buildTrueTypeSubset(*face, u" A", 40, subset), kFontOk);
    FontFile file;
    ASSERT_EQ(file.open(std::make_shared<const std::vector<u8>>(subset.program), 0), kFontOk);
    std::vector<std::string> tags;
    for (const auto& t : file.tables()) {
        // Unpacks the tag from the high byte down. Tags have four characters, so "cvt " keeps its
        // blank in the list expected below.
        tags.push_back({char(t.tag >> 24), char(t.tag >> 16), char(t.tag >> 8), char(t.tag)});
        EXPECT_EQ(t.offset % 4, 0u);
        // head is summed with checkSumAdjustment at 0.
        std::vector<u8> data(file.table(t.tag).begin(), file.table(t.tag).end());
        // Changes a copy; the field lies 8 bytes into head. It is derived from the sum over the
        // whole file, so it cannot be part of the table's own checksum.
        if (t.tag == fontTag("head")) storeU32(data, 8, 0);
        EXPECT_EQ(t.checksum, tableChecksum(data));
    }
    // The directory must be in ascending byte order, where capitals come before small letters, so
    // "OS/2" is first. Comparing the whole list also shows that no other table was written.
    EXPECT_EQ(tags, (std::vector<std::string>{"OS/2", "cmap", "cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca",
                                              "maxp", "name", "post", "prep"}));
    // Comparing with both end iterators checks the lengths as well as the bytes.
    EXPECT_TRUE(std::equal(file.table(fontTag("fpgm")).begin(), file.table(fontTag("fpgm")).end(),
                           face->file().table(fontTag("fpgm")).begin(), face->file().table(fontTag("fpgm")).end()));
    // post version 3 names no glyphs, so it cannot disagree with the new numbering.
    EXPECT_EQ(BeView(file.table(fontTag("post"))).u32at(0), 0x00030000u);
}

// Packs three installed fonts into one collection file and checks that an index picks the matching
// face, in the order the fonts were given to the script.
TEST(TrueTypeCollection, FacesAreReadByIndex) {
    std::string dir = scratchDir("ttc");
    std::string ttc = dir + "/three.ttc";
    int rc = 0;
    std::string out = runPython(R"PY(
import sys
from fontTools.ttLib import TTFont, TTCollection
c = TTCollection()
c.fonts = [TTFont(p) for p in sys.argv[2:]]
c.save(sys.argv[1])
print('OK')
)PY",
                                {ttc, kLiberationSans, kLiberationSerif, kLiberationMono}, rc);
    ASSERT_EQ(rc, 0) << out;
    auto bytes = load(ttc);
    EXPECT_EQ(FontFile::faceCount(*bytes), 3);

    std::vector<FaceNames> faces;
    ASSERT_EQ(readFamilyNames(bytes, faces), kFontOk);
    ASSERT_EQ(faces.size(), 3u);
    const char16_t* want[] = {u"Liberation Sans", u"Liberation Serif", u"Liberation Mono"};
    for (int i = 0; i < 3; ++i) {
        bool found = false;
        // A face can have several family names, in different encodings or languages; one UTF-16
        // name that matches is enough.
        for (const auto& n : faces[std::size_t(i)].families) found |= n.isUtf16() && n.utf16() == want[i];
        EXPECT_TRUE(found) << i;
    }
    auto serif = readFace(bytes, 1);
    EXPECT_EQ(serif->postScriptName(), "LiberationSerif");
    auto plainSerif = readFace(load(kLiberationSerif));
    // The same glyph number and advance as in the separate file show that face 1 is read through
    // its own tables, not those of face 0.
    EXPECT_EQ(serif->glyphFor(u'Q'), plainSerif->glyphFor(u'Q'));
    EXPECT_EQ(serif->hmetrics()[std::size_t(serif->glyphFor(u'Q'))].advanceWidth,
              plainSerif->hmetrics()[std::size_t(plainSerif->glyphFor(u'Q'))].advanceWidth);

    FontFile file;
    // With three faces the valid indexes are 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(file.open(bytes, 3), kFontBadCollection);
    EXPECT_EQ(file.open(bytes, -1), kFontBadCollection);
}

// ---- malformed input ----

std::vector<u8> smallFont() {
    // The tests below damage copies of this font. Glyphs 0 to 3 are the empty glyph, the blank, A
    // and Å; the components of Å follow from glyph 4 on.
    auto face = readFace(load(kLiberationSans));
    FontSubset subset;
    EXPECT_EQ(buildTrueTypeSubset(*face, u" A\u00C5", 40, subset), kFontOk);
    return subset.program;
}

// The offset of a table's record in the directory of a plain font file.
std::size_t recordOf(const std::vector<u8>& font, const char (&tag)[5]) {
    // The directory starts after a 12-byte header, with the table count at byte 4. Each 16-byte
    // record holds tag, checksum, offset and length, so the third record is at 12 + 32 = 44, and
    // callers add 8 for the table's offset or 12 for its length.
    BeView v(font);
    for (std::size_t i = 0; i < v.u16at(4); ++i)
        if (v.u32at(12 + 16 * i) == fontTag(tag)) return 12 + 16 * i;
    ADD_FAILURE() << tag;
    return 0;
}

void put32(std::vector<u8>& b, std::size_t off, u32 v) { storeU32(b, off, v); }
// Font files store the high byte first: 0x7FFF is written as 7F FF.
void put16(std::vector<u8>& b, std::size_t off, u16 v) {
    b[off] = u8(v >> 8);
    b[off + 1] = u8(v);
}

// Each case damages one aspect of a good font and states the result of open and of read
// separately. Open looks at the header and the directory; damage to a single table has to surface
// in read.
TEST(TrueTypeRead, MalformedFilesGiveErrorCodes) {
    const std::vector<u8> good = smallFont();
    struct Case {
        const char* what;
        std::function<void(std::vector<u8>&)> damage;
        int openResult;
        int readResult;
    };
    // The start of a table, taken from the undamaged font, so it stays right whatever a case has
    // already changed in its copy.
    auto tableAt = [&](const char(&tag)[5]) { return BeView(good).u32at(recordOf(good, tag) + 8); };
    // Some numbers are picked for their size. 0xFFFF records need 12 + 16 * 65535 = 1048572 bytes,
    // far more than the file has. A length of 0xFFFFFFFF added to an offset wraps around in 32
    // bits, so a plain end check would accept it. The hmtx case raises the metric count and the
    // glyph count together, so the two still agree and the table is what falls short: it would
    // need 65535 * 4 bytes.
    std::vector<Case> cases = {
        {"empty file", [](auto& b) { b.clear(); }, kFontShortDirectory, kFontUnreadable},
        {"OpenType with PostScript outlines", [](auto& b) { put32(b, 0, fontTag("OTTO")); }, kFontNotTrueType,
         kFontUnreadable},
        {"directory past the end", [](auto& b) { b.resize(40); }, kFontShortDirectory, kFontUnreadable},
        {"table count past the end", [](auto& b) { put16(b, 4, 0xFFFF); }, kFontShortDirectory, kFontUnreadable},
        {"head outside the file", [&](auto& b) { put32(b, recordOf(good, "head") + 8, 0xFFFFFFF0); }, kFontOk,
         kFontUnreadable},
        {"hhea length overflows", [&](auto& b) { put32(b, recordOf(good, "hhea") + 12, 0xFFFFFFFF); }, kFontOk,
         kFontUnreadable},
        {"no cmap", [&](auto& b) { put32(b, recordOf(good, "cmap"), fontTag("xxxx")); }, kFontOk, kFontUnreadable},
        {"cmap subtable offset outside", [&](auto& b) { put32(b, tableAt("cmap") + 8, 0x7FFFFFFF); }, kFontOk,
         kFontUnreadable},
        {"hmtx shorter than its metrics",
         [&](auto& b) { put16(b, tableAt("hhea") + 34, 0xFFFF); put16(b, tableAt("maxp") + 4, 0xFFFF); }, kFontOk,
         kFontUnreadable},
        {"zero unitsPerEm", [&](auto& b) { put16(b, tableAt("head") + 18, 0); }, kFontOk, kFontUnreadable},
        {"OS/2 too short", [&](auto& b) { put32(b, recordOf(good, "OS/2") + 12, 10); }, kFontOk, kFontUnreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<u8> b = good;
        c.damage(b);
        FontFile file;
        EXPECT_EQ(file.open(std::make_shared<const std::vector<u8>>(b), 0), c.openResult);
        TrueTypeFace face;
        // Called even when open failed: a file that was not opened must give an error here, not a
        // crash.
        EXPECT_EQ(face.read(file), c.readResult);
    }
}

// The headers built here are 16 bytes long and have room for a single offset. faceCount judges the
// version and the count, and returns either the count or an error code.
TEST(TrueTypeRead, CollectionHeadersAreChecked) {
    auto header = [](u32 version, u32 count, u32 offset) {
        std::vector<u8> b;
        appendU32(b, fontTag("ttcf"));
        appendU32(b, version);
        appendU32(b, count);
        appendU32(b, offset);
        return b;
    };
    EXPECT_EQ(FontFile::faceCount(header(0x00010000, 1, 16)), 1);
    // Accepted although 99 offsets are missing: faceCount does not look at them, open does. 100 is
    // the largest count allowed, as the case with 101 shows.
    EXPECT_EQ(FontFile::faceCount(header(0x00020000, 100, 16)), 100);
    EXPECT_EQ(FontFile::faceCount(header(0x00030000, 1, 16)), kFontBadCollection);
    EXPECT_EQ(FontFile::faceCount(header(0x00010000, 0, 16)), kFontBadCollection);
    EXPECT_EQ(FontFile::faceCount(header(0x00010000, 101, 16)), kFontBadCollection);
    FontFile file;
    // Two faces announced, one offset present.
    EXPECT_EQ(file.open(std::make_shared<const std::vector<u8>>(header(0x00010000, 2, 16)), 1), kFontBadCollection);
    // The face's offset points past the file.
    EXPECT_EQ(file.open(std::make_shared<const std::vector<u8>>(header(0x00010000, 1, 0xFFFFFF00)), 0),
              kFontShortDirectory);
}

// A damaged glyph table was subset as it stood, every glyph an invalid outline: the face is
// refused instead. The small font holds glyphs 0 and space (empty), A (simple) and Å (composite).
TEST(TrueTypeRead, DamagedGlyphDataIsRefused) {
    const std::vector<u8> good = smallFont();
    const BeView v(good);
    const std::size_t loca = v.u32at(recordOf(good, "loca") + 8), glyf = v.u32at(recordOf(good, "glyf") + 8);
    const std::size_t glyfLength = v.u32at(recordOf(good, "glyf") + 12);
    // The offsets computed below depend on this format. Short entries are 16 bits wide and hold
    // half the byte offset, which is why glyphAt doubles them: entry 30 means byte 60 of glyf.
    ASSERT_EQ(v.i16at(v.u32at(recordOf(good, "head") + 8) + 50), 0) << "short loca expected";
    auto locaEntry = [&](std::size_t g) { return std::size_t(v.u16at(loca + 2 * g)); };
    auto glyphAt = [&](std::size_t g) { return glyf + 2 * locaEntry(g); };
    // A glyph starts with its contour count, and -1 marks a composite. These checks make sure that
    // the damage below hits the kind of glyph each case names.
    ASSERT_GE(v.i16at(glyphAt(2)), 1) << "A is simple";
    ASSERT_EQ(v.i16at(glyphAt(3)), -1) << "Å is composite";
    // Offsets within a glyph follow its 10-byte header. In a simple glyph the end point of the
    // first contour comes next, so 0x7FFF there claims 32768 points. In a composite, byte 10 holds
    // the component's flags and byte 12 its glyph number. For loca, entry 3 is moved behind entry
    // 4, or entry 4 to 16 bytes past the end of glyf.
    struct Case {
        const char* what;
        std::function<void(std::vector<u8>&)> damage;
    } cases[] = {
        {"loca descending", [&](auto& b) { put16(b, loca + 2 * 3, u16(locaEntry(4) + 2)); }},
        {"loca past the end of glyf", [&](auto& b) { put16(b, loca + 2 * 4, u16(glyfLength / 2 + 8)); }},
        {"loca at a wrong offset", [&](auto& b) { put32(b, recordOf(good, "loca") + 8, u32(glyf + 2)); }},
        {"simple glyph with more contours than bytes", [&](auto& b) { put16(b, glyphAt(2), 0x7FFF); }},
        {"simple glyph whose flags run past its coordinates", [&](auto& b) { put16(b, glyphAt(2) + 10, 0x7FFF); }},
        {"composite header overwritten", [&](auto& b) { put16(b, glyphAt(3), 0xFFF0); }},
        {"composite naming a glyph outside the font", [&](auto& b) { put16(b, glyphAt(3) + 12, 0xFFFF); }},
    };
    {
        // The undamaged font has to pass first; otherwise the refusals below could have another
        // cause.
        FontFile file;
        ASSERT_EQ(file.open(std::make_shared<const std::vector<u8>>(good), 0), kFontOk);
        TrueTypeFace face;
        ASSERT_EQ(face.read(file), kFontOk);
        EXPECT_EQ(face.readOutlines(), kFontOk);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<u8> b = good;
        c.damage(b);
        FontFile file;
        ASSERT_EQ(file.open(std::make_shared<const std::vector<u8>>(b), 0), kFontOk);
        TrueTypeFace face;
        // Read still succeeds, since it does not examine the outlines. Code that goes on to use
        // glyph data therefore has to call readOutlines as well.
        ASSERT_EQ(face.read(file), kFontOk);
        EXPECT_EQ(face.readOutlines(), kFontUnreadable);
    }
}

TEST(TrueTypeRead, CapHeightAndItalicAngleFallbacks) {
    // OS/2 before version 2 has no sCapHeight: 0.7 em, cut toward zero.
    std::vector<u8> os2(78, 0);
    // All zero bytes means version 0. For 2048 units per em, 0.7 em is 1433.6, which is cut to
    // 1433.
    Os2Table o;
    ASSERT_EQ(parseOs2(os2, 2048, o), kFontOk);
    EXPECT_EQ(o.capHeight, 1433);
    ASSERT_EQ(parseOs2(os2, 1000, o), kFontOk);
    EXPECT_EQ(o.capHeight, 700);
    // This is the low byte of the version. Version 2 has sCapHeight at bytes 88 and 89, beyond the
    // 78 bytes here, so the table is refused rather than given the fallback.
    os2[1] = 2;  // version 2 without the bytes for sCapHeight
    EXPECT_EQ(parseOs2(os2, 1000, o), kFontUnreadable);

    std::vector<u8> post(32, 0);
    // The angle is a signed 16.16 number: 0xFFF4 is -12 and 0x8000 adds a half.
    put32(post, 4, 0xFFF48000);  // -11.5
    PostTable p;
    ASSERT_EQ(parsePost(post, p), kFontOk);
    EXPECT_DOUBLE_EQ(p.italicAngle, -11.5);
}

// In a PDF name, such a byte is written as # and two hex digits. The # itself has to be escaped
// too, or "a#20" would read back as "a" and a blank.
TEST(PdfName, DelimitersBlanksAndHighBytesAreEscaped) {
    struct {
        std::string in, out;
    } cases[] = {
        {"LiberationSans", "LiberationSans"},
        {"My Font(1)", "My#20Font#281#29"},
        {"a#b/c%d[e]<f>{g}", "a#23b#2Fc#25d#5Be#5D#3Cf#3E#7Bg#7D"},
        {"\xE6\x98\x8E\x7F", "#E6#98#8E#7F"},
    };
    for (const auto& c : cases) {
        std::string s;
        appendPdfName(s, c.in);
        EXPECT_EQ(s, c.out);
    }
    std::string lit;
    // Strings follow other rules than names: they are put in parentheses, and inner parentheses
    // and backslashes get a backslash in front.
    appendPdfLiteral(lit, "a(b)c\\");
    EXPECT_EQ(lit, "(a\\(b\\)c\\\\)");
}

}  // namespace
