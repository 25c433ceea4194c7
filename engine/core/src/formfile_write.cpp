// Saving a context's form: resident pages compacted in memory, the other pages copied from the
// work copy, everything written to the temporary file and copied over the destination at the end.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include "engine/formfile_io.h"
#include "engine/page_store.h"
#include "engine/services.h"
#include "platform/files.h"

namespace rpt::engine {

using namespace rpt::model;

namespace {

// Codes of the save.
constexpr int kTempNotCreated = -1;
constexpr int kHeaderNotWritten = -2;
constexpr int kFontTableNotWritten = -5;
constexpr int kResidentPageNotWritten = -7;
constexpr int kWorkCopyNotOpened = -8;
constexpr int kNoMemory = -9;
constexpr int kPageNotRead = -10;
constexpr int kCopiedPageNotWritten = -11;
constexpr int kPageTableNotWritten = -13;
constexpr int kDestinationNotReplaced = -14;

// The layout pages of `version` are written in: 701 pages are 801 pages.
int writtenLayout(int version) { return version == kVersion701 ? kVersionPage : version; }

// Clears the selected flag of every record: a saved page comes back with nothing selected.
void unselectAll(PageData& page) {
    for (int k = kKindGroup; k < kKindCount; ++k) {
        const std::size_t size = GetStructureSize(k);
        for (i32 i = 0; size && i < page.count(k); ++i)
            storeLE<i16>(page.records[k].data() + i * size + offsetof(RecordHead, selected), 0);
    }
}

// Rebuilds the resident pages as a save leaves them: deleted records dropped, the rest renumbered
// in z-order with every attribute, lock mark and effect kept, nothing selected.
void rebuildResidentPages(EngineContext& ctx) {
    for (int s = 0; s < kSlotCount; ++s) {
        if (!ctx.slots[s].inUse) continue;
        compactArrays(ctx, s);  // a page it refuses is written as it stands
        unselectAll(ctx.slots[s].page);
    }
    resetSelectionAndUndo(ctx);
    for (const auto& slot : ctx.slots)
        if (slot.inUse) collectPageFonts(ctx, slot.page);
}

// The font table of the used fonts in list order. Only fonts the context holds are written: an
// object naming a number without an entry (a damaged grid definition) must not add an empty
// face, which a later read would merge with the real font of the same number.
std::vector<FontEntry> usedFontTable(const EngineContext& ctx) {
    std::vector<FontEntry> table;
    table.reserve(ctx.usedFonts.size());
    for (const i32 n : ctx.usedFonts) {
        const auto it = std::find_if(ctx.fonts.begin(), ctx.fonts.end(), [&](const FontEntry& e) { return e.number == n; });
        if (it != ctx.fonts.end()) table.push_back(*it);
    }
    return table;
}

template <typename T>
std::span<const u8> bytesOf(const T* p, std::size_t count) {
    return {reinterpret_cast<const u8*>(p), sizeof(T) * count};
}

// The bytes of page `entry` for the new file: a resident page from its slot, a stored page from
// the work copy (whose pages have `layout`), unchanged when that is the written layout.
int pageBytes(const EngineContext& ctx, const PageEntry& entry, int layout, int version, std::vector<u8>& out) {
    if (entry.length == 0) {
        if (entry.offset < 0 || entry.offset >= kSlotCount || !ctx.slots[entry.offset].inUse)
            return kResidentPageNotWritten;
        out = serializePage(ctx.slots[entry.offset].page, version);
        return out.empty() ? kResidentPageNotWritten : 0;
    }
    if (ctx.workFilePath.empty() || !platform::fileSize(ctx.workFilePath)) return kWorkCopyNotOpened;
    if (entry.offset < 0 || entry.length < 0 || ctx.header.dataStart < 0) return kPageNotRead;
    const std::uint64_t at = static_cast<std::uint64_t>(ctx.header.dataStart) + static_cast<std::uint64_t>(entry.offset);
    if (at + static_cast<std::uint64_t>(entry.length) > *platform::fileSize(ctx.workFilePath)) return kPageNotRead;
    auto stored = platform::readAt(ctx.workFilePath, at, static_cast<std::size_t>(entry.length));
    if (!stored) return kPageNotRead;
    if (writtenLayout(layout) == version) {
        out = std::move(*stored);
        return 0;
    }
    // A page of an older layout (or of the other form kind) is laid out anew.
    PageData page;
    if (parsePage(*stored, layout, page) != kReadOk) return kPageNotRead;
    out = serializePage(page, version);
    return out.empty() ? kPageNotRead : 0;
}

// Puts the finished file in place of the destination (platform::replaceFile: a failure leaves it
// as it was; a link's target, the mode and the owner are kept). A read-only destination is not
// replaced.
bool replaceDestination(const std::string& temp, const std::string& destination) {
    return platform::replaceFile(temp, destination) == platform::ReplaceResult::kReplaced;
}

int writeToTemp(EngineContext& ctx, int version, std::vector<PageEntry>& entries, i32& writtenDataStart) {
    const int layout = pageLayoutVersion(ctx.header);  // of the work copy, before the header changes
    const std::string& temp = ctx.tempFilePath;
    if (temp.empty()) return kTempNotCreated;
    platform::removeFile(temp);
    if (!platform::writeAt(temp, 0, {})) return kTempNotCreated;

    const std::vector<FontEntry> fonts = usedFontTable(ctx);
    FormHeader& h = ctx.header;
    h.fontCount = static_cast<i32>(fonts.size());
    h.magic = kFormMagic;
    h.version = static_cast<i16>(version);
    h.checkWord = computeCheckWord(h);

    // The written header: the context keeps the data start of its work copy.
    const int headerBytes = version == kVersionSection ? kHeaderSize901 : kHeaderSize801;
    FormHeader written = h;
    if (version != kVersionSection) std::memset(reinterpret_cast<u8*>(&written) + offsetof(FormHeader, pageSettings), 0, kHeaderSize801 - offsetof(FormHeader, pageSettings));
    const std::uint64_t dataStart =
        headerBytes + sizeof(PageEntry) * ctx.pages.size() + sizeof(FontEntry) * fonts.size();
    written.dataStart = static_cast<i32>(dataStart);
    if (!platform::writeAt(temp, 0, bytesOf(&written, 1).first(headerBytes))) return kHeaderNotWritten;
    if (!fonts.empty() && !platform::writeAt(temp, headerBytes + sizeof(PageEntry) * ctx.pages.size(),
                                             bytesOf(fonts.data(), fonts.size())))
        return kFontTableNotWritten;

    entries = ctx.pages;
    writtenDataStart = written.dataStart;
    std::int64_t offset = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::vector<u8> bytes;
        if (const int err = pageBytes(ctx, ctx.pages[i], layout, version, bytes); err != 0) return err;
        if (offset + static_cast<std::int64_t>(bytes.size()) > std::numeric_limits<i32>::max())
            return kCopiedPageNotWritten;
        if (!platform::writeAt(temp, dataStart + static_cast<std::uint64_t>(offset), bytes))
            return ctx.pages[i].length == 0 ? kResidentPageNotWritten : kCopiedPageNotWritten;
        entries[i].offset = static_cast<i32>(offset);
        entries[i].length = static_cast<i32>(bytes.size());
        offset += static_cast<std::int64_t>(bytes.size());
    }
    if (!platform::writeAt(temp, headerBytes, bytesOf(entries.data(), entries.size()))) return kPageTableNotWritten;
    return 0;
}

// After a save that laid pages out anew, the work copy of the old layout no longer matches the
// header image (now of the written version): the saved file becomes the work copy, and the pages
// that are not resident are found at their places in it.
void adoptSavedLayout(EngineContext& ctx, const std::vector<PageEntry>& written, i32 dataStart) {
    if (ctx.workFilePath.empty() || !platform::copyFile(ctx.tempFilePath, ctx.workFilePath)) return;
    for (std::size_t i = 0; i < ctx.pages.size(); ++i)
        if (ctx.pages[i].length != 0) ctx.pages[i] = written[i];
    ctx.header.dataStart = dataStart;
}

}  // namespace

int writeFormFile(EngineContext& ctx, const char* path) try {
    RenderCacheFreePage(ctx);
    const int originalVersion = ctx.header.version;
    const int version = originalVersion == kVersionSection ? kVersionSection : kVersionPage;
    const int workLayout = pageLayoutVersion(ctx.header);
    rebuildResidentPages(ctx);
    std::vector<PageEntry> entries;
    i32 dataStart = 0;
    if (const int err = writeToTemp(ctx, version, entries, dataStart); err != 0) return err;
    clearUndoBuffer(ctx);
    if (writtenLayout(workLayout) != version) adoptSavedLayout(ctx, entries, dataStart);

    std::string destination;
    setPath(destination, path);
    if (!replaceDestination(ctx.tempFilePath, destination)) return kDestinationNotReplaced;
    ctx.formPath = destination;
    return originalVersion < kVersion501 ? 4 : 0;
} catch (const std::bad_alloc&) {
    return kNoMemory;
}

}  // namespace rpt::engine
