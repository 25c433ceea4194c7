// In-place entry on the real engine with the Qt boxes, offscreen: a text typed over a new frame is
// stored when the canvas takes the click, reads back as Python's CP932 bytes and prints; a data
// field's format box drops the keys that would break the format; Escape changes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "designer/core/canvas/in_place_entry.h"
#include "designer/core/common/unicode_escapes.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/core/state/ui_helpers.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/canvas/text_entry_box.h"
#include "engine/zev_objects.h"
#include "engine_forms.h"
#include "linked_engine_api.h"
#include "print_road.h"
#include "python_cp932.h"
#include "rtf_converter_use.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;

namespace {

// Types each character as a key with that text (keyClicks takes ASCII only); a character beyond
// the BMP is one key of two units.
void typeText(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const qsizetype units = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown,
                            text.mid(i, units), Qt::NoModifier);
        i += units - 1;
    }
}

class InPlaceEntryThroughEngine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(startA4Engine(engine));
        s.g_lngEngineHandle = engine.handle();
        s.g_lngZoom = 100;
        s.g_lngStaticForm = 1;
        s.g_lngCurPage = 1;
        s.g_lngTextAttr.FontSize = 120;
        window.resize(900, 700);
        viewport = new QWidget(&window);
        viewport->setGeometry(0, 0, 800, 600);
        canvas = new QWidget(&window);
        canvas->setGeometry(800, 0, 100, 700);
        canvas->setFocusPolicy(Qt::ClickFocus);
        boxes = std::make_unique<ui::TextEntryBoxSet>(15, viewport);
        InPlaceEntryServices services;
        services.boxes = boxes.get();
        services.messages = &messages;
        services.beep = &beep;
        entry = std::make_unique<InPlaceEntry>(s, engine, services);
        boxes->connectEntry(entry.get());
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override { engine.release(); }

    // The click on the canvas that takes the keyboard from the box.
    void clickCanvas() {
        QTest::mouseClick(canvas, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Selects the object under a form position.
    void selectAt(std::int32_t x, std::int32_t y) {
        ASSERT_EQ(engine.objectsUnselect(), 0);
        std::int32_t kind = 0, index = 0;
        ASSERT_GE(engine.cursorGetObjectInfo(x, y, kind, index), 0);
    }

    DesignerState s;
    LinkedEngineApi engine;
    RecordingMessages messages;
    RecordingBeep beep;
    QWidget window;
    QWidget* viewport = nullptr;
    QWidget* canvas = nullptr;
    std::unique_ptr<ui::TextEntryBoxSet> boxes;
    std::unique_ptr<InPlaceEntry> entry;
};

}  // namespace

TEST_F(InPlaceEntryThroughEngine, ATextTypedOverANewFrameIsStoredAndPrints) {
    const QString typed = QStringLiteral("請求書 No.1");
    s.g_lngSelX = {1440, 1440, 4320, 720};
    SetObjectKind(s, 191);
    entry->BeginNewTextEntry();
    ui::TextEntryBoxView* box = boxes->pageView(0);
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->geometry(), QRect((1440 + 283) / 15, (1440 + 283) / 15, 4320 / 15, 720 / 15));
    ASSERT_TRUE(box->hasFocus());
    typeText(box, typed);
    // Escape neither closes the entry nor changes what it holds.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->plainText(), typed);
    EXPECT_EQ(s.g_lngEditState, 191);

    clickCanvas();
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(s.g_lngEditState, 192);
    EXPECT_TRUE(messages.shown.empty());

    selectAt(1440 + 100, 1440 + 100);
    char stored[64] = {};
    ASSERT_EQ(zevTextGetString(engine.handle(), stored, 0), 0);
    EXPECT_EQ(QByteArray(stored), pythonCp932(typed));

    const QString form = testRoot() + QStringLiteral("/in_place_entry.tfm");
    ASSERT_EQ(engine.formFileWrite(form), 0);
    const std::string pdf = testRootStd() + "/in_place_entry.pdf";
    const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, form.toStdString(), pdf, testRootStd());
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_PDF_VALID(pdf);
    // pdftotext spaces the full-width characters apart; the characters and their order must hold.
    const QString printedText = QString::fromStdString(print_road::pdfText(pdf, 1));
    EXPECT_TRUE(QString(printedText).remove(QLatin1Char(' ')).contains(QString(typed).remove(QLatin1Char(' '))))
        << printedText.toStdString();
}

TEST_F(InPlaceEntryThroughEngine, AFormatBoxDropsKeysThatBreakTheFormat) {
    // A data field AMOUNT, selected, its format opened in place.
    s.g_lngSelX = {1440, 2880, 2880, 360};
    s.g_strFieldName = QStringLiteral("AMOUNT");
    s.g_strObjectString = QStringLiteral("0");
    DataInfo record{};
    ASSERT_EQ(GetDataInfo(s, record), AttributeResult::Ok);
    ASSERT_EQ(engine.dataPut(record, s.g_udtEffectInfo, QStringLiteral("AMOUNT\t0\t\t\t0")), 0);
    selectAt(1440 + 100, 2880 + 100);
    SetObjectKind(s, 205);
    ASSERT_TRUE(entry->BeginObjectEntry());
    ui::TextEntryBoxView* box = boxes->pageView(0);
    ASSERT_TRUE(box->hasFocus());
    EXPECT_EQ(box->textCursor().selectedText(), QStringLiteral("0"));

    QTest::keyClicks(box, QStringLiteral("#,##0.0"));
    EXPECT_EQ(beep.count, 0);
    QTest::keyClicks(box, QStringLiteral("."));
    EXPECT_EQ(beep.count, 1);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(beep.count, 2);
    EXPECT_EQ(box->plainText(), QStringLiteral("#,##0.0"));

    clickCanvas();
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(s.g_lngModified, 1);
    char stored[128] = {};
    ASSERT_EQ(zevDataGetString(engine.handle(), stored), 0);
    EXPECT_EQ(QByteArray(stored), QByteArray("AMOUNT\t#,##0.0\t\t\t0"));

    // A date format the sample test refuses is questioned; Yes keeps the entry open.
    ASSERT_TRUE(entry->BeginObjectEntry());
    QTest::keyClicks(box, QStringLiteral("YYYY/MM/DD Q"));
    messages.answers = {MessageAnswer::Yes};
    clickCanvas();
    EXPECT_TRUE(box->isVisible());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kFormatQuestion);
    ASSERT_EQ(zevDataGetString(engine.handle(), stored), 0);
    EXPECT_EQ(QByteArray(stored), QByteArray("AMOUNT\t#,##0.0\t\t\t0"));
}

#ifdef RPT_RTFCONV_PATH
// A Unicode text goes to the engine in its escape form and the converter library turns it into
// UTF-16; reopening the object shows the same characters. Malformed RTF stores nothing.
TEST_F(InPlaceEntryThroughEngine, AUnicodeTextIsStoredAsUtf16AndReopens) {
    const RtfConverterUse converter(RPT_RTFCONV_PATH);
    const QString typed = QStringLiteral("テスト ① 😀");
    s.TextCharSet = 1;
    s.g_lngSelX = {1440, 4320, 4320, 720};
    SetObjectKind(s, 191);
    entry->BeginNewTextEntry();
    ui::TextEntryBoxView* box = boxes->pageView(0);
    ASSERT_TRUE(box->hasFocus());
    typeText(box, typed);
    clickCanvas();
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(s.g_lngEditState, 192);
    EXPECT_TRUE(messages.shown.empty());

    selectAt(1440 + 100, 4320 + 100);
    TextInfo record{};
    ExtAttrBlock effects{};
    ASSERT_EQ(engine.textGet(record, effects), 0);
    EXPECT_EQ(record.rtf, 1);
    EXPECT_EQ(record.textLength, 2 * typed.size());
    char stored[512] = {};
    ASSERT_EQ(zevTextGetString(engine.handle(), stored, 0), 0);
    EXPECT_EQ(UnescapeUnicodeText(QString::fromLatin1(stored)), typed) << stored;

    // The double click's opener puts the stored text back into the box.
    s.g_strObjectString = QString::fromLatin1(stored);
    ASSERT_TRUE(entry->BeginObjectEntry());
    EXPECT_EQ(box->plainText(), typed);
    box->setShown(false);

    for (const char* malformed : {"{\\u1114112?}", "{\\u65?", "{\\u65?}}"}) {
        SCOPED_TRACE(malformed);
        s.g_lngSelX = {1440, 7200, 4320, 720};
        TextInfo put{};
        ASSERT_EQ(GetTextInfo(s, put), AttributeResult::Ok);
        EXPECT_NE(engine.textPut(put, s.g_udtEffectInfo, QString::fromLatin1(malformed)), 0);
        ASSERT_EQ(engine.objectsUnselect(), 0);
        std::int32_t kind = 0, index = 0;
        EXPECT_LT(engine.cursorGetObjectInfo(1440 + 100, 7200 + 100, kind, index), 0);
    }
}
#endif
