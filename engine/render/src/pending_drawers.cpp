// The object drawers that their own modules will bring; until then each draws nothing, so the walk,
// its filters and the back end stand on their own.
#include "engine/render/page_walk.h"

namespace rpt::engine::render {

int DrawLine(EngineContext&, i32) { return 0; }
int DrawBox(EngineContext&, i32) { return 0; }
int DrawCircle(EngineContext&, i32) { return 0; }
int DrawArc(EngineContext&, i32) { return 0; }
int DrawPolygon(EngineContext&, i32) { return 0; }
int DrawStaticText(EngineContext&, i32) { return 0; }
int DrawData(EngineContext&, i32) { return 0; }
int DrawGrid(EngineContext&, i32) { return 0; }
int DrawGrid_Ver5(EngineContext&, i32) { return 0; }
int DrawBig(EngineContext&, i32) { return 0; }
int DrawLine2(EngineContext&, i32) { return 0; }
int DrawBox2(EngineContext&, i32) { return 0; }
int DrawCircle2(EngineContext&, i32) { return 0; }
int DrawArc2(EngineContext&, i32) { return 0; }
int DrawPolygon2(EngineContext&, i32) { return 0; }
int DrawStaticText2(EngineContext&, i32) { return 0; }
int DrawData2(EngineContext&, i32) { return 0; }

}  // namespace rpt::engine::render
