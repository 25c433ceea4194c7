// The one bounded reader of a resident page: records, sequence entries, record chains and the
// TAB-separated words of their texts. Every read is checked against the kind's array, whatever
// the counts inside the records say, so a damaged form never leads outside its arrays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/context.h"
#include "model/records.h"
#include "platform/sjis.h"

namespace rpt::engine {

// The slot of the current page, or null when the current slot is not a resident page.
PageSlot* currentSlot(EngineContext& ctx);
const PageSlot* currentSlot(const EngineContext& ctx);
// Its page, or null.
PageData* currentPageData(EngineContext& ctx);
const PageData* currentPageData(const EngineContext& ctx);

// Records held in the kind's array (0 for kinds outside 0 to 20).
i32 recordCount(const PageData& page, int kind);
// The bytes of one record, null outside the array.
const u8* recordAt(const PageData& page, int kind, i32 index);
u8* recordAt(PageData& page, int kind, i32 index);
// The first record of a chain, null unless every record the chain claims lies inside the array.
const u8* chainAt(const PageData& page, int kind, i32 index);

// Sequence entries in use, bounded by the list's length; one entry, null outside the list.
i32 entriesInUse(const PageSlot& slot);
const model::SeqEntry* entryAt(const PageData& page, i32 position);

// Text chains: texts, data fields, grids and big objects carry a length in their first record and
// a share of the text in each record of the chain.
struct ChainLayout {
    std::size_t lengthOffset;  // i16 text length, first record only
    std::size_t textOffset;
    std::size_t share;         // text bytes per record
};
std::optional<ChainLayout> chainLayout(int kind);

// The chain length in the first record (0 for kinds without a chain or outside the array).
i32 chainLength(const PageData& page, int kind, i32 index);
// The whole text of a chain as a C string: the share of every record up to the stored length,
// records past the end of the array left out, ending at its first zero byte. With dropBreaks, CR
// and LF bytes are left out (the data fields' line-feed modes 2 and above).
std::string chainText(const PageData& page, int kind, i32 index, bool dropBreaks = false);
// The raw bytes of a chain: its stored length (cut to `limit` when given), zero bytes kept,
// records past the end of the array left out.
std::string chainPayload(const PageData& page, int kind, i32 index, std::optional<i32> limit = std::nullopt);
// The first record's share of the text (the bytes a field name is read from).
std::string_view firstShare(const PageData& page, int kind, i32 index);

inline constexpr int kNameScanBytes = 32;  // a field name's TAB is looked for in these bytes only

// Index of the first TAB among the first 32 bytes of the text, 0 when a zero byte comes first or
// no TAB is among them. `available` bounds the bytes that may be read.
int getTabPointer(const char* text, std::size_t available);

using rpt::platform::isSjisLeadByte;

// The words of a text split at the delimiter byte, which does not split as the second byte of a
// double-byte character; read in one pass.
class Words {
public:
    explicit Words(std::string_view text, char delimiter = '\t');
    // Word n, empty for n outside the text.
    std::string_view at(std::int64_t n) const;
    std::int64_t size() const { return static_cast<std::int64_t>(words_.size()); }
    // Word n read as a decimal integer (leading blanks and a sign allowed), held to the i32 range.
    std::int64_t number(std::int64_t n) const;

private:
    std::vector<std::string_view> words_;
};

std::int64_t parseNumber(std::string_view word);

}  // namespace rpt::engine
