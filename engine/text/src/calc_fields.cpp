// The calculated-field pass: definitions and values read from the current page, names in an
// expression replaced by the values they refer to, and the results stored by the field setter.
#include <algorithm>
#include <cstddef>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/export_guard.h"
#include "engine/field_data.h"
#include "engine/field_setters.h"
#include "engine/field_text.h"
#include "engine/page_reader.h"
#include "engine/text/calc_fields.h"
#include "platform/sjis.h"

namespace rpt::engine::text {
namespace {

// The lookups below answer with these two or with kSetterBadArgument or kSetterNotFound.
// ExpressionBuilder stops at kSetterBadArgument; any other answer but kHasValue becomes a "0"
// operand.
constexpr int kHasValue = 1;
constexpr int kNoValue = -1;

bool isDataKind(int kind) { return kind == model::kKindData || kind == model::kKindData2; }

// The limit counts Shift-JIS bytes, not characters.
bool validName(std::string_view name) { return !name.empty() && name.size() <= static_cast<std::size_t>(kFieldNameMax); }

// The names of one kind's fields of the page, each to the first chain in array order that
// carries it, as the lookups by name find them: made once per pass, so a reference costs no
// search of the whole array.
class NameIndex {
public:
    // isFirstRecord skips the continuation records of a chain, and emplace leaves an existing
    // entry alone, so of two fields with one name the lower index stays. The index holds array
    // positions: records must not move or be renamed while it is in use.
    NameIndex(const PageData& page, int kind) {
        const i32 n = recordCount(page, kind);
        for (i32 i = 0; i < n; ++i)
            if (isFirstRecord(page, kind, i)) first_.emplace(fieldName(page, kind, i), i);
    }
    i32 find(std::string_view name) const {
        const auto it = first_.find(std::string(name));
        return it == first_.end() ? -1 : it->second;
    }

private:
    std::unordered_map<std::string, i32> first_;
};

// How the pass and the single lookups find a field: through the pass's index, or by a search.
struct Finder {
    const PageData& page;
    const NameIndex* index = nullptr;
    i32 operator()(int kind, std::string_view name) const {
        return index ? index->find(name) : findFieldNamed(page, kind, name);
    }
};

// For a text of blanks alone find_first_not_of gives npos, which min turns into the full size, so
// everything is erased.
void dropLeadingBlanks(std::string& s) { s.erase(0, std::min(s.find_first_not_of(' '), s.size())); }

// A value of blanks alone still returns kHasValue, with `value` empty. The value table is fetched
// anew on each call, so a result stored earlier in the pass is what a later expression reads.
int fieldTextOf(const EngineContext& ctx, int kind, std::string_view name, const Finder& find, std::string& value) {
    if (!validName(name)) return kSetterBadArgument;
    const i32 index = find(kind, name);
    if (index < 0) return kSetterNotFound;
    const FieldValueTable* values = currentFieldValues(ctx);
    if (!values || getDataFieldData(*values, kind, index, value) != kHasValue) return kNoValue;
    dropLeadingBlanks(value);
    return kHasValue;
}

int fieldTextByName(const EngineContext& ctx, int kind, std::string_view name, std::string& value) {
    const PageData* page = currentPageData(ctx);
    if (!validName(name)) return kSetterBadArgument;
    if (!page) return kSetterNotFound;
    return fieldTextOf(ctx, kind, name, Finder{*page}, value);
}

int gridTextOf(const EngineContext& ctx, std::string_view name, std::int64_t column, std::int64_t row,
               const Finder& find, std::string& value) {
    if (!validName(name)) return kSetterBadArgument;
    const i32 index = find(model::kKindGrid, name);
    if (index < 0) return kSetterNotFound;
    try {
        // The column and row counts are the definition's words 1 and 2.
        const std::string definition = chainText(find.page, model::kKindGrid, index);
        const Words words(definition);
        // Column and row count from 1, and both bounds are inclusive. The check against the
        // definition matters because getGridFieldData knows no upper limit for the column.
        if (column < 1 || row < 1 || column > words.number(1) || row > words.number(2)) return kNoValue;
        const FieldValueTable* values = currentFieldValues(ctx);
        return values ? getGridFieldData(*values, index, column, row, value) : kNoValue;
    } catch (const std::bad_alloc&) {
        return kNoValue;
    }
}

// A substituted value: "0" for none, "#" for each minus sign.
void appendValue(std::string& out, const std::string& value) {
    if (value.empty()) {
        out.push_back('0');
        return;
    }
    for (const char c : value) out.push_back(c == '-' ? kCalcSign : c);
}

// The text of a grid reference after "[": up to "]" (or the end), the column before ":" and the
// row after it, five characters of each. Returns the position of "]", or npos.
std::size_t readCellReference(std::string_view text, std::size_t from, std::int64_t& column, std::int64_t& row) {
    std::size_t end = from;
    while (end < text.size() && text[end] != ']') end += isSjisLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
    end = std::min(end, text.size());
    const std::string_view inside = text.substr(from, end - from);
    const std::size_t colon = inside.find(':');
    // Without a colon the whole inside is the column text and the row text is empty. "2:13" gives
    // column 2 and row 13.
    const std::string_view columnText = inside.substr(0, colon);
    const std::string_view rowText = colon == std::string_view::npos ? std::string_view() : inside.substr(colon + 1);
    column = parseNumber(columnText.substr(0, kCalcCellTextMax));
    row = parseNumber(rowText.substr(0, kCalcCellTextMax));
    return end < text.size() ? end : std::string_view::npos;
}

// Builds the numeric expression of a calculated field: every field name replaced by its value and
// every grid reference name[c:r] by its cell, a "-" where an operand is due becoming "#". False
// when a name, a value or the whole expression goes past its limit: the field is then left as it is.
class ExpressionBuilder {
public:
    ExpressionBuilder(const EngineContext& ctx, int kind, const Finder& fields, const Finder& grids)
        : ctx_(ctx), kind_(kind), fields_(fields), grids_(grids) {}

    // One pass over the expression: bytes gather in name_ while a name is open, and the character
    // that ends the name makes closeName or appendCell write its value to out_. On failure `out`
    // is untouched.
    bool build(std::string_view expression, std::string& out) {
        out_.clear();
        name_.clear();
        nameOpen_ = false;
        // True where an operand is due, despite its name: at the start, after an operator and
        // after "(". There a "-" is a sign, elsewhere a subtraction: "2--5" becomes "2-#5".
        bool operatorExpected = true;
        for (std::size_t i = 0; i < expression.size(); ++i) {
            const char c = expression[i];
            if (isSjisLeadByte(static_cast<unsigned char>(c))) {
                openName();
                // Both bytes go into the name at once, because a trail byte may equal "[" and
                // would otherwise start a grid reference.
                name_.append(expression.substr(i, 2));
                ++i;
                operatorExpected = false;
            } else if (c == ' ' || c == ',') {
                operatorExpected = false;
                if (!closeName()) return false;
            } else if (c == '-' && operatorExpected) {
                out_.push_back(kCalcSign);
            } else if (std::string_view("()*+-/").find(c) != std::string_view::npos) {
                // A ")" ends an operand and leaves the flag as it was, so the "-" in "(1)-2" stays
                // a subtraction.
                if (c != ')') operatorExpected = true;
                if (!closeName()) return false;
                out_.push_back(c);
            } else if (c == '[') {
                // A name is open here when the bracket follows it directly; appendCell then looks
                // it up as a grid, not as a field. A bracket with no open name is dropped.
                if (nameOpen_) {
                    std::int64_t column = 0;
                    std::int64_t row = 0;
                    const std::size_t close = readCellReference(expression, i + 1, column, row);
                    if (!appendCell(column, row)) return false;
                    // The loop's own increment then steps past the "]".
                    if (close != std::string_view::npos) i = close;
                }
            } else if (nameOpen_) {
                name_.push_back(c);
                operatorExpected = false;
            } else if ((c >= '0' && c <= '9') || c == '.') {
                out_.push_back(c);
                operatorExpected = false;
            } else {
                openName();
                name_.push_back(c);
                operatorExpected = false;
            }
            // Checked after each character, so out_ can exceed the limit by no more than one
            // substituted value before the build stops.
            if (out_.size() > kCalcExpressionMax) return false;
        }
        // A name that runs to the end of the expression has no character after it to close it.
        if (!closeName() || out_.size() > kCalcExpressionMax) return false;
        out = std::move(out_);
        return true;
    }

private:
    void openName() {
        if (nameOpen_) return;
        nameOpen_ = true;
        name_.clear();
    }

    bool closeName() {
        if (!nameOpen_) return true;
        nameOpen_ = false;
        value_.clear();
        // An open name is never empty, so kSetterBadArgument here means that it is too long. An
        // unknown name or a field without a value counts as zero: "A+5" becomes "0+5".
        const int r = fieldTextOf(ctx_, kind_, name_, fields_, value_);
        if (r == kSetterBadArgument || value_.size() > kCalcValueMax) return false;
        if (r != kHasValue) value_.clear();
        appendValue(out_, value_);
        return true;
    }

    bool appendCell(std::int64_t column, std::int64_t row) {
        // Closed before the lookup so that the next character does not run closeName on the grid's
        // name; name_ keeps its text for gridTextOf.
        nameOpen_ = false;
        value_.clear();
        const int r = gridTextOf(ctx_, name_, column, row, grids_, value_);
        if (r == kSetterBadArgument || value_.size() > kCalcValueMax) return false;
        if (r != kHasValue) value_.clear();
        appendValue(out_, value_);
        return true;
    }

    const EngineContext& ctx_;
    int kind_;
    const Finder& fields_;
    const Finder& grids_;
    std::string out_;
    std::string name_;
    std::string value_;
    bool nameOpen_ = false;
};

int getCalcFlagOf(const PageData& page, int kind, i32 index) {
    try {
        return isCalculatedField(page, index, kind) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        // A field whose flag cannot be read for lack of memory counts as not calculated.
        return 0;
    }
}

// Returns the length of the name before the first tab. 0 stands both for a definition without a
// tab, where `name` is left alone, and for an empty name, so callers need one test.
int dataFieldTextCalc(int kind, int lineFeed, const PageData& page, i32 index, std::string& text, std::string& name) {
    text = chainText(page, kind, index, lineFeed >= 2);
    const int tab = getTabAdr(text);
    if (tab < 0) return 0;
    name.assign(text, 0, static_cast<std::size_t>(tab));
    return tab;
}

// The lookups of one pass: the kind the expressions read, the grids, and the kind the setter
// stores into (which a form's version chooses, as for a program's values).
struct PassIndexes {
    NameIndex fields;
    NameIndex grids;
    std::optional<NameIndex> store;  // when the setter's kind differs from `fields`'
};

// One field: its expression built, evaluated and the result stored. A field that is not
// calculated, or whose expression fails, keeps its value.
void calcField(EngineContext& ctx, int kind, i32 index, const PassIndexes* indexes) {
    const PageData* page = currentPageData(ctx);
    if (!page || !isDataKind(kind) || getCalcFlagOf(*page, kind, index) != 1) return;
    const u8* rec = recordAt(*page, kind, index);
    std::string text;
    std::string name;
    try {
        // lineFeed is read at DataRecord's offset for both data kinds, so their record layouts
        // must agree on its place.
        if (dataFieldTextCalc(kind, rec[offsetof(model::DataRecord, lineFeed)], *page, index, text, name) == 0) return;
    } catch (const std::bad_alloc&) {
        return;  // no room for a long definition: the field is not calculated
    }
    if (!validName(name)) return;
    // Word 0 is the name, word 1 the edit format and word 2 the expression. `text` must stay
    // unchanged while editFormat is in use.
    const Words words(text);
    const std::string_view editFormat = words.at(1);

    const Finder fields{*page, indexes ? &indexes->fields : nullptr};
    const Finder grids{*page, indexes ? &indexes->grids : nullptr};
    std::string expression;
    ExpressionBuilder builder(ctx, kind, fields, grids);
    if (!builder.build(words.at(2), expression)) return;
    // Substituted values can bring in blanks and commas, which calc does not accept in a number:
    // "1,234" has to become "1234".
    expression.erase(std::remove_if(expression.begin(), expression.end(), [](char c) { return c == ' ' || c == ','; }),
                     expression.end());
    std::string result;
    if (calc(expression, result, editFormat) != 0) return;
    std::replace(result.begin(), result.end(), '%', '-');
    // A result of exactly "0" is stored as an empty value, while "0.00" is kept. An empty value
    // turns into "0" again when another expression refers to it.
    if (result == "0") result.clear();

    const int storeKind = fieldTextKind(ctx);
    i32 target = -1;
    if (!indexes) {
        target = findFieldNamed(*page, storeKind, name);
    } else {
        // The setter needs an index of storeKind, which can differ from the index of the field
        // being calculated; the name links the two. With no such field the result is dropped.
        target = (indexes->store ? *indexes->store : indexes->fields).find(name);
    }
    if (target >= 0) setFieldTextAt(ctx, storeKind, target, result);
}

}  // namespace

int getTabAdr(std::string_view text) {
    // A byte search is enough, as a tab is never a Shift-JIS trail byte.
    const std::size_t tab = text.find('\t');
    return tab == std::string_view::npos ? -1 : static_cast<int>(tab);
}

int getCalcFlag(const PageData& page, i32 index) { return getCalcFlagOf(page, model::kKindData, index); }
int getCalcFlag2(const PageData& page, i32 index) { return getCalcFlagOf(page, model::kKindData2, index); }

int GetDataFieldTextCalc(int lineFeed, const PageData& page, i32 index, std::string& text, std::string& name) {
    return dataFieldTextCalc(model::kKindData, lineFeed, page, index, text, name);
}
int GetDataFieldTextCalc2(int lineFeed, const PageData& page, i32 index, std::string& text, std::string& name) {
    return dataFieldTextCalc(model::kKindData2, lineFeed, page, index, text, name);
}

int getDataFieldData(const FieldValueTable& values, int kind, i32 index, std::string& value) {
    const model::DataFieldValue v = model::readDataFieldValue(values, kind, index);
    if (!v.present) return kNoValue;
    // UTF-16 values are converted because names and expressions are handled in Shift-JIS. A value
    // that comes out empty counts as none.
    value = v.isUtf16 ? platform::utf16ToSjisPerCharacter(v.utf16) : v.sjis;
    return value.empty() ? kNoValue : kHasValue;
}

int getGridFieldData(const FieldValueTable& values, i32 gridIndex, std::int64_t column, std::int64_t row,
                     std::string& value) {
    if (row < 1 || row > model::kGridRows || column < 1) return kNoValue;
    const model::GridRowValue v = model::readGridRow(values, gridIndex, static_cast<int>(row));
    std::string converted;
    const std::string* rowText = v.sjis;
    if (!rowText && v.utf16) {
        converted = platform::utf16ToSjisPerCharacter(*v.utf16);
        rowText = &converted;
    }
    if (!rowText) return kNoValue;
    // Cells count from 1 and words from 0. Unlike a data field, an empty cell still returns
    // kHasValue.
    value = std::string(Words(*rowText, kGridCellSeparator).at(column - 1));
    return kHasValue;
}

int GetFieldText(const EngineContext& ctx, std::string_view name, std::string& value) {
    return fieldTextByName(ctx, model::kKindData, name, value);
}

int GetFieldText2(const EngineContext& ctx, std::string_view name, std::string& value) {
    return fieldTextByName(ctx, model::kKindData2, name, value);
}

int GetFieldGridText(const EngineContext& ctx, std::string_view name, std::int64_t column, std::int64_t row,
                     std::string& value) {
    const PageData* page = currentPageData(ctx);
    if (!validName(name)) return kSetterBadArgument;
    if (!page) return kSetterNotFound;
    return gridTextOf(ctx, name, column, row, Finder{*page}, value);
}

// Returns 0 whether or not a result was stored. Fields this one refers to are not calculated
// first; their current values are used.
int CalcData(EngineContext& ctx, i32 index) {
    calcField(ctx, model::kKindData, index, nullptr);
    return 0;
}

int CalcData2(EngineContext& ctx, i32 index) {
    calcField(ctx, model::kKindData2, index, nullptr);
    return 0;
}

// Evaluates the calculated fields in ascending field number, storing each result before the next
// is built, so an expression can use the results of lower numbers. A field whose expression fails
// does not stop the pass or change its result of 0.
int calcDataFields(EngineContext& ctx, int kind) {
    PageData* page = currentPageData(ctx);
    if (!page || !isDataKind(kind)) return 0;
    try {
        // The numbers must be settled before fieldsByNumber sorts by them and before the loop
        // groups by them.
        renumberFields(*page, kind);
        const std::vector<FieldObject> fields = fieldsByNumber(*page, kind);
        PassIndexes indexes{NameIndex(*page, kind), NameIndex(*page, model::kKindGrid), std::nullopt};
        if (fieldTextKind(ctx) != kind) indexes.store.emplace(*page, fieldTextKind(ctx));
        for (std::size_t i = 0; i < fields.size();) {
            const i16 number = fieldNumber(*page, fields[i]);
            bool evaluated = false;
            // Of the fields sharing a number, the first calculated one is evaluated and the rest
            // are passed over. The inner loop takes at least the field that supplied `number`, so
            // the outer loop moves on.
            for (; i < fields.size() && fieldNumber(*page, fields[i]) == number; ++i) {
                if (evaluated || getCalcFlagOf(*page, kind, fields[i].index) != 1) continue;
                evaluated = true;
                calcField(ctx, kind, fields[i].index, &indexes);
            }
        }
    } catch (...) {
        // Results stored before the fault remain; the fields after it are not calculated.
        return kCalcFault;
    }
    return 0;
}

}  // namespace rpt::engine::text

using namespace rpt::engine;

RPT_EXPORT std::int32_t zevCalcDataField(std::int32_t handle) {
    return withContext(handle, [](EngineContext& ctx) { return text::calcDataFields(ctx, rpt::model::kKindData); });
}

RPT_EXPORT std::int32_t zevCalcDataField2(std::int32_t handle) {
    return withContext(handle, [](EngineContext& ctx) { return text::calcDataFields(ctx, rpt::model::kKindData2); });
}
