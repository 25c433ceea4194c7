// The barcode and image dialogs as widgets, offscreen: opened through the registry, changed and
// cancelled they leave the state and the engine as they were; the controls follow the models; the
// barcode data box stops at 1000 bytes for typed and inserted text alike.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "designer/core/panels/dialog_dispatch.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/object_dialogs/object_dialogs.h"
#include "designer/ui/shell/dialog_openers.h"
#include "widget_lookup.h"

using namespace rpt::designer;
using namespace rpt::designer::ui;

namespace {

// Everything the openers need lives in this one object. The pointers in parts aim at sibling
// members, so the fixture must stay where it was built and not be copied. The registry is declared
// last and therefore destroyed first, while the state and the fakes still exist.
struct ObjectDialogsViewFixture {
    ObjectDialogsViewFixture() {
        s.g_lngBigType = 11;
        s.g_lngSelX = {1000, 1000, 2000, 600};
        s.g_strFieldName = QStringLiteral("CODE1");
        parts.state = &s;
        parts.engine = &engine;
        parts.ports = ports.ports();
        parts.canvas = &n.canvas;
        parts.panels = &n.panels;
        // Registration waits until the pointers above are set, because the openers work from
        // parts.
        registerObjectDialogs(registry, parts);
    }
    // For tests that build a view directly instead of opening it through the registry; it hands
    // over the same fakes.
    ObjectDialogContext context() { return {engine, ports.ports(), n.neighbours(), {}}; }

    DesignerState s;
    FakeEngineApi engine;
    FakePorts ports;
    FakeNeighbours n;
    DialogOpenerParts parts;
    DialogRegistry registry;
};

// Clicks an option button as the user does, wherever it stands in its layout.
void clickOption(QRadioButton* b) {
    // A fatal assertion in a helper only leaves the helper: a missing button is reported and not
    // dereferenced, but the calling test runs on.
    ASSERT_NE(b, nullptr);
    // click() needs no mouse position, so a button on a page that is not in front can be pressed
    // too. A disabled button ignores it.
    b->click();
}

// Types a text in one key event, as an input method delivers it.
void typeAtOnce(QWidget* w, const QString& text) {
    // Key code 0 leaves the text as the event's only content, which lets a character such as あ
    // arrive without a key of its own. sendEvent delivers at once, so the caller can check the
    // result on its next line.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

// Runs `act` on the modal dialog that `open` shows, then presses its ｷｬﾝｾﾙ; the dialog's class name.
QString onModal(const std::function<void()>& open, const std::function<void(QDialog*)>& act) {
    QString seen;
    // The timer has to be set before open(), which blocks in the dialog's own event loop; that
    // loop then fires it. The captured references stay valid because open() runs inside this
    // function.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Without a modal dialog the returned name stays empty, and the caller's comparison of
        // class names fails.
        if (!dialog) return;
        seen = QString::fromLatin1(dialog->metaObject()->className());
        act(dialog);
        // Cancel comes after act, so the checks run on live widgets, and closing the dialog is
        // what lets open() return.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("CommandCancel")), Qt::LeftButton);
    });
    open();
    return seen;
}

// The parts of the state the dialogs may write.
struct Snapshot {
    // Holds copies, not references, so a later write to the state shows up as a difference.
    QString barcodeInfo, fieldName, imageFile, query;
    std::array<std::int32_t, 4> box;
    std::int32_t fixed, modified, dpi, backMode, kind, direction, length;
    std::array<std::int32_t, 4> bars;
    QString fixedCode;
    explicit Snapshot(const DesignerState& s)
        : barcodeInfo(s.g_strBarcodeInfo), fieldName(s.g_strFieldName), imageFile(s.g_strImageFile), query(s.g_strQuery),
          box(s.g_lngSelX), fixed(s.g_lngBigFixed), modified(s.g_lngModified), dpi(s.g_lngImageDpi),
          backMode(s.BackMode), kind(s.g_lngBarcodeAttr.Kind), direction(s.g_lngBarcodeAttr.Direction),
          length(s.g_lngBarcodeAttr.Length), bars(s.g_lngBarcodeAttr.BarWidth), fixedCode(s.g_lngBarcodeAttr.FixedCode) {}
    // The defaulted comparison covers each member declared here. A new member joins it by itself
    // but must also be filled in the constructor.
    bool operator==(const Snapshot&) const = default;
};

}  // namespace

TEST(ObjectDialogViews, ChangedAndCancelledDialogsLeaveStateAndEngineAlone) {
    ObjectDialogsViewFixture f;
    f.s.g_lngBigFixed = 1;
    f.s.g_lngBarcodeAttr.FixedCode = QStringLiteral("490123456789");  // as the selection reader left it
    f.s.g_strBarcodeInfo =
        QStringLiteral("CODE1\t1\t0\t100\t33\t66\t99\t132\t33\t66\t99\t132\t0\t0\t490123456789\t");
    // Taken after the setup and before the dialog opens, so that only the dialog's own writes
    // could make a difference.
    const Snapshot before(f.s);
    // The result is true although the dialog is cancelled, so it does not tell whether the user
    // accepted.
    const QString seen = onModal([&] { EXPECT_TRUE(f.registry.fill(kBarcodeFormName)); }, [](QDialog* d) {
        EXPECT_EQ(child<QPlainTextEdit>(d, QStringLiteral("TextBarcode"))->toPlainText(), QStringLiteral("490123456789"));
        clickOption(child<QRadioButton>(d, QStringLiteral("OptionBar(3)")));
        clickOption(child<QRadioButton>(d, QStringLiteral("OptionAngle(1)")));
        child<QScrollBar>(d, QStringLiteral("HScrollBarWidth(0)"))->setValue(35);
        // Bar 0 was moved and label 1 is read, which covers a width that depends on another bar.
        EXPECT_EQ(child<QLabel>(d, QStringLiteral("LabelBarWidth(1)"))->text(), QStringLiteral("0.88ﾐﾘ"));
        clickOption(child<QRadioButton>(d, QStringLiteral("OptionShubetu(0)")));
        EXPECT_FALSE(child<QPlainTextEdit>(d, QStringLiteral("TextBarcode"))->isEnabled());
    });
    EXPECT_EQ(seen, QStringLiteral("rpt::designer::ui::BarFormView"));
    EXPECT_TRUE(Snapshot(f.s) == before);
    // The log must be empty, so even opening the dialog may not call the engine.
    EXPECT_TRUE(f.engine.calls().empty());

    f.s.g_lngBigType = 12;
    f.s.g_lngBigFixed = 0;
    f.s.g_lngImageDpi = 0;
    // A new snapshot is needed because the fixed flag and the dpi, both part of it, have just been
    // set for the image dialog.
    const Snapshot image(f.s);
    const QString imageSeen = onModal([&] { EXPECT_TRUE(f.registry.open(kImageFormName)); }, [](QDialog* d) {
        clickOption(child<QRadioButton>(d, QStringLiteral("OptionShubetu(1)")));
        auto* file = child<QLineEdit>(d, QStringLiteral("TextImageFileName"));
        QTest::keyClicks(file, QStringLiteral("/tmp/x.png"));
        // A double click over "tmp" takes the whole path.
        QTest::mouseDClick(file, Qt::LeftButton, Qt::NoModifier, QPoint(10, file->height() / 2));
        // QLineEdit by itself selects just the word under a double click, so the full path shows
        // the dialog's own handling.
        EXPECT_EQ(file->selectedText(), QStringLiteral("/tmp/x.png"));
        clickOption(child<QRadioButton>(d, QStringLiteral("OptionDpi(1)")));
        EXPECT_EQ(child<QLabel>(d, QStringLiteral("LabelDpi"))->text(), QStringLiteral("300dpi"));
        clickOption(child<QRadioButton>(d, QStringLiteral("OptionBackMode(0)")));
    });
    EXPECT_EQ(imageSeen, QStringLiteral("rpt::designer::ui::ImageFormView"));
    EXPECT_TRUE(Snapshot(f.s) == image);
    // The log was not cleared between the halves, so this covers both dialogs.
    EXPECT_TRUE(f.engine.calls().empty());
}

TEST(ObjectDialogViews, TheBarcodeControlsFollowTheKind) {
    ObjectDialogsViewFixture f;
    BarFormView view(f.s, f.context(), f.ports.screen, nullptr);
    BarFormValues values;
    values.OptionBar = kBarcodeEan13;
    view.load(values);
    view.show();
    auto* tabs = child<QTabWidget>(&view, QStringLiteral("tabBar"));
    clickOption(child<QRadioButton>(&view, QStringLiteral("OptionBar(8)")));
    EXPECT_EQ(child<QGroupBox>(&view, QStringLiteral("frameBarWidth"))->title(),
              QStringLiteral("ﾛﾝｸﾞﾊﾞｰ/ﾀｲﾐﾝｸﾞﾊﾞｰの長さ"));
    EXPECT_FALSE(child<QScrollBar>(&view, QStringLiteral("HScrollBarLength"))->isEnabled());
    EXPECT_EQ(child<QScrollBar>(&view, QStringLiteral("HScrollBarWidth(0)"))->minimum(), 335);
    EXPECT_EQ(child<QLabel>(&view, QStringLiteral("LabelBarWidth(0)"))->text(), QStringLiteral("3.60ﾐﾘ"));

    // For this kind tab 2 is the one shown among tabs 1 to 5, and the first tab stays in front.
    clickOption(child<QRadioButton>(&view, QStringLiteral("OptionBar(11)")));
    EXPECT_TRUE(tabs->isTabVisible(2));
    for (int i : {1, 3, 4, 5}) EXPECT_FALSE(tabs->isTabVisible(i)) << i;
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_FALSE(child<QCheckBox>(&view, QStringLiteral("CheckDigit"))->isEnabled());
    EXPECT_FALSE(child<QRadioButton>(&view, QStringLiteral("OptionBar(6)"))->isVisibleTo(&view));
    EXPECT_EQ(child<QComboBox>(&view, QStringLiteral("cmbMPDFColRows"))->count(), 35);
}

TEST(ObjectDialogViews, TheBarcodeDataStopsAtAThousandBytes) {
    ObjectDialogsViewFixture f;
    BarFormView view(f.s, f.context(), f.ports.screen, nullptr);
    BarFormValues values;
    // Value 0 disables the data box, as the cancel test shows, so typing needs 1.
    values.OptionShubetu = 1;
    values.TextBarcode = QString(998, QLatin1Char('1'));
    view.load(values);
    view.show();
    auto* box = child<QPlainTextEdit>(&view, QStringLiteral("TextBarcode"));
    // Loaded text leaves the cursor at the start; it must stand at the end for Backspace to remove
    // the character typed last.
    box->moveCursor(QTextCursor::End);
    // 998 bytes: a double-byte character reaches 1000, the next single byte is refused.
    typeAtOnce(box, QStringLiteral("あ"));
    // size() counts characters, not bytes: 998 digits and one あ make 999 characters but 1000
    // bytes.
    EXPECT_EQ(box->toPlainText().size(), 999);
    typeAtOnce(box, QStringLiteral("2"));
    EXPECT_EQ(box->toPlainText().size(), 999);
    // Deleting must still work at the limit; it frees the two bytes of あ.
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->toPlainText().size(), 998);
    // An insertion, as a paste makes it, that would pass the limit is put back as a whole.
    box->insertPlainText(QStringLiteral("345"));
    EXPECT_EQ(box->toPlainText(), QString(998, QLatin1Char('1')));
    box->insertPlainText(QStringLiteral("34"));
    EXPECT_EQ(box->toPlainText(), QString(998, QLatin1Char('1')) + QStringLiteral("34"));
    // A character without a CP932 form never enters.
    box->setPlainText(QStringLiteral("12"));
    box->moveCursor(QTextCursor::End);
    // The box holds two bytes here, so the refusal comes from the character and not from the
    // limit.
    box->insertPlainText(QStringLiteral("😀"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("12"));
}
