// The item-coded settings and queries of a job.
#include <cstring>

#include "device/device.h"
#include "device/fonts.h"
#include "pdf/pdffunc.h"
#include "report/calls.h"
#include "report/settings.h"
#include "report/units.h"
#include "rptc.h"
#include "text/textcodes.h"

namespace rpt::report {
namespace {

using namespace rpt::pdf;

using namespace rpt::model;

// A flag other than 1 counts as monochrome; the setters below then use black (0) on white
// (0xFFFFFF) in place of the remembered colours.
bool colorMode(const RuntimeJob& job) { return job.header.colorFlag == 1; }

// Gives the device the background colour again after a new pen or fill pattern, following the
// colour mode in force at that moment.
void setBackgroundForPen(RuntimeJob& job) {
    device::g_intfunSetBkColor(job.device, colorMode(job) ? job.direct.backColor : 0xFFFFFF);
}

// Style and width come in as arguments, not from job.direct, because setLong builds the pen with
// the new value before it stores it. Colour, join and cap are read from job.direct. The width is
// in 0.01 mm and becomes pixels at the job's horizontal resolution.
void createDirectPen(RuntimeJob& job, int style, int widthMm100) {
    device::g_intfunCreatePen(job.device, style, mmtopx(widthMm100, job.resolutionX),
                              colorMode(job) ? job.direct.foreColor : 0, job.direct.lineJoin, job.direct.lineCap);
    setBackgroundForPen(job);
}

// Document security and information go to the writer only while no document is open.
int passInfo(RuntimeJob& job, int item, const char* text) {
    // On other devices the item is ignored and reported as a success, so a caller can make the
    // same calls whatever the device.
    if (job.deviceKind != kDevicePdf) return kOk;
    if (job.docOpen) return kErrDocOpen;
    PdfLib_set_Info(job.device.writer, item, text);
    return kOk;
}

// Applies one numeric setting. Success returns the item code itself, not kOk, and a refused value
// returns an error before the job is changed. Some items act on the device at once, while others
// are only stored in job.direct for a later drawing call to read.
int setLong(RuntimeJob& job, int item, int value) {
    DirectDrawing& d = job.direct;
    switch (item) {
        case TB_SETLONG_LINE_WIDTH:
            if (value < 0) return kErrBadArgument;
            createDirectPen(job, d.penStyle, value);
            d.lineWidth = value;
            return item;
        case TB_SETLONG_PEN_STYLE:
            if (value < 0 || value > 4) return kErrBadArgument;
            createDirectPen(job, value, d.lineWidth);
            d.penStyle = value;
            return item;
        case TB_SETLONG_FILL_PATTERN: {
            if (!((value >= 0 && value <= 39) || value == 1000)) return kErrBadArgument;
            // The device gets pattern 1 for the value 1000, but the remembered setting below stays
            // 1000.
            const int pattern = value == 1000 ? 1 : value;
            device::g_intfunPatternSet(job.device, pattern, colorMode(job) ? d.foreColor : 0,
                                       colorMode(job) ? d.backColor : 0xFFFFFF);
            setBackgroundForPen(job);
            d.fillPattern = value;
            return item;
        }
        // Only stored here: prepareShape and finishShape in tbdraw.cpp read it when a shape is
        // drawn.
        case TB_SETLONG_OUTLINE:
            if (value != 0 && value != 1) return kErrBadArgument;
            d.outline = value;
            return item;
        case TB_SETLONG_BACK_MODE:
            if (value != 1 && value != 2) return kErrBadArgument;
            d.backMode = value;
            device::g_intfunSetBkMode(job.device, value);
            return item;
        case TB_SETLONG_COLOR_MODE:
            if (value != 0 && value != 1) return kErrBadArgument;
            // The flag is kept in two places, the header for the settings here and the draw state,
            // and both must change together. Pens and patterns already made keep their colours
            // until they are made again.
            job.header.colorFlag = value;
            job.draw.colorMode = value;
            return item;
        case TB_SETLONG_FORE_COLOR:
            // In monochrome the value passed in is dropped and black is stored, so a colour set
            // before colour mode is switched on is lost. Callers must set the mode first and the
            // colours after it.
            d.foreColor = colorMode(job) ? value : 0;
            device::g_intfunSetTextColor(job.device, d.foreColor);
            return item;
        case TB_SETLONG_BACK_COLOR:
            // The same rule as for the text colour, with white as the monochrome value.
            d.backColor = colorMode(job) ? value : 0xFFFFFF;
            device::g_intfunSetBkColor(job.device, d.backColor);
            return item;
        case TB_SETLONG_CUT:
            if (value != 0 && value != 1) return kErrBadArgument;
            d.cutFlag = value;
            return item;
        case TB_SETLONG_IMAGE_FIT:
            if (value != 0 && value != 1) return kErrBadArgument;
            d.imageFit = value;
            return item;
        case TB_SETLONG_LABEL_NUMBER: {
            // Without a loaded form, or with a form that has no label layout, the number is
            // accepted and ignored, whatever its value.
            if (!job.formLoaded) return item;
            const FormInfo& info = job.slot().page.block.info;
            if (info.labelLayout == 0) return item;
            // Multiplied in 64 bits so that large counts from the form cannot overflow.
            const int64_t labels = int64_t{info.labelColumns} * info.labelRows;
            // The extra test on labelColumns matters when both counts are negative: -2 by -3 gives
            // 6 labels and would let a number through to the division below.
            if (value < 1 || value > labels || info.labelColumns <= 0) return kErrBadArgument;
            job.labelNumber = value;
            // Labels are numbered from 1, row by row. With 3 columns, label 5 has index 4, so it
            // is in column 4 % 3 = 1 and row 4 / 3 = 1; a label width of 2000 and a gap of 100
            // then give an X offset of 2100.
            job.labelOffsetX = static_cast<i32>((value - 1) % info.labelColumns * int64_t{info.labelWidth + info.labelColumnGap});
            job.labelOffsetY = static_cast<i32>((value - 1) / info.labelColumns * int64_t{info.labelHeight + info.labelRowGap});
            // The draw state holds its own copy of the number and offsets and must stay in step
            // with the job.
            job.draw.labelNumber = value;
            job.draw.labelOffsetX = job.labelOffsetX;
            job.draw.labelOffsetY = job.labelOffsetY;
            // Selecting a label empties fieldLongs, even when the same number is chosen again.
            job.fieldLongs.clear();
            return item;
        }
        // Cap and join are only stored; createDirectPen picks them up the next time a width or
        // style is set.
        case TB_SETLONG_LINE_CAP:
            if (value < 0 || value > 2) return kErrBadArgument;
            d.lineCap = value;
            return item;
        case TB_SETLONG_LINE_JOIN:
            if (value < 0 || value > 2) return kErrBadArgument;
            d.lineJoin = value;
            return item;
        case TB_SETLONG_OUTLINE_COLOR:
            d.outlineColor = value;
            device::g_intfunSetTextOutlineColor(job.device, value);
            return item;
        case TB_SETLONG_SECTION_OFFSET:
            // The value is in 0.1 mm and the page check takes 0.01 mm, so 125 is tested as 1250.
            // The product is formed in 64 bits so that a huge value is refused instead of wrapping
            // into range.
            if (!onPageMm100(int64_t{value} * 10)) return kErrBadArgument;
            job.sectionOffsetMm10 = value;
            job.sectionOffsetTwips = mmtotp(static_cast<i32>(int64_t{value} * 10));
            // The zoom is a percentage: an offset of 700 twips at zoom 50 gives 350. The unscaled
            // twips are kept too, so the offset can be worked out again from them.
            job.offsetY = static_cast<i32>(int64_t{job.sectionOffsetTwips} * job.zoom / 100);
            job.draw.offsetY = job.offsetY;
            return item;
        case TB_SETLONG_PDF_ENCRYPTION:
        case TB_SETLONG_PDF_ALLOW_PRINT:
        case TB_SETLONG_PDF_ALLOW_MODIFY:
        case TB_SETLONG_PDF_ALLOW_COPY:
        case TB_SETLONG_PDF_ALLOW_ANNOTATE: {
            // The encryption item takes 2 or 3, and the four permissions take 0 or 1.
            const bool ok = item == TB_SETLONG_PDF_ENCRYPTION ? (value == 2 || value == 3) : (value == 0 || value == 1);
            if (!ok) return kErrBadArgument;
            // The writer takes its information items as text, so the number is passed in decimal.
            const std::string text = std::to_string(value);
            if (int r = passInfo(job, item, text.c_str()); r != kOk) return r;
            return item;
        }
        case TB_SETLONG_RAW_TEXT:
            job.rawText = value != 0;
            return item;
        default:
            return kErrBadArgument;
    }
}

// Paper codes of the designer's paper indexes 3 to 12.
int paperCode(int index) {
    static constexpr int codes[] = {8, 12, 9, 13, 11, 43, 46, 45, 256, 256};
    // Index 3 gives the first entry, 8, and index 12 the last, 256; any other index gives 0.
    return index >= 3 && index <= 12 ? codes[index - 3] : 0;
}

// Reads one number from the current slot's form, the job or the device. The result and the error
// codes share the return value.
int getLong(RuntimeJob& job, int item) {
    const FormInfo& info = job.slot().page.block.info;
    const auto& s = info.settings;
    const bool label = info.labelLayout != 0;
    const bool section = job.header.version == kVersionSection;
    switch (item) {
        case TB_GETLONG_ORIENTATION: return s[kSetPaperOrient];
        case TB_GETLONG_PAPER: return paperCode(s[kSetPaperSize]);
        case TB_GETLONG_PAGE_WIDTH:
        case TB_GETLONG_PAGE_HEIGHT: {
            // In 64 bits: a damaged label sheet must not wrap into a plausible size.
            const bool across = item == TB_GETLONG_PAGE_WIDTH;
            const std::int64_t count = across ? info.labelColumns : info.labelRows;
            // A label sheet has no stored size here, so it is added up from its labels, the gaps
            // between them and a margin on both sides. For 3 columns of width 3000, gap 200 and
            // margin 500 that is 9000 + 400 + 1000 = 10400 twips.
            const std::int64_t twips =
                !label ? s[across ? kSetPaperWidth : kSetPaperHeight]
                       : count * (across ? info.labelWidth : info.labelHeight) +
                             (count - 1) * (across ? info.labelColumnGap : info.labelRowGap) +
                             2 * std::int64_t{s[across ? kSetDrawMarginX : kSetDrawMarginY]};
            // The cast to 32 bits below relies on this check having passed.
            if (!onPageTwips(twips)) return kErrNotForm;
            return tp2mm(static_cast<i32>(twips)) / 10;
        }
        case TB_GETLONG_PAGE_COUNT: return job.formLoaded ? job.header.pageCount : 0;
        case TB_GETLONG_PRINT_OFFSET_X: return tp2mm(s[kSetDrawMarginX]) / 10;
        case TB_GETLONG_PRINT_OFFSET_Y: return tp2mm(s[kSetDrawMarginY]) / 10;
        case TB_GETLONG_LABEL_LAYOUT: return label ? 1 : 0;
        case TB_GETLONG_LABEL_WIDTH: return rftp2mm10(info.labelWidth);
        case TB_GETLONG_LABEL_HEIGHT: return rftp2mm10(info.labelHeight);
        case TB_GETLONG_LABEL_COLUMNS: return info.labelColumns;
        case TB_GETLONG_LABEL_ROWS: return info.labelRows;
        case TB_GETLONG_LABEL_COLUMN_GAP: return rftp2mm10(info.labelColumnGap);
        case TB_GETLONG_LABEL_ROW_GAP: return rftp2mm10(info.labelRowGap);
        case TB_GETLONG_DOCUMENT_SIZE:
            // No buffer is passed because only the size is wanted; a device other than PDF has no
            // such document and gives an argument error.
            return job.deviceKind == kDevicePdf ? PdfLib_GetPdfData(job.device.writer, nullptr) : kErrBadArgument;
        case TB_GETLONG_FAILED_CHAR: return job.device.failingChar;
        case TB_GETLONG_SECTION_HEIGHT: return rftp2mm10(info.labelHeight);
        case TB_GETLONG_SECTION_OFFSET: return job.sectionOffsetMm10;
        case TB_GETLONG_FORM_WIDTH:
            // The source is chosen in order: the header's page settings for a section job, the
            // size of one label for a label form, and otherwise the form's own drawing area.
            return rftp2mm10(section ? job.header.pageSettings[kSetDrawWidth] : label ? info.labelWidth : s[kSetDrawWidth]);
        case TB_GETLONG_FORM_HEIGHT:
            return rftp2mm10(section ? job.header.pageSettings[kSetDrawHeight] : label ? info.labelHeight : s[kSetDrawHeight]);
        case TB_GETLONG_CHAR_CODE: return job.charCode;
        default: return kErrBadArgument;
    }
}

bool validFolder(const std::string& v) { return !v.empty() && v.size() <= 256; }

// Applies one text setting. The text goes through toShiftJis first, so the length limits below
// count bytes of the converted text, not characters. Success is kOk here, unlike in setLong.
int setString(RuntimeJob& job, int item, const char* value) {
    // Null is allowed for the overflow character alone, where it means the same as an empty text.
    if (!value && item != TB_SETSTRING_OVERFLOW_CHAR) return kErrStringItem;
    const std::string v = value ? toShiftJis(job, value) : std::string();
    switch (item) {
        case TB_SETSTRING_FORM_FOLDER:
        case TB_SETSTRING_IMAGE_FOLDER:
        case TB_SETSTRING_FONT_METRICS_FOLDER:
            if (!validFolder(v)) return kErrStringItem;
            (item == TB_SETSTRING_FORM_FOLDER    ? job.formFolder
             : item == TB_SETSTRING_IMAGE_FOLDER ? job.imageFolder
                                                 : job.device.fontInfoFolder) = v;
            return kOk;
        case TB_SETSTRING_OVERFLOW_CHAR:
            // Only the first byte is kept, and an empty text stores 0.
            job.direct.overflowChar = v.empty() ? 0 : v[0];
            return kOk;
        case TB_SETSTRING_GRID_DELIMITER: {
            // An empty text becomes 0, which is not in the list of delimiters and is therefore
            // refused.
            const char c = v.empty() ? 0 : v[0];
            if (c != '\t' && c != ' ' && c != ',' && c != ':' && c != ';') return kErrStringItem;
            job.direct.gridDelimiter = c;
            return kOk;
        }
        case TB_SETSTRING_CONFIG_FILE: {
            if (v.empty() || v.size() > 256) return kErrConfigName;
            // The path must be stored before the read, since the reader gets nothing but the
            // device. It stays stored when the read fails.
            job.device.configPath = v;
            const int r = device::g_intfunReadFontInfo(job.device);
            // Reader errors are moved down by 1000 to keep them apart from the job's own codes: -2
            // comes back as -1002.
            return r == 0 ? kOk : r - 1000;
        }
        case TB_SETSTRING_PAGE_TITLE: {
            if (v.empty() || v.size() > 100) return kErrStringItem;
            char16_t units[201] = {};
            const int n = text::g_intfunMultiByteToWideChar(0, 0, v.data(), static_cast<int>(v.size()), units, 200);
            // A negative result from the conversion becomes length 0, so the title is then empty.
            job.device.pageTitle.assign(units, static_cast<std::size_t>(std::max(0, n)));
            return kOk;
        }
        case TB_SETSTRING_OWNER_PASSWORD:
        case TB_SETSTRING_USER_PASSWORD:
            // The device and the open document are tested before the length, so on a device other
            // than PDF even an overlong password returns kOk. The information texts below follow
            // the same order.
            if (job.deviceKind != kDevicePdf) return kOk;
            if (job.docOpen) return kErrDocOpen;
            if (v.size() > 20) return kErrStringItem;
            PdfLib_set_Info(job.device.writer, item, v.c_str());
            return kOk;
        case TB_SETSTRING_AUTHOR:
        case TB_SETSTRING_CREATOR:
        case TB_SETSTRING_TITLE:
        case TB_SETSTRING_SUBJECT:
        case TB_SETSTRING_KEYWORDS:
        case TB_SETSTRING_PRODUCER:
        case TB_SETSTRING_TRAPPED:
            if (job.deviceKind != kDevicePdf) return kOk;
            if (job.docOpen) return kErrDocOpen;
            if (v.size() > 256) return kErrStringItem;
            PdfLib_set_Info(job.device.writer, item, v.c_str());
            return kOk;
        case TB_SETSTRING_EMBED_FONT:
            // The length is tested first here, so an overlong text fails on every device. There is
            // no test for an open document, so this item also reaches the writer while one is
            // open.
            if (v.size() > 512) return kErrStringItem;
            if (job.deviceKind != kDevicePdf) return kOk;
            return PdfLib_set_Info(job.device.writer, item, v.c_str()) != 0 ? kErrFont : kOk;
        case TB_SETSTRING_TRUETYPE_FOLDER:
            if (v.size() > 256) return kErrStringItem;
            if (job.deviceKind != kDevicePdf) return kOk;
            if (PdfLib_set_Info(job.device.writer, item, v.c_str()) != 0) return kErrTrueTypeFolder;
            // Remembered only once the writer has accepted the folder, so a refused one leaves the
            // previous folder in place.
            job.device.trueTypeFolder = v;
            return kOk;
        case TB_SETSTRING_GAIJI_FILE:
            if (v.empty() || v.size() > 260) return kErrStringItem;
            job.gaijiFile = v;
            return kOk;
        default:
            return kErrStringItem;
    }
}

// Copies one text to the caller and returns its length without the terminating zero. The size of
// the buffer is not passed in, so the caller must provide room for the converted text and its
// terminator.
int getString(RuntimeJob& job, int item, char* buffer) {
    std::string sjis;
    switch (item) {
        // The header fields have a fixed size and may be full with no terminating zero, hence
        // strnlen with the field length.
        case TB_GETSTRING_FORM_NAME: sjis.assign(job.header.formName, strnlen(job.header.formName, 32)); break;
        case TB_GETSTRING_CREATOR: sjis.assign(job.header.creator, strnlen(job.header.creator, 32)); break;
        case TB_GETSTRING_DESCRIPTION:
            sjis.assign(job.header.description, strnlen(job.header.description, 256));
            break;
        case TB_GETSTRING_FAILED_FONT: sjis = job.device.failingFont; break;
        default: return kErrBadArgument;
    }
    // Tested after the item, so an unknown item gives kErrBadArgument even with a null buffer.
    if (!buffer) return kErrMemory;
    const std::string out = fromShiftJis(job, sjis, 300);
    std::memcpy(buffer, out.c_str(), out.size() + 1);
    return static_cast<int>(out.size());
}

}  // namespace

// For code that already has the job and so needs no lookup by handle.
int setStringItem(RuntimeJob& job, int item, const char* value) { return setString(job, item, value); }

}  // namespace rpt::report

using namespace rpt::report;

RPT_EXPORT int tbSetLong(int handle, int item, int value) {
    return withJob(handle, [&](RuntimeJob& job) { return setLong(job, item, value); });
}

RPT_EXPORT int tbGetLong(int handle, int item) {
    return withJob(handle, [&](RuntimeJob& job) { return getLong(job, item); });
}

RPT_EXPORT int tbSetString(int handle, int item, const char* value) {
    return withJob(handle, [&](RuntimeJob& job) { return setString(job, item, value); });
}

RPT_EXPORT int tbGetString(int handle, int item, char* buffer) {
    return withJob(handle, [&](RuntimeJob& job) { return getString(job, item, buffer); });
}
