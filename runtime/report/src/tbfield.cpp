// The field setters of the C interface: data-field texts, grid rows, images, barcodes and the
// per-page overrides. Values are formatted by their pictures and kept in the page's value records.
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "barcode/barcode.h"
#include "format/tbformat.h"
#include "model/records.h"
#include "report/calls.h"
#include "report/fieldvalues.h"
#include "report/files.h"
#include "report/internal_calls.h"
#include "text/textcodes.h"
#include "text/utf.h"

namespace rpt::report {

using namespace rpt::format;

namespace {

using namespace rpt::model;

constexpr std::size_t kFieldNameMax = 30;       // setters take names of 1 to 30 bytes (units)
constexpr std::size_t kFieldLongNameMax = 40;   // room for a grid name and a cell address
constexpr std::size_t kImageNameMax = 256;
constexpr std::size_t kBarcodeDataMax = 80;
constexpr std::size_t kGridPictureMax = 261;
constexpr std::size_t kBarcodeUtf8Max = 100;
// Stands between the cells of a stored grid row. setGridFieldDataW writes the same code as a
// UTF-16 literal, so the two must change together.
constexpr char kCellSeparator = '\x07';

bool nameLengthOk(std::string_view name, std::size_t max) { return !name.empty() && name.size() <= max; }

// A value converted to Shift-JIS for the Shift-JIS and EUC-JP jobs (UTF-8 jobs take the UTF-16 path).
std::string valueToSjis(const RuntimeJob& job, const char* value) {
    // A null value counts as an empty text, so setting a field to null goes through the normal
    // path instead of being refused.
    if (!value) return {};
    return job.charCode == kEucJp ? text::etos(value) : std::string(value);
}

std::u16string utf8ToUnits(const char* text) { return text ? text::utf8ToUtf16(text) : std::u16string(); }

// Callers dereference the result without a check, so the index must belong to an existing data
// field, as one returned by findDataField does.
Text2Record* dataRecord(RuntimeJob& job, std::int32_t index) {
    return job.slot().page.record<Text2Record>(kKindData2, index);
}

// The picture of a data field: word 1 of its definition, line breaks dropped first when the line
// mode asks for it.
std::string dataFieldPicture(RuntimeJob& job, std::int32_t index, const Text2Record& rec) {
    std::string def = definitionText(job, kKindData2, index);
    if (rec.lineFeed > 1) std::erase_if(def, [](char c) { return c == '\r' || c == '\n'; });
    // A definition "A\t#,##0\tB" gives "#,##0". With a single tab everything after it is the
    // picture, and without a tab the whole definition is.
    const std::size_t tab = def.find('\t');
    if (tab == std::string::npos) return def;
    const std::size_t end = def.find('\t', tab + 1);
    return def.substr(tab + 1, end == std::string::npos ? std::string::npos : end - tab - 1);
}

// Stores a Shift-JIS value over the chunks of the field's own records; a value longer than they
// can hold is refused rather than spilled into other fields' records.
int storeSjis(RuntimeJob& job, std::int32_t index, const Text2Record& rec, const std::string& value, int result) {
    const auto records = static_cast<std::size_t>(textRecordCount(rec.textLength));
    // The formatter's code is handed through when the store succeeds, so a value can be stored and
    // the call still return a negative result.
    return storeSjisValue(job.slot().fields.data2, index, records, value) ? result : kErrTooLong;
}

int storeUtf16(RuntimeJob& job, std::int32_t index, const std::u16string& value, int result) {
    return storeUtf16Value(job.slot().fields.data2, index, value) ? result : kErrTooLong;
}

// Right-aligns a number in the picture's width.
void padToPicture(std::string& out, std::size_t pictureLength) {
    // "12" under a picture of 6 characters gets four leading spaces; a text as long as the picture
    // or longer is left alone.
    if (out.size() < pictureLength) out.insert(0, pictureLength - out.size(), ' ');
}


// ---- Data fields ---------------------------------------------------------------------------------

int findDataField(RuntimeJob& job, const std::string& sjisName) { return findFieldByName(job, kKindData2, sjisName); }

// The limit counts UTF-16 units here, whereas fieldOnPage counts the bytes of the name as the
// caller coded it. The name is looked up in Shift-JIS in both cases.
int setFieldTextW(RuntimeJob& job, const std::u16string& name, const std::u16string& value) {
    if (name.empty() || name.size() > kFieldNameMax) return kErrBadArgument;
    if (int r = PageStart(job); r != 0) return r;
    const std::int32_t index = findDataField(job, utf16ToSjis(name));
    if (index < 0) return kErrFieldNotFound;
    return setDataFieldData2W(job, index, value);
}

// The index of the field called `name` (in the job's text code) that `find` looks up by its
// Shift-JIS name once the page is started; a negative result code when the name is unusable, the
// page cannot start or no field has the name.
template <typename Find>
std::int32_t fieldOnPage(RuntimeJob& job, const char* name, Find&& find) {
    if (!nameLengthOk(name, kFieldNameMax)) return kErrBadArgument;
    const std::string sjisName = toShiftJis(job.charCode, name);
    // A name can pass the length check and still convert to nothing; it is refused here, before
    // the page is started.
    if (sjisName.empty()) return kErrBadArgument;
    if (int r = PageStart(job); r != 0) return r;
    const std::int32_t index = find(sjisName);
    // Indexes start at 0 and result codes for failure are negative, so one integer carries both.
    // Callers return a negative value unchanged.
    return index < 0 ? kErrFieldNotFound : index;
}

int setFieldText(RuntimeJob& job, const char* name, const char* value) {
    if (!name) return kErrBadArgument;
    // UTF-8 jobs branch off before fieldOnPage, so their names are measured after conversion: 20
    // kana take 60 bytes in UTF-8 but 20 units, and pass the limit of 30.
    if (job.charCode == kUtf8) return setFieldTextW(job, utf8ToUnits(name), utf8ToUnits(value));
    const std::string sjisValue = valueToSjis(job, value);
    const std::int32_t index =
        fieldOnPage(job, name, [&](const std::string& sjisName) { return findDataField(job, sjisName); });
    if (index < 0) return index;
    return setDataFieldData2(job, index, sjisValue);
}

// ---- Grids -------------------------------------------------------------------------------------

struct GridDefinition {
    // Owns the characters that `words` points into. Copying or moving the struct could leave those
    // views pointing at the old string, which is why definitions are kept behind unique_ptr and
    // stay in place.
    std::string text;
    std::vector<std::string_view> words;
    int columns = 0;
    int rows = 0;
};

// Reads leading spaces, one optional sign and then digits, and stops at the first other character:
// " -12x" gives -12. A word without digits gives 0, which callers use as the value of an absent
// number.
int readInt(std::string_view word) {
    long long v = 0;
    std::size_t i = 0;
    bool negative = false;
    while (i < word.size() && word[i] == ' ') ++i;
    if (i < word.size() && (word[i] == '-' || word[i] == '+')) negative = word[i++] == '-';
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) {
        v = v * 10 + (word[i] - '0');
        // Clamping after each digit keeps v far below the limit of long long however many digits
        // follow. The negative side may reach 2147483648, so that -v can be the lowest int.
        if (v > 2147483647LL) v = 2147483647LL + (negative ? 1 : 0);
    }
    return static_cast<int>(negative ? -v : v);
}

// The grid's definition split into its words. Rows are set one call at a time and each needs the
// words: the last few definitions met on this thread are kept, found again by their whole text
// (the form a job has loaded may change between calls, the text says which definition it is).
// Null when the grid has no definition. The result holds until the next call.
const GridDefinition* readGridDefinition(RuntimeJob& job, std::int32_t index) {
    // Eight slots per thread, filled in turn: the ninth different definition replaces the first.
    // Being thread_local, they need no lock, but a returned pointer must stay on the thread that
    // asked for it.
    static thread_local std::array<std::unique_ptr<GridDefinition>, 8> parsed;
    static thread_local std::size_t next = 0;
    std::string text = definitionText(job, kKindGrid, index);
    if (text.empty()) return nullptr;
    for (const auto& known : parsed)
        if (known && known->text == text) return known.get();
    auto g = std::make_unique<GridDefinition>();
    g->text = std::move(text);
    // The split must come after the text has moved into the struct, because the words are views of
    // g->text and not of the local string.
    g->words = splitWords(g->text, '\t');
    // A definition without a rows word gets 0 rows, and the row setters then refuse every row
    // number.
    g->rows = g->words.size() > 2 ? readInt(g->words[2]) : 0;
    // A column needs its picture word; a count beyond the words would only add empty cells.
    const int declared = g->words.size() > 1 ? readInt(g->words[1]) : 0;
    // A declared count of 1000 in a definition of 12 words becomes 12, and a negative count
    // becomes 0. This bounds the column loops of the row setters.
    g->columns = std::clamp(declared, 0, static_cast<int>(g->words.size()));
    auto& slot = parsed[next];
    next = (next + 1) % parsed.size();
    slot = std::move(g);
    return slot.get();
}

std::string_view gridPicture(const GridDefinition& g, int column) {
    // Column pictures start at word 3 and repeat every 5 words: columns 0, 1 and 2 use words 3, 8
    // and 13. A column past the last word gets an empty picture. The result is a view into the
    // definition and lives no longer than it.
    const std::size_t at = 3 + 5 * static_cast<std::size_t>(column);
    if (at >= g.words.size()) return {};
    return g.words[at].substr(0, kGridPictureMax);
}

// Formats one cell by trying formatters in a fixed order: a date picture is settled at once,
// otherwise checkFormatAMW, checkFormatASW and finally the numeric tbFormat get their turn. The
// first that reports kFormatWritten or leaves some text supplies the cell. If none does, the cell
// is empty.
std::u16string formatGridCellW(const RuntimeJob& job, std::string_view picture, std::u16string_view cell,
                               int& rowResult) {
    // Dates are formatted in Shift-JIS, so the cell is converted on the way in and the result on
    // the way out. rowResult stays untouched on this path.
    if (isDatePicture(picture)) {
        std::string out;
        m_subSetDateTime(picture, utf16ToSjis(cell), out);
        return sjisToUtf16(out);
    }
    const int cut = job.direct.cutFlag;
    const std::u16string picture16 = sjisToUtf16(picture);
    for (int step = 0; step < 3; ++step) {
        std::u16string out;
        int r;
        if (step < 2) {
            r = step == 0 ? checkFormatAMW(cut, picture16, cell, out) : checkFormatASW(cut, picture16, cell, out);
        } else {
            std::string number;
            r = numericSetterResult(tbFormat(picture, utf16ToSjis(cell), number, job.direct.overflowChar));
            // An empty result is not padded: the spaces would make it look like text and be taken
            // as the cell's content.
            if (!number.empty()) padToPicture(number, picture.size());
            out = sjisToUtf16(number);
        }
        // The code is noted without ending the row. A later good cell does not clear it, so the
        // row reports the last negative code that any of its cells met.
        if (r < 0) rowResult = r;
        if (r == kFormatWritten || !out.empty()) return out;
        // A cell that is too long is not offered to the remaining formatters and stays empty;
        // after other errors the next one is still tried.
        if (r == kErrTooLong) break;
    }
    return {};
}

int findGrid(RuntimeJob& job, const std::string& sjisName) { return findFieldByName(job, kKindGrid, sjisName); }

int setFieldGridW(RuntimeJob& job, const std::u16string& name, int row, const std::u16string& rowText) {
    // Row numbers are 1-based. This is the fixed upper limit; the grid's own row count is checked
    // in setGridFieldDataW, once the definition is known.
    if (row < 1 || row > kGridRows) return kErrBadArgument;
    if (name.empty() || name.size() > kFieldNameMax) return kErrBadArgument;
    if (int r = PageStart(job); r != 0) return r;
    const std::int32_t index = findGrid(job, utf16ToSjis(name));
    if (index < 0) return kErrFieldNotFound;
    return setGridFieldDataW(job, index, row, rowText);
}

int setFieldGrid(RuntimeJob& job, const char* name, int row, const char* rowText) {
    // The row is checked before any text is converted or the page started, so a bad row number
    // costs nothing and changes nothing.
    if (row < 1 || row > kGridRows || !name) return kErrBadArgument;
    if (job.charCode == kUtf8) return setFieldGridW(job, utf8ToUnits(name), row, utf8ToUnits(rowText));
    const std::string sjisText = valueToSjis(job, rowText);
    const std::int32_t index =
        fieldOnPage(job, name, [&](const std::string& sjisName) { return findGrid(job, sjisName); });
    if (index < 0) return index;
    return setGridFieldData(job, index, row, sjisText);
}

// ---- Images and barcodes -----------------------------------------------------------------------

bool regularFileExists(const std::string& sjisPath) {
    // Names are Shift-JIS inside the job while stat gets a UTF-8 path. A name that converts to
    // nothing counts as absent, and so does a directory or device.
    const std::string path = text::fileNameToUtf8(sjisPath);
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The image is looked for in the image folder first, then by the name as given.
int checkImage(const RuntimeJob& job, const std::string& sjisName) {
    std::string joined;
    if (getNewFileName(job, 1, sjisName, joined) == 0 && regularFileExists(joined)) return 0;
    return regularFileExists(sjisName) ? 0 : kErrImageNotFound;
}

// isText tells the two kinds of content apart: true for file names and barcode data, false for raw
// image bytes. The index goes straight into the array, so it must come from a successful
// findBigField.
void storeBig(RuntimeJob& job, std::int32_t index, std::string_view bytes, bool isText) {
    storeBigValue(job.slot().fields.bigs[static_cast<std::size_t>(index)], bytes, isText);
}

int setFieldImage(RuntimeJob& job, const char* name, const char* file) {
    if (!name || !file || !*file || std::strlen(file) > kImageNameMax) return kErrBadArgument;
    const std::string sjisFile = toShiftJis(job.charCode, file);
    // The limit applies twice, to the name as given and again to its Shift-JIS form, because the
    // conversion can change the number of bytes.
    if (sjisFile.empty() || sjisFile.size() > kImageNameMax) return kErrBadArgument;
    const std::int32_t index =
        fieldOnPage(job, name, [&](const std::string& sjisName) { return findBigField(job, sjisName, kBigImage); });
    if (index < 0) return index;
    // The field is looked up before the file, so an unknown field is reported even when the image
    // is missing too. A missing image leaves the field's earlier value in place.
    if (int r = checkImage(job, sjisFile); r != 0) return r;
    // What is stored is the name as given, not the path found in the image folder; checkImage only
    // confirms that one of the two places has the file.
    storeBig(job, index, sjisFile, true);
    return kOk;
}

int setFieldImageData(RuntimeJob& job, const char* name, int size, const char* data) {
    // Null data is accepted with size 0 and stores an empty value. The sign is checked first
    // because the size is later cast to an unsigned type, where -1 would become a huge length.
    if (size < 0 || (size > 0 && !data) || !name) return kErrBadArgument;
    const std::int32_t index =
        fieldOnPage(job, name, [&](const std::string& sjisName) { return findBigField(job, sjisName, kBigImage); });
    if (index < 0) return index;
    storeBig(job, index, std::string_view(data ? data : "", static_cast<std::size_t>(size)), false);
    return kOk;
}

// Checks the data against the field's symbology, hands the checked text back through `out` if the
// caller wants it, and stores the data. Both need the field's definition, so the lookup comes
// first.
int setFieldBarcode(RuntimeJob& job, const char* name, const char* data, char* out) {
    if (!name || !data || !*data || std::strlen(data) > kBarcodeDataMax) return kErrBadArgument;
    const std::string sjisData = toShiftJis(job.charCode, data);
    const std::int32_t index =
        fieldOnPage(job, name, [&](const std::string& sjisName) { return findBigField(job, sjisName, kBigBarcode); });
    if (index < 0) return index;

    // The field's definition names the symbology (word 1) and the check-character switch (word 13).
    const std::string def = definitionText(job, kKindBig, index);
    const int type = readInt(wordAt(def, 1));
    const int checkDigit = readInt(wordAt(def, 13));
    std::string checked;
    // A negative code leaves both the caller's buffer and the stored value unchanged.
    if (int r = barcode::checkBarcodeCharacter(type, checkDigit, sjisData.c_str(), &checked); r < 0) return r;
    // `out` may be null. Otherwise it must have room for the shown text in the job's text code
    // plus its closing null, which the extra byte of the copy brings along.
    if (out) {
        const std::string shown = fromShiftJis(job, checked, kBarcodeUtf8Max);
        std::memcpy(out, shown.c_str(), shown.size() + 1);
    }
    // The field keeps the data as the caller gave it; the text returned by the check goes to `out`
    // alone.
    storeBig(job, index, sjisData, true);
    return kOk;
}

// ---- Overrides ---------------------------------------------------------------------------------

// Checks an override's item and value; item 9 is stored in the record's biased form.
bool fieldLongValueOk(int item, int& value) {
    // An item outside this list is refused, so a new override needs its case here before
    // setFieldLong can pass it on.
    switch (item) {
        case kFieldLongSize: return value >= 1 && value <= 2000;
        case kFieldLongBold:
        case kFieldLongItalic: return value == 0 || value == 1;
        case kFieldLongAlign: return value >= 0 && value <= 3;
        case kFieldLongUnderline:
        case kFieldLongStrike: return value >= 0 && value <= 7;
        case kFieldLongColor:
        case kFieldLongSpare: return true;
        case kFieldLongDistance:
            if (value < -50 || value > 50) return false;
            // The accepted range -50 to 50 becomes 0 to 100: a distance of -3 is passed on as 47.
            // The caller's value is changed in place, so the check must run exactly once per call.
            value += 50;
            return true;
        default: return false;
    }
}

// Overrides the look of a data field or of a single grid cell. The name is first tried whole as a
// data field and, failing that, taken apart into a grid name with row and column.
int setFieldLong(RuntimeJob& job, const char* name, int item, int value) {
    if (!fieldLongValueOk(item, value)) return kErrBadArgument;
    // The longer limit applies because the name may carry a cell address after the grid's name.
    if (!name || !nameLengthOk(name, kFieldLongNameMax)) return kErrBadArgument;
    if (int r = PageStart(job); r != 0) return r;
    const std::string sjisName = toShiftJis(job, name);
    if (sjisName.empty()) return kErrBadArgument;

    // A data field wins when its full name also reads as a cell address.
    const std::int32_t field = findDataField(job, sjisName);
    if (field >= 0) {
        if (dataRecord(job, field)->wordWrap > 10) return kErrBadArgument;  // check fields keep their look
        // Data fields have no cell, so column and row are passed as 0.
        return m_intfunInsertFieldLongData(job, item, value, kKindData2, 0, 0, field);
    }
    std::string gridName;
    int row = 0, column = 0;
    // Any non-zero result means the name holds no cell address either, and the caller learns that
    // no such field exists.
    if (m_intfunPickupGridRowCol(sjisName, gridName, row, column) != 0) return kErrFieldNotFound;
    const std::int32_t grid = findGrid(job, gridName);
    if (grid < 0) return kErrFieldNotFound;
    // Column goes before row here, the reverse of the order in which m_intfunPickupGridRowCol
    // returns them.
    return m_intfunInsertFieldLongData(job, item, value, kKindGrid, column, row, grid);
}

}  // namespace

// ---- Formatting and storing --------------------------------------------------------------------

int setDataFieldData2(RuntimeJob& job, std::int32_t index, const std::string& value) {
    const Text2Record& rec = *dataRecord(job, index);
    // A field with no text length has no room for a value.
    if (rec.textLength <= 0) return kErrBadArgument;
    // Fields with wordWrap above 10 are formatted with the plain picture "&" in place of the one
    // in their definition.
    const std::string picture = rec.wordWrap > 10 ? std::string("&") : dataFieldPicture(job, index, rec);
    int result = 0;
    const auto out = formatFieldValue(picture, value, job.direct.cutFlag, job.direct.overflowChar, result);
    // Without a formatted text nothing is stored: the field keeps its earlier value and the caller
    // gets the formatter's code.
    return out ? storeSjis(job, index, rec, *out, result) : result;
}

// The UTF-16 counterpart of setDataFieldData2. It tries the same formatters as formatGridCellW in
// the same order, but stores the result itself and stops at the first error that comes without
// text.
int setDataFieldData2W(RuntimeJob& job, std::int32_t index, const std::u16string& value) {
    const Text2Record& rec = *dataRecord(job, index);
    if (rec.textLength <= 0) return kErrBadArgument;
    const std::string picture = dataFieldPicture(job, index, rec);
    // A picture beginning with '!' makes the call succeed without storing anything.
    if (!picture.empty() && picture[0] == '!') return kOk;

    if (isDatePicture(picture)) {
        std::string out;
        m_subSetDateTime(picture, utf16ToSjis(value), out);
        return storeUtf16(job, index, sjisToUtf16(out), kOk);
    }
    const int cut = job.direct.cutFlag;
    const std::u16string picture16 = sjisToUtf16(picture);
    for (int step = 0; step < 2; ++step) {
        std::u16string out;
        const int r = step == 0 ? checkFormatAMW(cut, picture16, value, out) : checkFormatASW(cut, picture16, value, out);
        if (r == kFormatWritten) return storeUtf16(job, index, out, kOk);
        // An error code may come with usable text. The text is then stored and the code still
        // returned, so a negative result does not prove that the field is unchanged.
        const int result = r < 0 ? r : 0;
        if (!out.empty()) return storeUtf16(job, index, out, result);
        // An error without text ends the call here, before tbFormat. A result that is neither an
        // error nor text moves on to the next formatter.
        if (r < 0) return r;
    }
    std::string out;
    const int result = numericSetterResult(tbFormat(picture, utf16ToSjis(value), out, job.direct.overflowChar));
    // An empty number with no error is stored and so clears the field; with an error the earlier
    // value stays.
    if (out.empty()) return result == 0 ? storeUtf16(job, index, std::u16string(), kOk) : result;
    padToPicture(out, picture.size());
    return storeUtf16(job, index, sjisToUtf16(out), result);
}

// Splits the row at the job's delimiter, formats each cell by its column's picture and stores the
// joined cells as one string. The row is stored even when a cell reports an error, and that code
// is then the result.
int setGridFieldData(RuntimeJob& job, std::int32_t index, int row, const std::string& rowText) {
    const GridDefinition* found = readGridDefinition(job, index);
    if (!found) return kErrBadArgument;
    // g refers to this thread's cache, so nothing may call readGridDefinition again before the
    // loop below is done.
    const GridDefinition& g = *found;
    // Both limits are needed: kGridRows is the fixed limit for any grid, g.rows the number this
    // grid declares.
    if (row < 1 || row > kGridRows || row > g.rows) return kErrBadArgument;
    const std::vector<std::string_view> cells = splitWords(rowText, job.direct.gridDelimiter);
    int result = 0;
    std::string joined;
    // The definition decides the number of cells, not the caller's text: with 3 columns, a row of
    // 5 cells loses the last two, and a row of 1 cell gets two more formatted from empty text.
    for (int i = 0; i < g.columns; ++i) {
        if (i > 0) joined.push_back(kCellSeparator);
        const std::string_view cell = static_cast<std::size_t>(i) < cells.size() ? cells[static_cast<std::size_t>(i)] : std::string_view();
        joined += formatGridCell(gridPicture(g, i), cell, job.direct.cutFlag, job.direct.overflowChar, result);
    }
    GridFieldData& data = job.slot().fields.grids[static_cast<std::size_t>(index)];
    data.rows[static_cast<std::size_t>(row - 1)] = std::make_unique<std::string>(std::move(joined));
    return result;
}

int setGridFieldDataW(RuntimeJob& job, std::int32_t index, int row, const std::u16string& rowText) {
    const GridDefinition* found = readGridDefinition(job, index);
    if (!found) return kErrBadArgument;
    const GridDefinition& g = *found;
    if (row < 1 || row > kGridRows || row > g.rows) return kErrBadArgument;
    // The delimiter is kept as a single Shift-JIS byte, so it is converted like the row text to be
    // comparable with its units.
    const char16_t delimiter = sjisToUtf16(std::string(1, job.direct.gridDelimiter)).front();
    const std::vector<std::u16string_view> cells = splitWordsW(rowText, delimiter);
    int result = 0;
    std::u16string joined;
    for (int i = 0; i < g.columns; ++i) {
        // Must stay equal to kCellSeparator, so that narrow and wide rows are divided alike.
        if (i > 0) joined.push_back(u'\x07');
        const std::u16string_view cell = static_cast<std::size_t>(i) < cells.size() ? cells[static_cast<std::size_t>(i)] : std::u16string_view();
        joined += formatGridCellW(job, gridPicture(g, i), cell, result);
    }
    GridFieldData& data = job.slot().fields.grids[static_cast<std::size_t>(index)];
    // Drops a narrow text set earlier for the same row, which would otherwise remain beside the
    // new wide one.
    data.rows[static_cast<std::size_t>(row - 1)].reset();
    data.rows16[static_cast<std::size_t>(row - 1)] = std::make_unique<std::u16string>(std::move(joined));
    return result;
}

}  // namespace rpt::report

using namespace rpt::report;

// ---- Exports and internal calls ------------------------------------------------------------------

RPT_EXPORT int tbSetFieldText(int handle, const char* field, const char* value) {
    return withJob(handle, [&](RuntimeJob& job) { return setFieldText(job, field, value); });
}

extern "C" int tbSetFieldTextW(int handle, const char16_t* field, const char16_t* value) {
    return withJob(handle, [&](RuntimeJob& job) {
        // Checked before the call because building a std::u16string from a null pointer is
        // undefined. The cast keeps both returns an int, as the lambda's deduced return type
        // requires.
        if (!field) return static_cast<int>(kErrBadArgument);
        // A null value becomes an empty text, as it does in the narrow call.
        return setFieldTextW(job, field, value ? std::u16string(value) : std::u16string());
    });
}

RPT_EXPORT int tbSetFieldGrid(int handle, const char* grid, int row, const char* rowText) {
    return withJob(handle, [&](RuntimeJob& job) { return setFieldGrid(job, grid, row, rowText); });
}

extern "C" int tbSetFieldGridW(int handle, const char16_t* grid, int row, const char16_t* rowText) {
    return withJob(handle, [&](RuntimeJob& job) {
        // The name must be tested before a string is built from it. A null rowText is allowed and
        // gives a row of cells formatted from empty text.
        if (!grid || row < 1 || row > kGridRows) return static_cast<int>(kErrBadArgument);
        return setFieldGridW(job, grid, row, rowText ? std::u16string(rowText) : std::u16string());
    });
}

RPT_EXPORT int tbSetFieldImage(int handle, const char* field, const char* imageFile) {
    return withJob(handle, [&](RuntimeJob& job) { return setFieldImage(job, field, imageFile); });
}

RPT_EXPORT int tbSetFieldImageData(int handle, const char* field, int size, const char* data) {
    return withJob(handle, [&](RuntimeJob& job) { return setFieldImageData(job, field, size, data); });
}

RPT_EXPORT int tbSetFieldBarcode(int handle, const char* field, const char* data, char* out) {
    return withJob(handle, [&](RuntimeJob& job) { return setFieldBarcode(job, field, data, out); });
}

RPT_EXPORT int tbSetFieldLong(int handle, const char* field, int item, int value) {
    return withJob(handle, [&](RuntimeJob& job) { return setFieldLong(job, field, item, value); });
}
