// Embedded faces: code assignment across subset fonts and the PDF pieces of a subset font.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "pdf/tbfontembed.h"
#include "pdf/tbfontembedctl.h"
#include "support/fonttest.h"

using namespace rpt::pdf;
using namespace rpt::pdf::test;

namespace {

// Copies the bytes by range, so zeros inside a piece do not cut the text short.
std::string text(std::span<const u8> bytes) { return {bytes.begin(), bytes.end()}; }

// The size is an upper limit: uncompress fails if the result does not fit. Its length argument
// carries the capacity in and the real length out, which is why the vector is shortened
// afterwards.
std::vector<u8> inflate(std::span<const u8> data, std::size_t size) {
    std::vector<u8> out(size);
    uLongf n = uLongf(size);
    EXPECT_EQ(uncompress(out.data(), &n, data.data(), uLong(data.size())), Z_OK);
    out.resize(n);
    return out;
}

// The piece's text after the key, up to the line end.
std::string valueOf(const std::string& dict, const std::string& key) {
    // Searching with the space appended keeps /Font from matching /FontName. For "/LastChar 43"
    // the position moves on by the key's 9 characters and the space, and the result is 43. A
    // missing key returns a marker text, so the comparison fails and names the key.
    auto at = dict.find(key + " ");
    if (at == std::string::npos) return "<missing " + key + ">";
    at += key.size() + 1;
    return dict.substr(at, dict.find("\r\n", at) - at);
}

TEST(FontEmbedCtl, CodesFillEachSubsetAndRepeat) {
    CTbFontEmbedCtl ctl("Liberation Sans", kLiberationSans, 0);
    ASSERT_EQ(ctl.readFontFile(), kFontOk);
    // The first subset exists before any character has been asked for, so its object number and
    // metrics can be set up front.
    ctl.put_ObjNo(0, 7);
    ctl.put_TmAscent(0, 1854);
    ctl.put_TmDescent(0, -434);
    int obj = 0, isNew = 0;

    // The space holds code 40 of the first subset; the next characters take 41 onwards.
    EXPECT_EQ(ctl.get_CID(u' ', obj, 20, isNew), 40);
    EXPECT_EQ(obj, 7);
    std::u16string first;
    // One place less than the limit is filled, because the space already occupies one in the first
    // subset.
    for (char16_t c = u'!'; first.size() + 1 < std::size_t(CTbFontEmbed::kMaxChars); ++c) first += c;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(ctl.get_CID(first[i], obj, 20, isNew), int(41 + i));
        EXPECT_EQ(obj, 7);
        EXPECT_EQ(isNew, 0);
    }
    // A character seen before gets its old code back, even though the subset is now full.
    EXPECT_EQ(ctl.get_CID(u'!', obj, 20, isNew), 41);
    EXPECT_EQ(ctl.get_FontEmbedCount(), 1);
    // The full subset runs from 40 to 126, which makes 87 codes: the space and the 86 characters
    // added above.
    EXPECT_EQ(ctl.subset(0).lastCode(), 126);  // printable ASCII only

    // One character more opens the second subset, numbered after the writer's objects.
    const char16_t next = char16_t(first.back() + 1);
    // The second subset does not reserve its first code for the space, so the new character itself
    // gets 40.
    EXPECT_EQ(ctl.get_CID(next, obj, 20, isNew), 40);
    // The new subset's number is one above the 20 passed in, the last object number in use.
    EXPECT_EQ(obj, 21);
    EXPECT_EQ(isNew, 1);
    EXPECT_EQ(ctl.get_FontEmbedCount(), 2);
    // The new subset takes over the ascent and descent that were set on the first one.
    EXPECT_EQ(ctl.subset(1).get_TmAscent(), 1854);
    EXPECT_EQ(ctl.subset(1).get_TmDescent(), -434);
    // A different last object number is passed now, but the subset keeps the 21 it was given, and
    // isNew falls back to 0.
    EXPECT_EQ(ctl.get_CID(next, obj, 30, isNew), 40);
    EXPECT_EQ(obj, 21);
    EXPECT_EQ(isNew, 0);
    // The percent sign is the fifth character from the exclamation mark, so its code is 41 + 4 =
    // 45. The object number returns to 7, so a caller has to switch fonts whenever it changes.
    EXPECT_EQ(ctl.get_CID(u'%', obj, 30, isNew), 45);
    EXPECT_EQ(obj, 7);
    // Widths as the subset's /Widths gives them: Liberation Sans "%" advances 1821 of 2048 units
    // (fontTools), whole thousandths cut.
    EXPECT_EQ(ctl.widthOf(u'%'), 1821 * 1000 / 2048);

    // No glyph: no code, and no subset is touched.
    EXPECT_EQ(ctl.get_CID(u'\u4E00', obj, 30, isNew), 0);
    EXPECT_EQ(isNew, 0);
    // The second subset still holds its one character, which shows that the failed lookup added
    // nothing.
    EXPECT_EQ(ctl.subset(1).chars().size(), 1u);
}

TEST(FontEmbedCtl, UnreadableFileGivesNoCodes) {
    CTbFontEmbedCtl missing("X", "/nonexistent/font.ttf", 0);
    EXPECT_EQ(missing.readFontFile(), kFontUnreadable);
    int obj = 0, isNew = 0;
    // Without a readable face the lookup returns 0, the same answer as for a character that has no
    // glyph.
    EXPECT_EQ(missing.get_CID(u'A', obj, 5, isNew), 0);
}

TEST(FontEmbed, PiecesOfASubsetWithTheSpaceAndThreeCharacters) {
    CTbFontEmbedCtl ctl("Liberation Sans", kLiberationSans, 0);
    ASSERT_EQ(ctl.readFontFile(), kFontOk);
    // The other objects of the font are numbered from this one: 13 is the descriptor, 14 the
    // ToUnicode map and 15 the font program, as the references below show.
    ctl.put_ObjNo(0, 12);
    int obj = 0, isNew = 0;
    // The three characters take codes 41, 42 and 43 behind the space at 40, which gives the
    // /FirstChar and /LastChar expected below.
    for (char16_t c : std::u16string(u"A\u00C5g")) ctl.get_CID(c, obj, 20, isNew);
    CTbFontEmbed& s = ctl.subset(0);
    const TrueTypeFace& face = *ctl.face();

    ASSERT_GT(s.get_FontDescLen(CTbFontEmbed::kFontDict), 0);
    std::string dict = text(s.get_FontDescData(CTbFontEmbed::kFontDict));
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // dictionary begins with the text.
    EXPECT_EQ(dict.rfind("<<\r\n/Type /Font\r\n/Subtype /TrueType\r\n/Name /F12\r\n", 0), 0u);
    const std::string tagged = valueOf(dict, "/BaseFont");
    // The name carries a tag of six capitals and a plus sign, and the space in the family name is
    // dropped.
    EXPECT_TRUE(std::regex_match(tagged, std::regex("/[A-Z]{6}\\+LiberationSans"))) << tagged;
    EXPECT_EQ(valueOf(dict, "/ToUnicode"), "14 0 R");
    EXPECT_EQ(valueOf(dict, "/FirstChar"), "40");
    EXPECT_EQ(valueOf(dict, "/LastChar"), "43");
    EXPECT_EQ(valueOf(dict, "/FontDescriptor"), "13 0 R");
    std::string widths;
    // The expected widths are rebuilt from the face in code order, space first, each followed by a
    // blank, the last one included.
    for (char16_t c : std::u16string(u" A\u00C5g"))
        widths += std::to_string(face.scaled(face.hmetrics()[std::size_t(face.glyphFor(c))].advanceWidth)) + " ";
    EXPECT_NE(dict.find("/Widths [" + widths + "]\r\n"), std::string::npos) << dict;

    ASSERT_GT(s.get_FontDescLen(CTbFontEmbed::kFontDescriptor), 0);
    std::string desc = text(s.get_FontDescData(CTbFontEmbed::kFontDescriptor));
    EXPECT_EQ(valueOf(desc, "/FontFile2"), "15 0 R");
    // The descriptor must repeat the tagged name of the font dictionary exactly.
    EXPECT_EQ(valueOf(desc, "/FontName"), tagged);
    EXPECT_EQ(valueOf(desc, "/Ascent"), std::to_string(face.scaled(face.os2().sTypoAscender)));
    EXPECT_EQ(s.get_FontAscent(), face.scaled(face.os2().sTypoAscender));

    // ToUnicode: code 28 hexadecimal is the space.
    long headLen = s.get_FontDescLen(CTbFontEmbed::kToUnicodeHead);
    ASSERT_GT(headLen, 0);
    auto packed = s.get_FontDescData(CTbFontEmbed::kToUnicodeData);
    EXPECT_EQ(text(s.get_FontDescData(CTbFontEmbed::kToUnicodeHead)),
              "<<\r\n/Filter /FlateDecode\r\n/Length  " + std::to_string(packed.size()) + "\r\n>>\r\nstream\r\n");
    // 4096 bytes is just a limit that the unpacked map has to fit into.
    std::string cmap = text(inflate(packed, 4096));
    // Codes 28 to 2b are 40 to 43, and each is paired with its UTF-16 value: the space, A, the
    // ringed A and g.
    EXPECT_NE(cmap.find("1 begincodespacerange <28><2b> endcodespacerange\r\n4 beginbfchar\r\n"
                        "<28><0020><29><0041><2a><00c5><2b><0067>endbfchar\r\n"),
              std::string::npos)
        << cmap;
    // The line end before endstream belongs to the tail and is not counted in /Length, which
    // covers the packed bytes alone.
    EXPECT_EQ(text(s.get_FontDescData(CTbFontEmbed::kToUnicodeTail)), "\r\nendstream\r\n");

    // The font program stream inflates to the subset, and Length1 gives its size.
    ASSERT_GT(s.get_FontDescLen(CTbFontEmbed::kFontFileHead), 0);
    std::string head = text(s.get_FontDescData(CTbFontEmbed::kFontFileHead));
    EXPECT_NE(head.find("/Length1 " + std::to_string(s.subset().program.size()) + "\r\n"), std::string::npos);
    // The 16 spare bytes let a program that is slightly too long unpack and show up as a
    // difference, instead of failing for lack of room.
    EXPECT_EQ(inflate(s.get_FontDescData(CTbFontEmbed::kFontFileData), s.subset().program.size() + 16),
              s.subset().program);
}

TEST(FontEmbed, DescriptorValuesFollowTheFace) {
    // The flags are sums of bits from the PDF font descriptor: 32 is nonsymbolic, 1 more is fixed
    // pitch (33), 64 more is italic (96) and 262144 more is force bold (262176).
    struct Case {
        const char* path;
        const char* flags;
        const char* capHeight;  // empty: not checked
        const char* italicAngle;
        const char* stemV;
    } cases[] = {
        {kLiberationSans, "32", "", "0", "87"},
        {kDejaVuSans, "32", "699", "0", "87"},  // OS/2 version 1: 0.7 em of 2048 units
        {kLiberationSerifItalic, "96", "", "-16", "87"},
        {kLiberationMono, "33", "", "0", "87"},
        {"/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf", "262176", "", "0", "165"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CTbFontEmbedCtl ctl("F", c.path, 0);
        ASSERT_EQ(ctl.readFontFile(), kFontOk);
        CTbFontEmbed& s = ctl.subset(0);
        ASSERT_GT(s.get_FontDescLen(CTbFontEmbed::kFontDescriptor), 0);
        std::string desc = text(s.get_FontDescData(CTbFontEmbed::kFontDescriptor));
        EXPECT_EQ(valueOf(desc, "/Flags"), c.flags);
        // An empty string has a zero as its first character, so the cap height is compared just
        // for the row that gives one.
        if (*c.capHeight) { EXPECT_EQ(valueOf(desc, "/CapHeight"), c.capHeight); }
        EXPECT_EQ(valueOf(desc, "/ItalicAngle"), c.italicAngle);
        EXPECT_EQ(valueOf(desc, "/StemV"), c.stemV);
    }
}

// A face without a glyph for the space: the first subset still numbers its glyphs in step with
// its codes, and fontTools reads the program with consistent counts.
TEST(FontEmbed, FaceWithoutSpaceGlyphStaysConsistent) {
    // A subset of our own maps only the codes 40 and up, so it has no space.
    FontFile src;
    ASSERT_EQ(src.openPath(kLiberationSans, 0), kFontOk);
    auto srcFace = std::make_shared<TrueTypeFace>();
    ASSERT_EQ(srcFace->read(src), kFontOk);
    ASSERT_EQ(srcFace->readOutlines(), kFontOk);
    FontSubset noSpace;
    // The letters take codes 40 and 41 in the new program's character map, so that face finds A
    // under the character with code 40, B under 41 and nothing under 32.
    ASSERT_EQ(buildTrueTypeSubset(*srcFace, u"AB", 40, noSpace), kFontOk);

    FontFile file;
    ASSERT_EQ(file.open(std::make_shared<const std::vector<u8>>(noSpace.program), 0), kFontOk);
    auto face = std::make_shared<TrueTypeFace>();
    ASSERT_EQ(face->read(file), kFontOk);
    ASSERT_EQ(face->readOutlines(), kFontOk);
    // A negative glyph number means that the face has no such character. The rest of the test
    // depends on this, so it stops here if a space turns up.
    ASSERT_LT(face->glyphFor(u' '), 0);

    CTbFontEmbedCtl ctl("F", "", 0);
    // The face is handed in ready-made, so the empty path is not opened and readFontFile is not
    // called.
    ctl.setFace(face);
    int obj = 0, isNew = 0;
    EXPECT_EQ(ctl.get_CID(u')', obj, 3, isNew), 41);  // the face's B
    CTbFontEmbed& s = ctl.subset(0);
    ASSERT_EQ(s.makeFontSubset(), kFontOk);
    // Two entries although one character was asked for: code 40 stays reserved for the space, and
    // index 1 belongs to code 41.
    ASSERT_EQ(s.subset().charAdvances.size(), 2u);
    EXPECT_EQ(s.subset().charAdvances[1], srcFace->hmetrics()[std::size_t(srcFace->glyphFor(u'B'))].advanceWidth);

    std::string dir = scratchDir("nospace");
    writeBytes(dir + "/f.ttf", s.subset().program);
    int rc = 0;
    // Reading each table makes fontTools parse it, and checkChecksums=2 turns a wrong checksum
    // into an error. Three glyphs are expected: the missing-glyph one, an empty one for the space
    // and the B outline. The loca table has one entry more than there are glyphs, hence the minus
    // one.
    std::string out = runPython(R"PY(
import sys
from fontTools.ttLib import TTFont
f = TTFont(sys.argv[1], checkChecksums=2)
for t in list(f.keys()):
    if t != 'GlyphOrder': f[t]
order = f.getGlyphOrder()
n = f['maxp'].numGlyphs
cmap = f['cmap'].getcmap(3, 1).cmap
ok = len(order) == n == len(f['hmtx'].metrics) == len(f['loca']) - 1 == 3
ok = ok and cmap.get(40) == order[1] and cmap.get(41) == order[2]
ok = ok and f['glyf'][order[1]].numberOfContours == 0 and f['glyf'][order[2]].numberOfContours > 0
print('OK' if ok else 'BAD %d %s %s' % (n, order, cmap))
)PY",
                                {dir + "/f.ttf"}, rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(out, "OK\n");
}

}  // namespace

namespace {

// Every subset of a document is named apart by its tag, and the same object gets the same tag
// in every run.
TEST(FontEmbed, SubsetTagsAreDistinctAndReproducible) {
    CTbFontEmbedCtl ctl("Liberation Sans", kLiberationSans, 0);
    ASSERT_EQ(ctl.readFontFile(), kFontOk);
    CTbFontEmbed& s = ctl.subset(0);
    std::set<std::string> tags;
    // One subset is renumbered again and again, so a tag must follow from the current object
    // number.
    for (int obj = 1; obj <= 20000; ++obj) {
        s.put_ObjNo(obj);
        const std::string tag = s.subsetTag();
        const bool capitals = std::all_of(tag.begin(), tag.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; });
        ASSERT_TRUE(tag.size() == 7 && capitals && tag[6] == '+') << tag;
        tags.insert(tag);
    }
    // A set drops duplicates, so its size equals the number of rounds only if no two object
    // numbers shared a tag.
    EXPECT_EQ(tags.size(), 20000u);
    s.put_ObjNo(12);
    const std::string again = s.subsetTag();
    s.put_ObjNo(13);
    EXPECT_NE(s.subsetTag(), again);
    // Going back to 12 after 13 must restore the earlier tag, which would fail if it depended on a
    // counter or on previous calls.
    s.put_ObjNo(12);
    EXPECT_EQ(s.subsetTag(), again);
}

}  // namespace
