// Reading the loaded page's fields: definition texts, lookups by name, stored values, and the
// per-page overrides of data fields and grid cells.
#include <algorithm>
#include <cstring>

#include "model/records.h"
#include "report/fieldvalues.h"
#include "text/sj2uni.h"
#include "text/uni2sj.h"

namespace rpt::report {
namespace {

using namespace rpt::model;

constexpr int kNameScan = 32;  // a field name ends at a TAB within the first 32 bytes

// Gives the position of a kind's name index in the slot's fields.names. findBigField uses position
// 2 directly, so the number for kKindBig has to be the same in both places. The result -1 makes
// the lookups below report no match.
int nameIndexSlot(int kind) {
    switch (kind) {
        case kKindData: return 0;
        case kKindGrid: return 1;
        case kKindBig: return 2;
        case kKindData2: return 3;
        default: return -1;
    }
}

// Where a kind keeps its definition text: length field, text field and bytes per record.
struct TextLayout {
    std::size_t lengthOffset;
    std::size_t textOffset;
    int perRecord;
};

// Returns false for a kind without definition text and leaves out as it was. The four kinds listed
// here are the same four that nameIndexSlot accepts, and buildNameIndex relies on that when it
// ignores the result.
bool textLayoutOf(int kind, TextLayout& out) {
    switch (kind) {
        case kKindData:
        case kKindData2:
            out = {offsetof(Text2Record, textLength), offsetof(Text2Record, text), kTextBytesPerRecord};
            return true;
        case kKindGrid:
            out = {offsetof(GridRecord, textLength), offsetof(GridRecord, text), kGridTextBytesPerRecord};
            return true;
        case kKindBig:
            out = {offsetof(BigRecord, dataLength), offsetof(BigRecord, data), kBigDataBytesPerRecord};
            return true;
        default: return false;
    }
}

// Returns a pointer into the page's own record bytes, or nullptr when the index is outside the
// table. The pointer holds only while that byte vector is not resized or replaced.
const u8* recordBytes(const RuntimeJob& job, int kind, std::int32_t index) {
    const PageData& page = job.slot().page;
    if (kind < 0 || kind >= kKindCount || index < 0 || index >= page.count(kind)) return nullptr;
    const std::size_t size = static_cast<std::size_t>(GetStructureSize(kind));
    const std::size_t at = static_cast<std::size_t>(index) * size;
    // The count and the stored bytes are checked separately, since a table may hold fewer bytes
    // than its count promises. A structure size of 0 would put all indexes at offset 0.
    if (size == 0 || at + size > page.records[kind].size()) return nullptr;
    return page.records[kind].data() + at;
}

i16 recordValid(const u8* rec) { return loadLE<i16>(rec + offsetof(RecordHead, valid)); }

// Scans the table in ascending order, so the list under a repeated name starts with the lowest
// record index. Records whose valid mark is not 1 or whose text length is not positive get no
// entry.
void buildNameIndex(const RuntimeJob& job, int kind, FieldNameIndex& index) {
    index.byName.clear();
    const i32 count = job.slot().count(kind);
    TextLayout layout{};
    textLayoutOf(kind, layout);
    for (i32 i = 0; i < count; ++i) {
        const u8* rec = recordBytes(job, kind, i);
        if (!rec || recordValid(rec) != 1 || loadLE<i16>(rec + layout.lengthOffset) <= 0) continue;
        // The name lies in the first 32 bytes, which may continue into the next record.
        const std::string head = definitionText(job, kind, i).substr(0, kNameScan);
        const int n = getTabPointer(head.data(), head.size());
        // Position 0 stands for a missing TAB as well as for an empty name, and neither is
        // indexed. A text that begins with "Total" and a TAB gives 5, so its key is "Total".
        if (n <= 0) continue;
        index.byName[head.substr(0, static_cast<std::size_t>(n))].push_back(i);
    }
    index.built = true;
}

}  // namespace

// ---- Definition texts --------------------------------------------------------------------------

int getTabPointer(const char* text, std::size_t available) {
    const std::size_t limit = std::min<std::size_t>(available, kNameScan);
    for (std::size_t i = 0; i < limit; ++i) {
        if (text[i] == '\0') return 0;
        if (text[i] == '\t') return static_cast<int>(i);
    }
    return 0;
}

// Joins a text that may run over several consecutive records. The length comes from the first
// record alone, and its 16 bits limit the text to 32767 bytes. An unknown kind, a missing record
// or a length of 0 or less gives an empty string.
std::string definitionText(const RuntimeJob& job, int kind, std::int32_t index) {
    TextLayout layout{};
    if (!textLayoutOf(kind, layout)) return {};
    const u8* rec = recordBytes(job, kind, index);
    if (!rec) return {};
    const i16 length = loadLE<i16>(rec + layout.lengthOffset);
    if (length <= 0) return {};
    std::string text;
    text.reserve(static_cast<std::size_t>(length));
    for (i32 r = 0; static_cast<i32>(text.size()) < length; ++r) {
        const u8* part = recordBytes(job, kind, index + r);
        if (!part) break;  // a chain cut short by the table: keep what the table holds
        // Full records give perRecord bytes and the last one the remainder: a length of perRecord
        // + 10 takes perRecord bytes from the first record and 10 from the next.
        const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(layout.perRecord),
                                                       static_cast<std::size_t>(length) - text.size());
        text.append(reinterpret_cast<const char*>(part + layout.textOffset), take);
    }
    // The text is a C string in the record: it ends at its first NUL.
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    return text;
}

// Returns the lowest matching record index, or -1. For kKindBig a non-zero bigType must also equal
// the record's type, so the search goes on through later records of the same name; other kinds
// ignore bigType.
std::int32_t findFieldByName(const RuntimeJob& job, int kind, const std::string& sjisName, int bigType) {
    const int slotIndex = nameIndexSlot(kind);
    if (slotIndex < 0 || sjisName.empty()) return -1;
    // The index is a cache of the loaded records; building it does not change the page.
    FieldNameIndex& index = const_cast<RuntimeJob&>(job).slot().fields.names[static_cast<std::size_t>(slotIndex)];
    if (!index.built) buildNameIndex(job, kind, index);
    auto it = index.byName.find(sjisName);
    if (it == index.byName.end()) return -1;
    for (std::int32_t i : it->second) {
        if (kind != kKindBig || bigType == 0) return i;
        const auto* big = reinterpret_cast<const BigRecord*>(recordBytes(job, kKindBig, i));
        if (big && big->type == bigType) return i;
    }
    return -1;
}

const std::vector<std::int32_t>* fieldsNamed(const RuntimeJob& job, int kind, const std::string& sjisName) {
    const int slotIndex = nameIndexSlot(kind);
    if (slotIndex < 0 || sjisName.empty()) return nullptr;
    FieldNameIndex& index = const_cast<RuntimeJob&>(job).slot().fields.names[static_cast<std::size_t>(slotIndex)];
    if (!index.built) buildNameIndex(job, kind, index);
    auto it = index.byName.find(sjisName);
    return it == index.byName.end() ? nullptr : &it->second;
}

std::int32_t findBigField(const RuntimeJob& job, const std::string& sjisName, int type) {
    FieldNameIndex& index = const_cast<RuntimeJob&>(job).slot().fields.names[2];
    if (sjisName.empty()) return -1;
    if (!index.built) buildNameIndex(job, kKindBig, index);
    auto it = index.byName.find(sjisName);
    if (it == index.byName.end()) return -1;
    for (std::int32_t i : it->second) {
        const auto* big = reinterpret_cast<const BigRecord*>(recordBytes(job, kKindBig, i));
        if (!big || big->type != type) continue;
        // A barcode needs fixed to be exactly 0, while other types accept everything but 1. A
        // value of 2 therefore passes for them and is refused for a barcode.
        if (type == kBigBarcode ? big->fixed == 0 : big->fixed != 1) return i;
    }
    return -1;
}

// ---- Words -------------------------------------------------------------------------------------

std::vector<std::string_view> splitWords(std::string_view text, char delimiter) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The second byte of a Shift_JIS character can have the value of an ASCII sign such as
        // '|', so both bytes are stepped over before the delimiter test.
        if (text::g_intfunIsDBCSLeadByte(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        if (text[i] == delimiter) {
            words.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // The rest after the last delimiter counts as a word even when empty: an empty text gives one
    // empty word, and "a,b," split at ',' gives three.
    words.push_back(text.substr(std::min(start, text.size())));
    return words;
}

std::string wordAt(std::string_view text, std::size_t n, char delimiter) {
    // Walks only as far as the word asked for: callers take the words of long definitions one by one.
    std::size_t start = 0, index = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text::g_intfunIsDBCSLeadByte(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        if (text[i] != delimiter) continue;
        if (index == n) return std::string(text.substr(start, i - start));
        ++index;
        start = i + 1;
    }
    // For "a,b" split at ',' n = 1 gives "b" here, while n = 2 finds index still at 1 and gives an
    // empty string, just as an empty word would.
    return index == n ? std::string(text.substr(std::min(start, text.size()))) : std::string();
}

std::vector<std::u16string_view> splitWordsW(std::u16string_view text, char16_t delimiter) {
    std::vector<std::u16string_view> words;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == delimiter) {
            words.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    words.push_back(text.substr(start));
    return words;
}

// Copies word n, counted from 0, and returns the 1-based position of the delimiter that ends it,
// or length + 1 when the text runs out first. For "ab", a TAB and "c" with length 4, n = 0 returns
// 3 and n = 1 returns 5. A word beyond the last also returns length + 1, with out empty.
int getWordByCodeW(int n, int length, const char16_t* text, std::u16string& out, char16_t delimiter) {
    out.clear();
    if (n < 0) return -1;
    if (length <= 0 || !text) return 1;
    int boundaries = 0;
    int i = 0;
    for (; i < length; ++i) {
        if (text[i] == delimiter) {
            if (boundaries == n) break;
            ++boundaries;
            continue;
        }
        if (boundaries == n) out.push_back(text[i]);
    }
    return i + 1;
}

std::u16string sjisToUtf16(std::string_view sjis) {
    if (sjis.empty()) return {};
    const int bytes = static_cast<int>(sjis.size());
    // One unit per byte is enough, because a Shift_JIS character needs no more UTF-16 units than
    // it has bytes.
    std::u16string out(sjis.size() + 1, u'\0');
    const int needed = text::g_intfunMultiByteToWideChar(0, 0, sjis.data(), bytes, out.data(), static_cast<int>(out.size()));
    out.resize(static_cast<std::size_t>(std::clamp(needed, 0, static_cast<int>(sjis.size()))));
    return out;
}

std::string utf16ToSjis(std::u16string_view units) {
    if (units.empty()) return {};
    const int count = static_cast<int>(units.size());
    std::string out(units.size() * 2 + 1, '\0');
    const int needed = text::g_intfunWideCharToMultiByte(0, 0, units.data(), count, out.data(),
                                                         static_cast<int>(out.size()), nullptr, nullptr, 0);
    out.resize(static_cast<std::size_t>(std::clamp(needed, 0, static_cast<int>(units.size() * 2))));
    return out;
}

// ---- Values ------------------------------------------------------------------------------------

DataFieldValue readDataFieldValue(const RuntimeJob& job, int kind, std::int32_t index) {
    return model::readDataFieldValue(job.slot().fields, kind, index);
}

GridRowValue readGridRow(const RuntimeJob& job, std::int32_t gridIndex, int row) {
    return model::readGridRow(job.slot().fields, gridIndex, row);
}

const BigFieldData* readBigValue(const RuntimeJob& job, std::int32_t index) {
    return model::readBigValue(job.slot().fields, index);
}

// ---- Overrides ---------------------------------------------------------------------------------

int g_intfunGetFieldLongValue(const RuntimeJob& job, int kind, int item, std::int32_t objectIndex, int column,
                              int row, std::int32_t* value) {
    // Returns 0 with the first fitting entry in the order positionsOf lists them, or -1 with
    // *value untouched.
    const std::vector<std::size_t>* positions = job.fieldLongs.positionsOf(kind, objectIndex);
    if (!positions) return -1;
    for (std::size_t p : *positions) {
        const FieldLongEntry& e = job.fieldLongs[p];
        if (e.item != item) continue;
        if (kind == kKindGrid) {
            // Cells are numbered from 1, which leaves 0 in an entry free to mean all: column 3
            // with row 0 covers the whole third column.
            if (e.column != 0 && e.column != column) continue;
            if (e.row != 0 && e.row != row) continue;
        }
        if (value) *value = e.value;
        return 0;
    }
    return -1;
}

int m_intfunInsertFieldLongData(RuntimeJob& job, int item, std::int32_t value, int kind, int column, int row,
                                std::int32_t objectIndex) {
    FieldLongEntry e;
    e.objectIndex = objectIndex;
    e.kind = static_cast<i16>(kind);
    // Addresses beyond 16 bits name no cell of any grid; they are kept out of reach, not wrapped.
    e.column = static_cast<i16>(std::clamp(column, 0, 32767));
    // Row 70000 is stored as 32767, where a plain cast would give 4464. A negative number becomes
    // 0, which the lookup takes as all rows.
    e.row = static_cast<i16>(std::clamp(row, 0, 32767));
    e.item = static_cast<i16>(item);
    e.value = value;
    try {
        job.fieldLongs.push_back(e);
    } catch (const std::bad_alloc&) {
        // A failed insert drops the overrides stored earlier too, so the job is left with none of
        // them.
        job.fieldLongs.clear();
        return -1;
    }
    return 0;
}

void g_subFreeFieldLongData(RuntimeJob& job) { job.fieldLongs.clear(); }

// Splits "Sales@R2C3" into the name "Sales", row 2 and column 3; the letters may come in either
// order and either case. Without '@' the whole text is the name and both numbers are 0. On -1 the
// outputs may already be partly written and mean nothing.
int m_intfunPickupGridRowCol(const std::string& text, std::string& gridName, int& row, int& column) {
    row = 0;
    column = 0;
    const std::size_t at = text.find('@');
    if (at == std::string::npos) {
        gridName = text;
        return 0;
    }
    gridName = text.substr(0, at);
    enum { kNone, kRow, kColumn } letter = kNone;
    long long pending = 0;
    int digits = 0;
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == 'R' || c == 'r' || c == 'C' || c == 'c') {
            const bool isRow = c == 'R' || c == 'r';
            // Digits before the first letter make the address bad once a letter follows.
            if (letter == kNone && digits > 0) return -1;
            // A number pending after the other letter belongs to that letter.
            if (digits > 0) {
                // A number may be followed only by the other letter, so "R2C3" passes and "R2R3"
                // is refused.
                if (isRow && letter != kColumn) return -1;
                if (!isRow && letter != kRow) return -1;
            }
            letter = isRow ? kRow : kColumn;
            (isRow ? row : column) = 0;
            pending = 0;
            digits = 0;
        } else if (c >= '0' && c <= '9') {
            // Nine digits end at 999999999, which still fits an int.
            if (++digits > 9) return -1;
            pending = pending * 10 + (c - '0');
            if (letter == kRow) row = static_cast<int>(pending);
            if (letter == kColumn) column = static_cast<int>(pending);
        } else {
            return -1;
        }
    }
    return 0;
}

}  // namespace rpt::report
