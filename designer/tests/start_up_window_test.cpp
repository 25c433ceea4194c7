// The designer's start on the real main window and engine: a section form kept in the settings
// starts with section 1 titled; a first start shows the form design's bands whole.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "designer/core/designer_state.h"
#include "designer/core/settings_store.h"
#include "designer/core/start_up.h"
#include "designer/core/work_files.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/main_window.h"
#include "designer/ui/section_frame.h"
#include "designer/ui/window_start_up.h"
#include "band_lookup.h"
#include "linked_engine_api.h"

using namespace rpt::designer;

namespace {

// Starts the designer on the real main window and engine from the settings in `ports`, as the
// program does, and hands the shown window to `check`.
void startAndLook(FakePorts& ports, const QString& workFolder,
                  const std::function<void(const DesignerState&, ui::MainWindow&)>& check) {
    DesignerState s;
    LinkedEngineApi engine;
    ASSERT_TRUE(CreateEngineContext(s, engine, &ports.messages));
    ToolRegistry tools;
    std::array<WorkFileLock, 2> locks;
    {
        ui::MainWindow window(engine, s, ports.ports(), tools);
        ui::WindowStartUp startUp(window, s, tools, nullptr);
        StartUpServices services;
        services.engine = &engine;
        services.settings = {&ports.settings, &window.panelServices(), &ports.messages, &ports.printer, &ports.screen,
                             &window.settingsGeometry(), &tools};
        services.defaults = {&ports.settings, &window.panelServices(), &ports.printer, workFolder, workFolder, QString()};
        services.canvas = &window.canvasServices();
        services.cursor = &ports.cursor;
        services.window = &startUp;
        services.workFileLocks = &locks;
        const StartUpResult started = MainFormLoad(s, services, {});
        EXPECT_EQ(started, StartUpResult::Started);
        if (started == StartUpResult::Started && QTest::qWaitForWindowExposed(&window)) check(s, window);
    }
    engine.release();
}

}  // namespace

TEST(StartUpOnTheWindow, ASectionFormKeptInTheSettingsStartsWithSectionOneTitled) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    FakePorts ports;
    ports.screen.screen.width = 19200;
    ports.screen.screen.height = 14400;
    auto put = [&](const char* key, const QString& value) {
        ports.settings.values[{kSectionStartup, QString::fromLatin1(key)}] = value;
    };
    put("StaticForm", QStringLiteral("0"));
    put("DispRuler", QStringLiteral("1"));
    put("DispFormWizard", QStringLiteral("0"));
    put("WorkDirectory", work.path());
    bool looked = false;
    startAndLook(ports, work.path(), [&](const DesignerState& s, ui::MainWindow& window) {
        looked = true;
        EXPECT_EQ(s.g_lngStaticForm, 0);
        EXPECT_EQ(s.g_strPageKey, kFirstSectionKey);
        const ui::SectionRowWidgets* first = window.sectionFrame().rowWidgets(0);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->title->isVisible());
        EXPECT_EQ(first->title->text(), QStringLiteral(" ") + kFirstSectionKey);
    });
    EXPECT_TRUE(looked);
}

// A first start (no settings, no layout saved by the user, the layout the installation brings)
// opens in the form design with that mode's bands only, every tool of them inside the window at
// its first size.
TEST(StartUpOnTheWindow, AFirstStartShowsTheFormDesignBandsWhole) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // The installed layout, written as the build writes it: the built-in one.
    ASSERT_TRUE(ToolRegistry().saveLayoutFile(work.filePath(QStringLiteral("rptedcore.Atb"))));
    FakePorts ports;
    ports.screen.screen.width = 19200;
    ports.screen.screen.height = 14400;
    ports.settings.values[{kSectionStartup, QStringLiteral("DispFormWizard")}] = QStringLiteral("0");
    ports.settings.values[{kSectionStartup, QStringLiteral("WorkDirectory")}] = work.path();
    bool looked = false;
    startAndLook(ports, work.path(), [&](const DesignerState& s, ui::MainWindow& window) {
        looked = true;
        ASSERT_EQ(s.g_strInstallDir, work.path()) << "the installed layout is the one read";
        EXPECT_EQ(s.g_lngReportPrintMode, 0);
        EXPECT_LE(window.width(), 1024);
        QApplication::processEvents();
        const ShownBands shown = lookAtBands(window);
        EXPECT_EQ(shown.bands.join(QLatin1Char(' ')).toStdString(), "フォーム設計 描画ツール");
        EXPECT_TRUE(shown.hiddenTools.isEmpty()) << shown.hiddenTools.join(QStringLiteral(", ")).toStdString();
    });
    EXPECT_TRUE(looked);
}
