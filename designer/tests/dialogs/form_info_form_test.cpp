// The form information dialog on Qt widgets, offscreen, opened through its opener: edited and
// cancelled it leaves the settings, the engine and the label file as they were; OK through the
// widgets stores the paper; the label tab's preview, rules and key filters; "PaperInfo" by name.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

#include "designer/core/shell/dialog_registry.h"
#include "designer/core/shell/global_defaults.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/dialogs/document_dialogs.h"
#include "designer/ui/dialogs/form_info_form.h"
#include "designer/ui/shell/dialog_openers.h"
#include "test_paths.h"
#include "typed_keys.h"
#include "widget_lookup.h"

using namespace rpt::designer;
using namespace rpt::designer::ui;

namespace {

// Sends a key press straight to the box, without a release. sendEvent delivers at once and does
// not take ownership, so the event may live on the stack.
void pressKey(QWidget* box, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(box, &press);
}

// Despite its name it keeps a log, by call name without arguments; the cancel test needs that log
// to be empty.
class NullHost final : public FormInfoHost {
public:
    void SetPaperTools(std::int32_t) override { log << QStringLiteral("SetPaperTools"); }
    void SetOrientTools(std::int32_t) override { log << QStringLiteral("SetOrientTools"); }
    void ResetZoomTo100() override { log << QStringLiteral("ResetZoomTo100"); }
    void SetPageExtent() override { log << QStringLiteral("SetPageExtent"); }
    void ReloadSections() override { log << QStringLiteral("ReloadSections"); }
    void SetParamWindow() override { log << QStringLiteral("SetParamWindow"); }
    QStringList log;
};

// Counts RedrawCanvas alone, as a sign of how often the opener refreshed the main window.
class CountingView final : public FormInfoViewRefresh {
public:
    void ScrollToOrigin() override {}
    void RefreshView() override {}
    void RedrawCanvas() override { ++redraws; }
    void SetMainCaption() override {}
    void SetScrollSteps() override {}
    int redraws = 0;
};

// The one sheet each label file starts with. Its label height of 2710 twips shows as 47.8 mm, and
// its 6 rows differ from the fixture's 3, so applying it is visible.
const QByteArray kSheetLine = QByteArray("A4 2x6,5,0,1,0,11906,16838,11339,16271,283,283,5669,2710,0,0,2,6,-1\r\n");

// The opener is declared last because it takes references and pointers to the members above it; it
// is built after them and destroyed before them.
struct FormInfoFormFixture {
    DesignerState s;
    FakeEngineApi engine;
    FakePorts ports;
    NullHost host;
    CountingView view;
    FormInfoOpener opener{s, engine, {&ports.messages, &ports.cursor, &host, &view, ports.screen.metrics(), nullptr}};

    explicit FormInfoFormFixture(const QString& name) {
        // Runs before the other assignments so that the values below replace the defaults and not
        // the reverse.
        InitGlobalDefaults(s, {});  // the start-up print-area table among them
        const QString dir = testRoot() + QLatin1Char('/') + name;
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        s.LabelDefineFile = dir + QStringLiteral("/labels.txt");
        QFile file(s.LabelDefineFile);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kSheetLine);
        file.close();
        s.g_lngZoom = 100;
        s.g_lngStaticForm = 1;
        s.g_lngPaperAttr = {5, 1, 11905, 16837, 10753, 15685, 576, 576};
        s.LabelNo0 = 2;
        s.LabelNo1 = 3;
        s.LabelSize0 = 2835;
        s.LabelSize1 = 1417;
        // Empties the record, so engineTold() speaks about the test's own steps.
        engine.clearCalls();
    }

    // Shows the dialog and runs `user` on it while it is shown; a dialog the user left open is closed
    // by its close box, so a failed step cannot hang the test.
    void run(bool labelTab, const std::function<void(FormInfoForm&)>& user) {
        bool ran = false;
        // The timer is set before show(), which does not return until the dialog closes, and fires
        // inside the dialog's event loop. A failed ASSERT leaves the lambda only, so `ran` tells
        // the outer function whether the steps were reached.
        QTimer::singleShot(0, [&] {
            FormInfoForm* form = opener.form();
            ASSERT_NE(form, nullptr);
            ran = true;
            user(*form);
            if (opener.form() && opener.form()->isVisible()) opener.form()->reject();
        });
        opener.show(labelTab);
        EXPECT_TRUE(ran);
    }

    // The settings that OK could change, flattened into one list so that before and after compare
    // in a single line. A number the dialog newly stores has to be added here, or a cancel that
    // changes it would go unnoticed.
    auto snapshot() const {
        const PaperAttributes& p = s.g_lngPaperAttr;
        return std::vector<std::int32_t>{p.PaperSize,   p.PaperOrient, p.PaperWidth,  p.PaperHeight,  p.DrawWidth,
                                         p.DrawHeight,  p.DrawMarginX, p.DrawMarginY, s.LabelPrint,   s.LabelNo0,
                                         s.LabelNo1,    s.LabelSize0,  s.LabelSize1,  s.LabelGap0,    s.LabelGap1,
                                         s.g_lngModified, s.g_lngFreeSizeIndex};
    }
    // A file that cannot be opened gives empty bytes, which differ from kSheetLine and so fail the
    // comparison.
    QByteArray labelFile() const {
        QFile file(s.LabelDefineFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool engineTold() const {
        for (const auto& call : engine.calls())
            if (call.name == "zevPutFormInfo") return true;
        return false;
    }
};

// Counts the pixels darker than mid-grey. The preview is judged by the amount of its outlines, not
// by their exact places.
int darkPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return n;
}

}  // namespace

TEST(FormInfoForm, EditedAndCancelledWithYesLeavesSettingsEngineAndLabelFileUnchanged) {
    FormInfoFormFixture f(QStringLiteral("form_info_form_cancel"));
    const auto before = f.snapshot();
    f.ports.messages.answers = {MessageAnswer::No, MessageAnswer::Yes};
    f.run(false, [&](FormInfoForm& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("フォーム情報"));
        auto* tabs = child<QTabWidget>(&form, QStringLiteral("tabPaper"));
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_TRUE(tabs->isTabVisible(1));
        EXPECT_FALSE(tabs->isTabVisible(2));  // the query tab is never shown
        EXPECT_TRUE(child<QRadioButton>(&form, QStringLiteral("OptionPaperSize5"))->isChecked());
        EXPECT_EQ(child<QLineEdit>(&form, QStringLiteral("TextPaperSize0"))->text(), QStringLiteral("210.0"));
        EXPECT_EQ(child<QLineEdit>(&form, QStringLiteral("TextMargin0"))->text(), QStringLiteral("10.2"));

        // Edits on both tabs: a margin, a registered sheet and a deleted one, the check box.
        retype(child<QLineEdit>(&form, QStringLiteral("TextMargin0")), QStringLiteral("20"));
        // 210.0 less the new 20 on the left and 10.2 on the right is 179.8.
        EXPECT_EQ(child<QLineEdit>(&form, QStringLiteral("TextPrintArea0"))->text(), QStringLiteral("179.8"));
        tabs->setCurrentIndex(1);
        auto* names = child<QComboBox>(&form, QStringLiteral("cmbLabelName"));
        EXPECT_EQ(names->count(), 1);
        child<QCheckBox>(&form, QStringLiteral("chkLabel"))->click();
        names->setEditText(QStringLiteral("新しい"));
        child<QPushButton>(&form, QStringLiteral("btnLabelRegist"))->click();
        EXPECT_EQ(names->count(), 2);
        // Setting the index from code does not emit activated(), so the sheet is picked for
        // deletion without being applied. Index 0 is the sheet from the file; the one just
        // registered remains.
        names->setCurrentIndex(0);
        child<QPushButton>(&form, QStringLiteral("btnLabelDelete"))->click();
        EXPECT_EQ(names->count(), 1);

        // ｷｬﾝｾﾙ asks; No keeps the dialog open, Yes closes it.
        auto* cancel = child<QPushButton>(&form, QStringLiteral("CommandCancel"));
        cancel->click();
        EXPECT_TRUE(form.isVisible());
        cancel->click();
        EXPECT_FALSE(form.isVisible());
    });
    // Two messages in all, both from the cancel button: registering and deleting went through
    // without one.
    ASSERT_EQ(f.ports.messages.shown.size(), 2u);
    EXPECT_EQ(f.ports.messages.shown[0].text, QStringLiteral("保存しないで終了してもよろしいですか。"));
    EXPECT_EQ(f.snapshot(), before);
    EXPECT_FALSE(f.engineTold());
    // The file still holds the sheet deleted in the dialog and lacks the one registered there.
    EXPECT_EQ(f.labelFile(), kSheetLine);
    EXPECT_TRUE(f.host.log.isEmpty());
    // The main window is redrawn after a cancelled edit too, and the state ends 0.
    EXPECT_EQ(f.view.redraws, 1);
    EXPECT_EQ(f.opener.model().state(), kFormInfoUnchanged);
}

TEST(FormInfoForm, OkThroughTheWidgetsStoresALandscapeA4WithNewMargins) {
    FormInfoFormFixture f(QStringLiteral("form_info_form_ok"));
    f.run(false, [&](FormInfoForm& form) {
        child<QRadioButton>(&form, QStringLiteral("OptionPaperOrient2"))->click();
        // Turning the stored paper loads the table's text, hence "297" without the tenth shown at
        // opening.
        EXPECT_EQ(child<QLineEdit>(&form, QStringLiteral("TextPaperSize0"))->text(), QStringLiteral("297"));
        EXPECT_TRUE(child<QLabel>(&form, QStringLiteral("imgPaper2"))->isVisibleTo(&form));
        EXPECT_FALSE(child<QLabel>(&form, QStringLiteral("imgPaper1"))->isVisibleTo(&form));
        for (int i = 0; i < 4; ++i) retype(child<QLineEdit>(&form, QStringLiteral("TextMargin%1").arg(i)), QStringLiteral("15"));
        // 297 less 15 on either side is 267.
        EXPECT_EQ(child<QLineEdit>(&form, QStringLiteral("TextPrintArea0"))->text(), QStringLiteral("267"));
        child<QPushButton>(&form, QStringLiteral("CommandOk"))->click();
        EXPECT_FALSE(form.isVisible());
    });
    const PaperAttributes& p = f.s.g_lngPaperAttr;
    EXPECT_EQ(p.PaperOrient, 2);
    EXPECT_EQ(p.PaperWidth, 16838);
    EXPECT_EQ(p.PaperHeight, 11906);
    // 15 mm are 850.4 twips, stored as 850, and the print width of 267 mm is 15137.
    EXPECT_EQ(p.DrawMarginX, 850);
    EXPECT_EQ(p.DrawMarginY, 850);
    EXPECT_EQ(p.DrawWidth, 15137);
    EXPECT_TRUE(f.engineTold());
    EXPECT_EQ(f.s.g_lngModified, 1);
    EXPECT_EQ(f.view.redraws, 1);
}

TEST(FormInfoForm, TheLabelTabDrawsItsPreviewAndGreysItsItemsWhenOff) {
    FormInfoFormFixture f(QStringLiteral("form_info_form_labels"));
    // Set before the dialog is shown, since the check box takes its state from here at opening.
    f.s.LabelPrint = -1;
    f.run(true, [&](FormInfoForm& form) {
        auto* tabs = child<QTabWidget>(&form, QStringLiteral("tabPaper"));
        EXPECT_EQ(tabs->currentIndex(), 1);
        EXPECT_EQ(child<QLabel>(&form, QStringLiteral("lblScaleMode"))->text(), QStringLiteral("(単位:ﾐﾘ)"));
        EXPECT_EQ(child<QLabel>(&form, QStringLiteral("lblLabelNo1"))->text(), QStringLiteral("3"));
        EXPECT_EQ(child<QScrollBar>(&form, QStringLiteral("scrLabelNo0"))->maximum(), 20);
        EXPECT_EQ(child<QScrollBar>(&form, QStringLiteral("scrLabelNo1"))->maximum(), 40);
        // Kept as the measure for the preview with three rows; a fourth row must raise it.
        const int drawn = darkPixels(form.sample());
        EXPECT_GT(drawn, 0);
        EXPECT_EQ(form.sample().pixel(0, 0), qRgb(255, 255, 255));
        // One more row of labels draws more outlines.
        child<QScrollBar>(&form, QStringLiteral("scrLabelNo1"))->setValue(4);
        EXPECT_EQ(child<QLabel>(&form, QStringLiteral("lblLabelNo1"))->text(), QStringLiteral("4"));
        EXPECT_GT(darkPixels(form.sample()), drawn);

        auto* rule = child<QFrame>(&form, QStringLiteral("LineLabel0"));
        auto* registButton = child<QPushButton>(&form, QStringLiteral("btnLabelRegist"));
        EXPECT_EQ(rule->palette().color(QPalette::WindowText), QColor(0, 0, 0));
        EXPECT_TRUE(registButton->isEnabled());
        // This click turns label printing off. The check box itself has to stay enabled, or it
        // could not be turned on again, as is done at the end of this block.
        child<QCheckBox>(&form, QStringLiteral("chkLabel"))->click();
        EXPECT_EQ(rule->palette().color(QPalette::WindowText), QColor(0xB0, 0xB0, 0xB0));
        EXPECT_FALSE(registButton->isEnabled());
        EXPECT_FALSE(child<QLineEdit>(&form, QStringLiteral("txtLabelSize0"))->isEnabled());
        EXPECT_TRUE(child<QCheckBox>(&form, QStringLiteral("chkLabel"))->isEnabled());
        child<QCheckBox>(&form, QStringLiteral("chkLabel"))->click();

        // Choosing the sheet applies it to both tabs.
        auto* names = child<QComboBox>(&form, QStringLiteral("cmbLabelName"));
        names->setCurrentIndex(0);
        // setCurrentIndex() does not emit activated(), which stands for a choice by the user, so
        // the signal is sent by hand to have the sheet applied.
        Q_EMIT names->activated(0);
        EXPECT_EQ(child<QLineEdit>(&form, QStringLiteral("txtLabelSize1"))->text(), QStringLiteral("47.8"));
        EXPECT_EQ(child<QLabel>(&form, QStringLiteral("lblLabelNo1"))->text(), QStringLiteral("6"));
        EXPECT_EQ(child<QScrollBar>(&form, QStringLiteral("scrLabelNo1"))->value(), 6);
    });
}

TEST(FormInfoForm, KeyFiltersGuardTheLengthAndNameBoxes) {
    FormInfoFormFixture f(QStringLiteral("form_info_form_keys"));
    f.s.LabelPrint = -1;
    f.run(true, [&](FormInfoForm& form) {
        auto* size0 = child<QLineEdit>(&form, QStringLiteral("txtLabelSize0"));
        auto* size1 = child<QLineEdit>(&form, QStringLiteral("txtLabelSize1"));
        size0->clear();
        type(size0, QStringLiteral("-12.3456x"));  // "-" and a seventh character refused, letters too
        EXPECT_EQ(size0->text(), QStringLiteral("12.345"));
        size0->setFocus();
        pressKey(size0, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        // Asks the form and not the application: focusWidget() of a window remembers the child
        // given the focus even when the window is not active.
        EXPECT_EQ(form.focusWidget(), size1);

        auto* margin = child<QLineEdit>(&form, QStringLiteral("TextMargin3"));
        margin->setFocus();
        pressKey(margin, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        // Return in the fourth margin box goes on to the OK button and does not press it.
        EXPECT_EQ(form.focusWidget(), child<QPushButton>(&form, QStringLiteral("CommandOk")));

        // The sheet name: refused characters are dropped whether typed or pasted.
        QLineEdit* name = child<QComboBox>(&form, QStringLiteral("cmbLabelName"))->lineEdit();
        name->clear();
        type(name, QStringLiteral("A,B(1)"));
        EXPECT_EQ(name->text(), QStringLiteral("AB1"));
        QApplication::clipboard()->setText(QStringLiteral("x,y"));
        // The filter takes out the refused comma and lets the rest of the clipboard in, so "x,y"
        // adds "xy" behind "AB1".
        pressKey(name, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(name->text(), QStringLiteral("AB1xy"));
        name->setText(QStringLiteral("ok"));
        name->selectAll();
        name->insert(QStringLiteral("a;b"));  // a drop or menu paste: put back
        Q_EMIT name->textEdited(name->text());
        // Text that did not come through the key filter is refused whole: the last accepted name
        // returns, where pasting by key would have kept "ab".
        EXPECT_EQ(name->text(), QStringLiteral("ok"));
    });
}

TEST(FormInfoForm, ReadOnlyAndSectionFormsAndTheRegisteredName) {
    FormInfoFormFixture f(QStringLiteral("form_info_form_modes"));
    // Both settings are made before the opening. Read-only disables OK, and 0 as the static form
    // flag takes the label tab away.
    f.s.g_lngReadOnly = 1;
    f.s.g_lngStaticForm = 0;
    DialogRegistry registry;
    f.opener.registerIn(registry);
    bool ran = false;
    // run() is not used here because the dialog has to be opened by its registered name; the timer
    // must again be set before the call that blocks.
    QTimer::singleShot(0, [&] {
        FormInfoForm* form = f.opener.form();
        ASSERT_NE(form, nullptr);
        ran = true;
        EXPECT_FALSE(child<QPushButton>(form, QStringLiteral("CommandOk"))->isEnabled());
        auto* tabs = child<QTabWidget>(form, QStringLiteral("tabPaper"));
        EXPECT_FALSE(tabs->isTabVisible(1));  // no label tab for a section form
        EXPECT_EQ(tabs->currentIndex(), 0);
        form->reject();
    });
    EXPECT_TRUE(registry.open(QStringLiteral("PaperInfo")));
    EXPECT_TRUE(ran);
    // Closed without an edit, so the main window is not redrawn.
    EXPECT_EQ(f.view.redraws, 0);
}

TEST(FormInfoForm, TheDocumentDialogsOpenItOnTheTabAskedFor) {
    for (const bool labelTab : {false, true}) {
        FormInfoFormFixture f(QStringLiteral("form_info_form_document_dialogs"));
        DocumentDialogsServices services;
        services.formInfo = &f.opener;
        DocumentDialogsUi dialogs(f.s, f.engine, services);
        // -1 is no tab index, so a dialog that never appeared fails the comparison below.
        int shownTab = -1;
        QTimer::singleShot(0, [&] {
            FormInfoForm* form = f.opener.form();
            ASSERT_NE(form, nullptr);
            shownTab = child<QTabWidget>(form, QStringLiteral("tabPaper"))->currentIndex();
            form->reject();
        });
        dialogs.showPaperInfo(labelTab, 1);
        EXPECT_EQ(shownTab, labelTab ? 1 : 0);
    }
}

TEST(FormInfoForm, TheMainWindowsOpenersRegisterItWhenItsHostsAreGiven) {
    FormInfoFormFixture f(QStringLiteral("form_info_form_openers"));
    DialogOpenerParts parts;
    parts.state = &f.s;
    parts.engine = &f.engine;
    parts.ports = f.ports.ports();
    DialogRegistry without;
    registerDialogOpeners(without, parts);
    // Without a host and a view for the dialog its name is not registered at all, so a lookup
    // finds no opener.
    EXPECT_FALSE(without.hasOpener(QStringLiteral("PaperInfo")));

    parts.formInfoHost = &f.host;
    parts.formInfoView = &f.view;
    DialogRegistry registry;
    registerDialogOpeners(registry, parts);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        // The registered opener is not the fixture's own, so the form is looked up among the
        // application's windows. The visibility check passes over forms that exist but are not
        // shown.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<FormInfoForm*>(w);
            if (!form || !form->isVisible()) continue;
            shown = true;
            retype(child<QLineEdit>(form, QStringLiteral("TextMargin1")), QStringLiteral("12"));
            child<QPushButton>(form, QStringLiteral("CommandOk"))->click();
        }
    });
    EXPECT_TRUE(registry.open(QStringLiteral("PaperInfo")));
    EXPECT_TRUE(shown);
    // Margin 1 is the top one: 12 mm are 680.3 twips, stored as 680.
    EXPECT_EQ(f.s.g_lngPaperAttr.DrawMarginY, 680);
    EXPECT_EQ(f.view.redraws, 1);
}
