// The text dialog's controls filled from the current attributes: units and labels, the clamped
// columns, line feed with the vertical alignment, the new-object transform amount, the tabs by edit
// state, and a value a control refuses ending the fill at its step with the step in the message.
#include <gtest/gtest.h>

#include <functional>

#include "designer/core/object_dialogs/text_form.h"
#include "designer/core/object_dialogs/text_form_values.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

// The fill reads s and writes f. fill() passes on no result, so a refused value can be seen only
// in messages.
struct TextFormValuesFixture : ::testing::Test {
    DesignerState s;
    TextFormControls f;
    RecordingMessages messages;
    // An alias into s, bound once. Assigning a whole state to s later copies into the same object,
    // so t stays valid and reads the new values.
    TextAttributes& t = s.g_lngTextAttr;

    void SetUp() override {
        // Three entries make font numbers 0 to 2 selectable, and a later test selects 2.
        f.ComboScreenFontItems = {"ＭＳ 明朝", "ＭＳ ゴシック", "*Ghost"};
        s.g_lngEditState = 195;
    }
    void fill() { SetTextFormValues(s, f, messages); }
    QString failure() const { return messages.shown.empty() ? QString() : messages.shown.back().text; }
};

}  // namespace

TEST_F(TextFormValuesFixture, SizesPitchesAndDistancesInTheBarsUnits) {
    struct Case {
        std::int32_t fontSize, charPitch, lineDistance;
        std::int32_t sizeBar;
        QString sizeLabel;
        std::int32_t pitchBar;
        QString pitchLabel, distanceLabel;
    };
    // Font sizes are tenths of a point, and the bar takes whole points with halves going to the
    // even number: 105 gives 10 and 115 gives 12, while the label keeps the .5. Pitch is stored
    // with 128 as zero, so 118 shows -10. Line distance is tenths of a millimetre with 50 as zero,
    // so 65 shows 1.5.
    const Case cases[] = {
        {105, 128, 50, 10, "10.5ﾎﾟｲﾝﾄ", 0, "0ﾎﾟｲﾝﾄ", "0.0ﾐﾘ"},
        {115, 118, 65, 12, "11.5ﾎﾟｲﾝﾄ", -10, "-10ﾎﾟｲﾝﾄ", "1.5ﾐﾘ"},
        {120, 228, 0, 12, "12ﾎﾟｲﾝﾄ", 100, "100ﾎﾟｲﾝﾄ", "-5.0ﾐﾘ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fontSize);
        t.FontSize = c.fontSize;
        t.CharPitch = c.charPitch;
        t.LineDistance = c.lineDistance;
        fill();
        EXPECT_EQ(f.HScrollFontsize.value, c.sizeBar);
        EXPECT_EQ(f.LabelFontsize.text, c.sizeLabel);
        EXPECT_EQ(f.HScrollCharpitch.value, c.pitchBar);
        EXPECT_EQ(f.LabelCharpitch.text, c.pitchLabel);
        // The bar holds the stored number as it is; the offset of 50 is taken off for the label
        // alone.
        EXPECT_EQ(f.HScrollLineDistance.value, c.lineDistance);
        EXPECT_EQ(f.LabelLineDistance.text, c.distanceLabel);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(TextFormValuesFixture, ColumnsOutsideTheirRangesAreClampedInTheGlobalsToo) {
    struct Case {
        std::int32_t danSuu, danPitch, columns, gap;
    };
    // A count outside 1 to 5 becomes 1, not the nearest bound, so 6 ends as 1, and its gap of 30
    // ends as 0 with it. A gap outside 0 to 100 becomes 0 and leaves the count of 3 alone. The
    // last case holds both upper bounds, which must survive.
    for (const Case& c : {Case{0, 30, 1, 0}, Case{6, 30, 1, 0}, Case{3, 101, 3, 0}, Case{3, -1, 3, 0}, Case{5, 100, 5, 100}}) {
        SCOPED_TRACE(c.danSuu * 1000 + c.danPitch);
        t.DanSuu = c.danSuu;
        t.DanPitch = c.danPitch;
        fill();
        EXPECT_EQ(t.DanSuu, c.columns);
        EXPECT_EQ(t.DanPitch, c.gap);
        EXPECT_EQ(f.HScrollDansuu.value, c.columns);
        EXPECT_EQ(f.LabelDansuu.text, QString::number(c.columns) + QStringLiteral("段"));
        EXPECT_EQ(f.HScrollDanPitch.value, c.gap);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(TextFormValuesFixture, LineFeedAndTheVerticalAlignment) {
    // One stored number feeds two controls: 3 selects option 2 and vertical alignment 1, while 1
    // further down selects option 1 and no alignment.
    t.LineFeed = 3;
    fill();
    EXPECT_EQ(f.OptionLineFeed.value, 2);
    EXPECT_TRUE(f.optAlnV.enabled);
    EXPECT_EQ(f.optAlnV.value, 1);  // 中央揃え
    EXPECT_FALSE(f.txtStaticText[0].visible);
    EXPECT_TRUE(f.txtStaticText[1].visible);

    // The same controls are filled again, so the fill has to undo what 3 left: alignment disabled
    // and back to -1, and the two static texts swapped.
    t.LineFeed = 1;
    fill();
    EXPECT_EQ(f.OptionLineFeed.value, 1);
    EXPECT_FALSE(f.optAlnV.enabled);
    EXPECT_EQ(f.optAlnV.value, -1);
    EXPECT_TRUE(f.txtStaticText[0].visible);
    EXPECT_FALSE(f.txtStaticText[1].visible);
}

TEST_F(TextFormValuesFixture, TabsTransformAmountAndUnicodeBoxByEditState) {
    s.g_lngEffectAttr.TransformDegree = 30;
    s.TextCharSet = 1;
    struct Case {
        std::int32_t state;
        bool queryTab, unicodeShown;
        std::int32_t amount;
    };
    // States 191 and 202 show 70 in place of the stored 30, while 195 and 205 show the stored
    // amount. Separately, 202 and 205 enable the query tab and hide the Unicode box, which is
    // expected to be checked even while hidden.
    for (const Case& c : {Case{191, false, true, 70}, Case{195, false, true, 30}, Case{202, true, false, 70},
                          Case{205, true, false, 30}}) {
        SCOPED_TRACE(c.state);
        s.g_lngEditState = c.state;
        // Both are set back on every turn, because the previous fill leaves the layout tab
        // selected and the outline tab visible, and the checks below could then pass with no work
        // done.
        f.selectedTab = kTextTabFont;
        f.tabText[kTextTabOutline].visible = false;
        fill();
        EXPECT_EQ(f.tabText[kTextTabQuery].enabled, c.queryTab);
        EXPECT_EQ(f.chkUnicode.visible, c.unicodeShown);
        EXPECT_TRUE(f.chkUnicode.checked);
        EXPECT_EQ(f.scrTransValue.value, c.amount);
        EXPECT_EQ(f.selectedTab, kTextTabLayout);
        EXPECT_TRUE(f.tabText[kTextTabOutline].visible);
    }
}

TEST_F(TextFormValuesFixture, TheOtherControlsTakeTheirAttributes) {
    t.FontNo = 2;
    t.TextPlace = 3;
    t.FontBold = 1;
    t.UnderLine = 7;
    // The order is width, colour, line style, cap, join, as the checks below read them back.
    // TextSlot further down goes degree, style, frame size.
    s.g_lngOutlineAttr = {250, 0x00FF00, 5, 2, 1};
    s.g_lngFineOffsetX = {-48, 50};
    s.g_strQuery = QStringLiteral("SELECT 1");
    s.g_strKeywordFlag = QString();
    s.g_lngEffectAttr.TransformKind = 22;
    s.g_lngEffectAttr.TextSlot = {50, 2, 40, 0};
    fill();
    ASSERT_TRUE(messages.shown.empty()) << failure().toStdString();
    EXPECT_EQ(f.ComboScreenFont.value, 2);
    EXPECT_EQ(f.OptionPlace.value, 3);
    EXPECT_TRUE(f.CheckBold.checked);
    EXPECT_FALSE(f.CheckItalic.checked);
    EXPECT_EQ(f.OptionUnderline.value, 7);
    EXPECT_EQ(f.HScrollLwidth.value, 250);
    EXPECT_EQ(f.pnlLineColor.value, 0x00FF00);
    EXPECT_EQ(f.OptionLineStyle.value, 5);
    EXPECT_EQ(f.optLineCap.value, 2);
    EXPECT_EQ(f.optLineJoin.value, 1);
    EXPECT_EQ(f.LabelFieldX.text, QStringLiteral("-4.8ﾐﾘ"));
    EXPECT_EQ(f.LabelFieldY.text, QStringLiteral("5.0ﾐﾘ"));
    EXPECT_EQ(f.txtQuery.text, QStringLiteral("SELECT 1"));
    EXPECT_TRUE(f.CheckKeyRegist.checked);
    EXPECT_TRUE(f.chkTrans.checked);
    EXPECT_EQ(f.ListView1.value, 22);
    EXPECT_EQ(f.pictTex.value, 22);
    EXPECT_EQ(f.optStyle.value, 2);
    EXPECT_EQ(f.scrFrameSize.value, 40);
    EXPECT_EQ(f.scrDegree.value, 50);
}

TEST_F(TextFormValuesFixture, AValueAControlRefusesEndsTheFillAtItsStep) {
    struct Case {
        const char* what;
        std::function<void(DesignerState&)> set;
        // The step number expected in the message; the checks also use it to tell which controls
        // were filled before the stop.
        int step;
    };
    const Case cases[] = {
        {"size past the bar", [](DesignerState& d) { d.g_lngTextAttr.FontSize = 2500; }, 1},
        {"italic 2", [](DesignerState& d) { d.g_lngTextAttr.FontItalic = 2; }, 7},
        {"outline style 9", [](DesignerState& d) { d.g_lngOutlineAttr[2] = 9; }, 8},
        {"line feed 5", [](DesignerState& d) { d.g_lngTextAttr.LineFeed = 5; }, 9},
        {"fine offset 51", [](DesignerState& d) { d.g_lngFineOffsetX[1] = 51; }, 15},
        {"transform kind 27", [](DesignerState& d) { d.g_lngEffectAttr.TransformKind = 27; }, 17},
        {"3-D style 3", [](DesignerState& d) { d.g_lngEffectAttr.TextSlot.FrameStyle = 3; }, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesignerState fresh;
        fresh.g_lngEditState = 205;
        fresh.g_lngTextAttr.FontNo = 1;
        fresh.g_lngEffectAttr.TransformDegree = 30;
        fresh.g_strQuery = QStringLiteral("Q");
        c.set(fresh);
        s = fresh;
        // New controls on each turn, so whatever the stopped fill did not reach still holds its
        // initial value.
        f = TextFormControls{};
        f.ComboScreenFontItems = {"ＭＳ 明朝", "ＭＳ ゴシック"};
        f.selectedTab = kTextTabFont;
        f.tabText[kTextTabOutline].visible = false;
        messages.shown.clear();
        fill();
        ASSERT_EQ(messages.shown.size(), 1u);
        // The number after MA2 is the step and the one after F= is the font size, so the first
        // case ends in "MA2 1:F=2500".
        EXPECT_EQ(messages.shown[0],
                  (MessageRequest{QStringLiteral("プロパティの値が不正です。 MA2 %1:F=%2").arg(c.step).arg(s.g_lngTextAttr.FontSize),
                                  QStringLiteral("TamberReportRev20"), MessageIcon::Critical, MessageButtons::Ok}));
        EXPECT_EQ(f.ComboScreenFont.value, 1);  // before the trap
        EXPECT_EQ(f.LabelFontsize.text.isEmpty(), c.step < 2);
        EXPECT_EQ(f.OptionPlace.value, c.step > 5 ? 0 : -1);
        // Step 15 stops before the query text is set, and step 17 after it.
        EXPECT_EQ(f.txtQuery.text.isEmpty(), c.step <= 16);
        EXPECT_EQ(f.selectedTab, c.step <= 17 ? kTextTabFont : kTextTabLayout);
        // The amount is set outside the trap once the first run is through; the new-object amount and
        // the outline tab come after a failure in the second run.
        EXPECT_EQ(f.scrTransValue.value, c.step > 17 ? 30 : 1);
        EXPECT_FALSE(f.tabText[kTextTabOutline].visible);
    }
}
