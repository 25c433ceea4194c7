// Drawing a chart for the big-object drawer: the lists parsed into one record, the device's
// background and text state kept around the drawing, and the printed page's protocol.
#include <new>

#include "chart_draw.h"
#include "engine/render/draw_services.h"
#include "model/records.h"

namespace rpt::engine::chart {

using namespace render;

void placeGraph(const EngineContext& ctx, i32 x, i32 y, i32 width, i32 height, GraphInfo& g) {
    g.zoom = ctx.zoom;
    g.dpi = ctx.dpi;
    g.scrollX = ctx.viewOriginX;
    g.scrollY = ctx.viewOriginY;
    g.originX = ctx.viewDisplacementX;
    g.originY = ctx.viewDisplacementY;
    g.x = mmToTwips(x, 100);
    g.y = mmToTwips(y, 100);
    g.width = mmToTwips(width, 100);
    g.height = mmToTwips(height, 100);
    g.dc = ctx.targetDc;
}

int tbDrawGraph(EngineContext& ctx, i32 kind, i32 x, i32 y, i32 width, i32 height, const char* data,
                const char* fonts, const char* settings, const char* series, const char* items) {
    try {
        GraphInfo g;
        const GraphLists lists{data, fonts, settings, series, items};
        const int parsed = parseGraphLists(kind, width, height, lists, ctx.header.colorFlag, g);
        if (parsed == 1) return kGraphOk;  // an empty data list draws nothing
        if (parsed != kGraphOk) return parsed;

        const Handle dc = ctx.targetDc;
        g_intfunSetMapMode(ctx, dc, kMmText);
        placeGraph(ctx, x, y, width, height, g);

        // Charts read nothing back from the page, so a printed chart goes straight to the printer.
        SetDirectDrawFlag(ctx, model::kBigChart, 0, 0, nullptr);
        const int bkMode = g_intfunSetBkMode(ctx, dc, kTransparent);
        const int bkColor = g_intfunSetBkColor(ctx, dc, 0xFFFFFF);
        const int textColor = g_intfunSetTextColor(ctx, dc, 0);
        int result = DrawGraph(ctx, &g) != 0 ? kGraphCannotDraw : kGraphOk;
        if (bkMode) g_intfunSetBkMode(ctx, dc, bkMode);
        g_intfunSetBkColor(ctx, dc, static_cast<ColorRef>(bkColor));
        g_intfunSetTextColor(ctx, dc, static_cast<ColorRef>(textColor));

        const i32 grow = mmToTwips(10 * g.zoom, 100);
        const std::int64_t left = std::int64_t{g.x} - grow, top = std::int64_t{g.y} - grow;
        const i32 px = pixelX(ctx, clamp32(left)), py = pixelY(ctx, clamp32(top));
        const i32 pw = clamp32((std::int64_t{g.width} + 2 * std::int64_t{grow}) * g.zoom / 100 * g.dpi / 1440);
        const i32 ph = clamp32((std::int64_t{g.height} + 2 * std::int64_t{grow}) * g.zoom / 100 * g.dpi / 1440);
        UpdateDirtyRect(ctx, px, py, pw, ph, 0);
        FlushDirtyRect(ctx);
        return result;
    } catch (const std::bad_alloc&) {
        return kGraphNoMemory;
    }
}

}  // namespace rpt::engine::chart
