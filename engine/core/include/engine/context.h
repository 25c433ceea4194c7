// The engine context: everything the engine knows about one open form, behind an integer handle.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/field_values.h"
#include "model/formfile.h"

namespace rpt::engine {

namespace render {
struct WalkIndex;
struct CachedComposite;
}

using model::FontEntry;
using model::FormHeader;
using model::PageData;
using model::PageEntry;
using rpt::i16;
using rpt::i32;
using rpt::u8;

inline constexpr int kSlotCount = 2;
inline constexpr i32 kUndoEntryBytes = 384;  // one SousaEntry: four i32 and two 184-byte record images
inline constexpr i32 kDefaultUndoBytes = 1048576;
inline constexpr int kPatternCount = 28;     // pattern fills 12 to 39
inline constexpr int kFirstPatternFill = 12;
inline constexpr std::size_t kMaxPathBytes = 260;
inline constexpr i16 kNewFormVersion = model::kVersionPage;
inline constexpr int kAngleTableSize = 361;
inline constexpr int kPlatformIdNt = 2;  // the platform id the designer expects of a current system

// Field values set for a page: a value record per record of the kind's array (kinds 8, 9, 10 and
// 20). Each slot keeps the values of the page it holds; they leave with the page.
using FieldValueTable = model::FieldValueTables;

// One resident page.
struct PageSlot {
    PageData page;          // page block and the record array of every kind (empty when its count is 0)
    FieldValueTable fieldValues;
    i32 seqLength = 0;      // SeqEntry records in use; the block's count of kind 0 is the array's length
    bool inUse = false;
    std::int64_t stamp = 0; // last use, whole seconds since 1970
};

struct SelectionState {
    i32 count = 0;
    i32 kind = 0;   // kind of the last selected object
    i32 index = 0;  // its index
};

// The undo log: counters and the ring of SousaEntry records.
struct UndoBuffer {
    i32 stepRecordCount = 0;   // records of the step being built
    std::int64_t sizeBytes = 0;
    i32 capacity = 0;          // entries the ring may grow to
    i32 inUse = 0;
    i32 writePos = 0;
    i32 endPos = 0;            // end of redo
    std::vector<u8> ring;      // entries × kUndoEntryBytes; empty until the first reset
};

// A cached rendering of one object's effect.
struct RenderCacheEntry {
    i16 renderKind = 0;  // 0 marks a free slot
    i16 objectKind = 0;
    i16 objectIndex = 0;
    i16 subKey = 0;
    std::vector<u8> pixels;
    std::vector<u8> mask;
    i32 width = 0, height = 0;
    i32 offsetX = 0, offsetY = 0;
    i32 destWidth = 0, destHeight = 0;
    i32 transparency = 0;
    i32 targetDc = 0;  // the DC the image was made for; a hit draws there
    // The image made ready for a hit (32-bit, at its size on the target, with what of it changes
    // the target); null when it could not be made, and a hit composites the image above instead.
    std::shared_ptr<const render::CachedComposite> composite;
};

// The polygon being drawn or edited, in absolute twips.
inline constexpr i32 kMaxPolygonPoints = 10000;
struct PolygonWorkBuffer {
    i32 pointCount = 0;
    std::vector<i32> xs, ys;  // pointCount points
    i32 changed = 0;          // set by point editing
    i32 lineKind = 0;         // 1 straight, 0 Bezier
    i32 closed = 0;
    i32 offsetX = 0, offsetY = 0;  // added to every point when the polygon is placed
    i32 currentVertex = 0;
};


// What the page walk prepares for the text engines and text drawers before each walk.
struct TextDrawEnv {
    i32 targetDc = 0, targetDpi = 0;
    i32 measureDc = 0, measureDpi = 0;  // the DC and dpi texts are measured at
    i32 zoom = 0, outputKind = 0;
    i32 scrollX = 0, scrollY = 0;       // twips at zoom
    i32 frameX = 0, frameY = 0;         // twips at zoom
    i32 targetScale = 0, measureScale = 0;  // 144000 / dpi
    i32 clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;  // twips
    i32 lineStartLength = 0, lineEndLength = 0;
    std::array<char, 193> lineStartList{};  // kinsoku: characters that may not begin a line
    std::array<char, 65> lineEndList{};     // kinsoku: characters that may not end a line
    i32 colorFlag = 0, textPattern = 0, textClip = 0;
    // Key of the fonts last made: font number -1 makes the next text object make them anew.
    i16 fontNumber = -1, fontSize = 0, fontWidth = 0, fontAngle = 0;
    u8 fontBold = 0, fontItalic = 0;
    i32 measureFont = 0, targetFont = 0;
    std::array<i32, 2> savedFonts{};  // the fonts the walk's fonts replaced
    std::array<i32, 2> walkFonts{};   // the two default fonts of the walk
    i32 effectFont = 0;               // the effect renderers' font of the text being drawn, 0 when none
    // Set while a slanted or arc text draws only its characters' shadows or 3-D effects.
    i32 effectShadowPass = 0, effect3dPass = 0;
};

// Device state the drawers last set, so that unchanged values cost no device call.
struct DrawAttrCache {
    i32 penWidth = 1, penStyle = 0, penColor = 0, penCap = 0, penJoin = 0;
    i32 brushStyle = 0, brushColor = 0;
    i32 bkColor = 0xFFFFFF, bkMode = 1, textColor = 0;
    i32 pen = 0, brush = 0;                    // the engine's selected pen and brush
    std::array<i32, 2> savedPen{}, savedBrush{};  // what they replaced (primary, secondary)
    i32 savedBkMode = 0, savedTextColor = 0, savedBkColor = 0;  // the main DC's before the walk
    i32 effectDpi = 0, effectZoom = 0, effectScale = 0;
    i32 objectKind = 0, objectIndex = 0;  // the object being drawn: the effects' render-cache key
};

// The extra attributes of the plain fill last turned into a brush with the cache on; its fill code,
// back colour and brush colour are the draw attribute cache's brushStyle, bkColor and brushColor.
struct FillBrushCache {
    u8 colorCount = 0, shade = 0, variant = 0;  // effect block bytes 0 to 2
    u8 hue = 0, lightness = 0, saturation = 0;  // effect block bytes 5 to 7
    i32 color1 = 0, color2 = 0;                 // the gradient colours
};

// The gradient the next gradient brush is made of.
struct GradientState {
    i32 set = 0;  // 1 once a gradient was stored
    i32 colorCount = 0;
    i32 color1 = 0, color2 = 0;
    i32 shade = 0, fill = 0, variant = 0;
};

// The printed page: the back buffer of a page bitmap, or the recording and the band that replace
// it on a printer, with the direct-draw flag and the dirty rectangle of the current object.
inline constexpr i32 kDirtyEmptyOrigin = 100000;
inline constexpr i32 kDirtyEmptySize = -200000;
struct PrintState {
    i32 pageBitmap = 0, replacedBitmap = 0;  // the back buffer's bitmap and the one it replaced
    i32 pageWidth = 0, pageHeight = 0;       // device pixels
    i32 dirtyLeft = kDirtyEmptyOrigin, dirtyTop = kDirtyEmptyOrigin;
    i32 dirtyWidth = kDirtyEmptySize, dirtyHeight = kDirtyEmptySize;
    bool banded = false;      // printer page: recording plus band rasters
    i32 recordingDc = 0;      // the calls that reached the printer on this page
    i32 bandTop = 0;          // device row of the band's first row
    i32 bandRows = 0;
    i32 bandPass = 0;         // 0 while an object is measured, 1 while it is drawn band by band
};

struct EngineContext {
    // Display state, pushed by the settings exports.
    i32 window = 0;
    i32 canvasDc = 0, targetDc = 0, backBufferDc = 0, referenceDc = 0;
    i32 hRulerDc = 0, vRulerDc = 0;
    i32 printing = 0;
    i32 dcStateSwitch = 1;  // a page draw saves and restores the target's DC state
    i32 dpi = 0, deviceDpi = 0, lineWidthDpi = 0;
    i32 outputKind = 0;
    i32 scale = 0, deviceScale = 0;
    i32 zoom = 0;
    i32 pictureWidth = 0, pictureHeight = 0;
    i32 rulerThickness = 0;
    i32 windowOriginX = 0, windowOriginY = 0;
    std::array<i32, 4> frame{};
    i32 viewOriginX = 0, viewOriginY = 0;
    i32 viewDisplacementX = 0, viewDisplacementY = 0;
    i32 gridAttachMode = 0;
    std::array<i32, 4> clip{};
    i32 gridColor = 0, backgroundColor = 0;
    i32 fieldNameDisplay = 0, dataDisplay = 0, keyFieldDisplay = 0;
    i32 imageSwitch = 1;
    i32 drawModeFilter = 0;
    i32 platformId = 0;
    i32 renderCacheSwitch = 1;
    i32 directDraw = 0;
    i32 fastPrint = 0;

    // The form.
    i32 currentPage = 1;  // 1-based
    i32 currentSlot = 0;
    std::vector<PageEntry> pages;  // page table; its length is header.pageCount
    std::array<PageSlot, kSlotCount> slots;
    FormHeader header{};
    std::vector<FontEntry> fonts;   // the font table
    std::vector<i32> usedFonts;     // fonts a save writes, in the order first added
    std::string formPath, workFilePath, tempFilePath, imageDir;  // at most kMaxPathBytes each
    std::string otherDir;  // the second directory of file lookups; nothing sets it
    PolygonWorkBuffer polygon;

    // Editing.
    SelectionState selection;
    UndoBuffer undo;
    char gridDelimiter = ',';
    char overflowFill = 0;
    i32 overflowCut = 0;

    // Rendering.
    std::array<i32, kPatternCount> patternBitmaps{};  // 8 × 8 one-bit bitmaps of fills 12 to 39
    FillBrushCache fillCache;
    GradientState gradient;
    i32 strokeWidth = 0;  // the last bevelled font's stroke width, effect pixels × 10 / 15
    std::vector<RenderCacheEntry> renderCache;
    std::int64_t effectRenders = 0;  // effect images rendered afresh (not taken from the cache)
    std::int64_t bandBytes = 0;      // bytes of a printed page's band; 0: the engine's own budget
    std::array<double, kAngleTableSize> cosTable{}, sinTable{};
    i32 printerDevMode = 0, printerDevNames = 0;  // handles of the chosen printer's settings blocks
    TextDrawEnv textEnv;
    DrawAttrCache attrs;
    PrintState print;
    // Calls through the context's exports that may have changed a page: every handle lookup but
    // the drawing exports' counts one. The page walk's extent index holds for one count.
    std::uint64_t pageEdits = 0;
    std::shared_ptr<render::WalkIndex> walkIndex;
};

// ---- Life cycle ------------------------------------------------------------------------------

// A new context holding an empty one-page form; null when memory runs out.
std::unique_ptr<EngineContext> createContext();

// Empties the context for a new form; 0, or -1 when the first page entry cannot be allocated.
int freeAllMemory(EngineContext& ctx);

// Releases what the context owns ahead of its destruction.
void releaseContext(EngineContext& ctx);

// Selection and undo log back to empty, with a fresh one-entry ring.
void resetSelectionAndUndo(EngineContext& ctx);

// Both slots emptied, cached renderings dropped.
void clearPageSlots(EngineContext& ctx);

// Slots, selection, undo, page table and polygon buffer reset; page 1 in slot 0 current.
void resetForm(EngineContext& ctx);

// Sets a path field, cut to kMaxPathBytes.
void setPath(std::string& field, const char* path);

// The page table's length written back into the header image.
inline void syncPageCount(EngineContext& ctx) { ctx.header.pageCount = static_cast<i32>(ctx.pages.size()); }

// Seconds since 1970 from the injectable clock.
std::int64_t nowSeconds();

}  // namespace rpt::engine
