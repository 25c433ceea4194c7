// The designer's display state, global settings and page settings pushed into a context, and the
// page settings and file information read back.
#include <cstring>

#include "engine/export_guard.h"
#include "engine/page_store.h"
#include "engine/record_arrays.h"
#include "engine/services.h"
#include "engine/zev_settings.h"
#include "model/formfile.h"
#include "platform/gdi.h"
#include "platform/services.h"

using namespace rpt::engine;
using namespace rpt::model;
using std::int32_t;

namespace {

// An inch is 1440 twips, so dividing this constant by a dpi gives hundredths of a twip per pixel:
// 144000 / 96 = 1500, or 15 twips for each pixel at 96 dpi.
constexpr std::int32_t kTwipsScale = 144000;  // hundredths of a twip per inch
constexpr int kOutputPrinter = 2;

// Integer division drops the remainder, so 203 dpi gives 709. A dpi of 0, which devicePpi returns
// when it has no query to ask, becomes scale 0 instead of a division by zero.
i32 scaleFor(i32 dpi) { return dpi != 0 ? kTwipsScale / dpi : 0; }

// The density comes from a platform hook that is tested before it is called. With no hook
// installed the result is 0, and scaleFor then yields 0 as well.
int devicePpi(int32_t dc) {
    auto& query = rpt::platform::services().devicePixelsPerInch;
    return query ? query(dc) : 0;
}

// Copies a text into a fixed field of `size` bytes: at most size - 1 bytes, then zeros. A null
// text leaves the field empty.
template <std::size_t N>
void copyText(char (&field)[N], const char* text) {
    // N is deduced from the array, so the size passed on follows the declaration of the header
    // field if that field is ever resized.
    setFixedText(field, N, text);
}

// Copies a fixed field out into a caller's buffer of N bytes, always terminated.
template <std::size_t N>
void copyOut(char* out, const char (&field)[N]) {
    if (!out) return;
    // Stopping at N - 1 keeps the terminator inside the caller's N bytes. A field with no zero in
    // it therefore loses its last byte.
    const std::size_t n = strnlen(field, N - 1);
    std::memcpy(out, field, n);
    out[n] = 0;
}

// A null pointer means the caller does not want that value, so the getters below can pass their
// arguments on unchecked.
void put(int32_t* out, int32_t v) {
    if (out) *out = v;
}

// Copies at most `max` bytes of a text into a caller's buffer of max + 1 bytes, terminated.
void putText(char* out, const char* field, std::size_t max) {
    if (!out) return;
    // Unlike copyOut, this lets a completely full field through, which is why the caller's buffer
    // must be one byte larger than the field: 33 bytes for a 32-byte text.
    const std::size_t n = strnlen(field, max);
    std::memcpy(out, field, n);
    out[n] = 0;
}

// Moves an origin back by a distance scaled with a zoom in percent. The product is formed in 64
// bits, since value * zoom could overflow 32 bits before the division by 100. Origin 100, value
// 1440 and zoom 50 give 100 - 720 = -620.
i32 zoomed(i32 origin, i32 value, i32 zoom) {
    return static_cast<i32>(std::int64_t{origin} - std::int64_t{value} * zoom / 100);
}

}  // namespace

RPT_EXPORT int32_t zevPutVbInfo(int32_t handle, int32_t outputKind, int32_t window, int32_t dc, int32_t dc2,
                                int32_t dpi, int32_t zoom, int32_t currentPage, int32_t pictureWidth,
                                int32_t pictureHeight, int32_t windowOriginX, int32_t windowOriginY, int32_t clipLeft,
                                int32_t clipTop, int32_t clipRight, int32_t clipBottom, int32_t colorFlag,
                                int32_t gridColor, int32_t backgroundColor, int32_t textPatternSwitch,
                                int32_t drawingSetting, int32_t fieldNameDisplay, int32_t keyFieldDisplay,
                                int32_t printMode) {
    // The order of the steps matters: the target DC is chosen first because the density is read
    // from it, the scales follow from the density, and the view origin is recomputed only once the
    // zoom, window origin and header values are stored.
    return withContext(handle, [&](EngineContext& ctx) {
        const bool printing = outputKind == kOutputPrinter;
        ctx.outputKind = outputKind;
        ctx.window = window;
        ctx.canvasDc = dc;
        // For printer output the second DC is the one drawn on and there is no reference DC. For
        // other output kinds the first DC is drawn on and the second serves as the reference.
        ctx.targetDc = printing ? dc2 : dc;
        ctx.referenceDc = printing ? 0 : dc2;

        ctx.deviceDpi = devicePpi(ctx.targetDc);
        ctx.deviceScale = scaleFor(ctx.deviceDpi);
        // A caller's dpi of 0 means the device's own. On a 96 dpi device, 0 gives scale 1500,
        // while 192 gives scale 750 and leaves deviceScale at 1500.
        ctx.dpi = dpi != 0 ? dpi : ctx.deviceDpi;
        ctx.scale = scaleFor(ctx.dpi);
        if (printing) {  // everything is measured in printer pixels
            // The caller's dpi is overridden here: a 600 dpi printer gives scale 240 even if 96
            // was passed. The line width dpi is replaced only in this branch, so for other output
            // the value from zevPutGlbInfo stays in force.
            ctx.dpi = ctx.deviceDpi;
            ctx.scale = ctx.deviceScale;
            ctx.lineWidthDpi = ctx.deviceDpi;
        }

        ctx.zoom = zoom;
        ctx.currentPage = currentPage;
        ctx.pictureWidth = pictureWidth;
        ctx.pictureHeight = pictureHeight;
        ctx.windowOriginX = windowOriginX;
        ctx.windowOriginY = windowOriginY;
        ctx.clip = {clipLeft, clipTop, clipRight, clipBottom};
        ctx.header.colorFlag = colorFlag;
        ctx.gridColor = gridColor;
        ctx.backgroundColor = backgroundColor;
        ctx.header.textPatternSwitch = textPatternSwitch;
        ctx.header.drawingSetting = drawingSetting;
        ctx.fieldNameDisplay = fieldNameDisplay;
        ctx.keyFieldDisplay = keyFieldDisplay;
        // The header field holds 16 bits, so the mode is narrowed here, while fastPrint on the
        // next line keeps the full value.
        ctx.header.printMode = static_cast<i16>(printMode);
        ctx.fastPrint = printMode;

        // Without a current page an empty one stands in, so that the view origin still follows the
        // new zoom and window origin.
        if (const PageSlot* slot = currentSlot(ctx)) {
            recomputeViewOrigin(ctx, slot->page);
        } else {
            recomputeViewOrigin(ctx, PageData{});
        }
        // Drawing maps twips to device pixels itself: the main DC works in pixels.
        rpt::platform::gdi::setMapMode(ctx.targetDc, rpt::platform::gdi::kMmText);
        // Whatever was cached for the page was made under the former zoom, scale and colours, so
        // it is dropped once the new values are in place.
        RenderCacheFreePage(ctx);
        return 0;
    });
}

RPT_EXPORT int32_t zevPutVbInfo2(int32_t handle, int32_t dataDisplay) {
    return withContext(handle, [&](EngineContext& ctx) {
        ctx.dataDisplay = dataDisplay;
        return 0;
    });
}

RPT_EXPORT int32_t zevPutGlbInfo(int32_t handle, int32_t printing, int32_t hRulerDc, int32_t vRulerDc,
                                 int32_t rulerThickness, int32_t gridAttachMode, int32_t lineWidthDpi,
                                 int32_t passwordDigest, const char* workFile, const char* tempFile,
                                 const char* formName, const char* creator, const char* description,
                                 const char* kinsokuLineStart, const char* kinsokuLineEnd, const char* imageDir) {
    return withContext(handle, [&](EngineContext& ctx) {
        ctx.printing = printing;
        // Only the value 1 turns the render cache off. Any other value, 0 included, leaves it on.
        ctx.renderCacheSwitch = printing == 1 ? 0 : 1;
        ctx.hRulerDc = hRulerDc;
        ctx.vRulerDc = vRulerDc;
        ctx.rulerThickness = rulerThickness;
        ctx.gridAttachMode = gridAttachMode;
        // The last writer wins: a later zevPutVbInfo for printer output replaces this with the
        // printer's density, and a later call of this function replaces that again.
        ctx.lineWidthDpi = lineWidthDpi;
        ctx.header.passwordDigest = passwordDigest;
        setPath(ctx.workFilePath, workFile);
        setPath(ctx.tempFilePath, tempFile);
        copyText(ctx.header.formName, formName);
        copyText(ctx.header.creator, creator);
        copyText(ctx.header.description, description);
        copyText(ctx.header.kinsokuLineStart, kinsokuLineStart);
        copyText(ctx.header.kinsokuLineEnd, kinsokuLineEnd);
        setPath(ctx.imageDir, imageDir);
        RenderCacheFreePage(ctx);
        return 0;
    });
}

RPT_EXPORT int32_t zevPutFramePoint(int32_t handle, int32_t x, int32_t y, int32_t width, int32_t height) {
    return withContext(handle, [&](EngineContext& ctx) {
        ctx.frame = {x, y, width, height};
        return 0;
    });
}

RPT_EXPORT int32_t zevPutFormDrawMode(int32_t handle, int32_t mode) {
    return withContext(handle, [&](EngineContext& ctx) {
        ctx.drawModeFilter = mode;
        return 0;
    });
}

RPT_EXPORT int32_t zevPutFormInfo(int32_t handle, int32_t paperSize, int32_t paperOrient, int32_t paperWidth,
                                  int32_t paperHeight, int32_t drawWidth, int32_t drawHeight, int32_t drawMarginX,
                                  int32_t drawMarginY, int32_t gridPitchX, int32_t gridPitchY,
                                  int32_t gridWidthIndex, int32_t gridHeightIndex, const char* pageKey,
                                  const char* pageText, int32_t labelLayout, int32_t labelColumns,
                                  int32_t labelRows, int32_t labelWidth, int32_t labelHeight,
                                  int32_t labelColumnGap, int32_t labelRowGap, const char* queryText) {
    return withContext(handle, [&](EngineContext& ctx) {
        // The slot is checked before anything is stored, so this -1 leaves the context as it was.
        if (ctx.currentSlot < 0 || ctx.currentSlot >= kSlotCount) return -1;
        // The array is copied as one block, so its order must match the kSet indexes used on the
        // stored settings and the order of the output pointers in zevGetFormInfo. A new setting
        // has to go into both lists at the same position.
        const i32 settings[kPageSettingCount] = {paperSize,   paperOrient, paperWidth,  paperHeight,
                                                 drawWidth,   drawHeight,  drawMarginX, drawMarginY,
                                                 gridPitchX,  gridPitchY,  gridWidthIndex, gridHeightIndex};
        FormInfo& info = ctx.slots[ctx.currentSlot].page.block.info;
        // The form version decides where the settings live: in the header for a section, in the
        // page's own block otherwise. zevGetFormInfo makes the same choice when it reads them
        // back.
        const bool section = ctx.header.version == kVersionSection;
        if (section) {
            // A section keeps only its height; the page settings belong to the whole form.
            std::memcpy(ctx.header.pageSettings, settings, sizeof settings);
            info.labelHeight = labelHeight;
            // The label fields a section does not use are zeroed, so that no values from an
            // earlier call linger in the page block.
            info.labelLayout = info.labelColumns = info.labelRows = info.labelWidth = 0;
            info.labelColumnGap = info.labelRowGap = 0;
            // Only the two margins are cleared in the page's own settings; the others keep what
            // they held. The getter does not see them, because for a section it reads the header.
            info.settings[kSetDrawMarginX] = info.settings[kSetDrawMarginY] = 0;
            std::memset(info.pageText, 0, sizeof info.pageText);
            std::memset(info.queryText, 0, sizeof info.queryText);
        } else {
            std::memcpy(info.settings, settings, sizeof settings);
            // The texts are 32 and 1024 bytes; the zero word after each field ends a full one.
            std::memset(info.pageText, 0, sizeof info.pageText);
            // The length is bounded by the whole field, not by one byte less, so a text of exactly
            // 32 bytes is kept in full and has no terminator of its own. Clearing the field
            // beforehand pads shorter texts and makes a null text empty.
            if (pageText) std::memcpy(info.pageText, pageText, strnlen(pageText, sizeof info.pageText));
            // This word has to stay zero, because for a full page text it is the only terminator.
            info.zero164 = 0;
            info.labelLayout = labelLayout;
            info.labelColumns = labelColumns;
            info.labelRows = labelRows;
            info.labelWidth = labelWidth;
            info.labelHeight = labelHeight;
            info.labelColumnGap = labelColumnGap;
            info.labelRowGap = labelRowGap;
            std::memset(info.queryText, 0, sizeof info.queryText);
            // The same rule holds here as for the page text: a full query text is stored without a
            // zero and relies on the word set next.
            if (queryText) std::memcpy(info.queryText, queryText, strnlen(queryText, sizeof info.queryText));
            info.zero1220 = 0;
        }

        if (ctx.pages.empty()) {  // only a failed read leaves a context without pages
            rpt::platform::showMessage("FormInfo Error", "TamberReport", rpt::platform::kMsgOk);
            // Growing the list can throw, and the exception is turned into a result code here. The
            // settings above are already stored by then, so this -1 does not mean that nothing was
            // changed.
            try {
                PageEntry entry{};
                entry.offset = ctx.currentSlot;  // resident in the current slot
                ctx.pages.push_back(entry);
            } catch (const std::bad_alloc&) {
                return -1;
            }
            // The list has just grown by one entry, so the count kept beside it has to follow.
            syncPageCount(ctx);
        }
        // Page numbers start at 1 and the list at 0, so page 3 is pages[2]. A number outside the
        // list leaves the keys untouched and is not an error.
        if (ctx.currentPage >= 1 && static_cast<std::size_t>(ctx.currentPage) <= ctx.pages.size()) {
            PageEntry& entry = ctx.pages[static_cast<std::size_t>(ctx.currentPage) - 1];
            // The whole key is cleared first, so a shorter key keeps no tail of the old one and a
            // null key ends up empty. A key that fills the field is ended by the zero word after
            // it.
            std::memset(entry.key, 0, sizeof entry.key);
            if (pageKey) std::memcpy(entry.key, pageKey, strnlen(pageKey, sizeof entry.key));
            entry.zero = 0;
        }

        // With a window origin of 50, a margin of 200 and a zoom of 150, the view origin is 50 -
        // 300 = -250.
        ctx.viewOriginX = zoomed(ctx.windowOriginX, drawMarginX, ctx.zoom);
        if (section) {
            // A section has no top margin to subtract, so its vertical origin is the window's own.
            // The displacements are set to the same origin only here; for other forms this
            // function leaves them alone.
            ctx.viewOriginY = ctx.windowOriginY;
            ctx.viewDisplacementX = ctx.viewOriginX;
            ctx.viewDisplacementY = ctx.viewOriginY;
        } else {
            ctx.viewOriginY = zoomed(ctx.windowOriginY, drawMarginY, ctx.zoom);
        }
        RenderCacheFreePage(ctx);
        return 0;
    });
}

RPT_EXPORT int32_t zevGetFormInfo(int32_t handle, int32_t* paperSize, int32_t* paperOrient, int32_t* paperWidth,
                                  int32_t* paperHeight, int32_t* drawWidth, int32_t* drawHeight,
                                  int32_t* drawMarginX, int32_t* drawMarginY, int32_t* gridPitchX,
                                  int32_t* gridPitchY, int32_t* gridWidthIndex, int32_t* gridHeightIndex,
                                  char* pageText, int32_t* labelLayout, int32_t* labelColumns, int32_t* labelRows,
                                  int32_t* labelWidth, int32_t* labelHeight, int32_t* labelColumnGap,
                                  int32_t* labelRowGap, char* queryText, int32_t* currentSlot) {
    return withContext(handle, [&](EngineContext& ctx) {
        // This check comes before the first output, so on failure the caller's variables keep
        // their values.
        if (ctx.currentSlot < 0 || ctx.currentSlot >= kSlotCount) return -1;
        put(currentSlot, ctx.currentSlot);
        const FormInfo& info = ctx.slots[ctx.currentSlot].page.block.info;
        const bool section = ctx.header.version == kVersionSection;
        const i32* s = section ? ctx.header.pageSettings : info.settings;
        // The pointers stand in the same order as the settings array in zevPutFormInfo, and the
        // loop pairs them by position. Null entries are skipped by put.
        int32_t* outs[kPageSettingCount] = {paperSize,  paperOrient, paperWidth,  paperHeight,
                                            drawWidth,  drawHeight,  drawMarginX, drawMarginY,
                                            gridPitchX, gridPitchY,  gridWidthIndex, gridHeightIndex};
        for (int i = 0; i < kPageSettingCount; ++i) put(outs[i], s[i]);
        // The label height is handed out ahead of the section's early return, because it is the
        // one label value a section keeps. After that return the remaining outputs are left
        // unwritten, not zeroed.
        put(labelHeight, info.labelHeight);
        if (section) return 0;  // a section has no page text, label layout or query of its own
        // A full 32-byte page text runs into the zero word after it; read through the block.
        putText(pageText, info.pageText, sizeof info.pageText);
        put(labelLayout, info.labelLayout);
        put(labelColumns, info.labelColumns);
        put(labelRows, info.labelRows);
        put(labelWidth, info.labelWidth);
        put(labelColumnGap, info.labelColumnGap);
        put(labelRowGap, info.labelRowGap);
        // The caller's buffer needs one byte more than the field, since a full query text is
        // copied whole and then terminated.
        putText(queryText, info.queryText, sizeof info.queryText);
        return 0;
    });
}

RPT_EXPORT int32_t zevGetFileInfo(int32_t handle, int32_t* pageCount, int32_t* fontCount, int32_t* textPatternSwitch,
                                  int32_t* drawingSetting, int32_t* colorFlag, int32_t* printMode, char* formName,
                                  char* creator, char* description, char* kinsokuLineStart, char* kinsokuLineEnd) {
    return withContext(handle, [&](EngineContext& ctx) {
        const FormHeader& h = ctx.header;
        put(pageCount, h.pageCount);
        // The number of fonts is taken from the list in memory, whereas the page count above comes
        // from the header.
        put(fontCount, static_cast<int32_t>(ctx.fonts.size()));
        put(textPatternSwitch, h.textPatternSwitch);
        put(drawingSetting, h.drawingSetting);
        put(colorFlag, h.colorFlag);
        put(printMode, h.printMode);
        // Each caller's buffer must be as large as the header field it receives. The size is taken
        // from the field, and the function has no way to check the buffer.
        copyOut(formName, h.formName);
        copyOut(creator, h.creator);
        copyOut(description, h.description);
        copyOut(kinsokuLineStart, h.kinsokuLineStart);
        copyOut(kinsokuLineEnd, h.kinsokuLineEnd);
        return 0;
    });
}
