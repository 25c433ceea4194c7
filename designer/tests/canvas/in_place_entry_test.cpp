// In-place text entry against the recording fakes: where the box lies and in which font, what the
// key filter lets through, and what each commit stores, asks or refuses. The field-information
// readers, the date sample test and the Unicode escape form it relies on come first.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "designer/core/canvas/canvas_services.h"
#include "designer/core/canvas/in_place_entry.h"
#include "designer/core/common/ansi_text.h"
#include "designer/core/common/unicode_escapes.h"
#include "designer/core/engine/field_info.h"
#include "designer/core/formats/format_sample.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "designer/fakes/fake_shell.h"
#include "designer/fakes/fake_status_display.h"

using namespace rpt::designer;

TEST(FieldInfo, DataFieldItemsStopAtTheirEndOrNul) {
    EXPECT_EQ(ParseDataFieldInfo(u"AMOUNT\t#,##0\t\t\t1"),
              (DataFieldItems{QStringLiteral("AMOUNT"), QStringLiteral("#,##0"), {}, {}, QStringLiteral("1")}));
    EXPECT_EQ(ParseDataFieldInfo(u"N\tF\tC\tQ\t0\textra\tmore"),
              (DataFieldItems{QStringLiteral("N"), QStringLiteral("F"), QStringLiteral("C"), QStringLiteral("Q"),
                              QStringLiteral("0")}));
    const QString withNul = QStringLiteral("N\tF") + QChar(u'\0') + QStringLiteral("\tC\tQ\t1");
    EXPECT_EQ(ParseDataFieldInfo(withNul), (DataFieldItems{QStringLiteral("N"), QStringLiteral("F"), {}, {}, {}}));
    EXPECT_EQ(ParseDataFieldInfo(u""), DataFieldItems{});
}

TEST(FieldInfo, SplitAtTabLooksInTheFirstFortyBytesOfTheLength) {
    const QByteArray name = ConvertString(QStringLiteral("明細表"));  // 6 bytes of CP932
    const QByteArray info = name + "\t3\t2\t";
    EXPECT_EQ(SplitAtTab(static_cast<std::int32_t>(info.size()), info),
              (FieldNameSplit{QStringLiteral("明細表"), QStringLiteral("3\t2\t")}));
    // The rest ends at the length; a TAB at or past the length is not found.
    EXPECT_EQ(SplitAtTab(9, info), (FieldNameSplit{QStringLiteral("明細表"), QStringLiteral("3\t")}));
    EXPECT_EQ(SplitAtTab(6, info), FieldNameSplit{});
    const QByteArray longName = QByteArray(40, 'A') + "\tREST";
    EXPECT_EQ(SplitAtTab(static_cast<std::int32_t>(longName.size()), longName), FieldNameSplit{});
    const QByteArray fortyth = QByteArray(39, 'A') + "\tREST";
    EXPECT_EQ(SplitAtTab(static_cast<std::int32_t>(fortyth.size()), fortyth).name, QString(39, u'A'));
    EXPECT_EQ(SplitAtTab(1000, "X\tY"), (FieldNameSplit{QStringLiteral("X"), QStringLiteral("Y")}));
}

TEST(FieldInfo, LastFieldNameOfASelectButtonGoesToItsOwnEntry) {
    DesignerState s;
    s.g_strLastFieldNames[20] = QStringLiteral("TEXT3");
    s.g_strFieldName = QStringLiteral("SELECT2");
    s.g_intFieldKind = 2;
    StoreLastFieldName(s, 20);
    EXPECT_EQ(s.g_strLastFieldNames[21], QStringLiteral("SELECT2"));
    EXPECT_EQ(s.g_strLastFieldNames[20], QStringLiteral("TEXT3"));
    s.g_intFieldKind = 1;
    StoreLastFieldName(s, 22);
    StoreLastFieldName(s, -1);
    s.g_strFieldName.clear();
    StoreLastFieldName(s, 9);
    EXPECT_EQ(s.g_strLastFieldNames[9], QString());
    s.g_strFieldName = QStringLiteral("GRID1");
    StoreLastFieldName(s, 9);
    EXPECT_EQ(s.g_strLastFieldNames[9], QStringLiteral("GRID1"));
}

TEST(FieldInfo, PitchTextsAreCharactersPerInch) {
    const char* texts[] = {"5", "6", "7.5", "8", "9", "10", "12", "15", "16", "20", "30"};
    for (int step = 4; step <= 14; ++step) EXPECT_EQ(GetPitchText(step), QLatin1String(texts[step - 4])) << step;
    for (int step : {-1, 0, 1, 3, 15}) EXPECT_EQ(GetPitchText(step), QString()) << step;
}

TEST(FormatSample, DatePicturesLayTheSampleOut) {
    const std::map<QString, QString> laidOut = {
        {QStringLiteral("YYYY/MM/DD"), QStringLiteral("2001/10/10")},
        {QStringLiteral("YY-M-D"), QStringLiteral("01-10-10")},
        {QStringLiteral("GE年MM月DD日"), QStringLiteral("H13年10月10日")},
        {QStringLiteral("GGE年"), QStringLiteral("平13年")},
        {QStringLiteral("GGGEE年"), QStringLiteral("平成13年")},
        {QStringLiteral("HH時NN分SS秒"), QStringLiteral("10時23分45秒")},
        {QStringLiteral("yyyy/mm/dd hh:nn:ss"), QStringLiteral("2001/10/10 10:23:45")},
        {QString(), QString()},
    };
    for (const auto& [picture, text] : laidOut) {
        EXPECT_EQ(FormatDatePicture(picture, FormatSampleDateTime()), std::optional<QString>(text)) << picture.toStdString();
        EXPECT_TRUE(CheckFormatWithSample(picture)) << picture.toStdString();
    }
    for (const char* refused : {"YYYY/MM/DD X", "YYY", "GGGG", "MMM", "Q", "HH:MM:SSS", "DDD"}) {
        EXPECT_EQ(FormatDatePicture(QString::fromUtf8(refused), FormatSampleDateTime()), std::nullopt) << refused;
        EXPECT_FALSE(CheckFormatWithSample(QString::fromUtf8(refused))) << refused;
    }
    // Pictures of numbers and text pass without being laid out.
    for (const char* picture : {"#", "X#", "ABC&", "Q\n", "0"}) EXPECT_TRUE(CheckFormatWithSample(QString::fromUtf8(picture)));
    // Before the first era there is no era code.
    EXPECT_EQ(FormatDatePicture(u"GE", QDateTime(QDate(1860, 1, 1), QTime())), std::nullopt);
    EXPECT_EQ(FormatDatePicture(u"GGGE", QDateTime(QDate(2019, 5, 1), QTime())), QStringLiteral("令和1"));
    EXPECT_EQ(FormatDatePicture(u"GGGE", QDateTime(QDate(2019, 4, 30), QTime())), QStringLiteral("平成31"));
}

TEST(UnicodeEscapes, RoundTripAndTheEnginesForm) {
    const QString text = QStringLiteral("テスト ① 😀");
    const QString escaped = EscapeUnicodeText(text);
    EXPECT_TRUE(escaped.startsWith(QStringLiteral("{\\u12486?\\u12473?\\u12488?\\u0032?")));
    EXPECT_EQ(UnescapeUnicodeText(escaped), text);
    EXPECT_EQ(UnescapeUnicodeText(u"{\\u0065?\\u66\\u-10179?\\u-8704?}"), QStringLiteral("AB😀"));
    EXPECT_EQ(UnescapeUnicodeText(u"{}"), QString());
    for (const char* bad : {"", "{", "}", "\\u65?", "{\\u65?", "{x}", "{\\u?}", "{\\u65536?}", "{\\u123456?}",
                            "{\\u-32769?}", "{\\b\\u65?}", "{\\u65??}"})
        EXPECT_EQ(UnescapeUnicodeText(QString::fromUtf8(bad)), std::nullopt) << bad;
}

namespace {

// An edit box that keeps what the entry sets; the tests type by setting its text.
class FakeBox final : public TextEntryBox {
public:
    QString plainText() const override { return text; }
    void setPlainText(const QString& t) override { text = t; }
    TextSelection selection() const override { return sel; }
    void setSelection(TextSelection s) override { sel = s; }
    bool setFontFace(const QString& f) override {
        tried << f;
        if (refusedFaces.contains(f)) return false;
        face = f;
        return true;
    }
    void setFontPointSize(double p) override { points = p; }
    void setFontStyle(bool b, bool i) override {
        bold = b;
        italic = i;
    }
    void setBackColor(std::int32_t rgb) override { back = rgb; }
    void place(const TwipsRect& r) override { rect = r; }
    bool isShown() const override { return shown; }
    void setShown(bool s) override { shown = s; }
    void setEntryEnabled(bool e) override { enabled = e; }
    void raiseAndFocus() override { ++focused; }

    QString text, face;
    QStringList tried, refusedFaces;
    TextSelection sel{-1, -1};
    double points = 0;
    bool bold = false, italic = false, shown = false, enabled = false;
    std::int32_t back = 0;
    TwipsRect rect;
    int focused = 0;
};

class FakeBoxes final : public TextEntryBoxes {
public:
    TextEntryBox* pageBox(int pair) override { return &page[pair]; }
    TextEntryBox* sectionBox(std::int32_t section, int pair) override {
        return section >= 0 && section < 2 ? &sections[section][pair] : nullptr;
    }
    FakeBox page[2];
    FakeBox sections[2][2];
};

class InPlaceEntryTest : public ::testing::Test {
protected:
    InPlaceEntryTest() {
        s.g_lngZoom = 100;
        s.g_lngStaticForm = 1;
        s.g_lngCurPage = 1;
        s.g_lngSelX = {1000, 2000, 2880, 1440};
        fakes.panels.onSetObjectKind = [this](std::int32_t code) { s.g_lngEditState = code; };
    }
    InPlaceEntry entry() {
        InPlaceEntryServices services;
        services.boxes = &boxes;
        services.messages = &messages;
        services.beep = &beep;
        services.panels = &fakes.panels;
        services.shell = &shell;
        services.status = &status;
        services.fontFace = [](std::int32_t n) { return n == 2 ? QStringLiteral("IPAGothic") : QString(); };
        services.enableToolBars = [this] { fakes.log.add("enableToolBars"); };
        return InPlaceEntry(s, engine, services);
    }
    // Opens the entry in a state with the text typed into the open box.
    FakeBox& openWith(InPlaceEntry& e, std::int32_t state, const QString& typed) {
        s.g_lngEditState = state;
        if (state == 191)
            e.BeginNewTextEntry();
        else
            EXPECT_TRUE(e.BeginObjectEntry());
        FakeBox& box = static_cast<FakeBox&>(*e.activeBox());
        box.text = typed;
        return box;
    }

    DesignerState s;
    FakeEngineApi engine;
    FakeNeighbours fakes;
    RecordingShell shell{fakes.log};
    RecordingMessages messages;
    RecordingBeep beep;
    RecordingStatusDisplay status;
    FakeBoxes boxes;
};

}  // namespace

TEST_F(InPlaceEntryTest, TheBoxLiesOverTheFrameAtTheZoom) {
    InPlaceEntry e = entry();
    s.g_lngZoom = 200;
    s.g_lngViewLeft = 1000;
    s.g_lngViewTop = 500;
    s.g_lngPaperAttr.DrawMarginX = s.g_lngPaperAttr.DrawMarginY = 283;
    EXPECT_EQ(e.boxPlace(1000, 2000, 3880, 3440), (TwipsRect{1566, 4066, 5760, 2880}));
    s.g_lngStaticForm = 0;
    EXPECT_EQ(e.boxPlace(1000, 2000, 3880, 3440), (TwipsRect{2000, 4000, 5760, 2880}));
    // Halves go to the even twip: 75 % of 1 is 0.75 -> 1, of 2 is 1.5 -> 2, of 6 is 4.5 -> 4.
    s.g_lngZoom = 75;
    EXPECT_EQ(e.boxPlace(2, 6, 3, 7), (TwipsRect{2, 4, 1, 1}));
    s.g_lngTextAttr.FontSize = 105;
    EXPECT_DOUBLE_EQ(e.entryPointSize(), 7.875);
    s.g_lngZoom = 150;
    s.g_lngTextAttr.FontSize = 120;
    EXPECT_DOUBLE_EQ(e.entryPointSize(), 18.0);
}

TEST_F(InPlaceEntryTest, OpeningShowsTheActiveBoxInTheCurrentFont) {
    InPlaceEntry e = entry();
    s.g_lngTextAttr.FontNo = 2;
    s.g_lngTextAttr.FontBold = 1;
    s.g_lngTextAttr.LineFeed = 3;  // no line break: the second box
    boxes.page[0].shown = true;    // an earlier entry's box is hidden
    s.g_lngEditState = 191;
    e.BeginNewTextEntry();
    FakeBox& box = boxes.page[1];
    EXPECT_EQ(e.activeBox(), &box);
    EXPECT_FALSE(boxes.page[0].shown);
    EXPECT_TRUE(box.shown && box.enabled);
    EXPECT_EQ(box.focused, 1);
    EXPECT_EQ(box.face, QStringLiteral("IPAGothic"));
    EXPECT_TRUE(box.bold);
    EXPECT_FALSE(box.italic);
    EXPECT_EQ(box.back, 0xFFFFFF);
    EXPECT_EQ(box.rect, (TwipsRect{1283, 2283, 2880, 1440}));
    EXPECT_EQ(box.text, QString());
    EXPECT_TRUE(status.panels.empty());

    // A face the box lacks falls back to the serif face, then to System.
    s.g_lngTextAttr.FontNo = 5;
    box.refusedFaces = {kEntryFallbackFace};
    box.tried.clear();
    e.BeginNewTextEntry();
    EXPECT_EQ(box.tried, (QStringList{kEntryFallbackFace, kEntrySystemFace}));
    EXPECT_EQ(box.face, kEntrySystemFace);

    // A section form uses the current section's pair; a data field's format is selected whole and
    // the status bar lists the format characters.
    s.g_lngStaticForm = 0;
    s.g_lngCurPage = 2;
    s.g_lngTextAttr.LineFeed = 0;
    s.g_strObjectString = QStringLiteral(" #,##0 ");
    FakeBox& formatBox = openWith(e, 205, QStringLiteral("#,##0"));
    EXPECT_EQ(&formatBox, &boxes.sections[1][0]);
    EXPECT_EQ(formatBox.sel.start, 0);
    EXPECT_EQ(formatBox.sel.length, 5);
    EXPECT_EQ(status.panels[kFormNamePanel], kFormatCharactersHint);

    // Clearing empties the current surface's pair only.
    boxes.page[0].text = QStringLiteral("page");
    boxes.sections[1][1].text = QStringLiteral("section");
    e.ClearTextInputBoxes();
    EXPECT_EQ(boxes.sections[1][0].text, QString());
    EXPECT_EQ(boxes.sections[1][1].text, QString());
    EXPECT_EQ(boxes.page[0].text, QStringLiteral("page"));

    // No box for a section the form lacks: nothing opens, nothing fails.
    s.g_lngCurPage = 9;
    e.BeginNewTextEntry();
    EXPECT_EQ(e.activeBox(), nullptr);
    EXPECT_TRUE(e.CommitTextInput());
}

TEST_F(InPlaceEntryTest, OpenersRefuseInReportPrintModeAndUnreadableUnicode) {
    InPlaceEntry e = entry();
    s.g_lngReportPrintMode = 1;
    s.g_lngEditState = 191;
    e.BeginNewTextEntry();
    s.g_lngEditState = 195;
    EXPECT_FALSE(e.BeginObjectEntry());
    EXPECT_FALSE(boxes.page[0].shown);

    s.g_lngReportPrintMode = 0;
    s.TextCharSet = 1;
    s.g_strObjectString = QStringLiteral("{\\u99999?}");
    EXPECT_FALSE(e.BeginObjectEntry());
    EXPECT_FALSE(boxes.page[0].shown);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kNotConvertible);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Critical);

    // A readable one opens with its characters and keeps the box's selection.
    s.g_strObjectString = EscapeUnicodeText(u"テスト①");
    EXPECT_TRUE(e.BeginObjectEntry());
    EXPECT_EQ(boxes.page[0].text, QStringLiteral("テスト①"));
    EXPECT_EQ(boxes.page[0].sel.start, -1);
}

TEST_F(InPlaceEntryTest, KeysOfAFormatAreCheckedAsTheFormatWouldBecome) {
    InPlaceEntry e = entry();
    s.g_strObjectString = QStringLiteral("#,##0.0");
    FakeBox& box = openWith(e, 205, QStringLiteral("#,##0.0"));
    box.sel = {7, 0};
    struct Case {
        char16_t key;
        TextSelection sel;
        bool passes;
    };
    const Case cases[] = {
        {u'.', {7, 0}, false},   // a second point
        {u'0', {7, 0}, true},
        {u'#', {5, 0}, false},   // "#" after "0" in the integer part
        {u'\t', {7, 0}, false},  // would split the info string
        {u'Y', {0, 7}, true},    // the whole selection replaced: free text
        {8, {0, 0}, true}, {3, {0, 0}, true}, {22, {0, 0}, true}, {24, {0, 0}, true},
        {u'a', {99, 99}, false},  // an out-of-range selection is held to the text
    };
    for (const Case& c : cases) {
        box.sel = c.sel;
        const int beeps = beep.count;
        char16_t key = c.key;
        e.KeyPress(key);
        EXPECT_EQ(key == c.key, c.passes) << int(c.key);
        EXPECT_EQ(beep.count - beeps, c.passes ? 0 : 1) << int(c.key);
    }
    // A text takes every key.
    s.g_lngEditState = 195;
    for (char16_t key : {u'\t', u'.', u'\r', char16_t(27)}) {
        char16_t k = key;
        e.KeyPress(k);
        EXPECT_EQ(k, key);
    }
}

TEST_F(InPlaceEntryTest, FocusDisablesTheToolsAndItsLossCommits) {
    InPlaceEntry e = entry();
    openWith(e, 191, QStringLiteral("請求書"));
    e.GotFocus();
    e.LostFocus();
    EXPECT_EQ(fakes.log.calls, (QStringList{QStringLiteral("m_subActiveToolbarEnable(0)"), QStringLiteral("SetObjectKind(192)"),
                                            QStringLiteral("m_subActiveToolbarEnable(-1)"), QStringLiteral("enableToolBars()")}));
    // A commit that keeps the entry open leaves the tools off.
    fakes.log.calls.clear();
    s.g_strObjectString = QStringLiteral("YYYY");
    openWith(e, 205, QStringLiteral("YYYY/MM/DD Q"));
    messages.answers = {MessageAnswer::Yes};
    e.LostFocus();
    EXPECT_EQ(fakes.log.calls, QStringList());
}

TEST_F(InPlaceEntryTest, ANewTextIsPutAndTheStateMovesOn) {
    InPlaceEntry e = entry();
    FakeBox& box = openWith(e, 191, QStringLiteral("  請求書 No.1 "));
    s.g_lngEffectAttr.ShadowOn = 1;  // a new object starts from the default effects
    EXPECT_TRUE(e.CommitTextInput());
    EXPECT_FALSE(box.shown);
    EXPECT_EQ(s.g_lngEditState, 192);
    EXPECT_EQ(s.g_strObjectString, QStringLiteral("請求書 No.1"));
    const auto puts = engine.callsNamed("zevTextPutInfo");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].bytes[2], ConvertString(QStringLiteral("請求書 No.1")));
    TextInfo sent;
    std::memcpy(&sent, puts[0].bytes[0].constData(), sizeof sent);
    EXPECT_EQ(sent.x, 1000);
    EXPECT_EQ(sent.width, 2880);
    EXPECT_EQ(sent.textLength, 11);
    EXPECT_EQ(sent.rtf, 0);
    EXPECT_EQ(s.g_lngEffectAttr.ShadowOn, 0);
    // A second commit finds the box hidden: nothing more is stored.
    EXPECT_TRUE(e.CommitTextInput());
    EXPECT_EQ(engine.callsNamed("zevTextPutInfo").size(), 1u);
}

TEST_F(InPlaceEntryTest, CommitProtocol) {
    InPlaceEntry e = entry();
    // The dispatcher's skip flag: answered once, nothing stored, the box left as it is.
    FakeBox& box = openWith(e, 191, QStringLiteral("abc"));
    s.g_intCommitRefused = -1;
    EXPECT_TRUE(e.CommitTextInput());
    EXPECT_EQ(s.g_intCommitRefused, 0);
    EXPECT_TRUE(box.shown);
    EXPECT_TRUE(engine.calls().empty());

    // Empty, or blanks only: no object, the state still moves on, the box hides.
    for (const QString& typed : {QString(), QStringLiteral("   ")}) {
        openWith(e, 191, typed);
        EXPECT_TRUE(e.CommitTextInput());
        EXPECT_EQ(s.g_lngEditState, 192);
        EXPECT_FALSE(box.shown);
    }
    EXPECT_TRUE(engine.calls().empty());

    // A hidden box with a stale bad format asks nothing.
    s.g_lngEditState = 205;
    box.text = QStringLiteral("YYYY Q");
    EXPECT_TRUE(e.CommitTextInput());
    EXPECT_TRUE(messages.shown.empty());

    // The engine refuses the text (1: no converter): the entry stays open and the state stays.
    engine.scriptResult("zevTextPutInfo", 1);
    openWith(e, 191, QStringLiteral("abc"));
    EXPECT_FALSE(e.CommitTextInput());
    EXPECT_TRUE(box.shown);
    EXPECT_EQ(box.text, QStringLiteral("abc"));
    EXPECT_EQ(s.g_lngEditState, 191);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], (MessageRequest{QStringLiteral("テキストの登録に失敗しました。 1"), kMessageTitle,
                                                 MessageIcon::Critical, MessageButtons::Ok}));
    // The next commit stores it.
    EXPECT_TRUE(e.CommitTextInput());
    EXPECT_EQ(s.g_lngEditState, 192);

    // A character CP932 lacks, in a Shift-JIS text: refused before the engine.
    messages.shown.clear();
    const std::size_t callsBefore = engine.calls().size();
    openWith(e, 191, QStringLiteral("a😀"));
    EXPECT_FALSE(e.CommitTextInput());
    EXPECT_TRUE(box.shown);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kNotConvertible);
    EXPECT_EQ(engine.calls().size(), callsBefore);
}

TEST_F(InPlaceEntryTest, AnExistingTextIsChangedAndTheFormMarkedModified) {
    InPlaceEntry e = entry();
    s.g_strObjectString = QStringLiteral("old");
    FakeBox& box = openWith(e, 195, QStringLiteral("new text"));
    EXPECT_EQ(s.g_lngModified, 0);
    EXPECT_TRUE(e.CommitTextInput());
    EXPECT_FALSE(box.shown);
    EXPECT_EQ(s.g_lngModified, 1);
    EXPECT_EQ(s.g_lngEditState, 195);
    auto changes = engine.callsNamed("zevTextChangeInfo2");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].bytes[2], QByteArray("new text"));

    // A Unicode text goes as its escape form with the RTF flag.
    s.TextCharSet = 1;
    s.g_strObjectString = EscapeUnicodeText(u"x");
    openWith(e, 192, QStringLiteral("テスト ① 😀"));
    EXPECT_TRUE(e.CommitTextInput());
    changes = engine.callsNamed("zevTextChangeInfo2");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(UnescapeUnicodeText(QString::fromLatin1(changes[1].bytes[2])), QStringLiteral("テスト ① 😀"));
    TextInfo sent;
    std::memcpy(&sent, changes[1].bytes[0].constData(), sizeof sent);
    EXPECT_EQ(sent.rtf, 1);

    // A refused change keeps the box open and the object's text.
    s.g_lngModified = 0;
    engine.scriptResult("zevTextChangeInfo2", -9);
    const QString stored = s.g_strObjectString;
    openWith(e, 195, QStringLiteral("again"));
    EXPECT_FALSE(e.CommitTextInput());
    EXPECT_TRUE(box.shown);
    EXPECT_EQ(s.g_strObjectString, stored);
    EXPECT_EQ(s.g_lngModified, 0);
    EXPECT_EQ(messages.shown.back().text, QStringLiteral("テキストの登録に失敗しました。 -9"));
}

TEST_F(InPlaceEntryTest, AFormatIsQuestionedOrStoredInTheInfoString) {
    InPlaceEntry e = entry();
    s.g_strFieldName = QStringLiteral("AMOUNT");
    s.g_strCalcExpression = QStringLiteral("A+B");
    s.g_strKeywordFlag = QStringLiteral("1");
    s.g_strObjectString = QStringLiteral("#,##0");

    // A good format: the info string with the trimmed format.
    FakeBox& box = openWith(e, 205, QStringLiteral(" #,##0.00 "));
    EXPECT_TRUE(e.CommitTextInput());
    auto changes = engine.callsNamed("zevDataChangeInfo2");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].bytes[2], QByteArray("AMOUNT\t#,##0.00\tA+B\t\t1"));
    EXPECT_EQ(s.g_strObjectString, QStringLiteral("#,##0.00"));
    EXPECT_EQ(s.g_lngModified, 1);
    EXPECT_TRUE(messages.shown.empty());

    // A date format the formatter refuses, or a pasted picture the key filter would refuse: Yes
    // keeps the entry open, No stores it as typed.
    for (const QString& bad : {QStringLiteral("YYYY/MM/DD Q"), QStringLiteral("0#")}) {
        messages.shown.clear();
        openWith(e, 205, bad);
        messages.answers = {MessageAnswer::Yes};
        EXPECT_FALSE(e.CommitTextInput()) << bad.toStdString();
        EXPECT_TRUE(box.shown);
        EXPECT_EQ(box.text, bad);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0], (MessageRequest{kFormatQuestion, kMessageTitle, MessageIcon::None,
                                                     MessageButtons::YesNo}));
        messages.answers = {MessageAnswer::No};
        EXPECT_TRUE(e.CommitTextInput());
        EXPECT_FALSE(box.shown);
        EXPECT_EQ(engine.callsNamed("zevDataChangeInfo2").back().bytes[2], QByteArray("AMOUNT\t") + bad.toLatin1() + "\tA+B\t\t1");
    }

    // A pasted TAB: refused with its message, the entry stays open, nothing is sent.
    messages.shown.clear();
    const std::size_t sent = engine.callsNamed("zevDataChangeInfo2").size();
    openWith(e, 202, QStringLiteral("##\t0"));
    EXPECT_FALSE(e.CommitTextInput());
    EXPECT_TRUE(box.shown);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kTabInFormat);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Critical);
    EXPECT_EQ(engine.callsNamed("zevDataChangeInfo2").size(), sent);

    // The engine's refusal keeps the previous format.
    engine.scriptResult("zevDataChangeInfo2", -1);
    s.g_strObjectString = QStringLiteral("0.0");
    openWith(e, 205, QStringLiteral("0.00"));
    EXPECT_FALSE(e.CommitTextInput());
    EXPECT_EQ(s.g_strObjectString, QStringLiteral("0.0"));
}

TEST_F(InPlaceEntryTest, TheCanvasRouterCommitsThroughTheEntry) {
    InPlaceEntry e = entry();
    CanvasServicesRouter router(s);
    EXPECT_TRUE(router.CommitTextInput());
    router.setTextEntry(&e);
    s.g_strObjectString = QStringLiteral("0");
    openWith(e, 205, QStringLiteral("YYYY Q"));
    messages.answers = {MessageAnswer::Yes};
    EXPECT_FALSE(router.CommitTextInput());
    EXPECT_TRUE(boxes.page[0].shown);
}
