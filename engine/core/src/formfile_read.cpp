// Reading a form file into a context: the work copy, the merge and renumbering of fonts, page 1.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/formfile_io.h"
#include "engine/page_store.h"
#include "engine/services.h"
#include "model/pagecheck.h"
#include "platform/files.h"

namespace rpt::engine {

using namespace rpt::model;

namespace {

// Codes of the read.
constexpr int kNoMemory = -7;
constexpr int kRemapFailed = -11;
constexpr int kCannotCopy = -12;

// Font numbers are i16: the table cannot grow past the largest of them.
constexpr std::size_t kMaxFontTable = 32767;

// Header and both tables of the largest form the format allows.
constexpr std::size_t kMaxTablesBytes =
    kHeaderSize901 + sizeof(PageEntry) * kMaxPages + sizeof(FontEntry) * kMaxFonts;

std::string_view faceOf(const FontEntry& e) { return {e.faceName, strnlen(e.faceName, sizeof e.faceName)}; }

// The copy of the new file beside the work copy; removed unless it became the work copy.
class StagedCopy {
public:
    explicit StagedCopy(std::string path) : path_(std::move(path)) {}
    ~StagedCopy() {
        if (!kept_) platform::removeFile(path_);
    }
    const std::string& path() const { return path_; }
    bool replace(const std::string& target) {
        kept_ = std::rename(path_.c_str(), target.c_str()) == 0;
        return kept_;
    }

private:
    std::string path_;
    bool kept_ = false;
};

// ---- Renumbering -------------------------------------------------------------------------------

void remapNumber(i16& number, const FontMap& map) {
    const auto it = map.find(number);
    if (it != map.end()) number = static_cast<i16>(it->second);
}

template <typename R>
void remapTextFonts(PageData& page, int kind, const FontMap& map) {
    for (i32 i = 0; i < page.count(kind); ++i) {
        R* rec = page.record<R>(kind, i);
        if (rec->head.valid == 1 && rec->textLength > 0) remapNumber(rec->fontNumber, map);
    }
}

// Grows or shrinks the chain of `kind` at `index` from `oldRecords` to `newRecords` records; the
// sequence entries and group members that name later records of the kind move along.
void resizeChain(PageData& page, int kind, i32 index, int oldRecords, int newRecords) {
    const int delta = newRecords - oldRecords;
    if (delta == 0) return;
    const std::size_t size = GetStructureSize(kind);
    auto& bytes = page.records[kind];
    const i32 after = index + oldRecords;  // first record behind the chain
    if (delta > 0)
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(after * size), delta * size, u8{0});
    else
        bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>((index + newRecords) * size),
                    bytes.begin() + static_cast<std::ptrdiff_t>(after * size));
    page.block.counts[kind] += delta;

    for (i32 i = 0; i < page.count(kKindSeq); ++i) {
        auto* e = page.record<SeqEntry>(kKindSeq, i);
        if (e->kind == kind && e->index >= after) e->index += delta;
    }
    for (i32 i = 0; i < page.count(kKindGroup); ++i) {
        auto* g = page.record<GroupRecord>(kKindGroup, i);
        for (int m = 0; m < kGroupMembersPerRecord; ++m)
            if (g->memberKinds[m] == kind && g->memberIndexes[m] >= after) g->memberIndexes[m] += delta;
    }
}

// Writes `text` into the grid's chain, which must already have the records it needs.
void storeGridText(PageData& page, i32 index, const std::string& text) {
    auto* first = page.record<GridRecord>(kKindGrid, index);
    first->textLength = static_cast<i16>(text.size());
    const int records = gridRecordCount(first->textLength);
    for (int r = 0; r < records; ++r) {
        auto* rec = page.record<GridRecord>(kKindGrid, index + r);
        if (r > 0) {
            // Continuation records: valid, no length, and the first record's edit mark.
            rec->head = RecordHead{1, 0, 0};
            rec->mark = first->mark;
            rec->textLength = 0;
        }
        std::memset(rec->text, 0, sizeof rec->text);
        const std::size_t from = static_cast<std::size_t>(r) * kGridTextBytesPerRecord;
        std::memcpy(rec->text, text.data() + from, std::min<std::size_t>(kGridTextBytesPerRecord, text.size() - from));
    }
}

std::string joinTabs(const std::vector<std::string>& fields) {
    std::string s;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) s += '\t';
        s += fields[i];
    }
    return s;
}

// The grid's info string with its per-cell font fields renumbered; nullopt when nothing changes.
std::optional<std::string> remapGridCells(const std::string& text, const FontMap& map) {
    auto fields = splitTabs(text);
    if (fields.size() < 2) return std::nullopt;
    const std::int64_t n = std::strtol(fields[1].c_str(), nullptr, 10);
    bool changed = false;
    for (std::int64_t j = 0; j < n; ++j) {
        const std::int64_t at = n * 5 + 10 + 10 * j;
        if (at >= static_cast<std::int64_t>(fields.size())) break;
        auto& field = fields[static_cast<std::size_t>(at)];
        const auto it = map.find(static_cast<i32>(std::strtol(field.c_str(), nullptr, 10)));
        if (it == map.end()) continue;
        char number[16];
        std::snprintf(number, sizeof number, "%4ld", static_cast<long>(it->second));
        field = number;
        changed = true;
    }
    if (!changed) return std::nullopt;
    return joinTabs(fields);
}

bool remapGridFonts(PageData& page, const FontMap& map) {
    for (i32 i = 0; i < page.count(kKindGrid); ++i) {
        auto* rec = page.record<GridRecord>(kKindGrid, i);
        if (rec->head.valid != 1 || rec->textLength <= 0) continue;
        if (rec->fontNumber >= 0) {
            remapNumber(rec->fontNumber, map);
            continue;
        }
        if (!chainInside(page, kKindGrid, i)) continue;
        const auto text = remapGridCells(gridChainText(page, i), map);
        if (!text) continue;
        if (text->size() > static_cast<std::size_t>(kMaxChainText)) return false;
        resizeChain(page, kKindGrid, i, gridRecordCount(rec->textLength), gridRecordCount(static_cast<i32>(text->size())));
        storeGridText(page, i, *text);
    }
    return true;
}

// The page's bytes with its records replaced: the stored block (and the skipped trailer of a
// version-100 page) is kept as it stands except for the counts.
std::vector<u8> rebuildPageBytes(std::span<const u8> original, int version, const PageData& page) {
    const std::size_t head = pageBlockSizeForVersion(version) + (version == kVersion100 ? kVersion100BlockTrailer : 0);
    std::vector<u8> out(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(head));
    for (int k = 0; k < pageBlockCountsForVersion(version); ++k) storeLE<i32>(out.data() + 4 * k, page.block.counts[k]);
    for (int k = 0; k < kKindCount; ++k) out.insert(out.end(), page.records[k].begin(), page.records[k].end());
    return out;
}

// Renumbers the fonts of every page of the staged file; pages that grow move to its end.
bool remapStagedPages(const std::string& path, i32 dataStart, int version, std::vector<PageEntry>& pages,
                      const FontMap& map) {
    for (auto& entry : pages) {
        const auto size = platform::fileSize(path);
        if (!size || entry.offset < 0 || entry.length <= 0) return false;
        const std::uint64_t start = static_cast<std::uint64_t>(dataStart) + static_cast<std::uint64_t>(entry.offset);
        if (start + static_cast<std::uint64_t>(entry.length) > *size) return false;
        const auto original = platform::readAt(path, start, static_cast<std::size_t>(entry.length));
        PageData page;
        if (!original || parsePage(*original, version, page) != kReadOk) return false;
        if (!remapPageFonts(page, version, map)) return false;
        const auto bytes = rebuildPageBytes(*original, version, page);
        if (bytes == *original) continue;
        std::uint64_t at = start;
        if (bytes.size() != original->size()) {
            at = *size;  // the page no longer fits its place: it goes after everything else
            const std::uint64_t offset = at - static_cast<std::uint64_t>(dataStart);
            if (offset + bytes.size() > static_cast<std::uint64_t>(INT32_MAX)) return false;
            entry.offset = static_cast<i32>(offset);
            entry.length = static_cast<i32>(bytes.size());
        }
        if (!platform::writeAt(path, at, bytes)) return false;
    }
    return true;
}

struct FontMerge {
    std::vector<FontEntry> table;  // the context's table with the fonts the file adds
    std::vector<i32> used;         // the file's fonts under their numbers in the table
    FontMap map;
    int appended = 0;
};

// Merges the file's fonts into a copy of the context's table; false when the table cannot grow.
bool mergeFonts(const std::vector<FontEntry>& contextFonts, const std::vector<FontEntry>& fileFonts, FontMerge& out) {
    out.table = contextFonts;
    const auto addUsed = [&](i32 n) {
        if (std::find(out.used.begin(), out.used.end(), n) == out.used.end()) out.used.push_back(n);
    };
    const bool allKnown = std::all_of(fileFonts.begin(), fileFonts.end(), [&](const FontEntry& f) {
        return std::any_of(contextFonts.begin(), contextFonts.end(),
                           [&](const FontEntry& e) { return e.number == f.number && faceOf(e) == faceOf(f); });
    });
    if (allKnown) {
        for (const auto& f : fileFonts) addUsed(f.number);
        return true;
    }
    for (const auto& f : fileFonts) {
        const auto found = std::find_if(out.table.begin(), out.table.end(),
                                        [&](const FontEntry& e) { return faceOf(e) == faceOf(f); });
        i32 number;
        if (found != out.table.end()) {
            number = found->number;
        } else {
            if (out.table.size() >= kMaxFontTable) return false;
            FontEntry added = f;
            added.number = static_cast<i16>(out.table.size());
            out.table.push_back(added);
            ++out.appended;
            number = added.number;
        }
        if (number != f.number) out.map.emplace(f.number, number);  // the first entry of a number wins
        addUsed(number);
    }
    return true;
}

}  // namespace

bool remapPageFonts(PageData& page, int version, const FontMap& map) {
    if (map.empty()) return true;
    PageData work = page;
    remapTextFonts<TextRecord>(work, kKindText, map);
    remapTextFonts<DataRecord>(work, kKindData, map);
    remapTextFonts<Text2Record>(work, kKindText2, map);
    remapTextFonts<Data2Record>(work, kKindData2, map);
    if (!remapGridFonts(work, map)) return false;
    page = std::move(work);
    return true;
}

int readFormFile(EngineContext& ctx, const char* path, i32* readOnly) try {
    RenderCacheFreePage(ctx);
    if (readOnly) *readOnly = 0;
    if (!path || ctx.workFilePath.empty()) return kCannotCopy;
    std::string source;
    setPath(source, path);

    // The new file is copied and checked beside the work copy, which it replaces only when it
    // proved readable: a refused file leaves the open form intact.
    StagedCopy staged(ctx.workFilePath + ".new");
    if (!platform::copyFile(source, staged.path())) return kCannotCopy;
    const bool sourceReadOnly = platform::isReadOnly(source);
    if (sourceReadOnly && !platform::setNormalAttributes(staged.path())) return kCannotCopy;

    const auto size = platform::fileSize(staged.path());
    if (!size) return -1;
    const auto tables = platform::readAt(staged.path(), 0, static_cast<std::size_t>(std::min<std::uint64_t>(*size, kMaxTablesBytes)));
    if (!tables) return -1;
    FormFileInfo info;
    if (const auto err = readFormInfo(*tables, info, Version100Policy::kAccept); err != kReadOk) return err;
    const int layout = info.fileVersion;
    const i32 dataStart = info.header.dataStart;

    FontMerge fonts;
    if (!mergeFonts(ctx.fonts, info.fonts, fonts)) return kRemapFailed;
    std::vector<PageEntry> pages = info.pages;
    if (!fonts.map.empty() && !remapStagedPages(staged.path(), dataStart, layout, pages, fonts.map)) return kRemapFailed;

    auto first = readPageFromFile(staged.path(), dataStart, pages[0], layout);
    if (!first) return kCannotCopy;
    if (!staged.replace(ctx.workFilePath)) return kCannotCopy;

    // The new form replaces the old one.
    resetForm(ctx);
    ctx.header = info.header;
    ctx.fastPrint = ctx.header.printMode == 1 ? 1 : 0;
    ctx.pages = std::move(pages);
    ctx.pages[0].offset = 0;  // page 1 lives in slot 0
    ctx.pages[0].length = 0;
    syncPageCount(ctx);
    ctx.fonts = std::move(fonts.table);
    ctx.usedFonts = std::move(fonts.used);
    PageSlot& slot = ctx.slots[0];
    slot.page = std::move(*first);
    slot.seqLength = slot.page.block.counts[kKindSeq];
    slot.inUse = true;
    slot.stamp = nowSeconds();
    ctx.currentPage = 1;
    ctx.currentSlot = 0;
    recomputeViewOrigin(ctx, slot.page);
    ctx.formPath = source;
    if (readOnly) *readOnly = sourceReadOnly ? 1 : 0;
    return fonts.appended;
} catch (const std::bad_alloc&) {
    return kNoMemory;
}

}  // namespace rpt::engine
