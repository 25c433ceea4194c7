// The form information dialog's working values: length texts to twips in both units, the print-area
// text and the ten checks with their bounds.
#include <gtest/gtest.h>

#include <limits>

#include "designer/core/dialogs/paper_values.h"

using namespace rpt::designer;

// Pins the pure functions behind the form information dialog with tables of inputs and expected
// results, so no window or engine takes part. Length texts turn into twips (1440 to the inch, so
// 10 mm is 566.9 and rounds to 567), and those twips are what the range checks later compare. Each
// test stands alone: conversion, the print-area text, the ordered checks that return the first
// problem or nothing, and the clean-up of the form's query text.
TEST(PaperValues, LengthTextsBecomeTwips) {
    const struct {
        const char16_t* text;
        LengthUnit unit;
        // The 3e7 mm row expects the maximum although 3e7 * 1440 / 25.4 is about 1.70e9 and would
        // fit in 32 bits, so the cap has to take effect before the plain product reaches the
        // limit.
        std::int32_t twips;
    } cases[] = {
        // A4 defaults and the stored A4 with 576-twip margins, edited.
        {u"210", kUnitMm, 11906}, {u"297", kUnitMm, 16838}, {u"10", kUnitMm, 567},
        {u"190", kUnitMm, 10772}, {u"277", kUnitMm, 15704}, {u"10.2", kUnitMm, 578},
        {u"189.6", kUnitMm, 10749}, {u"276.6", kUnitMm, 15681},
        // 15 x 11 inch.
        {u"15", kUnitInch, 21600}, {u"11.0", kUnitInch, 15840}, {u"0.4", kUnitInch, 576},
        {u"14.2", kUnitInch, 20448}, {u"10.2", kUnitInch, 14688},
        // The bounds of the checks.
        {u"12", kUnitMm, 680}, {u"11.98", kUnitMm, 679}, {u"1000", kUnitMm, 56693}, {u"1001", kUnitMm, 56750},
        {u"39.4", kUnitInch, 56736}, {u"39.41", kUnitInch, 56750},
        // 210 typed while the unit is inches.
        {u"210", kUnitInch, 302400},
        // Texts read by their leading number.
        {u"", kUnitMm, 0}, {u"abc", kUnitMm, 0}, {u" 12mm", kUnitMm, 680}, {u"-10", kUnitMm, -567},
        // Beyond 32 bits the value saturates rather than wrapping into range.
        {u"1e20", kUnitMm, std::numeric_limits<std::int32_t>::max()},
        {u"-1e20", kUnitInch, std::numeric_limits<std::int32_t>::min()},
        {u"3e7", kUnitMm, std::numeric_limits<std::int32_t>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lengthTextToTwips(QStringView(c.text), c.unit), c.twips) << QString::fromUtf16(c.text).toStdString();
}

// The area is the paper length less its two margins, 210 - 10.2 - 10.2 = 189.6, with no trailing
// zeros ("190", not "190.0"). A negative result such as 10 - 6 - 6 = -2 is passed on as text and
// not clamped to zero.
TEST(PaperValues, PrintAreaTextsAreShortestDecimals) {
    EXPECT_EQ(printAreaText(u"210", u"10.2", u"10.2"), QStringLiteral("189.6"));
    EXPECT_EQ(printAreaText(u"297.0", u"10.2", u"10.2"), QStringLiteral("276.6"));
    EXPECT_EQ(printAreaText(u"210", u"10", u"10"), QStringLiteral("190"));
    EXPECT_EQ(printAreaText(u"15", u"0.4", u"0.4"), QStringLiteral("14.2"));
    EXPECT_EQ(printAreaText(u"10", u"6", u"6"), QStringLiteral("-2"));
}

TEST(PaperValues, TheFirstFailingCheckGivesItsWarning) {
    // This baseline passes all checks and leaves exactly 11906 - 10772 - 567 = 567 twips for the
    // right margin, so a left margin of 1135 is the first value that pushes the right one to -1.
    PaperWorkingValues a4;
    a4.paperWidth = 11906;
    a4.paperHeight = 16838;
    a4.drawWidth = 10772;
    a4.drawHeight = 15704;
    a4.drawMarginX = a4.drawMarginY = 567;
    a4.labelPrint = 0;
    const QString paper = QStringLiteral("用紙サイズエラー"), area = QStringLiteral("印字領域サイズエラー"),
                  margin = QStringLiteral("印字領域サイズ、マージンエラー"), label = QStringLiteral("ラベルサイズエラー"),
                  gap = QStringLiteral("ラベル間隔エラー");
    // Several rows break more than one rule on purpose, which fixes the order of the checks. A
    // paper width of 679 also makes the right margin negative, yet the paper warning wins; an area
    // height of 56737 overruns the page, yet the area warning comes before the margin one.
    const struct {
        const char* what;
        void (*edit)(PaperWorkingValues&);
        std::optional<QString> problem;
    } cases[] = {
        {"defaults", [](PaperWorkingValues&) {}, std::nullopt},
        {"width 679", [](PaperWorkingValues& v) { v.paperWidth = 679; }, paper},
        {"width 56737", [](PaperWorkingValues& v) { v.paperWidth = 56737; }, paper},
        {"height 679", [](PaperWorkingValues& v) { v.paperHeight = 679; }, paper},
        {"bounds inclusive",
         [](PaperWorkingValues& v) {
             v.paperWidth = v.paperHeight = 56736;
             v.drawWidth = v.drawHeight = 680;
         },
         std::nullopt},
        {"area width 679", [](PaperWorkingValues& v) { v.drawWidth = 679; }, area},
        {"area height 56737", [](PaperWorkingValues& v) { v.drawHeight = 56737; }, area},
        {"right margin negative", [](PaperWorkingValues& v) { v.drawMarginX = 1135; }, margin},
        {"bottom margin negative", [](PaperWorkingValues& v) { v.drawMarginY = 1135; }, margin},
        {"negative left margin the sums allow", [](PaperWorkingValues& v) { v.drawMarginX = -100; }, std::nullopt},
        {"paper before label", [](PaperWorkingValues& v) { v.paperHeight = 0; v.labelPrint = -1; }, paper},
        {"labels on, size 0", [](PaperWorkingValues& v) { v.labelPrint = -1; }, label},
        {"labels on, height 56737",
         [](PaperWorkingValues& v) {
             v.labelPrint = -1;
             v.labelSize = {1, 56737};
         },
         label},
        {"labels on, gap -1",
         [](PaperWorkingValues& v) {
             v.labelPrint = -1;
             v.labelSize = {1, 1};
             v.labelGap = {0, -1};
         },
         gap},
        {"labels on, all in range",
         [](PaperWorkingValues& v) {
             v.labelPrint = 1;
             v.labelSize = {56736, 1};
             v.labelGap = {56736, 0};
         },
         std::nullopt},
        {"labels off, nothing checked", [](PaperWorkingValues& v) { v.labelGap = {-5, -5}; }, std::nullopt},
    };
    for (const auto& c : cases) {
        // Each row edits a fresh copy, so one row's change cannot leak into the next.
        PaperWorkingValues v = a4;
        c.edit(v);
        EXPECT_EQ(paperValuesProblem(v), c.problem) << c.what;
    }
}

TEST(PaperValues, TheFormQueryBecomesOneLineWithinTheEnginesLength) {
    // Every CR, LF and tab becomes one space, so the CR LF pair leaves two spaces, and the ends
    // are trimmed.
    EXPECT_EQ(normalizedFormQuery(QStringLiteral("  SELECT *\r\nFROM t\tWHERE a = 1\n  ")),
              QStringLiteral("SELECT *  FROM t WHERE a = 1"));
    EXPECT_EQ(normalizedFormQuery(QStringLiteral("\r\n")), QString());
    // 1023 single bytes then a double-byte character: the character would end at byte 1025, so it goes.
    const QString ascii(1023, u'a');
    // The limit is 1024 bytes. Once the double-byte character is dropped the text ends there: the
    // "b" after it must not move up into the free last byte.
    EXPECT_EQ(normalizedFormQuery(ascii + QStringLiteral("面b")), ascii);
    EXPECT_EQ(normalizedFormQuery(ascii + QStringLiteral("bc")), ascii + u'b');
}
