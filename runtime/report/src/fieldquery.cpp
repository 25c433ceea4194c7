// Questions about the loaded page: words of field definitions, grid sizes and column names, the
// form text, a field's rectangle and the label layout.
#include <cstdio>
#include <cstring>
#include <string>

#include "model/records.h"
#include "report/calls.h"
#include "report/fieldvalues.h"
#include "report/internal_calls.h"
#include "report/units.h"
#include "text/textcodes.h"

namespace rpt::report {
namespace {

using namespace rpt::model;

// Longest name in Shift-JIS bytes, not characters: zevFieldDataGetInfo refuses 31 bytes or more,
// which is 16 double-byte characters.
constexpr std::size_t kQueryNameMax = 30;
constexpr std::size_t kGridNumberBuffer = 20;
// A column name of exactly 30 bytes still passes the length test in zevFieldDataGetInfo, so the
// buffer handed to getGridColName must hold 31 bytes with the terminator.
constexpr std::size_t kColumnNameBuffer = 30;
constexpr std::size_t kPointUtf8Max = 100;

// A decimal word as a number; digits beyond the int range saturate.
std::int64_t wordNumber(std::string_view word) {
    std::int64_t v = 0;
    std::size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '-' || word[i] == '+')) negative = word[i++] == '-';
    // Reading stops at the first character that is not a digit, so "12ab" gives 12 and an empty
    // word gives 0. The cap of 2^40 is applied after each digit, so neither this loop nor the
    // index sums built on the result by gridWord and bigWord can overflow 64 bits.
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) v = std::min<std::int64_t>(v * 10 + (word[i] - '0'), 1LL << 40);
    return negative ? -v : v;
}

// Takes word n, counted from zero, as a copy that outlives the views. A negative index or one past
// the end gives an empty string, which is why callers can compute an index from counts in the
// definition without checking it.
std::string wordOf(const std::vector<std::string_view>& words, std::int64_t n) {
    return n >= 0 && static_cast<std::uint64_t>(n) < words.size() ? std::string(words[static_cast<std::size_t>(n)])
                                                                     : std::string();
}

std::string dataFieldWord(const std::string& def, int item) {
    if (item < 1 || item > 4) return {};
    return wordAt(def, static_cast<std::size_t>(item));
}

// Word 1 holds the column count n, and the later words shift with it. With n = 3, item 3 reads
// word 5*3+6 = 21, and item 13 for column 2 reads word 15+9+10 = 34. Items 11 and 12 read the same
// words as 1 and 2. Any other item gives an empty word.
std::string gridWord(const std::string& def, int item, int column) {
    const auto words = splitWords(def, '\t');
    const std::int64_t n = wordNumber(wordOf(words, 1));
    switch (item) {
        case 1: case 11: return wordOf(words, 1);
        case 2: case 12: return wordOf(words, 2);
        case 3: return wordOf(words, 5 * n + 6);
        case 13:
            // A column outside 1..n yields the column count as text instead of an error.
            if (column < 1 || column > n) return wordOf(words, 1);
            return wordOf(words, 5 * n + 9 + 10 * (std::int64_t{column} - 1));
        default: return {};
    }
}

// The data word of a big object: the fixed file of an image, the data of a barcode (its place
// depends on the symbology's attribute layout), the data word of a chart.
std::string bigWord(const BigRecord& rec, const std::string& def, int item) {
    if (item != 3) return {};
    const auto words = splitWords(def, '\t');
    switch (rec.type) {
        case kBigImage: return wordOf(words, 3);
        case kBigBarcode: {
            const std::int64_t type = wordNumber(wordOf(words, 1));
            if (type == 13) return wordOf(words, 8);                                   // PDF417
            if (type == 10 || type == 11 || type == 12 || type == 14) return wordOf(words, 6);  // QR kinds, MicroPDF417
            return wordOf(words, 14);                                                  // linear kinds
        }
        case kBigChart: {
            // Chart type 6 has its data word at a fixed distance from the base b: word 21, or word
            // 45 when word 13 reads "V7".
            if (wordNumber(wordOf(words, 1)) == 6) {
                const std::int64_t b = wordOf(words, 13) == "V7" ? 37 : 13;
                return wordOf(words, b + 8);
            }
            const std::int64_t b = wordOf(words, 13) == "V7" ? 37 : 13;
            // Two counted groups lie before the data word: v entries of seven words, then w
            // entries of two words, each group led by its count. With b = 13, v = 2 and w = 3, the
            // second count is word 28 and the data word is 13+14+6+2 = 35.
            const std::int64_t v = wordNumber(wordOf(words, b));
            const std::int64_t w = wordNumber(wordOf(words, b + 7 * v + 1));
            return wordOf(words, b + 7 * v + 2 * w + 2);
        }
        default: return {};
    }
}

// Finds the field and takes its word; false when no kind holds the name.
bool lookupWord(const RuntimeJob& job, int kind, int item, int column, const std::string& name, std::string& word) {
    // Kind 0 searches the kinds in turn, any other value restricts the search. A field that is
    // found may still give an empty word, so the result tells about the name and not about the
    // word.
    bool found = false;
    if (kind == 0 || kind == kKindData) {
        const std::int32_t i = findFieldByName(job, kKindData, name);
        if (i >= 0) {
            word = dataFieldWord(definitionText(job, kKindData, i), item);
            found = true;
        }
    }
    // This search does not look at `found`: with kind 0 a name present in both data kinds ends up
    // with the word of the second one. Grids and big objects are tried only while nothing has been
    // found.
    if (kind == 0 || kind == kKindData2) {
        const std::int32_t i = findFieldByName(job, kKindData2, name);
        if (i >= 0) {
            word = dataFieldWord(definitionText(job, kKindData2, i), item);
            found = true;
        }
    }
    if (!found && (kind == 0 || kind == kKindGrid)) {
        const std::int32_t i = findFieldByName(job, kKindGrid, name);
        if (i >= 0) {
            word = gridWord(definitionText(job, kKindGrid, i), item, column);
            found = true;
        }
    }
    // A kind in this range is itself the type of big object wanted and is passed on to the search
    // as its last argument.
    if (!found && (kind == 0 || (kind >= kBigBarcode && kind <= kBigChart))) {
        const std::int32_t i = findFieldByName(job, kKindBig, name, kind == 0 ? 0 : kind);
        if (i >= 0) {
            const auto* rec = job.slot().page.record<BigRecord>(kKindBig, i);
            word = bigWord(*rec, definitionText(job, kKindBig, i), item);
            found = true;
        }
    }
    return found;
}

// Copies a text and its terminator into a caller's buffer of `length` bytes when it fits; returns
// 0, or the length the text needs when it does not.
int copyOut(const std::string& text, int length, char* buffer) {
    // The terminator needs a byte of its own: a text of 5 bytes fits a length of 6, while a length
    // of 5 returns 5. A length of zero or less returns here, so a null buffer is not touched.
    if (static_cast<std::int64_t>(text.size()) >= length) return static_cast<int>(text.size());
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 0;
}

// A null buffer is accepted when the length is not positive, which lets a caller ask for the size
// first. The word passes two length tests, one in Shift-JIS and one after conversion to the job's
// code, because conversion can change its size.
int getFieldString(RuntimeJob& job, const char* field, int item, int length, char* buffer) {
    if (item < 1 || item > 3) return kErrBadArgument;
    if (!buffer && length > 0) return kErrMemory;
    if (!field) return kErrBadArgument;
    std::string word;
    const int r = zevFieldDataGetInfo(job, 2, 0, item, 0, length, toShiftJis(job, field), word);
    // Passes on error codes as well as the positive length of a word that is too long.
    if (r != 0) return r;
    if (word.empty()) {
        if (buffer && length > 0) buffer[0] = '\0';
        return 0;
    }
    return copyOut(fromShiftJis(job, word, std::string::npos), length, buffer);
}

int getFormString(RuntimeJob& job, int item, int length, char* buffer) {
    if (item != 5) return kErrBadArgument;
    if (!buffer && length > 0) return kErrMemory;
    const auto& text = job.slot().page.block.info.queryText;
    // The text may fill its array without a terminator, so the scan is bounded by the array's
    // size.
    const std::string sjis(text, strnlen(text, sizeof text));
    // Unlike getFieldString, the size reported here counts the terminator: a text of 10 bytes with
    // a length of 10 returns 11.
    if (static_cast<std::int64_t>(length) < static_cast<std::int64_t>(sjis.size()) + 1)
        return static_cast<int>(sjis.size()) + 1;
    const std::string shown = fromShiftJis(job, sjis, std::string::npos);
    // A text that grows in the job's code reports the room it needs, terminator included.
    if (copyOut(shown, length, buffer) != 0) return static_cast<int>(shown.size()) + 1;
    return 0;
}

int getGridColName(RuntimeJob& job, const char* grid, int column, char* buffer) {
    if (!buffer) return kErrMemory;
    if (!grid) return kErrBadArgument;
    std::string name = grid;
    if (job.charCode == kEucJp) name = text::etos(name.substr(0, 200));
    std::string word;
    const int r = zevFieldDataGetInfo(job, 2, 0, 13, column, kColumnNameBuffer, name, word);
    if (r != 0) return r;
    if (job.charCode == kEucJp && !job.rawText) {
        // The converted name keeps the Shift-JIS length.
        word = text::stoe(word).substr(0, word.size());
    }
    // The word has at most kColumnNameBuffer bytes here; a longer one has already returned its
    // length above, with the buffer unwritten.
    std::memcpy(buffer, word.c_str(), word.size() + 1);
    return 0;
}

int getFieldLong(RuntimeJob& job, const char* grid, int item) {
    if (item != 11 && item != 12) return kErrBadArgument;
    if (!grid) return kErrBadArgument;
    std::string word;
    const int r = zevFieldDataGetInfo(job, 2, kKindGrid, item, 0, kGridNumberBuffer, toShiftJis(job, grid), word);
    // Only negative results are returned. A word longer than kGridNumberBuffer gives a positive r
    // and leaves `word` empty, which then reads as 0.
    if (r < 0) return r;
    return static_cast<int>(std::clamp<std::int64_t>(wordNumber(word), INT32_MIN, INT32_MAX));
}

// The box of a record in twips: data fields and grids and big objects keep it at different offsets.
bool boxOf(const RuntimeJob& job, int kind, std::int32_t index, std::int64_t box[4]) {
    // The values are widened to 64 bits so that getFieldPoint can add position and size without
    // overflow. An unlisted kind returns false and leaves the box unset.
    const PageData& page = job.slot().page;
    switch (kind) {
        case kKindData:
        case kKindData2: {
            const auto* r = page.record<Text2Record>(kind, index);
            box[0] = r->x, box[1] = r->y, box[2] = r->width, box[3] = r->height;
            return true;
        }
        case kKindGrid: {
            const auto* r = page.record<GridRecord>(kind, index);
            box[0] = r->x, box[1] = r->y, box[2] = r->width, box[3] = r->height;
            return true;
        }
        case kKindBig: {
            const auto* r = page.record<BigRecord>(kind, index);
                box[0] = r->x, box[1] = r->y, box[2] = r->width, box[3] = r->height;
            return true;
        }
        default: return false;
    }
}

// The first big object of the name whose content the program sets (fixed flag 0).
std::int32_t findVariableBig(const RuntimeJob& job, const std::string& name) {
    if (const auto* list = fieldsNamed(job, kKindBig, name))
        for (std::int32_t i : *list)
            if (job.slot().page.record<BigRecord>(kKindBig, i)->fixed == 0) return i;
    return -1;
}

// A twip is 1/1440 inch, or about 1.764 hundredths of a millimetre: 1440 twips give 2540. The
// division drops the fraction.
std::int64_t twipsToMm100(std::int64_t twips) { return twips * 1764 / 1000; }

int getFieldPoint(RuntimeJob& job, const char* field, char* buffer) {
    if (!field || !buffer) return kErrBadArgument;
    const std::string name = toShiftJis(job, field);
    // The first kind holding the name wins. Big objects with fixed content are passed over by
    // findVariableBig.
    for (int kind : {kKindData, kKindData2, kKindGrid, kKindBig}) {
        const std::int32_t index = kind == kKindBig ? findVariableBig(job, name) : findFieldByName(job, kind, name);
        std::int64_t box[4];
        if (index < 0 || !boxOf(job, kind, index, box)) continue;
        char text[96];
        // Writes left, top, right and bottom. The far edges are summed in twips before conversion,
        // so rounding happens once: x = 1440 and width = 720 give 2540 and 3810.
        std::snprintf(text, sizeof text, "%lld,%lld,%lld,%lld", static_cast<long long>(twipsToMm100(box[0])),
                      static_cast<long long>(twipsToMm100(box[1])), static_cast<long long>(twipsToMm100(box[0] + box[2])),
                      static_cast<long long>(twipsToMm100(box[1] + box[3])));
        const std::string shown = fromShiftJis(job, text, kPointUtf8Max);
        std::memcpy(buffer, shown.c_str(), shown.size() + 1);
        return 0;
    }
    // A name found in no kind also returns 0, with the caller's buffer left as it was.
    return 0;
}

// The order of `values` must match the pointer array built in tbGetLabelInfo. A null pointer skips
// its value.
int getLabelInfo(RuntimeJob& job, int* out[7]) {
    if (job.currentSlot > 1) return -1;
    const FormInfo& info = job.slot().page.block.info;
    const int values[7] = {info.labelLayout, info.labelColumns, info.labelRows, info.labelWidth,
                           info.labelHeight, info.labelColumnGap, info.labelRowGap};
    for (int i = 0; i < 7; ++i)
        if (out[i]) *out[i] = values[i];
    return 0;
}

}  // namespace

// Mode 1 only measures: it returns the word's size plus one for the terminator, or 0 for an empty
// word, and leaves `out` empty. Other modes deliver the word, or return its size without
// terminator when it exceeds `length`. `out` is cleared first, so it holds text only after a
// result of 0.
int zevFieldDataGetInfo(const RuntimeJob& job, int mode, int kind, int item, int column, int length,
                        const std::string& sjisName, std::string& out) {
    out.clear();
    if (sjisName.empty() || sjisName.size() > kQueryNameMax) return kErrBadArgument;
    std::string word;
    if (!lookupWord(job, kind, item, column, sjisName, word)) return kErrFieldNotFound;
    if (mode == 1) return word.empty() ? 0 : static_cast<int>(word.size()) + 1;
    if (static_cast<std::int64_t>(word.size()) > length) return static_cast<int>(word.size());
    out = std::move(word);
    return 0;
}

}  // namespace rpt::report

using namespace rpt::report;

extern "C" int tbGetFieldString(int handle, const char* field, int item, int length, char* buffer) {
    return withJob(handle, [&](RuntimeJob& job) { return getFieldString(job, field, item, length, buffer); });
}

extern "C" int tbGetFormString(int handle, int item, int length, char* buffer) {
    return withJob(handle, [&](RuntimeJob& job) { return getFormString(job, item, length, buffer); });
}

extern "C" int tbGetGridColName(int handle, const char* grid, int column, char* buffer) {
    return withJob(handle, [&](RuntimeJob& job) { return getGridColName(job, grid, column, buffer); });
}

extern "C" int tbGetLabelInfo(int handle, int* layout, int* columns, int* rows, int* width, int* height,
                              int* columnGap, int* rowGap) {
    return withJob(handle, [&](RuntimeJob& job) {
        int* out[7] = {layout, columns, rows, width, height, columnGap, rowGap};
        return getLabelInfo(job, out);
    });
}

// The number and the error codes share the return value, so a negative number in the grid's
// definition cannot be told from an error.
RPT_EXPORT int tbGetFieldLong(int handle, const char* grid, int item) {
    return withJob(handle, [&](RuntimeJob& job) { return getFieldLong(job, grid, item); });
}

RPT_EXPORT int tbGetFieldPoint(int handle, const char* field, char* buffer) {
    return withJob(handle, [&](RuntimeJob& job) { return getFieldPoint(job, field, buffer); });
}
