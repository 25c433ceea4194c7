// The section view in the main window on the real engine: a section form opened from its file
// shows every section, and the section push of the rulers leaves each section's height and key
// in the engine and in the saved file as they were.
#include <gtest/gtest.h>

#include <string>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "designer/core/canvas/ruler_status.h"
#include "designer/core/common/ansi_text.h"
#include "designer/core/shell/window_layout.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/shell/main_window.h"
#include "engine/zev_settings.h"
#include "engine_forms.h"
#include "linked_engine_api.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;

namespace {

constexpr std::int32_t kHeights[] = {2880, 1440, 4320};
const char* const kKeys[] = {"SEC1", "SEC2", "SEC3"};

// Writes a section form of three sections with the heights and keys above.
bool writeThreeSections(const QString& path) {
    LinkedEngineApi maker;
    if (maker.create() <= 0) return false;
    GlobalInfo global;
    global.workFile = testRoot() + QStringLiteral("/sections_maker.work");
    global.tempFile = testRoot() + QStringLiteral("/sections_maker.temp");
    bool ok = maker.putGlbInfo(global) == 0 && maker.setVersion(901) == 0;
    for (std::int32_t n = 1; ok && n <= 3; ++n) {
        if (n > 1) ok = maker.pageInsert(n) == 0 && maker.pageChange(n) >= 0;
        FormInfo f = a4FormInfo(QString::fromLatin1(kKeys[n - 1]));
        f.labelHeight = kHeights[n - 1];
        ok = ok && maker.putFormInfo(f) == 0;
    }
    ok = ok && maker.formFileWrite(path) == 0;
    maker.release();
    return ok;
}

class SectionWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(startA4Engine(engine));
        ResetV7Attributes(s);
        s.g_lngStaticForm = 1;
        s.g_lngZoom = 100;
        s.g_lngCurPage = 1;
        s.DispRuler = 0;
        s.g_lngDrawExtent = {11906, 16838};
        // The work files the engine was started with: the section push sends them again.
        s.g_strWorkFiles = {testRoot() + QStringLiteral("/w.work"), testRoot() + QStringLiteral("/t.temp")};
        window = std::make_unique<ui::MainWindow>(engine, s, ports.ports(), tools);
        window->resize(1024, 720);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        path = testRoot() + QStringLiteral("/three_sections.tfm");
        ASSERT_TRUE(writeThreeSections(path));
    }
    void TearDown() override {
        window.reset();
        engine.release();
    }
    // Opens the form as the File menu does, then runs the window's deferred layout pass, which the
    // program's event loop runs next: it shows the section view of a section form.
    void openAndLayOut(const QString& form) {
        ASSERT_TRUE(window->openForm(form));
        ASSERT_TRUE(ports.timers.fire(kFormResizeTimer));
        QApplication::processEvents();
    }
    std::int32_t engineHeight(std::int32_t n) {
        EXPECT_GE(engine.pageChange(n), 0);
        FormInfo f;
        EXPECT_EQ(engine.getFormInfo(f), 0);
        return f.labelHeight;
    }

    LinkedEngineApi engine;
    DesignerState s;
    FakePorts ports;
    ToolRegistry tools;
    std::unique_ptr<ui::MainWindow> window;
    QString path;
};

TEST_F(SectionWindowTest, TheRulersPushLeavesEverySectionsHeightAndKey) {
    ASSERT_TRUE(window->openForm(path));
    ASSERT_EQ(s.g_lngStaticForm, 0);
    SectionView& view = window->sectionView();
    for (std::int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(s.g_intSectionShown[static_cast<std::size_t>(i)], -1) << i;
        EXPECT_EQ(view.spltHeight(i), kHeights[i]) << i;
        EXPECT_EQ(view.row(i).caption, QStringLiteral(" ") + QLatin1String(kKeys[i])) << i;
    }
    EXPECT_EQ(view.row(1).top, kHeights[0] + 345);
    EXPECT_EQ(view.row(2).top, kHeights[0] + kHeights[1] + 2 * 345);
    EXPECT_EQ(s.g_lngCurPage, 1);

    for (int round = 0; round < 2; ++round) {
        view.g_subSpltShowRuler(-1);
        EXPECT_EQ(view.row(2).top, 276 + kHeights[0] + kHeights[1] + 2 * 345);
        EXPECT_EQ(s.g_lngCurPage, 1);
        view.g_subSpltShowRuler(0);
        EXPECT_EQ(view.row(2).top, kHeights[0] + kHeights[1] + 2 * 345);
    }
    for (const MessageRequest& m : ports.messages.shown) ADD_FAILURE() << m.text.toStdString();
    for (std::int32_t n = 1; n <= 3; ++n) {
        EXPECT_EQ(engineHeight(n), kHeights[n - 1]) << n;
        EXPECT_EQ(fromCp932(engine.pageKeyBytes(n).value_or("?")), QLatin1String(kKeys[n - 1])) << n;
    }

    const QString saved = testRoot() + QStringLiteral("/three_sections_saved.tfm");
    ASSERT_EQ(engine.formFileWrite(saved), 0);
    const std::string dump = toolOutput(std::string(RPT_TFMDUMP_PATH) + " '" + saved.toStdString() + "'");
    for (std::int32_t n = 1; n <= 3; ++n) {
        const std::string line = "page " + std::to_string(n) + " \"" + kKeys[n - 1] + "\"";
        const std::size_t at = dump.find(line);
        ASSERT_NE(at, std::string::npos) << dump;
        const std::string rest = dump.substr(at, dump.find('\n', at) - at);
        EXPECT_NE(rest.find("section height " + std::to_string(kHeights[n - 1])), std::string::npos) << rest;
    }
}


// The user drags section 2's splitter 30 pixels down at 100 %: 450 twips more for section 2 in the
// engine and in the saved file, the others as they were, the row below 30 pixels lower.
TEST_F(SectionWindowTest, DraggingASplitterGrowsTheSectionInTheEngineAndTheFile) {
    ASSERT_TRUE(window->openForm(path));
    window->layoutView().showFormFrame(false);
    window->windowLayout().Form_Resize();
    s.g_lngGridAttachMode = 1;
    ui::SectionFrame& frame = window->sectionFrame();
    ASSERT_TRUE(frame.isVisible());
    const ui::SectionRowWidgets* second = frame.rowWidgets(1);
    const ui::SectionRowWidgets* third = frame.rowWidgets(2);
    ASSERT_TRUE(second && third);
    ASSERT_TRUE(second->splitter->isVisible());
    const int thirdTop = third->surface->geometry().top();
    const int tpp = frame.twipsPerPixel();
    ASSERT_EQ(tpp, 15);

    QTest::mousePress(second->splitter, Qt::LeftButton, {}, QPoint(40, 2));
    EXPECT_EQ(s.g_lngCurPage, 2);
    EXPECT_TRUE(frame.dragBar()->isVisible());
    QTest::mouseMove(second->splitter, QPoint(40, 32));
    EXPECT_EQ(frame.dragBar()->geometry().top(), second->splitter->geometry().top() + 30);
    QTest::mouseRelease(second->splitter, Qt::LeftButton, {}, QPoint(40, 32));
    EXPECT_FALSE(frame.dragBar()->isVisible());

    EXPECT_EQ(s.g_lngCurPage, 2);
    EXPECT_EQ(third->surface->geometry().top() - thirdTop, 450 / tpp);
    EXPECT_EQ(zevDbgUndoGet(engine.handle(), 0), 0);
    for (const MessageRequest& m : ports.messages.shown) ADD_FAILURE() << m.text.toStdString();
    const std::int32_t expected[] = {kHeights[0], kHeights[1] + 450, kHeights[2]};
    EXPECT_EQ(engineHeight(2), expected[1]);
    for (std::int32_t n = 1; n <= 3; ++n) {
        EXPECT_EQ(engineHeight(n), expected[n - 1]) << n;
        EXPECT_EQ(fromCp932(engine.pageKeyBytes(n).value_or("?")), QLatin1String(kKeys[n - 1])) << n;
    }
    const QString saved = testRoot() + QStringLiteral("/three_sections_dragged.tfm");
    ASSERT_EQ(engine.formFileWrite(saved), 0);
    const std::string dump = toolOutput(std::string(RPT_TFMDUMP_PATH) + " '" + saved.toStdString() + "'");
    for (std::int32_t n = 1; n <= 3; ++n)
        EXPECT_NE(dump.find("page " + std::to_string(n) + " \"" + kKeys[n - 1] + "\"") , std::string::npos) << dump;
    EXPECT_NE(dump.find("section height " + std::to_string(expected[1])), std::string::npos) << dump;
    EXPECT_NE(dump.find("section height " + std::to_string(kHeights[0])), std::string::npos) << dump;
    EXPECT_NE(dump.find("section height " + std::to_string(kHeights[2])), std::string::npos) << dump;
}

// On a section form the scissors wait for a pick on the current section's surface: its click cuts
// the polygon's edge there and leaves the mode. The zoom applies at once, the status bar following.
TEST_F(SectionWindowTest, TheScissorsPickOnTheCurrentSectionAndTheZoomAppliesAtOnce) {
    openAndLayOut(path);
    ASSERT_EQ(s.g_lngStaticForm, 0);
    ASSERT_EQ(s.g_lngCurPage, 1);
    s.g_lngGridAttachMode = 1;
    const ui::SectionRowWidgets* first = window->sectionFrame().rowWidgets(0);
    ASSERT_TRUE(first && first->surface->isVisible());
    QWidget* surface = first->surface;
    const int tpp = window->sectionFrame().twipsPerPixel();
    auto pixelOf = [&](std::int32_t x, std::int32_t y) {
        return QPoint((x - s.g_lngScrollX) / tpp, (y - s.g_lngScrollY) / tpp);
    };
    const std::int32_t edgeY = 1200;
    ASSERT_TRUE(pushTriangle(engine, s, {{600, edgeY}, {3600, edgeY}, {2000, edgeY + 1200}}));
    QTest::mouseDClick(surface, Qt::LeftButton, {}, pixelOf(2000, edgeY + 600));
    ASSERT_EQ(s.g_lngEditState, 182);
    auto polygonPoints = [this] { return selectedPolygonPoints(engine); };
    ASSERT_EQ(polygonPoints(), 3);

    window->runCanvasMenuItem(CanvasMenuItem::Scissors);
    EXPECT_EQ(s.g_lngEditState, 1182);
    EXPECT_EQ(window->currentSurfaceInput().pick(), ui::CanvasSurfaceInput::Pick::Scissors);
    QTest::mouseClick(surface, Qt::LeftButton, {}, pixelOf(2000, edgeY));
    EXPECT_EQ(s.g_lngEditState, 182);
    EXPECT_EQ(polygonPoints(), 4);
    EXPECT_EQ(window->currentSurfaceInput().pick(), ui::CanvasSurfaceInput::Pick::None);

    // A section form has no magnifier pick: the zoom step applies at once and no pick waits.
    window->viewSettings().ChangeZoom(7);
    EXPECT_EQ(s.g_lngZoom, 200);
    EXPECT_EQ(s.g_lngEditState, 0);
    EXPECT_EQ(window->currentSurfaceInput().pick(), ui::CanvasSurfaceInput::Pick::None);
    ASSERT_NE(window->status().panel(kPaperPanel), nullptr);
    EXPECT_TRUE(window->status().panel(kPaperPanel)->text().endsWith(QStringLiteral("200%")))
        << window->status().panel(kPaperPanel)->text().toStdString();
    for (const MessageRequest& m : ports.messages.shown) ADD_FAILURE() << m.text.toStdString();
}

}  // namespace
