/*
 * Reads pages from a form or work file, turns them back into bytes, and rebuilds a page's record
 * arrays without the records no longer in use. The context's header steers much of this: it picks
 * the page layout, where page data starts, which text kinds are searched for fonts and where the
 * margins come from. Compaction builds a complete second set of arrays and replaces the slot's
 * page only when the result matches the counts made beforehand. Font collection adds to a list in
 * the context, and the view origin is worked out from margins and zoom.
 */
#include "engine/page_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/pagecheck.h"
#include "platform/files.h"
#include "platform/services.h"

namespace rpt::engine {

using namespace rpt::model;

// ---- Page bytes --------------------------------------------------------------------------------

int pageLayoutVersion(const FormHeader& header) {
    // Version 100 shows only in the check word, so that is tested before the version word is
    // believed.
    return header.checkWord == kVersion100CheckWord ? static_cast<int>(kVersion100) : header.version;
}

std::optional<PageData> readPageFromFile(const std::string& path, i32 dataStart, const PageEntry& entry, int version) {
    // Negative values must be refused before the casts below, which would turn them into huge
    // unsigned offsets.
    if (path.empty() || entry.offset < 0 || entry.length <= 0 || dataStart < 0) return std::nullopt;
    const std::uint64_t start = static_cast<std::uint64_t>(dataStart) + static_cast<std::uint64_t>(entry.offset);
    // The page table may come from an outside file: never allocate beyond what the file holds.
    const auto size = platform::fileSize(path);
    // The page may end exactly at the end of the file: with 1000 bytes and a start of 900, a
    // length of 100 passes and 101 fails. The sum is made in 64 bits, so it can't wrap.
    if (!size || start + static_cast<std::uint64_t>(entry.length) > *size) return std::nullopt;
    const auto bytes = platform::readAt(path, start, static_cast<std::size_t>(entry.length));
    if (!bytes) return std::nullopt;
    PageData page;
    // Anything but a full success drops the page, so callers never get a partly parsed one.
    if (parsePage(*bytes, version, page) != kReadOk) return std::nullopt;
    return page;
}

std::optional<PageData> readPageFromWorkFile(const EngineContext& ctx, const PageEntry& entry) {
    return readPageFromFile(ctx.workFilePath, ctx.header.dataStart, entry, pageLayoutVersion(ctx.header));
}

// An empty result means the version can't be written, so callers have to check for it before
// storing the bytes.
std::vector<u8> pageBytesForVersion(const PageData& page, int version) {
    switch (version) {
        case kVersion701:
        case kVersionPage: return serializePage(page, kVersionPage);  // 701 pages have the 801 layout
        case kVersionSection: return serializePage(page, kVersionSection);
        default: return {};  // older layouts are converted before they are edited
    }
}

// ---- Compaction --------------------------------------------------------------------------------

namespace {

// Leaves out the sequence, which is counted by its length in use, and kinds that have no record
// size.
bool kindHasRecords(int kind) { return kind >= kKindGroup && GetStructureSize(kind) > 0; }

// Each record starts with its 16-bit valid flag. The index isn't checked here, so it must be below
// the kind's count.
i16 recordValid(const PageData& page, int kind, i32 index) {
    return loadLE<i16>(page.records[kind].data() + static_cast<std::size_t>(index) * GetStructureSize(kind));
}

// Works in two passes: wanted_ first counts what should survive, then filled_ grows as objects are
// copied in sequence order. filled_ never passes wanted_, which keeps each copy inside arrays that
// are sized only once.
class Compactor {
public:
    // Keeps only a reference, so the page must stay alive and unchanged until run has finished.
    Compactor(const PageData& page, i32 seqLength) : old_(page), seqLength_(seqLength) {}

    // Builds the new arrays; false when they do not come out at exactly the counted sizes.
    bool run() {
        if (seqLength_ < 0 || seqLength_ > old_.block.counts[kKindSeq]) return false;
        for (int k = 0; k < kKindCount; ++k) {
            // Later steps index the arrays by these counts, so the bytes held must match them
            // exactly.
            const i32 n = old_.block.counts[k];
            if (n < 0 || old_.records[k].size() != static_cast<std::size_t>(n) * GetStructureSize(k)) return false;
        }
        wanted_[kKindSeq] = seqLength_;
        for (int k = 1; k < kKindCount; ++k) {
            if (!kindHasRecords(k)) continue;
            // Every record flagged 1 is counted, continuation records included, since append
            // copies and counts whole chains.
            for (i32 i = 0; i < old_.block.counts[k]; ++i)
                if (recordValid(old_, k, i) == 1) ++wanted_[k];
        }
        for (int k = 0; k < kKindCount; ++k)
            fresh_.records[k].resize(static_cast<std::size_t>(wanted_[k]) * GetStructureSize(k));

        const auto* seq = reinterpret_cast<const SeqEntry*>(old_.records[kKindSeq].data());
        for (i32 i = 0; i < seqLength_; ++i) {
            SeqEntry e = seq[i];
            // An entry in use that isn't valid ends the copying early. filled_ then stays below
            // wanted_ for the sequence, and the final comparison fails.
            if (e.valid != 1) break;
            if (filled_[kKindSeq] >= wanted_[kKindSeq]) return false;
            const i32 at = append(e.kind, e.index, 0);
            if (at < 0) return false;
            // The record has moved within its array, so the entry must point to the new index
            // before it is stored.
            e.index = at;
            std::memcpy(fresh_.records[kKindSeq].data() + static_cast<std::size_t>(filled_[kKindSeq]++) * sizeof e, &e,
                        sizeof e);
        }
        // Finds flagged records that no sequence entry or group reaches. With 3 flagged boxes and
        // only 2 reached, 2 differs from 3 and the page is refused rather than losing one.
        return filled_ == wanted_;
    }

    // Call this once, after run has returned true: it moves the new arrays out. The block is the
    // old one with only its record counts replaced.
    PageData take(const PageBlock& block) {
        fresh_.block = block;
        for (int k = 0; k < kKindCount; ++k) fresh_.block.counts[k] = wanted_[k];
        return std::move(fresh_);
    }

private:
    // Copies the chain of `kind` at `index` (a group with its members) and returns its new index.
    i32 append(int kind, i32 index, int depth) {
        // The depth limit ends the recursion when groups contain each other in a circle, and the
        // chain test makes sure all records to be copied exist.
        if (!kindHasRecords(kind) || depth > kMaxGroupDepth || !chainInside(old_, kind, index)) return -1;
        const std::size_t size = GetStructureSize(kind);
        const u8* first = old_.records[kind].data() + static_cast<std::size_t>(index) * size;
        const int n = chainRecordCount(kind, first);
        // Runs out of room when, for example, two entries name the same object, since its records
        // were counted once but would be copied twice.
        if (filled_[kind] + n > wanted_[kind]) return -1;
        const i32 at = filled_[kind];
        u8* dst = fresh_.records[kind].data() + static_cast<std::size_t>(at) * size;
        std::memcpy(dst, first, n * size);
        // The space is claimed before the members are copied, so a nested group goes behind this
        // group's whole chain.
        filled_[kind] += n;
        if (kind != kKindGroup) return at;

        const i32 members = loadLE<i32>(first + offsetof(GroupRecord, memberCount));
        for (i32 m = 0; m < members; ++m) {
            // Members are spread over the group's chain. If a record held 10 of them, member 23
            // would be in record 2, slot 3.
            auto* rec = reinterpret_cast<GroupRecord*>(dst + (m / kGroupMembersPerRecord) * size);
            const int slot = m % kGroupMembersPerRecord;
            // The new copy still has the member's old index at this point. It is used to find the
            // member and is then overwritten.
            const i32 moved = append(rec->memberKinds[slot], rec->memberIndexes[slot], depth + 1);
            if (moved < 0) return -1;
            rec->memberIndexes[slot] = moved;  // the arrays were sized up front and never move
        }
        return at;
    }

    const PageData& old_;
    i32 seqLength_;
    PageData fresh_;
    std::array<i32, kKindCount> wanted_{};
    std::array<i32, kKindCount> filled_{};
};

}  // namespace

// Returns 0 also for a slot that isn't in use. On failure it shows a message, returns -1 and
// leaves the page as it was. The slot index isn't checked, so it must be a valid one.
int compactArrays(EngineContext& ctx, int slotIndex) {
    PageSlot& slot = ctx.slots[slotIndex];
    if (!slot.inUse) return 0;
    Compactor c(slot.page, slot.seqLength);
    if (!c.run()) {
        platform::showMessage("Array Error", "", platform::kMsgOk);
        return -1;
    }
    PageData compacted = c.take(slot.page.block);
    // Values are kept by record index: once records move they would belong to other objects.
    for (int kind : {model::kKindData, model::kKindGrid, model::kKindBig, model::kKindData2})
        if (compacted.records[kind] != slot.page.records[kind]) slot.fieldValues.clear();
    // Must come after the comparison above, which needs the old arrays. seqLength still fits,
    // because a successful run has copied every entry in use.
    slot.page = std::move(compacted);
    return 0;
}

// ---- Fonts of a page ---------------------------------------------------------------------------

void addUsedFont(EngineContext& ctx, i32 number) {
    // Keeps each font number once, in the order first met.
    if (std::find(ctx.usedFonts.begin(), ctx.usedFonts.end(), number) == ctx.usedFonts.end())
        ctx.usedFonts.push_back(number);
}

// The index must be the first record of a chain that lies wholly inside the array, as nothing is
// checked here. Whole shares are joined and the surplus of the last one is then cut off.
std::string gridChainText(const PageData& page, i32 index) {
    const auto* first = page.record<GridRecord>(kKindGrid, index);
    const int records = gridRecordCount(first->textLength);
    std::string text;
    for (int r = 0; r < records; ++r) {
        const auto* rec = page.record<GridRecord>(kKindGrid, index + r);
        text.append(rec->text, kGridTextBytesPerRecord);
    }
    text.resize(static_cast<std::size_t>(first->textLength));
    return text;
}

// Empty fields are kept so that field numbers stay right: two tabs in a row give an empty field,
// and an empty string gives one.
std::vector<std::string> splitTabs(const std::string& s) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = s.find('\t', start);
        fields.push_back(s.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

namespace {

i32 fieldNumber(const std::string& field) { return static_cast<i32>(std::strtol(field.c_str(), nullptr, 10)); }

template <typename R>
void collectTextFonts(EngineContext& ctx, const PageData& page, int kind) {
    for (i32 i = 0; i < page.count(kind); ++i) {
        const R* rec = page.record<R>(kind, i);
        // Continuation records carry text length 0, so every counted record is a first record.
        if (rec->head.valid == 1 && rec->textLength > 0) addUsedFont(ctx, rec->fontNumber);
    }
}

}  // namespace

void collectPageFonts(EngineContext& ctx, const PageData& page) {
    collectTextFonts<TextRecord>(ctx, page, kKindText);
    collectTextFonts<DataRecord>(ctx, page, kKindData);
    if (ctx.header.version >= kVersion701) {
        collectTextFonts<Text2Record>(ctx, page, kKindText2);
        collectTextFonts<Data2Record>(ctx, page, kKindData2);
    }
    for (i32 i = 0; i < page.count(kKindGrid); ++i) {
        const auto* rec = page.record<GridRecord>(kKindGrid, i);
        if (rec->head.valid != 1 || rec->textLength <= 0) continue;
        // A font number of 0 or more holds for the whole grid. A negative one means the numbers
        // have to be looked up in the grid's text.
        if (rec->fontNumber >= 0) {
            addUsedFont(ctx, rec->fontNumber);
            continue;
        }
        // Has to come before gridChainText, which reads all records of the chain without checking.
        if (!chainInside(page, kKindGrid, i)) continue;
        // Per-cell fonts: field 1 is the cell-font count n, fields n * 5 + 10 + 10 * j the numbers.
        const auto fields = splitTabs(gridChainText(page, i));
        if (fields.size() < 2) continue;
        const std::int64_t n = fieldNumber(fields[1]);
        for (std::int64_t j = 0; j < n; ++j) {
            // With n = 3 the numbers are in fields 25, 35 and 45. The positions only rise, so the
            // loop can stop at the first one past the end, which also bounds it when n is far too
            // large.
            const std::int64_t at = n * 5 + 10 + 10 * j;
            if (at >= static_cast<std::int64_t>(fields.size())) break;
            addUsedFont(ctx, fieldNumber(fields[static_cast<std::size_t>(at)]));
        }
    }
}

// ---- View ----------------------------------------------------------------------------------------

void recomputeViewOrigin(EngineContext& ctx, const PageData& page) {
    // Section forms take the horizontal margin from the form header and have no vertical one,
    // while other forms take both from the page.
    const bool section = ctx.header.version == kVersionSection;
    const std::int64_t marginX = section ? ctx.header.pageSettings[kSetDrawMarginX] : page.block.info.settings[kSetDrawMarginX];
    const std::int64_t marginY = section ? 0 : page.block.info.settings[kSetDrawMarginY];
    // The margin is scaled by the zoom percentage: a margin of 40 at 150 is 60, so a window origin
    // of 10 gives -50. Multiplying before dividing keeps the precision, and the 64-bit margin
    // keeps the product from overflowing.
    ctx.viewOriginX = static_cast<i32>(ctx.windowOriginX - marginX * ctx.zoom / 100);
    ctx.viewOriginY = static_cast<i32>(ctx.windowOriginY - marginY * ctx.zoom / 100);
    ctx.viewDisplacementX = 0;
    ctx.viewDisplacementY = 0;
}

}  // namespace rpt::engine
