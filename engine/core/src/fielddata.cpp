// Field value tables of the current page and the definition lookup by field name.
#include "engine/field_data.h"

#include <cstring>
#include <functional>
#include <new>
#include <optional>

#include "engine/export_guard.h"
#include "engine/field_text.h"
#include "engine/zev_fields.h"

namespace rpt::engine {

namespace {

// Chart definitions written by the version-7 designer carry a block that moves the series words.
constexpr std::int64_t kChartBase = 13;
// Both bases are the word position of the series count; in the version-7 layout it lies 24 words
// further on, and the words after it move along.
constexpr std::int64_t kChartBaseV7 = 37;
constexpr std::int64_t kScatterChart = 6;

// Running out of memory becomes nullopt, which searchKind() reports as not found, so a failed read
// is not mistaken for an empty word.
std::optional<std::string> textOf(const PageData& page, int kind, i32 index) {
    try {
        return chainText(page, kind, index);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::string gridWord(const Words& w, int item, int index) {
    // Word 1 holds the column count, and later positions are computed from it. With 4 columns,
    // item 3 reads word 5 * 4 + 6 = 26, and item 13 for column 2 reads word 20 + 20 - 1 = 39.
    // index counts from 1; items 1 and 13 fall back to word 1 when it lies outside the columns.
    const std::int64_t columns = w.number(1);
    const bool inColumns = index >= 1 && index <= columns;
    switch (item) {
        case 1: return std::string(inColumns ? w.at(columns + 2) : w.at(1));
        case 2:
        case 12: return std::string(w.at(2));
        case 3: return std::string(w.at(5 * columns + 6));
        case 11: return std::string(w.at(1));
        case 13: return std::string(inColumns ? w.at(5 * columns + 10 * static_cast<std::int64_t>(index) - 1) : w.at(1));
        default: return {};
    }
}

std::string chartWord(const Words& w, int item) {
    const bool scatter = w.number(1) == kScatterChart;
    const std::int64_t b = w.at(13) == "V7" ? kChartBaseV7 : kChartBase;
    const std::int64_t series = w.number(b);
    // The series count is followed by 7 words per series, then by the items per series and 2 words
    // per item. With base 13, 2 series and 3 items, the item count is word 13 + 14 + 1 = 28 and
    // item 3 reads word 13 + 14 + 6 + 2 = 35.
    const std::int64_t perSeries = w.number(b + 7 * series + 1);
    switch (item) {
        case 3: return std::string(scatter ? w.at(b + 8) : w.at(b + 7 * series + 2 * perSeries + 2));
        case 21: return std::string(w.at(1));
        case 22: return scatter ? "0" : std::string(w.at(b));
        case 23: return scatter ? "0" : std::string(w.at(b + 7 * series + 1));
        default: return {};
    }
}

// An item that the type does not answer gives an empty word, which still counts as found.
std::string bigWord(const Words& w, i16 type, int item) {
    switch (type) {
        case model::kBigBarcode: return item == 3 ? std::string(w.at(barcodeDataWord(w.number(1)))) : std::string{};
        case model::kBigImage: return item == 3 ? std::string(w.at(3)) : std::string{};
        case model::kBigChart: return chartWord(w, item);
        default: return {};
    }
}

// The word of the object found, or nullopt when its text could not be read.
std::optional<std::string> wordOf(const PageData& page, int kind, i32 found, int item, int index) {
    const auto text = textOf(page, kind, found);
    if (!text) return std::nullopt;
    const Words words(*text);
    std::string word;
    switch (kind) {
        case model::kKindData:
        case model::kKindData2: getDataFieldWord(*text, item, word); return word;
        case model::kKindGrid: return gridWord(words, item, index);
        case model::kKindBig: return bigWord(words, bigType(page, found), item);
        default: return std::string{};
    }
}

// Searches one record kind: true with the word when a field of the name is found and read.
bool searchKind(const PageData& page, int kind, int item, int index, const std::string& name, std::string& word) {
    const i32 found = findFieldNamed(page, kind, name);
    if (found < 0) return false;
    auto w = wordOf(page, kind, found, item, index);
    if (!w) return false;
    // word is replaced only on success; the kind 0 search in lookupFieldWord() relies on this to
    // keep an earlier hit when a later kind has none.
    word = std::move(*w);
    return true;
}

}  // namespace

i32 findFieldNamed(const PageData& page, int kind, std::string_view name, const std::function<bool(i32)>& accept) {
    // The first match in array order wins when names repeat; accept, when given, can turn a match
    // down and let the search go on.
    const i32 n = recordCount(page, kind);
    for (i32 i = 0; i < n; ++i)
        if (isFirstRecord(page, kind, i) && fieldName(page, kind, i) == name && (!accept || accept(i))) return i;
    return -1;
}

i32 GetFieldStructureSize(int kind) {
    switch (kind) {
        case model::kKindData:
        case model::kKindData2: return 40;
        case model::kKindGrid: return 800;
        case model::kKindBig: return 8;
        default: return 0;
    }
}

FieldValueTable* currentFieldValues(EngineContext& ctx) {
    PageSlot* slot = currentSlot(ctx);
    return slot ? &slot->fieldValues : nullptr;
}

const FieldValueTable* currentFieldValues(const EngineContext& ctx) {
    return currentFieldValues(const_cast<EngineContext&>(ctx));
}

bool fieldTablesMatchPage(const EngineContext& ctx) {
    const PageSlot* slot = currentSlot(ctx);
    if (!slot) return false;
    const FieldValueTable& t = slot->fieldValues;
    const auto countOf = [&](int kind) { return static_cast<std::size_t>(recordCount(slot->page, kind)); };
    // Table sizes are compared with the counts of all records, not just first records, because
    // allocFieldMemory() sizes them that way.
    return t.data1.size() == countOf(model::kKindData) && t.grids.size() == countOf(model::kKindGrid) &&
           t.bigs.size() == countOf(model::kKindBig) && t.data2.size() == countOf(model::kKindData2);
}

int allocFieldMemory(EngineContext& ctx) {
    PageSlot* slot = currentSlot(ctx);
    if (!slot) return 0;  // no page, nothing to size
    const auto countOf = [&](int kind) { return static_cast<std::size_t>(recordCount(slot->page, kind)); };
    try {
        // The second data kind goes last here, unlike in fieldObjects(); the arguments share one
        // type, so swapping two of them would compile unnoticed.
        slot->fieldValues.allocate(countOf(model::kKindData), countOf(model::kKindGrid), countOf(model::kKindBig),
                                   countOf(model::kKindData2));
    } catch (const std::bad_alloc&) {
        return -1;  // the old tables stay
    }
    return 0;
}

// Gives the word position of the barcode's data, chosen by the type in word 1 of its text: type 13
// gives 8, and a type not named here is read as linear, at 14.
int barcodeDataWord(std::int64_t barcodeType) {
    switch (barcodeType) {
        case 10:
        case 11:  // QR
        case 12:  // Micro QR
        case 14:  // MicroPDF417
            return 6;
        case 13:  // PDF417
            return 8;
        default:  // the linear kinds
            return 14;
    }
}

bool lookupFieldWord(const EngineContext& ctx, int kind, int item, int index, const std::string& name,
                     std::string& word) {
    const PageData* page = currentPageData(ctx);
    if (!page) return false;
    switch (kind) {
        case model::kKindData:
        case model::kKindData2:
        case model::kKindGrid: return searchKind(*page, kind, item, index, name, word);
        // These types share one search over all big objects, and the type stored in the object
        // found decides how its word is read.
        case model::kBigBarcode:
        case model::kBigImage:
        case model::kBigChart: return searchKind(*page, model::kKindBig, item, index, name, word);
        case 0: {
            // Both data kinds are searched in any case, and the second overwrites word only if it
            // has a match; putting found first in the || would skip that search. Grids and big
            // objects are tried only after misses.
            bool found = searchKind(*page, model::kKindData, item, index, name, word);
            // A second-generation field of the name wins over a first-generation one.
            found = searchKind(*page, model::kKindData2, item, index, name, word) || found;
            if (!found) found = searchKind(*page, model::kKindGrid, item, index, name, word);
            if (!found) found = searchKind(*page, model::kKindBig, item, index, name, word);
            return found;
        }
        default: return false;
    }
}

// Mode 1 gives the bytes needed with the zero, or 0 for an empty word. Other modes copy and return
// 0, or return the bare length when the buffer is null or too small. For the word 12.5, mode 1
// gives 5, a size of 4 gives 4, and a size of 5 copies.
int fieldDataGetInfo(const EngineContext& ctx, int mode, int kind, int item, int index, int size, const char* name,
                     char* buffer) {
    if (!name) return kFieldBadName;
    // Looking one byte past the limit tells a name that is too long from one of exactly
    // kFieldNameMax bytes, without scanning further.
    const std::size_t length = ::strnlen(name, kFieldNameMax + 1);
    if (length == 0 || length > static_cast<std::size_t>(kFieldNameMax)) return kFieldBadName;
    std::string word;
    if (!lookupFieldWord(ctx, kind, item, index, std::string(name, length), word)) return kFieldNotFound;
    const int wordLength = static_cast<int>(word.size());  // definition texts are below 32768 bytes
    if (mode == 1) return word.empty() ? 0 : wordLength + 1;
    if (!buffer || size < wordLength + 1) return wordLength;
    std::memcpy(buffer, word.c_str(), word.size() + 1);
    return 0;
}

}  // namespace rpt::engine

using namespace rpt::engine;

RPT_EXPORT std::int32_t zevAllocFieldMemory(std::int32_t handle) {
    return withContext(handle, [&](EngineContext& ctx) { return allocFieldMemory(ctx); });
}

RPT_EXPORT std::int32_t zevFieldDataGetInfo(std::int32_t handle, std::int32_t mode, std::int32_t kind,
                                            std::int32_t item, std::int32_t index, std::int32_t size,
                                            const char* name, char* buffer) {
    return withContext(handle, [&](EngineContext& ctx) {
        return fieldDataGetInfo(ctx, mode, kind, item, index, size, name, buffer);
    });
}
