// The bounded page reader.
#include "engine/page_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/bytes.h"

namespace rpt::engine {

using namespace rpt::model;

// The range test has to come before the array access, as currentSlot may hold a value that names
// no slot.
PageSlot* currentSlot(EngineContext& ctx) {
    if (ctx.currentSlot < 0 || ctx.currentSlot >= kSlotCount) return nullptr;
    PageSlot& slot = ctx.slots[static_cast<std::size_t>(ctx.currentSlot)];
    return slot.inUse ? &slot : nullptr;
}

// The cast is harmless because the other overload changes nothing, and the result is const again.
const PageSlot* currentSlot(const EngineContext& ctx) { return currentSlot(const_cast<EngineContext&>(ctx)); }

PageData* currentPageData(EngineContext& ctx) {
    PageSlot* slot = currentSlot(ctx);
    return slot ? &slot->page : nullptr;
}

const PageData* currentPageData(const EngineContext& ctx) {
    return currentPageData(const_cast<EngineContext&>(ctx));
}

// Counts from the bytes really held, not from the counts in the page block. An incomplete last
// record is left out: 250 bytes of a 100-byte kind make 2 records. A kind without a size gives 0,
// which also avoids dividing by zero.
i32 recordCount(const PageData& page, int kind) {
    if (kind < 0 || kind >= kKindCount) return 0;
    const i32 size = GetStructureSize(kind);
    if (size <= 0) return 0;
    const std::size_t held = page.records[static_cast<std::size_t>(kind)].size() / static_cast<std::size_t>(size);
    return static_cast<i32>(std::min<std::size_t>(held, static_cast<std::size_t>(std::numeric_limits<i32>::max())));
}

// Other readers here rely on this check: a kind or index outside the array gives null, so they can
// step through a chain until null comes back.
const u8* recordAt(const PageData& page, int kind, i32 index) {
    if (index < 0 || index >= recordCount(page, kind)) return nullptr;
    return page.records[static_cast<std::size_t>(kind)].data() +
           static_cast<std::size_t>(index) * static_cast<std::size_t>(GetStructureSize(kind));
}

u8* recordAt(PageData& page, int kind, i32 index) {
    return const_cast<u8*>(recordAt(static_cast<const PageData&>(page), kind, index));
}

// Returns the first record only if the whole chain fits. A chain of 3 records at index 4 ends at
// 6, so at least 7 records must be held. The sum is made in 64 bits so that a large index can't
// overflow it.
const u8* chainAt(const PageData& page, int kind, i32 index) {
    const u8* r = recordAt(page, kind, index);
    if (!r) return nullptr;
    const std::int64_t last = std::int64_t{index} + chainRecordCount(kind, r) - 1;
    return last < recordCount(page, kind) ? r : nullptr;
}

i32 entriesInUse(const PageSlot& slot) { return std::clamp(slot.seqLength, 0, recordCount(slot.page, kKindSeq)); }

const SeqEntry* entryAt(const PageData& page, i32 position) {
    return reinterpret_cast<const SeqEntry*>(recordAt(page, kKindSeq, position));
}

// Tells where a chained kind keeps its length and its share of the text, and how many bytes each
// record holds. Text and data kinds use the same offsets, so both record types must keep these two
// fields in the same places.
std::optional<ChainLayout> chainLayout(int kind) {
    switch (kind) {
        case kKindText:
        case kKindData:
            return ChainLayout{offsetof(DataRecord, textLength), offsetof(DataRecord, text), kTextBytesPerRecord};
        case kKindText2:
        case kKindData2:
            return ChainLayout{offsetof(Data2Record, textLength), offsetof(Data2Record, text), kTextBytesPerRecord};
        case kKindGrid:
            return ChainLayout{offsetof(GridRecord, textLength), offsetof(GridRecord, text), kGridTextBytesPerRecord};
        case kKindBig:
            return ChainLayout{offsetof(BigRecord, dataLength), offsetof(BigRecord, data), kBigDataBytesPerRecord};
        default:
            return std::nullopt;
    }
}

// The stored length is a signed 16-bit value and is returned unchecked, so callers have to expect
// a negative one.
i32 chainLength(const PageData& page, int kind, i32 index) {
    const auto l = chainLayout(kind);
    const u8* rec = recordAt(page, kind, index);
    return rec && l ? loadLE<i16>(rec + l->lengthOffset) : 0;
}

// Joins the shares of consecutive records until the length is used up. If a share were 100 bytes,
// a length of 250 would take 100, 100 and 50.
std::string chainText(const PageData& page, int kind, i32 index, bool dropBreaks) {
    const auto l = chainLayout(kind);
    const i32 length = chainLength(page, kind, index);
    if (length <= 0 || !l) return {};
    std::string text;
    text.reserve(static_cast<std::size_t>(length));
    std::size_t remaining = static_cast<std::size_t>(length);
    for (i32 r = index; remaining > 0; ++r) {
        const u8* rec = recordAt(page, kind, r);
        if (!rec) break;  // a chain cut short by its array keeps what the array holds
        const std::size_t take = std::min(remaining, l->share);
        const char* share = reinterpret_cast<const char*>(rec + l->textOffset);
        const void* nul = std::memchr(share, 0, take);
        const std::size_t used = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - share) : take;
        for (std::size_t i = 0; i < used; ++i)
            if (!dropBreaks || (share[i] != '\r' && share[i] != '\n')) text.push_back(share[i]);
        if (nul) break;  // the text is a C string: it ends at its first zero byte
        // Subtracts the bytes looked at, not those kept, because dropped line breaks count towards
        // the stored length too.
        remaining -= take;
    }
    return text;
}

// Unlike chainText, this copies raw bytes, zero bytes and line breaks included. A limit can only
// shorten the result, and a negative one gives an empty string.
std::string chainPayload(const PageData& page, int kind, i32 index, std::optional<i32> limit) {
    const auto l = chainLayout(kind);
    if (!l || !recordAt(page, kind, index)) return {};
    i32 length = std::max<i32>(chainLength(page, kind, index), 0);
    if (limit) length = std::min(length, std::max<i32>(*limit, 0));
    std::string out;
    out.reserve(static_cast<std::size_t>(length));
    for (i32 r = index; static_cast<i32>(out.size()) < length; ++r) {
        const u8* rec = recordAt(page, kind, r);
        if (!rec) break;
        const std::size_t take = std::min<std::size_t>(l->share, static_cast<std::size_t>(length) - out.size());
        out.append(reinterpret_cast<const char*>(rec + l->textOffset), take);
    }
    return out;
}

// Covers the full share whatever the stored length, so bytes past the text may be included. The
// view points into the page and is valid only while that record array stays as it is.
std::string_view firstShare(const PageData& page, int kind, i32 index) {
    const auto l = chainLayout(kind);
    const u8* rec = recordAt(page, kind, index);
    if (!rec || !l) return {};
    return {reinterpret_cast<const char*>(rec + l->textOffset), l->share};
}

// A result of 0 means no tab before the first zero byte or the scan limit, but also a tab at
// position 0.
int getTabPointer(const char* text, std::size_t available) {
    if (!text) return 0;
    const std::size_t limit = std::min<std::size_t>(available, kNameScanBytes);
    for (std::size_t i = 0; i < limit; ++i) {
        if (text[i] == '\0') return 0;
        if (text[i] == '\t') return static_cast<int>(i);
    }
    return 0;
}

Words::Words(std::string_view text, char delimiter) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        // The second byte of a Shift-JIS pair can have the value of an ASCII delimiter: 0x83 0x5C
        // ends in a backslash code. Skipping both bytes keeps the character whole. A lead byte at
        // the very end has no partner and is handled as a single byte.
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
    // The rest after the last delimiter is a word too, so n delimiters give n + 1 words: "a,,b"
    // split at commas gives "a", "" and "b", and an empty text gives one empty word.
    words_.push_back(text.substr(start));
}

std::string_view Words::at(std::int64_t n) const {
    return n >= 0 && n < size() ? words_[static_cast<std::size_t>(n)] : std::string_view{};
}

// A position outside the list gives an empty word, which parses as 0.
std::int64_t Words::number(std::int64_t n) const { return parseNumber(at(n)); }

// Skips leading white space, takes one optional sign and stops at the first character that isn't a
// digit: " -12x" gives -12, and a word without digits gives 0.
std::int64_t parseNumber(std::string_view word) {
    std::size_t i = 0;
    while (i < word.size() && (word[i] == ' ' || (word[i] >= '\t' && word[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < word.size() && (word[i] == '-' || word[i] == '+')) negative = word[i++] == '-';
    std::int64_t value = 0;
    // One above the i32 maximum, so that negating it still reaches the minimum. Holding the value
    // here at each digit keeps the multiplication from overflowing however long the word is:
    // "3000000000" ends as 2147483647 and "-3000000000" as -2147483648.
    constexpr std::int64_t kLimit = static_cast<std::int64_t>(std::numeric_limits<i32>::max()) + 1;
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i)
        value = std::min<std::int64_t>(value * 10 + (word[i] - '0'), kLimit);
    value = negative ? -value : value;
    return std::clamp<std::int64_t>(value, std::numeric_limits<i32>::min(), std::numeric_limits<i32>::max());
}

}  // namespace rpt::engine
