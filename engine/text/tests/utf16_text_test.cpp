// UTF-16 output characters, columns and line breaking, with half-width units 1,600 px wide and
// full-width ones 3,200 px (1.6 M and 3.2 M layout units).
#include "engine/text/utf16_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace rpt::engine::text {
namespace {

constexpr i64 kHalf = 1'600'000;  // LU of a half-width character

std::vector<i32> breakWide(const std::u16string& text, i64 width, bool secondGeneration, bool kinsoku = false,
                           bool wordWrap = false, const TextDrawEnv& env = {}) {
    FixedAdvanceWideMeasurer m(1600, 3200, 3200);
    LineTable table{};
    const int n = secondGeneration
                      ? GetLineBytes2W(m, m, env, width, 1'000'000'000, 0, 0, {}, wordWrap, kinsoku, text.c_str(), table)
                      : GetLineBytesW(m, m, env, width, 1'000'000'000, 0, 0, {}, wordWrap, kinsoku, text.c_str(), table);
    return {table.begin(), table.begin() + n};
}

TEST(Utf16Text, ColumnCounts) {
    struct Case {
        std::u16string text;
        int columns;
    };
    const Case cases[] = {
        {u"\uFF71", 1},                  // half-width katakana
        {u"\u3042", 2},                  // hiragana
        {u"A", 1},                       // ASCII
        {u"\u00C0", 2},                  // Latin-1 letter
        {u"A\u3042\uFF71\u00FF~", 7},    // mixed
        {u"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GetColumnCountW(c.text.c_str()), c.columns);
}

TEST(Utf16Text, CopyByColumnsNeverSplitsAFullWidthUnit) {
    struct Case {
        const char* name;
        std::u16string src;
        int columns;
        std::u16string expected;
    };
    const Case cases[] = {
        {"three hiragana to 5 columns", u"\u3042\u3044\u3046", 5, u"\u3042\u3044"},
        {"full width first to 1 column", u"\u3042A", 1, u"untouched"},
        {"full width first to 0 columns", u"\u3042A", 0, u"untouched"},
        {"half width first to 0 columns", u"A\u3042", 0, u"A"},
        {"stops after the unit reaching the count", u"AB\u3042C", 4, u"AB\u3042"},
        {"whole text", u"AB", 10, u"AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char16_t dest[16] = u"untouched";
        EXPECT_EQ(CopyByColumnsW(dest, c.src.c_str(), c.columns), 0);
        EXPECT_EQ(std::u16string(dest), c.expected);
    }
}

TEST(Utf16Text, OutputCharacters) {
    const std::u16string text = u"e\u0951\u0952x\U00020BB7\u0951 \u0E33\u3042\u0951";
    // A base with two marks; a surrogate pair takes no marks; marks join whatever precedes them, a
    // blank or a kana, but are never taken for kana themselves.
    EXPECT_EQ(getOutChars(text.c_str(), 0), 3);
    EXPECT_EQ(getOutChars(text.c_str(), 3), 1);
    EXPECT_EQ(getOutChars(text.c_str(), 4), 2);
    EXPECT_EQ(getOutChars(text.c_str(), 6), 1);  // a mark after a pair is a character of its own
    EXPECT_EQ(getOutChars(text.c_str(), 7), 2);  // U+0E33 joins the blank
    EXPECT_EQ(getOutChars(text.c_str(), 9), 2);  // hiragana is no mark, but the mark after it joins
    EXPECT_EQ(GetCharNum(text.c_str(), static_cast<int>(text.size())), 6);
    // A high surrogate at the end of the text takes nothing past it.
    EXPECT_EQ(getOutChars(u"\xD842", 0), 1);
}

TEST(Utf16Text, ReversedWritingKeepsABaseBeforeItsMarks) {
    EXPECT_EQ(textNReverseW(u"ab\u0951\u0952c", 5), u"cb\u0951\u0952a");
    EXPECT_EQ(textNReverseW(u"x\U00020BB7y", 4), u"y\U00020BB7x");
    EXPECT_EQ(textNReverseW(u"abc", 2), u"ba");
    EXPECT_EQ(textNReverseW(u"abc", 10), u"cba");  // at most the text
    EXPECT_EQ(textNReverseW(u"abc", 0), u"");
    EXPECT_EQ(textNReverseW(std::u16string(600, u'a').c_str(), 513), u"");
}

TEST(Utf16Text, LineTables) {
    TextDrawEnv kinsokuLists;  // Shift-JIS lists the UTF-16 engines never read
    const char start[] = "\x81\x42", end[] = "\x81\x69";  // 。 and （
    std::memcpy(kinsokuLists.lineStartList.data(), start, 2);
    kinsokuLists.lineStartLength = 2;
    std::memcpy(kinsokuLists.lineEndList.data(), end, 2);
    kinsokuLists.lineEndLength = 2;
    const std::u16string marks = std::u16string(13, u'A') + u"e\u0951\u0952B";
    struct Case {
        const char* name;
        std::u16string text;
        i64 width;
        bool second;
        bool kinsoku;
        std::vector<i32> lines;
    };
    const Case cases[] = {
        {"a base and two marks at the line end stay together", marks, 14 * kHalf, true, false, {16, 1}},
        {"unit by unit the marks are split off", marks, 14 * kHalf, false, false, {14, 3}},
        {"a surrogate pair too wide for the line keeps both units", u"\U00020BB7\U00020BB7", kHalf, true, false,
         {2, 2}},
        {"a lone CR ends a line", u"AB\rCD", 10 * kHalf, true, false, {2, 2}},
        {"a lone CR ends a line unit by unit too", u"AB\rCD", 10 * kHalf, false, false, {2, 2}},
        {"CR LF is one line end", u"AB\r\nCD", 10 * kHalf, true, false, {2, 2}},
        {"a final lone CR stops at the end", u"AB\r", 10 * kHalf, true, false, {2}},
        {"an LF alone ends the layout", u"AB\nCD", 10 * kHalf, true, false, {2}},
        {"empty paragraphs", u"\r\n\r", 10 * kHalf, true, false, {0, 0}},
        {"kinsoku on breaks as kinsoku off", u"\u3042\u3044\uFF08\u3046\u3048", 6 * kHalf, true, true, {3, 2}},
        {"kinsoku on breaks as kinsoku off (full stop)", u"\u3042\u3044\u3046\u3002", 6 * kHalf, false, true,
         {3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(breakWide(c.text, c.width, c.second, c.kinsoku, false, kinsokuLists), c.lines);
    }
}

TEST(Utf16Text, WordWrapMovesTheWholeWord) {
    EXPECT_EQ(breakWide(u"ab cdef", 6 * kHalf, true, false, true), (std::vector<i32>{3, 4}));
    EXPECT_EQ(breakWide(u"abcdefgh", 3 * kHalf, true, false, true), (std::vector<i32>{3, 3, 2}));
    EXPECT_EQ(breakWide(u"ab-cdef", 5 * kHalf, false, false, true), (std::vector<i32>{3, 4}));
}

// The combining table against the Unicode character database of the machine's Python: every
// table entry is a non-spacing or spacing mark except two Lo vowels, and the marks of its span that
// the table leaves out are those listed (newer and less common marks).
TEST(Utf16Text, CombiningTableAgainstUnicodeData) {
    constexpr int kFirst = 0x0591, kLast = 0x18A9;
    const std::string script = "import unicodedata,sys\n"
                               "sys.stdout.write(''.join('1' if unicodedata.category(chr(u)) in ('Mn','Mc') "
                               "else '0' for u in range(" + std::to_string(kFirst) + "," + std::to_string(kLast + 1) +
                               ")))\n";
    FILE* p = popen(("python3 -c \"" + script + "\"").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string marks;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) marks.append(buf, n);
    ASSERT_EQ(pclose(p), 0);
    ASSERT_EQ(marks.size(), static_cast<std::size_t>(kLast - kFirst + 1));

    const std::set<int> tableOnly = {0x0E33, 0x0EB3};  // THAI SARA AM, LAO VOWEL SIGN AM (Lo)
    const std::vector<std::pair<int, int>> leftOut = {
        {0x0616, 0x061A}, {0x065F, 0x065F}, {0x07EB, 0x07F3}, {0x07FD, 0x07FD}, {0x0816, 0x0819}, {0x081B, 0x0823},
        {0x0825, 0x0827}, {0x0829, 0x082D}, {0x0859, 0x085B}, {0x0898, 0x089F}, {0x08CA, 0x08E1}, {0x08E3, 0x0900},
        {0x093A, 0x093B}, {0x094E, 0x094F}, {0x0955, 0x0957}, {0x09FE, 0x09FE}, {0x0A51, 0x0A51}, {0x0A75, 0x0A75},
        {0x0AFA, 0x0AFF}, {0x0B44, 0x0B44}, {0x0B55, 0x0B55}, {0x0B62, 0x0B63}, {0x0C00, 0x0C00}, {0x0C04, 0x0C04},
        {0x0C3C, 0x0C3C}, {0x0C62, 0x0C63}, {0x0C81, 0x0C81}, {0x0CE2, 0x0CE3}, {0x0D00, 0x0D01}, {0x0D3B, 0x0D3C},
        {0x0D44, 0x0D44}, {0x0D62, 0x0D63}, {0x0D81, 0x0D81}, {0x0DD2, 0x0DD3}, {0x0F8D, 0x0F8F}, {0x0FC6, 0x0FC6},
        {0x102B, 0x103E}, {0x1056, 0x1059}, {0x105E, 0x1060}, {0x1062, 0x1064}, {0x1067, 0x106D}, {0x1071, 0x1074},
        {0x1082, 0x108D}, {0x108F, 0x108F}, {0x109A, 0x109D}, {0x135D, 0x135F}, {0x1712, 0x1715}, {0x1732, 0x1734},
        {0x1752, 0x1753}, {0x1772, 0x1773}, {0x17B4, 0x17B5}, {0x17D3, 0x17D3}, {0x180B, 0x180D}, {0x180F, 0x180F},
        {0x1885, 0x1886},
    };
    auto listed = [&](int u) {
        for (auto [a, b] : leftOut)
            if (u >= a && u <= b) return true;
        return false;
    };
    for (int u = kFirst; u <= kLast; ++u) {
        const bool mark = marks[static_cast<std::size_t>(u - kFirst)] == '1';
        const bool table = isCombiningUnit(static_cast<char16_t>(u));
        const bool expected = (mark && !listed(u)) || tableOnly.count(u) != 0;
        EXPECT_EQ(table, expected) << std::hex << "U+" << u << (mark ? " is a mark" : " is no mark");
    }
    // Outside the span: common Latin accents and kana are never joined.
    EXPECT_FALSE(isCombiningUnit(0x0301));
    EXPECT_FALSE(isCombiningUnit(0x3099));
    EXPECT_FALSE(isCombiningUnit(u'A'));
}

}  // namespace
}  // namespace rpt::engine::text
