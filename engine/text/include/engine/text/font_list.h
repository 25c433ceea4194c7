// The context's font table as the designer lists it: installed TrueType families appended once,
// and the faces written out as comma-separated text.
#pragma once

#include <string>

#include "engine/context.h"

namespace rpt::engine::text {

struct FontListTotals {
    i32 count = 0;
    i32 totalLength = 0;  // sum of face length + 1 over the table
};

// Appends the TrueType families of the context's device contexts that the table lacks (faces
// compared byte for byte) and copies the count into the header. A context without a device
// context enumerates nothing.
FontListTotals enumerateFonts(EngineContext& ctx);
// Every face followed by ",", with "-" before those that are not TrueType.
std::string fontNameList(const EngineContext& ctx);
// The faces of the last `n` entries, each followed by ","; nothing when n is out of range.
std::string addedFontList(const EngineContext& ctx, i32 n);

}  // namespace rpt::engine::text
