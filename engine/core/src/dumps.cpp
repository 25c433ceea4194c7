// Debug listings of a context put on the clipboard: the records of the current page and the
// entries of the undo log.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/export_guard.h"
#include "engine/record_arrays.h"
#include "engine/services.h"
#include "engine/zev_settings.h"
#include "platform/services.h"

using namespace rpt::engine;
using namespace rpt::model;
using std::int32_t;

namespace {

// Turns engine records into lines of text and puts the whole text on the clipboard. Each listing
// export creates a Listing, lets listPage or listUndo append to it, and returns the clipboard's
// answer, so nothing reaches the clipboard before the listing is complete. The third export makes
// no listing and returns a single number of the undo log. The listings and the queries only read
// the context.
constexpr std::size_t kLineBufferBytes = 65535;

// Builds a listing line by line; a line that does not fit the line buffer is cut there.
class Listing {
public:
    // The arguments go to snprintf unchecked, so each must have exactly the type its format letter
    // asks for. That is why callers widen i32 values with long{} for %ld and pass 16-bit values
    // for %hd.
    template <typename... Args>
    void line(const char* format, Args... args) {
        // snprintf returns the length the full line would have had, not what it wrote. A line of
        // 70000 characters therefore returns 70000 while the buffer holds 65534 and the
        // terminator, hence the cap; a negative result marks a format error and adds nothing.
        const int n = std::snprintf(buffer_, sizeof buffer_, format, args...);
        if (n > 0) text_.append(buffer_, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer_ - 1));
    }
    // Hands the text to the clipboard; 0, or -1 when the clipboard refuses it.
    int toClipboard() const {
        // The platform may have no clipboard function installed; that counts as a refusal too.
        auto& set = rpt::platform::services().setClipboardText;
        return set && set(text_) ? 0 : -1;
    }

private:
    // The size of this buffer is the reason the exports create a Listing on the heap and not on
    // the stack.
    char buffer_[kLineBufferBytes];
    std::string text_;
};

// A first-generation record keeps its line style only as a negative width.
long penStyleOf(i32 lineWidth) { return lineWidth < 0 ? -static_cast<long>(lineWidth) : 0; }

// Lists the sequence first, then groups, lines, boxes and texts, each in array order. Sequence
// entries are printed even when not valid, while records of the other kinds are skipped when valid
// is 0; the printed index stays the array index, so gaps in the numbers show the free records.
void listPage(Listing& out, const PageSlot& slot) {
    const PageData& page = slot.page;
    // seqLength is kept apart from the array, so the smaller of the two keeps the loop inside the
    // records that exist.
    const i32 seqCount = std::min(slot.seqLength, recordCount(page, kKindSeq));
    for (i32 i = 0; i < seqCount; ++i) {
        const auto* e = reinterpret_cast<const SeqEntry*>(recordBytes(page, kKindSeq, i));
        out.line("SEQ %ld valid=%hd obj=%hd nptr=%ld sF=%hd sS=%hd\r\n", long{i}, e->valid, e->kind, long{e->index},
                 static_cast<short>(e->stepFlag), e->opCode);
    }
    for (i32 i = 0; i < recordCount(page, kKindGroup); ++i) {
        const auto* g = reinterpret_cast<const GroupRecord*>(recordBytes(page, kKindGroup, i));
        if (g->head.valid == 0) continue;
        // The six member slots are printed whatever memberCount says, so slots past the count show
        // what they happen to hold.
        out.line("GRP %ld valid=%hd group=%hd select=%hd sF=%hd sS=%hd num=%ld sx=%ld sy=%ld width=%ld height=%ld "
                 "o0=%hd n0=%ld o1=%hd n1=%ld o2=%hd n2=%ld o3=%hd n3=%ld o4=%hd n4=%ld o5=%hd n5=%ld\r\n",
                 long{i}, g->head.valid, g->head.groupMember, g->head.selected, static_cast<short>(g->mark.stepFlag),
                 g->mark.opCode, long{g->memberCount}, long{g->x}, long{g->y}, long{g->width}, long{g->height},
                 g->memberKinds[0], long{g->memberIndexes[0]}, g->memberKinds[1], long{g->memberIndexes[1]},
                 g->memberKinds[2], long{g->memberIndexes[2]}, g->memberKinds[3], long{g->memberIndexes[3]},
                 g->memberKinds[4], long{g->memberIndexes[4]}, g->memberKinds[5], long{g->memberIndexes[5]});
    }
    for (i32 i = 0; i < recordCount(page, kKindLine); ++i) {
        const auto* l = reinterpret_cast<const LineRecord*>(recordBytes(page, kKindLine, i));
        if (l->head.valid == 0) continue;
        // For a line, width and height are the differences dx and dy to its other end. lstyle
        // comes from the same field as lwidth: a stored width of -2 prints as lstyle=2 and
        // lwidth=-2, a width of 3 as lstyle=0.
        out.line("LIN %ld valid=%hd group=%hd select=%hd lstyle=%ld bmode=%hd sF=%hd sS=%hd lwidth=%ld sx=%ld sy=%ld "
                 "width=%ld height=%ld fc=%ld bc=%ld\r\n",
                 long{i}, l->head.valid, l->head.groupMember, l->head.selected, penStyleOf(l->lineWidth), l->backMode,
                 static_cast<short>(l->mark.stepFlag), l->mark.opCode, long{l->lineWidth}, long{l->x}, long{l->y},
                 long{l->dx}, long{l->dy}, long{l->lineColor}, long{l->backColor});
    }
    for (i32 i = 0; i < recordCount(page, kKindBox); ++i) {
        const auto* b = reinterpret_cast<const BoxRecord*>(recordBytes(page, kKindBox, i));
        if (b->head.valid == 0) continue;
        out.line("BOX %ld valid=%hd group=%hd select=%hd lstyle=%ld bmode=%hd fpat=%hd sF=%hd sS=%hd lwidth=%ld "
                 "sx=%ld sy=%ld width=%ld height=%ld fc=%ld bc=%ld round=%ld corners=%hd\r\n",
                 long{i}, b->head.valid, b->head.groupMember, b->head.selected, penStyleOf(b->lineWidth), b->backMode,
                 b->fill, static_cast<short>(b->mark.stepFlag), b->mark.opCode, long{b->lineWidth}, long{b->x},
                 long{b->y}, long{b->width}, long{b->height}, long{b->foreColor}, long{b->backColor},
                 long{b->cornerRadius}, b->roundCorners);
    }
    for (i32 i = 0; i < recordCount(page, kKindText); ++i) {
        const auto* t = reinterpret_cast<const TextRecord*>(recordBytes(page, kKindText, i));
        if (t->head.valid == 0) continue;
        // Only the length kept in the record is printed, not the characters.
        out.line("TEXT %ld valid=%hd group=%hd select=%hd sF=%hd sS=%hd sx=%ld sy=%ld width=%ld height=%ld fc=%ld "
                 "bc=%ld textLen=%hd\r\n",
                 long{i}, t->head.valid, t->head.groupMember, t->head.selected, static_cast<short>(t->mark.stepFlag),
                 t->mark.opCode, long{t->x}, long{t->y}, long{t->width}, long{t->height}, long{t->textColor},
                 long{t->backColor}, t->textLength);
    }
}

void listUndo(Listing& out, const EngineContext& ctx) {
    const UndoBuffer& u = ctx.undo;
    // The division counts whole entries only, so an incomplete one at the end of the ring is never
    // read.
    const std::size_t held = u.ring.size() / kUndoEntryBytes;
    // Entries come in storage order from the start of the ring, not in order of age; the no= value
    // is the number stored in the entry itself.
    for (i32 i = 0; i < u.inUse && static_cast<std::size_t>(i) < held; ++i) {
        const u8* e = u.ring.data() + static_cast<std::size_t>(i) * kUndoEntryBytes;
        // An entry starts with four little-endian 32-bit numbers, at byte offsets 0, 4, 8 and 12.
        out.line("UNDO %ld no=%ld sousa=%ld obj=%ld ptr=%ld\r\n", long{i}, long{rpt::loadLE<i32>(e)},
                 long{rpt::loadLE<i32>(e + 4)}, long{rpt::loadLE<i32>(e + 8)}, long{rpt::loadLE<i32>(e + 12)});
    }
}

}  // namespace

RPT_EXPORT int32_t zevDbgPrintObj(int32_t handle) {
    return withContext(handle, [&](EngineContext& ctx) {
        auto out = std::make_unique<Listing>();
        // Without a current page the listing stays empty, but it is still sent to the clipboard.
        if (const PageSlot* slot = currentSlot(ctx)) listPage(*out, *slot);
        return out->toClipboard();
    });
}

RPT_EXPORT int32_t zevDbgPrintUndo(int32_t handle) {
    return withContext(handle, [&](EngineContext& ctx) {
        auto out = std::make_unique<Listing>();
        listUndo(*out, ctx);
        return out->toClipboard();
    });
}

RPT_EXPORT int32_t zevDbgUndoGet(int32_t handle, int32_t selector) {
    return withContext(handle, [&](EngineContext& ctx) {
        switch (selector) {
            case 0: return ctx.undo.inUse;
            case 1: return ctx.undo.writePos;
            case 2: return ctx.undo.endPos;
            // An unknown selector gives -1 and is not treated as a failure of the call.
            default: return -1;
        }
    });
}
