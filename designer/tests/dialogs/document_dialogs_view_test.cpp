// The file information, password and new-form dialogs on Qt widgets, offscreen: each opened,
// changed and cancelled leaves the designer's state and the engine untouched; Enter moves on, the
// boxes keep to their limits, and the file information dialog is centred only the first time.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "designer/core/shell/global_defaults.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/dialogs/document_dialogs.h"
#include "typed_keys.h"

using namespace rpt::designer;
using namespace rpt::designer::ui;

namespace {

// Sends the press straight to the box, so it is handled before the call returns and does not
// depend on which window the offscreen platform regards as active. No key release follows.
void pressEnter(QWidget* box) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(box, &press);
}

// The messages fake answers Yes, so a question asked on Cancel lets the dialog close instead of
// keeping it open.
struct DocumentDialogsViewFixture {
    DesignerState s;
    FakeEngineApi engine;
    FakeNeighbours fakes;
    RecordingMessages messages{MessageAnswer::Yes};
    DocumentDialogsViewFixture() {
        engine.create();
        // Drops the record of create(), so that an empty calls() later means the dialog itself
        // sent nothing to the engine.
        engine.clearCalls();
        s.g_strFormName = QStringLiteral("請求書");
        s.KinsokuCharHead = QStringLiteral("、。");
        s.KinsokuCharTail = QStringLiteral("「");
        s.ColorMode = 1;
        s.g_lngStaticForm = 0;
        s.g_lngPasswordSet = 0;
        s.g_strCurrentFile = QStringLiteral("/tmp/a.tfm");
    }
    // The state the dialogs may change, to compare before and after.
    auto snapshot() const {
        // The tuple is deduced from the braces and holds copies, not references, so a snapshot
        // taken earlier keeps the old values while s changes. A state field missing from this list
        // can change without the comparisons noticing it.
        return std::tuple{s.g_strFormName, s.g_strFormCreator, s.g_strFormDescription, s.KinsokuCharHead,
                          s.KinsokuCharTail, s.FontPath, s.ColorMode, s.PrintMode, s.g_lngModified,
                          s.g_lngPasswordSet, s.g_lngStaticForm, s.g_strCurrentFile, s.g_strPageKey,
                          s.g_intNewFileCancel};
    }
};

const ScreenMetrics kScreen{28800, 17280, 15, 15};

}  // namespace

TEST(FileInfoForm, OpenedChangedAndCancelledLeavesEverythingAsItWas) {
    DocumentDialogsViewFixture f;
    QWidget owner;
    owner.setGeometry(100, 100, 1200, 800);
    const auto before = f.snapshot();
    FileInfoDialog model(f.s, f.engine, {&f.fakes.canvas, &f.fakes.panels, nullptr, nullptr, &f.messages});
    {
        // The block ends the form's life before the state is compared and before the second form
        // is built, so anything its closing or destruction did would show in the checks below.
        FileInfoForm form(model, &owner, kScreen);
        // The mark that a first opening has taken place outlives this form and its model, since
        // the new pair built at the end of the test finds it. The check is for inequality because
        // the centred point depends on the form's own size.
        EXPECT_NE(form.pos(), QPoint(207, 180));  // centred the first time
        form.show();
        auto* name = static_cast<QLineEdit*>(form.box(FileInfoBox::FormName));
        EXPECT_EQ(name->text(), QStringLiteral("請求書"));
        EXPECT_TRUE(form.flagBox(1)->isChecked());
        // Asked after show(), so false means that the box is really hidden while still holding its
        // value. Before show() a child widget reports false anyway.
        EXPECT_FALSE(form.flagBox(1)->isVisible());
        name->setFocus();
        type(name, QStringLiteral("案"));
        // The letter typed is appended to the loaded name and reaches the model's box at once,
        // before any OK. The edits stay in the model, which is why the snapshot can still match
        // after Cancel.
        EXPECT_EQ(model.controls().box(FileInfoBox::FormName), QStringLiteral("請求書案"));
        pressEnter(name);
        EXPECT_EQ(form.focusWidget(), form.box(FileInfoBox::Creator));
        // The description box refuses text past its limit.
        auto* description = static_cast<QPlainTextEdit*>(form.box(FileInfoBox::Description));
        // The text is refused as a whole, not cut to the limit, so the box goes back to the empty
        // description the fixture left in the state.
        description->setPlainText(QString(129, QChar(0x3042)));
        EXPECT_EQ(description->toPlainText(), QString());
        QTest::mouseClick(form.defaultsButton(), Qt::LeftButton);
        // The button replaces the fixture's single character in the box with the default. The
        // state keeps the old one, as the snapshot shows after Cancel.
        EXPECT_EQ(form.boxText(FileInfoBox::KinsokuTail), defaultKinsokuTail());
        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_FALSE(form.isVisible());
    }
    // One message in total, the question on Cancel. This also shows that neither the refused
    // description nor the defaults button put up a message.
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].text, kFileInfoCancelQuestion);
    EXPECT_EQ(f.snapshot(), before);
    EXPECT_TRUE(f.engine.calls().empty());
    EXPECT_TRUE(f.fakes.log.calls.isEmpty());

    // The second opening stands at its designed place.
    FileInfoDialog again(f.s, f.engine, {});
    FileInfoForm second(again, &owner, kScreen);
    EXPECT_EQ(second.pos(), QPoint(207, 180));
}

TEST(PasswordForm, ThirtyLettersOrDigitsAndCancelAnswersZero) {
    DocumentDialogsViewFixture f;
    // A value other than zero, so that a Cancel that cleared the password would be noticed.
    f.s.g_lngPasswordSet = 1234;
    PasswordDialog model(f.s, f.engine, &f.messages);
    PasswordForm form(model, nullptr);
    form.show();
    EXPECT_EQ(form.passwordBox()->echoMode(), QLineEdit::Password);
    // The hyphen, the space and あ are dropped and do not use up the limit. That leaves abc and 40
    // x, 43 characters, of which the first 30 stay: abc and 27 x.
    type(form.passwordBox(), QStringLiteral("ab-c あ") + QString(40, QLatin1Char('x')));
    EXPECT_EQ(form.passwordBox()->text(), QStringLiteral("abc") + QString(27, QLatin1Char('x')));
    pressEnter(form.passwordBox());
    // Enter only moves the focus to OK and does not press it. The engine and the messages
    // therefore stay untouched up to the end of the test.
    EXPECT_EQ(form.focusWidget(), form.okButton());
    QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(f.s.g_intPasswordAnswer, 0);
    EXPECT_EQ(f.s.g_lngPasswordSet, 1234);
    EXPECT_TRUE(f.engine.calls().empty());
    EXPECT_TRUE(f.messages.shown.empty());
}

TEST(PassNewForm, WithoutAPasswordTheOldBoxIsDisabledAndCancelChangesNothing) {
    DocumentDialogsViewFixture f;
    // Taken before the model exists, so the comparison also covers what building and showing the
    // dialog do to the state.
    const auto before = f.snapshot();
    PassNewDialog model(f.s, f.engine, &f.fakes.canvas, &f.messages);
    PassNewForm form(model, nullptr);
    form.show();
    // The fixture sets g_lngPasswordSet to 0, so there is no old password to ask for. The old box
    // and its label are disabled and the focus starts on the new box.
    EXPECT_FALSE(form.oldBox()->isEnabled());
    EXPECT_FALSE(form.oldLabel()->isEnabled());
    EXPECT_EQ(form.focusWidget(), form.newBox());
    type(form.newBox(), QStringLiteral("abc"));
    pressEnter(form.newBox());
    EXPECT_EQ(form.focusWidget(), form.confirmBox());
    // Differs from the new password on purpose: Cancel closes the dialog in spite of the mismatch.
    type(form.confirmBox(), QStringLiteral("abd"));
    QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(f.snapshot(), before);
    EXPECT_TRUE(f.engine.calls().empty());
    EXPECT_TRUE(f.fakes.log.calls.isEmpty());
    // Shown again, the boxes start empty.
    form.hide();
    // The same form object is shown again, so emptying the boxes in its constructor alone would
    // leave the abc typed above.
    form.show();
    EXPECT_TRUE(form.newBox()->text().isEmpty());
}

TEST(NewFileForm, PreselectsTheOpenKindAndCancelChangesNothing) {
    DocumentDialogsViewFixture f;
    FakeTimers timers;
    NewFileServices services{{.messages = &f.messages, .timers = &timers}, f.fakes.neighbours()};
    NewFileDialog model(f.s, f.engine, services);
    NewFileForm form(model, nullptr);
    // Taken after the form is built, unlike in the tests above, so that what loading writes is not
    // counted against Cancel. The -1 checked next must therefore still stand after Cancel.
    const auto afterLoad = f.snapshot();
    EXPECT_EQ(f.s.g_intNewFileCancel, -1);
    EXPECT_TRUE(form.option(NewFormKind::SectionForm)->isChecked());
    form.show();
    form.option(NewFormKind::PageForm)->click();
    EXPECT_TRUE(form.option(NewFormKind::PageForm)->isChecked());
    QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(f.snapshot(), afterLoad);
    EXPECT_TRUE(f.engine.calls().empty());
    EXPECT_TRUE(f.fakes.log.calls.isEmpty());
    // Cancel closes at once; the pause belongs to OK.
    EXPECT_TRUE(timers.started.empty());

    // OK pauses with the dialog open and inert, then closes it.
    NewFileDialog confirmed(f.s, f.engine, services);
    NewFileForm second(confirmed, nullptr);
    second.show();
    QTest::mouseClick(second.okButton(), Qt::LeftButton);
    EXPECT_TRUE(second.isVisible());
    second.close();  // the close box is ignored during the pause
    EXPECT_TRUE(second.isVisible());
    // The fake timer is fired by hand, so the test does not wait in real time. It is an ASSERT
    // because the checks after it mean nothing unless OK started this timer.
    ASSERT_TRUE(timers.fire(kNewFileWaitTimer));
    EXPECT_FALSE(second.isVisible());
    EXPECT_EQ(second.result(), QDialog::Accepted);
    // The 0 tells an accepted dialog from the -1 that opening sets and Cancel leaves.
    EXPECT_EQ(f.s.g_intNewFileCancel, 0);
    EXPECT_EQ(f.s.g_strPageKey, QStringLiteral("ｾｸｼｮﾝ1"));
}
