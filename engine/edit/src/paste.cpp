// Creating pasted objects: reservation of every record first (so that one undo step covers
// them), then creation in the order of the text with unique field names.
#include "engine/edit/paste.h"

#include <cstdlib>
#include <cstring>

#include "engine/create.h"
#include "engine/edit/page_view.h"
#include "engine/record_arrays.h"
#include "engine/services.h"

namespace rpt::engine::edit {

using namespace rpt::model;

// ---- Field names ------------------------------------------------------------------------------

FieldNames::FieldNames(const EngineContext& ctx) {
    // Walks the record arrays rather than the sequence entries, so the names of fields inside
    // groups count as taken too. Without a current page the set stays empty and nothing will
    // clash.
    const PageSlot* slot = currentSlot(ctx);
    if (!slot) return;
    for (int kind : {kKindData2, kKindGrid, kKindBig}) {
        const i32 n = recordCount(slot->page, kind);
        for (i32 i = 0; i < n; ++i) {
            const u8* r = recordAt(slot->page, kind, i);
            if (!isValid(r) || contentLength(kind, r) < 1) continue;
            // A big object with a nonzero fixed value is not counted as a named field; create()
            // follows the same rule when it registers what it has pasted.
            if (kind == kKindBig && loadLE<i16>(r + offsetof(BigRecord, fixed)) != 0) continue;
            // A name that could clash has at most 30 bytes, so its TAB lies within 31.
            add(chainPayload(slot->page, kind, i, kMaxFieldName + 1));
        }
    }
}

// The name is whatever stands before the first TAB. A definition without a TAB contributes no
// name.
void FieldNames::add(std::string_view definition) {
    const std::size_t tab = definition.find('\t');
    if (tab != std::string_view::npos) names_.emplace(definition.substr(0, tab));
}

// Counts up the number at the end of a name or, when there is none, appends "_2": "qty" gives
// "qty_2", "qty_2" gives "qty_3", "item99" gives "item100".
std::string nextFieldName(std::string_view name) {
    std::size_t digits = 0;
    // At most eight digits are taken as the number, and digits further left stay part of the text:
    // "a123456789" splits into "a1" and 23456789 and becomes "a123456790".
    while (digits < 8 && digits < name.size() && name[name.size() - 1 - digits] >= '0' &&
           name[name.size() - 1 - digits] <= '9')
        ++digits;
    std::string out(name.substr(0, name.size() - digits));
    if (digits == 0) {
        out += "_2";
    } else {
        std::uint64_t number = 0;
        for (char c : name.substr(name.size() - digits)) number = number * 10 + static_cast<std::uint64_t>(c - '0');
        std::string next = std::to_string(number + 1);
        // Keeps the width of a zero-padded number: "A009" has three digits, 9 + 1 is "10", and one
        // zero in front makes "A010".
        if (next.size() < digits) next.insert(0, digits - next.size(), '0');
        out += next;
    }
    // The cut can take off the very digits just added, so a name that already has full length may
    // come back unchanged. makeUnique() therefore limits its number of tries.
    if (out.size() > static_cast<std::size_t>(kMaxFieldName)) out.resize(kMaxFieldName);
    return out;
}

// Returns true only when the name was replaced. The new name is not registered here; the caller
// does that with add() once the object exists. Without a TAB the whole definition is treated as
// the name.
bool FieldNames::makeUnique(std::string& definition) const {
    const std::size_t tab = std::min(definition.find('\t'), definition.size());
    // Names beyond the limit are left as they are, because the constructor reads just enough of
    // each definition to find names within it.
    if (tab > static_cast<std::size_t>(kMaxFieldName)) return false;
    std::string name = definition.substr(0, tab);
    if (!contains(name)) return false;
    for (int tries = 0; contains(name); ++tries) {
        // Ends the search when the names stop changing or too many are taken, and settles for a
        // fixed name of four bytes.
        if (tries == kMaxRenameTries) {
            name = "$$$$";
            break;
        }
        name = nextFieldName(name);
    }
    definition.replace(0, tab, name);
    return true;
}

// ---- Group records ----------------------------------------------------------------------------

int reserveGroupRecords(EngineContext& ctx, i32 n, int mode) {
    // Returns how many records were marked: n for a group inside another group, n + 1 for a
    // top-level one because its sequence entry counts as well, or -1 on failure. The caller adds
    // these numbers up for the undo step, so they must match what was really marked.
    PageSlot* slot = currentSlot(ctx);
    if (!slot || n < 1) return -1;
    PageData& page = slot->page;
    // While a paste is being reserved, records marked for earlier objects still look free.
    // Skipping them keeps two objects from being given the same run.
    const bool skipMarked = mode != kModeCreate;
    i32 at = findFreeRun(page, kKindGroup, n, skipMarked);
    // The records must be adjacent, since members are later found by adding to the index of the
    // first one. If no run is long enough, the array grows by n and the search is repeated.
    if (at < 0) {
        if (!growRecords(page, kKindGroup, n)) return -1;
        at = findFreeRun(page, kKindGroup, n, skipMarked);
        if (at < 0) return -1;
    }
    for (i32 i = 0; i < n; ++i) markForStep(recordBytes(page, kKindGroup, at + i), kKindGroup, kSousaNew);
    if (mode == kModePasteMember) return n;
    // Only a top-level group needs a sequence entry; a member is reached through the records of
    // its group.
    return m_intfunSeqReserve(ctx) < 0 ? -1 : n + 1;
}

i32 fillGroupRecords(EngineContext& ctx, int mode, i32 m, i32 x, i32 y, i32 width, i32 height) {
    PageSlot* slot = currentSlot(ctx);
    if (!slot || m < 1) return -1;
    PageData& page = slot->page;
    const i32 n = groupRecordCount(m);
    // Marked records are accepted here, unlike during reservation, because the run set aside for
    // this group is marked but not yet in use.
    const i32 at = findFreeRun(page, kKindGroup, n, false);
    if (at < 0) return -1;
    const bool member = mode == kModePasteMember;
    // Checked before the first write, so a missing sequence entry leaves the group records
    // untouched.
    if (!member && (slot->seqLength < 0 || slot->seqLength >= recordCount(page, kKindSeq))) return -1;
    for (i32 i = 0; i < n; ++i) {
        auto* g = reinterpret_cast<GroupRecord*>(recordBytes(page, kKindGroup, at + i));
        // The mark set during reservation has to survive the clearing below, so it is kept aside
        // and put back.
        const EditMark mark = g->mark;
        // A reused record keeps nothing of the group it held before, member slots included.
        std::memset(static_cast<void*>(g), 0, sizeof *g);
        g->mark = mark;
        g->head.valid = 1;
        g->head.groupMember = member ? 1 : 0;
        // Only the outermost group becomes selected; its members are not flagged on their own.
        g->head.selected = member ? 0 : 1;
    }
    // The member count and the box live in the first record only. The following records of the run
    // just provide more member slots.
    auto* head = reinterpret_cast<GroupRecord*>(recordBytes(page, kKindGroup, at));
    head->memberCount = m;
    head->x = x;
    head->y = y;
    head->width = width;
    head->height = height;
    if (!member) {
        // The entry goes to the first position after those in use, and the length grows only once
        // the entry is complete.
        auto* e = reinterpret_cast<SeqEntry*>(recordBytes(page, kKindSeq, slot->seqLength));
        e->valid = 1;
        e->kind = kKindGroup;
        e->index = at;
        ++slot->seqLength;
    }
    return at;
}

// ---- Paste ------------------------------------------------------------------------------------

namespace {

// Rebuilds the attribute block from 31 consecutive values beginning at v[first]; the list must be
// at least that long, as nothing is checked here. For text, first is 37, so v[37] to v[67] are
// used and the next value, rtf, is v[68].
ExtAttrBlock effectsFrom(const std::vector<i32>& v, std::size_t first) {
    ExtAttrBlock e{};
    auto* b = reinterpret_cast<u8*>(&e);
    std::size_t k = first;
    auto byte = [&](int off) { b[off] = static_cast<u8>(v[k++]); };
    auto half = [&](int off) { storeLE<i16>(b + off, static_cast<i16>(v[k++])); };
    auto word = [&](int off) { storeLE<i32>(b + off, v[k++]); };
    // Each helper takes the next value from the list, so the order of these calls is the order of
    // the values in the line. Swapping two calls would put values at the wrong offsets without any
    // error.
    for (int off = 0; off < 12; ++off) byte(off);
    half(12), half(14), word(16), word(20);
    for (int off = 24; off < 28; ++off) byte(off);
    word(28), half(32), half(34), half(36), byte(38), byte(39), half(40), half(42), word(44), word(48), half(52);
    return e;
}

// Stands in for the effects that first-generation lines do not carry. Text and data fields pass 1
// as the variant, shapes pass 0.
ExtAttrBlock defaultEffects(int textVariant) {
    ExtAttrBlock e{};
    InitObjectDefaults(e, textVariant);
    return e;
}

// Values 1 to 28 of a text or data-field line, shared by both generations.
template <typename Info>
void textValues(Info& t, const ClipObject& o, i32 dx, i32 dy) {
    // Only the position is shifted. The sum is formed in 64 bits, since a signed 32-bit overflow
    // would be undefined behaviour, and is then cut back to 32.
    const auto& v = o.values;
    t.fontNumber = v[1], t.backMode = v[2], t.fill = v[3], t.align = v[4], t.widthRatio = v[5];
    t.rotation = v[6], t.direction = v[7], t.fontSize = v[8];
    t.linePitch = v[9], t.charPitch = v[10], t.bold = v[11], t.italic = v[12], t.underline = v[13];
    t.strikeOut = v[14], t.kinsoku = v[15], t.wordWrap = v[16], t.lineFeed = v[17], t.outline = v[18];
    t.lineDistance = v[19];
    t.x = static_cast<i32>(std::int64_t{v[20]} + dx), t.y = static_cast<i32>(std::int64_t{v[21]} + dy);
    t.width = v[22], t.height = v[23], t.textColor = v[24], t.backColor = v[25], t.fineX = v[26], t.fineY = v[27];
}

// What create() reports: the kind under which the object is now stored and its record index, where
// -1 means that nothing was made.
struct Made {
    int kind = 0;
    i32 index = -1;
};

// Pastes the objects of one document with a common shift. reserve() has to run for every object
// before the first create(), and both must go through the objects in the same order. The field
// names on the page are collected at construction and extended with each field created, so pasted
// fields are also kept distinct from one another.
class Paster {
public:
    Paster(EngineContext& ctx, i32 dx, i32 dy) : ctx_(ctx), names_(ctx), dx_(dx), dy_(dy) {}

    // The records (and entry) an object needs, reserved and marked; the number marked or <= 0.
    int reserve(const ClipObject& o, int mode) {
        const auto& v = o.values;
        const std::int64_t c = o.payloadCount;
        switch (o.kind) {
        case kKindGroup: {
            // The group's own records come first and then those of its members, which may be
            // groups themselves; create() works in the same order. One failure makes the whole
            // group fail.
            int total = reserveGroupRecords(ctx_, groupRecordCount(static_cast<i32>(o.members.size())), mode);
            if (total <= 0) return -1;
            for (const ClipObject& m : o.members) {
                const int r = reserve(m, kModePasteMember);
                if (r <= 0) return -1;
                total += r;
            }
            return total;
        }
        case kKindLine:
        case kKindLine2: return m_intfunLineReserve(ctx_, mode);
        case kKindBox:
        case kKindBox2: return m_intfunBoxReserve(ctx_, mode);
        case kKindCircle:
        case kKindCircle2: return m_intfunCircleReserve(ctx_, mode);
        case kKindArc:
        case kKindArc2: return m_intfunArcReserve(ctx_, mode);
        case kKindPolygon:
        case kKindPolygon2: return m_intfunPolygonReserve(ctx_, polygonRecordCount(v[12]), mode, 1);
        case kKindText:
        // Rounds up to whole records of 32 bytes: 32 bytes need (32 + 31) / 32 = 1 record, 33 need
        // 2.
        case kKindText2: return m_intfunTextReserve(ctx_, static_cast<i32>((c + 31) / 32), mode, 1);
        // Field objects keep four bytes of room for a longer name.
        case kKindData:
        // The extra four bytes can cost a record: 28 bytes still fit into one, as (28 + 4 + 31) /
        // 32 = 1, while 29 already take two. uniquePayload() relies on this room.
        case kKindData2: return m_intfunDataReserve(ctx_, static_cast<i32>((c + 4 + 31) / 32), mode, 1);
        // Same rule with 56 bytes to a record: 52 bytes need one record, 53 need two.
        case kKindGrid: return m_intfunGridReserve(ctx_, static_cast<i32>((c + 4 + 55) / 56), mode, 1);
        // Same rule with 70 bytes to a record: 66 bytes need one record, 67 need two.
        case kKindBig: return m_intfunBigReserve(ctx_, static_cast<i32>((c + 4 + 69) / 70), mode, 1);
        // Zero counts as a failure for the callers, so an unknown kind stops the paste before
        // anything is created.
        default: return 0;
        }
    }

    // Creates the object; index -1 when it could not be made.
    Made create(const ClipObject& o, int mode) {
        const auto& v = o.values;
        auto x = [&](i32 value) { return static_cast<i32>(std::int64_t{value} + dx_); };
        auto y = [&](i32 value) { return static_cast<i32>(std::int64_t{value} + dy_); };
        const bool second = o.kind >= kKindLine2;
        // First-generation shapes, texts and fields are reported under their second-generation
        // kind, which is 12 higher. Groups, grids and big objects keep their kind.
        Made made{o.kind < kKindGrid && o.kind > kKindGroup ? o.kind + 12 : o.kind, -1};
        switch (o.kind) {
        case kKindGroup: return group(o, mode);
        case kKindLine:
        case kKindLine2: {
            // The six zeros are the pen and arrow values that a first-generation line lacks; a
            // second-generation line fills them in from v[9] on.
            LineInfo l{x(v[1]), y(v[2]), v[3], v[4], v[5], v[6], v[7], v[8], 0, 0, 0, 0, 0, 0};
            if (second) {
                l.penStyle = static_cast<i16>(v[9]), l.lineCap = static_cast<i16>(v[10]);
                l.startArrowStyle = static_cast<i16>(v[11]), l.startArrowSize = static_cast<i16>(v[12]);
                l.endArrowStyle = static_cast<i16>(v[13]), l.endArrowSize = static_cast<i16>(v[14]);
            }
            made.index = m_intfunLineSet(ctx_, mode, l, second ? effectsFrom(v, 15) : defaultEffects(0));
            break;
        }
        case kKindBox:
        case kKindBox2: {
            BoxInfo b{x(v[1]), y(v[2]), v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], 0, 0, 0, 0};
            if (second) b.penStyle = static_cast<i16>(v[12]), b.lineCap = static_cast<i16>(v[13]), b.lineJoin = static_cast<i16>(v[14]);
            made.index = m_intfunBoxSet(ctx_, mode, b, second ? effectsFrom(v, 15) : defaultEffects(0));
            break;
        }
        case kKindCircle:
        case kKindCircle2: {
            CircleInfo c{x(v[1]), y(v[2]), v[3], v[4], v[5], v[6], v[7], v[8], v[9], 0, 0};
            if (second) c.penStyle = static_cast<i16>(v[10]), c.lineCap = static_cast<i16>(v[11]);
            made.index = m_intfunCircleSet(ctx_, mode, c, second ? effectsFrom(v, 12) : defaultEffects(0));
            break;
        }
        case kKindArc:
        case kKindArc2: {
            // The order differs from that of the line here: v[12] goes in ahead of v[9] to v[11].
            ArcInfo a{x(v[1]), y(v[2]), v[3], v[4], v[5], v[6], v[7], v[8], v[12], v[9], v[10], v[11], v[13], v[14],
                      0, 0, 0, 0};
            if (second) a.penStyle = static_cast<i16>(v[15]), a.lineCap = static_cast<i16>(v[16]), a.lineJoin = static_cast<i16>(v[17]);
            made.index = m_intfunArcSet(ctx_, mode, a, second ? effectsFrom(v, 18) : defaultEffects(0));
            break;
        }
        case kKindPolygon:
        case kKindPolygon2: {
            // Old lines hold their attributes one value earlier.
            const std::size_t a = second ? 5 : 4;
            // Only these seven attributes move between the generations; the point count is v[12]
            // in both.
            PolygonInfo p{v[a], v[a + 1], v[a + 2], v[a + 3], v[a + 4], v[a + 5], v[a + 6], 0, 0, 0, 0, 0, 0, 0, 0};
            if (second) {
                p.penStyle = static_cast<i16>(v[13]), p.lineCap = static_cast<i16>(v[14]), p.lineJoin = static_cast<i16>(v[15]);
                p.startArrowStyle = static_cast<i16>(v[16]), p.startArrowSize = static_cast<i16>(v[17]);
                p.endArrowStyle = static_cast<i16>(v[18]), p.endArrowSize = static_cast<i16>(v[19]);
            }
            std::string points;
            for (i32 value : o.points) {
                if (!points.empty()) points.push_back(',');
                points += std::to_string(value);
            }
            // The set call below is given no points, so they must be loaded first, as
            // comma-separated text and with the shift applied. If loading fails, the index stays
            // -1.
            if (m_intfunPolygonWorkLoad(ctx_, v[12], points.c_str(), dx_, dy_, p.lineKind, p.closed) != 0) break;
            made.index = m_intfunPolygonSet(ctx_, mode, p, second ? effectsFrom(v, 20) : defaultEffects(0), kNoEntry);
            break;
        }
        case kKindText:
        case kKindText2: {
            TextInfo t{};
            textValues(t, o, dx_, dy_);
            t.textLength = static_cast<i32>(o.payload.size());
            if (second) {
                t.indent = v[29], t.columns = v[30], t.columnGap = v[31];
                t.outlineWidth = static_cast<i16>(v[32]), t.outlineColor = v[33];
                t.outlinePenStyle = static_cast<i16>(v[34]), t.outlineCap = static_cast<i16>(v[35]);
                t.outlineJoin = static_cast<i16>(v[36]);
                t.rtf = static_cast<i16>(v[68]);
            } else {
                // A negative v[28] says that a first-generation line goes on with indent, columns
                // and gap. Otherwise those values are not read, and the text gets one column
                // without indent or gap.
                const bool extended = v[28] < 0;
                t.indent = extended ? v[29] : 0, t.columns = extended ? v[30] : 1, t.columnGap = extended ? v[31] : 0;
            }
            const auto* bytes = reinterpret_cast<const u8*>(o.payload.data());
            made.index = m_intfunTextSet(ctx_, mode, t, second ? effectsFrom(v, 37) : defaultEffects(1),
                                         o.payload.data(), bytes, kNoEntry);
            break;
        }
        case kKindData:
        case kKindData2: {
            DataInfo d{};
            textValues(d, o, dx_, dy_);
            // The field number takes position 29, so the values after it sit one place later than
            // in a text line: indent is v[30] instead of v[29], and the effects begin at 38
            // instead of 37.
            d.fieldNumber = v[29];
            if (second) {
                d.indent = v[30], d.columns = v[31], d.columnGap = v[32];
                d.outlineWidth = static_cast<i16>(v[33]), d.outlineColor = v[34];
                d.outlinePenStyle = static_cast<i16>(v[35]), d.outlineCap = static_cast<i16>(v[36]);
                d.outlineJoin = static_cast<i16>(v[37]);
            } else {
                const bool extended = v[28] < 0;
                d.indent = extended ? v[30] : 0, d.columns = extended ? v[31] : 1, d.columnGap = extended ? v[32] : 0;
            }
            std::string payload = uniquePayload(o);
            if (payload.empty()) break;
            // The length is taken after renaming, because a changed name can make the definition
            // longer or shorter.
            d.textLength = static_cast<i32>(payload.size());
            made.index = m_intfunDataSet(ctx_, mode, d, second ? effectsFrom(v, 38) : defaultEffects(1),
                                         payload.c_str(), kNoEntry);
            // Registered at once so that the next copy in the same paste sees it: with "qty"
            // already on the page, two pasted copies become "qty_2" and "qty_3".
            if (made.index >= 0) names_.add(payload);
            break;
        }
        case kKindGrid: {
            std::string payload = uniquePayload(o);
            if (payload.empty()) break;
            // The sixth argument is the length of the renamed payload; v[6] from the line is not
            // used.
            const GridValues g{x(v[2]), y(v[3]), v[4],  v[5],  static_cast<i32>(payload.size()), v[7], v[8], v[9],
                               v[10],   v[1],    v[11], v[12], v[13], v[14]};
            made.index = m_intfunGridSet(ctx_, mode, g, payload.c_str(), kNoEntry);
            if (made.index >= 0) names_.add(payload);
            break;
        }
        case kKindBig: {
            std::string payload = uniquePayload(o);
            if (payload.empty()) break;
            const BigValues b{x(v[1]), y(v[2]), v[3], v[4], v[7], v[8], static_cast<i32>(payload.size()), v[6]};
            made.index = m_intfunBigSet(ctx_, mode, b, payload.c_str(), kNoEntry);
            if (made.index >= 0 && b.fixed == 0) names_.add(payload);
            break;
        }
        default: break;
        }
        return made;
    }

private:
    // The payload with its field name made unique; empty when the longer name would not fit the
    // records reserved for it.
    std::string uniquePayload(const ClipObject& o) {
        std::string payload = o.payload;
        names_.makeUnique(payload);
        // Four more bytes is the room that reserve() planned for. Anything longer could need one
        // record more than was reserved, so the object is given up instead.
        if (payload.size() > o.payload.size() + 4 || payload.size() > static_cast<std::size_t>(kMaxChainText)) return {};
        return payload;
    }

    Made group(const ClipObject& o, int mode) {
        const auto& v = o.values;
        const i32 m = static_cast<i32>(o.members.size());
        const i32 head = fillGroupRecords(ctx_, mode, m, static_cast<i32>(std::int64_t{v[2]} + dx_),
                                          static_cast<i32>(std::int64_t{v[3]} + dy_), v[4], v[5]);
        if (head < 0) return {kKindGroup, -1};
        PageSlot* slot = currentSlot(ctx_);
        for (i32 j = 0; j < m; ++j) {
            const Made member = create(o.members[static_cast<std::size_t>(j)], kModePasteMember);
            // Members made so far stay where they are; undoing them is left to pasteDocument(),
            // which steps back when it keeps a log.
            if (member.index < 0) return {kKindGroup, -1};
            // Creating members never moves the group's records, but the array may have grown.
            auto* g = reinterpret_cast<GroupRecord*>(recordAt(slot->page, kKindGroup, head + j / kGroupMembersPerRecord));
            if (!g) return {kKindGroup, -1};
            // The kind comes from create(), not from the clipboard object, so a first-generation
            // member is entered under its second-generation kind.
            g->memberKinds[j % kGroupMembersPerRecord] = static_cast<i16>(member.kind);
            g->memberIndexes[j % kGroupMembersPerRecord] = member.index;
        }
        return {kKindGroup, head};
    }

    EngineContext& ctx_;
    FieldNames names_;
    i32 dx_, dy_;
};

}  // namespace

// Works in four steps: reserve everything, save the state before, create everything, save the
// state after. Returns the number of selected objects, -9 when the first save reports that code,
// or -1 for other failures.
i32 pasteDocument(EngineContext& ctx, const ClipDocument& doc, bool log, i32 dx, i32 dy) {
    Paster paster(ctx, dx, dy);
    i32 total = 0;
    for (const ClipObject& o : doc.objects) {
        // The reservation modes tell top-level objects from members, whereas creation uses
        // kModeCreate at the top level.
        const int r = paster.reserve(o, kModePasteTop);
        if (r <= 0) return -1;
        total += r;
    }
    if (log) {
        // Must come after the last reservation, when the total is known, and before the first
        // create() changes a record.
        const int rc = m_intfunSousaSaveBefore(ctx, total, total);
        if (rc == -9) return -9;
        if (rc != 0) return -1;
    }
    for (const ClipObject& o : doc.objects) {
        const Made made = paster.create(o, kModeCreate);
        if (made.index < 0) {
            if (log) m_intfunUndoStepBack(ctx, total);
            return -1;
        }
        // Adds to the existing count, so objects selected before the call are part of the result
        // unless the caller cleared the selection. Kind and index end up describing the last
        // object pasted.
        ++ctx.selection.count;
        ctx.selection.kind = made.kind;
        ctx.selection.index = made.index;
    }
    if (log && m_intfunSousaSaveAfter(ctx, total) != 0) return -1;
    return ctx.selection.count;
}

}  // namespace rpt::engine::edit
