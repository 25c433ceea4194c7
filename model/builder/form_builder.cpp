/*
 * Builds a form in memory by appending fixed-size records to byte arrays, one array per object
 * kind on a page, for writeFormFile to turn into a file. An object whose text, points or members
 * overflow one record takes a run of consecutive records, with its shared settings in the first. A
 * drawing call appends such a run, fills it and then adds an entry to the page's sequence list.
 * Objects go to the page added last, so addPage must come first. The returned references are
 * indexes within that page, and group uses them to replace its members' entries with its own.
 */
#include "form_builder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace rpt::model {

// addPage reads the version to decide whether to store a section height, so a later change through
// header() does not reach pages already added.
FormBuilder::FormBuilder(int version) {
    form_.header.version = static_cast<i16>(version);
    form_.header.drawingSetting = 1;
    form_.header.colorFlag = 1;
    form_.header.printMode = 0;
}

// A font's number is its position in the list: the first font gets 0, the second 1. Text calls
// take that number.
int FormBuilder::addFont(const char* face, bool trueType, u8 charSet, u8 pitchAndFamily) {
    FontEntry f{};
    f.number = static_cast<i16>(form_.fonts.size());
    f.trueType = trueType ? 1 : 0;
    setFixedText(f.faceName, face);
    // Measured on the stored name, so that the two fields agree. The length is in bytes: "ＭＳ 明朝"
    // in Shift-JIS gives 9, not 5.
    f.nameLength = static_cast<i16>(std::strlen(f.faceName));
    f.pitchAndFamily = pitchAndFamily;
    f.charSet = charSet;
    form_.fonts.push_back(f);
    return f.number;
}

// Keys and pages are separate lists matched by position, so both must grow together here.
PageData& FormBuilder::addPage(const std::string& key, i32 paperWidth, i32 paperHeight) {
    form_.pageKeys.push_back(key);
    PageData& p = form_.pages.emplace_back();
    auto& s = p.block.info.settings;
    s[kSetPaperSize] = 9;  // A4
    s[kSetPaperOrient] = 1;
    s[kSetPaperWidth] = paperWidth;
    s[kSetPaperHeight] = paperHeight;
    s[kSetDrawWidth] = paperWidth;
    s[kSetDrawHeight] = paperHeight;
    s[kSetGridPitchX] = s[kSetGridPitchY] = 14400;
    // For a section form the given height is the section's own height as well, and it is kept in
    // labelHeight.
    if (form_.header.version == kVersionSection) p.block.info.labelHeight = paperHeight;
    return p;
}

// Adds consecutive records of one kind at the end of the page's array and returns the first one
// with its index. With 2 records present and 3 requested, the count becomes 5, the array holds 5 *
// sizeof(R) bytes and the index is 2. New bytes are zero, so callers set just the fields that
// differ. Growing can move the array, so the pointer holds only until the next append of the same
// kind.
template <typename R>
std::pair<R*, i32> FormBuilder::appendChain(int kind, int records) {
    if (form_.pages.empty()) throw std::logic_error("no page");
    PageData& p = page();
    const i32 first = p.block.counts[kind];
    p.block.counts[kind] += records;
    p.records[kind].resize(static_cast<std::size_t>(p.block.counts[kind]) * sizeof(R));
    R* r = p.record<R>(kind, first);
    // Continuation records are marked valid too, not just the first of the run.
    for (int i = 0; i < records; ++i) r[i].head.valid = 1;
    return {r, first};
}

// Puts the object at the end of the page's sequence list. This grows the sequence array alone, so
// a caller's pointer into another kind's records stays good.
void FormBuilder::addSeq(const ObjectRef& ref) {
    PageData& p = page();
    const i32 at = p.block.counts[kKindSeq]++;
    p.records[kKindSeq].resize(static_cast<std::size_t>(p.block.counts[kKindSeq]) * sizeof(SeqEntry));
    SeqEntry* e = p.record<SeqEntry>(kKindSeq, at);
    e->valid = 1;
    e->kind = static_cast<i16>(ref.kind);
    e->index = ref.index;
}

ObjectRef FormBuilder::line(i32 x, i32 y, i32 dx, i32 dy, i32 width, i32 color) {
    auto [r, idx] = appendChain<Line2Record>(kKindLine2, 1);
    r->backMode = kBackTransparent;
    r->lineWidth = width;
    r->x = x; r->y = y; r->dx = dx; r->dy = dy;
    r->lineColor = color;
    r->backColor = 0xFFFFFF;
    InitObjectDefaults(r->ext, 0);
    ObjectRef ref{kKindLine2, idx};
    addSeq(ref);
    return ref;
}

ObjectRef FormBuilder::box(i32 x, i32 y, i32 w, i32 h, i16 fill, i32 width) {
    auto [r, idx] = appendChain<Box2Record>(kKindBox2, 1);
    r->backMode = kBackTransparent;
    r->fill = fill;
    r->lineWidth = width;
    r->x = x; r->y = y; r->width = w; r->height = h;
    r->backColor = 0xFFFFFF;
    r->lineJoin = 1;
    InitObjectDefaults(r->ext, 0);
    ObjectRef ref{kKindBox2, idx};
    addSeq(ref);
    return ref;
}

ObjectRef FormBuilder::circle(i32 x, i32 y, i32 w, i32 h, i16 fill) {
    auto [r, idx] = appendChain<Circle2Record>(kKindCircle2, 1);
    r->backMode = kBackTransparent;
    r->fill = fill;
    r->lineWidth = 65536 + 25;
    r->x = x; r->y = y; r->width = w; r->height = h;
    r->backColor = 0xFFFFFF;
    InitObjectDefaults(r->ext, 0);
    ObjectRef ref{kKindCircle2, idx};
    addSeq(ref);
    return ref;
}

ObjectRef FormBuilder::arc(i32 x, i32 y, i32 w, i32 h, i16 arcKind, std::pair<i32, i32> start,
                           std::pair<i32, i32> end) {
    auto [r, idx] = appendChain<Arc2Record>(kKindArc2, 1);
    r->backMode = kBackTransparent;
    r->arcKind = arcKind;
    r->lineWidth = 65536 + 25;
    r->x = x; r->y = y; r->width = w; r->height = h;
    r->startX = start.first; r->startY = start.second;
    r->endX = end.first; r->endY = end.second;
    r->backColor = 0xFFFFFF;
    InitObjectDefaults(r->ext, 0);
    ObjectRef ref{kKindArc2, idx};
    addSeq(ref);
    return ref;
}

ObjectRef FormBuilder::polygon(const std::vector<std::pair<i32, i32>>& pts, bool closed, bool bezier) {
    const int n = static_cast<int>(pts.size());
    auto [r, idx] = appendChain<Polygon2Record>(kKindPolygon2, polygonRecordCount(n));
    // The bounds start from the first point rather than from 0, which would stretch the box to the
    // origin. Points (100,200), (400,250) and (50,600) give x 50, y 200, width 350 and height 400.
    i32 minX = pts.empty() ? 0 : pts[0].first, maxX = minX, minY = pts.empty() ? 0 : pts[0].second, maxY = minY;
    for (auto [px, py] : pts) {
        minX = std::min(minX, px); maxX = std::max(maxX, px);
        minY = std::min(minY, py); maxY = std::max(maxY, py);
    }
    r->backMode = kBackTransparent;
    r->lineKind = bezier ? 0 : 1;
    r->closed = closed ? 1 : 0;
    r->lineWidth = 65536 + 25;
    r->x = minX; r->y = minY; r->width = maxX - minX; r->height = maxY - minY;
    r->pointCount = n;
    r->backColor = 0xFFFFFF;
    // Offsets are taken from point 0, not from the point before: the same three points are stored
    // as (100,200), (300,50) and (-50,400). The quotient picks the record and the remainder the
    // slot in it.
    for (int i = 0; i < n; ++i) {
        Polygon2Record& rec = r[i / kPolygonPointsPerRecord];
        const int at = i % kPolygonPointsPerRecord;
        rec.px[at] = i == 0 ? pts[0].first : pts[i].first - pts[0].first;
        rec.py[at] = i == 0 ? pts[0].second : pts[i].second - pts[0].second;
    }
    InitObjectDefaults(r->ext, 0);
    ObjectRef ref{kKindPolygon2, idx};
    addSeq(ref);
    return ref;
}

ObjectRef FormBuilder::addText2(int kind, i32 x, i32 y, i32 w, i32 h, const std::string& bytes, int font,
                                i16 size, bool utf16) {
    // Checked before anything is appended, so a text that is too long leaves the page unchanged.
    if (bytes.size() > static_cast<std::size_t>(kMaxChainText)) throw std::length_error("text too long");
    const int len = static_cast<int>(bytes.size());
    auto [r, idx] = appendChain<Text2Record>(kind, textRecordCount(len));
    r->backMode = kBackTransparent;
    r->fill = 1;
    r->widthRatio = 100;
    r->fontNumber = static_cast<i16>(font);
    r->fontSize = size;
    r->textLength = static_cast<i16>(len);
    r->linePitch = 128;
    r->charPitch = 128;
    r->columns = 1;
    r->lineDistance = 50;
    r->x = x; r->y = y; r->width = w; r->height = h;
    r->backColor = 0xFFFFFF;
    r->utf16 = utf16 ? 1 : 0;
    // The split goes by bytes, so a two-byte character may straddle two records; a reader has to
    // join the pieces before decoding.
    for (int i = 0; i < len; ++i) r[i / kTextBytesPerRecord].text[i % kTextBytesPerRecord] = bytes[i];
    InitObjectDefaults(r->ext, 1);
    ObjectRef ref{kind, idx};
    addSeq(ref);
    return ref;
}

ObjectRef FormBuilder::text(i32 x, i32 y, i32 w, i32 h, const std::string& t, int font, i16 size) {
    return addText2(kKindText2, x, y, w, h, t, font, size, false);
}

// Stores each unit low byte first, so U+8ACB becomes CB 8A. The text length is then in bytes,
// twice the number of units, and the length limit applies to that doubled figure.
ObjectRef FormBuilder::textUtf16(i32 x, i32 y, i32 w, i32 h, const std::u16string& t, int font, i16 size) {
    std::string bytes;
    for (char16_t c : t) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return addText2(kKindText2, x, y, w, h, bytes, font, size, true);
}

ObjectRef FormBuilder::dataField(i32 x, i32 y, i32 w, i32 h, const std::string& info, i16 fieldNumber, int font,
                                 i16 size) {
    ObjectRef ref = addText2(kKindData2, x, y, w, h, info, font, size, false);
    // addText2 returns a reference and no pointer, so the first record is looked up again by its
    // index.
    page().record<Text2Record>(kKindData2, ref.index)->fieldNumber = fieldNumber;
    return ref;
}

ObjectRef FormBuilder::grid(i32 x, i32 y, i32 w, i32 h, const std::string& info, i16 fieldNumber, i16 font) {
    if (info.size() > static_cast<std::size_t>(kMaxChainText)) throw std::length_error("grid text too long");
    const int len = static_cast<int>(info.size());
    auto [r, idx] = appendChain<GridRecord>(kKindGrid, gridRecordCount(len));
    r->textLength = static_cast<i16>(len);
    r->x = x; r->y = y; r->width = w; r->height = h;
    r->fieldNumber = fieldNumber;
    r->charPitch = 128;
    r->fontNumber = font;
    r->fontSize = 105;
    r->widthRatio = 100;
    r->backColor = 0xFFFFFF;
    for (int i = 0; i < len; ++i) r[i / kGridTextBytesPerRecord].text[i % kGridTextBytesPerRecord] = info[i];
    ObjectRef ref{kKindGrid, idx};
    addSeq(ref);
    return ref;
}

// The info string is stored as given, tabs included; its parts are not parsed or checked against
// the type here.
ObjectRef FormBuilder::big(i32 x, i32 y, i32 w, i32 h, BigObjectType type, const std::string& info,
                           i16 fieldNumber, bool fixed) {
    if (info.size() > static_cast<std::size_t>(kMaxChainText)) throw std::length_error("data too long");
    const int len = static_cast<int>(info.size());
    auto [r, idx] = appendChain<BigRecord>(kKindBig, bigRecordCount(len));
    r->x = x; r->y = y; r->width = w; r->height = h;
    r->fixed = fixed ? 1 : 0;
    r->type = type;
    r->fieldNumber = fieldNumber;
    r->dataLength = static_cast<i16>(len);
    for (int i = 0; i < len; ++i) r[i / kBigDataBytesPerRecord].data[i % kBigDataBytesPerRecord] = info[i];
    ObjectRef ref{kKindBig, idx};
    addSeq(ref);
    return ref;
}

// The references must come from the current page, since their indexes count within one page. The
// group's entry goes to the end of the list, so its members move behind objects added between them
// and this call. With seven entries of which two are grouped, five stay and the group becomes the
// sixth.
ObjectRef FormBuilder::group(const std::vector<ObjectRef>& members) {
    PageData& p = page();
    // Members leave the sequence list; the entries in use stay together at the front.
    std::vector<SeqEntry> kept;
    for (i32 i = 0; i < p.count(kKindSeq); ++i) {
        const SeqEntry e = *p.record<SeqEntry>(kKindSeq, i);
        const bool member = std::any_of(members.begin(), members.end(),
                                        [&](const ObjectRef& m) { return m.kind == e.kind && m.index == e.index; });
        if (!member) kept.push_back(e);
    }
    // Count and bytes are replaced together, because addSeq below uses the count as the position
    // of the group's entry.
    p.block.counts[kKindSeq] = static_cast<i32>(kept.size());
    p.records[kKindSeq].assign(reinterpret_cast<const u8*>(kept.data()),
                               reinterpret_cast<const u8*>(kept.data() + kept.size()));

    const int n = static_cast<int>(members.size());
    auto [g, idx] = appendChain<GroupRecord>(kKindGroup, groupRecordCount(n));
    g->memberCount = n;
    for (int i = 0; i < n; ++i) {
        GroupRecord& rec = g[i / kGroupMembersPerRecord];
        rec.memberKinds[i % kGroupMembersPerRecord] = static_cast<i16>(members[i].kind);
        rec.memberIndexes[i % kGroupMembersPerRecord] = members[i].index;
        // The member's type is known only at run time, so its first record is found by the kind's
        // structure size. The mark goes into that record alone, even when the member is a run of
        // several.
        u8* first = p.records[members[i].kind].data() +
                    static_cast<std::size_t>(members[i].index) * GetStructureSize(members[i].kind);
        storeLE<i16>(first + offsetof(RecordHead, groupMember), 1);
    }
    ObjectRef ref{kKindGroup, idx};
    addSeq(ref);
    return ref;
}

// Copies a finished record, or a whole run of them, without filling in any field, so the caller
// must have set the valid mark and the lengths.
ObjectRef FormBuilder::rawRecord(int kind, const void* record) {
    PageData& p = page();
    const int size = GetStructureSize(kind);
    // Sequence entries are refused because addSeq makes them; a size of 0 means the kind has no
    // record structure to copy.
    if (size == 0 || kind == kKindSeq) throw std::invalid_argument("kind");
    // The run's length is worked out from the record's own content, and that many records must lie
    // one after another at the given address.
    const int records = chainRecordCount(kind, record);
    const i32 idx = p.block.counts[kind];
    p.block.counts[kind] += records;
    const auto* b = static_cast<const u8*>(record);
    p.records[kind].insert(p.records[kind].end(), b, b + static_cast<std::size_t>(size) * records);
    ObjectRef ref{kind, idx};
    addSeq(ref);
    return ref;
}

}  // namespace rpt::model
