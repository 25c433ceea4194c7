// Exported functions of the context's life cycle and its small utilities.
#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "engine/context_table.h"
#include "engine/export_guard.h"
#include "engine/zev_core.h"
#include "platform/services.h"

using namespace rpt::engine;
using std::int32_t;

namespace {

// Creates and ends engine contexts for callers that know them only by a number, and sets a few
// values of a context in between. zevInitMemAlloc supplies the handle that the other context
// functions expect, and zevTermMemFree ends its use. The string length and help functions at the
// end work without a context.
constexpr std::size_t kMaxSystemDirBytes = 400;

}  // namespace

RPT_EXPORT int32_t zevInitMemAlloc() {
    return rpt::guarded<int32_t>(0, [] { return registerContext(createContext()); });
}

RPT_EXPORT int32_t zevSetVersion(int32_t handle, int32_t version) {
    return withContext(handle, [&](EngineContext& ctx) {
        // A version of 66236 (65536 + 700) is stored as 700, and zevGetVersion returns the stored
        // value, not the one passed in.
        ctx.header.version = static_cast<rpt::i16>(static_cast<std::uint16_t>(version));  // the low 16 bits
        return 0;
    });
}

RPT_EXPORT int32_t zevGetVersion(int32_t handle) {
    return withContext(handle, [](EngineContext& ctx) { return static_cast<int32_t>(ctx.header.version); });
}

// Unlike zevTermMemFree, this leaves the context registered, so the handle stays in use.
RPT_EXPORT int32_t zevFreeAllMemory(int32_t handle) {
    return withContext(handle, [](EngineContext& ctx) { return freeAllMemory(ctx); });
}

RPT_EXPORT int32_t zevTermMemFree(int32_t handle) {
    return rpt::guarded<int32_t>(-2, [&]() -> int32_t {
        // The context leaves the table before its memory is released, so the handle no longer
        // leads to a context that is being taken apart.
        auto ctx = unregisterContext(handle);
        if (!ctx) return -1;
        releaseContext(*ctx);
        return 0;
    });
}

RPT_EXPORT int32_t zevPutUndoBufferSize(int32_t handle, int32_t megabytes) {
    return withContext(handle, [&](EngineContext& ctx) {
        // 64-bit, so that sizes of 2 GB and more do not wrap; a negative size means no undo.
        const std::int64_t bytes = std::int64_t{std::max(megabytes, 0)} * 1048576;
        ctx.undo.sizeBytes = bytes;
        // The capacity counts whole entries and is held at the i32 maximum, while sizeBytes keeps
        // the full 64-bit size.
        ctx.undo.capacity = static_cast<rpt::i32>(
            std::min<std::int64_t>(bytes / rpt::engine::kUndoEntryBytes, std::numeric_limits<rpt::i32>::max()));
        return 0;
    });
}

RPT_EXPORT int32_t zevPutOverFlowMode(int32_t handle, int32_t fill, int32_t cut) {
    return withContext(handle, [&](EngineContext& ctx) {
        // Any nonzero argument switches the mode on; the fill is stored as the character itself,
        // with 0 for no filling.
        ctx.overflowFill = fill ? '*' : 0;
        ctx.overflowCut = cut ? 1 : 0;
        return 0;
    });
}

RPT_EXPORT int32_t zevStrlen(const char* text) {
    if (!text) return 0;
    // A length beyond the int32_t range is reported as its maximum, so it cannot turn negative.
    return static_cast<int32_t>(std::min<std::size_t>(std::strlen(text), std::numeric_limits<int32_t>::max()));
}

RPT_EXPORT int32_t zevWinHelp(int32_t, const char*, int32_t, int32_t) {
    return 0;  // the old help format has no viewer on this platform
}

RPT_EXPORT int32_t zevHtmlHelp(int32_t, const char* file, int32_t, const char* topic) {
    return rpt::guarded<int32_t>(-2, [&]() -> int32_t {
        auto& services = rpt::platform::services();
        // With system directory "C:\Windows", file "a.chm" and topic "b.htm" the path becomes
        // "C:\Windows\a.chm::\b.htm". A null file or topic adds nothing, but the separators stay.
        std::string path = services.systemDirectory ? services.systemDirectory() : std::string();
        if (path.size() > kMaxSystemDirBytes) path.resize(kMaxSystemDirBytes);
        path += "\\";
        path += file ? file : "";
        path += "::\\";
        path += topic ? topic : "";
        if (services.showHelp) services.showHelp(path);  // nothing happens without a viewer
        return 0;
    });
}
