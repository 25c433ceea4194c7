// The property panel's font, size and width-ratio lists filled from the recording engine.
#include <gtest/gtest.h>

#include "designer/core/common/ansi_text.h"
#include "designer/core/object_dialogs/text_form.h"
#include "designer/core/object_dialogs/text_form_values.h"
#include "designer/core/panels/font_list.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_list_controls.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

struct FontListFixture : ::testing::Test {
    DesignerState s;
    FakeEngineApi engine;
    RecordingMessages messages;
    MemoryListControl fonts, sizes, ratios;
    // The value of g_intToolSuppress at each selection made in any of the three lists, in order.
    std::vector<std::int16_t> suppressSeen;

    // Six fonts, "ＭＳ ゴシック" at index 5 (after a non-TrueType face with its "-").
    void SetUp() override {
        // Every name ends with a comma, the last one too. The length given to the engine is that
        // of the converted bytes, not the number of characters in the QString.
        const QByteArray names = ConvertString(QStringLiteral("Arial,-Roman,ＭＳ 明朝,Courier New,Times New Roman,ＭＳ ゴシック,"));
        engine.enumFontCount = 6;
        engine.enumFontTotalLength = static_cast<std::int32_t>(names.size());
        engine.scriptText("zevGetFontName", names);
        fonts.onClick = sizes.onClick = ratios.onClick = [this] { suppressSeen.push_back(s.g_intToolSuppress); };
    }
    void run() { SetFontList(s, engine, messages, {&fonts, &sizes, &ratios}); }
};

}  // namespace

// A font number of 0 is replaced by the position of "ＭＳ ゴシック", here 5, although entry 0 is a real
// face. Size 120 is in tenths and selects "12". The ratios run from 25 to 400 in steps of 5, which
// makes (400 - 25) / 5 + 1 = 76 entries.
TEST_F(FontListFixture, DefaultFaceSizesAndRatios) {
    s.g_lngTextAttr.FontNo = 0;
    s.g_lngTextAttr.FontSize = 120;
    s.g_lngTextAttr.YokoBai = 100;
    run();
    EXPECT_EQ(fonts.items, (QStringList{"Arial", "-Roman", "ＭＳ 明朝", "Courier New", "Times New Roman", "ＭＳ ゴシック"}));
    EXPECT_EQ(s.g_lngTextAttr.FontNo, 5);
    EXPECT_EQ(fonts.index, 5);
    ASSERT_EQ(sizes.items.size(), 200);
    EXPECT_EQ(sizes.items.front(), QStringLiteral("1"));
    EXPECT_EQ(sizes.items.back(), QStringLiteral("200"));
    EXPECT_EQ(sizes.items[sizes.index], QStringLiteral("12"));
    ASSERT_EQ(ratios.items.size(), 76);
    EXPECT_EQ(ratios.items.front(), QStringLiteral("25"));
    EXPECT_EQ(ratios.items.back(), QStringLiteral("400"));
    EXPECT_EQ(ratios.items[ratios.index], QStringLiteral("100"));
    EXPECT_TRUE(messages.shown.empty());
    // Every selection was made with the tool flag held, and it is released afterwards.
    EXPECT_EQ(suppressSeen, (std::vector<std::int16_t>{-1, -1, -1}));
    EXPECT_EQ(s.g_intToolSuppress, 0);
    // The fonts are counted first and their names fetched second, with one call for each.
    EXPECT_EQ(engine.callNames(), (std::vector<std::string>{"zevGetEnumFonts", "zevGetFontName"}));
}

TEST_F(FontListFixture, FontNumberKeptOrBeyondTheList) {
    // The list has entries 0 to 5. Number 3 selects itself, while 6, the first one past the end,
    // and 9 select entry 0. A negative number selects nothing. In all four cases the stored number
    // stays as it was, so a text keeps its font number even when the list cannot show it.
    struct { std::int32_t fontNo, kept, selected; } cases[] = {{3, 3, 3}, {9, 9, 0}, {6, 6, 0}, {-2, -2, -1}};
    for (const auto& c : cases) {
        s.g_lngTextAttr.FontNo = c.fontNo;
        fonts.index = -1;
        run();
        EXPECT_EQ(s.g_lngTextAttr.FontNo, c.kept) << c.fontNo;
        EXPECT_EQ(fonts.index, c.selected) << c.fontNo;
    }
    // Sizes are rounded with halves to even; values off the lists select nothing.
    struct { std::int32_t size, ratio; const char* sizeText; const char* ratioText; } picks[] = {
        {125, 102, "12", "100"}, {135, 103, "14", "105"}, {10, 25, "1", "25"}, {2000, 400, "200", "400"},
        {0, 20, nullptr, nullptr}, {2010, 405, nullptr, nullptr},
    };
    for (const auto& p : picks) {
        s.g_lngTextAttr.FontSize = p.size;
        s.g_lngTextAttr.YokoBai = p.ratio;
        // Cleared before each run so that a selection left by the previous pick cannot pass for
        // this one's.
        sizes.index = ratios.index = -1;
        run();
        EXPECT_EQ(sizes.itemText(sizes.index), QString::fromUtf8(p.sizeText ? p.sizeText : "")) << p.size;
        EXPECT_EQ(ratios.itemText(ratios.index), QString::fromUtf8(p.ratioText ? p.ratioText : "")) << p.ratio;
    }
}

// The engine reports five fonts but the listing holds two names. Filling ends with the listing and
// adds no blank entries, and the default face is still found, now at index 1.
TEST_F(FontListFixture, ShortListingStopsAtItsEnd) {
    const QByteArray names = ConvertString(QStringLiteral("Arial,ＭＳ ゴシック,"));
    engine.enumFontTotalLength = static_cast<std::int32_t>(names.size());
    engine.scriptText("zevGetFontName", names);
    engine.enumFontCount = 5;  // more than the listing holds
    s.g_lngTextAttr.FontNo = 0;
    run();
    EXPECT_EQ(fonts.items, (QStringList{"Arial", "ＭＳ ゴシック"}));
    EXPECT_EQ(fonts.index, 1);
}

// Four runs fail in turn: the count call fails, it reports no fonts, the name call fails, and the
// length is negative. The first two share one message and the last two the other. The old entry
// survives and the sizes stay empty, so a failure has to be noticed before any list is touched.
TEST_F(FontListFixture, FailuresShowTheirMessageAndChangeNoList) {
    fonts.items = {"kept"};
    engine.scriptResult("zevGetEnumFonts", -1);
    run();
    engine.enumFontCount = 0;  // no font at all
    run();
    engine.enumFontCount = 6;
    engine.scriptResult("zevGetFontName", -1);
    run();
    engine.enumFontTotalLength = -4;  // a length no buffer can have
    run();
    const MessageRequest noFonts{kFontListFailed, QStringLiteral("TamberReportRev20"), MessageIcon::Critical,
                                 MessageButtons::Ok};
    const MessageRequest noNames{kFontNamesFailed, QStringLiteral("TamberReportRev20"), MessageIcon::Critical,
                                 MessageButtons::Ok};
    EXPECT_EQ(messages.shown, (std::vector<MessageRequest>{noFonts, noFonts, noNames, noNames}));
    EXPECT_EQ(fonts.items, (QStringList{"kept"}));
    EXPECT_TRUE(sizes.items.isEmpty());
}

// The faces are read from the engine once and added to each list given, and a null entry among the
// lists is skipped. The dialog's list is reached through an adapter over the text form's controls,
// so its items are checked on the form itself.
TEST(FileFonts, TheFacesTheEngineAppendedFollowEveryListWithAStar) {
    FakeEngineApi engine;
    engine.scriptText("zevAddFontRead", ConvertString(QStringLiteral("ＭＳ Ｐ明朝,Ghost Sans,")));
    MemoryListControl panel;
    TextFormControls textForm;
    TextFormFontList dialog(textForm);
    panel.items = textForm.ComboScreenFontItems = {"Arial", "ＭＳ ゴシック"};
    panel.index = textForm.ComboScreenFont.value = 1;
    AddFileFonts(engine, 2, {&panel, nullptr, &dialog});
    const QStringList expected{"Arial", "ＭＳ ゴシック", "*ＭＳ Ｐ明朝", "*Ghost Sans"};
    EXPECT_EQ(panel.items, expected);
    EXPECT_EQ(textForm.ComboScreenFontItems, expected);
    EXPECT_EQ(panel.index, 1);  // the selections stay
    EXPECT_EQ(textForm.ComboScreenFont.value, 1);
    ASSERT_EQ(engine.calls().size(), 1u);
    EXPECT_EQ(engine.calls()[0].name, "zevAddFontRead");
    // The second number passed to the engine is the count of added faces.
    EXPECT_EQ(engine.calls()[0].numbers[1], 2);
}

// A name is scripted along with the failure, so ignoring the result would show up as an extra
// entry. With a count of 0 the engine is not asked at all, which is why only the first call is
// recorded.
TEST(FileFonts, AFailedReadOrNoFontAddsNothing) {
    FakeEngineApi engine;
    engine.scriptText("zevAddFontRead", QByteArray("Ghost Sans,"));
    engine.scriptResult("zevAddFontRead", -1);
    MemoryListControl panel;
    panel.items = {"Arial"};
    AddFileFonts(engine, 1, {&panel});
    AddFileFonts(engine, 0, {&panel});
    EXPECT_EQ(panel.items, QStringList{"Arial"});
    EXPECT_EQ(engine.callNames(), std::vector<std::string>{"zevAddFontRead"});
}
