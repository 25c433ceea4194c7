// Copy and paste of objects through the system clipboard.
#include "engine/context_table.h"
#include "engine/edit/cliptext.h"
#include "engine/edit/page_view.h"
#include "engine/edit/paste.h"
#include "engine/edit/selection.h"
#include "engine/edit/zev_edit.h"
#include "engine/services.h"
#include "platform/services.h"

namespace rpt::engine::edit {

using namespace rpt::model;

namespace {

inline constexpr i32 kSamePlaceOffset = 120;  // twips right and down of the copied objects

struct FormArea {
    i32 width = 0, height = 0;
};

// The current page's form area; a section form takes its width from the header and its height
// from the page's section height.
FormArea formArea(const EngineContext& ctx, const PageSlot& slot) {
    const auto& settings = slot.page.block.info.settings;
    if (ctx.header.version == kVersionSection)
        return {ctx.header.pageSettings[kSetDrawWidth], slot.page.block.info.labelHeight};
    return {settings[kSetDrawWidth], settings[kSetDrawHeight]};
}

i32 copyObjects(EngineContext& ctx) {
    // The whole text is built before the clipboard is touched: a copy either places all of it or
    // leaves the clipboard as it was.
    const auto text = writeClipText(ctx);
    if (!text) return -1;
    return platform::services().setClipboardText(*text) ? 0 : -1;
}

i32 pasteObjects(EngineContext& ctx, i32 log, i32 mode, i32* kindOut) {
    unselectAll(ctx);
    m_intfunSousaClearMarks(ctx);
    const PageSlot* slot = currentSlot(ctx);
    if (!slot) return -1;
    const auto text = platform::services().clipboardText();
    if (!text) return -1;
    const auto header = readClipHeader(*text);
    if (!header || header->signature != kClipSignature) return -1;
    i32 offset = 0;
    if (mode != 1) {
        if (header->window == ctx.window && header->page == ctx.currentPage) {
            offset = kSamePlaceOffset;
        } else {
            if (!header->boxPresent) return -1;
            const FormArea area = formArea(ctx, *slot);
            if (header->width > area.width || header->height > area.height) return -3;
        }
    }
    const auto doc = readClipText(*text);
    if (!std::holds_alternative<ClipDocument>(doc)) return -1;
    const i32 result = pasteDocument(ctx, std::get<ClipDocument>(doc), log == 1, offset, offset);
    if (result >= 0 && kindOut) *kindOut = ctx.selection.kind;
    return result;
}

template <typename F>
std::int32_t onContext(std::int32_t handle, F&& body) {
    return rpt::guarded<std::int32_t>(-2, -1, [&]() -> std::int32_t {
        EngineContext* ctx = findContext(handle);
        return ctx ? static_cast<std::int32_t>(body(*ctx)) : -1;
    });
}

}  // namespace

}  // namespace rpt::engine::edit

RPT_EXPORT std::int32_t zevObjectsCopy(std::int32_t handle) {
    using namespace rpt::engine::edit;
    return onContext(handle, [](rpt::engine::EngineContext& ctx) { return copyObjects(ctx); });
}

RPT_EXPORT std::int32_t zevObjectsPaste(std::int32_t handle, std::int32_t log, std::int32_t mode, std::int32_t* kind) {
    using namespace rpt::engine::edit;
    return onContext(handle, [&](rpt::engine::EngineContext& ctx) { return pasteObjects(ctx, log, mode, kind); });
}
