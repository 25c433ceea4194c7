// Feeds arbitrary clip text to paste: the reader checks it whole, and whatever it accepts is
// created on a page with a small undo log, with and without logging.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/context_table.h"
#include "engine/edit/zev_edit.h"
#include "engine/zev_core.h"
#include "platform/services.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::string clip;
    static const bool ready = [] {
        auto& s = rpt::platform::services();
        s.setClipboardText = [](std::string_view bytes) {
            clip.assign(bytes);
            return true;
        };
        s.clipboardText = []() -> std::optional<std::string> { return clip; };
        return true;
    }();
    (void)ready;
    clip.assign(reinterpret_cast<const char*>(data), size);
    const std::int32_t h = zevInitMemAlloc();
    if (h <= 0) return 0;
    if (auto* ctx = rpt::engine::findContext(h)) {
        ctx->window = 1;
        auto& s = ctx->slots[ctx->currentSlot].page.block.info.settings;
        s[rpt::model::kSetDrawWidth] = 20000;
        s[rpt::model::kSetDrawHeight] = 20000;
        ctx->undo.capacity = 64;
    }
    std::int32_t kind = 0;
    for (int log : {1, 0}) {
        if (zevObjectsPaste(h, log, 0, &kind) > 0) {
            // What was pasted is copied back and pasted again, which walks every chain made.
            zevObjectsSelectAll(h, &kind);
            zevObjectsCopy(h);
            zevObjectsPaste(h, 0, 1, &kind);
        }
        clip.assign(reinterpret_cast<const char*>(data), size);
    }
    zevTermMemFree(h);
    return 0;
}
