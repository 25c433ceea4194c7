// Measuring and breaking Shift-JIS text: width fitting, line-start and line-end rules, English word
// wrap and line tables, over a job whose device font has fixed metrics: a half-width character is
// 10 text units wide (10000 scaled units), a full-width one 20.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "report/drawtext.h"

using namespace rpt::report;

namespace {

// Shift-JIS forms of the characters the cases use.
const std::string A = "\x82\xa0";     // あ
const std::string I = "\x82\xa2";     // い
const std::string MARU = "\x81\x42";  // 。
const std::string OPEN = "\x81\x69";  // （

class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        auto& d = job_.device;
        std::memset(&d.metrics, 0, sizeof d.metrics);
        d.metrics.cellHeight = 30;
        for (auto& style : d.metrics.advance) {
            style[0] = 10;
            style[1] = 20;
        }
        d.size = 500;  // advances are per 50 points
        d.pitch = 100;
        d.styleIndex = 0;
    }
    void lists(const std::string& lineStart, const std::string& lineEnd) {
        std::memcpy(params_.headList, lineStart.data(), lineStart.size());
        params_.headListLength = static_cast<int>(lineStart.size());
        std::memcpy(params_.tailList, lineEnd.data(), lineEnd.size());
        params_.tailListLength = static_cast<int>(lineEnd.size());
    }
    std::vector<int> lines(const std::string& text, std::int64_t width, std::int64_t indent = 0, bool wrap = false,
                           bool kinsoku = false, BreakRules rules = {}) {
        std::vector<int> table(kMaxLines, -1);
        const int n = GetLineBytes(job_, params_, width, width, 0, indent, 0, 0, wrap, kinsoku, 1, text.c_str(),
                                   table.data(), rules);
        table.resize(static_cast<std::size_t>(n));
        return table;
    }

    RuntimeJob job_;
    DrawState params_;
};

TEST_F(Layout, WidthFittingCountsSpacingBetweenCharactersOnly) {
    struct Case {
        std::int64_t available;
        bool strict;
        int bytes;
    } cases[] = {
        {34000, false, 3},  // the third character reaches 34000 exactly and stays
        {33999, false, 2},
        {36001, false, 3},  // all fit and the text ends
        {34000, true, 2},   // the newer records move an exact fit to the next line
        {0, false, 1},      // a line always holds one character
        {0, true, 1},
    };
    for (const Case& c : cases) {
        BreakRules rules;
        rules.strict = c.strict;
        EXPECT_EQ(GetByteByWidth(job_, "abc", c.available, 2000, false, 1, rules), c.bytes)
            << c.available << (c.strict ? " strict" : "");
    }
    EXPECT_EQ(GetByteByWidth(job_, "\r\nab", 50000, 0, false, 1), 0);
    EXPECT_EQ(GetByteByWidth(job_, (A + I).c_str(), 30000, 0, false, 1), 2);  // full-width: 20000 each
    // Measured by height (30 units a character) where the writing turns the characters.
    EXPECT_EQ(GetByteByWidth(job_, "abc", 61000, 0, true, 1), 2);
}

TEST_F(Layout, LineStartAndLineEndRulesMoveTheBreakByOneCharacter) {
    lists(MARU, OPEN);
    const std::string t1 = A + MARU + I;            // break before 。: it hangs on the line
    const std::string t2 = A + OPEN + I;            // break after （: い is pulled up
    const std::string t3 = A + OPEN + MARU;         // both lists match: one character is added
    const std::string t4 = A + I;                   // nothing listed
    EXPECT_EQ(KinsokuShori(params_, t1.c_str(), 2), 2) << "the first character of a line never moves the break";
    EXPECT_EQ(KinsokuShori(params_, (I + t1).c_str(), 4), 6);
    EXPECT_EQ(KinsokuShori(params_, t2.c_str(), 4), 6);
    EXPECT_EQ(KinsokuShori(params_, t3.c_str(), 4), 6);
    EXPECT_EQ(KinsokuShori(params_, t4.c_str(), 2), 2);
    EXPECT_EQ(KinsokuShori(params_, "ab\r\ncd", 2), 2);
    // Single-byte list entries match single-byte characters only.
    lists(".", "");
    EXPECT_EQ(KinsokuShori(params_, "ab.c", 2), 3);
    EXPECT_EQ(KinsokuShori(params_, "abxc", 2), 2);
}

TEST_F(Layout, KinsokuInTheLineTable) {
    lists(MARU, "");
    const std::string text = A + MARU + I;
    // Lines of one character: a break after the first character of a line never moves.
    EXPECT_EQ(lines(text, 0, 0, false, true), (std::vector<int>{2, 2, 2}));
    // Two characters fit a line of 40000: the 。 after them hangs on the line.
    const std::string longer = I + text;
    EXPECT_EQ(lines(longer, 40000, 0, false, true), (std::vector<int>{6, 2}));
    EXPECT_EQ(lines(longer, 40000, 0, false, false), (std::vector<int>{4, 4}));
}

TEST_F(Layout, WordWrapMovesWholeWordsToTheNextLine) {
    struct Case {
        const char* text;
        int breakAt;
        int result;
    } cases[] = {
        {"abc defgh", 8, 4},    // abc and its blank stay, defgh moves
        {"abcdefgh", 7, 7},     // one word fills the line: it is split
        {"well-known", 8, 5},   // a hyphen ends a word
        {"abc defgh", 3, 3},    // the break is at a blank
        {"abc defgh", 4, 4},    // the break is at a word start
        {"ab", 2, 2},           // the end of the text
    };
    for (const Case& c : cases) EXPECT_EQ(EngWordLap(c.text, c.breakAt), c.result) << c.text;
    // Through the line table: 8 characters fit a line of 80000.
    EXPECT_EQ(lines("abc defgh", 80000, 0, true), (std::vector<int>{4, 5}));
    // Half-width katakana are no word bytes.
    EXPECT_EQ(WordCheck("\xb1\xb2", 1), 0);
    EXPECT_EQ(WordCheck((A + "b").c_str(), 1), 0) << "a trail byte is no word byte";
}

TEST_F(Layout, LineTablesFollowTheLineBreaksOfEachGeneration) {
    BreakRules second;
    second.strict = true;
    second.lfBreaks = false;
    struct Case {
        std::string text;
        bool secondGeneration;
        std::vector<int> table;
    } cases[] = {
        {"\r\nab", false, {0, 2}},
        {"ab\r\n\ncd", false, {2, 0, 2}},
        {"ab\ncd", false, {2, 2}},
        {"ab\ncd", true, {2}},            // a lone LF ends the newer layout
        {"ab\r\ncd", true, {2, 2}},
        {"ab\r", false, {2}},             // a final CR ends the text
        {"ab\r", true, {2}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lines(c.text, 100000, 0, false, false, c.secondGeneration ? second : BreakRules{}), c.table)
            << (c.secondGeneration ? "second: " : "first: ") << c.text;
    }
}

TEST_F(Layout, IndentShortensFirstOrContinuationLines) {
    const std::string text(10, 'a');  // 10000 scaled units each
    EXPECT_EQ(lines(text, 50000), (std::vector<int>{5, 5}));
    EXPECT_EQ(lines(text, 50000, 20000), (std::vector<int>{3, 5, 2}));
    EXPECT_EQ(lines(text, 50000, -20000), (std::vector<int>{5, 3, 2}));
    // A new paragraph takes the positive indent again.
    EXPECT_EQ(lines("aaaa\naaaa", 30000, 10000), (std::vector<int>{2, 2, 2, 2}));
}

TEST_F(Layout, LineTableStopsAtAThousandLines) {
    const std::string text(1500, '\n');
    EXPECT_EQ(lines(text, 50000).size(), static_cast<std::size_t>(kMaxLines));
}

TEST_F(Layout, CharacterTests) {
    EXPECT_EQ(checkVerticalChar("\x81\x5b"), 0);  // ー
    EXPECT_EQ(checkVerticalChar("\x81\x5c"), 3);  // ―
    EXPECT_EQ(checkVerticalChar(MARU.c_str()), 2);
    EXPECT_EQ(checkVerticalChar(OPEN.c_str()), 1);
    EXPECT_EQ(CheckLeadByte((A + "b").c_str(), 1), 0);
    EXPECT_EQ(CheckLeadByte((A + "b").c_str(), 0), 1);
    EXPECT_EQ(CheckLeadByte("\x82\x82\x82", 2), 1) << "the second 0x82 is a trail byte, the third a lead";
    EXPECT_EQ(CheckLeadByte("a", -1), 0);
    EXPECT_EQ(checkAnkCount(("ab" + A + "c").c_str(), 5), 3);
    EXPECT_EQ(GetSpace25(("ab" + A + "c").c_str(), 5), 2);
    EXPECT_EQ(checkAnkKanjiKubun(""), 0);
    EXPECT_EQ(checkAnkKanjiKubun((A + "x").c_str()), 3);
    EXPECT_EQ(IsSjisGaiji("\xf0\x40"), 1);
    EXPECT_EQ(IsSjisGaiji("\xef\x40"), 0);
}

TEST_F(Layout, UnderlineKinds) {
    struct Case {
        int kind, result, style, width;
    } cases[] = {{0, 0, 5, 0}, {1, 0, 1, 0}, {4, 0, 4, 0}, {6, 0, 0, 0}, {7, 0, 0, 50}, {0x107, 0, 0, 50}};
    for (const Case& c : cases) {
        int width = -9, style = -9;
        EXPECT_EQ(GetUnderLineInfo(c.kind, &width, &style), c.result);
        EXPECT_EQ(style, c.style) << c.kind;
        EXPECT_EQ(width, c.width) << c.kind;
    }
    int width = -9, style = -9;
    EXPECT_EQ(GetUnderLineInfo(8, &width, &style), -1);
    EXPECT_EQ(width, -9);
    EXPECT_EQ(style, -9);
}

TEST_F(Layout, ReversalKeepsPairsTogether) {
    EXPECT_EQ(textNReverse(("a" + A + "b").c_str(), 4), "b" + A + "a");
    EXPECT_EQ(textNReverse(("a" + A).c_str(), 2), A + "a") << "a pair across the count stays whole";
    EXPECT_EQ(textNReverse("abc", 0), "");
    EXPECT_EQ(textNReverse(std::string(513, 'x').c_str(), 513), "");
    EXPECT_EQ(textNReverse("abc", 99), "cba");
}

TEST_F(Layout, TextsEndBeforeAFinalCrOrLoneLeadByte) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"ab\r", "ab"},
        {"ab\x82", "ab"},
        {"ab\r\r", "ab"},
        {"a" + A, "a" + A},
        {std::string("a\0b", 3), "a"},
        {"\x82\r", "\x82\r"},  // the CR is the pair's trail byte
        {"\r\n", "\r\n"},
    };
    for (const Case& c : cases) {
        std::string t = c.in;
        terminateText(t);
        EXPECT_EQ(t, c.out);
    }
}

TEST_F(Layout, TurningAboutTheCentre) {
    std::int64_t x = 0, y = 0;
    GetMarginByFontAngle(0, 0, 20, 30, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    GetMarginByFontAngle(90, 0, 20, 30, &x, &y);
    // hx = 10, hy = 15: x = 1000 (10 - 10 cos + 15 sin), y = 1000 (10 sin + 15 cos - 15)
    EXPECT_NEAR(static_cast<double>(x), 25000, 2);
    EXPECT_NEAR(static_cast<double>(y), -5000, 2);
    std::int64_t dx = 0, dy = 0;
    g_subRotateFont(10, 0, 90, &dx, &dy);
    EXPECT_EQ(dx, -9);  // 10 cos(t) - 10 with pi taken as 3.14159 is just above -10
    EXPECT_EQ(dy, -9);
}

}  // namespace
