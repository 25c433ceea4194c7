// Writing the clip text of the selected objects.
#include <algorithm>
#include <charconv>
#include <climits>

#include "engine/edit/cliptext.h"
#include "engine/edit/page_view.h"
#include "engine/edit/selection.h"
#include "engine/render/fill.h"

namespace rpt::engine::edit {

using namespace rpt::model;

// Both breaks are swapped for control bytes so that an object's payload stays on one line of the
// text. The swap is one byte for one, so the length is unchanged and the payload may be counted
// before it, as text() does, or after it, as the grid case does.
void escapeBreaks(std::string& payload) {
    for (char& c : payload) {
        if (c == '\r') c = 0x06;
        else if (c == '\n') c = 0x07;
    }
}

void restoreBreaks(std::string& payload) {
    for (char& c : payload) {
        if (c == 0x06) c = '\r';
        else if (c == 0x07) c = '\n';
    }
}

// Writes each byte as two characters, high half first, each being '0' plus the half: 0x4A becomes
// "4:", since 10 gives the character after '9'. The output stays within '0' to '?', so it holds no
// comma, quote or line break and needs no escapeBreaks.
std::string nibbleEncode(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out.push_back(static_cast<char>('0' + (b >> 4)));
        out.push_back(static_cast<char>('0' + (b & 15)));
    }
    return out;
}

// Undoes nibbleEncode: "4:" gives (0x34 << 4) | 0x0A = 0x34A, and the mask to eight bits drops the
// 3 that came from the character code, leaving 0x4A. A last character without a partner is
// ignored.
std::string nibbleDecode(std::string_view chars) {
    std::string out;
    out.reserve(chars.size() / 2);
    for (std::size_t i = 0; i + 1 < chars.size(); i += 2) {
        const auto hi = static_cast<unsigned char>(chars[i]), lo = static_cast<unsigned char>(chars[i + 1]);
        out.push_back(static_cast<char>(((hi << 4) | (lo & 15)) & 0xFF));
    }
    return out;
}

namespace {

// The clip text reader refuses groups from the same depth on; raising only this limit would let a
// copy succeed that paste then rejects.
constexpr int kMaxGroupDepth = 64;  // nesting deeper than any designer makes; guards cyclic groups

// Appends one line's values, comma-separated.
class LineWriter {
public:
    explicit LineWriter(std::string& out) : out_(out) {}
    LineWriter& operator<<(std::int64_t v) {
        if (!first_) out_.push_back(',');
        first_ = false;
        // to_chars writes no terminating zero, hence the append up to r.ptr. The longest 64-bit
        // value takes 20 characters with its sign.
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, r.ptr);
        return *this;
    }
    // Fills the line up to the fixed number of values the reader demands: a kKindLine2 line gets
    // 15 values in object(), and the slots must bring it to the reader's 46.
    void effectSlots(int kind) {
        for (int i = 0; i < kEffectSlotCount; ++i) *this << ((kind == kKindLine2 && i == kEffectSlotCount - 1) ? 1 : 0);
    }
    // The bytes go out as given, so the caller escapes or encodes them first. Commas and quotes
    // may stay in them, because the reader takes the payload by its count and does not scan it for
    // separators.
    void payload(const std::string& bytes) {
        out_.push_back(',');
        out_.append(bytes);
    }
    void end() { out_.append("\r\n"); }

private:
    std::string& out_;
    bool first_ = true;
};

// The angle of a text written as its quadrant.
i32 angleQuadrant(i32 angle) {
    // Each range includes its lower bound: 44 gives 0, 45 gives 90, and 315 upward gives 0 again.
    if (angle < 45) return 0;
    if (angle < 135) return 90;
    if (angle < 225) return 180;
    if (angle < 315) return 270;
    return 0;
}

// Turns records into lines appended to out_. Page and output are held by reference and must
// outlive the writer; a group runs a second writer on the same page with a string of its own as
// output.
class ClipWriter {
public:
    ClipWriter(const PageData& page, std::string& out) : page_(page), out_(out) {}

    // Writes the object's line (and a group's members); false when its records are broken.
    // `written` counts the lines that stand for the object (0 for charts, which are not copied).
    bool object(int kind, i32 index, int depth, int& written) {
        written = 0;
        const u8* r = chainAt(page_, kind, index);
        if (!r) return false;
        LineWriter w(out_);
        // Shapes with only fixed values break out to the shared tail, which adds the effect slots;
        // the other cases finish their own line and return. The order of the values is the format
        // itself, since the reader finds them by position.
        switch (kind) {
        case kKindGroup: return group(r, index, depth, written);
        case kKindLine2: {
            const auto& l = *reinterpret_cast<const Line2Record*>(r);
            w << kind << l.x << l.y << l.dx << l.dy << l.lineWidth << l.backMode << l.lineColor << l.backColor
              << l.penStyle << l.lineCap << l.startArrowStyle << l.startArrowSize << l.endArrowStyle << l.endArrowSize;
            break;
        }
        case kKindBox2: {
            const auto& b = *reinterpret_cast<const Box2Record*>(r);
            w << kind << b.x << b.y << b.width << b.height << b.lineWidth << b.backMode << render::m_intfunSimplifyPattern(b.fill)
              << b.cornerRadius << b.roundCorners << b.foreColor << b.backColor << b.penStyle << b.lineCap
              << b.lineJoin;
            break;
        }
        case kKindCircle2: {
            const auto& c = *reinterpret_cast<const Circle2Record*>(r);
            w << kind << c.x << c.y << c.width << c.height << c.lineWidth << c.backMode << render::m_intfunSimplifyPattern(c.fill)
              << c.foreColor << c.backColor << c.penStyle << c.lineCap;
            break;
        }
        case kKindArc2: {
            const auto& a = *reinterpret_cast<const Arc2Record*>(r);
            w << kind << a.x << a.y << a.width << a.height << a.startX << a.startY << a.endX << a.endY << a.lineWidth
              << a.backMode << render::m_intfunSimplifyPattern(a.fill) << a.arcKind << a.foreColor << a.backColor << a.penStyle
              << a.lineCap << a.lineJoin;
            break;
        }
        case kKindPolygon2: return polygon(r, index, written);
        case kKindText2:
        case kKindData2: return text(kind, r, index, written);
        case kKindGrid: {
            const auto& g = *reinterpret_cast<const GridRecord*>(r);
            std::string payload = chainPayload(page_, kind, index);
            escapeBreaks(payload);
            w << kind << g.fontNumber << g.x << g.y << g.width << g.height << static_cast<i32>(payload.size())
              << g.fieldNumber << g.charPitch << g.bold << g.italic << g.fontSize << g.widthRatio << g.textColor
              << g.backColor;
            w.payload(payload);
            w.end();
            written = 1;
            return true;
        }
        case kKindBig: {
            const auto& b = *reinterpret_cast<const BigRecord*>(r);
            // Returning true with written still 0 leaves no line and does not fail the copy; an
            // enclosing group then leaves the chart out of its count.
            if (b.type == kBigChart) return true;
            std::string payload = chainPayload(page_, kind, index);
            escapeBreaks(payload);
            w << kind << b.x << b.y << b.width << b.height << static_cast<i32>(payload.size()) << b.fieldNumber
              << b.fixed << b.type;
            w.payload(payload);
            w.end();
            written = 1;
            return true;
        }
        default: return true;  // first-generation records are not copied
        }
        w.effectSlots(kind);
        w.end();
        written = 1;
        return true;
    }

private:
    bool group(const u8* r, i32 index, int depth, int& written) {
        if (depth >= kMaxGroupDepth) return false;
        const auto& head = *reinterpret_cast<const GroupRecord*>(r);
        // The members go into a text of their own first: the group's line counts the lines written.
        std::string members;
        ClipWriter inner(page_, members);
        i32 lines = 0;
        for (i32 i = 0; i < head.memberCount; ++i) {
            // Members run on into the group records after the head: member number
            // kGroupMembersPerRecord is slot 0 of record index + 1.
            const auto* g = reinterpret_cast<const GroupRecord*>(recordAt(page_, kKindGroup, index + i / kGroupMembersPerRecord));
            const int kind = g->memberKinds[i % kGroupMembersPerRecord];
            const i32 member = g->memberIndexes[i % kGroupMembersPerRecord];
            if (!isEditableKind(kind)) continue;  // a slot naming nothing copyable
            int n = 0;
            if (!inner.object(kind, member, depth + 1, n)) return false;
            lines += n;
        }
        LineWriter w(out_);
        w << kKindGroup << lines << head.x << head.y << head.width << head.height;
        w.end();
        out_.append(members);
        // A group counts as one line for its parent, although its members add more. A group
        // holding a line and a nested group of two declares 2, not 4, because the reader consumes
        // the nested group as one object.
        written = 1;
        return true;
    }

    bool polygon(const u8* r, i32 index, int& written) {
        const auto& p = *reinterpret_cast<const Polygon2Record*>(r);
        // A negative count is written as 0, so the number in the line agrees with the points that
        // follow it.
        const i32 n = std::max<i32>(p.pointCount, 0);
        LineWriter w(out_);
        w << kKindPolygon2 << p.x << p.y << p.width << p.height << p.lineKind << p.closed << p.lineWidth << p.backMode
          << render::m_intfunSimplifyPattern(p.fill) << p.foreColor << p.backColor << n << p.penStyle << p.lineCap << p.lineJoin
          << p.startArrowStyle << p.startArrowSize << p.endArrowStyle << p.endArrowSize;
        w.effectSlots(kKindPolygon2);
        for (i32 j = 0; j < n; ++j) {
            // Points also run on into the following records, but all stay on the polygon's own
            // line as x, y pairs.
            const auto* rec = reinterpret_cast<const Polygon2Record*>(recordAt(page_, kKindPolygon2, index + j / kPolygonPointsPerRecord));
            const int k = j % kPolygonPointsPerRecord;
            w << rec->px[k] << rec->py[k];
        }
        w.end();
        written = 1;
        return true;
    }

    bool text(int kind, const u8* r, i32 index, int& written) {
        const auto& t = *reinterpret_cast<const Text2Record*>(r);
        std::string payload = chainPayload(page_, kind, index);
        const bool nibbles = kind == kKindText2 && t.utf16 == 1;
        // Counts the raw bytes, before any encoding: 6 bytes are announced as 6 though
        // nibbleEncode makes 12 characters of them, and the reader doubles the count itself. It
        // must stay at index 28 of the line, where the reader looks for it.
        const auto count = static_cast<i32>(payload.size());
        if (nibbles) payload = nibbleEncode(payload);
        else escapeBreaks(payload);
        LineWriter w(out_);
        w << kind << t.fontNumber << t.backMode << 1 << t.align << t.widthRatio << angleQuadrant(t.rotation)
          << t.direction << t.fontSize << t.linePitch << t.charPitch << t.bold << t.italic << t.underline
          << t.strikeOut << t.kinsoku << t.wordWrap << t.lineFeed << t.outline << t.lineDistance << t.x << t.y
          << t.width << t.height << t.textColor << t.backColor << t.fineX << t.fineY << count;
        // The tails differ but both bring the line to the same length, the reader's 69 values: 8
        // values, the slots and the utf16 flag here, 9 values and the slots for kKindData2. The
        // flag must come last, at index 68, as it tells the reader to decode nibbles.
        if (kind == kKindText2) {
            w << t.indent << t.columns << t.columnGap << t.outlineWidth << t.outlineColor << t.outlinePenStyle
              << t.outlineCap << t.outlineJoin;
            w.effectSlots(kind);
            w << t.utf16;
        } else {
            w << t.fieldNumber << t.indent << t.columns << t.columnGap << t.outlineWidth << t.outlineColor
              << t.outlinePenStyle << t.outlineCap << t.outlineJoin;
            w.effectSlots(kind);
        }
        w.payload(payload);
        w.end();
        written = 1;
        return true;
    }

    const PageData& page_;
    std::string& out_;
};

}  // namespace

// Gives nullopt without a current page, with nothing selected, or as soon as one object fails, so
// a partly built text is not handed out.
std::optional<std::string> writeClipText(const EngineContext& ctx) {
    const PageSlot* slot = currentSlot(ctx);
    if (!slot || countSelected(ctx) == 0) return std::nullopt;
    const PageData& page = slot->page;
    // A box of zero width (one vertical line) is still written as it is.
    const Rect box = selectedExtent(ctx).value_or(Rect{});
    // Keeps each box value within 32 bits; a width of 3000000000 is written as 2147483647.
    auto clamp32 = [](std::int64_t v) { return std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX); };
    std::string text;
    LineWriter header(text);
    // Paste compares the window and page with its own to decide whether to shift the new objects,
    // and otherwise checks the width and height against the form area.
    header << kClipSignature << ctx.window << ctx.currentPage << clamp32(box.left) << clamp32(box.top)
           << clamp32(box.right - box.left) << clamp32(box.bottom - box.top);
    header.end();
    ClipWriter writer(page, text);
    const i32 n = recordCount(page, kKindSeq);
    for (i32 p = 0; p < n; ++p) {
        const SeqEntry* e = entryAt(page, p);
        // The first entry that is not valid ends the list; nothing behind it is looked at.
        if (e->valid != 1) break;
        if (!isEditableKind(e->kind)) continue;
        const u8* r = recordAt(page, e->kind, e->index);
        // Only the flag of the top-level object decides; the members of a selected group are
        // written with it whatever their own flags say.
        if (!r || !isSelected(r)) continue;
        int written = 0;
        if (!writer.object(e->kind, e->index, 0, written)) return std::nullopt;
    }
    return text;
}

}  // namespace rpt::engine::edit
