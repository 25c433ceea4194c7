// The Help menu through the window's parts: the contents go through the engine to the help port,
// which opens the page or names the missing one; the version box shows the program's version
// without blocking the window; the printer settings line reaches the clipboard; Exit closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "designer/core/shell/dialog_registry.h"
#include "designer/core/shell/menu_commands.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/common/platform_bridge.h"
#include "designer/ui/common/qt_ports.h"
#include "designer/ui/dialogs/version_box.h"
#include "designer/ui/shell/main_window.h"
#include "linked_engine_api.h"
#include "test_paths.h"

using namespace rpt::designer;

namespace {

std::vector<ui::VersionBox*> shownVersionBoxes() {
    std::vector<ui::VersionBox*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<ui::VersionBox*>(w); box && box->isVisible()) boxes.push_back(box);
    return boxes;
}

}  // namespace

TEST(HelpMenu, ContentsOpenTheOverviewPageOrNameItWhenItIsMissing) {
    const QString folder = testRoot() + QStringLiteral("/help_menu");
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString page = folder + QStringLiteral("/TAMBER_REPORTの概要.htm");

    LinkedEngineApi engine;
    ASSERT_GT(engine.create(), 0);
    RecordingMessages messages;
    ui::QtHelp help(folder, messages);
    ui::PlatformBridge bridge(messages, help);
    DesignerState s;
    MenuCommandServices services;
    services.ports.messages = &messages;
    MenuCommands commands(s, engine, services);

    commands.m_subCmdHelpContents();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains(page)) << messages.shown[0].text.toStdString();

    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><body>overview</body></html>");
    }
    // The desktop's opening of the page is caught by a browser of our own.
    QTextBrowser browser;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "setSource");
    commands.m_subCmdHelpContents();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(browser.source(), QUrl::fromLocalFile(page));
    EXPECT_EQ(messages.shown.size(), 1u);
    engine.release();
}

TEST(HelpMenu, TheVersionBoxShowsTheProgramsVersionBesideAUsableWindow) {
    FakeEngineApi engine;
    DesignerState s;
    FakePorts fakes;
    ToolRegistry tools;
    ui::MainWindow window(engine, s, fakes.ports(), tools);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    tools.userClick(QStringLiteral("ID_Help2"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // the window stays usable
    ASSERT_EQ(shownVersionBoxes().size(), 1u);
    ui::VersionBox* box = shownVersionBoxes()[0];
    EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("Label4"))->text(), QStringLiteral("Linux版　Version 2.0"));
    EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("Label5"))->text(), QStringLiteral("TAMBER REPORT"));
    EXPECT_EQ(box->size(), QSize(4875 / 15, 2475 / 15));
    // Asked again while it is shown: the same box.
    tools.userClick(QStringLiteral("ID_Help2"));
    EXPECT_EQ(shownVersionBoxes(), std::vector<ui::VersionBox*>{box});
    box->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    QApplication::processEvents();
    EXPECT_TRUE(shownVersionBoxes().empty());

    // The printer settings line, then Exit.
    PrinterInfo printer;
    printer.orientation = 2;
    printer.copies = 1;
    fakes.printer.info = printer;
    window.GetPrinterDevMode();
    EXPECT_EQ(fakes.clipboard.content, QStringLiteral("2,,,,,1,,,,,,"));
    tools.userClick(QStringLiteral("ID_File7"));
    EXPECT_FALSE(window.isVisible());
}
