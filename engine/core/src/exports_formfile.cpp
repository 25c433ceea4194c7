// Exported functions for form files, fonts and old versions.
#include "engine/context_table.h"
#include "engine/export_guard.h"
#include "engine/formfile_io.h"
#include "engine/page_store.h"
#include "engine/zev_formfile.h"
#include "model/formfile.h"

using namespace rpt::engine;
using std::int32_t;

// Gives callers outside the engine access to form files, font information, passwords and the
// conversion of old forms. The functions hold no logic of their own: those that work on one
// context pass its handle through withContext, and those that need only a path or a text call the
// engine directly. Results come back unchanged from the engine functions.
RPT_EXPORT int32_t zevFormFileRead(int32_t handle, const char* path, int32_t* readOnly) {
    return withContext(handle, [&](EngineContext& ctx) { return readFormFile(ctx, path, readOnly); });
}

RPT_EXPORT int32_t zevFormFileWrite(int32_t handle, const char* path) {
    return withContext(handle, [&](EngineContext& ctx) { return writeFormFile(ctx, path); });
}

RPT_EXPORT int32_t GabageCollection(int32_t handle) {
    // Only the current page slot is compacted; the other pages keep their arrays as they are.
    return withContext(handle, [](EngineContext& ctx) { return compactArrays(ctx, ctx.currentSlot); });
}

RPT_EXPORT int32_t zevCopyFontInfo(int32_t source, int32_t destination) {
    return rpt::guarded<int32_t>(-1, [&]() -> int32_t {
        EngineContext* from = findContext(source);
        EngineContext* to = findContext(destination);
        // Both handles must lead to a context before anything is copied. withContext takes a
        // single handle, so the lookup is done here.
        if (!from || !to) return -1;
        return copyFontInfo(*from, *to);
    });
}

RPT_EXPORT int32_t zevGetFontInfo(int32_t handle, const char* numbers, char* out) {
    return withContext(handle, [&](EngineContext& ctx) { return getFontInfo(ctx, numbers, out); });
}

RPT_EXPORT int32_t zevCheckFontInfo(int32_t handle, const char* fontInfo, char* out) {
    return rpt::guarded<int32_t>(-1, [&]() -> int32_t {
        EngineContext* ctx = findContext(handle);
        // An unknown handle gives -1 here, the same value that guarded is given.
        return ctx ? checkFontInfo(*ctx, fontInfo, out) : -1;
    });
}

RPT_EXPORT int32_t zevCheckFormFileVersion(const char* path) {
    return rpt::guarded<int32_t>(-1, [&] { return checkFormFileVersion(path); });
}

RPT_EXPORT int32_t zevGetPassword(const char* text) { return rpt::model::passwordDigest(text); }

RPT_EXPORT int32_t zevReadFilePassword(const char* path) {
    // The value given to guarded is 0 here, not a negative code as in the neighbouring functions.
    return rpt::guarded<int32_t>(0, [&] { return readFilePassword(path); });
}

RPT_EXPORT int32_t zevFileConvVer7(const char* source, const char* destination) {
    return rpt::guarded<int32_t>(-2, [&] { return convertOldForm(source, destination); });
}
