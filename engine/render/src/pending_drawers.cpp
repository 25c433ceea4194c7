// The renderers that their own modules will bring; until then each draws nothing, so the drawers
// that hand shapes to them stand on their own.
#include "engine/render/effect_params.h"

namespace rpt::engine::render {

// The fill-over and framed-shape renderers: nothing is drawn over a shape yet.
int m_intfunDrawFramedBox(EngineContext&, Handle, int, int, int, int, const u8*, i32) { return 0; }
int m_intfunDrawFramedCircle(EngineContext&, Handle, int, int, int, int, const u8*, i32) { return 0; }

}  // namespace rpt::engine::render
