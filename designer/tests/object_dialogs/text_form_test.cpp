// The text dialog model on fakes: the bars' labels and snapping, the controls that switch others,
// the query and calculation limits, and the apply with its change test, its engine calls, the
// creation of a new data field and its failures.
#include <gtest/gtest.h>

#include <functional>

#include "designer/core/object_dialogs/text_form.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "python_cp932.h"

using namespace rpt::designer;
using C = TextFormControls;

namespace {

TEST(TextFormLabels, BarLabelsFormatTheirUnits) {
    // The line distance bar runs from 0 with its zero at 50, in tenths of a millimetre: 46 gives
    // (46 - 50) / 10 = -0.4. The outline width counts hundredths, so 5 reads 0.05.
    const struct {
        QString shown, expected;
    } cases[] = {
        {TextFormLineDistanceText(0), QStringLiteral("-5.0ﾐﾘ")},
        {TextFormLineDistanceText(50), QStringLiteral("0.0ﾐﾘ")},
        {TextFormLineDistanceText(100), QStringLiteral("5.0ﾐﾘ")},
        {TextFormLineDistanceText(46), QStringLiteral("-0.4ﾐﾘ")},
        {TextFormTenthsText(-48), QStringLiteral("-4.8ﾐﾘ")},
        {TextFormTenthsText(50), QStringLiteral("5.0ﾐﾘ")},
        {TextFormOutlineWidthText(5), QStringLiteral("0.05ﾐﾘ")},
        {TextFormOutlineWidthText(1000), QStringLiteral("10.00ﾐﾘ")},
        {TextFormOutlineWidthText(0), QStringLiteral("0.00ﾐﾘ")},
        {TextFormPointText(-10), QStringLiteral("-10ﾎﾟｲﾝﾄ")},
        {TextFormPercentText(400), QStringLiteral("400%")},
        {TextFormAngleText(270), QStringLiteral("270ﾟ")},
        {TextFormColumnsText(5), QStringLiteral("5段")},
    };
    for (const auto& c : cases) EXPECT_EQ(c.shown, c.expected);
}

TEST(TextFormLabels, RotationSnapsToQuarterTurns) {
    // The pairs sit on both sides of each boundary: 45, 135 and 225 already belong to the next
    // quarter turn, while 44, 134 and 224 still fall back.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 0},     {44, 0},     {45, 90},   {100, 90},
                                                           {134, 90},  {135, 180},  {224, 180}, {225, 270},
                                                           {270, 270}};
    for (const auto& [bar, snapped] : cases) EXPECT_EQ(SnapFontAngle(bar), snapped) << bar;
}

// A value can be shown if it lies within a bar's range or names an option of a group. The checks
// use freshly made controls, so they rest on the built-in limits.
TEST(TextFormControls, BarsAndGroupsKnowWhatTheyCanShow) {
    const TextFormControls c;
    EXPECT_TRUE(TextFormCanShow(c.HScrollFontsize, 200));
    EXPECT_FALSE(TextFormCanShow(c.HScrollFontsize, 0));
    EXPECT_TRUE(TextFormCanShow(c.HScrollCharpitch, -100));
    EXPECT_FALSE(TextFormCanShow(c.HScrollCharpitch, 101));
    EXPECT_FALSE(TextFormCanShow(c.HScrollDansuu, 0));
    EXPECT_TRUE(TextFormCanShow(c.OptionUnderline, 7));
    EXPECT_FALSE(TextFormCanShow(c.OptionUnderline, 8));
    // -1 means that no option is on. A group may start that way, but it is not a value that can be
    // shown.
    EXPECT_FALSE(TextFormCanShow(c.optAlnV, -1));
    EXPECT_EQ(c.OptionPlace.value, -1);  // a group starts with no option on
    EXPECT_EQ(c.HScrollFontangle.smallStep, 90);
}

// A dialog over fakes. The filler stands in for the one that copies the attributes: it shows the
// values the tests look at, as the dialog receives them.
struct Fixture {
    // Order matters here: `log` comes before `panels`, which is built from it, and `form` comes
    // last, so it is destroyed before the state and fakes it works on.
    DesignerState s;
    CallLog log;
    FakeEngineApi engine;
    FakeSidePanelServices panels{log};
    RecordingMessages messages;
    RecordingHelp help;
    // Count the calls of the redraw and reread callbacks, so a test can tell that a callback ran
    // and how often.
    int redraws = 0, rereads = 0;
    QStringList namesMade, namesAdded;
    std::unique_ptr<TextForm> form;

    // The edit state picks the kind of object, and `string` is then either its text or its format.
    // The name carries blanks on both sides so that trimming can be seen.
    explicit Fixture(std::int32_t editState, const QString& string = QStringLiteral("請求書")) {
        s.g_lngEditState = editState;
        s.g_strObjectString = string;
        s.g_strFieldName = QStringLiteral(" AMOUNT ");
        s.g_lngSelX = {1000, 2000, 3000, 600};
        s.g_lngTextAttr.FontSize = 105;
        engine.nextFieldNumber = 12;
    }
    // Builds the form, takes it through `load` and `activate` in that order, and clears the
    // recorded engine calls, so a test counts only what its own steps cause. Set the state before
    // calling this, since the controls are filled from it here.
    TextForm& open() {
        form = std::make_unique<TextForm>(
            s, TextFormServices{engine, panels, messages, help, nullptr, [this] { ++redraws; },
                                [] { return QStringList{QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ ゴシック")}; },
                                nullptr,
                                [this](TextFormControls& c) {
                                    // The bar shows 10 while the state holds 105. An apply must
                                    // therefore notice whether the bar was moved, or it would turn
                                    // 10.5 points into 10.
                                    c.HScrollFontsize.value = 10;
                                    // Stored values 2 to 4 all mean option 2; what they have above
                                    // 2 is the vertical place.
                                    c.OptionLineFeed.value = s.g_lngTextAttr.LineFeed < 2 ? s.g_lngTextAttr.LineFeed : 2;
                                    c.CheckOutline.checked = s.g_lngTextAttr.TextOutline != 0;
                                    c.chkUnicode.checked = s.TextCharSet != 0;
                                    c.txtQuery.text = s.g_strQuery;
                                    c.txtCalc.text = s.g_strCalcExpression;
                                    c.scrTransValue.value = 70;
                                },
                                [this](std::int32_t code) {
                                    // Names are numbered by request, so a name asked for and then
                                    // dropped still uses up its number.
                                    namesMade << QString::number(code);
                                    return QStringLiteral("TEXT%1").arg(namesMade.size());
                                },
                                [this](const QString& name) { namesAdded << name; }, [this] { ++rereads; }});
        form->load();
        form->activate();
        engine.clearCalls();
        return *form;
    }
    std::vector<std::string> calls() const { return engine.callNames(); }
    // The text or info string of the last call that carried one, as the engine received it.
    QByteArray lastString() const {
        // Searches from the newest call back for one with exactly three byte blocks, whose third
        // is the string. Calls with fewer blocks are skipped, and the result is empty if none
        // matches.
        for (auto it = engine.calls().rbegin(); it != engine.calls().rend(); ++it)
            if (it->bytes.size() == 3) return it->bytes[2];
        return {};
    }
    // Matches the whole log entry, so it finds only calls logged with empty parentheses.
    bool logged(const char* call) const { return log.calls.contains(QString::fromLatin1(call) + QStringLiteral("()")); }
};

using Names = std::vector<std::string>;

// With nothing changed, OK succeeds and refreshes the parameter window, but sends nothing, redraws
// nothing and leaves the default properties alone.
TEST(TextFormApply, UnchangedObjectsCallNothingButStillClose) {
    for (const std::int32_t state : {195, 205}) {
        Fixture f(state, QStringLiteral("#,##0"));
        TextForm& form = f.open();
        EXPECT_TRUE(form.ok()) << state;
        EXPECT_TRUE(f.calls().empty()) << state;
        EXPECT_EQ(f.redraws, 0);
        EXPECT_TRUE(f.logged("g_subSetParamWindow"));
        EXPECT_FALSE(f.logged("ShowDefaultProperties"));
        // The form counts as modified after OK even when no value differs.
        EXPECT_EQ(f.s.g_lngModified, 1);
        EXPECT_EQ(f.s.g_lngTextAttr.FontSize, 105);  // the half point survives an untouched bar
    }
}

// Attributes alone use the plain change call, while a new text or a new part of the info string
// needs the call ending in 2. A UNICODE text takes that call even when untouched, and with no
// object selected the apply succeeds without any call.
TEST(TextFormApply, TheChangeDecidesTheEngineCall) {
    const struct {
        const char* name;
        std::int32_t editState;
        std::int32_t charSet;
        std::function<void(TextForm&)> edit;
        Names expected;
    } cases[] = {
        {"ANSI text, new size", 195, 0, [](TextForm& f) { f.changeBar(&C::HScrollFontsize, 14); },
         {"zevTextChangeInfo"}},
        {"ANSI text, new text", 192, 0, [](TextForm& f) { f.editText(0, QStringLiteral("御請求書")); },
         {"zevTextChangeInfo2"}},
        {"UNICODE text, nothing changed", 195, 1, [](TextForm&) {}, {"zevTextChangeInfo2"}},
        {"data field, new calculation and bold", 205, 0,
         [](TextForm& f) {
             // Two edits of different sorts, one in the string and one in the attributes, must
             // still end in a single engine call.
             f.editCalc(QStringLiteral("[A]*2"));
             f.setCheck(&C::CheckBold, true);
         },
         {"zevDataChangeInfo2"}},
        {"data field, keyword flag", 202, 0, [](TextForm& f) { f.setCheck(&C::CheckKeyRegist, true); },
         {"zevDataChangeInfo2"}},
        {"data field, new size only", 202, 0, [](TextForm& f) { f.changeBar(&C::HScrollFontsize, 9); },
         {"zevDataChangeInfo"}},
        {"no object selected", 200, 0, [](TextForm& f) { f.changeBar(&C::HScrollFontsize, 9); }, {}},
    };
    for (const auto& c : cases) {
        Fixture f(c.editState, c.editState >= 200 ? QStringLiteral("#,##0") : QStringLiteral("請求書"));
        f.s.TextCharSet = c.charSet;
        // A UNICODE text is stored as escapes with decimal code points, here 9312 for ① and 12849
        // for ㈱. It is set before `open`, which reads it.
        if (c.charSet == 1) f.s.g_strObjectString = QStringLiteral("{\\u9312?\\u12849?}");
        TextForm& form = f.open();
        c.edit(form);
        EXPECT_TRUE(form.ApplyTextProps()) << c.name;
        EXPECT_EQ(f.calls(), c.expected) << c.name;
        // A redraw follows only when the engine was called, and then just once.
        EXPECT_EQ(f.redraws, c.expected.empty() ? 0 : 1) << c.name;
    }
}

TEST(TextFormApply, StoresTheReadValuesAndSendsTheirRecord) {
    Fixture f(195);
    // The pitch bar is never moved, so 100 must come through to both the state and the record
    // unchanged.
    f.s.g_lngTextAttr.CharPitch = 100;  // -28 points
    TextForm& form = f.open();
    form.changeBar(&C::HScrollFontsize, 14);
    form.changeBar(&C::HScrollFontangle, 100);
    form.chooseOption(&C::OptionLineFeed, 2);
    // Line feed option 2 plus vertical place 1 is stored as 3. Order counts too: choosing the line
    // feed resets the vertical place, so it is chosen first.
    form.chooseOption(&C::optAlnV, 1);
    form.changeBar(&C::HScrollFieldX, -48);
    ASSERT_TRUE(form.ApplyTextProps());
    const TextAttributes& t = f.s.g_lngTextAttr;
    // The bar's 14 points are stored as 140 tenths, and the angle 100 has snapped to 90.
    EXPECT_EQ(t.FontSize, 140);
    EXPECT_EQ(t.FontAngle, 90);
    EXPECT_EQ(t.LineFeed, 3);
    EXPECT_EQ(t.CharPitch, 100);
    // The offset keeps the bar's own unit, tenths of a millimetre; only the label turns -48 into
    // -4.8.
    EXPECT_EQ(f.s.g_lngFineOffsetX[0], -48);
    EXPECT_EQ(f.s.g_udtTextInfo.fontSize, 140);
    EXPECT_EQ(f.s.g_udtTextInfo.lineFeed, 3);
    EXPECT_EQ(f.s.g_udtTextInfo.charPitch, 100);
    EXPECT_EQ(form.controls().LabelFontangle.text, QStringLiteral("90ﾟ"));
    EXPECT_EQ(form.controls().LabelFieldX.text, QStringLiteral("-4.8ﾐﾘ"));
    EXPECT_TRUE(f.logged("ShowDefaultProperties"));
    const auto& dirty = f.s.g_lngDirtyRect;  // the object's box, with a margin
    // The rectangle holds left, top, width and height. The box ends at 1000 + 3000 = 4000 across
    // and 2000 + 600 = 2600 down, and the dirty area must reach at least that far.
    EXPECT_TRUE(dirty[0] <= 1000 && dirty[1] <= 2000 && dirty[0] + dirty[2] >= 4000 && dirty[1] + dirty[3] >= 2600);
}

TEST(TextFormApply, UnicodeTextsTravelInTheirEscapeForm) {
    Fixture f(195, QStringLiteral("ABC"));
    TextForm& form = f.open();
    form.setCheck(&C::chkUnicode, true);
    form.editText(0, QStringLiteral("①㈱"));
    ASSERT_TRUE(form.ApplyTextProps());
    // The engine receives plain ASCII escapes instead of the characters, and the state keeps that
    // same form, so the dialog must decode it when it opens again.
    EXPECT_EQ(f.lastString(), QByteArray("{\\u9312?\\u12849?}"));
    EXPECT_EQ(f.s.TextCharSet, 1);
    EXPECT_EQ(f.s.g_udtTextInfo.rtf, 1);
    EXPECT_EQ(f.s.g_udtTextInfo.fontSize, 105);  // the untouched size bar keeps the half point
    EXPECT_EQ(f.s.g_strObjectString, QStringLiteral("{\\u9312?\\u12849?}"));

    // Opened again, the box shows the text itself and counts characters.
    Fixture again(195, f.s.g_strObjectString);
    // The character set has to be in place before `open`, as it tells the dialog that the stored
    // string is in escape form.
    again.s.TextCharSet = 1;
    TextForm& reopened = again.open();
    EXPECT_EQ(reopened.controls().txtStaticText[0].text, QStringLiteral("①㈱"));
    EXPECT_EQ(reopened.controls().lblTextCols.text, QStringLiteral("2桁"));
}

TEST(TextFormApply, EmptyTextsAndFormatsAreRefusedOnTheirTab) {
    const struct {
        // A text or format of blanks alone counts as empty, as the first two cases show.
        std::int32_t editState;
        std::function<void(TextForm&)> edit;
        QString message;
        int tab;
    } cases[] = {
        {195, [](TextForm& f) { f.editText(0, QStringLiteral("   ")); }, kEnterTextMessage, kTextTabText},
        {205, [](TextForm& f) { f.editFormat(QStringLiteral("  ")); }, kEnterFormatMessage, kTextTabFormat},
        {201, [](TextForm&) {}, kEnterFormatMessage, kTextTabFormat},  // a new field starts without a format
    };
    for (const auto& c : cases) {
        Fixture f(c.editState, QStringLiteral("#,##0"));
        TextForm& form = f.open();
        // Starts on another tab, so that ending on the expected one proves the refusal moved
        // there.
        form.selectTab(kTextTabOutline);
        c.edit(form);
        EXPECT_FALSE(form.ok());
        ASSERT_EQ(f.messages.shown.size(), 1u);
        EXPECT_EQ(f.messages.shown[0].text, c.message);
        EXPECT_EQ(f.messages.shown[0].title, kTextPropsCaption);
        EXPECT_EQ(form.controls().selectedTab, c.tab);
        // The refusal comes before any engine call or window refresh, so the object and the panel
        // stay as they were.
        EXPECT_TRUE(f.calls().empty());
        EXPECT_FALSE(f.logged("g_subSetParamWindow"));
    }
}

TEST(TextFormApply, ANewFieldIsCreatedOnceAndThenChanged) {
    Fixture f(201);
    f.s.g_lngStaticForm = 0;  // a section form: the query stays empty
    f.s.g_strQuery = QStringLiteral("SELECT 1");
    TextForm& form = f.open();
    EXPECT_FALSE(form.controls().m_blnObjectExists);
    EXPECT_FALSE(form.controls().txtQuery.enabled);
    form.editFormat(QStringLiteral("#,##0"));
    // The first press creates the field. The second press and the OK find nothing changed since,
    // so they must not create it again or send a change.
    form.update();
    form.update();
    EXPECT_TRUE(form.ok());
    EXPECT_EQ(f.calls(), (Names{"zevGetNextFieldNo", "zevDataPutInfo"}));
    EXPECT_EQ(f.namesMade, QStringList{QStringLiteral("20")});
    EXPECT_EQ(f.namesAdded, QStringList{QStringLiteral("TEXT1")});
    EXPECT_EQ(f.s.g_lngFieldNo, 12);
    // The parts are name, format, calculation, query and keyword flag, parted by tabs. The query
    // `SELECT 1` is missing because a section form does not take one.
    EXPECT_EQ(f.lastString(), QByteArray("TEXT1\t#,##0\t\t\t0"));
    // 5 bytes of name, 5 of format, 4 tabs and the flag make 15.
    EXPECT_EQ(f.s.g_lngTextLength, 15);
    EXPECT_TRUE(f.logged("RefreshFieldList"));
    EXPECT_EQ(f.s.g_lngEditState, 201);  // the caller moves the state on

    // A change between the presses goes to the field just made.
    f.engine.clearCalls();
    // The edit state is still 201, so the form itself has to remember that the field now exists
    // and choose a change over a second creation.
    form.changeBar(&C::HScrollFontsize, 20);
    form.update();
    EXPECT_EQ(f.calls(), Names{"zevDataChangeInfo"});
}

TEST(TextFormApply, EngineFailuresAreReported) {
    {
        // A field the engine did not make: no name, still in creation mode; the next press makes it.
        Fixture f(201);
        TextForm& form = f.open();
        form.editFormat(QStringLiteral("###"));
        // The scripted failure covers one call: the next OK runs against a working engine and
        // succeeds.
        f.engine.scriptResult("zevDataPutInfo", -1);
        EXPECT_FALSE(form.ok());
        EXPECT_EQ(f.messages.shown.at(0).text, kTextApplyFailed);
        EXPECT_EQ(f.messages.shown.at(0).icon, MessageIcon::Critical);
        EXPECT_TRUE(f.namesAdded.isEmpty());
        EXPECT_FALSE(f.logged("RefreshFieldList"));
        EXPECT_FALSE(form.controls().m_blnObjectExists);
        // The name in the state changes only once the engine has made the field, so a failed try
        // leaves the old one.
        EXPECT_EQ(f.s.g_strFieldName, QStringLiteral(" AMOUNT "));
        EXPECT_TRUE(form.ok());
        // The failed try had already asked for `TEXT1`, so the second try gets the next name.
        EXPECT_EQ(f.namesAdded, QStringList{QStringLiteral("TEXT2")});
    }
    {
        // 1 from the text change: the stored form could not be converted.
        Fixture f(195);
        f.s.TextCharSet = 1;
        f.s.g_strObjectString = QStringLiteral("{\\u9312?}");
        TextForm& form = f.open();
        // A result above zero is a failure here too, so testing for negative values alone would
        // miss it.
        f.engine.scriptResult("zevTextChangeInfo2", 1);
        EXPECT_FALSE(form.ok());
        EXPECT_EQ(f.messages.shown.at(0).text, kTextApplyFailed);
        // After a failed change the object is read again, once, which brings the state back in
        // line with what the engine holds.
        EXPECT_EQ(f.rereads, 1);
    }
    {
        Fixture f(205, QStringLiteral("###"));
        TextForm& form = f.open();
        form.setCheck(&C::CheckItalic, true);
        // Italic is an attribute, so this goes through the plain change call, whose failure must
        // be handled in the same way.
        f.engine.scriptResult("zevDataChangeInfo", -2);
        EXPECT_FALSE(form.ok());
        EXPECT_EQ(f.rereads, 1);
    }
}

TEST(TextFormApply, TheInfoStringTrimsTheNameAndKeepsTheFormat) {
    Fixture f(205, QStringLiteral("###"));
    f.s.g_strQuery = QStringLiteral("q");
    TextForm& form = f.open();
    // Blanks around the format belong to it and are sent as typed, unlike those around the name.
    form.editFormat(QStringLiteral(" ￥#,##0 "));
    form.editQuery(QStringLiteral("SELECT 金額"));
    ASSERT_TRUE(form.ApplyTextProps());
    const QByteArray expected = pythonCp932(QStringLiteral("AMOUNT\t ￥#,##0 \t\tSELECT 金額\t0"));
    EXPECT_EQ(f.lastString(), expected);
    // The length counts CP932 bytes and not characters: 金額 adds 4, not 2.
    EXPECT_EQ(f.s.g_lngTextLength, expected.size());
    // Only the string sent to the engine has the name trimmed; the state keeps its blanks.
    EXPECT_EQ(f.s.g_strFieldName, QStringLiteral(" AMOUNT "));
    EXPECT_EQ(f.s.g_strQuery, QStringLiteral("SELECT 金額"));
}

TEST(TextFormControlsBehaviour, LineFeedSwitchesTheBoxesAndTheVerticalPlace) {
    Fixture f(195);
    TextForm& form = f.open();
    const TextFormControls& c = form.controls();
    // There are two text boxes, box 0 without line feed and box 1 with it. This typing goes into
    // box 0, which option 2 then hides.
    form.editText(0, QStringLiteral("typed"));
    form.chooseOption(&C::OptionLineFeed, 2);
    EXPECT_EQ(c.optAlnV.value, 0);  // 上詰め
    EXPECT_TRUE(c.optAlnV.enabled);
    EXPECT_FALSE(c.txtStaticText[0].visible);
    EXPECT_TRUE(c.txtStaticText[1].visible);
    form.chooseOption(&C::optAlnV, 2);
    form.chooseOption(&C::OptionLineFeed, 0);
    EXPECT_FALSE(c.optAlnV.enabled);
    EXPECT_EQ(c.optAlnV.value, 2);  // kept while disabled
    // Without line feed the apply reads the other box, which still holds the text as opened.
    form.chooseOption(&C::OptionLineFeed, 2);
    ASSERT_TRUE(form.ApplyTextProps());
    // `typed` stayed behind in box 0, so it is not stored. The line feed is 2 plus the vertical
    // place 2, which gives 4.
    EXPECT_EQ(f.s.g_strObjectString, QStringLiteral("請求書"));
    EXPECT_EQ(f.s.g_lngTextAttr.LineFeed, 4);
}

TEST(TextFormControlsBehaviour, TheTransformBoxLocksTheLayout) {
    Fixture f(195);
    TextForm& form = f.open();
    const TextFormControls& c = form.controls();
    // These pointers are taken once and read after each change, which works as long as
    // `controls()` refers to the form's own controls and not to a copy.
    const std::vector<const TextFormControl*> locked{&c.HScrollCharpitch, &c.HScrollLinepitch, &c.HScrollIndent,
                                                     &c.HScrollDansuu,    &c.HScrollDanPitch,  &c.OptionPlace,
                                                     &c.OptionTextAngle,  &c.OptionLineFeed,   &c.HScrollFieldX,
                                                     &c.HScrollFieldY,    &c.CheckKinsoku,     &c.CheckWordlap,
                                                     &c.OptionUnderline,  &c.OptionDeleteline, &c.HScrollLineDistance};
    form.setCheck(&C::chkTrans, true);
    for (const TextFormControl* control : locked) EXPECT_FALSE(control->enabled);
    EXPECT_TRUE(c.HScrollFontsize.enabled);
    form.setCheck(&C::chkTrans, false);
    for (const TextFormControl* control : locked) EXPECT_TRUE(control->enabled);

    // Kinds 19..22 have no amount, also when chosen with the box already on.
    form.chooseTransform(5);
    EXPECT_TRUE(c.chkTrans.checked);
    EXPECT_TRUE(c.scrTransValue.enabled);
    form.chooseTransform(20);
    // The amount goes off with kind 20, yet the kind is still stored by the apply.
    EXPECT_FALSE(c.scrTransValue.enabled);
    EXPECT_EQ(c.pictTex.value, 20);
    ASSERT_TRUE(form.ApplyTextProps());
    EXPECT_EQ(f.s.g_lngEffectAttr.TransformKind, 20);
}

TEST(TextFormControlsBehaviour, OutlineAndPrintModeEnabling) {
    Fixture f(195);
    // Both values are set before `open`. With no outline its width and colour start disabled, and
    // print mode 1 disables the transform and depth controls.
    f.s.g_lngTextAttr.TextOutline = 0;
    f.s.PrintMode = 1;
    TextForm& form = f.open();
    const TextFormControls& c = form.controls();
    EXPECT_FALSE(c.HScrollLwidth.enabled);
    EXPECT_FALSE(c.btnLineColor.enabled);
    EXPECT_FALSE(c.chkTrans.enabled);
    EXPECT_FALSE(c.scrDegree.enabled);
    // Ticking the outline enables its controls at once, without an apply.
    form.setCheck(&C::CheckOutline, true);
    EXPECT_TRUE(c.HScrollLwidth.enabled);
    EXPECT_TRUE(c.optLineJoin.enabled);
    EXPECT_FALSE(c.tabText[kTextTabFormat].visible);
    for (int tab : {kTextTab3D, kTextTabTransform, kTextTabQuery}) EXPECT_FALSE(c.tabText[tab].visible);
}

TEST(TextFormControlsBehaviour, CalculationAndQueryByteLimits) {
    Fixture f(205, QStringLiteral("###"));
    TextForm& form = f.open();
    form.editCalc(QString(255, QLatin1Char('x')));
    // 255 bytes are in the box and 金 takes two, which makes 257, over the limit of 256. The
    // one-byte `y` just fits.
    EXPECT_FALSE(form.acceptsKey(&C::txtCalc, QChar(u'金')));
    EXPECT_TRUE(form.acceptsKey(&C::txtCalc, QChar(u'y')));
    form.editCalc(QString(256, QLatin1Char('x')));
    EXPECT_FALSE(form.acceptsKey(&C::txtCalc, QChar(u'y')));
    // Character 8 is the backspace; it must pass even when the box is full, or nothing could be
    // deleted by key.
    EXPECT_TRUE(form.acceptsKey(&C::txtCalc, QChar(8)));
    // The query takes 1024 two-byte characters, 2048 bytes, but refuses 1025 one-byte ones, so
    // this limit follows the number of characters.
    EXPECT_TRUE(form.acceptsText(&C::txtQuery, QString(1024, QChar(u'金'))));
    EXPECT_FALSE(form.acceptsText(&C::txtQuery, QString(1025, QLatin1Char('x'))));
    // 129 characters of two bytes are 258, over the calculation's limit of 256.
    EXPECT_FALSE(form.acceptsText(&C::txtCalc, QString(129, QChar(u'金'))));
}

TEST(TextFormButtons, HelpFollowsTheSelectedTab) {
    Fixture f(205, QStringLiteral("###"));
    TextForm& form = f.open();
    // Asked before any tab is chosen, so the first topic is that of the tab a data field opens on.
    form.help();
    EXPECT_TRUE(form.selectTab(kTextTabFont));
    form.help();
    // Choosing a hidden tab is refused, and the answer tells the caller so.
    EXPECT_FALSE(form.selectTab(kTextTabText));  // hidden for a data field
    EXPECT_EQ(f.help.topics, (std::vector<QString>{QStringLiteral("テキストフィールド.htm#３．テキストフィールドプロパティの設定"),
                                                   QStringLiteral("文字プロパティの設定.htm#２．フォントタブ")}));
}

}  // namespace
