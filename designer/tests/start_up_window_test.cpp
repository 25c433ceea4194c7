// The designer's start on the real main window and engine: a section form kept in the settings
// starts with section 1 titled.
#include <gtest/gtest.h>

#include <array>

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
#include "linked_engine_api.h"

using namespace rpt::designer;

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
        services.defaults = {&ports.settings, &window.panelServices(), &ports.printer, work.path(), work.path(), QString()};
        services.canvas = &window.canvasServices();
        services.cursor = &ports.cursor;
        services.window = &startUp;
        services.workFileLocks = &locks;
        ASSERT_EQ(MainFormLoad(s, services, {}), StartUpResult::Started);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(s.g_lngStaticForm, 0);
        EXPECT_EQ(s.g_strPageKey, kFirstSectionKey);
        const ui::SectionRowWidgets* first = window.sectionFrame().rowWidgets(0);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->title->isVisible());
        EXPECT_EQ(first->title->text(), QStringLiteral(" ") + kFirstSectionKey);
    }
    engine.release();
}
