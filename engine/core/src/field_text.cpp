// Readers of field definitions: chains, names, numbers and words.
#include "engine/field_text.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

#include "base/bytes.h"

namespace rpt::engine {

using model::BigRecord;
using model::Data2Record;
using model::DataRecord;
using model::GridRecord;
using model::RecordHead;

namespace {

struct ChainLayout {
    std::size_t lengthOffset;
    std::size_t textOffset;
    std::size_t share;  // text bytes per record
    std::size_t numberOffset;
};

bool layoutOf(int kind, ChainLayout& out) {
    switch (kind) {
        case model::kKindData:
            out = {offsetof(DataRecord, textLength), offsetof(DataRecord, text), model::kTextBytesPerRecord,
                   offsetof(DataRecord, fieldNumber)};
            return true;
        case model::kKindText2:
        case model::kKindData2:
            out = {offsetof(Data2Record, textLength), offsetof(Data2Record, text), model::kTextBytesPerRecord,
                   offsetof(Data2Record, fieldNumber)};
            return true;
        case model::kKindGrid:
            out = {offsetof(GridRecord, textLength), offsetof(GridRecord, text), model::kGridTextBytesPerRecord,
                   offsetof(GridRecord, fieldNumber)};
            return true;
        case model::kKindBig:
            out = {offsetof(BigRecord, dataLength), offsetof(BigRecord, data), model::kBigDataBytesPerRecord,
                   offsetof(BigRecord, fieldNumber)};
            return true;
        default:
            return false;
    }
}

i16 readI16(const u8* rec, std::size_t offset) { return rpt::loadLE<i16>(rec + offset); }

}  // namespace

const PageData* currentPageData(const EngineContext& ctx) {
    if (ctx.currentSlot < 0 || ctx.currentSlot >= kSlotCount) return nullptr;
    const PageSlot& slot = ctx.slots[static_cast<std::size_t>(ctx.currentSlot)];
    return slot.inUse ? &slot.page : nullptr;
}

PageData* currentPageData(EngineContext& ctx) {
    return const_cast<PageData*>(currentPageData(static_cast<const EngineContext&>(ctx)));
}

i32 arrayRecords(const PageData& page, int kind) {
    if (kind < 0 || kind >= model::kKindCount) return 0;
    const i32 size = model::GetStructureSize(kind);
    if (size <= 0) return 0;
    // The array's own length bounds every read, whatever the block's count says.
    const std::size_t held = page.records[static_cast<std::size_t>(kind)].size() / static_cast<std::size_t>(size);
    return static_cast<i32>(std::min<std::size_t>(held, static_cast<std::size_t>(std::numeric_limits<i32>::max())));
}

const u8* recordAt(const PageData& page, int kind, i32 index) {
    if (index < 0 || index >= arrayRecords(page, kind)) return nullptr;
    return page.records[static_cast<std::size_t>(kind)].data() +
           static_cast<std::size_t>(index) * static_cast<std::size_t>(model::GetStructureSize(kind));
}

u8* recordAt(PageData& page, int kind, i32 index) {
    return const_cast<u8*>(recordAt(static_cast<const PageData&>(page), kind, index));
}

i32 chainLength(const PageData& page, int kind, i32 index) {
    ChainLayout l{};
    const u8* rec = recordAt(page, kind, index);
    if (!rec || !layoutOf(kind, l)) return 0;
    return readI16(rec, l.lengthOffset);
}

bool isFirstRecord(const PageData& page, int kind, i32 index) {
    const u8* rec = recordAt(page, kind, index);
    return rec && readI16(rec, offsetof(RecordHead, valid)) == 1 && chainLength(page, kind, index) > 0;
}

i16 bigFixed(const PageData& page, i32 index) {
    const u8* rec = recordAt(page, model::kKindBig, index);
    return rec ? readI16(rec, offsetof(BigRecord, fixed)) : 0;
}

i16 bigType(const PageData& page, i32 index) {
    const u8* rec = recordAt(page, model::kKindBig, index);
    return rec ? readI16(rec, offsetof(BigRecord, type)) : 0;
}

i16 fieldNumber(const PageData& page, const FieldObject& f) {
    ChainLayout l{};
    const u8* rec = recordAt(page, f.kind, f.index);
    if (!rec || !layoutOf(f.kind, l)) return 0;
    return readI16(rec, l.numberOffset);
}

void setFieldNumber(PageData& page, const FieldObject& f, i16 number) {
    ChainLayout l{};
    u8* rec = recordAt(page, f.kind, f.index);
    if (rec && layoutOf(f.kind, l)) rpt::storeLE<i16>(rec + l.numberOffset, number);
}

std::string chainText(const PageData& page, int kind, i32 index, bool dropBreaks) {
    ChainLayout l{};
    const i32 length = chainLength(page, kind, index);
    if (length <= 0 || !layoutOf(kind, l)) return {};
    std::string text;
    text.reserve(static_cast<std::size_t>(length));
    std::size_t remaining = static_cast<std::size_t>(length);
    for (i32 r = index; remaining > 0; ++r) {
        const u8* rec = recordAt(page, kind, r);
        if (!rec) break;  // a chain cut short by its array keeps what the array holds
        const std::size_t take = std::min(remaining, l.share);
        const char* share = reinterpret_cast<const char*>(rec + l.textOffset);
        const void* nul = std::memchr(share, 0, take);
        const std::size_t used = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - share) : take;
        for (std::size_t i = 0; i < used; ++i)
            if (!dropBreaks || (share[i] != '\r' && share[i] != '\n')) text.push_back(share[i]);
        if (nul) break;  // the text is a C string: it ends at its first zero byte
        remaining -= take;
    }
    return text;
}

std::string_view firstShare(const PageData& page, int kind, i32 index) {
    ChainLayout l{};
    const u8* rec = recordAt(page, kind, index);
    if (!rec || !layoutOf(kind, l)) return {};
    return {reinterpret_cast<const char*>(rec + l.textOffset), l.share};
}

int getTabPointer(const char* text, std::size_t available) {
    if (!text) return 0;
    const std::size_t limit = std::min<std::size_t>(available, kNameScanBytes);
    for (std::size_t i = 0; i < limit; ++i) {
        if (text[i] == '\0') return 0;
        if (text[i] == '\t') return static_cast<int>(i);
    }
    return 0;
}

std::string fieldName(const PageData& page, int kind, i32 index) {
    const std::string_view share = firstShare(page, kind, index);
    const int n = getTabPointer(share.data(), share.size());
    return std::string(share.substr(0, static_cast<std::size_t>(n)));
}

Words::Words(std::string_view text, char delimiter) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (isSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
            i += 2;
            continue;
        }
        if (text[i] == delimiter) {
            words_.push_back(text.substr(start, i - start));
            start = i + 1;
        }
        ++i;
    }
    words_.push_back(text.substr(start));
}

std::string_view Words::at(std::int64_t n) const {
    return n >= 0 && n < size() ? words_[static_cast<std::size_t>(n)] : std::string_view{};
}

std::int64_t Words::number(std::int64_t n) const { return parseNumber(at(n)); }

std::int64_t parseNumber(std::string_view word) {
    std::size_t i = 0;
    while (i < word.size() && (word[i] == ' ' || (word[i] >= '\t' && word[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < word.size() && (word[i] == '-' || word[i] == '+')) negative = word[i++] == '-';
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = static_cast<std::int64_t>(std::numeric_limits<i32>::max()) + 1;
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i)
        value = std::min<std::int64_t>(value * 10 + (word[i] - '0'), kLimit);
    value = negative ? -value : value;
    return std::clamp<std::int64_t>(value, std::numeric_limits<i32>::min(), std::numeric_limits<i32>::max());
}

bool getDataFieldWord(std::string_view text, int item, std::string& out) {
    if (item < 1 || item > 4) return false;
    out = std::string(Words(text).at(item));
    return true;
}

bool isCalculatedField(const PageData& page, i32 index) {
    const u8* rec = recordAt(page, model::kKindData2, index);
    if (!rec) return false;
    const bool dropBreaks = rec[offsetof(Data2Record, lineFeed)] >= 2;
    const Words words(chainText(page, model::kKindData2, index, dropBreaks));
    // The calculation word counts only when another word follows it.
    return !words.at(2).empty() && words.size() > 3;
}

std::string editFormatOf(const PageData& page, int kind, i32 index) {
    const u8* rec = recordAt(page, kind, index);
    if (!rec || (kind != model::kKindData && kind != model::kKindData2)) return {};
    const bool dropBreaks = rec[offsetof(DataRecord, lineFeed)] >= 2;
    std::string text = chainText(page, kind, index, dropBreaks);
    const std::size_t tab = text.find('\t');
    if (tab == std::string::npos) return text;
    const std::size_t next = text.find('\t', tab + 1);
    return text.substr(tab + 1, next == std::string::npos ? std::string::npos : next - tab - 1);
}

std::vector<FieldObject> fieldObjects(const PageData& page) {
    std::vector<FieldObject> out;
    for (int kind : {model::kKindData2, model::kKindGrid, model::kKindBig}) {
        const i32 n = arrayRecords(page, kind);
        for (i32 i = 0; i < n; ++i) {
            if (!isFirstRecord(page, kind, i)) continue;
            if (kind == model::kKindBig && bigFixed(page, i) != 0) continue;
            out.push_back({kind, i});
        }
    }
    return out;
}

i16 effectiveNumber(const PageData& page, const FieldObject& f) {
    const i16 n = fieldNumber(page, f);
    return n >= 1 && n <= kFieldNumberMax ? n : 0;
}

void renumberFields(PageData& page) {
    for (const FieldObject& f : fieldObjects(page))
        if (fieldNumber(page, f) != effectiveNumber(page, f)) setFieldNumber(page, f, 0);
}

std::vector<FieldObject> fieldsByNumber(const PageData& page) {
    std::vector<FieldObject> fields = fieldObjects(page);
    // The array-order list already holds data fields, grids and big objects in that order.
    std::stable_sort(fields.begin(), fields.end(), [&](const FieldObject& a, const FieldObject& b) {
        return effectiveNumber(page, a) < effectiveNumber(page, b);
    });
    return fields;
}

}  // namespace rpt::engine
