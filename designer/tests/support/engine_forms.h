// Page settings of the engine tests' forms.
#pragma once

#include <gtest/gtest.h>

#include <QFile>

#include "designer/core/engine/engine_api.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "test_paths.h"

// An A4 portrait page with the whole sheet as print area and a one-inch grid.
inline rpt::designer::FormInfo a4FormInfo(const QString& key) {
    rpt::designer::FormInfo f;
    f.paperSize = 9;
    f.paperOrient = 1;
    f.paperWidth = f.drawWidth = 11906;
    f.paperHeight = f.drawHeight = 16838;
    f.gridPitchX = f.gridPitchY = 14400;
    f.pageKey = key;
    return f;
}

// An A4 landscape page with the whole sheet as print area and a 5 mm grid.
inline rpt::designer::FormInfo a4LandscapeFormInfo() {
    rpt::designer::FormInfo f;
    f.paperSize = 9;
    f.paperOrient = 2;
    f.paperWidth = f.drawWidth = 16838;
    f.paperHeight = f.drawHeight = 11906;
    f.gridPitchX = f.gridPitchY = 28346;
    f.gridWidthIndex = f.gridHeightIndex = 2;
    return f;
}

// A 96-dpi screen canvas of the given size in pixels at 100 %.
inline rpt::designer::VbInfo screenVbInfo(std::int32_t dc, int width, int height) {
    rpt::designer::VbInfo display;
    display.dc = dc;
    display.dpi = 96;
    display.zoom = 100;
    display.pictureWidth = width;
    display.pictureHeight = height;
    return display;
}

// The state a real window starts from in these tests: default attributes, page and property panels
// shown, a page form at 100 % on A4 portrait.
inline void resetWindowTestState(rpt::designer::DesignerState& s) {
    rpt::designer::ResetV7Attributes(s);
    s.DispPage = s.DispProp = 1;
    s.g_lngStaticForm = 1;
    s.g_lngZoom = 100;
    s.g_lngDrawExtent = {11906, 16838};
}

// A new engine context with its work files under the test root and one A4 portrait page, "P1"; false
// when a step failed.
inline bool startA4Engine(rpt::designer::EngineApi& engine) {
    if (engine.create() <= 0) return false;
    rpt::designer::GlobalInfo global;
    global.workFile = testRoot() + QStringLiteral("/w.work");
    global.tempFile = testRoot() + QStringLiteral("/t.temp");
    return engine.putGlbInfo(global) == 0 && engine.putFormInfo(a4FormInfo(QStringLiteral("P1"))) == 0;
}

// The form the engine saves under the test root with the name, as its bytes.
inline QByteArray savedFormBytes(rpt::designer::EngineApi& engine, const QString& name) {
    const QString file = testRoot() + QLatin1Char('/') + name;
    EXPECT_EQ(engine.formFileWrite(file), 0);
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// A triangle of the given points pushed as the polygon being drawn (state 181).
inline bool pushTriangle(rpt::designer::EngineApi& engine, rpt::designer::DesignerState& s,
                         const std::int32_t (&points)[3][2]) {
    if (engine.pushPolygonPoint(0, 0, 0, s.g_lngPolygonKind, s.g_lngPolygonClosed) != 0) return false;
    std::int32_t k = 0;
    for (const auto& p : points)
        if (engine.pushPolygonPoint(p[0], p[1], ++k, s.g_lngPolygonKind, s.g_lngPolygonClosed) != 0) return false;
    s.g_lngPolyCount = k;
    s.g_lngEditState = 181;
    return true;
}

// The point count of the one selected polygon; -1 when none is selected.
inline std::int32_t selectedPolygonPoints(rpt::designer::EngineApi& engine) {
    rpt::designer::TwipsBox box;
    std::int32_t count = 0;
    rpt::designer::PolygonInfo info{};
    rpt::designer::ExtAttrBlock ext{};
    return engine.polygonGet(box, count, info, ext) == 0 ? count : -1;
}
