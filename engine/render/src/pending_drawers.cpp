// The object drawers that their own modules will bring; until then each draws nothing, so the walk,
// its filters and the back end stand on their own.
#include "engine/render/effect_params.h"
#include "engine/render/page_walk.h"

namespace rpt::engine::render {

int DrawBig(EngineContext&, i32) { return 0; }

// The fill-over and framed-shape renderers: nothing is drawn over a shape yet.
int m_intfunDrawFillOver(EngineContext&, EffectParams&) { return 0; }
int m_intfunDrawFramedBox(EngineContext&, Handle, int, int, int, int, const u8*, i32) { return 0; }
int m_intfunDrawFramedCircle(EngineContext&, Handle, int, int, int, int, const u8*, i32) { return 0; }

}  // namespace rpt::engine::render
