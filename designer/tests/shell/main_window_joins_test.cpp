// The main window's parts joined on the real engine: the page tree reaches the property panel,
// the canvas menu and the drawing tools reach the Edit commands and the tool choice, and the menu
// commands open their dialogs through the registry.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "designer/core/dialogs/password_dialogs.h"
#include "designer/core/panels/dialog_dispatch.h"
#include "designer/core/panels/property_rows.h"
#include "designer/core/shell/exit_sequence.h"
#include "designer/core/shell/global_defaults.h"
#include "designer/core/shell/work_files.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/dialogs/document_dialogs.h"
#include "designer/ui/dialogs/options_form.h"
#include "designer/ui/object_dialogs/graphic_dialogs.h"
#include "designer/ui/panels/page_views.h"
#include "designer/ui/shell/exit_on_close.h"
#include "designer/ui/shell/main_window.h"
#include "engine_forms.h"
#include "form_builder.h"
#include "linked_engine_api.h"
#include "print_road.h"
#include "test_paths.h"

using namespace rpt::designer;

namespace {

// The class of the modal dialog that `open` shows (empty when it shows none); the dialog is closed.
QString modalDialogOf(const std::function<void()>& open) {
    QString seen;
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&seen] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            seen = QString::fromLatin1(dialog->metaObject()->className());
            dialog->reject();
        }
    });
    closer.start(0);
    open();
    return seen;
}

// The rows the property panel shows, in the catalogue's order.
std::vector<PropertyRow> visibleRows(ui::PropertyPanel& panel) {
    std::vector<PropertyRow> rows;
    for (RowKind kind : kRowKindOrder)
        for (int i = 0; i < RowCount(kind); ++i)
            if (QLabel* label = panel.rowLabel(kind, i); label && label->isVisible()) rows.push_back({kind, i});
    return rows;
}

std::vector<PropertyRow> sorted(std::vector<PropertyRow> rows) {
    std::sort(rows.begin(), rows.end(), [](const PropertyRow& a, const PropertyRow& b) {
        return std::pair(static_cast<int>(a.kind), a.index) < std::pair(static_cast<int>(b.kind), b.index);
    });
    return rows;
}

class JoinedWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(startA4Engine(engine));
        resetWindowTestState(s);
        tools.setState(QStringLiteral("ID_DispPage"), 1);
        window = std::make_unique<ui::MainWindow>(engine, s, ports.ports(), tools);
        window->resize(1024, 720);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        window.reset();
        engine.release();
    }
    void putSelectedBox() {
        s.g_lngSelX = {1000, 1000, 500, 300};
        GetBoxInfo(s, s.g_udtBoxInfo);
        ASSERT_EQ(engine.boxPut(s.g_udtBoxInfo, s.g_udtEffectInfo), 0);
        std::int32_t kind = 0;
        ASSERT_EQ(engine.objectsSelect(kind, {0, 500, 8000, 1500}), 1);
        s.g_lngEditState = 155;
    }
    // The form written under the test folder; empty when it could not be written.
    static QString writeForm(const rpt::model::FormBuilder& b, const QString& name) {
        const QString dir = testRoot() + QStringLiteral("/main_window_joins");
        QDir().mkpath(dir);
        QFile f(dir + QLatin1Char('/') + name);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
        const auto bytes = b.bytes();
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return f.fileName();
    }
    bool boxThere() {
        BoxInfo box{};
        ExtAttrBlock ext{};
        return engine.boxGet(box, ext) == 0;
    }

    LinkedEngineApi engine;
    DesignerState s;
    FakePorts ports;
    ToolRegistry tools;
    std::unique_ptr<ui::MainWindow> window;
};

}  // namespace

// A right click on the canvas pops the menu; its Delete item removes the selected box through the
// Edit commands, which leaves the select state and marks the form changed.
TEST_F(JoinedWindow, TheCanvasMenuDeleteRemovesTheSelectedBox) {
    putSelectedBox();
    QMenu& menu = window->canvasMenu().menu();
    QAction* del = window->canvasMenu().action(CanvasMenuItem::Delete);
    QTimer chooser;
    chooser.setSingleShot(true);
    bool popped = false;
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        popped = QApplication::activePopupWidget() == &menu;
        if (!popped) return;
        menu.setActiveAction(del);
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    chooser.start(0);
    QTest::mouseClick(window->canvasArea().drawingSurface(), Qt::RightButton, {}, QPoint(30, 30));
    EXPECT_TRUE(popped);
    EXPECT_FALSE(boxThere());
    EXPECT_EQ(s.g_lngEditState, 0);
    EXPECT_EQ(s.g_lngModified, 1);

    // On a read-only form the menu's Edit items change nothing.
    putSelectedBox();
    s.g_lngReadOnly = 1;
    window->runCanvasMenuItem(CanvasMenuItem::Delete);
    EXPECT_TRUE(boxThere());
}

// The router's Edit commands and the tool choice reach the window's parts.
TEST_F(JoinedWindow, TheCanvasRouterRunsTheEditCommandsAndTheToolChoice) {
    putSelectedBox();
    window->canvasServices().m_subCmdEditCut();
    EXPECT_FALSE(boxThere());
    window->canvasServices().m_subCmdEditPaste();
    EXPECT_TRUE(boxThere());
    EXPECT_EQ(s.g_lngEditState, 155);

    // A drawing tool from the toolbar: armed and pressed, nothing stays selected, and the panel
    // shows the rows of the tool.
    tools.userClick(QStringLiteral("ID_Rect"));
    EXPECT_EQ(s.g_lngEditState, 150);
    EXPECT_EQ(tools.tool(QStringLiteral("ID_Rect")).state, 1);
    std::int32_t kind = 0;
    EXPECT_EQ(engine.objectsSelect(kind, {0, 0, 1, 1}), 0) << "nothing was left selected";
    EXPECT_EQ(sorted(visibleRows(window->sidePanels().propertyPanel())),
              sorted(ShownRows(RowMasksFor(150, s.g_intFieldKind, s.g_lngStaticForm))));

    // The select button and the text field share a code and differ in the field kind; the
    // option and list tools arm nothing.
    tools.userClick(QStringLiteral("ID_Check"));
    EXPECT_EQ(s.g_lngEditState, 200);
    EXPECT_EQ(s.g_intFieldKind, 2);
    tools.userClick(QStringLiteral("ID_TextField"));
    EXPECT_EQ(s.g_intFieldKind, 1);
    tools.userClick(QStringLiteral("ID_Option"));
    EXPECT_EQ(s.g_lngEditState, 200);
    // A read-only form keeps its tool.
    s.g_lngReadOnly = 1;
    tools.userClick(QStringLiteral("ID_Line"));
    EXPECT_EQ(s.g_lngEditState, 200);
}

// The registry opens the dialogs that exist; the menu commands reach them; a name nothing
// registered opens nothing and is kept.
TEST_F(JoinedWindow, MenuCommandsAndTheRegistryOpenTheirDialogs) {
    EXPECT_EQ(modalDialogOf([&] { EXPECT_TRUE(window->dialogs().open(kLineFormName)); }),
              QStringLiteral("rpt::designer::ui::LineFormView"));
    EXPECT_EQ(modalDialogOf([&] { EXPECT_TRUE(window->dialogs().open(kColorChooserName)); }),
              QStringLiteral("rpt::designer::ui::ColorChooserView"));
    EXPECT_EQ(modalDialogOf([&] { tools.userClick(QStringLiteral("ID_File6")); }),
              QStringLiteral("rpt::designer::ui::OptionsForm"));
    EXPECT_EQ(modalDialogOf([&] { tools.userClick(QStringLiteral("ID_Form7")); }),
              QStringLiteral("rpt::designer::ui::FileInfoForm"));
    EXPECT_EQ(modalDialogOf([&] { tools.userClick(QStringLiteral("ID_FilePass")); }),
              QStringLiteral("rpt::designer::ui::PassNewForm"));
    EXPECT_EQ(modalDialogOf([&] { tools.userClick(QStringLiteral("ID_GaijiFile")); }),
              QStringLiteral("rpt::designer::ui::GaijiForm"));
    EXPECT_EQ(modalDialogOf([&] { tools.userClick(QStringLiteral("ID_FileFont")); }),
              QStringLiteral("rpt::designer::ui::FontForm"));
    EXPECT_EQ(modalDialogOf([&] { window->runCanvasMenuItem(CanvasMenuItem::FillEffect); }),
              QStringLiteral("rpt::designer::ui::FillStyleView"));
    EXPECT_EQ(modalDialogOf([&] { EXPECT_TRUE(window->dialogs().open(QStringLiteral("frmShadow"))); }),
              QStringLiteral("rpt::designer::ui::ShadowView"));
    // A name nothing registered opens nothing and is kept.
    EXPECT_FALSE(window->dialogs().open(QStringLiteral("frmNoSuchDialog")));
    EXPECT_TRUE(window->dialogs().unhandled().contains(QStringLiteral("open frmNoSuchDialog")));
}

// The options command, run from the menu: after a new paper colour is set in the dialog the
// canvas goes back to its origin (both bars and the view position) and the result is reset.
TEST_F(JoinedWindow, TheOptionsCommandRedrawsTheCanvasFromItsOrigin) {
    s.g_strPendingWorkDirectory = s.g_strWorkDirectory = testRoot();
    s.g_strPendingTmpFileName = QStringLiteral("options_work");
    {
        DesignerState defaults;
        InitGlobalDefaults(defaults, {});
        s.PrintAreaMargin = defaults.PrintAreaMargin;
        s.PrintAreaSize = defaults.PrintAreaSize;
    }
    rpt::model::FormBuilder b(801);
    b.addFont("MS Gothic");
    b.addPage("FIRST");
    ASSERT_TRUE(window->openForm(writeForm(b, QStringLiteral("one_page.tfm"))));
    QApplication::processEvents();
    CanvasScrollBar& vertical = window->canvasArea().scrollBar(CanvasAxis::Vertical);
    ASSERT_TRUE(vertical.setValue(vertical.maximum()));
    ASSERT_GT(s.g_lngScrollY + s.g_lngViewTop, 0);

    const std::int32_t paper = 0xCC + 0x66 * 256 + 0x33 * 65536;  // red + 256 green + 65536 blue
    ports.colorDialog.answer = static_cast<std::uint32_t>(paper);
    bool closedByOk = false;
    QTimer user;
    user.setSingleShot(true);
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* form = qobject_cast<ui::OptionsForm*>(QApplication::activeModalWidget());
        if (!form) return;
        form->findChild<QPushButton*>(QStringLiteral("PictureColor1"))->click();
        form->findChild<QPushButton*>(QStringLiteral("CommandOk"))->click();
        closedByOk = !form->isVisible();
        if (!closedByOk) form->reject();
    });
    user.start(0);
    tools.userClick(QStringLiteral("ID_File6"));
    ASSERT_TRUE(closedByOk);
    EXPECT_EQ(s.ColorPaper, paper);
    EXPECT_EQ(s.g_lngDialogResult, 0);
    EXPECT_EQ(vertical.value(), 0);
    EXPECT_EQ(window->canvasArea().scrollBar(CanvasAxis::Horizontal).value(), 0);
    EXPECT_EQ(s.g_lngScrollY + s.g_lngViewTop, 0);
}

// A protected form opened from the window asks for its password in frmPassword: a wrong one is
// refused with its message and the dialog stays, the right one opens the form for editing.
TEST_F(JoinedWindow, AProtectedFormAsksForItsPasswordAndOpensWithTheRightOne) {
    const std::int32_t digest = engine.getPassword(QStringLiteral("Secret1"));
    ASSERT_NE(digest, 0);
    rpt::model::FormBuilder b(801);
    b.addFont("MS Gothic");
    b.addPage("FIRST");
    b.header().passwordDigest = digest;
    const QString form = writeForm(b, QStringLiteral("protected.tfm"));
    bool asked = false, stayedAfterWrong = false;
    QTimer user;
    user.setSingleShot(true);
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<ui::PasswordForm*>(QApplication::activeModalWidget());
        if (!dialog) return;
        asked = true;
        dialog->passwordBox()->setText(QStringLiteral("secret1"));
        dialog->okButton()->click();
        stayedAfterWrong = dialog->isVisible();
        dialog->passwordBox()->setText(QStringLiteral("Secret1"));
        dialog->okButton()->click();
        if (dialog->isVisible()) dialog->reject();
    });
    user.start(0);
    EXPECT_TRUE(window->openForm(form));
    EXPECT_TRUE(asked);
    EXPECT_TRUE(stayedAfterWrong);
    ASSERT_FALSE(ports.messages.shown.empty());
    EXPECT_EQ(ports.messages.shown.front().text, kWrongPassword);
    EXPECT_EQ(s.g_lngReadOnly, 0);
    EXPECT_EQ(s.g_lngPasswordSet, digest);
}

// A click on page 2 in the page tree makes it current: the select tool is armed again and the
// property panel shows that state's rows.
TEST_F(JoinedWindow, AClickInThePageTreeRefreshesThePropertyPanel) {
    rpt::model::FormBuilder b(801);
    b.addFont("MS Gothic");
    b.addPage("FIRST");
    b.addPage("SECOND");
    const QString form = writeForm(b, QStringLiteral("two_pages.tfm"));
    ASSERT_TRUE(window->openForm(form));
    ASSERT_EQ(s.g_lngPageCount, 2);

    tools.userClick(QStringLiteral("ID_Text"));
    ASSERT_EQ(s.g_lngEditState, 190);
    ui::PropertyPanel& panel = window->sidePanels().propertyPanel();
    const auto textRows = sorted(ShownRows(RowMasksFor(190, s.g_intFieldKind, 1)));
    const auto selectRows = sorted(ShownRows(RowMasksFor(0, s.g_intFieldKind, 1)));
    ASSERT_NE(textRows, selectRows);
    EXPECT_EQ(sorted(visibleRows(panel)), textRows);

    ui::PageTreeView& tree = *window->sidePanels().pagePanel().tree();
    const QModelIndex second = tree.model()->index(1, 0, tree.model()->index(0, 0));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(second).center());
    EXPECT_EQ(s.g_lngCurPage, 2);
    EXPECT_EQ(s.g_lngEditState, 0);
    EXPECT_EQ(tools.tool(QStringLiteral("ID_Select")).state, 1);
    EXPECT_EQ(sorted(visibleRows(panel)), selectRows);
}

// The property panel's buttons reach the window's dialogs: the colour rows open the colour
// chooser and the first row the dialog of the current tool.
TEST_F(JoinedWindow, ThePropertyPanelsButtonsOpenTheWindowsDialogs) {
    PropertyDialogServices& panel = window->sidePanels().propertyDialogs();
    EXPECT_EQ(modalDialogOf([&] { OpenPupRowDialog(s, panel, 1, {}); }),
              QStringLiteral("rpt::designer::ui::ColorChooserView"));
    tools.userClick(QStringLiteral("ID_Rect"));
    ASSERT_EQ(s.g_lngEditState, 150);
    EXPECT_EQ(modalDialogOf([&] { OpenPupRowDialog(s, panel, 0, {}); }),
              QStringLiteral("rpt::designer::ui::LineFormView"));
}

// The effects row shows for the kinds that carry effects and its button opens the effects dialog
// on its first tab; a select button has no such row. The text tool's property page fills and opens
// the text dialog through registered handlers.
TEST_F(JoinedWindow, TheEffectsRowAndTheTextPageOpenTheirDialogs) {
    ui::PropertyPanel& rows = window->sidePanels().propertyPanel();
    PropertyDialogServices& panel = window->sidePanels().propertyDialogs();
    for (const char* tool : {"ID_Line", "ID_Rect", "ID_Circle", "ID_Arc", "ID_Polygon", "ID_Text", "ID_TextField"}) {
        SCOPED_TRACE(tool);
        tools.userClick(QLatin1String(tool));
        ASSERT_NE(rows.rowLabel(RowKind::Pup, 4), nullptr);
        EXPECT_TRUE(rows.rowLabel(RowKind::Pup, 4)->isVisible());
    }
    s.g_intShadowTab = 0;
    EXPECT_EQ(modalDialogOf([&] { OpenPupRowDialog(s, panel, 4, {}); }), QStringLiteral("rpt::designer::ui::ShadowView"));
    EXPECT_EQ(s.g_intShadowTab, 1);
    tools.userClick(QStringLiteral("ID_Check"));
    EXPECT_FALSE(rows.rowLabel(RowKind::Pup, 4)->isVisible());

    tools.userClick(QStringLiteral("ID_Text"));
    ASSERT_EQ(s.g_lngEditState, 190);
    EXPECT_EQ(modalDialogOf([&] { OpenPupRowDialog(s, panel, 0, {}); }), QStringLiteral("rpt::designer::ui::TextFormView"));
    EXPECT_TRUE(window->dialogs().unhandled().isEmpty()) << window->dialogs().unhandled().join(u',').toStdString();
}

// The menu actions reach their parts through the command dispatcher: a page added and the form
// saved over its file through their QActions, which the runtime then prints with both pages.
TEST_F(JoinedWindow, ThePageAndSaveActionsReachTheirPartsAndTheSavedFormPrints) {
    rpt::model::FormBuilder b(801);
    b.addFont("MS Gothic");
    b.addPage("FIRST");
    const QString form = writeForm(b, QStringLiteral("grows.tfm"));
    s.g_lngCurPage = 1;  // as the start leaves it
    ASSERT_TRUE(window->openForm(form));
    ASSERT_EQ(s.g_lngPageCount, 1);
    ports.messages.answers.push_back(MessageAnswer::Yes);  // add a page after page 1
    window->toolbar().action(QStringLiteral("ID_PageNew"))->trigger();
    EXPECT_EQ(s.g_lngPageCount, 2);
    EXPECT_EQ(s.g_lngModified, 1);
    window->toolbar().action(QStringLiteral("ID_Save"))->trigger();
    EXPECT_EQ(s.g_lngModified, 0);
#ifdef RPT_RPTC_PATH
    const std::string pdf = testRootStd() + "/grows.pdf";
    const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, form.toStdString(), pdf, testRootStd());
    ASSERT_TRUE(printed.ok) << printed.error;
    std::string report;
    EXPECT_TRUE(print_road::qpdfCheck(pdf, &report)) << report;
    EXPECT_EQ(print_road::pdfPageCount(pdf), 2);
#endif
}

// A form opened for printing only keeps its password: the command opens no dialog, and the
// drawing tools stay as they were, while the file information still opens.
TEST_F(JoinedWindow, AReadOnlyFormRefusesThePasswordCommand) {
    s.g_lngReadOnly = 1;
    EXPECT_EQ(modalDialogOf([&] { tools.userClick(QStringLiteral("ID_FilePass")); }), QString());
    const std::int32_t state = s.g_lngEditState;
    tools.userClick(QStringLiteral("ID_Rect"));
    EXPECT_EQ(s.g_lngEditState, state);
    EXPECT_EQ(modalDialogOf([&] { tools.userClick(QStringLiteral("ID_Form7")); }), QStringLiteral("rpt::designer::ui::FileInfoForm"));
}

// The exit command closes the window through the designer's exit while the window still exists:
// a No to the unsaved-changes question keeps it open; a Yes saves its placement and removes the
// run's work files.
TEST_F(JoinedWindow, TheExitCommandRunsTheExitWithTheWindowStillThere) {
    QTemporaryDir work;
    s.g_strWorkDirectory = s.g_strPendingWorkDirectory = work.path();
    s.g_strTmpFileNoExtention = s.g_strPendingTmpFileName = QStringLiteral("rptwork");
    std::array<WorkFileLock, 2> locks;
    for (std::size_t i = 0; i < 2; ++i) {
        s.g_strWorkFiles[i] = MakeWorkFileName(s.g_strWorkDirectory, s.g_strTmpFileNoExtention);
        ASSERT_FALSE(s.g_strWorkFiles[i].isEmpty());
        locks[i] = WorkFileLock(s.g_strWorkFiles[i]);
    }
    ExitServices exit;
    exit.engine = &engine;
    exit.settings = {&ports.settings, &window->panelServices(), &ports.messages, &ports.printer, &ports.screen,
                     &window->settingsGeometry(), &tools};
    exit.workFileLocks = &locks;
    ui::ExitOnClose exitOnClose([&] {
        std::int32_t cancel = 0;
        FormUnload(s, exit, cancel);
        return cancel == 0;
    });
    window->installEventFilter(&exitOnClose);
    window->move(30, 40);
    QApplication::processEvents();

    s.g_lngModified = 1;
    ports.messages.answers.push_back(MessageAnswer::No);
    window->toolbar().action(QStringLiteral("ID_File7"))->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(QFile::exists(s.g_strWorkFiles[0]));
    EXPECT_EQ(ports.messages.shown.size(), 1u);

    ports.messages.answers.push_back(MessageAnswer::Yes);
    window->toolbar().action(QStringLiteral("ID_File7"))->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(QFile::exists(s.g_strWorkFiles[0]));
    EXPECT_FALSE(QFile::exists(s.g_strWorkFiles[1]));
    const QRect outer = window->frameGeometry();
    EXPECT_EQ(ports.settings.read(kSectionStartup, QStringLiteral("FormWidth")), QString::number(outer.width() * 15));
    EXPECT_EQ(ports.settings.read(kSectionStartup, QStringLiteral("FormLeft")), QString::number(outer.x() * 15));
    window->removeEventFilter(&exitOnClose);
}
