// The designer's start on the real main window and engine: a section form kept in the settings
// starts with section 1 titled; a form named on the command line starts with its rulers shown and
// drawn, a page form's and a section form's alike; a first start shows the form design's bands whole.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "band_lookup.h"
#include "designer/core/shell/settings_store.h"
#include "designer/core/shell/start_up.h"
#include "designer/core/shell/window_layout.h"
#include "designer/core/shell/work_files.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/canvas/canvas_area.h"
#include "designer/ui/sections/section_frame.h"
#include "designer/ui/shell/ini_settings.h"
#include "designer/ui/shell/main_window.h"
#include "designer/ui/shell/window_start_up.h"
#include "engine_forms.h"
#include "linked_engine_api.h"

using namespace rpt::designer;

namespace {

// The real load sequence on the real window, with the settings a test puts before it.
class StartUpOnTheWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        ports.screen.screen.width = 19200;
        ports.screen.screen.height = 14400;
        put("DispFormWizard", QStringLiteral("0"));
        put("WorkDirectory", work.path());
        ASSERT_TRUE(CreateEngineContext(s, engine, &ports.messages));
        window = std::make_unique<ui::MainWindow>(engine, s, ports.ports(), tools);
        startUp = std::make_unique<ui::WindowStartUp>(*window, s, tools, nullptr);
        services.engine = &engine;
        services.settings = {&ports.settings, &window->panelServices(), &ports.messages, &ports.printer, &ports.screen,
                             &window->settingsGeometry(), &tools};
        services.defaults = {&ports.settings, &window->panelServices(), &ports.printer, work.path(), work.path(), QString()};
        services.canvas = &window->canvasServices();
        services.cursor = &ports.cursor;
        services.window = startUp.get();
        services.workFileLocks = &locks;
    }
    void TearDown() override {
        startUp.reset();
        window.reset();
        engine.release();
    }
    void put(const char* key, const QString& value) {
        ports.settings.values[{kSectionStartup, QString::fromLatin1(key)}] = value;
    }
    // Runs the start as rptdesign does and waits until the window is on the screen and idle.
    // The window's deferred layout pass runs as the program's event loop runs it after the start.
    void start(const QString& commandFile) {
        ASSERT_EQ(MainFormLoad(s, services, commandFile), StartUpResult::Started);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ports.timers.fire(kFormResizeTimer);
        QTest::qWait(50);
    }

    QTemporaryDir work;
    FakePorts ports;
    DesignerState s;
    LinkedEngineApi engine;
    ToolRegistry tools;
    std::array<WorkFileLock, 2> locks;
    std::unique_ptr<ui::MainWindow> window;
    std::unique_ptr<ui::WindowStartUp> startUp;
    StartUpServices services;
};

// What a ruler shows on the screen: the widget as painted, with the count of its black pixels
// (ticks and numbers).
struct ShownRuler {
    bool visible = false;
    QImage image;
    int black = 0;
};
ShownRuler shown(ui::RetainedImageWidget* ruler) {
    ShownRuler r;
    r.visible = ruler->isVisible();
    r.image = ruler->grab().toImage();
    for (int y = 0; y < r.image.height(); ++y)
        for (int x = 0; x < r.image.width(); ++x) r.black += (r.image.pixel(x, y) & 0xFFFFFF) == 0 ? 1 : 0;
    return r;
}

}  // namespace

TEST_F(StartUpOnTheWindow, ASectionFormKeptInTheSettingsStartsWithSectionOneTitled) {
    put("StaticForm", QStringLiteral("0"));
    put("DispRuler", QStringLiteral("1"));
    start({});
    EXPECT_EQ(s.g_lngStaticForm, 0);
    EXPECT_EQ(s.g_strPageKey, kFirstSectionKey);
    const ui::SectionRowWidgets* first = window->sectionFrame().rowWidgets(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->title->isVisible());
    EXPECT_EQ(first->title->text(), QStringLiteral(" ") + kFirstSectionKey);
}

// A page form named on the command line, on a first start with the installed toolbar layout: both
// rulers are on the screen with their ticks and numbers, the same as a full redraw of the canvas
// then draws them, and the View menu's switches keep the marks the settings gave them.
TEST_F(StartUpOnTheWindow, AFormFromTheCommandLineStartsWithItsRulersDrawn) {
    put("StaticForm", QStringLiteral("1"));
    put("DispRuler", QStringLiteral("1"));
    put("GridDraw", QStringLiteral("1"));
    // What the installation brings: the built-in layout, every check mark off.
    ASSERT_TRUE(ToolRegistry().saveLayoutFile(ui::installedToolbarLayoutPath(work.path())));
    const QString form = QString::fromLatin1(RPT_SOURCE_DIR) + QStringLiteral("/fuzz/corpus/formfile_engine/invoice_801.tfm");
    start(form);
    for (const MessageRequest& m : ports.messages.shown) ASSERT_NE(m.text, CommandFileOpenErrorText(form));
    ASSERT_EQ(s.g_strCurrentFile, form);
    ASSERT_EQ(s.g_lngStaticForm, 1);
    ASSERT_EQ(s.g_strInstallDir, work.path());
    for (const char* id : {"ID_DispRuler", "ID_DispGrid", "ID_DispStatus"})
        EXPECT_EQ(tools.tool(QLatin1String(id)).state, 1) << id;
    ui::CanvasArea& area = window->canvasArea();
    const ShownRuler h = shown(area.horizontalRuler()), v = shown(area.verticalRuler());
    EXPECT_TRUE(h.visible);
    EXPECT_TRUE(v.visible);
    EXPECT_GT(h.image.width(), 300);
    EXPECT_GT(v.image.height(), 300);
    EXPECT_GT(h.black, 100);
    EXPECT_GT(v.black, 100);

    s.g_lngFullRedraw = 1;
    window->canvasView().RedrawCanvas();
    QTest::qWait(20);
    EXPECT_TRUE(h.image == shown(area.horizontalRuler()).image);
    EXPECT_TRUE(v.image == shown(area.verticalRuler()).image);
}

// A section form named on the command line while the settings keep a page form: the section view
// shows section 1 with its vertical ruler and the section view's horizontal ruler, both drawn.
TEST_F(StartUpOnTheWindow, ASectionFormFromTheCommandLineStartsWithItsSectionRulersDrawn) {
    const QString path = work.path() + QStringLiteral("/sections.tfm");
    {
        LinkedEngineApi maker;
        ASSERT_GT(maker.create(), 0);
        GlobalInfo global;
        global.workFile = work.path() + QStringLiteral("/maker.work");
        global.tempFile = work.path() + QStringLiteral("/maker.temp");
        FormInfo f = a4FormInfo(QStringLiteral("SEC1"));
        f.labelHeight = 2880;
        const bool written = maker.putGlbInfo(global) == 0 && maker.setVersion(901) == 0 && maker.putFormInfo(f) == 0 &&
                             maker.formFileWrite(path) == 0;
        maker.release();
        ASSERT_TRUE(written);
    }
    put("StaticForm", QStringLiteral("1"));
    put("DispRuler", QStringLiteral("1"));
    ASSERT_TRUE(ToolRegistry().saveLayoutFile(ui::installedToolbarLayoutPath(work.path())));
    start(path);
    ASSERT_EQ(s.g_strCurrentFile, path);
    ASSERT_EQ(s.g_lngStaticForm, 0);
    const ui::SectionRowWidgets* first = window->sectionFrame().rowWidgets(0);
    ASSERT_NE(first, nullptr);
    const ShownRuler v = shown(first->ruler), h = shown(window->sectionFrame().horizontalRuler());
    EXPECT_TRUE(v.visible);
    EXPECT_TRUE(h.visible);
    EXPECT_GT(v.black, 100);
    EXPECT_GT(h.black, 100);
}

// A first start (no settings, no layout saved by the user, the layout the installation brings)
// opens in the form design with that mode's bands only, every tool of them inside the window at
// its first size.
TEST_F(StartUpOnTheWindow, AFirstStartShowsTheFormDesignBandsWhole) {
    // The installed layout, written as the build writes it: the built-in one.
    ASSERT_TRUE(ToolRegistry().saveLayoutFile(work.filePath(QStringLiteral("rptedcore.Atb"))));
    start({});
    ASSERT_EQ(s.g_strInstallDir, work.path()) << "the installed layout is the one read";
    EXPECT_EQ(s.g_lngReportPrintMode, 0);
    EXPECT_LE(window->width(), 1024);
    QApplication::processEvents();
    const ShownBands shown = lookAtBands(*window);
    EXPECT_EQ(shown.bands.join(QLatin1Char(' ')).toStdString(), "フォーム設計 描画ツール");
    EXPECT_TRUE(shown.hiddenTools.isEmpty()) << shown.hiddenTools.join(QStringLiteral(", ")).toStdString();
}
