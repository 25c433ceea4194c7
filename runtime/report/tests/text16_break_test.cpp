// UTF-16 layout without a device: output characters, fitting, line-start and line-end rules,
// English word wrap, paragraphs, reversal and the placement corrections of the line drawer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "report/drawtext2w.h"
#include "report/job.h"

using namespace rpt::report;
using rpt::model::Text2Record;

namespace {

constexpr std::int64_t kHalf = 1600 * 1000;  // layout length of a half-width unit at 10 points

// A job whose font measures half-width units 5 points and full-width ones 10 points wide, 10 high.
class Break16 : public ::testing::Test {
protected:
    void SetUp() override {
        auto& d = job_.device;
        d.metrics = {};
        d.metrics.cellHeight = 16000;
        for (auto& style : d.metrics.advance) style[0] = 8000, style[1] = 16000;
        d.size = 100;
        d.pitch = 100;
        refreshDrawState(job_);
        std::memset(&record_, 0, sizeof record_);
        record_.fontSize = 100;
        record_.widthRatio = 100;
        record_.charPitch = 128;
        record_.linePitch = 128;
    }
    // Unit counts of the lines of `text` in a line of `length`.
    std::vector<int> split(const std::u16string& text, std::int64_t length, bool wordWrap, bool kinsoku,
                           std::int64_t indent = 0) {
        std::vector<int> table(kMaxLines16);
        const int n = GetLineBytes2W(job_, job_.draw, length, length, 0, indent, record_, wordWrap, kinsoku,
                                     text.c_str(), table.data());
        table.resize(static_cast<std::size_t>(n));
        return table;
    }
    RuntimeJob job_;
    Text2Record record_;
};

TEST(OutputChars16, UnitsOfEachOutputCharacter) {
    struct Case {
        std::u16string text;
        std::vector<int> units;  // units of the output characters in order
    } cases[] = {
        {u"AB", {1, 1}},
        {u"\xD842\xDFB7x", {2, 1}},          // a surrogate pair is one character
        {u"e\x0951\x0952" "f", {3, 1}},      // a letter keeps its marks
        {u"\x05D0\x05B8\x05BC", {3}},        // Hebrew letter with two points
        {u"A\x0300", {1, 1}},                // U+0300 is not in the table of marks
        {u"\x0E01\x0E31\x0E48", {3}},        // Thai consonant with vowel and tone marks
        {u"a\x0591" "b", {2, 1}},
        {u"\xD842", {1}},                    // a high surrogate before the terminator stands alone
        {u"\xD842\x0951", {2}},              // a pair takes no marks: the second unit is its partner
    };
    for (const Case& c : cases) {
        std::vector<int> got;
        for (int i = 0; i < static_cast<int>(c.text.size());) {
            got.push_back(getOutChars(c.text.c_str(), i));
            i += got.back();
        }
        EXPECT_EQ(got, c.units) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(GetCharNum(c.text.c_str(), static_cast<int>(c.text.size())), static_cast<int>(c.units.size()));
    }
}

TEST(OutputChars16, ClassesOfUnits) {
    EXPECT_EQ(isFullWidth16(u'A'), 0);
    EXPECT_EQ(isFullWidth16(0xFF61), 0);
    EXPECT_EQ(isFullWidth16(0xFF9F), 0);
    EXPECT_EQ(isFullWidth16(0x007F), 1);
    EXPECT_EQ(isFullWidth16(0x3042), 1);
    EXPECT_EQ(checkVerticalCharW(0x3002), 2);
    EXPECT_EQ(checkVerticalCharW(0xFF0E), 2);
    EXPECT_EQ(checkVerticalCharW(0x2015), 3);
    EXPECT_EQ(checkVerticalCharW(0xFF1A), 1);
    EXPECT_EQ(checkVerticalCharW(0x301C), 1);
    EXPECT_EQ(checkVerticalCharW(0x3042), 0);
    EXPECT_EQ(IsUnicodeGaiji(0xE000), 1);
    EXPECT_EQ(IsUnicodeGaiji(0xF8FF), 1);
    EXPECT_EQ(IsUnicodeGaiji(0xF900), 0);
    const std::u16string w = u" ,-.";
    EXPECT_EQ(WordCheckW(w.c_str(), 0), 0);
    EXPECT_EQ(WordCheckW(w.c_str(), 1), 1);
    EXPECT_EQ(WordCheckW(w.c_str(), 2), 0);
    EXPECT_EQ(WordCheckW(w.c_str(), 3), 1);
}

TEST(OutputChars16, ReversalKeepsMarksAndPairs) {
    EXPECT_EQ(textNReverseW(u"XYZ", 3), u"ZYX");
    EXPECT_EQ(textNReverseW(u"ae\x0951z", 4), u"ze\x0951" "a");
    EXPECT_EQ(textNReverseW(u"a\xD842\xDFB7" "b", 4), u"b\xD842\xDFB7" "a");
    EXPECT_EQ(textNReverseW(u"ABCD", 2), u"BA");
}

TEST_F(Break16, FittingAndParagraphs) {
    struct Case {
        const char* what;
        std::u16string text;
        std::int64_t length;
        bool wordWrap;
        std::vector<int> lines;
    } cases[] = {
        // Two words in a line one letter too narrow: word wrap breaks before the second word.
        {"word wrap", u"AB CD", 4 * kHalf, true, {3, 2}},
        {"no word wrap", u"AB CD", 4 * kHalf, false, {4, 1}},
        {"a word from the line start is cut", u"ABCDEF", 4 * kHalf, true, {4, 2}},
        {"CR LF, CR LF: an empty line between", u"A\r\n\r\nB", 10 * kHalf, false, {1, 0, 1}},
        {"a lone LF ends the text", u"A\nB", 10 * kHalf, false, {1}},
        {"a character wider than the line", u"\x3042\x3042", kHalf, false, {1, 1}},
        {"a surrogate pair is never split", u"A\xD842\xDFB7" "B", 2 * kHalf, false, {1, 2, 1}},
        {"a letter and its marks are never split", u"Ae\x0951\x0952", 2 * kHalf, false, {1, 3}},
        {"exactly full line", u"ABCD", 4 * kHalf, false, {4}},
        {"empty text", u"", 4 * kHalf, false, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(split(c.text, c.length, c.wordWrap, false), c.lines) << c.what;
}

TEST_F(Break16, LineStartAndLineEndRules) {
    auto& s = job_.draw;
    s.tailList16[0] = u'(';
    s.tailListLength16 = 1;
    s.headList16[0] = u')';
    s.headList16[1] = u'.';
    s.headListLength16 = 2;
    // The unit before the break is compared with both lists; the unit at the break is not.
    EXPECT_EQ(KinsokuShoriW(s, u"AB(CD", 3), 4);
    EXPECT_EQ(KinsokuShoriW(s, u"ABC)D", 3), 3);
    EXPECT_EQ(KinsokuShoriW(s, u"AB.)D", 3), 4);
    EXPECT_EQ(KinsokuShoriW(s, u"A(", 1), 1);        // a break at 1 stays
    EXPECT_EQ(KinsokuShoriW(s, u"AB(\r", 3), 3);     // CR at the break
    EXPECT_EQ(KinsokuShoriW(s, u"AB(\xD842\xDFB7", 3), 5);  // the pair at the break comes whole

    // A line that would end after an opening bracket takes one more unit.
    EXPECT_EQ(split(u"AB(CDE", 3 * kHalf, false, true), (std::vector<int>{4, 2}));
    // With word wrap the rules run twice: two listed units in a row move the break two units.
    EXPECT_EQ(split(u"ABC((DE", 4 * kHalf, true, true), (std::vector<int>{6, 1}));
    EXPECT_EQ(split(u"ABC((DE", 4 * kHalf, false, true), (std::vector<int>{5, 2}));
}

TEST_F(Break16, EnglishWordWrap) {
    EXPECT_EQ(EngWordLapW(u"ab cd", 4), 3);
    EXPECT_EQ(EngWordLapW(u"ab cd", 3), 3);    // the break already starts a word
    EXPECT_EQ(EngWordLapW(u"ab-cd", 4), 3);    // hyphen is not a word unit
    EXPECT_EQ(EngWordLapW(u"abcd", 3), 3);     // a word from the line start stays cut
    EXPECT_EQ(EngWordLapW(u"a bcd", 3), 2);    // back to the word's first unit
    EXPECT_EQ(EngWordLapW(u" bcd", 3), 3);     // a word from the second unit stays cut
    EXPECT_EQ(EngWordLapW(u"ab", 2), 2);       // terminator at the break
}

TEST_F(Break16, NegativeIndentShortensTheFollowingLines) {
    // -2 points shortens every line but a paragraph's first by 2 points: 4 units fit, then 3.
    const std::int64_t twoPoints = 2 * 2000000 / 1000 / 144 * 23040;
    EXPECT_EQ(split(u"ABCDEFGHIJ", 4 * kHalf, false, false, -twoPoints), (std::vector<int>{4, 3, 3}));
    // +2 points shortens only a paragraph's first line.
    EXPECT_EQ(split(u"ABCDEFGHIJ", 4 * kHalf, false, false, twoPoints), (std::vector<int>{3, 4, 3}));
}

TEST_F(Break16, MeasuringByHeightOrWidth) {
    struct Case {
        int direction, angle;
        bool byHeight;
    } cases[] = {{0, 0, false}, {0, 90, true}, {0, 46, true}, {0, 45, false}, {2, 270, true}, {1, 0, true},
                 {1, 90, false}, {3, 314, false}, {3, 315, true}, {1, 180, true}};
    for (const Case& c : cases) {
        record_.direction = static_cast<std::int16_t>(c.direction);
        record_.rotation = static_cast<std::int16_t>(c.angle);
        EXPECT_EQ(measuresByHeight16(record_), c.byHeight) << c.direction << " " << c.angle;
    }
    EXPECT_EQ(GetTextPixels2W(job_, u"A\x3042", 2, false), 3 * kHalf);
    EXPECT_EQ(GetTextPixels2W(job_, u"A\x3042", 2, true), 4 * kHalf);
    EXPECT_EQ(GetTextPixels2W(job_, u"A\x3042", 0, false), 0);
}

// The corrections of the line drawer, one row of the tables per case (extent units, W = 300,
// H = 200, Q = 90).
TEST(Corrections16, TablesRowByRow) {
    constexpr std::int64_t W = 300, H = 200, Q = 90;
    struct Case {
        const char* row;
        bool full, v, e;
        int cls, angle;
        bool vertical;
        std::int64_t dx, dy;
    } cases[] = {
        // Full-width, V = 1, E = 1, class 1.
        {"F V E c1 a0", true, true, true, 1, 0, false, H / 10 - (W - H) / 10, 0},
        {"F V E c1 a90", true, true, true, 1, 90, false, -(W * 90 / 100), -(H / 5)},
        {"F V E c1 a180", true, true, true, 1, 180, false, -W, H * 70 / 100},
        {"F V E c1 a270", true, true, true, 1, 270, false, -(H / 5) - (W - H) * 70 / 100 + W / 8,
         H * 80 / 100 + (W - H) * 140 / 100},
        {"F V E c1 a45", true, true, true, 1, 45, false, 0, 0},
        // Full-width, V = 1, E = 1, class 0.
        {"F V E c0 a0", true, true, true, 0, 0, false, -(W * 90 / 100), -(H * 17 / 100)},
        {"F V E c0 a90", true, true, true, 0, 90, false, -((W - H) * 40 / 100) - H, (W - H) * 150 / 100 + H * 60 / 100},
        {"F V E c0 a180", true, true, true, 0, 180, false, -(W / 5), H * 97 / 100},
        {"F V E c0 a270", true, true, true, 0, 270, false, H - W + W / 8, (W - H) / 5},
        // Full-width, V = 1, E = 1, class 2: an eighth of the width right and 43/90 of the height up at 0.
        {"F V E c2 a0", true, true, true, 2, 0, false, -37, 95},  // 43/90 of H up
        {"F V E c2 a90", true, true, true, 2, 90, false, -150, 17},
        {"F V E c2 a240", true, true, true, 2, 240, false, -187, 108},
        {"F V E c2 a200", true, true, true, 2, 200, false, -236, 48},
        {"F V E c2 a300", true, true, true, 2, 300, false, -112, 126},
        // Full-width, V = 1, E = 0: R(4H/9, 0) then dy += W/3; at 0 the turn is nothing.
        {"F V e a0", true, true, false, 0, 0, false, 15, 100},
        {"F V e a270", true, true, false, 0, 270, false, -160, 300},
        // Full-width, V = 0: R(4W/9, -(H/3)), zero at angle 0.
        {"F v a0", true, false, false, 0, 0, false, 0, 0},
        {"F v a180", true, false, true, 0, 180, false, -266, 131},
        // Half-width, V = 1, E = 1.
        {"h V E hor a0", false, true, true, 0, 0, false, 0, 0},
        {"h V E hor a90", false, true, true, 0, 90, false, -(W * 150 / 100), H / 20},
        {"h V E hor a180", false, true, true, 0, 180, false, (H - 2 * W) * 60 / 100 - H / 2, H * 15 / 20},
        {"h V E hor a270", false, true, true, 0, 270, false, W * 30 / 100, H * 67 / 100},
        {"h V E ver a0", false, true, true, 0, 0, true, 0, 0},
        {"h V E ver a270", false, true, true, 0, 270, true, -350, 530},
        // Half-width, V = 1, E = 0.
        {"h V e hor a0", false, true, false, 0, 0, false, -300, 174},
        {"h V e hor a180", false, true, false, 0, 180, false, 0, -21},
        {"h V e ver a0", false, true, false, 0, 0, true, -300, 170},
        {"h V e ver a90", false, true, false, 0, 90, true, -120, 760},
        // Half-width, V = 0.
        {"h v hor a0", false, false, false, 0, 0, false, 0, 0},
        {"h v hor a180", false, false, false, 0, 180, false, -300, 131},
        {"h v ver a0", false, false, false, 0, 0, true, 0, 0},
        {"h v ver a270", false, false, false, 0, 270, true, -455, 355},
    };
    for (const Case& c : cases) {
        const CharCorrection16 got = correctionFor16(c.full, c.v, c.e, c.cls, c.angle, c.vertical, W, H, Q);
        EXPECT_EQ(got.dx, c.dx) << c.row;
        EXPECT_EQ(got.dy, c.dy) << c.row;
    }
}

}  // namespace
