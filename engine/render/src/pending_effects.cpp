// The effect renderers that their own modules will bring; until then each draws nothing, so the
// drawers that hand objects and characters to them stand on their own.
#include "engine/render/effects.h"
#include "engine/render/text_drawers.h"

namespace rpt::engine::render {

// Transformed texts: nothing is drawn yet.
int DrawEffectText(EngineContext&, const model::Text2Record&, int, const model::FieldValueTables*, i32) { return 0; }

}  // namespace rpt::engine::render
