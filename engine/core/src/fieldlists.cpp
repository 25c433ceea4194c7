// Field-name lists, numbering, unique names and the two text listings of the current page.
#include "engine/field_lists.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "engine/export_guard.h"
#include "engine/field_text.h"
#include "engine/zev_fields.h"

namespace rpt::engine {

namespace {

using model::Data2Record;

constexpr int kBadArgument = -2;
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr u8 kCheckFieldWrap = 11;  // data fields whose word-wrap byte is 11 or more are check fields
constexpr std::int64_t kScatterChart = 6;

// Writes into a caller's buffer of `capacity` bytes (the terminator included), never past it.
class BoundedOut {
public:
    // One byte of the capacity is set aside for the zero. Even a capacity of 0 leaves finish()
    // writing one byte, so the buffer needs at least that byte.
    BoundedOut(char* buffer, std::int64_t capacity) : buffer_(buffer), room_(std::max<std::int64_t>(capacity - 1, 0)) {}
    void put(std::string_view s) {
        // What does not fit is cut: with a capacity of 6, the name Item takes 4 of the 5 bytes and
        // a following CR LF leaves only its CR.
        const std::int64_t n = std::min<std::int64_t>(static_cast<std::int64_t>(s.size()), room_ - used_);
        if (n <= 0) return;
        std::memcpy(buffer_ + used_, s.data(), static_cast<std::size_t>(n));
        used_ += n;
    }
    bool full() const { return used_ >= room_; }
    // Nothing is terminated before this call, so each path that has written must end with it.
    void finish() { buffer_[used_] = '\0'; }

private:
    char* buffer_;
    std::int64_t room_;
    std::int64_t used_ = 0;
};

// The view points into the string passed in. A temporary from fieldName() lasts only to the end of
// the full expression, so a cut name used later needs its string held in a local.
std::string_view cut(std::string_view name) { return name.substr(0, kFieldNameMax); }

// Any code other than kSeparatorTab gives CR LF, the longer of the two, which is why the length
// functions count 2 bytes per separator.
std::string_view separatorOf(int code) { return code == kSeparatorTab ? "\t" : "\r\n"; }

// Lets the spreadsheet walk and its sizing skip one unreadable object and go on;
// fieldInfoGetString() instead gives up when memory runs out.
std::optional<std::string> readText(const PageData& page, int kind, i32 index) {
    try {
        return chainText(page, kind, index);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

char typeLetter(const PageData& page, const FieldObject& f) {
    switch (f.kind) {
        case model::kKindData2: {
            // The record is used without a null test because the object comes from fieldObjects(),
            // which admits only records that isFirstRecord() has found present.
            const u8* rec = recordAt(page, f.kind, f.index);
            return rec[offsetof(Data2Record, wordWrap)] >= kCheckFieldWrap ? '6' : '1';
        }
        case model::kKindGrid: return '2';
        default:
            switch (bigType(page, f.index)) {
                case model::kBigBarcode: return '3';
                case model::kBigImage: return '4';
                case model::kBigChart: return '5';
                default: return '0';  // a big object of no known type
            }
    }
}

// ---- Spreadsheet-style listing ----------------------------------------------------------------

// Receives the entries of the listing in order.
class SsSink {
public:
    virtual ~SsSink() = default;
    // One entry: prefix, name, separator.
    virtual void entry(std::string_view prefix, std::string_view name) = 0;
    // A block of cells: head text, then for every row 1..rows and column 0..columns-1 the name and
    // the cell reference, each cell after the first preceded by `letter` (0: none).
    virtual void cells(std::string_view head, char letter, std::string_view name, std::int64_t columns,
                       std::int64_t rows) = 0;
};

// Bytes of the letters of columns 0 .. columns-1 and of the digits of rows 1 .. rows.
std::int64_t letterBytes(std::int64_t columns) {
    // Columns are taken in blocks of equal letter width: 26 with one letter, 676 with two, and so
    // on. For 30 columns this gives 26 * 1 + 4 * 2 = 34. The widths must follow cellReference().
    std::int64_t total = 0, start = 0, width = 1, span = 26;
    while (start < columns) {
        total += (std::min(columns, start + span) - start) * width;
        start += span;
        span *= 26;
        ++width;
    }
    return total;
}

std::int64_t digitBytes(std::int64_t rows) {
    // For 12 rows, 9 one-digit and 3 two-digit numbers give 9 + 6 = 15; no rows give 0.
    std::int64_t total = 0, first = 1, width = 1;
    while (first <= rows) {
        const std::int64_t last = std::min(rows, first * 10 - 1);
        total += (last - first + 1) * width;
        first *= 10;
        ++width;
    }
    return total;
}

// Counts what SsWriter would write for the same calls. Any change to the text of an entry or a
// cell has to be made in both classes, or the buffer size stops matching the listing.
class SsMeasure final : public SsSink {
public:
    explicit SsMeasure(std::int64_t separatorBytes) : sep_(separatorBytes) {}
    void entry(std::string_view prefix, std::string_view name) override {
        add(static_cast<std::int64_t>(prefix.size() + name.size()) + sep_);
        ++entries_;
    }
    void cells(std::string_view head, char letter, std::string_view name, std::int64_t columns,
               std::int64_t rows) override {
        add(static_cast<std::int64_t>(head.size()));
        // The head counts even when there are no cells, since SsWriter puts it out before its
        // loops.
        if (columns <= 0 || rows <= 0) return;
        const std::int64_t count = columns * rows;  // both below 2^31
        // Rejecting the block here keeps the products below small enough for 64 bits; once set,
        // tooBig_ stays set and makes bytes() give -1.
        if (count > kIntMax) {
            tooBig_ = true;
            return;
        }
        // Name Tbl, 3 columns, 12 rows, a 2-byte separator and a letter: 36 cells of 3 + 2 + 2 = 7
        // bytes give 252, column letters 12 * 3 = 36, row digits 3 * 15 = 45, and 35 letters
        // precede all cells but the first. With the head 2(3,12) of 7 bytes the sum is 375.
        const std::int64_t perCell = static_cast<std::int64_t>(name.size()) + 2 + sep_;  // name "(" ")" separator
        add(count * perCell + rows * letterBytes(columns) + columns * digitBytes(rows) + (letter ? count - 1 : 0));
        entries_ += count;
    }
    // The bytes, or -1 when they do not fit an int.
    std::int64_t bytes() const { return tooBig_ || bytes_ > kIntMax - 1 ? -1 : bytes_; }
    std::int64_t entries() const { return entries_; }

private:
    void add(std::int64_t n) {
        // The sum is held at the limit once it passes it, so that further blocks cannot make it
        // overflow.
        bytes_ += n;
        if (bytes_ > kIntMax) tooBig_ = true, bytes_ = kIntMax;
    }
    std::int64_t sep_;
    std::int64_t bytes_ = 0;
    std::int64_t entries_ = 0;
    bool tooBig_ = false;
};

class SsWriter final : public SsSink {
public:
    SsWriter(BoundedOut& out, std::string_view separator) : out_(out), sep_(separator) {}
    void entry(std::string_view prefix, std::string_view name) override {
        out_.put(prefix);
        out_.put(name);
        out_.put(sep_);
    }
    void cells(std::string_view head, char letter, std::string_view name, std::int64_t columns,
               std::int64_t rows) override {
        out_.put(head);
        bool first = true;
        // Cells go row by row. Two columns and one row with head 2(2,1), letter 6 and name Tbl
        // give 2(2,1)Tbl(A1), then 6Tbl(B1), each followed by the separator. Testing full() ends
        // the loops early when no more can be stored.
        for (std::int64_t j = 1; j <= rows && !out_.full(); ++j) {
            for (std::int64_t i = 0; i < columns && !out_.full(); ++i) {
                if (letter && !first) out_.put(std::string_view(&letter, 1));
                first = false;
                out_.put(name);
                out_.put(cellReference(j, i));
                out_.put(sep_);
            }
        }
    }

private:
    BoundedOut& out_;
    std::string_view sep_;
};

std::string countsText(char type, std::int64_t a, std::int64_t b) {
    return std::string(1, type) + "(" + std::to_string(a) + "," + std::to_string(b) + ")";
}

// The chart's items per series and series count as the listings read them.
void chartShape(const Words& w, std::int64_t& perSeries, std::int64_t& series) {
    // A scatter chart is listed as a single cell, whatever its text says about series.
    if (w.number(1) == kScatterChart) {
        perSeries = series = 1;
        return;
    }
    // The word positions are those of chartWord(). An item count below 1 is raised to 1, but the
    // series count is passed on as it is, so 0 series lead to a head without cells.
    const std::int64_t b = w.at(13) == "V7" ? 37 : 13;
    series = w.number(b);
    perSeries = std::max<std::int64_t>(w.number(b + 7 * series + 1), 1);
}

// Walks the listing in field-number order.
void ssWalk(const PageData& page, bool typeFlag, SsSink& sink) {
    // The order rests on effectiveNumber(), whose results renumberFields() does not change, so a
    // measurement taken before renumbering still fits the listing written after it.
    const std::vector<FieldObject> fields = fieldsByNumber(page);
    std::optional<i16> gridsSkipped;  // a grid without cells ends the grids of its number
    for (const FieldObject& f : fields) {
        const std::string full = fieldName(page, f.kind, f.index);
        const std::string_view name = cut(full);
        if (f.kind == model::kKindData2) {
            // Calculated fields are left out here, while fieldNameGetSorted() keeps them and,
            // outside mode 1, marks them with a star.
            if (!isCalculatedField(page, f.index)) sink.entry(typeFlag ? "1" : "", name);
            continue;
        }
        if (f.kind == model::kKindGrid) {
            const i16 number = effectiveNumber(page, f);
            // Equal numbers lie together in the sorted list, so one remembered number is enough.
            // If the first grid numbered 2 has no rows, further grids numbered 2 are skipped,
            // while grids numbered 3 are listed again.
            if (gridsSkipped == number) continue;
            const auto text = readText(page, f.kind, f.index);
            // Unreadable text drops this grid alone and does not end the grids of its number.
            if (!text) continue;
            const Words w(*text);
            const std::int64_t columns = w.number(1), rows = w.number(2);
            if (columns < 1 || rows < 1) {
                gridsSkipped = number;
                continue;
            }
            sink.cells(typeFlag ? countsText('2', columns, rows) : "", typeFlag ? '6' : 0, name, columns, rows);
            continue;
        }
        switch (bigType(page, f.index)) {
            case model::kBigChart: {
                const auto text = readText(page, f.kind, f.index);
                if (!text) break;
                std::int64_t perSeries = 0, series = 0;
                chartShape(Words(*text), perSeries, series);
                // Items per series become the columns and the series become the rows, so 3 items
                // in 2 series run from (A1) to (C2).
                sink.cells(typeFlag ? countsText('5', perSeries, series) : "", typeFlag ? '7' : 0, name, perSeries,
                           series);
                break;
            }
            case model::kBigBarcode: sink.entry(typeFlag ? "3" : "", name); break;
            case model::kBigImage: sink.entry(typeFlag ? "4" : "", name); break;
            default: break;
        }
    }
}

// The designer's own sizing of the listing: name + 2 per entry, (name + 8) per cell + 10 per
// grid or chart, in array order, counting stopping at the first grid without cells.
std::int64_t ssDesignerSize(const PageData& page) {
    // ssFieldNameLength() takes the larger of this and the measured length, so this sum can raise
    // the reported size but never lower it.
    std::int64_t total = 0;
    bool gridsStopped = false;
    for (const FieldObject& f : fieldObjects(page)) {
        const std::int64_t name = static_cast<std::int64_t>(cut(fieldName(page, f.kind, f.index)).size());
        // -1 marks an object that is no block of cells; a chart with no series has 0 cells and
        // still adds the fixed 10 bytes.
        std::int64_t cells = -1;
        if (f.kind == model::kKindData2) {
            if (!isCalculatedField(page, f.index)) total += name + 2;
        } else if (f.kind == model::kKindGrid) {
            if (gridsStopped) continue;
            const auto text = readText(page, f.kind, f.index);
            if (!text) continue;
            const Words w(*text);
            if (w.number(1) < 1 || w.number(2) < 1) {
                gridsStopped = true;
                continue;
            }
            cells = w.number(1) * w.number(2);
        } else if (bigType(page, f.index) == model::kBigChart) {
            const auto text = readText(page, f.kind, f.index);
            if (!text) continue;
            std::int64_t perSeries = 0, series = 0;
            chartShape(Words(*text), perSeries, series);
            cells = perSeries * std::max<std::int64_t>(series, 0);
        } else if (bigType(page, f.index) == model::kBigBarcode || bigType(page, f.index) == model::kBigImage) {
            total += name + 2;
        }
        // A name of 3 bytes and 36 cells give (3 + 8) * 36 + 10 = 406. Limiting the cells first
        // keeps the product within 64 bits.
        if (cells >= 0) total += (name + 8) * std::min(cells, kIntMax) + 10;
        if (total > kIntMax) return kIntMax;
    }
    return total;
}

// ---- Field information listing ----------------------------------------------------------------

bool listedBig(const PageData& page, i32 index, i16 type) {
    return isFirstRecord(page, model::kKindBig, index) && bigFixed(page, index) == 0 && bigType(page, index) == type;
}

std::string_view barcodeName(std::int64_t type) {
    switch (type) {
        case 1: return "JAN13";
        case 2: return "JAN8";
        case 3: return "CODE39";
        case 4: return "NW7";
        case 5: return "ITF";
        default: return "";
    }
}

// Chart kinds in Shift-JIS: bar, column, pie, radar, area, scatter, line.
std::string_view chartName(std::int64_t type) {
    // The escapes fix the output bytes, whatever encoding the source is compiled in.
    switch (type) {
        case 1: return "\x89\xA1\x96\x5F";
        case 2: return "\x8F\x63\x96\x5F";
        case 3: return "\x89\x7E";
        case 4: return "\x83\x8C\x81\x5B\x83\x5F\x81\x5B";
        case 5: return "\x96\xCA";
        case 6: return "\x8E\x55\x95\x7A\x90\x7D";
        case 7: return "\x90\xDC\x82\xEA\x90\xFC";
        default: return "";
    }
}

void infoLine(BoundedOut& out, std::string_view tag, std::string_view name) {
    // Leaves the line open after the second TAB; the caller adds its own part and the CR LF.
    out.put(tag);
    out.put("\t");
    out.put(cut(name));
    out.put("\t");
}

// This is also the order of the blocks in the information listing, because fieldInfoGetString()
// loops over the types outside and the objects inside.
const i16 kListedBigTypes[] = {model::kBigBarcode, model::kBigImage, model::kBigChart};

}  // namespace

// ---- Name lists --------------------------------------------------------------------------------

int fieldNameLength(const EngineContext& ctx) {
    const PageData* page = currentPageData(ctx);
    if (!page) return 0;
    // The zero that fieldNameGetString() adds is not counted: 3 fields give 3 * kNameSlot, and the
    // buffer needs one byte more.
    const std::int64_t n = static_cast<std::int64_t>(fieldObjects(*page).size());
    return static_cast<int>(std::min(n * kNameSlot, kIntMax));
}

int fieldNameGetString(const EngineContext& ctx, char* buffer) {
    if (!buffer) return kBadArgument;
    const PageData* page = currentPageData(ctx);
    std::size_t at = 0;
    if (page) {
        for (const FieldObject& f : fieldObjects(*page)) {
            // The zeroed slot pads short names. No separator is written, so a reader has to step
            // by kNameSlot.
            char slot[kNameSlot + 1] = {};
            const std::string name = fieldName(*page, f.kind, f.index);
            const std::string_view shown = cut(name);
            std::memcpy(slot, shown.data(), shown.size());
            std::memcpy(buffer + at, slot, sizeof slot);  // the next slot covers the zero
            at += kNameSlot;
        }
    }
    buffer[at] = '\0';
    return 0;
}

int fieldNameGetSorted(EngineContext& ctx, char* buffer, int mode) {
    if (!buffer) return kBadArgument;
    PageData* page = currentPageData(ctx);
    if (!page) {
        // Mode 1 writes nothing when there is no page or no field, so the buffer keeps its old
        // content; other modes store an empty string.
        if (mode != 1) buffer[0] = '\0';
        return 0;
    }
    // Reading the sorted list also changes the page: numbers out of range are stored as 0 before
    // sorting.
    renumberFields(*page);
    const std::vector<FieldObject> fields = fieldsByNumber(*page);
    // In mode 1 the entries do not overlap. In the other layout the last entry reaches one byte
    // past its slot, so the buffer needs that byte beyond kNameSlot per field.
    const std::size_t step = mode == 1 ? kTypedNameSlot : kNameSlot;
    if (fields.empty() && mode != 1) buffer[0] = '\0';
    std::size_t at = 0;
    for (const FieldObject& f : fields) {
        char entry[kTypedNameSlot] = {};
        std::size_t used = 0;
        if (mode == 1)
            entry[used++] = typeLetter(*page, f);
        else if (f.kind == model::kKindData2 && isCalculatedField(*page, f.index))
            entry[used++] = '*';
        const std::string name = fieldName(*page, f.kind, f.index);
        const std::string_view shown = cut(name);
        std::memcpy(entry + used, shown.data(), shown.size());
        // Whole entries: in the 30-byte layout the next entry covers the 31st byte.
        std::memcpy(buffer + at, entry, sizeof entry);
        at += step;
    }
    return 0;
}

int fieldNameSetSorted(EngineContext& ctx, const char* list) {
    if (!list) return kBadArgument;
    PageData* page = currentPageData(ctx);
    if (!page) return 0;
    // The first field object of each name, looked up once per listed name.
    std::unordered_map<std::string, FieldObject> byName;
    // emplace keeps the first object of a repeated name, so later ones are not numbered from the
    // list. Names are matched in full here, not cut to the length the lists show.
    for (const FieldObject& f : fieldObjects(*page)) byName.emplace(fieldName(*page, f.kind, f.index), f);
    const std::string_view all(list);
    std::size_t start = 0;
    // An item's place in the list is its number, and unknown names use up theirs: A, X, B with X
    // unknown gives A 1 and B 3. A name listed twice ends with the later place, fields not listed
    // keep their number, and the bound on k lets the cast to i16 keep the value.
    for (std::int64_t k = 1; start < all.size() && k <= std::numeric_limits<i16>::max(); ++k) {
        // Without a further TAB the item runs to the end of the list; start then lands past the
        // end and closes the loop.
        const std::size_t tab = std::min(all.find('\t', start), all.size());
        const std::string_view item = all.substr(start, tab - start);
        if (item.empty()) break;  // the list ends at its first empty item
        const auto it = byName.find(std::string(item));
        if (it != byName.end()) setFieldNumber(*page, it->second, static_cast<i16>(k));
        start = tab + 1;
    }
    return 0;
}

int nextFieldNo(EngineContext& ctx) {
    PageData* page = currentPageData(ctx);
    if (!page) return 0;
    renumberFields(*page);
    // With out-of-range numbers already cleared, the stored ones can be compared directly.
    // Starting at -1 gives 0 for a page without fields, 1 when all are unnumbered, and 8 when the
    // largest number is 7.
    int largest = -1;
    for (const FieldObject& f : fieldObjects(*page)) largest = std::max<int>(largest, fieldNumber(*page, f));
    return largest + 1;
}

void incrementFieldName(std::string& name) {
    constexpr std::size_t kMaxDigits = 8;
    std::size_t digits = 0;
    // At most 8 trailing digits are counted up, so A123456789 becomes A123456790 with its leading
    // 1 left alone. Item has none and becomes Item_2, which in turn becomes Item_3.
    while (digits < kMaxDigits && digits < name.size() && name[name.size() - 1 - digits] >= '0' &&
           name[name.size() - 1 - digits] <= '9')
        ++digits;
    if (digits == 0) {
        name += "_2";
    } else {
        const std::size_t at = name.size() - digits;
        const std::int64_t next = parseNumber(std::string_view(name).substr(at)) + 1;
        std::string number = std::to_string(next);
        // Puts back leading zeros lost in the conversion: 007 gives 8, padded to 008. A number may
        // also grow, from 99 to 100.
        if (number.size() < digits) number.insert(0, digits - number.size(), '0');
        name.replace(at, digits, number);
    }
    // A name already at the limit loses the appended _2 again and comes back unchanged, which is
    // one reason why makeUniqueFieldName() has to limit its tries.
    if (name.size() > static_cast<std::size_t>(kFieldNameMax)) name.resize(kFieldNameMax);
}

namespace {

// A field object whose text has a TAB right after the name's length and the name before it.
bool nameTaken(const PageData& page, const std::vector<FieldObject>& fields, std::string_view name) {
    for (const FieldObject& f : fields) {
        const std::string_view share = firstShare(page, f.kind, f.index);
        // The length test comes first so that the byte at name.size() exists. The TAB test keeps
        // Item from clashing with a field named Item_2, whose text merely begins with it.
        if (share.size() > name.size() && share[name.size()] == '\t' && share.substr(0, name.size()) == name)
            return true;
    }
    return false;
}

}  // namespace

int makeUniqueFieldName(const EngineContext& ctx, bool wholeName, std::string& text) {
    std::size_t nameLength = text.size();
    // Without wholeName, text is a whole definition: the part before its first TAB is the name,
    // and the rest is kept. A name that is too long is left alone and reported as 0.
    if (!wholeName) {
        nameLength = static_cast<std::size_t>(getTabPointer(text.data(), text.size()));
        if (nameLength > static_cast<std::size_t>(kFieldNameMax)) return 0;
    }
    const PageData* page = currentPageData(ctx);
    if (!page) return 0;
    // One list serves all tries, since the loop does not change the page. It leaves out
    // first-generation data fields, so their names do not count as taken.
    const std::vector<FieldObject> fields = fieldObjects(*page);
    std::string name = text.substr(0, nameLength);
    int clashes = 0;
    while (nameTaken(*page, fields, name)) {
        if (++clashes >= kUniqueNameTries) {
            name = kGaveUpName;
            break;
        }
        incrementFieldName(name);
    }
    // 0 tells the caller that text is unchanged, 1 that its name was replaced.
    if (clashes == 0) return 0;
    text.replace(0, nameLength, name);
    return 1;
}

int nextFieldName(const EngineContext& ctx, const char* proposed, char* buffer) {
    if (!proposed || !buffer) return kBadArgument;
    // The buffer holds a name and its zero: a longer proposal is cut before it is made unique.
    std::string name(proposed, ::strnlen(proposed, kFieldNameMax));
    // The result can be ignored, because name holds the answer whether or not it was changed.
    makeUniqueFieldName(ctx, true, name);
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return static_cast<int>(name.size());
}

std::string cellReference(std::int64_t row, std::int64_t column) {
    // For column 27, c starts at 28: 27 % 26 = 1 gives B, then c becomes 1 and gives A, so row 4
    // reads (AB4). A negative column counts as 0.
    std::string letters;
    // Columns count as in a spreadsheet: A..Z, then AA..ZZ (26 is AA), then AAA and on.
    for (std::int64_t c = std::max<std::int64_t>(column, 0) + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return "(" + letters + std::to_string(row) + ")";
}

// ---- Spreadsheet-style listings ----------------------------------------------------------------

std::int64_t ssFieldNameLength(const EngineContext& ctx, std::int32_t* count) {
    const PageData* page = currentPageData(ctx);
    SsMeasure widest(2);  // CR LF and type letters: the longest form of the listing
    // Measuring the longest form gives one size that covers both separators and both settings of
    // the type flag.
    if (page) ssWalk(*page, true, widest);
    // The count is stored even when the length turns out too large and -1 is returned; a null
    // count is allowed.
    if (count) *count = static_cast<std::int32_t>(std::min(widest.entries(), kIntMax));
    if (widest.bytes() < 0) return -1;
    return std::max(widest.bytes(), page ? ssDesignerSize(*page) : 0);
}

int ssFieldNameGetString(EngineContext& ctx, char* buffer, int separator, int typeFlag) {
    if (!buffer) return kBadArgument;
    PageData* page = currentPageData(ctx);
    if (!page) {
        buffer[0] = '\0';
        return 0;
    }
    renumberFields(*page);
    // The length is worked out again here rather than taken from the caller, so the buffer must
    // hold ssFieldNameLength() plus one byte. When it is too large, -1 is returned and the buffer
    // stays untouched.
    const std::int64_t size = ssFieldNameLength(ctx, nullptr);
    if (size < 0) return -1;
    BoundedOut out(buffer, size + 1);
    SsWriter writer(out, separatorOf(separator));
    ssWalk(*page, typeFlag != 0, writer);
    out.finish();
    return 0;
}

std::int64_t ssTextFieldNameLength(const EngineContext& ctx, std::int32_t* count) {
    const PageData* page = currentPageData(ctx);
    std::int64_t total = 0, fields = 0;
    if (page) {
        for (const FieldObject& f : fieldObjects(*page)) {
            // Only second-generation data fields are listed, calculated ones included, so this
            // count can exceed the text entries that ssWalk() produces.
            if (f.kind != model::kKindData2) continue;
            total += static_cast<std::int64_t>(cut(fieldName(*page, f.kind, f.index)).size()) + 2;
            ++fields;
        }
    }
    if (count) *count = static_cast<std::int32_t>(std::min(fields, kIntMax));
    return std::min(total, kIntMax - 1);
}

int ssTextFieldNameGetString(EngineContext& ctx, char* buffer, int separator) {
    if (!buffer) return kBadArgument;
    PageData* page = currentPageData(ctx);
    if (page) renumberFields(*page);
    // Without a page the length is 0 and the capacity 1, so finish() stores just the zero.
    BoundedOut out(buffer, ssTextFieldNameLength(ctx, nullptr) + 1);
    if (page) {
        for (const FieldObject& f : fieldsByNumber(*page)) {
            if (f.kind != model::kKindData2) continue;
            out.put(cut(fieldName(*page, f.kind, f.index)));
            out.put(separatorOf(separator));
        }
    }
    out.finish();
    return 0;
}

// ---- Field information listing ----------------------------------------------------------------

std::int64_t fieldInfoLength(const EngineContext& ctx) {
    // Each object is estimated as its whole definition text plus a fixed share for the tag, TABs
    // and line end; without a page the base alone is returned.
    constexpr std::int64_t kBase = 60, kPerObject = 10;
    const PageData* page = currentPageData(ctx);
    std::int64_t total = kBase;
    if (!page) return total;
    for (int kind : {model::kKindData, model::kKindData2, model::kKindGrid}) {
        const i32 n = recordCount(*page, kind);
        for (i32 i = 0; i < n; ++i)
            if (isFirstRecord(*page, kind, i)) total += chainLength(*page, kind, i) + kPerObject;
    }
    const i32 bigs = recordCount(*page, model::kKindBig);
    for (i32 i = 0; i < bigs; ++i)
        for (i16 type : kListedBigTypes)
            if (listedBig(*page, i, type)) total += chainLength(*page, model::kKindBig, i) + kPerObject;
    // Halving the limit lets fieldInfoGetString() double this length and still stay within an int.
    return std::min(total, (kIntMax - 1) / 2);
}

int fieldInfoGetString(const EngineContext& ctx, char* buffer) {
    if (!buffer) return kBadArgument;
    const PageData* page = currentPageData(ctx);
    // The writer allows itself twice the reported length plus the zero, so a caller's buffer must
    // be that large, not just fieldInfoLength() bytes.
    BoundedOut out(buffer, 2 * fieldInfoLength(ctx) + 1);
    try {
        if (page) {
            // Unlike the name lists, this listing also shows first-generation data fields, and it
            // follows array order within each kind instead of the field numbers.
            for (int kind : {model::kKindData, model::kKindData2}) {
                const i32 n = recordCount(*page, kind);
                for (i32 i = 0; i < n; ++i) {
                    if (!isFirstRecord(*page, kind, i)) continue;
                    infoLine(out, "TEXT", fieldName(*page, kind, i));
                    out.put(editFormatOf(*page, kind, i));
                    out.put("\r\n");
                }
            }
            const i32 grids = recordCount(*page, model::kKindGrid);
            for (i32 i = 0; i < grids; ++i) {
                if (!isFirstRecord(*page, model::kKindGrid, i)) continue;
                const std::string text = chainText(*page, model::kKindGrid, i);
                const Words w(text);
                infoLine(out, "GRID", fieldName(*page, model::kKindGrid, i));
                out.put("COLUMN=");
                out.put(w.at(1));
                out.put("\tROW=");
                out.put(w.at(2));
                // Columns past the text's last word would add only empty words.
                const std::int64_t columns = std::min(w.number(1), w.size());
                for (std::int64_t c = 0; c < columns && !out.full(); ++c) {
                    out.put("\t");
                    // Column descriptions take 5 words each from word 3 on, and the first word of
                    // each is shown: word 3 for the first column, 8 for the second, 13 for the
                    // third.
                    out.put(w.at(3 + 5 * c));
                }
                out.put("\r\n");
            }
            const i32 bigs = recordCount(*page, model::kKindBig);
            for (i16 type : kListedBigTypes) {
                for (i32 i = 0; i < bigs; ++i) {
                    if (!listedBig(*page, i, type)) continue;
                    const std::string name = fieldName(*page, model::kKindBig, i);
                    if (type == model::kBigBarcode) {
                        infoLine(out, "BARCODE", name);
                        out.put(barcodeName(Words(chainText(*page, model::kKindBig, i)).number(1)));
                    } else if (type == model::kBigImage) {
                        infoLine(out, "IMAGE", name);
                    } else {
                        infoLine(out, "GRAPH", name);
                        out.put(chartName(Words(chainText(*page, model::kKindBig, i)).number(1)));
                    }
                    out.put("\r\n");
                }
            }
        }
    } catch (const std::bad_alloc&) {
        // The lines written so far are terminated, so the buffer holds a readable partial listing
        // although the result is -1.
        out.finish();
        return -1;
    }
    out.finish();
    return 0;
}

}  // namespace rpt::engine

// ---- Exports -----------------------------------------------------------------------------------

using namespace rpt::engine;

namespace {

// The length functions hold their results at or below kIntMax, so the cast loses nothing.
std::int32_t asResult(std::int64_t v) { return static_cast<std::int32_t>(v); }  // callers keep v in range

}  // namespace

RPT_EXPORT std::int32_t zevFieldNameGetLength(std::int32_t handle) {
    return withContext(handle, [&](EngineContext& ctx) { return fieldNameLength(ctx); });
}

RPT_EXPORT std::int32_t zevFieldNameGetString(std::int32_t handle, char* buffer) {
    return withContext(handle, [&](EngineContext& ctx) { return fieldNameGetString(ctx, buffer); });
}

// In mode 1 the buffer needs kTypedNameSlot bytes per field, which is more than
// zevFieldNameGetLength() reports.
RPT_EXPORT std::int32_t zevFieldNameGetSorted(std::int32_t handle, char* buffer, std::int32_t mode) {
    return withContext(handle, [&](EngineContext& ctx) { return fieldNameGetSorted(ctx, buffer, mode); });
}

RPT_EXPORT std::int32_t zevFieldNameSetSorted(std::int32_t handle, const char* list) {
    return withContext(handle, [&](EngineContext& ctx) { return fieldNameSetSorted(ctx, list); });
}

RPT_EXPORT std::int32_t zevGetNextFieldNo(std::int32_t handle) {
    return withContext(handle, [&](EngineContext& ctx) { return nextFieldNo(ctx); });
}

RPT_EXPORT std::int32_t zevGetNextFieldName(std::int32_t handle, const char* proposed, char* buffer) {
    return withContext(handle, [&](EngineContext& ctx) { return nextFieldName(ctx, proposed, buffer); });
}

// The buffer for zevSSFieldNameGetString() must be one byte longer than this result, which leaves
// out the closing zero; -1 means that the listing is too long.
RPT_EXPORT std::int32_t zevSSFieldNameGetLength(std::int32_t handle, std::int32_t* count) {
    return withContext(handle, [&](EngineContext& ctx) { return asResult(ssFieldNameLength(ctx, count)); });
}

RPT_EXPORT std::int32_t zevSSFieldNameGetString(std::int32_t handle, char* buffer, std::int32_t separator,
                                                std::int32_t typeFlag) {
    return withContext(handle,
                       [&](EngineContext& ctx) { return ssFieldNameGetString(ctx, buffer, separator, typeFlag); });
}

RPT_EXPORT std::int32_t zevSSTextFieldNameGetLength(std::int32_t handle, std::int32_t* count) {
    return withContext(handle, [&](EngineContext& ctx) { return asResult(ssTextFieldNameLength(ctx, count)); });
}

// The last argument has no effect: this listing carries no type letters.
RPT_EXPORT std::int32_t zevSSTextFieldNameGetString(std::int32_t handle, char* buffer, std::int32_t separator,
                                                    std::int32_t /*unused*/) {
    return withContext(handle, [&](EngineContext& ctx) { return ssTextFieldNameGetString(ctx, buffer, separator); });
}

RPT_EXPORT std::int32_t zevFieldInfoGetLength(std::int32_t handle) {
    return withContext(handle, [&](EngineContext& ctx) { return asResult(fieldInfoLength(ctx)); });
}

// The buffer must hold twice the result of zevFieldInfoGetLength() plus one byte, as that is the
// bound the writer uses.
RPT_EXPORT std::int32_t zevFieldInfoGetString(std::int32_t handle, char* buffer) {
    return withContext(handle, [&](EngineContext& ctx) { return fieldInfoGetString(ctx, buffer); });
}
