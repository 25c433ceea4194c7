// Path-only probes of a form file (version word, password digest) and the conversion of forms
// older than 701 into a version-801 file.
#include <cstring>
#include <limits>
#include <new>

#include "base/fileio.h"
#include "engine/formfile_io.h"
#include "platform/files.h"

namespace rpt::engine {

using namespace rpt::model;

namespace {

// Codes of the conversion.
enum ConvertError : int {
    // Also given when the file exists but its bytes can't be read.
    kSourceNotOpened = -1,
    // Also given when the converted pages together outgrow the i32 offsets of the page table.
    kDestinationNotCreated = -2,  // also: no memory during a page
    kSourceTooShort = -3,
    kNothingToConvert = -4,
    kShortHeader616 = -5,
    kShortHeader416 = -6,
    kHeaderNotWritten = -7,
    kShortPageTable = -9,
    kPageTableNotWritten = -10,
    kShortFontTable = -12,
    kFontTableNotWritten = -13,
    kFinalPageTableNotWritten = -15,
    kShortOldBlock = -20,
    kShortOldBlock501 = -21,
    kBlockNotWritten = -22,
    kShortRecords = -23,
    kSeqNotWritten = -24,
    kGroupsNotWritten = -25,
    kGridsNotWritten = -26,
    kConvertedNotWritten = -27,
};

// Keeps the source within what an i32 can count, 2,147,483,647 bytes.
constexpr std::size_t kMaxSourceBytes = std::numeric_limits<i32>::max();

// Appends to the destination through the file services.
class Appender {
public:
    explicit Appender(std::string path) : path_(std::move(path)) {}
    // Moves position_ on only after a write that succeeded, so position() is the end of what has
    // been appended.
    bool put(std::span<const u8> bytes) {
        if (!platform::writeAt(path_, position_, bytes)) return false;
        position_ += bytes.size();
        return true;
    }
    // Leaves position_ alone, so earlier bytes can be rewritten without disturbing the append
    // point.
    bool putAt(std::uint64_t at, std::span<const u8> bytes) { return platform::writeAt(path_, at, bytes); }
    std::uint64_t position() const { return position_; }
    void seek(std::uint64_t at) { position_ = at; }

private:
    std::string path_;
    std::uint64_t position_ = 0;
};

// The span looks straight into v, so v has to outlive it, and T must be a plain struct whose
// memory image is its file image.
template <typename T>
std::span<const u8> bytesOf(const T& v) {
    return {reinterpret_cast<const u8*>(&v), sizeof v};
}

struct OldForm {
    int version = 0;
    bool version100 = false;  // blocks are followed by 20 bytes that carry nothing
    i32 textPatternSwitch = 0;
};

// Converts one old page read at `start` of the source and appends it; its length, or a code.
std::int64_t convertPage(std::span<const u8> source, std::uint64_t start, const OldForm& form, Appender& out) {
    // The two-part test rules out a start past the end before subtracting, because the unsigned
    // difference would otherwise wrap to a huge number.
    const std::size_t oldBlock = pageBlockSizeForVersion(form.version);
    if (start > source.size() || source.size() - start < oldBlock)
        return form.version < kVersion501 ? kShortOldBlock : kShortOldBlock501;
    PageBlock block = widenPageBlock(source.subspan(start, oldBlock), form.version);

    // The records of kinds 0 to 10, in kind order, each run checked against the file.
    std::uint64_t pos = start + oldBlock + (form.version100 ? kVersion100BlockTrailer : 0);
    // These are views into the source. Runs whose contents stay the same are written straight from
    // them, and the others are copied or converted first.
    std::array<std::span<const u8>, 11> runs{};
    for (int k = 0; k < 11; ++k) {
        const i32 count = block.counts[k];
        // A negative count has to be refused here, since the cast below would turn it into an
        // enormous byte length.
        if (count < 0) return kShortRecords;
        const std::uint64_t bytes = static_cast<std::uint64_t>(count) * GetStructureSize(k);
        if (pos > source.size() || source.size() - pos < bytes) return kShortRecords;
        runs[k] = source.subspan(pos, bytes);
        pos += bytes;
    }
    // The old drawing, text and data kinds become the kinds 12 higher. This has to follow the loop
    // above, which still needs the old counts, and precede the write of the block.
    for (int k = kKindLine; k <= kKindData; ++k) {
        block.counts[k + 12] = block.counts[k];
        block.counts[k] = 0;
    }

    const std::uint64_t pageStart = out.position();
    if (!out.put(bytesOf(block))) return kBlockNotWritten;

    // The source is read-only, so the entries are copied before their kinds are changed. Their
    // indexes stay right: each run keeps its order and number of records, so record 5 of kind k
    // becomes record 5 of kind k + 12.
    std::vector<u8> seq(runs[kKindSeq].begin(), runs[kKindSeq].end());
    for (std::size_t at = 0; at + sizeof(SeqEntry) <= seq.size(); at += sizeof(SeqEntry)) {
        auto* e = reinterpret_cast<SeqEntry*>(seq.data() + at);
        if (e->kind >= kKindLine && e->kind <= kKindData) e->kind = static_cast<i16>(e->kind + 12);
    }
    if (!out.put(seq)) return kSeqNotWritten;

    std::vector<u8> groups(runs[kKindGroup].begin(), runs[kKindGroup].end());
    // Member kinds get the same shift as the sequence entries. All slots of a record are looked
    // at, whatever the group's member count, and kinds outside the range, such as nested groups
    // and grids, stay as they are.
    for (std::size_t at = 0; at + sizeof(GroupRecord) <= groups.size(); at += sizeof(GroupRecord)) {
        auto* g = reinterpret_cast<GroupRecord*>(groups.data() + at);
        for (auto& kind : g->memberKinds)
            if (kind >= kKindLine && kind <= kKindData) kind = static_cast<i16>(kind + 12);
    }
    if (!out.put(groups)) return kGroupsNotWritten;
    if (!out.put(runs[kKindGrid]) || !out.put(runs[kKindBig])) return kGridsNotWritten;

    // The converted kinds are numbered past all those in runs, so their records come after the
    // grids and big records.
    for (int k = kKindLine; k <= kKindData; ++k) {
        const std::size_t oldSize = GetStructureSize(k);
        const std::size_t newSize = GetStructureSize(k + 12);
        const std::size_t count = runs[k].size() / oldSize;
        // Starts zeroed, so a byte the conversion doesn't set is written as 0.
        std::vector<u8> converted(count * newSize);
        for (std::size_t i = 0; i < count; ++i)
            convertFirstGeneration(k, runs[k].data() + i * oldSize, converted.data() + i * newSize, form.textPatternSwitch);
        if (!out.put(converted)) return kConvertedNotWritten;
    }
    // The block at least has been written by now, so a length is positive and can't be mistaken
    // for one of the negative codes.
    return static_cast<std::int64_t>(out.position() - pageStart);
}

// Checks the header and both tables in memory, then writes header, page table, fonts and pages in
// that order, and finally writes the page table again with the new offsets and lengths. A failure
// during the pages leaves a partly written destination behind.
int convert(const std::vector<u8>& file, const std::string& destination) {
    if (file.size() < 4) return kSourceTooShort;
    OldForm form;
    form.version = loadLE<i16>(file.data() + 2);
    if (form.version > kVersion501) return kNothingToConvert;
    // The version word alone decides the header length: 201 and 501 have the longer one, the other
    // accepted versions the shorter.
    const bool long616 = form.version == kVersion201 || form.version == kVersion501;
    const std::size_t headerBytes = long616 ? kHeaderSize501 : kHeaderSizeOld;
    if (file.size() < headerBytes) return long616 ? kShortHeader616 : kShortHeader416;
    const FormHeader old = widenHeader(std::span<const u8>(file).first(headerBytes), form.version);
    // Version 100 is told by its check word, not by the version word, which stays in form.version
    // and still picks the block size.
    form.version100 = old.checkWord == kVersion100CheckWord;
    form.textPatternSwitch = old.textPatternSwitch;

    // The counts size the tables read below: only what the format allows and the file holds.
    if (old.pageCount < 1 || old.pageCount > kMaxPages) return kShortPageTable;
    if (old.fontCount < 0 || old.fontCount > kMaxFonts) return kShortFontTable;
    ByteReader r(file);
    r.seek(headerBytes);
    std::vector<PageEntry> pages(static_cast<std::size_t>(old.pageCount));
    if (!r.read(pages.data(), pages.size() * sizeof(PageEntry))) return kShortPageTable;
    const auto fonts = r.take(static_cast<std::size_t>(old.fontCount) * sizeof(FontEntry));
    if (fonts.size() != static_cast<std::size_t>(old.fontCount) * sizeof(FontEntry)) return kShortFontTable;

    // An existing destination is removed only now, after the source's header and tables have
    // passed, so a source refused earlier leaves it untouched. The empty write creates the file.
    if (destination.empty() || !platform::removeFile(destination) || !platform::writeAt(destination, 0, {}))
        return kDestinationNotCreated;

    // Offsets 0 to 615 of the old header; print mode 1, no password, the rest zero.
    FormHeader h{};
    std::memcpy(&h, &old, offsetof(FormHeader, zero616));
    h.version = kVersionPage;
    h.printMode = 1;
    h.checkWord = computeCheckWord(h);
    const std::uint64_t pageTableAt = kHeaderSize801;
    // Pages begin right after the header and the two tables, and the offsets in the page table
    // count from here.
    const std::uint64_t dataStart = pageTableAt + pages.size() * sizeof(PageEntry) + fonts.size();
    h.dataStart = static_cast<i32>(dataStart);

    Appender out(destination);
    if (!out.put(bytesOf(h).first(kHeaderSize801))) return kHeaderNotWritten;
    // These entries still hold the old offsets and lengths. Writing them reserves the table's
    // space, so that the fonts and pages land at their final places.
    if (!out.put({reinterpret_cast<const u8*>(pages.data()), pages.size() * sizeof(PageEntry)}))
        return kPageTableNotWritten;
    if (!out.put(fonts)) return kFontTableNotWritten;

    std::int64_t offset = 0;
    for (auto& entry : pages) {
        // Both parts must be non-negative before they are cast to unsigned and added.
        if (old.dataStart < 0 || entry.offset < 0) return form.version < kVersion501 ? kShortOldBlock : kShortOldBlock501;
        const std::uint64_t start = static_cast<std::uint64_t>(old.dataStart) + static_cast<std::uint64_t>(entry.offset);
        const std::int64_t length = convertPage(file, start, form, out);
        if (length < 0) return static_cast<int>(length);
        if (offset + length > std::numeric_limits<i32>::max()) return kDestinationNotCreated;
        // The old offset has already served to find the page, so it can be replaced. Pages of 500
        // and 300 bytes get offset 0, length 500 and offset 500, length 300.
        entry.offset = static_cast<i32>(offset);
        entry.length = static_cast<i32>(length);
        offset += length;
    }
    if (!out.putAt(pageTableAt, {reinterpret_cast<const u8*>(pages.data()), pages.size() * sizeof(PageEntry)}))
        return kFinalPageTableNotWritten;
    return 0;
}

}  // namespace

// Gives the signed 16-bit word at byte 2, -1 when the file can't be found or read, or -2 when it
// has fewer than 4 bytes.
int checkFormFileVersion(const char* path) {
    if (!path) return -1;
    const auto size = platform::fileSize(path);
    if (!size) return -1;
    if (*size < 4) return -2;
    const auto head = platform::readAt(path, 0, 4);
    if (!head) return -1;
    return loadLE<i16>(head->data() + 2);
}

// A result of 0 is ambiguous: it is the answer for a null path, a file shorter than a version-801
// header and a failed read, as well as for a stored digest of 0.
int readFilePassword(const char* path) {
    if (!path) return 0;
    const auto size = platform::fileSize(path);
    if (!size || *size < static_cast<std::uint64_t>(kHeaderSize801)) return 0;
    const auto digest = platform::readAt(path, offsetof(FormHeader, passwordDigest), sizeof(i32));
    return digest ? loadLE<i32>(digest->data()) : 0;
}

// The handler covers the whole body, so running out of memory while reading the source or
// converting a page comes back as a code instead of an exception.
int convertOldForm(const char* source, const char* destination) try {
    if (!source || !platform::fileSize(source)) return kSourceNotOpened;
    const auto file = readWholeFile(source, kMaxSourceBytes);
    if (!file) return kSourceNotOpened;
    // A null destination becomes an empty path, which convert refuses only after it has checked
    // the source, so a bad source is reported first.
    return convert(*file, destination ? destination : "");
} catch (const std::bad_alloc&) {
    return kDestinationNotCreated;
}

}  // namespace rpt::engine
