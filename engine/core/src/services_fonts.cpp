// Font enumeration into the context's font table.
#include <algorithm>
#include <cstring>

#include "base/export.h"
#include "engine/context_table.h"
#include "engine/services.h"
#include "engine/zev_core.h"
#include "platform/services.h"

namespace rpt::engine {
namespace {

// The name may fill the whole field without a terminator, so the length is bounded by the field
// size.
std::string_view faceOf(const FontEntry& e) { return {e.faceName, strnlen(e.faceName, sizeof e.faceName)}; }

}  // namespace

// Adds to the table without clearing it first: entries already present keep their numbers, and a
// repeated call appends just the faces that are new.
EnumFontsResult enumerateFonts(EngineContext& ctx) {
    for (const auto& family : platform::services().fontFamilies()) {
        // Font numbers are i16 and a form holds at most this many fonts.
        if (ctx.fonts.size() >= static_cast<std::size_t>(model::kMaxFonts)) break;
        // A face as long as the field is skipped, which leaves room for the terminating zero that
        // the value-initialised entry supplies.
        if (!family.trueType || family.face.empty() || family.face.size() >= sizeof(FontEntry::faceName)) continue;
        const bool known = std::any_of(ctx.fonts.begin(), ctx.fonts.end(),
                                       [&](const FontEntry& e) { return faceOf(e) == family.face; });
        if (known) continue;
        FontEntry e{};
        // The number is the entry's index, taken before the push.
        e.number = static_cast<i16>(ctx.fonts.size());
        e.trueType = 1;
        e.nameLength = static_cast<i16>(family.face.size());
        std::memcpy(e.faceName, family.face.data(), family.face.size());
        e.pitchAndFamily = family.pitchAndFamily;
        e.charSet = family.charSet;
        ctx.fonts.push_back(e);
    }
    EnumFontsResult r;
    r.count = static_cast<i32>(ctx.fonts.size());
    // Counts one extra byte per name, so "Arial" adds 6.
    for (const auto& e : ctx.fonts) r.totalLength += static_cast<i32>(faceOf(e).size()) + 1;
    ctx.header.fontCount = r.count;
    return r;
}

}  // namespace rpt::engine

RPT_EXPORT std::int32_t zevGetEnumFonts(std::int32_t handle, std::int32_t* count, std::int32_t* totalLength,
                                        const char* /*printerFonts: not used*/) {
    return rpt::guarded<std::int32_t>(-2, [&]() -> std::int32_t {
        // Both outputs are zeroed before the handle is looked up, so an unknown handle returns -1
        // with zero counts.
        if (count) *count = 0;
        if (totalLength) *totalLength = 0;
        auto* ctx = rpt::engine::findContext(handle);
        if (!ctx) return -1;
        const auto r = rpt::engine::enumerateFonts(*ctx);
        if (count) *count = r.count;
        if (totalLength) *totalLength = r.totalLength;
        return 0;
    });
}
