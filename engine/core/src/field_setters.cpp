// The engine's own field API: data-field texts, grid rows, image and barcode values set by field
// name on the current page, and the questions about field definitions and labels.
#include "engine/field_setters.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "barcode/barcode.h"
#include "engine/export_guard.h"
#include "engine/field_data.h"
#include "engine/field_text.h"
#include "engine/page_reader.h"
#include "engine/zev_fields.h"
#include "format/tbformat.h"
#include "platform/files.h"
#include "platform/sjis.h"

namespace rpt::engine {
namespace {

using model::BigRecord;
using model::DataRecord;

// Sets the values of named fields on the current page and answers questions about their
// definitions. A setter checks its arguments, finds the field's first record by name, formats or
// checks the value against the field's definition, and only then stores it in the page's value
// tables, which are made on first use. The page records themselves are only read. The exports at
// the end wrap these functions with the handle lookup.
constexpr int kSetterTooLongText = -1;
constexpr int kColumnNameBuffer = 31;  // a column name of up to 30 bytes and its terminator
constexpr int kGridColumnNameItem = 13;

// A name of 1 to 30 bytes, or nullopt.
std::optional<std::string_view> fieldNameArgument(const char* name) {
    if (!name) return std::nullopt;
    // Looking one byte past the limit is enough to tell a name of 30 bytes from a longer one,
    // without scanning the rest of a long string.
    const std::size_t length = ::strnlen(name, kFieldNameMax + 1);
    if (length == 0 || length > static_cast<std::size_t>(kFieldNameMax)) return std::nullopt;
    return std::string_view(name, length);
}

// The current page's value tables, made now when the page has none yet; null when memory runs out.
FieldValueTable* ensureTables(EngineContext& ctx) {
    // The tables are made when a value is first stored, and again when they no longer match the
    // page. Callers get here after their other checks, so a refused call does not create tables.
    if (!fieldTablesMatchPage(ctx) && allocFieldMemory(ctx) != 0) return nullptr;
    return currentFieldValues(ctx);
}

// A text argument bounded to what a value can hold; nullopt when longer.
std::optional<std::string_view> boundedText(const char* text, std::size_t max) {
    // A null text counts as an empty value, not as an error; the empty view has size 0 and passes
    // on to the formatter.
    if (!text) return std::string_view();
    const std::size_t length = ::strnlen(text, max + 1);
    if (length > max) return std::nullopt;
    return std::string_view(text, length);
}

// The picture of a data field: "&" for a check field, else the edit format of its definition.
std::string dataFieldPicture(const PageData& page, int kind, i32 index) {
    const u8* rec = recordAt(page, kind, index);
    // The wordWrap byte doubles as a marker here: a value above 10 means a check field, whose own
    // edit format is then not looked at.
    if (rec && rec[offsetof(DataRecord, wordWrap)] > 10) return "&";
    return editFormatOf(page, kind, index);
}

// ---- Grids ---------------------------------------------------------------------------------------

struct GridDefinition {
    std::string text;
    std::int64_t columns = 0;
    std::int64_t rows = 0;
};

// The definition holds three leading words and then five words per column, the first of them the
// picture: column 0 has its picture at word 3, column 2 at word 13.
std::string_view gridPicture(const Words& words, std::int64_t column) {
    return words.at(3 + 5 * column).substr(0, kGridPictureMax);
}

// The first valid big object of the type whose name matches and whose fixed flag the kind allows.
i32 findBigField(const PageData& page, std::string_view name, i16 type) {
    return findFieldNamed(page, model::kKindBig, name, [&](i32 i) {
        if (bigType(page, i) != type) return false;
        const i16 fixed = bigFixed(page, i);
        // Images and barcodes differ here: a fixed flag of 2 still lets an image be set, while a
        // barcode needs exactly 0.
        return type == model::kBigImage ? fixed != 1 : fixed == 0;
    });
}

bool regularFile(const std::string& sjisPath) {
    const auto utf8 = platform::sjisToUtf8(sjisPath);
    // A path that cannot be converted from Shift-JIS to UTF-8 counts as no file.
    return utf8 && !utf8->empty() && platform::fileSize(*utf8).has_value();
}

std::optional<std::string> inImageFolder(const EngineContext& ctx, std::string_view name) {
    std::string path;
    // Mode 1 picks the image folder; the lookup fails when no folder is set or the name is too
    // long.
    if (getNewFileName(ctx, 1, name, path) != 0) return std::nullopt;
    return path;
}

int checkImage(const EngineContext& ctx, std::string_view name) {
    // The image folder is tried first, with the folders in the name dropped; only then is the name
    // taken as a path of its own.
    if (const auto joined = inImageFolder(ctx, name); joined && regularFile(*joined)) return 0;
    return regularFile(std::string(name)) ? 0 : kSetterNoImage;
}

// Stores a big object's value; -4 when the copy cannot be made (the field then has none).
int storeBig(FieldValueTable& values, i32 index, std::string_view text) {
    model::BigFieldData& big = values.bigs[static_cast<std::size_t>(index)];
    try {
        model::storeBigValue(big, text, true);
    } catch (const std::bad_alloc&) {
        big = model::BigFieldData{};
        return kSetterNoMemory;
    }
    return 0;
}

}  // namespace

// Versions above 700 keep data fields in the second kind of record; 700 itself still uses the
// first.
int fieldTextKind(const EngineContext& ctx) { return ctx.header.version > 700 ? model::kKindData2 : model::kKindData; }

// Joins the last part of a name to the configured folder: with folder "img" the name
// "C:\pics\a.bmp" gives "img/a.bmp". Returns -2 for a name that is too long and -1 when the folder
// is not set; out is written only on success.
int getNewFileName(const EngineContext& ctx, int mode, std::string_view name, std::string& out) {
    if (name.size() > kMaxImageNameBytes) return -2;
    const std::string& dir = mode == 1 ? ctx.imageDir : ctx.otherDir;
    if (dir.empty()) return -1;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // The second byte of a Shift-JIS character can equal a backslash (0x95 0x5C is one
        // character), so both bytes are skipped together. Otherwise the name would be cut in the
        // middle of a character.
        if (isSjisLeadByte(static_cast<unsigned char>(name[i]))) {
            ++i;
            continue;
        }
        if (name[i] == '\\' || name[i] == ':') start = i + 1;
    }
    out = dir;
    if (out.back() != '/') out += '/';
    out.append(name.substr(start));
    return 0;
}

// Resolves the name to a record index and leaves formatting and storing to setFieldTextAt. The
// argument checks come before the page lookup, so a bad name is reported as such even when there
// is no current page.
int setFieldText(EngineContext& ctx, const char* name, const char* value) {
    const auto fieldName = fieldNameArgument(name);
    if (!fieldName) return kSetterBadArgument;
    const auto text = boundedText(value, model::kMaxValueLength);
    if (!text) return kSetterTooLongText;
    const PageData* page = currentPageData(ctx);
    if (!page) return kSetterNotFound;
    const int kind = fieldTextKind(ctx);
    const i32 index = findFieldNamed(*page, kind, *fieldName);
    if (index < 0) return kSetterNotFound;
    return setFieldTextAt(ctx, kind, index, *text);
}

int setFieldTextAt(EngineContext& ctx, int kind, i32 index, std::string_view text) {
    // Checked again because this function can also be called directly with an index, without going
    // through setFieldText.
    if (text.size() > model::kMaxValueLength) return kSetterTooLongText;
    const PageData* page = currentPageData(ctx);
    const bool dataKind = kind == model::kKindData || kind == model::kKindData2;
    // A value belongs to the first record of a field's chain; an index into the middle of a chain
    // is refused like an unknown field.
    if (!page || !dataKind || !isFirstRecord(*page, kind, index)) return kSetterNotFound;
    FieldValueTable* values = ensureTables(ctx);
    if (!values) return kSetterNoMemory;

    int result = 0;
    const auto out =
        format::formatFieldValue(dataFieldPicture(*page, kind, index), text, ctx.overflowCut, ctx.overflowFill, result);
    // No text means the value was refused, and result says why. A text can come with a nonzero
    // result too: it is then stored, and the result still reaches the caller.
    if (!out) return result;
    // The length of the chain decides how many records the value may fill, so a field made of more
    // records takes a longer text.
    const auto records = static_cast<std::size_t>(model::textRecordCount(chainLength(*page, kind, index)));
    // A value longer than the field's own records (a long date) is refused, never spilled over.
    if (!model::storeSjisValue(*values->dataTable(kind), index, records, *out)) return kSetterTooLong;
    return result;
}

int initFieldObjInfo(EngineContext& ctx) {
    // A page without tables has no values to clear, which counts as success.
    if (FieldValueTable* values = currentFieldValues(ctx)) values->clearValues();
    return 0;
}

// Sets one grid row, counted from 1, from a text whose cells are split at the context's delimiter.
// The cells are formatted column by column and stored as one string, replacing the whole row.
int setFieldGrid(EngineContext& ctx, const char* name, int row, const char* rowText) {
    if (row < 1 || row > model::kGridRows) return kSetterBadArgument;
    const auto gridName = fieldNameArgument(name);
    if (!gridName) return kSetterBadArgument;
    const auto text = boundedText(rowText, model::kMaxValueLength);
    if (!text) return kSetterTooLongText;
    const PageData* page = currentPageData(ctx);
    if (!page) return kSetterNotFound;
    const i32 index = findFieldNamed(*page, model::kKindGrid, *gridName);
    if (index < 0) return kSetterNotFound;

    const std::string definition = chainText(*page, model::kKindGrid, index);
    if (definition.empty()) return kSetterBadArgument;
    const Words words(definition);
    // A column needs its picture word; a count beyond the words would only add empty cells.
    const std::int64_t columns = std::clamp<std::int64_t>(words.number(1), 0, words.size());
    // Word 2 is the grid's own row count: with 3 there, row 4 is refused even though the table has
    // room for it.
    if (row > words.number(2)) return kSetterBadArgument;
    FieldValueTable* values = ensureTables(ctx);
    if (!values) return kSetterNoMemory;

    const Words cells(*text, ctx.gridDelimiter);
    int result = 0;
    std::string joined;
    // The loop follows the columns of the definition, not the cells given: three columns always
    // produce two separators, and cells beyond the third are ignored. One result variable is
    // shared by all the cells.
    for (std::int64_t i = 0; i < columns; ++i) {
        if (i > 0) joined.push_back(kGridCellSeparator);
        joined += format::formatGridCell(gridPicture(words, i), cells.at(i), ctx.overflowCut, ctx.overflowFill, result);
    }
    auto& slot = values->grids[static_cast<std::size_t>(index)].rows[static_cast<std::size_t>(row - 1)];
    try {
        slot = std::make_unique<std::string>(std::move(joined));
    } catch (const std::bad_alloc&) {
        // The old row is dropped on failure, so that it cannot pass for the new one.
        slot.reset();
        return kSetterNoMemory;
    }
    return result;
}

int setFieldImage(EngineContext& ctx, const char* name, const char* file) {
    if (!file || !*file || ::strnlen(file, kImageNameMax + 1) > kImageNameMax) return kSetterBadArgument;
    const auto fieldName = fieldNameArgument(name);
    if (!fieldName) return kSetterBadArgument;
    const PageData* page = currentPageData(ctx);
    if (!page) return kSetterNotFound;
    const i32 index = findBigField(*page, *fieldName, model::kBigImage);
    if (index < 0) return kSetterNotFound;
    const std::string_view fileName(file);
    // The file must exist before any table is made; a missing image leaves the field's earlier
    // value in place.
    if (int r = checkImage(ctx, fileName); r != 0) return r;
    FieldValueTable* values = ensureTables(ctx);
    if (!values) return kSetterNoMemory;
    // The name is stored as the caller gave it, not as the joined path under which it was found.
    return storeBig(*values, index, fileName);
}

int setFieldBarcode(EngineContext& ctx, const char* name, const char* data, char* out) {
    if (!data || !*data || ::strnlen(data, kBarcodeDataMax + 1) > kBarcodeDataMax) return kSetterBadArgument;
    const auto fieldName = fieldNameArgument(name);
    if (!fieldName) return kSetterBadArgument;
    const PageData* page = currentPageData(ctx);
    if (!page) return kSetterNotFound;
    const i32 index = findBigField(*page, *fieldName, model::kBigBarcode);
    if (index < 0) return kSetterNotFound;

    // The field's definition names the symbology (word 1) and the check-character switch (word 13).
    const std::string definition = chainText(*page, model::kKindBig, index);
    const Words words(definition);
    const auto type = static_cast<std::int32_t>(words.number(1));
    const auto checkDigit = static_cast<std::int32_t>(words.number(13));
    std::string checked;
    // Only a negative result stops here. The check runs before anything is stored, so refused data
    // leaves the old value alone.
    if (int r = barcode::checkBarcodeCharacter(type, checkDigit, data, &checked); r < 0) return r;
    if (out) {
        // The copy is cut at kCallerTextLimit, so the caller's buffer needs that many bytes and
        // one more for the terminator.
        const std::size_t n = std::min(checked.size(), barcode::kCallerTextLimit);
        std::memcpy(out, checked.data(), n);
        out[n] = '\0';
    }
    FieldValueTable* values = ensureTables(ctx);
    if (!values) return kSetterNoMemory;
    // The caller's data is stored, not the checked text returned through out.
    return storeBig(*values, index, data);
}

int getFieldString(const EngineContext& ctx, const char* name, int item, int length, char* buffer) {
    if (item < 1 || item > 3) return kSetterBadArgument;
    if (!buffer && length > 0) return kSetterNoMemory;
    // Length 0 asks for the word's length: nothing fits, nothing is written.
    return fieldDataGetInfo(ctx, 2, 0, item, 0, length, name, buffer);
}

int getGridColName(const EngineContext& ctx, const char* name, int column, char* buffer) {
    if (!buffer) return kSetterNoMemory;
    // The caller gives no size, so the buffer must hold 31 bytes: a name of up to 30 and its
    // terminator.
    return fieldDataGetInfo(ctx, 2, 0, kGridColumnNameItem, column, kColumnNameBuffer, name, buffer);
}

int getLabelInfo(const EngineContext& ctx, i32* out[7]) {
    const PageData* page = currentPageData(ctx);
    if (!page) return -1;
    const model::FormInfo& info = page->block.info;
    // The order here must match the pointer array in tbGetLabelInfo, since the two are paired by
    // position alone.
    const i32 values[7] = {info.labelLayout, info.labelColumns,   info.labelRows, info.labelWidth,
                           info.labelHeight, info.labelColumnGap, info.labelRowGap};
    // Callers may pass null for the values they do not need.
    for (int i = 0; i < 7; ++i)
        if (out[i]) *out[i] = values[i];
    return 0;
}

}  // namespace rpt::engine

using namespace rpt::engine;

RPT_EXPORT std::int32_t tbSetFieldText(std::int32_t handle, const char* field, const char* value) {
    return withContext(handle, [&](EngineContext& ctx) { return setFieldText(ctx, field, value); });
}

RPT_EXPORT std::int32_t zevInitFieldObjInfo(std::int32_t handle) {
    return withContext(handle, [&](EngineContext& ctx) { return initFieldObjInfo(ctx); });
}

RPT_EXPORT std::int32_t tbSetFieldGrid(std::int32_t handle, const char* grid, std::int32_t row, const char* rowText) {
    return withContext(handle, [&](EngineContext& ctx) { return setFieldGrid(ctx, grid, row, rowText); });
}

RPT_EXPORT std::int32_t tbSetFieldImage(std::int32_t handle, const char* field, const char* file) {
    return withContext(handle, [&](EngineContext& ctx) { return setFieldImage(ctx, field, file); });
}

// out may be null when the caller does not want the checked text.
RPT_EXPORT std::int32_t tbSetFieldBarcode(std::int32_t handle, const char* field, const char* data, char* out) {
    return withContext(handle, [&](EngineContext& ctx) { return setFieldBarcode(ctx, field, data, out); });
}

RPT_EXPORT std::int32_t tbGetFieldString(std::int32_t handle, const char* field, std::int32_t item,
                                         std::int32_t length, char* buffer) {
    return withContext(handle, [&](EngineContext& ctx) { return getFieldString(ctx, field, item, length, buffer); });
}

RPT_EXPORT std::int32_t tbGetGridColName(std::int32_t handle, const char* grid, std::int32_t column, char* buffer) {
    return withContext(handle, [&](EngineContext& ctx) { return getGridColName(ctx, grid, column, buffer); });
}

RPT_EXPORT std::int32_t tbGetLabelInfo(std::int32_t handle, std::int32_t* layout, std::int32_t* columns,
                                       std::int32_t* rows, std::int32_t* width, std::int32_t* height,
                                       std::int32_t* columnGap, std::int32_t* rowGap) {
    return withContext(handle, [&](EngineContext& ctx) {
        // Position 0 is the layout and position 6 the row gap; swapping two entries would silently
        // hand the caller the wrong numbers.
        i32* out[7] = {layout, columns, rows, width, height, columnGap, rowGap};
        return getLabelInfo(ctx, out);
    });
}
