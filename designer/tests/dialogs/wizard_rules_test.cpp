// The form-creation wizard's paper, margin and label rules: paper fills, the user-size list, the two
// page checks with their bounds, and applying a label sheet.
#include <gtest/gtest.h>

#include "designer/core/dialogs/label_sample.h"
#include "designer/core/dialogs/wizard_rules.h"
#include "designer/core/shell/global_defaults.h"
#include "designer/core/state/designer_settings.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

// The default print areas: every margin 576 twips, every print area the paper less two margins.
SettingsValues defaultSettings() {
    SettingsValues s;
    for (std::size_t code = 0; code < 10; ++code)
        for (std::size_t o = 0; o < 2; ++o) {
            const PaperDimensions p = PaperSizeTable()[code];
            const std::int32_t w = o == 0 ? p.width : p.height, h = o == 0 ? p.height : p.width;
            s.PrintAreaMargin[code][0][o] = s.PrintAreaMargin[code][1][o] = 576;
            s.PrintAreaSize[code][0][o] = w - 1152;
            s.PrintAreaSize[code][1][o] = h - 1152;
        }
    return s;
}

WizardPaperTexts texts(const char16_t* width, const char16_t* height, std::array<const char16_t*, 4> margins) {
    return {QString::fromUtf16(width), QString::fromUtf16(height),
            {QString::fromUtf16(margins[0]), QString::fromUtf16(margins[1]), QString::fromUtf16(margins[2]),
             QString::fromUtf16(margins[3])}};
}

// A user size in hundredths: unit, orientation, width, height, left, top, print width, print height.
constexpr std::array<std::int32_t, 8> kUserA4Mm{1, 1, 21000, 29700, 1000, 1500, 18500, 26000};

}  // namespace

TEST(WizardPaperFill, StandardSizesFillTheMarginPage) {
    const SettingsValues s = defaultSettings();
    const auto a4 = standardPaperFill(5, true, s);
    ASSERT_TRUE(a4);
    EXPECT_EQ(a4->unit, kUnitMm);
    EXPECT_EQ(a4->texts, texts(u"210", u"297", {u"10", u"10", u"10", u"10"}));
    EXPECT_EQ(a4->texts.printAreaWidth(), QStringLiteral("190"));
    EXPECT_EQ(a4->texts.printAreaHeight(), QStringLiteral("277"));

    // The 15 x 11 inch paper is listed wider than high; portrait keeps the table's order.
    const auto wide = standardPaperFill(9, true, s);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->unit, kUnitInch);
    EXPECT_EQ(wide->texts, texts(u"15.0", u"11.0", {u"0.4", u"0.4", u"0.4", u"0.4"}));
    EXPECT_EQ(wide->texts.printAreaWidth(), QStringLiteral("14.2"));

    // No orientation chosen yet counts as landscape: the A4 sides swap.
    const auto unchosen = standardPaperFill(5, false, s);
    ASSERT_TRUE(unchosen);
    EXPECT_EQ(unchosen->orientation, 2);
    EXPECT_EQ(unchosen->texts.paperWidth, QStringLiteral("297"));
    EXPECT_EQ(unchosen->texts.paperHeight, QStringLiteral("210"));

    // Uneven defaults: the right and bottom margins are what the print area leaves.
    SettingsValues uneven = s;
    uneven.PrintAreaMargin[6][0][1] = 680;  // A5 landscape, 12 mm left
    uneven.PrintAreaSize[6][0][1] = 11905 - 680 - 1134;
    const auto a5 = standardPaperFill(7, false, uneven);
    ASSERT_TRUE(a5);
    EXPECT_EQ(a5->texts.margins, (std::array<QString, 4>{"12", "10", "20", "10"}));

    for (std::int32_t code : {0, 2, 11, 12}) EXPECT_FALSE(standardPaperFill(code, true, s)) << code;
}

TEST(WizardPaperFill, UserSizesKeepTheirOwnUnitAndList) {
    const WizardPaperFill mm = userPaperFill(kUserA4Mm);
    EXPECT_EQ(mm.unit, kUnitMm);
    EXPECT_EQ(mm.orientation, 1);
    EXPECT_EQ(mm.texts, texts(u"210.0", u"297.0", {u"10.0", u"15.0", u"15.0", u"22.0"}));

    // Inches (any unit flag but 1), landscape (any orientation flag but 1), two decimals kept.
    const WizardPaperFill inch = userPaperFill({2, 0, 1100, 850, 25, 50, 1000, 750});
    EXPECT_EQ(inch.unit, kUnitInch);
    EXPECT_EQ(inch.orientation, 2);
    EXPECT_EQ(inch.texts, texts(u"11.0", u"8.5", {u"0.25", u"0.5", u"0.75", u"0.5"}));

    EXPECT_EQ(userSizeListEntry(kUserA4Mm), QStringLiteral("ﾐﾘ 縦 X:210.0 Y:297.0 "));
    EXPECT_EQ(userSizeListEntry({0, 2, 1100, 850, 0, 0, 0, 0}), QStringLiteral("ｲﾝﾁ 横 X:11.0 Y:8.5 "));

    // The list holds the defined sizes, never more than 30 whatever the count claims.
    SettingsValues s;
    EXPECT_TRUE(userSizeListEntries(s).isEmpty());
    s.NFreeSizeCount = 2;
    s.NFreeSize[0] = kUserA4Mm;
    EXPECT_EQ(userSizeListEntries(s).size(), 2);
    EXPECT_EQ(userSizeListEntries(s).front(), userSizeListEntry(kUserA4Mm));
    s.NFreeSizeCount = 1000;
    EXPECT_EQ(userSizeListEntries(s).size(), kMaxUserPaperSizes);
}

TEST(WizardChecks, MarginPageBoundsAndMessages) {
    const QString size = QStringLiteral("用紙サイズエラー"), area = QStringLiteral("印字領域サイズエラー"),
                  margin = QStringLiteral("印字領域サイズ、マージンエラー");
    const struct {
        LengthUnit unit;
        WizardPaperTexts texts;
        QString problem;  // empty: passes
    } cases[] = {
        {kUnitMm, texts(u"210", u"297", {u"10", u"10", u"10", u"10"}), {}},
        // One inch is the least paper: 25.4 mm is 1440 twips, 25.3 mm 1434.
        {kUnitMm, texts(u"25.4", u"297", {u"0", u"10", u"0", u"10"}), {}},
        {kUnitMm, texts(u"25.3", u"297", {u"0", u"10", u"0", u"10"}), size},
        {kUnitMm, texts(u"1000", u"297", {u"0", u"10", u"0", u"10"}), {}},
        {kUnitMm, texts(u"1000.8", u"297", {u"0", u"10", u"0", u"10"}), size},
        {kUnitMm, texts(u"210", u"", {u"10", u"0", u"10", u"0"}), size},
        {kUnitInch, texts(u"1", u"39.4", {u"0", u"0", u"0", u"0"}), {}},
        {kUnitInch, texts(u"39.41", u"10", {u"0", u"0", u"0", u"0"}), size},
        // A print area under one inch, though the form information dialog would take it.
        {kUnitMm, texts(u"210", u"297", {u"100", u"10", u"90", u"10"}), area},
        // Margins wider than the paper leave a negative print area.
        {kUnitMm, texts(u"210", u"297", {u"10", u"200", u"10", u"200"}), area},
        // A negative right margin widens the print area past the paper less the left margin.
        {kUnitInch, texts(u"8", u"10", {u"1", u"1", u"-0.5", u"1"}), margin},
        {kUnitMm, texts(u"210", u"297", {u"10", u"20", u"10", u"-30"}), margin},
    };
    for (const auto& c : cases) {
        RecordingMessages messages;
        WizardFormValues values = emptyWizardFormValues();
        const WizardPaperPage page{5, -1, 1, c.unit, c.texts};
        EXPECT_EQ(CheckPaperValues(page, values, messages), c.problem.isEmpty()) << c.texts.paperWidth.toStdString();
        if (c.problem.isEmpty()) {
            EXPECT_TRUE(messages.shown.empty());
        } else {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0], (MessageRequest{c.problem, kWizardTitle, MessageIcon::Exclamation, MessageButtons::Ok}));
        }
    }
}

TEST(WizardChecks, AreaPlusMarginMayEqualThePaperToTheTwip) {
    // In inches a twip is exact: 8 in paper, 1 in left margin, print area 7 in, then one twip more.
    WizardPaperPage page{9, -1, 2, kUnitInch, texts(u"8", u"10", {u"1", u"1", u"0", u"1"})};
    WizardFormValues values = emptyWizardFormValues();
    RecordingMessages messages;
    EXPECT_TRUE(CheckPaperValues(page, values, messages));
    EXPECT_EQ(values.paperWidth, values.drawWidth + values.drawMarginX);
    page.texts.margins[2] = QString::number(-1.0 / 1440.0, 'g', 17);
    EXPECT_FALSE(CheckPaperValues(page, values, messages));
    EXPECT_EQ(values.drawWidth, 7 * 1440 + 1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("印字領域サイズ、マージンエラー"));
}

TEST(WizardChecks, MarginPageStoresItsFieldsEvenWhenRefused) {
    RecordingMessages messages;
    WizardFormValues values = emptyWizardFormValues();
    values.labelNo = {3, 4};

    // A4 portrait in millimetres.
    EXPECT_TRUE(CheckPaperValues({5, -1, 1, kUnitMm, texts(u"210", u"297", {u"10", u"10", u"10", u"10"})}, values, messages));
    EXPECT_EQ(values.paperSize, 5);
    EXPECT_EQ(values.paperOrient, 1);
    EXPECT_EQ(values.unit, kUnitMm);
    EXPECT_EQ(values.userSizeIndex, 0);  // untouched by a standard size
    EXPECT_EQ((std::array<std::int32_t, 6>{values.paperWidth, values.paperHeight, values.drawWidth, values.drawHeight, values.drawMarginX,
                                           values.drawMarginY}),
              (std::array<std::int32_t, 6>{11906, 16838, 10772, 15704, 567, 567}));
    EXPECT_EQ(values.labelNo, (std::array<std::int32_t, 2>{3, 4}));  // label fields are not the margin page's

    // The user-size option takes code 11 in millimetres and 12 in inches, with the list position.
    EXPECT_TRUE(CheckPaperValues({11, 2, 2, kUnitMm, texts(u"210", u"297", {u"10", u"10", u"10", u"10"})}, values, messages));
    EXPECT_EQ(values.paperSize, 11);
    EXPECT_EQ(values.userSizeIndex, 2);
    EXPECT_EQ(values.paperOrient, 2);
    EXPECT_FALSE(CheckPaperValues({11, -1, 0, kUnitInch, texts(u"0.5", u"11", {u"0", u"0", u"0", u"0"})}, values, messages));
    EXPECT_EQ(values.paperSize, 12);
    EXPECT_EQ(values.userSizeIndex, -1);
    EXPECT_EQ(values.paperOrient, 2);  // no orientation selected: kept
    EXPECT_EQ(values.unit, kUnitInch);
    EXPECT_EQ(values.paperWidth, 720);
    ASSERT_EQ(messages.shown.size(), 1u);
}

TEST(WizardChecks, LabelPage) {
    const QString sizeError = QStringLiteral("ラベルサイズエラー"), gapError = QStringLiteral("ラベル間隔エラー");
    const struct {
        bool print;
        std::array<QString, 2> size, gap;
        LengthUnit unit;
        QString problem;
    } cases[] = {
        {false, {"", ""}, {"", ""}, kUnitMm, {}},  // off: nothing is tested
        {false, {"-5", "0"}, {"-1", ""}, kUnitMm, {}},
        {true, {"70", "30"}, {"0", "0"}, kUnitMm, {}},  // gap 0 passes
        {true, {"0", "30"}, {"5", "5"}, kUnitMm, sizeError},
        {true, {"70", ""}, {"5", "5"}, kUnitMm, sizeError},
        {true, {"39.4", "0.01"}, {"0", "0"}, kUnitInch, {}},  // 56736 and 14 twips
        {true, {"39.41", "1"}, {"0", "0"}, kUnitInch, sizeError},
        {true, {"70", "30"}, {"5", "-0.1"}, kUnitMm, gapError},
        {true, {"70", "30"}, {"1001", "5"}, kUnitMm, gapError},
        {true, {"0", "30"}, {"-5", "5"}, kUnitMm, sizeError},  // sizes are tested before gaps
    };
    for (const auto& c : cases) {
        RecordingMessages messages;
        WizardFormValues values = emptyWizardFormValues();
        values.paperWidth = 11906;
        const WizardLabelPage page{c.print, {3, 7}, c.size, c.gap, c.unit};
        EXPECT_EQ(CheckLabelValues(page, values, messages), c.problem.isEmpty()) << c.size[0].toStdString();
        EXPECT_EQ(values.labelPrint, c.print ? -1 : 0);
        EXPECT_EQ(values.labelNo, (std::array<std::int32_t, 2>{3, 7}));
        EXPECT_EQ(values.paperWidth, 11906);  // paper fields are not the label page's
        if (c.problem.isEmpty()) {
            EXPECT_TRUE(messages.shown.empty());
        } else {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0], (MessageRequest{c.problem, kWizardTitle, MessageIcon::Exclamation, MessageButtons::Ok}));
        }
    }
    RecordingMessages messages;
    WizardFormValues values = emptyWizardFormValues();
    EXPECT_TRUE(CheckLabelValues({true, {2, 5}, {"63.5", "38.1"}, {"2.5", "0"}, kUnitMm}, values, messages));
    EXPECT_EQ(values.labelSize, (std::array<std::int32_t, 2>{3600, 2160}));
    EXPECT_EQ(values.labelGap, (std::array<std::int32_t, 2>{142, 0}));
}

TEST(WizardChecks, GapsWiderThanThePrintAreaStopTheLabelPage) {
    // The fit turns the label width negative; the label check then refuses it.
    const auto fitted = fittedLabelSize({QStringLiteral("70"), QStringLiteral("3"), QStringLiteral("120"), QStringLiteral("200")}, kLabelFormatMm);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(*fitted, QStringLiteral("-13.3"));
    RecordingMessages messages;
    WizardFormValues values = emptyWizardFormValues();
    EXPECT_FALSE(CheckLabelValues({true, {3, 1}, {*fitted, "30"}, {"120", "0"}, kUnitMm}, values, messages));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("ラベルサイズエラー"));
}

TEST(WizardSheets, ApplyingASheet) {
    // A user-size sheet in millimetres: the user option, its orientation and unit.
    const auto user = parseLabelSheetLine("User,12,1,2,0,16838,11906,15704,10772,567,567,5000,3000,283,0,3,3,-1", 2);
    ASSERT_TRUE(user);
    EXPECT_EQ(sheetOptions(*user), (WizardSheetOptions{kWizardUserSizeOption, 2, kUnitMm}));
    const auto a4 = parseLabelSheetLine("A4,5,-1,1,1,11905,16837,10753,15685,576,576,5040,2160,0,0,2,7,-1", 0);
    ASSERT_TRUE(a4);
    EXPECT_EQ(sheetOptions(*a4), (WizardSheetOptions{5, 1, kUnitInch}));

    // The boxes in tenths of a millimetre keep the point of a whole number, and the print area that
    // follows from them is the sheet's.
    const WizardPaperTexts boxes = sheetPaperTexts(*user);
    EXPECT_EQ(boxes, texts(u"297.", u"210.", {u"10.", u"10.", u"10.", u"10."}));
    EXPECT_EQ(boxes.printAreaWidth(), QStringLiteral("277"));
    EXPECT_EQ(sheetPaperTexts(*user), boxes);  // applying twice gives the same boxes

    // Next from the margin page reads the sheet's sizes back through the display unit.
    RecordingMessages messages;
    WizardFormValues values = *user;
    EXPECT_TRUE(CheckPaperValues({kWizardUserSizeOption, 1, 2, kUnitMm, boxes}, values, messages));
    EXPECT_EQ(values.paperSize, 11);
    EXPECT_EQ(values.paperWidth, 16838);
    EXPECT_EQ(values.drawWidth, 15704);
    EXPECT_EQ(values.drawMarginX, 567);

    const WizardPaperTexts inchBoxes = sheetPaperTexts(*a4);
    EXPECT_EQ(inchBoxes, texts(u"8.27", u"11.69", {u"0.4", u"0.4", u"0.4", u"0.4"}));
    EXPECT_EQ(inchBoxes.printAreaHeight(), QStringLiteral("10.89"));
}

