// Line breaking over fixed advances: single-byte characters 10 px wide, double-byte ones 20 px, all
// 30 px high, so at 10 points a single-byte character takes 10,000 layout units.
#include "engine/text/line_breaking.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>


namespace rpt::engine::text {
namespace {

// Shift-JIS characters used below.
const std::string A = "\x82\xA0";       // あ
const std::string I = "\x82\xA2";       // い
const std::string U = "\x82\xA4";       // う
const std::string E = "\x82\xA6";       // え
// The trail byte 0x69 is also the letter i, which the kinsoku list test uses to catch matching by
// single bytes.
const std::string Open = "\x81\x69";    // （
const std::string Period = "\x81\x42";  // 。

// List lengths count bytes, so a double-byte character adds 2. The copies are not bounded here: a
// list must fit its array, and the longest one used is 192 bytes.
TextDrawEnv kinsokuEnv(const std::string& lineStart, const std::string& lineEnd) {
    TextDrawEnv env;
    std::memcpy(env.lineStartList.data(), lineStart.data(), lineStart.size());
    env.lineStartLength = static_cast<i32>(lineStart.size());
    std::memcpy(env.lineEndList.data(), lineEnd.data(), lineEnd.size());
    env.lineEndLength = static_cast<i32>(lineEnd.size());
    return env;
}

struct Case {
    const char* name;
    std::string text;
    i64 width;
    i64 pitch;
    i64 indent;
    bool wordWrap;
    bool kinsoku;
    std::vector<i32> lines;
};

// Lays the text out with one measurer in both roles and returns the filled part of the line table,
// in bytes per line. A full stop and ) may not begin a line, and the two opening brackets may not
// end one.
std::vector<i32> breakLines(const std::string& text, i64 width, i64 pitch, i64 indent, bool wordWrap, bool kinsoku,
                            const TextLayoutStyle& style = {}, i64 height = 1'000'000) {
    FixedAdvanceMeasurer m(10, 20, 30);
    const TextDrawEnv env = kinsokuEnv(Period + ")", Open + "(");
    LineTable table{};
    const int n = GetLineBytes(m, m, env, width, height, pitch, indent, style, wordWrap, kinsoku, text.c_str(), table);
    return {table.begin(), table.begin() + n};
}

TEST(LineBreaking, LineTableEdgeCases) {
    const Case cases[] = {
        {"empty text", "", 50000, 0, 0, false, false, {}},
        {"two empty paragraphs", "\r\n\r\n", 50000, 0, 0, false, false, {0, 0}},
        {"exact fit keeps its character", "ABCDE", 30000, 0, 0, false, false, {3, 2}},
        {"exact fit with pitch: S + P x n = L", "ABCDE", 25000, 5000, 0, false, false, {2, 2, 1}},
        {"no room for one more pitch ends the line", "ABCDE", 29000, 5000, 0, false, false, {2, 2, 1}},
        {"negative pitch packs more", "ABCDEFG", 30000, -5000, 0, false, false, {5, 2}},
        {"lone LF ends the layout", "AB\nCD", 50000, 0, 0, false, false, {2}},
        {"text starting with LF lays out nothing", "\nAB", 50000, 0, 0, false, false, {}},
        {"double-byte character wider than the line", A + A, 5000, 0, 0, false, false, {2, 2}},
        {"single-byte character wider than the line", "AB", 5000, 0, 0, false, false, {1, 1}},
        {"lead byte at the end stands alone", "A\x82", 50000, 0, 0, false, false, {2}},
        {"kinsoku pulls the character after an opening bracket", A + I + Open + U + E, 60000, 0, 0, false, true,
         {8, 2}},
        {"without kinsoku the bracket ends the line", A + I + Open + U + E, 60000, 0, 0, false, false, {6, 4}},
        {"kinsoku hangs a full stop", A + I + U + Period + E, 60000, 0, 0, false, true, {8, 2}},
        {"one double-byte character is never extended", Open + A, 20000, 0, 0, false, true, {2, 2}},
        {"word wrap moves the whole word", "ab cdef", 60000, 0, 0, true, false, {3, 4}},
        {"a word from the line start is broken", "abcdefgh", 30000, 0, 0, true, false, {3, 3, 2}},
        {"a word from position 1 is broken", " abcdef", 30000, 0, 0, true, false, {3, 3, 1}},
        {"a hyphen is a break point", "ab-cdef", 50000, 0, 0, true, false, {3, 4}},
        {"kinsoku twice, then word wrap", "xy a((bc", 50000, 0, 0, true, true, {3, 5}},
        {"kinsoku once without word wrap", "xy a((bc", 50000, 0, 0, false, true, {6, 2}},
        {"positive indent narrows each paragraph's first line", "ABCDEFGHIJ\r\nABCDEF", 40000, 0, 10000, false,
         false, {3, 4, 3, 3, 3}},
        {"negative indent narrows the following lines", "ABCDEFGHIJ\r\nABCDEF", 40000, 0, -10000, false, false,
         {4, 3, 3, 4, 2}},
        {"no indent", "ABCDEFGHIJ\r\nABCDEF", 40000, 0, 0, false, false, {4, 4, 2, 4, 2}},
        {"a final lone CR ends the text", "AB\r", 50000, 0, 0, false, false, {2}},
        {"a lone CR keeps the byte after it", "AB\rCD", 50000, 0, 0, false, false, {2, 2}},
        {"a CR at the start is an empty paragraph", "\r\nAB", 50000, 0, 0, false, false, {0, 2}},
    };
    // Kinsoku lengthens a line past the width: three double-byte characters fill 60,000, and the
    // bracket at the end pulls in a fourth, making 8 bytes and 80,000 units. Word wrap shortens
    // it: six characters of "ab cdef" fit, but the line goes back to the 3 that end with the
    // blank.
    for (const Case& c : cases)
        EXPECT_EQ(breakLines(c.text, c.width, c.pitch, c.indent, c.wordWrap, c.kinsoku), c.lines) << c.name;
}

TEST(LineBreaking, StopsAtTheThousandthLine) {
    // One character fits a line, so this text needs one line more than the table holds.
    const std::vector<i32> lines = breakLines(std::string(1001, 'A'), 10000, 0, 0, false, false);
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(kMaxLines));
    EXPECT_EQ(breakLines(std::string(1001 * 2, '\r'), 10000, 0, 0, false, false).size(),
              static_cast<std::size_t>(kMaxLines));
}

// The style's numbers are the size in tenths of a point, the writing direction and the character
// angle.
TEST(LineBreaking, DirectionAngleAndSizeChooseTheMeasure) {
    // 30 px heights, 10 px widths: vertical writing runs along the height limit and the heights.
    EXPECT_EQ(breakLines("ABCD", 1'000'000, 0, 0, false, false, {100, 1, 0}, 60000), (std::vector<i32>{2, 2}));
    // Turned characters on a horizontal line run along their heights.
    EXPECT_EQ(breakLines("ABCD", 60000, 0, 0, false, false, {100, 0, 90}), (std::vector<i32>{2, 2}));
    // Turned characters on a vertical line run along their widths.
    EXPECT_EQ(breakLines("ABCD", 1'000'000, 0, 0, false, false, {100, 3, 270}, 20000), (std::vector<i32>{2, 2}));
    // Sizes above 50 and 100 points are measured at half and a quarter scale.
    EXPECT_EQ(breakLines("ABCD", 40000, 0, 0, false, false, {500, 0, 0}), (std::vector<i32>{4}));
    // The limit itself still belongs to the smaller scale: 500 measures in full, 501 at half, so
    // the 10 px found count as 20,000 units and two characters fit. At 1001 they count as 40,000
    // and a line holds one.
    EXPECT_EQ(breakLines("ABCD", 40000, 0, 0, false, false, {501, 0, 0}), (std::vector<i32>{2, 2}));
    EXPECT_EQ(breakLines("ABCD", 40000, 0, 0, false, false, {1001, 0, 0}), (std::vector<i32>{1, 1, 1, 1}));
}

TEST(LineBreaking, PrinterOutputMeasuresOnTheTarget) {
    FixedAdvanceMeasurer target(20, 40, 30), reference(10, 20, 30);
    LineTable table{};
    // Kinds 2 and 9 take 20 px a character from the target, so ABCD needs 80,000 and breaks in
    // two. Kinds 0 and 1 take 10 px from the reference, and it fits one line of 40,000 exactly.
    for (const auto& [kind, lines] : {std::pair{2, 2}, std::pair{9, 2}, std::pair{0, 1}, std::pair{1, 1}}) {
        TextDrawEnv env;
        env.outputKind = kind;
        EXPECT_EQ(GetLineBytes(target, reference, env, 40000, 40000, 0, 0, {}, false, false, "ABCD", table), lines)
            << "output kind " << kind;
    }
}

TEST(LineBreaking, CharacterTests) {
    // A byte's role depends on the bytes before it, so the text has to be read from its start: of
    // these four equal bytes, 0 and 2 lead while 1 and 3 trail.
    const char* pairs = "\x81\x81\x81\x81";  // ＝＝: every byte is a lead byte
    EXPECT_EQ(CheckLeadByte(pairs, 0), 1);
    EXPECT_EQ(CheckLeadByte(pairs, 1), 0);
    EXPECT_EQ(CheckLeadByte(pairs, 2), 1);
    EXPECT_EQ(CheckLeadByte(pairs, 3), 0);
    EXPECT_EQ(CheckLeadByte(pairs, -1), 0);
    EXPECT_EQ(CheckLeadByte("a", 5), 0) << "a position past the end";

    const std::string mixed = "a-b c\x82\x60";  // Ａ has an ASCII trail byte
    EXPECT_EQ(WordCheck(mixed.c_str(), 0), 1);
    EXPECT_EQ(WordCheck(mixed.c_str(), 1), 0);
    EXPECT_EQ(WordCheck(mixed.c_str(), 3), 0);
    EXPECT_EQ(WordCheck(mixed.c_str(), 6), 0) << "the trail byte of a pair";
    EXPECT_EQ(WordCheck(mixed.c_str(), -1), 0);

    EXPECT_EQ(checkAnkCount(("a" + A + "b").c_str(), 4), 2);
    EXPECT_EQ(checkAnkCount(("a" + A + "b").c_str(), 100), 2) << "stops at the NUL";
}

TEST(LineBreaking, KinsokuListsMatchWholeCharacters) {
    // A double-byte list entry whose trail byte equals the single byte does not match it.
    EXPECT_EQ(KinsokuShori(kinsokuEnv("", Open.c_str()), "xiz", 2), 2);
    // The last argument is the line's length in bytes, and the result is that length with any
    // pulled character added: the line ends with i, so z joins it and 2 becomes 3.
    EXPECT_EQ(KinsokuShori(kinsokuEnv("", "i"), "xiz", 2), 3);
    // A lead byte at the end of a list stands for itself, as does one at the end of the text.
    EXPECT_EQ(KinsokuShori(kinsokuEnv("\x81", ""), "xy\x81", 2), 3);
    // No pull at a line end.
    EXPECT_EQ(KinsokuShori(kinsokuEnv("", "("), "x(\r\n", 2), 2);
    EXPECT_EQ(KinsokuShori(kinsokuEnv("", "("), "x(\n", 2), 2);
    // Lengths outside the lists' arrays are cut to them.
    TextDrawEnv bad = kinsokuEnv(std::string(192, ')'), "");
    // 100,000 is cut to the size of the array and -5 counts as an empty list. The ) at position 2
    // is then found in the first list and hangs on the line.
    bad.lineStartLength = 100000;
    bad.lineEndLength = -5;
    EXPECT_EQ(KinsokuShori(bad, "ab)", 2), 3);
}

TEST(LineBreaking, MeasuresPerCharacter) {
    FixedAdvanceMeasurer m(10, 20, 30);
    const std::string text = "a" + A;
    i32 w = 0, h = 0;
    EXPECT_EQ(GetFontSize(m, text.c_str(), 3, &w, &h, {}), 0);
    // Both dimensions are summed over characters, not bytes: 10 + 20 wide and 30 + 30 high. At
    // size 1001 the results are four times as large.
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 60);
    GetFontSize(m, text.c_str(), 3, &w, &h, {1001, 0, 0});
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 240);
    // The flag chooses heights instead of widths, and the result is in layout units, here 1,000 to
    // a pixel.
    EXPECT_EQ(GetTextPixels(m, text.c_str(), 3, false, {}), 30000);
    EXPECT_EQ(GetTextPixels(m, text.c_str(), 3, true, {}), 60000);
    EXPECT_EQ(GetTextPixels(m, text.c_str(), 0, false, {}), 0);
    EXPECT_EQ(GetTextPixels(m, text.c_str(), -4, false, {}), 0);
}

TEST(LineBreaking, LongParagraphWithLargePitch) {
    // P x n passes 32 bits long before the paragraph ends; the sums run in 64 bits.
    const std::string text(40000, 'A');
    EXPECT_EQ(breakLines(text, 1'000'000'000'000, -200'000'000, 0, false, false), (std::vector<i32>{40000}));
    // Twenty characters take 200,000 + 19 x 100,000,000 = 1,900,200,000 and fit; the twenty-first
    // would pass 2,000,000,000.
    EXPECT_EQ(breakLines(text, 2'000'000'000, 100'000'000, 0, false, false).front(), 20);
}

}  // namespace
}  // namespace rpt::engine::text
