// The page walk: draws the current page of a context object by object in z-order, each through
// the drawer of its kind, after the filters of the draw mode, report printing and output kind.
#pragma once

#include <array>
#include <cstdint>

#include "base/export.h"
#include "engine/context.h"

namespace rpt::engine::render {

// A drawer: context and record index; 0 also when it culls or skips, -1 when a device object or
// buffer cannot be made. The walk ignores the result.
using Drawer = int (*)(EngineContext& ctx, i32 index);

// The drawer of every kind; grids have two (the per-column layout of a negative font number).
struct DrawerTable {
    std::array<Drawer, 21> byKind{};
    Drawer gridPerColumn = nullptr;
};
// The drawers the walk calls. Tests swap entries through a DrawerOverride.
const DrawerTable& drawers();
class DrawerOverride {
public:
    explicit DrawerOverride(const DrawerTable& replacement);
    ~DrawerOverride();
    DrawerOverride(const DrawerOverride&) = delete;
    DrawerOverride& operator=(const DrawerOverride&) = delete;

private:
    DrawerTable previous_;
};
DrawerTable defaultDrawers();

// The walk of one page; 0 whatever the drawers answered.
int drawAllObjects(EngineContext& ctx);
// The members of a group, depth first; 0.
int GroupDraw(EngineContext& ctx, i32 group);

// The drawers of the object kinds (each module defines its own).
int DrawLine(EngineContext& ctx, i32 index);
int DrawBox(EngineContext& ctx, i32 index);
int DrawCircle(EngineContext& ctx, i32 index);
int DrawArc(EngineContext& ctx, i32 index);
int DrawPolygon(EngineContext& ctx, i32 index);
int DrawStaticText(EngineContext& ctx, i32 index);
int DrawData(EngineContext& ctx, i32 index);
int DrawGrid(EngineContext& ctx, i32 index);
int DrawGrid_Ver5(EngineContext& ctx, i32 index);
int DrawBig(EngineContext& ctx, i32 index);
int DrawLine2(EngineContext& ctx, i32 index);
int DrawBox2(EngineContext& ctx, i32 index);
int DrawCircle2(EngineContext& ctx, i32 index);
int DrawArc2(EngineContext& ctx, i32 index);
int DrawPolygon2(EngineContext& ctx, i32 index);
int DrawStaticText2(EngineContext& ctx, i32 index);
int DrawData2(EngineContext& ctx, i32 index);

}  // namespace rpt::engine::render

RPT_EXPORT std::int32_t zevDrawAllObj(std::int32_t ctx);
RPT_EXPORT std::int32_t zevStartPage(std::int32_t ctx);
RPT_EXPORT std::int32_t zevEndPage(std::int32_t ctx, std::int32_t unused);
