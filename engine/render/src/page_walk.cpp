// The page walk with its device set-up, filters and group walk.
#include "engine/render/page_walk.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "engine/export_guard.h"
#include "engine/field_text.h"
#include "engine/page_reader.h"
#include "engine/render/backend.h"
#include "engine/render/draw_services.h"
#include "engine/render/fill.h"
#include "engine/render/walk_index.h"
#include "model/records.h"
#include "platform/services.h"

namespace rpt::engine::render {

using namespace rpt::model;

namespace {

// The table is a function-local static, so it is built on first use and no static initializer
// elsewhere can meet it unbuilt. It is returned as a mutable reference because DrawerOverride
// assigns into it.
DrawerTable& table() {
    static DrawerTable t = defaultDrawers();
    return t;
}

// Indexed by kind. A null name also marks a kind the walk doesn't draw, so giving an entry a name
// makes drawnKind accept it.
constexpr const char* kKindNames[21] = {nullptr, "GROUP", "LINE",   "BOX",    "CIRCLE", "ARC",     "POLYGON",
                                        "TEXT",  "DATA",  "GRID",   "BIG",    nullptr,  nullptr,   nullptr,
                                        "LINE2", "BOX2",  "CIRCLE2", "ARC2",  "POLYGON2", "TEXT2", "DATA2"};

// The range test has to come first, because kinds are read as 16-bit values from page data and may
// be negative or past the table.
bool drawnKind(int kind) { return kind >= 0 && kind < 21 && kKindNames[kind] != nullptr; }
// Static text counts as a shape here, so the filters that drop shapes by this test drop text with
// them.
bool shapeKind(int kind) {
    return (kind >= kKindLine && kind <= kKindText) || (kind >= kKindLine2 && kind <= kKindText2);
}
bool dataKind(int kind) { return kind == kKindData || kind == kKindData2 || kind == kKindGrid; }
bool isText(int kind) { return kind == kKindText || kind == kKindText2; }

// The draw-mode filter that runs before the record checks; `inGroup` keeps a fixed big object of
// a group in draw mode 3.
bool leftOutByDrawMode(const EngineContext& ctx, const PageData& page, int kind, i32 index, bool inGroup) {
    // Draw modes matter only while printing; otherwise nothing is left out here.
    if (ctx.printing != 1) return false;
    const i32 mode = ctx.drawModeFilter;
    if (kind == kKindBig) {
        const i16 fixed = bigFixed(page, index);
        // Mode 2 keeps only the big objects whose fixed flag is set. Mode 3 drops those whose flag
        // is 1, unless they are reached through a group.
        if (mode == 2 && fixed == 0) return true;
        return !inGroup && mode == 3 && fixed == 1;
    }
    // The two modes split the remaining kinds: a TEXT entry is dropped in mode 3 and kept in mode
    // 2, while a DATA or GRID entry is dropped in mode 2 and kept in mode 3.
    if (mode == 3) return shapeKind(kind);
    if (mode == 2) return dataKind(kind);
    return false;
}

// The output-kind filter after the checks: kinds 5 to 7 print images (and for 5 and 7 grids and
// text layout) only.
bool leftOutByOutputKind(const EngineContext& ctx, int kind) {
    // Groups pass here because the filter is applied again to each member; dropping the group
    // would lose the images inside it.
    if (ctx.printing != 1 || kind == kKindBig || kind == kKindGroup) return false;
    const i32 out = ctx.outputKind;
    if (out == kOutputImagesOnly) return true;
    if (out != kOutputNoShapes5 && out != kOutputNoShapes7) return false;
    // Unlike the draw-mode filter, this one separates text from the other shapes: a BOX is left
    // out, a TEXT stays.
    return !(isText(kind) || dataKind(kind));
}

bool pagedKind(i32 kind) { return kind == kOutputPrinter || kind == kOutputPageBitmap; }

bool sameDrawers(const DrawerTable& a, const DrawerTable& b) { return a.byKind == b.byKind && a.gridPerColumn == b.gridPerColumn; }

// Whether the walk may leave out the entries its index places outside the clip: on the screen,
// where the drawers cull by the clip and keep no print protocol, and with the engine's own drawers
// (the index knows how they cull, not how a replacement does).
bool culledThroughIndex(const EngineContext& ctx) {
    // This is a table of its own, not a reference to table(), so an active DrawerOverride can't
    // change what the comparison is made against.
    static const DrawerTable engineDrawers = defaultDrawers();
    // clip[2] is the clip's width, so without a positive width the walk visits every entry in
    // order. One replaced drawer is enough to turn culling off as well.
    return ctx.clip[2] > 0 && !pagedKind(ctx.outputKind) && !ctx.print.banded && sameDrawers(table(), engineDrawers);
}

// The kind must have passed drawnKind, since a null name can't become a std::string. The number
// tells which check of entry failed: "TEXT 1" for a missing or invalid record, "TEXT 2" for a
// group member listed as an entry of its own.
void drawError(int kind, int check) {
    platform::showMessage(std::string(kKindNames[kind]) + " " + std::to_string(check), "Draw Error", platform::kMsgOk);
}

// One walk over a page. The record arrays are looked up once, so that an object the drawer culls
// costs the walk a few loads and compares.
struct Walk {
    EngineContext& ctx;
    const PageData& page;
    // A reference to the shared table, so an override that begins or ends during the walk applies
    // from the next object on.
    const DrawerTable& drawers = table();
    // These pointers point into page.records, so the arrays must not be resized or replaced while
    // the walk exists.
    std::array<const u8*, 21> base{};
    std::array<i32, 21> count{};
    std::array<std::size_t, 21> size{};
    std::vector<u8> groupsEntered;  // a group is drawn once per walk, whatever refers to it again

    Walk(EngineContext& c, const PageData& p) : ctx(c), page(p) {
        for (int k = 0; k < 21; ++k) {
            // An empty kind keeps a count of 0, which makes at() return null before the null base
            // or zero size could be used.
            count[k] = recordCount(page, k);
            size[k] = count[k] > 0 ? static_cast<std::size_t>(GetStructureSize(k)) : 0;
            base[k] = count[k] > 0 ? page.records[static_cast<std::size_t>(k)].data() : nullptr;
        }
    }

    // The record, null outside its array; kind is 0 to 20.
    const u8* at(int kind, i32 index) const {
        // The negative test protects the cast to size_t: an index of -1 would otherwise become a
        // huge offset.
        return index >= 0 && index < count[kind] ? base[kind] + static_cast<std::size_t>(index) * size[kind] : nullptr;
    }

    // Draws one object whose record and filters the caller has dealt with. Groups come back
    // through group(), which calls draw for each member, so the nesting of groups is followed by
    // recursion.
    void draw(int kind, i32 index) {
        if (kind >= kKindLine && kind <= kKindBig) ctx.directDraw = 1;
        if (kind == kKindGroup) {
            group(index);
            return;
        }
        Drawer d = drawers.byKind[static_cast<std::size_t>(kind)];
        if (kind == kKindGrid) {
            // A negative font number in the grid's record selects the per-column drawer. Without a
            // record the ordinary grid drawer stays chosen.
            const u8* r = at(kKindGrid, index);
            if (r && loadLE<i16>(r + offsetof(GridRecord, fontNumber)) < 0) d = drawers.gridPerColumn;
        }
        // A kind with no drawer in the table is skipped silently, so a replacement table may leave
        // kinds out.
        if (!d) return;
        if (!ctx.print.banded) {
            d(ctx, index);
            return;
        }
        // The lambda holds d and index by reference, so it may be called only until draw returns.
        drawBanded(ctx, [&] { d(ctx, index); });
    }

    // Handles one entry of the page's sequence. The draw-mode filter comes before the record
    // checks, so an object that mode leaves out raises no message even if its record is bad. A
    // failed check ends only this entry, and the walk goes on with the next.
    void entry(int kind, i32 index) {
        if (!drawnKind(kind)) return;
        if (kind != kKindGroup && leftOutByDrawMode(ctx, page, kind, index, false)) return;
        const u8* r = at(kind, index);
        if (!r || loadLE<i16>(r + offsetof(RecordHead, valid)) != 1) return drawError(kind, 1);
        // Members are drawn when their group is, so drawing one from the sequence too would put it
        // on the page twice.
        if (loadLE<i16>(r + offsetof(RecordHead, groupMember)) == 1) return drawError(kind, 2);
        if (leftOutByOutputKind(ctx, kind)) return;
        draw(kind, index);
    }

    // Draws the members of a group in their stored order. Unlike entry, it skips a member with an
    // unknown kind or a missing record without a message, and it doesn't look at the member's
    // valid flag.
    void group(i32 index) {
        if (!at(kKindGroup, index)) return;
        // The marks are allocated at the first group, so a page without groups pays nothing for
        // them. The vector keeps its size afterwards, which keeps the reference below valid
        // through nested calls.
        if (groupsEntered.empty()) groupsEntered.assign(static_cast<std::size_t>(count[kKindGroup]), 0);
        u8& entered = groupsEntered[static_cast<std::size_t>(index)];
        if (entered) return;
        // The mark is set before the members are visited. If group A holds B and B holds A, the
        // inner call for A returns at once instead of recursing without end.
        entered = 1;
        // The count stands in the group's first record and covers all the records that continue
        // it.
        const i32 members = loadLE<i32>(at(kKindGroup, index) + offsetof(GroupRecord, memberCount));
        for (i32 j = 0; j < members; ++j) {
            // A long group runs on into the records that follow it in the array. With n members
            // per record, member n is slot 0 of record index + 1, and member n + 2 is slot 2 of
            // that record.
            const u8* r = at(kKindGroup, index + j / kGroupMembersPerRecord);
            if (!r) break;  // the members past the group's last record are not there
            const int slot = j % kGroupMembersPerRecord;
            // Kinds are packed as 2-byte and indexes as 4-byte values, hence the two strides for
            // the same slot.
            const int kind = loadLE<i16>(r + offsetof(GroupRecord, memberKinds) + 2 * slot);
            const i32 member = loadLE<i32>(r + offsetof(GroupRecord, memberIndexes) + 4 * slot);
            if (!drawnKind(kind) || !at(kind, member)) continue;
            if (kind != kKindGroup && leftOutByDrawMode(ctx, page, kind, member, true)) continue;
            if (leftOutByOutputKind(ctx, kind)) continue;
            draw(kind, member);
        }
    }
};

Handle makeWalkFont() {
    LogFont lf{};
    lf.height = 10;
    lf.width = 10;
    lf.weight = 400;
    lf.charSet = 128;
    std::memcpy(lf.faceName, kFaceMincho, sizeof kFaceMincho);
    return surface().createFontIndirect(lf);
}

// Rebuilds the text environment from the context. It clears the saved font handles, so it has to
// run before setUpDevice stores them and never between setUpDevice and restoreDevice.
void fillTextEnv(EngineContext& ctx) {
    TextDrawEnv& t = ctx.textEnv;
    const bool paged = pagedKind(ctx.outputKind);
    // The walk fonts are the one thing carried over the reset; all else starts from its default.
    const std::array<i32, 2> walkFonts = t.walkFonts;
    t = TextDrawEnv{};
    t.walkFonts = walkFonts;
    t.targetDc = ctx.targetDc;
    t.targetDpi = ctx.dpi;
    // Paged output measures text on the target itself. Other output measures on the reference DC
    // at the device's resolution, whatever the target's own dpi is.
    t.measureDc = paged ? ctx.targetDc : ctx.referenceDc;
    t.measureDpi = paged ? ctx.dpi : ctx.deviceDpi;
    t.zoom = ctx.zoom;
    t.outputKind = ctx.outputKind;
    t.scrollX = ctx.viewOriginX;
    t.scrollY = ctx.viewOriginY;
    t.frameX = ctx.viewDisplacementX;
    t.frameY = ctx.viewDisplacementY;
    // For example, 96 dpi gives 1500 and 600 dpi gives 240. The division drops the remainder, and
    // a dpi of 0 gives 0 instead of dividing by zero.
    t.targetScale = ctx.dpi != 0 ? 144000 / ctx.dpi : 0;
    const i32 measureDpi = paged ? ctx.dpi : ctx.deviceDpi;
    t.measureScale = measureDpi != 0 ? 144000 / measureDpi : 0;
    t.clipLeft = ctx.clip[0];
    t.clipTop = ctx.clip[1];
    // The clip is kept as origin and extent, and the text drawers get edges. The sum is made in 64
    // bits because adding two large i32 values could overflow.
    t.clipRight = static_cast<i32>(std::int64_t{ctx.clip[0]} + ctx.clip[2]);
    t.clipBottom = static_cast<i32>(std::int64_t{ctx.clip[1]} + ctx.clip[3]);
    // The header fields need not end in a zero byte, so the search stops at room - 1. An 8-byte
    // field with no terminator gives 7 bytes and a zero at to[7]; the destination therefore needs
    // at least room bytes.
    const auto copyList = [](auto& to, const char* from, std::size_t room, i32& length) {
        const std::size_t n = strnlen(from, room - 1);
        std::memcpy(to.data(), from, n);
        to[n] = 0;
        length = static_cast<i32>(n);
    };
    copyList(t.lineStartList, ctx.header.kinsokuLineStart, sizeof ctx.header.kinsokuLineStart, t.lineStartLength);
    copyList(t.lineEndList, ctx.header.kinsokuLineEnd, sizeof ctx.header.kinsokuLineEnd, t.lineEndLength);
    t.colorFlag = ctx.header.colorFlag;
    t.textPattern = ctx.header.textPatternSwitch;
    t.textClip = ctx.header.drawingSetting;
    t.fontNumber = -1;
}

// Puts the target into a known state and records what was there. What is saved here is read back
// by restoreDevice, so the two functions must be changed together.
void setUpDevice(EngineContext& ctx) {
    DrawAttrCache& a = ctx.attrs;
    const Handle main = ctx.targetDc;
    // The reset must come before the setters below, which store the previous mode and colours in
    // the same structure.
    a = DrawAttrCache{};
    a.savedBkMode = g_intfunSetBkMode(ctx, main, kTransparent);
    a.savedTextColor = g_intfunSetTextColor(ctx, main, 0x000000);
    a.savedBkColor = g_intfunSetBkColor(ctx, main, 0xFFFFFF);
    Surface& s = surface();
    a.brush = CreateFillBrush(ctx, main, kFillNone, 0x000000, 0xFFFFFF);
    a.pen = s.createPen(0, 1, 0x000000);
    // Each save fills a pair of handles, and restoreDevice passes the same pair back.
    g_intfunSelectObjectSave(ctx, main, a.brush, &a.savedBrush[0], &a.savedBrush[1]);
    if (a.pen) g_intfunSelectObjectSave(ctx, main, a.pen, &a.savedPen[0], &a.savedPen[1]);
    TextDrawEnv& t = ctx.textEnv;
    t.walkFonts = {makeWalkFont(), makeWalkFont()};
    if (pagedKind(ctx.outputKind)) {
        // The slots mean different things by output. Paged, both savedFonts belong to one save
        // call; otherwise slot 0 is the target's old font and slot 1 the reference DC's, while the
        // walk fonts go in crosswise.
        if (t.walkFonts[0]) g_intfunSelectObjectSave(ctx, main, t.walkFonts[0], &t.savedFonts[0], &t.savedFonts[1]);
    } else {
        if (t.walkFonts[1] && main) t.savedFonts[0] = s.selectObject(main, t.walkFonts[1]);
        if (t.walkFonts[0] && ctx.referenceDc) t.savedFonts[1] = s.selectObject(ctx.referenceDc, t.walkFonts[0]);
    }
    g_intfunSetROP2(ctx, main, kR2CopyPen);
    g_intfunSetMapMode(ctx, main, kMmText);
    g_intfunSetArcDirection(ctx, main, kCounterClockwise);
    ctx.fillCache = FillBrushCache{};
}

// Undoes setUpDevice. Objects are selected out of the DCs before they are deleted, because GDI
// doesn't delete a pen, brush or font that is still selected.
void restoreDevice(EngineContext& ctx) {
    DrawAttrCache& a = ctx.attrs;
    TextDrawEnv& t = ctx.textEnv;
    const Handle main = ctx.targetDc;
    Surface& s = surface();
    g_intfunSetTextColor(ctx, main, static_cast<ColorRef>(a.savedTextColor));
    g_intfunSetBkColor(ctx, main, static_cast<ColorRef>(a.savedBkColor));
    g_intfunSetBkMode(ctx, main, a.savedBkMode);
    if (a.savedPen[0] || a.savedPen[1]) g_intfunRestoreObjectDelete(ctx, main, a.savedPen[0], a.savedPen[1]);
    if (a.savedBrush[0] || a.savedBrush[1]) g_intfunRestoreObjectDelete(ctx, main, a.savedBrush[0], a.savedBrush[1]);
    if (pagedKind(ctx.outputKind)) {
        if (t.savedFonts[0] || t.savedFonts[1]) g_intfunRestoreObjectDelete(ctx, main, t.savedFonts[0], t.savedFonts[1]);
        // The measuring font was the selected one; the target font of the last text is not.
        if (t.targetFont && t.targetFont != t.measureFont) s.deleteObject(t.targetFont);
    } else {
        Handle out1 = 0, out2 = 0;
        // selectObject returns the font that was selected until now, which may be one a text
        // drawer put there, not the walk font. That one is deleted here.
        if (t.savedFonts[0] && main) out1 = s.selectObject(main, t.savedFonts[0]);
        if (t.savedFonts[1] && ctx.referenceDc) out2 = s.selectObject(ctx.referenceDc, t.savedFonts[1]);
        if (out1) s.deleteObject(out1);
        // Both DCs can hand back the same font, and it should be deleted only once.
        if (out2 && out2 != out1) s.deleteObject(out2);
    }
    // A default font that was never selected, or is no longer, goes as well (deleting a freed
    // handle is refused).
    for (Handle f : t.walkFonts)
        if (f) s.deleteObject(f);
    if (a.pen) s.deleteObject(a.pen);
    // Clearing the handles keeps a later walk from taking a deleted object for a live one.
    a.pen = a.brush = 0;
    a.savedPen = a.savedBrush = {};
    t.savedFonts = t.walkFonts = {};
    t.measureFont = t.targetFont = 0;
}

}  // namespace

// Builds the engine's own table. Groups get no drawer because Walk::draw handles them before it
// looks one up.
DrawerTable defaultDrawers() {
    DrawerTable t;
    t.byKind[kKindLine] = DrawLine;
    t.byKind[kKindBox] = DrawBox;
    t.byKind[kKindCircle] = DrawCircle;
    t.byKind[kKindArc] = DrawArc;
    t.byKind[kKindPolygon] = DrawPolygon;
    t.byKind[kKindText] = DrawStaticText;
    t.byKind[kKindData] = DrawData;
    t.byKind[kKindGrid] = DrawGrid;
    t.gridPerColumn = DrawGrid_Ver5;
    t.byKind[kKindBig] = DrawBig;
    t.byKind[kKindLine2] = DrawLine2;
    t.byKind[kKindBox2] = DrawBox2;
    t.byKind[kKindCircle2] = DrawCircle2;
    t.byKind[kKindArc2] = DrawArc2;
    t.byKind[kKindPolygon2] = DrawPolygon2;
    t.byKind[kKindText2] = DrawStaticText2;
    t.byKind[kKindData2] = DrawData2;
    return t;
}

const DrawerTable& drawers() { return table(); }
// The override lasts as long as the object. Each one puts back the table it found, so nested
// overrides must end in the reverse order of their start.
DrawerOverride::DrawerOverride(const DrawerTable& replacement) : previous_(table()) { table() = replacement; }
DrawerOverride::~DrawerOverride() { table() = previous_; }

// Draws the current page. With no current slot nothing is drawn, yet the device is still set up
// and restored, and the result is 0 either way.
int drawAllObjects(EngineContext& ctx) {
    fillTextEnv(ctx);
    ctx.attrs.penWidth = 1;
    ctx.attrs.penStyle = 0;
    ctx.attrs.brushStyle = 0;
    const bool setUp = !skipsDeviceSetup(ctx.outputKind);
    if (setUp) setUpDevice(ctx);
    // These are stored after setUpDevice, which resets attrs and would wipe them.
    ctx.attrs.effectDpi = GetEffectDpi(ctx);
    ctx.attrs.effectZoom = GetEffectZoom(ctx);
    ctx.attrs.effectScale = ctx.attrs.effectDpi != 0 ? 144000 / ctx.attrs.effectDpi : 0;

    if (const PageSlot* slot = currentSlot(ctx)) {
        Walk walk(ctx, slot->page);
        // Both ways through the page share this step, so an entry gets the same filters and checks
        // whether the index or the plain loop reached it.
        const auto visit = [&](i32 i) {
            const u8* e = walk.at(kKindSeq, i);
            walk.entry(loadLE<i16>(e + offsetof(SeqEntry, kind)), loadLE<i32>(e + offsetof(SeqEntry, index)));
        };
        // A null index, because culling isn't allowed or none is to be had, falls back to the full
        // loop.
        const WalkIndex* index = culledThroughIndex(ctx) ? currentWalkIndex(ctx, *slot) : nullptr;
        if (index) {
            index->forEachMeeting(cullWindow(ctx), visit);
        } else {
            const i32 entries = entriesInUse(*slot);
            for (i32 i = 0; i < entries; ++i) {
                // The first entry not marked valid ends the page; entries after it are not looked
                // at.
                if (loadLE<i16>(walk.at(kKindSeq, i) + offsetof(SeqEntry, valid)) != 1) break;
                visit(i);
            }
        }
    }
    if (setUp) restoreDevice(ctx);
    ctx.directDraw = 1;
    return 0;
}

// Draws a single group outside the page walk. The new Walk starts with no groups marked, so a
// group drawn earlier is drawn again. No device set-up happens here, so the drawers use the state
// the context already has.
int GroupDraw(EngineContext& ctx, i32 group) {
    if (const PageSlot* slot = currentSlot(ctx)) {
        Walk walk(ctx, slot->page);
        walk.group(group);
    }
    return 0;
}

}  // namespace rpt::engine::render

using namespace rpt::engine;

RPT_EXPORT std::int32_t zevDrawAllObj(std::int32_t handle) {
    return withContextForDrawing(handle, [](EngineContext& ctx) { return render::drawAllObjects(ctx); });
}

RPT_EXPORT std::int32_t zevStartPage(std::int32_t handle) {
    return withContextForDrawing(handle, [](EngineContext& ctx) { return render::startPage(ctx); });
}

RPT_EXPORT std::int32_t zevEndPage(std::int32_t handle, std::int32_t) {
    return withContextForDrawing(handle, [](EngineContext& ctx) { return render::endPage(ctx); });
}
