// The main window on an A4 engine, shown offscreen, with the page form's drawing surface at 100 %:
// the fixture of the tests that press, drag and release on the canvas as a user does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include <QPoint>
#include <QTest>
#include <QWidget>

#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/shell/main_window.h"
#include "engine_forms.h"
#include "linked_engine_api.h"

namespace rpt::designer {

class WindowCanvasTest : public ::testing::Test {
protected:
    // The attributes a test wants before the window reads them; the common ones are set already.
    virtual void prepareAttributes() {}

    void SetUp() override {
        ASSERT_TRUE(startA4Engine(engine));
        ResetV7Attributes(s);
        s.g_lngEffectAttr.ShadowType = 0;
        s.DispPage = s.DispProp = 1;
        s.g_lngStaticForm = 1;
        s.g_lngZoom = 100;
        s.g_lngCurPage = 1;
        s.g_lngDrawExtent = {11906, 16838};
        prepareAttributes();
        window = std::make_unique<ui::MainWindow>(engine, s, ports.ports(), tools);
        window->resize(1024, 720);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        s.g_lngGridAttachMode = 1;  // positions as the pointer gives them
        surface = window->canvasArea().drawingSurface();
        tpp = ports.screen.metrics().twipsPerPixelX;
    }
    void TearDown() override {
        window.reset();
        engine.release();
    }

    // The form position of a surface pixel.
    std::int32_t formX(int px) const { return px * tpp + s.g_lngScrollX - s.g_lngPaperAttr.DrawMarginX; }
    std::int32_t formY(int py) const { return py * tpp + s.g_lngScrollY - s.g_lngPaperAttr.DrawMarginY; }
    void drag(QPoint from, QPoint to) {
        QTest::mousePress(surface, Qt::LeftButton, {}, from);
        QTest::mouseMove(surface, to);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, to);
    }

    LinkedEngineApi engine;
    DesignerState s;
    FakePorts ports;
    ToolRegistry tools;
    std::unique_ptr<ui::MainWindow> window;
    QWidget* surface = nullptr;
    int tpp = 15;
};

}  // namespace rpt::designer
