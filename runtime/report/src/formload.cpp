// Loading one page of a form file into the job, and the sections of section forms.
#include <cstring>

#include "base/bytes.h"
#include "model/pagecheck.h"
#include "pdf/pdffunc.h"
#include "report/calls.h"
#include "report/files.h"
#include "report/units.h"
#include "text/textcodes.h"

namespace rpt::report {
namespace {

using namespace rpt::pdf;

using namespace rpt::model;

// Page number that setSection passes to setForm: it selects the page by key and keeps the running
// section offsets, which any other page number resets.
constexpr int kSectionByKey = -1234;
constexpr std::size_t kMaxFormFile = 512u << 20;

// Reads the form file named by a Shift-JIS name: the form folder is tried first, then the name
// as given. nullopt when neither can be read.
std::optional<std::vector<u8>> readFormBytes(const RuntimeJob& job, const std::string& name) {
    std::string joined;
    // The joined path holds only the last part of the name, so a name with folders is first looked
    // for directly in the form folder. A name over 256 bytes cannot be joined and goes straight to
    // the second attempt.
    if (getNewFileName(job, 0, name, joined) == 0) {
        if (auto bytes = readFileUtf8(joined, kMaxFormFile)) return bytes;
    }
    return readFileUtf8(name, kMaxFormFile);
}

std::size_t fileFieldLength(const char* field, std::size_t size) { return strnlen(field, size); }

// Widens the page's counts into field-data tables of kinds 8, 9, 10 and 20.
void allocateFieldTables(FormSlot& slot) {
    FieldTables& f = slot.fields;
    // Cleared first so that no value set for the previous page stays behind.
    f.clear();
    f.allocate(static_cast<std::size_t>(slot.count(kKindData)), static_cast<std::size_t>(slot.count(kKindGrid)),
               static_cast<std::size_t>(slot.count(kKindBig)), static_cast<std::size_t>(slot.count(kKindData2)));
}

void copyKinsokuLists(RuntimeJob& job) {
    DrawState& d = job.draw;
    const std::size_t head = fileFieldLength(job.header.kinsokuLineStart, sizeof job.header.kinsokuLineStart - 1);
    const std::size_t tail = fileFieldLength(job.header.kinsokuLineEnd, sizeof job.header.kinsokuLineEnd - 1);
    // The lists are zeroed before copying, otherwise a shorter list would keep the end of the one
    // loaded before it.
    std::memset(d.headList, 0, sizeof d.headList);
    std::memset(d.tailList, 0, sizeof d.tailList);
    std::memcpy(d.headList, job.header.kinsokuLineStart, head);
    std::memcpy(d.tailList, job.header.kinsokuLineEnd, tail);
    d.headListLength = static_cast<i32>(head);
    d.tailListLength = static_cast<i32>(tail);
    std::memset(d.headList16, 0, sizeof d.headList16);
    std::memset(d.tailList16, 0, sizeof d.tailList16);
    // The same lists in 16-bit characters. Their lengths count characters while the ones above
    // count bytes, so ten double-byte characters give 20 there and 10 here.
    d.headListLength16 = text::g_intfunMultiByteToWideChar(0, 0, d.headList, static_cast<int>(head), d.headList16, 192);
    d.tailListLength16 = text::g_intfunMultiByteToWideChar(0, 0, d.tailList, static_cast<int>(tail), d.tailList16, 64);
}

// The page size of a label page is the whole sheet of labels; false when the sheet could lie on
// no page.
bool applyLabelSheet(FormInfo& info) {
    if (info.labelLayout == 0) return true;
    auto& s = info.settings;
    // There is one gap fewer than there are columns. Three labels of 2000 with gaps of 100 and
    // margins of 500 give 6000 + 1000 + 200 = 7200. The sums are done in 64 bits and tested below
    // before they are narrowed.
    const int64_t width = int64_t{info.labelColumns} * info.labelWidth + 2 * int64_t{s[kSetDrawMarginX]} +
                          (int64_t{info.labelColumns} - 1) * info.labelColumnGap;
    const int64_t height = int64_t{info.labelRows} * info.labelHeight + 2 * int64_t{s[kSetDrawMarginY]} +
                           (int64_t{info.labelRows} - 1) * info.labelRowGap;
    if (!onPageTwips(width) || !onPageTwips(height)) return false;
    s[kSetPaperWidth] = static_cast<i32>(width);
    s[kSetPaperHeight] = static_cast<i32>(height);
    return true;
}

// Whether the page's own geometry could lie on a page: margins, drawing area, paper and labels.
bool geometryOnPage(const FormInfo& info) {
    const auto& s = info.settings;
    for (const int k : {kSetDrawMarginX, kSetDrawMarginY, kSetDrawWidth, kSetDrawHeight, kSetPaperWidth, kSetPaperHeight})
        if (!onPageTwips(s[k])) return false;
    for (const i32 v : {info.labelWidth, info.labelHeight, info.labelColumnGap, info.labelRowGap})
        if (!onPageTwips(v)) return false;
    return onPageTwips(info.labelColumns) && onPageTwips(info.labelRows);
}

// Loads one page in stages: read the file, check the header, read the page and font tables, choose
// the page, parse and check it, then set the drawing state. Up to the check word a failure leaves
// job.header alone, though zoom, origin and section offsets may already have changed. The new
// tables and formLoaded are assigned only after the page has passed its checks.
int setForm(RuntimeJob& job, const char* fileName, int pageNumber, const char* pageKey, int zoom, int shiftX,
            int shiftY) {
    job.zoom = 100;  // the PDF device draws at 100 percent; the argument is kept for sections
    if (!onPageMm100(shiftX) || !onPageMm100(shiftY)) return kErrBadArgument;
    job.originX = -mmtotp(shiftX);
    job.originY = 0;
    job.offsetX = job.offsetY = 0;

    if (!fileName || !*fileName) return kErrBadArgument;
    const std::string name = toShiftJis(job, fileName);
    std::string key;
    // A page number of zero or less asks for the page by key, so a key must be given, even for a
    // section form that then falls back to page 1.
    if (pageNumber <= 0) {
        if (!pageKey || !*pageKey) return kErrKeyNotFound;
        key = toShiftJis(job, pageKey);
    }
    auto loaded = readFormBytes(job, name);
    if (!loaded) return kErrFileNotFound;
    const std::vector<u8>& file = *loaded;
    ByteReader reader(file);

    i16 magic = 0, version = 0;
    // The version is read on its own first because the size of the header depends on it.
    if (!reader.read(magic) || !reader.read(version)) return kErrBadArgument;
    if (version == kVersionSection) {
        // Opening a section form by an ordinary call starts a new sheet: the offsets return to
        // zero, and a page number of zero or less becomes page 1.
        if (pageNumber != kSectionByKey) {
            if (pageNumber <= 0) pageNumber = 1;
            job.sectionOffsetTwips = job.sectionOffsetMm10 = 0;
        }
        if (file.size() < kHeaderSize901) return kErrFileShort;
    } else {
        // A key longer than the field in the page table could match no entry.
        if (pageNumber <= 0 && (key.empty() || key.size() > sizeof(PageEntry::key))) return kErrKeyNotFound;
        const std::size_t need = static_cast<std::size_t>(headerSizeForVersion(version));
        if (file.size() < need) return (version == kVersion701 || version == kVersionPage) ? kErrFileShort : kErrBadArgument;
    }
    const int headerBytes = headerSizeForVersion(version);
    // Taking the first headerBytes is valid only because the file size was compared with the
    // header size above.
    FormHeader header = widenHeader(std::span<const u8>(file).first(headerBytes), version);
    if (header.magic != kFormMagic) return kErrNotForm;
    if (!isKnownVersion(version)) return kErrVersion;
    // The counts are bounded before the tables are allocated from them.
    if (header.pageCount < 1 || header.pageCount > kMaxPages || header.fontCount < 0 || header.fontCount > kMaxFonts)
        return kErrNotForm;
    if (computeCheckWord(header) != header.checkWord) return kErrMemory;  // the interface's code for a wrong check word

    job.header = header;
    job.draw.colorMode = header.colorFlag;
    tbrFreeAllMemory(job);

    // Page and font tables.
    reader.seek(static_cast<std::size_t>(headerBytes));
    std::vector<PageEntry> pages(static_cast<std::size_t>(header.pageCount));
    if (!reader.read(pages.data(), pages.size() * sizeof(PageEntry))) return kErrFileShort;
    std::vector<FontEntry> fonts;
    if (header.fontCount > 0) {
        std::vector<FontEntry> read(static_cast<std::size_t>(header.fontCount));
        if (!reader.read(read.data(), read.size() * sizeof(FontEntry))) return kErrFileShort;
        // The font table is indexed by font number, not by place in the file. Numbers 1, 2 and 5
        // give six entries, with 0, 3 and 4 left at their defaults; of two entries with one number
        // the later stays. The job's fontCount becomes the size of this table.
        int largest = 0;
        for (const FontEntry& f : read) largest = std::max<int>(largest, f.number);
        fonts.assign(static_cast<std::size_t>(largest) + 1, FontEntry{});
        // Entries with a negative number have no place in the table and are skipped.
        for (const FontEntry& f : read)
            if (f.number >= 0) fonts[static_cast<std::size_t>(f.number)] = f;
        job.header.fontCount = static_cast<i32>(fonts.size());
    }

    // Page selection.
    int index = -1;
    if (pageNumber > 0) {
        if (pageNumber > header.pageCount) return kErrPageNotFound;
        index = pageNumber - 1;
    } else {
        FormFileInfo info;
        info.pages = pages;
        index = findPageByKey(info, key.c_str());
        if (index < 0) return kErrKeyNotFound;
    }

    // The page's block and records, from its offset to the end of the file; every count is
    // checked against the bytes there and every chain against its table.
    const int64_t start = int64_t{header.dataStart} + pages[static_cast<std::size_t>(index)].offset;
    if (start < 0 || start > static_cast<int64_t>(file.size())) return kErrFileShort;
    FormSlot& slot = job.slot();
    const auto rest = std::span<const u8>(file).subspan(static_cast<std::size_t>(start));
    if (rest.size() < static_cast<std::size_t>(pageBlockSizeForVersion(version))) return kErrFileShort;
    if (parsePage(rest, version, slot.page) != kReadOk) return kErrFileShort;
    if (!checkPageChains(slot.page)) {
        // The slot has already been filled by parsePage, so it is emptied to keep later code from
        // following broken chains.
        slot = FormSlot{};
        return kErrNotForm;
    }
    slot.sequenceLength = slot.count(kKindSeq);
    // The tables are sized from the slot's counts, so this has to come after the page has been
    // parsed.
    allocateFieldTables(slot);

    FormInfo& info = slot.page.block.info;
    // In a section form the settings come from the header instead of the page, and they must be in
    // place before the geometry is tested.
    if (version == kVersionSection) std::memcpy(info.settings, header.pageSettings, sizeof info.settings);
    // The order matters: geometryOnPage bounds the label counts and sizes that applyLabelSheet
    // multiplies, and applyLabelSheet then overwrites the paper size.
    if (!geometryOnPage(info) || !applyLabelSheet(info)) {
        slot = FormSlot{};
        return kErrNotForm;
    }

    job.pageTable = std::move(pages);
    job.fontTable = std::move(fonts);
    job.formLoaded = true;

    // Replaces the provisional origin from the start of the call now that the margins are known.
    // At 100 percent a margin of 567 moves the origin to -567, less the shift.
    job.originX = -(info.settings[kSetDrawMarginX] * job.zoom / 100) - mmtotp(shiftX);
    job.originY = -(info.settings[kSetDrawMarginY] * job.zoom / 100) - mmtotp(shiftY);
    job.offsetX = job.offsetY = 0;

    job.labelNumber = 1;
    job.labelOffsetX = job.labelOffsetY = 0;
    job.draw.labelNumber = 1;
    job.draw.labelOffsetX = job.draw.labelOffsetY = 0;
    copyKinsokuLists(job);
    refreshDrawState(job);

    if (job.deviceKind == kDevicePdf) {
        const auto& s = info.settings;
        // Twenty twips make a point, so a paper width of 11906 becomes 595. For a label page this
        // is the whole sheet.
        PdfLib_SetFormSize(job.device.writer, s[kSetPaperWidth] / 20, s[kSetPaperHeight] / 20,
                           s[kSetDrawMarginX] / 20, s[kSetDrawMarginY] / 20, s[kSetDrawWidth] / 20,
                           s[kSetDrawHeight] / 20);
    }
    // Kept in the caller's own character code, not in Shift-JIS; setSection converts it again and
    // reuses the zoom and shifts saved below.
    job.formFileName = std::string(fileName).substr(0, 260);
    job.savedZoom = static_cast<i16>(zoom);
    job.savedShiftX = shiftX;
    job.savedShiftY = shiftY;
    return kOk;
}

}  // namespace

int loadForm(RuntimeJob& job, const char* fileName, int pageNumber, const char* pageKey, int zoom, int shiftX,
             int shiftY) {
    return setForm(job, fileName, pageNumber, pageKey, zoom, shiftX, shiftY);
}

// Finds a section's height without loading it: only the header, the page table and one value of
// the page block are used, and the job is not changed. The header is read in the section layout
// whatever version the file states.
int m_iGetSectionHeight(RuntimeJob& job, const std::string& sjisName, const std::string& sjisKey) {
    if (sjisName.empty()) return kErrBadArgument;
    auto loaded = readFormBytes(job, sjisName);
    if (!loaded) return kErrFileNotFound;
    const std::vector<u8>& file = *loaded;
    if (file.size() < kHeaderSize901) return kErrBadArgument;
    const FormHeader header = widenHeader(std::span<const u8>(file).first(kHeaderSize901), kVersionSection);
    if (header.pageCount < 0 || header.pageCount > kMaxPages) return kErrMemory;
    FormFileInfo info;
    info.pages.resize(static_cast<std::size_t>(header.pageCount));
    ByteReader reader(file);
    reader.seek(kHeaderSize901);
    if (!reader.read(info.pages.data(), info.pages.size() * sizeof(PageEntry))) return kErrFileShort;
    const int index = findPageByKey(info, sjisKey.c_str());
    if (index < 0) return kErrPageNotFound;
    const int64_t start = int64_t{header.dataStart} + info.pages[static_cast<std::size_t>(index)].offset;
    // The whole page block must lie inside the file before a value is taken from it.
    if (start < 0 || start + kPageBlockSize901 > static_cast<int64_t>(file.size())) return kErrPageNotFound;
    const i32 height = loadLE<i32>(file.data() + start + 84);
    return rftp2mm10(height);
}

int setSection(RuntimeJob& job, const char* sectionKey) {
    if (!sectionKey || !*sectionKey || std::strlen(sectionKey) > 260) return kErrSectionName;
    const std::string key = toShiftJis(job, sectionKey);
    const int height = m_iGetSectionHeight(job, toShiftJis(job, job.formFileName.c_str()), key);
    // An error code or a height of zero ends the call here, before the current section is
    // released.
    if (height <= 0) return height;
    const int area = rftp2mm10(job.header.pageSettings[kSetDrawHeight]);
    // With an area of 2700 and 2000 already used, a section of 800 needs 2800 and is refused; the
    // current section stays loaded.
    if (area < int64_t{height} + job.sectionOffsetMm10) return kErrSectionFit;
    freeFieldObjInfo(job);
    // A copy, because setForm assigns job.formFileName while it still works with the pointer it
    // was given.
    const std::string fileName = job.formFileName;
    const int result = setForm(job, fileName.c_str(), kSectionByKey, sectionKey, job.savedZoom, job.savedShiftX,
                               job.savedShiftY);
    // setForm has set the offset to zero, so it is put back to the place below the sections drawn
    // so far.
    job.offsetY = job.sectionOffsetTwips * job.zoom / 100;
    job.draw.offsetY = job.offsetY;
    return result;
}

// Draws the loaded section at the current offset and then moves the offset down by its height, so
// the next section follows directly below. The room is tested before anything is drawn.
int drawSection(RuntimeJob& job, int mode) {
    const int height = rftp2mm10(job.slot().page.block.info.labelHeight);
    const int area = rftp2mm10(job.header.pageSettings[kSetDrawHeight]);
    if (area < int64_t{height} + job.sectionOffsetMm10) return kErrSectionFit;
    const int drawn = drawFormForSections(job, mode);
    job.sectionOffsetMm10 += height;
    job.sectionOffsetTwips += job.slot().page.block.info.labelHeight;
    job.offsetY = static_cast<i32>(int64_t{job.sectionOffsetTwips} * job.zoom / 100);
    job.draw.offsetY = job.offsetY;
    job.fieldLongs.clear();
    // Returns 1 in place of the draw result when another section of this height would not fit.
    // With an area of 1000 and sections of 300, the second leaves 900 needed and the third 1200,
    // so the third returns 1.
    return area < height + job.sectionOffsetMm10 ? 1 : drawn;
}

}  // namespace rpt::report

using namespace rpt::report;

RPT_EXPORT int tbDrawSection(int handle, int drawMode) {
    return withJob(handle, [&](RuntimeJob& job) { return drawSection(job, drawMode); });
}

RPT_EXPORT int tbSetForm(int handle, const char* formFile, int page, const char* pageKey, int zoom, int shiftX,
                         int shiftY) {
    return withJob(handle, [&](RuntimeJob& job) { return loadForm(job, formFile, page, pageKey, zoom, shiftX, shiftY); });
}

// Call tbSetForm first: the file name, zoom, shifts and header settings it stored are used here.
// The section is drawn by a later tbDrawSection.
RPT_EXPORT int tbSetSection(int handle, const char* sectionKey) {
    return withJob(handle, [&](RuntimeJob& job) { return setSection(job, sectionKey); });
}
