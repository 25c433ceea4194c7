// Edit formats: strings built from the format values, strings read back into them, and the runtime's
// formatter accepting what the designer builds.
#include <gtest/gtest.h>

#include <string>

#include "designer/core/common/ansi_text.h"
#include "designer/core/formats/edit_format_check.h"
#include "designer/core/formats/edit_formats.h"
#include "format/tbformat.h"

using namespace rpt::designer;

namespace {

// The tests run in both directions between FormatValues, the state of a format dialog, and the
// format string. MakeFormatString builds the string from the values, and SetFormatControls reads a
// string back into them. Both take the dialog variant, because the text and grid dialogs differ in
// limits, trimming and enabled options. The small builders below make the values for the case
// tables. The round-trip tests join the two directions and pass the built strings on to the
// runtime's formatter as CP932 bytes.
constexpr FormatVariant kText = FormatVariant::kTextDialog;
constexpr FormatVariant kGrid = FormatVariant::kGridDialog;

// Digits and decimals are passed as text, as typed into a box, so the cases can also give "",
// "abc" or "2.5".
FormatValues number(const char* n, const char* d, bool comma, bool zeros, bool hide) {
    FormatValues v;
    v.kind = kFormatNumber;
    v.integerDigits = QString::fromLatin1(n);
    v.decimals = QString::fromLatin1(d);
    v.comma = comma;
    v.leadingZeros = zeros;
    v.zeroHide = hide;
    return v;
}

FormatValues text(const char* columns, bool blankFill) {
    FormatValues v;
    v.kind = kFormatText;
    v.textColumns = QString::fromLatin1(columns);
    v.blankFill = blankFill;
    return v;
}

// The kind can be overridden so that a case can build with kNoKind. A choice is stored even when
// its part is off, which lets the cases show that it is then ignored.
FormatValues dateTime(bool date, int dateChoice, bool time, int timeChoice, int kind = kFormatDateTime) {
    FormatValues v;
    v.kind = kind;
    v.datePart = date;
    v.dateChoice = dateChoice;
    v.timePart = time;
    v.timeChoice = timeChoice;
    return v;
}

// start is a copy that SetFormatControls changes in place. What the string does not set keeps the
// value from start, which is how OtherKindsKeepTheirValues sees old values survive.
FormatValues parsed(const QString& format, FormatVariant variant, FormatValues start = {}) {
    SetFormatControls(start, format, variant);
    return start;
}

}  // namespace

// A number is built from the units digit leftwards: 7 digits, 2 decimals and commas give six "#"
// and a "0", grouped in threes, then ".00". Hiding zeros turns the units digit and the decimals
// into "#", as in "#,###.##", but leading zeros win over it and "00,000" stays. Halves go to the
// even count, so 2.5 columns give two characters and 3.5 give four.
TEST(EditFormatBuild, NumberTextAndCountRows) {
    struct Case {
        FormatValues values;
        const char* expected;
    } cases[] = {
        {number("1", "0", false, false, false), "0"},
        {number("1", "0", true, false, false), "0"},
        {number("3", "0", true, false, false), "##0"},
        {number("4", "0", true, false, false), "#,##0"},
        {number("7", "2", true, false, false), "#,###,##0.00"},
        {number("10", "0", true, false, false), "#,###,###,##0"},
        {number("20", "0", true, false, false), "##,###,###,###,###,###,##0"},
        {number("4", "2", true, false, true), "#,###.##"},
        {number("5", "0", true, true, false), "00,000"},
        {number("5", "0", true, true, true), "00,000"},
        {number("2", "3", false, true, true), "00.000"},
        {number("4", "", false, false, false), "###0"},
        // Fewer than one integer digit still builds the units digit.
        {number("0", "", false, false, false), "0"},
        {number("", "", false, false, true), "#"},
        {number("-3", "-1", true, false, false), "0"},
        {number("abc", "x", false, false, false), "0"},
        // Counts read by their leading number, halves to even.
        {number(" 3xyz", "1.5", false, false, false), "##0.00"},
        {number("2.5", "0.5", false, false, false), "#0"},
        {text("5", false), "&&&&&"},
        {text("5", true), "@@@@@"},
        {text("2.5", false), "&&"},
        {text("3.5", false), "&&&&"},
        {text("0", false), ""},
        {text("", true), ""},
        {text("-4", false), ""},
    };
    // Both dialogs must build the same string for every row; the grid's shorter limit lies beyond
    // these lengths.
    for (const auto& c : cases)
        for (FormatVariant variant : {kText, kGrid})
            EXPECT_EQ(MakeFormatString(c.values, variant), QString::fromUtf8(c.expected))
                << c.expected << " from n=" << c.values.integerDigits.toStdString()
                << " d=" << c.values.decimals.toStdString() << " cols=" << c.values.textColumns.toStdString();
}

TEST(EditFormatBuild, CountsStopAtWhatTheBoxesAdmit) {
    // A pasted long number neither overflows nor builds a string of millions of characters.
    EXPECT_EQ(MakeFormatString(text("99999999999999999999", false), kText).size(), kMaxTextColumns);
    // An exponent is understood: "1e9" is a thousand million columns and stops at the limit, where
    // reading only the leading digit would give one column.
    EXPECT_EQ(MakeFormatString(text("1e9", true), kText).size(), kMaxTextColumns);
    EXPECT_EQ(MakeFormatString(text("9999", false), kText).size(), 9999);
    // The grid column's format box holds 256 characters.
    EXPECT_EQ(MakeFormatString(text("4000", false), kGrid), QString(256, u'&'));
    // A huge negative count ends as zero columns and not at the upper limit.
    EXPECT_EQ(MakeFormatString(text("-99999999999999999999", false), kGrid), QString());
    // 99 integer digits as typed; more stop there; decimals stop at 9.
    EXPECT_EQ(MakeFormatString(number("99", "0", false, false, false), kText), QString(98, u'#') + u'0');
    // Each side of the point has its own limit, 99 and 9; with leading zeros every place is a "0".
    EXPECT_EQ(MakeFormatString(number("1e30", "99999999999", false, true, false), kText),
              QString(99, u'0') + u'.' + QString(9, u'0'));
    const QString grouped = MakeFormatString(number("99", "", true, false, false), kText);
    // 99 digits make 33 groups of three and so 32 commas. The first group is full, so no comma
    // stands at the front.
    EXPECT_EQ(grouped.count(u','), 32);
    EXPECT_TRUE(grouped.startsWith(u"###,###")) << grouped.toStdString();
}

TEST(EditFormatBuild, DateAndTimeCodesWithTheirCaptions) {
    // Each row pairs a code with the sample shown for it, and the row number is the choice number,
    // so the order matters. The era samples fit the same date: Heisei 17 is 1988 + 17 = 2005.
    const char* dates[][2] = {{"YYYY/MM/DD", "2005/08/31"}, {"MM/DD", "08/31"},
                              {"YYYY年MM月DD日", "2005年08月31日"}, {"MM月DD日", "08月31日"},
                              {"GE年MM月DD日", "H17年08月31日"}, {"GGE年MM月DD日", "平17年08月31日"},
                              {"GGGE年MM月DD日", "平成17年08月31日"}};
    const char* times[][2] = {{"HH:NN:SS", "08:02:05"}, {"HH:NN", "08:52"}, {"HH時NN分SS秒", "08時52分05秒"},
                              {"HH時NN分", "08時52分"}};
    for (int i = 0; i < kDateCodeCount; ++i) {
        EXPECT_EQ(DateFormatCaption(i), QString::fromUtf8(dates[i][1]));
        // The time part is off, so its choice 2 must leave no mark on the string.
        EXPECT_EQ(MakeFormatString(dateTime(true, i, false, 2), kText), QString::fromUtf8(dates[i][0]));
        // With both parts on, the date comes first and a single space joins them.
        for (int j = 0; j < kTimeCodeCount; ++j)
            EXPECT_EQ(MakeFormatString(dateTime(true, i, true, j), kGrid),
                      QString::fromUtf8(dates[i][0]) + u' ' + QString::fromUtf8(times[j][0]));
    }
    for (int j = 0; j < kTimeCodeCount; ++j) {
        EXPECT_EQ(TimeFormatCaption(j), QString::fromUtf8(times[j][1]));
        // The reverse case: date choice 3 is set, but its part is off.
        EXPECT_EQ(MakeFormatString(dateTime(false, 3, true, j), kText), QString::fromUtf8(times[j][0]));
    }
    EXPECT_EQ(MakeFormatString(dateTime(false, 0, false, 0), kText), QString());
    // A part that is on without a choice adds nothing; no kind chosen builds as date and time.
    EXPECT_EQ(MakeFormatString(dateTime(true, kNoChoice, true, 1), kText), QStringLiteral("HH:NN"));
    EXPECT_EQ(MakeFormatString(dateTime(true, 0, true, 0, kNoKind), kGrid), QStringLiteral("YYYY/MM/DD HH:NN:SS"));
    // Choices outside the tables count as none. With both missing, the joining space must be
    // absent too.
    EXPECT_EQ(MakeFormatString(dateTime(true, 7, true, -2), kGrid), QString());
    EXPECT_EQ(FormatKindCaption(kFormatText), QStringLiteral("文字型"));
    EXPECT_EQ(FormatKindCaption(kFormatNumber), QStringLiteral("数値型"));
    EXPECT_EQ(FormatKindCaption(kFormatDateTime), QStringLiteral("日付型"));
}

TEST(EditFormatParse, EdgeCasesInBothDialogs) {
    // One row serves all three kinds, and the kind decides which fields are compared. The flags
    // are int and not bool so that they can hold the -1 of an unread field.
    struct Expect {
        const char* format;
        FormatVariant variant;
        int kind;
        // number and text
        const char* count;     // integer digits (number) or text columns (text)
        // Everything after the point is counted, whatever it is: "0.00円" has three characters
        // there, gives "3" and is rebuilt as "0.000". Without a point the text is empty, not "0".
        const char* decimals;  // number only
        // hideEnabled is off when the string has leading zeros: "000" gives zeros 1 and
        // hideEnabled 0, while "###" gives hide 1 and hideEnabled 1.
        int comma, zeros, hide, hideEnabled, blankFill;
        // date and time
        int datePart, dateChoice, timePart, timeChoice, dateEnabled, timeEnabled;
        // What the values that were read build again, which need not be the input: "&&!&" counts
        // as four columns and becomes "&&&&", and "mm/dd" comes back in capitals. The leading
        // space of " ##0" makes it a date format with nothing chosen in the text dialog, while the
        // grid dialog trims it and finds three digits.
        const char* rebuilt;
    };
    // -1 marks a value that the case does not read.
    const Expect cases[] = {
        {"#,##0.00", kText, 1, "4", "2", 1, 0, 0, 1, -1, -1, -1, -1, -1, -1, -1, "#,##0.00"},
        {"000", kText, 1, "3", "", 0, 1, 0, 0, -1, -1, -1, -1, -1, -1, -1, "000"},
        {"###", kGrid, 1, "3", "", 0, 0, 1, 1, -1, -1, -1, -1, -1, -1, -1, "###"},
        {"#,##0円", kText, 1, "4", "", 1, 0, 0, 1, -1, -1, -1, -1, -1, -1, -1, "#,##0"},
        {"0.00円", kGrid, 1, "1", "3", 0, 1, 0, 0, -1, -1, -1, -1, -1, -1, -1, "0.000"},
        {"&&!&", kText, 0, "4", nullptr, -1, -1, -1, -1, 0, -1, -1, -1, -1, -1, -1, "&&&&"},
        {"@&", kGrid, 0, "2", nullptr, -1, -1, -1, -1, 1, -1, -1, -1, -1, -1, -1, "@@"},
        {"  @@@  ", kGrid, 0, "3", nullptr, -1, -1, -1, -1, 1, -1, -1, -1, -1, -1, -1, "@@@"},
        {".00", kText, 2, nullptr, nullptr, -1, -1, -1, -1, -1, 0, -1, 0, -1, 0, 0, ""},
        {",##0", kGrid, 2, nullptr, nullptr, -1, -1, -1, -1, -1, 0, -1, 0, -1, 0, 0, ""},
        {" ##0", kText, 2, nullptr, nullptr, -1, -1, -1, -1, -1, 0, -1, 0, -1, 0, 0, ""},
        {" ##0", kGrid, 1, "3", "", 0, 0, 0, 1, -1, -1, -1, -1, -1, -1, -1, "##0"},
        {"", kText, 2, nullptr, nullptr, -1, -1, -1, -1, -1, 0, -1, 0, -1, 0, 0, ""},
        {"", kGrid, 2, nullptr, nullptr, -1, -1, -1, -1, -1, 0, -1, 0, -1, 0, 0, ""},
        {"YYYY/MM/DD HH:NN:SS", kText, 2, nullptr, nullptr, -1, -1, -1, -1, -1, 1, 0, 1, 0, 1, 1,
         "YYYY/MM/DD HH:NN:SS"},
        {"GGGE年MM月DD日 HH時NN分", kGrid, 2, nullptr, nullptr, -1, -1, -1, -1, -1, 1, 6, 1, 3, 1, 1,
         "GGGE年MM月DD日 HH時NN分"},
        {"HH:NN", kText, 2, nullptr, nullptr, -1, -1, -1, -1, -1, 0, -1, 1, 1, 0, 1, "HH:NN"},
        {"mm/dd", kGrid, 2, nullptr, nullptr, -1, -1, -1, -1, -1, 1, 1, 0, -1, 1, 0, "MM/DD"},
        // A part on without a recognised code: the text dialog enables its options with none on,
        // the grid dialog leaves the list disabled.
        {"YYYY-MM-DD", kText, 2, nullptr, nullptr, -1, -1, -1, -1, -1, 1, -1, 0, -1, 1, 0, ""},
        {"YYYY-MM-DD", kGrid, 2, nullptr, nullptr, -1, -1, -1, -1, -1, 1, -1, 0, -1, 0, 0, ""},
        {"MM月DD日 hh:nn:ss", kGrid, 2, nullptr, nullptr, -1, -1, -1, -1, -1, 1, 3, 1, 0, 1, 1, "MM月DD日 HH:NN:SS"},
    };
    for (const auto& c : cases) {
        // Several strings appear once per dialog, so a failure message needs both the string and
        // the dialog.
        SCOPED_TRACE(std::string(c.format) + (c.variant == kText ? " (text dialog)" : " (grid dialog)"));
        // Each row starts from default values, so nothing is carried over from the row before.
        const FormatValues v = parsed(QString::fromUtf8(c.format), c.variant);
        EXPECT_EQ(v.kind, c.kind);
        if (c.kind == kFormatNumber) {
            // The null texts in rows of other kinds are never reached, because the kind selects
            // the branch.
            EXPECT_EQ(v.integerDigits, QString::fromUtf8(c.count));
            EXPECT_EQ(v.decimals, QString::fromUtf8(c.decimals));
            EXPECT_EQ(v.comma, c.comma == 1);
            EXPECT_EQ(v.leadingZeros, c.zeros == 1);
            EXPECT_EQ(v.zeroHide, c.hide == 1);
            EXPECT_EQ(v.zeroHideEnabled, c.hideEnabled == 1);
        } else if (c.kind == kFormatText) {
            EXPECT_EQ(v.textColumns, QString::fromUtf8(c.count));
            EXPECT_EQ(v.blankFill, c.blankFill == 1);
        } else {
            EXPECT_EQ(v.datePart, c.datePart == 1);
            // In this branch -1 is compared like any other value. It is the choice when no code
            // was recognised, as for the date in "HH:NN".
            EXPECT_EQ(v.dateChoice, c.dateChoice);
            EXPECT_EQ(v.timePart, c.timePart == 1);
            EXPECT_EQ(v.timeChoice, c.timeChoice);
            EXPECT_EQ(v.dateChoicesEnabled, c.dateEnabled == 1);
            EXPECT_EQ(v.timeChoicesEnabled, c.timeEnabled == 1);
        }
        EXPECT_EQ(MakeFormatString(v, c.variant), QString::fromUtf8(c.rebuilt));
    }
}

TEST(EditFormatParse, OtherKindsKeepTheirValues) {
    // Values of all three kinds are set at once, so reading a string of one kind can show that the
    // other two are left alone.
    FormatValues start = number("7", "2", true, false, false);
    start.datePart = true;
    start.dateChoice = 2;
    start.timePart = false;
    start.textColumns = QStringLiteral("12");
    // Reading a text keeps the number and date values; the text dialog's options follow the check boxes.
    FormatValues v = parsed(QStringLiteral("&&&"), kText, start);
    EXPECT_EQ(v.kind, kFormatText);
    EXPECT_EQ(v.integerDigits, QStringLiteral("7"));
    EXPECT_EQ(v.decimals, QStringLiteral("2"));
    EXPECT_TRUE(v.comma);
    EXPECT_EQ(v.dateChoice, 2);
    // The string holds no date, yet the date options are enabled because start has its date part
    // on; the time part is off, and so are its options.
    EXPECT_TRUE(v.dateChoicesEnabled);
    EXPECT_FALSE(v.timeChoicesEnabled);
    // Switching back to the number kind rebuilds from the kept values.
    v.kind = kFormatNumber;
    // Only the kind was changed, so 7 digits, 2 decimals and the comma must all have survived the
    // reading of "&&&".
    EXPECT_EQ(MakeFormatString(v, kText), QStringLiteral("#,###,##0.00"));
    // Reading a number keeps the text columns.
    v = parsed(QStringLiteral("0"), kGrid, start);
    EXPECT_EQ(v.textColumns, QStringLiteral("12"));
    EXPECT_EQ(v.dateChoice, 2);
}

namespace {

// The runtime's formatter is given CP932 bytes, and the date codes contain 年, 月 and 日. A character
// that cannot be converted fails the test here and yields an empty string, so the optional is
// never read without a value.
std::string cp932(const QString& s) {
    const auto bytes = toCp932Lossless(s);
    EXPECT_TRUE(bytes.has_value()) << s.toStdString();
    return bytes ? bytes->toStdString() : std::string();
}

// Every string the format page can build, with the values that built it.
std::vector<FormatValues> everyBuildableFormat() {
    std::vector<FormatValues> all;
    // 21 column counts with both fill characters make 42 entries; the two with zero columns build
    // an empty string.
    for (int n = 0; n <= 20; ++n)
        for (bool blank : {false, true}) all.push_back(text(std::to_string(n).c_str(), blank));
    // 21 digit counts, 10 decimal counts and 8 flag sets make 1680 entries. Bit 1 is the comma,
    // bit 2 the leading zeros and bit 4 the zero hiding, so bits 5 means comma with hidden zeros.
    // The temporary strings behind c_str() last until number() has copied them.
    for (int n = 0; n <= 20; ++n)
        for (int d = 0; d <= 9; ++d)
            for (int bits = 0; bits < 8; ++bits)
                all.push_back(number(std::to_string(n).c_str(), std::to_string(d).c_str(), bits & 1, bits & 2, bits & 4));
    // Both choices start at -1, so a part that is on without a code is covered too. Eight date
    // choices, five time choices and four part settings make 160 entries.
    for (int date = -1; date < kDateCodeCount; ++date)
        for (int time = -1; time < kTimeCodeCount; ++time)
            for (int parts = 0; parts < 4; ++parts) all.push_back(dateTime(parts & 1, date, parts & 2, time));
    return all;
}

}  // namespace

TEST(EditFormatRoundTrip, EveryBuiltStringReadsBackAndFormatsAValue) {
    int nonEmpty = 0;
    for (const FormatValues& values : everyBuildableFormat()) {
        const QString built = MakeFormatString(values, kText);
        // These values stay below the grid's limit, so the one string can stand for both dialogs
        // from here on.
        ASSERT_EQ(MakeFormatString(values, kGrid), built);
        // An empty string reads back as the date kind whatever built it, so zero text columns
        // would fail the kind check below.
        if (built.isEmpty()) continue;
        ++nonEmpty;
        SCOPED_TRACE(built.toStdString());
        EXPECT_TRUE(CheckEditFormat(built));
        for (FormatVariant variant : {kText, kGrid}) {
            // Reading starts from fresh values, so whatever the rebuilt string shows must have
            // come from the string itself.
            FormatValues read = parsed(built, variant, FormatValues{});
            EXPECT_EQ(read.kind, values.kind);
            // Strings are compared and not values, because different values can build the same
            // string: 0 and 1 integer digits both give "0".
            EXPECT_EQ(MakeFormatString(read, variant), built);
        }
        // The runtime's formatter takes the picture as one of the built kind, and shapes a value of that
        // kind without calling the picture malformed.
        const std::string picture = cp932(built);
        const rpt::format::PictureKind kind = rpt::format::classifyPicture(picture);
        const char* value = "";
        switch (values.kind) {
            case kFormatText:
                // The fill decides the side: "@" is classified as right-aligned text and "&" as
                // left-aligned.
                EXPECT_EQ(kind, values.blankFill ? rpt::format::PictureKind::kRightText : rpt::format::PictureKind::kLeftText);
                value = "A";
                break;
            case kFormatNumber:
                EXPECT_EQ(kind, rpt::format::PictureKind::kNumber);
                value = "-1";
                break;
            default:
                EXPECT_EQ(kind, rpt::format::PictureKind::kDate);
                value = "2024/05/01 08:02:05";
                break;
        }
        int result = 0;
        const auto out = rpt::format::formatFieldValue(picture, value, 0, '*', result);
        // Only the code for a malformed picture is ruled out, because one sample value is used for
        // all widths; other result codes are let through.
        EXPECT_NE(result, rpt::format::kErrPicture);
        EXPECT_TRUE(out.has_value() && !out->empty());
    }
    // Guards against a loop that passes because it skipped nearly everything. 1680 numbers, 40
    // texts and 106 dates and times make 1826 strings that are not empty.
    EXPECT_GT(nonEmpty, 1700);
}

TEST(EditFormatRoundTrip, BuiltPicturesShapeValuesAsExpected) {
    // Expectations as a general-purpose number formatter writes them ("{:,.2f}" and friends).
    struct Case {
        // The values show padding on both sides: 1234567.5 gains a second decimal, and 42 in five
        // places becomes "00,042", with the comma among the filled zeros.
        FormatValues values;
        const char* value;
        const char* shown;
    } cases[] = {
        {number("7", "2", true, false, false), "1234567.5", "1,234,567.50"},
        {number("5", "0", true, true, false), "42", "00,042"},
        {number("3", "0", false, false, false), "-5", "-5"},
        {dateTime(true, 0, false, kNoChoice), "2024/05/01", "2024/05/01"},
    };
    for (const auto& c : cases) {
        const std::string picture = cp932(MakeFormatString(c.values, kText));
        int result = 0;
        const auto out = rpt::format::formatFieldValue(picture, c.value, 0, '*', result);
        // This check has to end the test, because out is dereferenced below.
        ASSERT_TRUE(out.has_value()) << picture;
        // Stricter than the round trip: each value fits its picture, so no result code other than
        // 0 is accepted.
        EXPECT_EQ(result, 0) << picture;
        // Blanks around the result are ignored, so "-5" in the three places of "##0" is compared
        // without any padding.
        EXPECT_EQ(QString::fromStdString(*out).trimmed().toStdString(), c.shown) << picture;
    }
}
