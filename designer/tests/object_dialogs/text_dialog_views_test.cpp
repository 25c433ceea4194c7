// The text and select-button dialogs on widgets, offscreen: the controls drive the model, Cancel
// leaves the designer state and the engine untouched, OK sends the change; both open by name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "designer/core/panels/dialog_dispatch.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/object_dialogs/text_dialog_views.h"
#include "designer/ui/shell/dialog_openers.h"
#include "widget_lookup.h"

using namespace rpt::designer;

namespace {

// Each test builds one of these and hands its parts to a dialog, which works on the same objects:
// the state, engine and messages are inspected here after the dialog has run. `log` must stay
// declared before `panels`, which is constructed from it.
struct Fixture {
    DesignerState s;
    CallLog log;
    FakeEngineApi engine;
    FakeSidePanelServices panels{log};
    RecordingMessages messages;
    RecordingHelp help;
    RecordingBeep beep;
    FakeScreen screen;

    Fixture() {
        // The object's box, then a font size in tenths of a point: 105 is 10.5 points, a half
        // point that a bar of whole points cannot show.
        s.g_lngSelX = {1000, 1000, 2000, 500};
        s.g_lngTextAttr.FontSize = 105;
    }
    // The services are filled by position. The empty entries leave out the callbacks these tests
    // do without, among them the one that fills the controls, so a test that needs filled boxes
    // sets `fillControls` itself.
    TextFormServices textServices() {
        return {engine, panels, messages, help, nullptr, {}, [] { return QStringList{QStringLiteral("ＭＳ 明朝")}; },
                {}, {}, {}, {}, {}};
    }
};

TEST(TextFormView, CancelAfterEditingLeavesEverythingAsItWas) {
    Fixture f;
    f.s.g_lngEditState = 195;
    f.s.g_strObjectString = QStringLiteral("御請求書");
    const TextAttributes before = f.s.g_lngTextAttr;
    ui::TextFormView view(f.s, f.textServices(), f.beep, nullptr, f.screen, nullptr);
    view.load();
    // The tab constants count from 1 and QTabWidget's pages from 0, hence the `- 1`. State 195 is
    // a text, which has no format page.
    EXPECT_FALSE(child<QTabWidget>(view, QStringLiteral("tabText"))->isTabVisible(kTextTabFormat - 1));
    child<QScrollBar>(view, QStringLiteral("HScrollFontsize"))->setValue(14);
    child<QCheckBox>(view, QStringLiteral("CheckBold"))->click();
    EXPECT_EQ(child<QLabel>(view, QStringLiteral("LabelFontsize"))->text(), QStringLiteral("14ﾎﾟｲﾝﾄ"));
    child<QPushButton>(view, QStringLiteral("CommandCancel"))->click();
    EXPECT_EQ(view.result(), QDialog::Rejected);
    // The bar and the check box have changed the controls, yet the state still equals the copy
    // taken before opening; edits reach it only through an apply.
    EXPECT_EQ(f.s.g_lngTextAttr, before);
    EXPECT_EQ(f.s.g_lngModified, 0);
    EXPECT_TRUE(f.engine.calls().empty());
}

TEST(TextFormView, OkSendsTheEditedText) {
    Fixture f;
    f.s.g_lngEditState = 195;
    f.s.g_strObjectString = QStringLiteral("請求書");
    ui::TextFormView view(f.s, f.textServices(), f.beep, nullptr, f.screen, nullptr);
    view.load();
    child<QScrollBar>(view, QStringLiteral("HScrollFontangle"))->setValue(225);
    // 225 is the first bar value that rounds up to 270, so the widget has to show the snapped
    // value and not the one it was given.
    EXPECT_EQ(child<QScrollBar>(view, QStringLiteral("HScrollFontangle"))->value(), 270);
    child<QRadioButton>(view, QStringLiteral("OptionLineFeed(2)"))->click();
    // Nothing clicked this button: choosing line feed option 2 sets the vertical place to option 0
    // by itself.
    EXPECT_TRUE(child<QRadioButton>(view, QStringLiteral("optAlnV(0)"))->isChecked());
    child<QPushButton>(view, QStringLiteral("CommandOk"))->click();
    EXPECT_EQ(view.result(), QDialog::Accepted);
    // Only attributes changed and the text is not UNICODE, so one call without the text is enough.
    EXPECT_EQ(f.engine.callNames(), std::vector<std::string>{"zevTextChangeInfo"});
    EXPECT_EQ(f.s.g_lngTextAttr.FontAngle, 270);
    // The stored number joins two groups: line feed option 2 plus vertical place 0 gives 2. The
    // size stays 105 because its bar was not moved.
    EXPECT_EQ(f.s.g_lngTextAttr.LineFeed, 2);
    EXPECT_EQ(f.s.g_lngTextAttr.FontSize, 105);
}

TEST(TextFormView, ADataFieldShowsItsFormatPage) {
    Fixture f;
    f.s.g_lngEditState = 205;
    f.s.g_strObjectString = QStringLiteral("#,##0");
    ui::TextFormView view(f.s, f.textServices(), f.beep, nullptr, f.screen, nullptr);
    view.load();
    auto* tabs = child<QTabWidget>(view, QStringLiteral("tabText"));
    // For a data field, `g_strObjectString` holds the format. The dialog opens on the format page
    // and hides the text page.
    EXPECT_EQ(tabs->currentIndex(), kTextTabFormat - 1);
    EXPECT_FALSE(tabs->isTabVisible(kTextTabText - 1));
    child<QPushButton>(view, QStringLiteral("CommandOk"))->click();
    EXPECT_EQ(view.result(), QDialog::Accepted);
    EXPECT_TRUE(f.engine.calls().empty());  // the format as stored, nothing changed
}

TEST(TextFormView, TheQueryAndCalculationBoxesSelectWhollyOnADoubleClickAndKeepTheirLimits) {
    Fixture f;
    f.s.g_lngEditState = 205;
    f.s.g_strObjectString = QStringLiteral("#,##0");
    f.s.g_strQuery = QStringLiteral("SELECT price FROM items");
    f.s.g_strCalcExpression = QStringLiteral("price * count");
    TextFormServices services = f.textServices();
    // Stands in for the callback that copies the state into the controls. It captures the fixture
    // by reference, so it must not outlive `f`.
    services.fillControls = [&f](TextFormControls& c) {
        c.txtQuery.text = f.s.g_strQuery;
        c.txtCalc.text = f.s.g_strCalcExpression;
    };
    ui::TextFormView view(f.s, std::move(services), f.beep, nullptr, f.screen, nullptr);
    view.load();
    // The boxes' page is made current and the dialog shown before any events are sent, because a
    // widget on a hidden page cannot take the keyboard focus.
    child<QTabWidget>(view, QStringLiteral("tabText"))->setCurrentIndex(kTextTabQuery - 1);
    view.show();
    for (const char* name : {"txtQuery", "txtCalc"}) {
        auto* box = child<QLineEdit>(view, QString::fromLatin1(name));
        ASSERT_NE(box, nullptr);
        // Placing the cursor also clears any selection, so what is selected afterwards comes from
        // the double click.
        box->setCursorPosition(2);
        // Over the first word, which a plain double click would take alone.
        QTest::mouseDClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
        EXPECT_EQ(box->selectedText(), box->text()) << name;
        // Without this check, an empty box would pass the comparison above, as its empty selection
        // equals its empty text.
        EXPECT_FALSE(box->text().isEmpty()) << name;
    }

    // Typed keys reach the model; a paste past the box's byte limit is taken back.
    struct Case {
        const char* name;
        QString pasted;
        bool fits;
    };
    const Case cases[] = {
        {"txtQuery", QString(300, QChar(0x3042)), true},   // 600 bytes of 32767
        {"txtCalc", QString(200, QChar(0x3042)), false},  // 400 bytes of 256
    };
    // Reads the model afresh at each call, so the comparisons below see its text after the latest
    // key or paste.
    const auto modelText = [&view](const char* name) {
        const TextFormControls& c = view.model().controls();
        return QByteArray(name) == "txtQuery" ? c.txtQuery.text : c.txtCalc.text;
    };
    for (const Case& c : cases) {
        auto* box = child<QLineEdit>(view, QString::fromLatin1(c.name));
        box->setFocus();
        // Moves to the end without selecting, which drops a selection left by the double click;
        // otherwise the typed keys would replace the text instead of extending it.
        box->end(false);
        QTest::keyClicks(box, QStringLiteral("+1"));
        const QString typed = box->text();
        EXPECT_TRUE(typed.endsWith(QStringLiteral("+1"))) << c.name;
        EXPECT_EQ(modelText(c.name), typed) << c.name;
        QApplication::clipboard()->setText(c.pasted);
        box->paste();
        // A refused paste leaves the typed text whole and is not cut to fit. For `txtCalc`, 15
        // typed bytes and 400 pasted ones make 415, over the limit of 256.
        EXPECT_EQ(box->text(), c.fits ? typed + c.pasted : typed) << c.name;
        EXPECT_EQ(modelText(c.name), box->text()) << c.name;
    }
    view.reject();
}

TEST(TextDialogViews, ShowingMovesADialogBackOntoTheScreen) {
    Fixture f;
    f.s.g_lngEditState = 205;
    f.s.g_intFieldKind = 2;
    f.s.g_strObjectString = QStringLiteral("#,##0");
    const ScreenMetrics m = f.screen.metrics();
    // The screen reports its size in twips, while widgets are placed in pixels, so both sides are
    // divided by the twips per pixel.
    const int screenWidth = m.width / m.twipsPerPixelX, screenHeight = m.height / m.twipsPerPixelY;
    ui::TextFormView text(f.s, f.textServices(), f.beep, nullptr, f.screen, nullptr);
    text.load();
    ui::SelectButtonView select(f.s, {f.engine, f.panels, f.messages, f.help, {}, {}, {}}, nullptr, &f.screen);
    select.load();
    for (QDialog* dialog : std::initializer_list<QDialog*>{&text, &select}) {
        // Starts with only a 20 pixel corner on the screen. The move back happens on `show()`, so
        // the geometry is read after it.
        dialog->move(screenWidth - 20, screenHeight - 20);
        dialog->show();
        const QRect placed = dialog->frameGeometry();
        // QRect's `right()` and `bottom()` name the last pixel inside, so 1 is added to get the
        // edge. At the bottom, 25 pixels must stay free.
        EXPECT_LE(placed.right() + 1, screenWidth) << dialog->objectName().toStdString();
        EXPECT_LE(placed.bottom() + 1, screenHeight - 25) << dialog->objectName().toStdString();
        EXPECT_GE(placed.left(), 0);
        dialog->reject();
    }
}

TEST(SelectButtonView, TheSpinChangesNothingUntilAnApply) {
    Fixture f;
    f.s.g_lngEditState = 205;
    f.s.g_intFieldKind = 2;
    f.s.g_strFieldName = QStringLiteral("CHK_1");
    // The last value is the maximum, 2 at first. The spin raises the label to 3, while the state
    // must still hold 2 after Cancel.
    f.s.g_lngSelectButtonAttr = {11, 11, 11, 11, 0, 2};
    {
        // The inner scope destroys the cancelled dialog before a second one opens on the same
        // state.
        ui::SelectButtonView view(f.s, {f.engine, f.panels, f.messages, f.help, {}, {}, {}}, nullptr);
        view.load();
        EXPECT_TRUE(child<QWidget>(view, QStringLiteral("spinSelMax"))->isEnabled());
        child<QToolButton>(view, QStringLiteral("spinSelMaxUp"))->click();
        EXPECT_EQ(child<QLabel>(view, QStringLiteral("lblSelMax"))->text(), QStringLiteral("3"));
        child<QPushButton>(view, QStringLiteral("CommandCancel"))->click();
    }
    EXPECT_EQ(f.s.g_lngSelectButtonAttr.MaxSelect, 2);
    EXPECT_TRUE(f.engine.calls().empty());

    ui::SelectButtonView view(f.s, {f.engine, f.panels, f.messages, f.help, {}, {}, {}}, nullptr);
    view.load();
    // Style 8 needs a line width and enables its list. None is chosen here, so OK asks for one and
    // the dialog is not accepted.
    child<QRadioButton>(view, QStringLiteral("optStyle(8)"))->click();
    EXPECT_TRUE(child<QWidget>(view, QStringLiteral("cmbLwidth"))->isEnabled());
    child<QPushButton>(view, QStringLiteral("CommandOk"))->click();
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].text, kChooseLineWidthMessage);
    EXPECT_NE(view.result(), QDialog::Accepted);
}

TEST(TextDialogOpeners, BothDialogsOpenByName) {
    Fixture f;
    FakePorts ports;
    ui::DialogOpenerParts parts;
    parts.state = &f.s;
    parts.engine = &f.engine;
    parts.ports = ports.ports();
    parts.panels = &f.panels;
    DialogRegistry registry;
    ui::registerTextDialogs(registry, parts);
    for (const QString& name : {kTextFormName, kSelectButtonFormName}) {
        // Each dialog gets a state that suits it: 195 for a text, 205 for a data field.
        f.s.g_lngEditState = name == kTextFormName ? 195 : 205;
        f.s.g_strObjectString = QStringLiteral("abc");
        QString shown;
        // `open` does not return until the dialog closes, so the timer is set first. It fires
        // inside the dialog's event loop, notes the title and rejects the dialog; without it the
        // test would hang.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == name) {
                    shown = w->windowTitle();
                    static_cast<QDialog*>(w)->reject();
                }
        });
        // `open` answers whether the name led to a dialog, so it is true even though the dialog
        // was rejected. Had no dialog appeared, `shown` would still be empty.
        EXPECT_TRUE(registry.open(name));
        EXPECT_EQ(shown, name == kTextFormName ? kTextFormCaption : kSelectButtonCaption);
    }
}

}  // namespace
