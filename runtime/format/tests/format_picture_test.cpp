// The picture formatters: text alignment with and without cutting, numbers laid into digit
// positions, and dates with the Japanese eras.
#include <gtest/gtest.h>

#include <string>

#include "format/tbformat.h"

using namespace rpt::format;

namespace {

// Shift-JIS spellings used below.
const std::string kKanjiA = "\x88\x9f";          // 亜
const std::string kNen = "\x94\x4e";             // 年
const std::string kTsuki = "\x8c\x8e";           // 月
const std::string kHi = "\x93\xfa";              // 日
const std::string kShowa = "\x8f\xba\x98\x61";   // 昭和
const std::string kHeisei = "\x95\xbd\x90\xac";  // 平成
const std::string kReiwa = "\x97\xdf\x98\x61";   // 令和

struct TextCase {
    const char* name;
    bool right;  // "@" (true) or "&"
    int cut;
    std::string picture, value;
    int result;
    std::string out;
};

TEST(FormatText, AlignmentCutAndRefusal) {
    const TextCase cases[] = {
        {"right pads to the width", true, 0, "@@@@", "12", 1, "  12"},
        {"left keeps the value", false, 0, "&&&&", "12", 1, "12"},
        {"exact width", true, 0, "@@", "AB", 1, "AB"},
        {"empty value pads fully", true, 0, "@@@", "", 1, "   "},
        {"mixed picture", true, 0, "@@&", "1", -71, ""},
        {"too long without cut leaves nothing", true, 0, "@@@@", "ABCDE", -72, ""},
        {"too long with cut", true, 1, "@@@@", "ABCDE", -72, "ABCD"},
        {"cut never splits a character", true, 1, "@@@@", "ABC" + kKanjiA, -72, "ABC"},
        {"cut keeps a whole character", false, 1, "&&&", "A" + kKanjiA + "B", -72, "A" + kKanjiA},
        {"check field picture takes one byte", false, 0, "&", "10", -72, ""},
        {"not this formatter", true, 0, "&&&", "12", 0, "untouched"},
    };
    for (const TextCase& c : cases) {
        std::string out = c.result == 0 ? "untouched" : "";
        const int r = c.right ? checkFormatAM(c.cut, c.picture, c.value, out)
                              : checkFormatAS(c.cut, c.picture, c.value, out);
        EXPECT_EQ(r, c.result) << c.name;
        EXPECT_EQ(out, c.out) << c.name;
    }
}

TEST(FormatText, Utf16MeasuresDisplayColumns) {
    std::u16string out;
    // One kanji and one letter are three columns.
    EXPECT_EQ(checkFormatASW(0, u"&&&", u"\u4e9cA", out), 1);
    EXPECT_EQ(out, u"\u4e9cA");
    // Two kanji are four columns: too long; the cut keeps only what fits.
    out.clear();
    EXPECT_EQ(checkFormatASW(0, u"&&&", u"\u4e9c\u4e9c", out), -72);
    EXPECT_EQ(out, u"");
    EXPECT_EQ(checkFormatASW(1, u"&&&", u"\u4e9c\u4e9c", out), -72);
    EXPECT_EQ(out, u"\u4e9c");
    // Two full-width digits fill "@@@@" without padding; half-width katakana count one column.
    EXPECT_EQ(checkFormatAMW(0, u"@@@@", u"\uff11\uff12", out), 1);
    EXPECT_EQ(out, u"\uff11\uff12");
    EXPECT_EQ(checkFormatAMW(0, u"@@@@", u"\uff71\uff72", out), 1);
    EXPECT_EQ(out, u"  \uff71\uff72");
    EXPECT_EQ(checkFormatAMW(0, u"@@@@", u"@&", out), 1);
    EXPECT_EQ(checkFormatAMW(0, u"@@&", u"1", out), -71);
    EXPECT_EQ(g_intfunGetUniLen(u"a\u3042\uff61\u007f"), 1 + 2 + 1 + 2);
}

struct NumberCase {
    std::string picture, value;
    int result;
    std::string out;
};

TEST(FormatNumber, Vectors) {
    const NumberCase cases[] = {
        {"#,##0", "1234567", -1, "*****"},
        {"#,##0", "0", 0, "0"},
        {"###", "0", 0, ""},
        {"##0", "0", 0, "0"},
        {"###,###", "1234", 0, "1,234"},
        {"###,###", "-1234", 0, "-1,234"},
        {"###,###", "-123", 0, "-123"},
        {"#,##0.00", "1234.5", 0, "1,234.50"},
        {"#,##0.##", "1234.5", 0, "1,234.5 "},
        {"#,##0.##", "1234", 0, "1,234   "},
        {"#.##", "1.50", 0, "1.5 "},
        {"0000", "12", 0, "0012"},
        {"000", "-5", 0, "-05"},
        {"0,000", "-123", 0, "-123"},
        {"##", "-5", 0, "-5"},
        {"##", "-0", 0, "-"},
        {"#", "-5", -1, "*"},
        {"#,##0.0", "1.25", -1, "*******"},
        {"#,##0", "1,234", 0, "1,234"},
        {"#,##0", "abc", 0, "0"},
        {"#,##0.00", "", 0, "0.00"},
        {"#,##0.", "12", 0, "12"},
        {"", "1", -1, ""},
        {"0#", "1", -2, ""},
        {"0.#0", "1", -2, ""},
        {"#a#", "1", -3, ""},
        {"##.##.#", "1", -4, ""},
        {"#.#,#", "1", -4, ""},
        {"#,##0", "1.2.3", -5, ""},
        {"#,##0", std::string(129, '1'), -1, ""},
        {std::string(129, '#'), "1", -4, ""},
    };
    for (const NumberCase& c : cases) {
        std::string out = "stale";
        EXPECT_EQ(tbFormat(c.picture, c.value, out, '*'), c.result) << c.picture << " / " << c.value;
        EXPECT_EQ(out, c.out) << c.picture << " / " << c.value;
    }
    // Without an overflow character an overflow leaves the output empty.
    std::string out;
    EXPECT_EQ(tbFormat("#,##0", "12345", out, 0), -1);
    EXPECT_EQ(out, "");
}

TEST(FormatNumber, DivideDecimalCounts) {
    int i = 0, d = 0;
    EXPECT_EQ(DivideDecimal(0, "#,##0.00", i, d), 0);
    EXPECT_EQ(i, 4);
    EXPECT_EQ(d, 2);
    EXPECT_EQ(DivideDecimal(1, "-1,234.5x", i, d), 0);
    EXPECT_EQ(i, 5);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(DivideDecimal(0, "#.#.#", i, d), -4);
    EXPECT_EQ(DivideDecimal(1, "1.2.3", i, d), -5);
}

struct DateCase {
    std::string picture, value, out;
};

TEST(FormatDate, Vectors) {
    const DateCase cases[] = {
        {"YYYY/MM/DD", "2024/1/5", "2024/01/05"},
        {"YY/MM/DD", "2024/1/5", "2024/01/05"},
        {"YYYY/MM/DD", "20240105", "20240105/00/00"},
        {"yyyy-mm-dd", "2024.12.31", "2024-12-31"},
        {"HH:NN", "9:05", "09:05"},
        {"HH:NN", "2024/01/05 13:45", "13:45"},
        {"HH:NN:SS", "7:8:9", "07:08:09"},
        {"YYYY/MM/DD HH:NN", "2024/1/5 9:05", "2024/01/05 09:05"},
        {"GGGE" + kNen + "MM" + kTsuki + "DD" + kHi, "1989/01/07", kShowa + "64" + kNen + "01" + kTsuki + "07" + kHi},
        {"GGGE" + kNen + "MM" + kTsuki + "DD" + kHi, "1989/01/08", kHeisei + "1" + kNen + "01" + kTsuki + "08" + kHi},
        // Reiwa begins on 2019-05-01; Heisei ends the day before.
        {"GE.MM.DD", "2024/01/05", "R6.01.05"},
        {"GEE.MM.DD", "2024/01/05", "R06.01.05"},
        {"GGGEE", "2019/5/1", kReiwa + "01"},
        {"GEE", "2019/4/30", "H31"},
        {"GGE", "1926/12/25", "\x8f\xba" "1"},
        {"GE", "1926/12/24", "T15"},
        {"GE", "1868/10/23", "M1"},
        {"GE", "1868/10/22", "1868"},
        {"GGGGE", "2024/1/5", "6"},  // an era name of four letters writes nothing
        // A date value read into a date picture of the grid: the year group is never cut.
        {"YYYY" + kNen, "2024" + kNen + "1" + kTsuki, "2024" + kNen},
        {"YYYY/MM/DD", "", ""},
        {"", "2024/1/5", ""},
    };
    for (const DateCase& c : cases) {
        std::string out = "stale";
        m_subSetDateTime(c.picture, c.value, out);
        EXPECT_EQ(out, c.out) << c.picture << " / " << c.value;
    }
}

TEST(FormatDate, LongGroupsAndRunsStayBounded) {
    // Groups end after nine digits; the year of a ten-digit value is its first nine.
    std::string out;
    m_subSetDateTime("YYYY/MM", "1234567890", out);
    EXPECT_EQ(out, "123456789/00");
    // A huge year still gives its era year without overflow.
    m_subSetDateTime("GE", "999999999/12/31", out);
    EXPECT_EQ(out, "R999997981");
}

TEST(FormatPicture, Classification) {
    EXPECT_EQ(classifyPicture("!"), PictureKind::kNoInput);
    EXPECT_EQ(classifyPicture(""), PictureKind::kDate);
    EXPECT_EQ(classifyPicture("YYYY" + kNen), PictureKind::kDate);
    EXPECT_EQ(classifyPicture("@@"), PictureKind::kRightText);
    EXPECT_EQ(classifyPicture("&&"), PictureKind::kLeftText);
    EXPECT_EQ(classifyPicture("#,##0"), PictureKind::kNumber);
    // 0x40 ("@") as a trail byte does not make a picture a text picture.
    EXPECT_EQ(classifyPicture("\x81\x40" "YY"), PictureKind::kDate);
    EXPECT_EQ(CheckLeadByte("A" + kKanjiA, 1), 1);
    EXPECT_EQ(CheckLeadByte("A" + kKanjiA, 2), 0);
}

}  // namespace
