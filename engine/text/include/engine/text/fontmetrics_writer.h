// The font-metrics file (model/fontinfo.h) that the runtime lays text out with: the designer
// measures a face once with the platform's fonts and writes its advances.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "engine/context.h"

namespace rpt::engine::text {

enum class FontInfoLayout {
    kUtf16,     // indexed by UTF-16 unit: the layout the runtime reads
    kShiftJis,  // indexed by Shift-JIS code
};

// The height the measuring fonts are made at, from the text-measuring resolution the last page
// draw recorded; a context that has not drawn is taken as 96 dpi. 16,000 at the usual resolutions.
i32 measuringHeight(const TextDrawEnv& env);

// The whole file for the face (Shift-JIS); nullopt when a measuring font cannot be made.
std::optional<std::vector<std::uint8_t>> buildFontInfoFile(const EngineContext& ctx, std::string_view face,
                                                           FontInfoLayout layout);

}  // namespace rpt::engine::text

// Writes the face's metrics file at the path (both Shift-JIS): 1 when written; -1 when a measuring
// font cannot be made, the path does not convert or the file cannot be written whole (no file is
// left then). zevMakeFontInfoW writes the UTF-16 layout, zevMakeFontInfo the Shift-JIS one.
RPT_EXPORT std::int32_t zevMakeFontInfoW(std::int32_t ctx, const char* path, const char* face);
RPT_EXPORT std::int32_t zevMakeFontInfo(std::int32_t ctx, const char* path, const char* face);
