#include "engine/context.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/clock.h"
#include "engine/services.h"

namespace rpt::engine {

namespace {

// Angles are looked up by whole degrees; the tables use this constant, not the full value of 2π.
constexpr double kTwoPiApprox = 6.28318;

// The header image of a new form: magic and version over the zeroed first 616 bytes.
void resetHeaderHead(FormHeader& h) {
    std::memset(&h, 0, offsetof(FormHeader, zero616));
    h.magic = model::kFormMagic;
    h.version = kNewFormVersion;
}

// Page table of one page resident in slot 0.
void installFirstPage(EngineContext& ctx) {
    ctx.pages.assign(1, PageEntry{});  // offset 0 = slot 0, length 0 = resident
    syncPageCount(ctx);
    for (auto& s : ctx.slots) {
        s.inUse = false;
        s.stamp = 0;
    }
    ctx.slots[0].inUse = true;
    ctx.slots[0].stamp = nowSeconds();
    ctx.currentPage = 1;
    ctx.currentSlot = 0;
}

}  // namespace

std::int64_t nowSeconds() { return static_cast<std::int64_t>(clockSource().now()); }

void setPath(std::string& field, const char* path) {
    field.assign(path ? path : "", path ? strnlen(path, kMaxPathBytes) : 0);
}

std::unique_ptr<EngineContext> createContext() {
    auto ctx = std::make_unique<EngineContext>();
    ctx->platformId = kPlatformIdNt;
    ctx->undo.sizeBytes = kDefaultUndoBytes;
    ctx->undo.capacity = kDefaultUndoBytes / kUndoEntryBytes;
    m_intfunCreatePatternBitmaps(*ctx);
    resetHeaderHead(ctx->header);
    installFirstPage(*ctx);
    ctx->dcStateSwitch = 1;
    ctx->gridDelimiter = ',';
    ctx->imageSwitch = 1;
    for (int i = 0; i < kAngleTableSize; ++i) {
        ctx->cosTable[i] = std::cos(i * kTwoPiApprox / 360);
        ctx->sinTable[i] = std::sin(i * kTwoPiApprox / 360);
    }
    ctx->renderCacheSwitch = 1;
    return ctx;
}

void resetSelectionAndUndo(EngineContext& ctx) {
    ctx.selection = SelectionState{};
    ctx.undo.stepRecordCount = 0;
    clearUndoBuffer(ctx);
}

void clearPageSlots(EngineContext& ctx) {
    RenderCacheFreePage(ctx);
    for (auto& s : ctx.slots) s = PageSlot{};
}

void resetForm(EngineContext& ctx) {
    clearPageSlots(ctx);
    resetSelectionAndUndo(ctx);
    ctx.currentPage = 1;
    ctx.currentSlot = 0;
    ctx.pages.clear();
    ctx.pages.shrink_to_fit();
    syncPageCount(ctx);
    ctx.polygon = PolygonWorkBuffer{};
}

int freeAllMemory(EngineContext& ctx) {
    if (!ctx.workFilePath.empty()) {
        std::remove(ctx.workFilePath.c_str());
        ctx.workFilePath.clear();  // the next read must be given a work file again
    }
    clearPageSlots(ctx);
    resetSelectionAndUndo(ctx);
    ctx.pages.clear();
    ctx.pages.shrink_to_fit();
    // Print mode, password digest and the section settings stay until the settings exports set them.
    resetHeaderHead(ctx.header);
    syncPageCount(ctx);
    try {
        installFirstPage(ctx);
    } catch (const std::bad_alloc&) {
        syncPageCount(ctx);  // no page until a form is read
        return -1;
    }
    ctx.usedFonts.clear();
    return 0;
}

void releaseContext(EngineContext& ctx) {
    releasePrinterSettings(ctx);
    m_intfunDeletePatternBitmaps(ctx);
    resetForm(ctx);
    ctx.fonts.clear();
    ctx.undo.ring.clear();
    ctx.undo.ring.shrink_to_fit();
}

}  // namespace rpt::engine
