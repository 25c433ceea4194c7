// Calculated data fields: a field whose definition carries an arithmetic expression over other
// fields' values and grid cells gets the expression's result as its value. The pass visits the
// page's calculated fields by field number, replaces the names in each expression by the current
// values, evaluates it in packed decimals and stores the result through the field setter, so the
// field's edit format shapes it like any value a program sets.
//
// Inside an expression text a negative number carries "#" in place of its minus sign; "-" is
// always subtraction there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/export.h"
#include "engine/context.h"

namespace rpt::engine::text {

inline constexpr char kCalcSign = '#';
inline constexpr std::size_t kCalcExpressionMax = 4095;  // an expression with its values substituted
inline constexpr std::size_t kCalcValueMax = 299;        // one substituted value
inline constexpr std::size_t kCalcResultMax = 255;       // one intermediate or final result
inline constexpr std::size_t kCalcOperandMax = 21;       // one operand of an operation
inline constexpr std::size_t kCalcCellTextMax = 5;       // the column or row text of a grid reference
inline constexpr int kCalcFailed = -1;
inline constexpr int kCalcFault = -2;

// ---- Evaluation of an expression text ----

// Evaluates an expression of numbers ("#" signs), "+", "-", "*", "/" and parentheses and cuts the
// result by the edit format. 0 and the result; -1 (result untouched) for an empty expression or
// edit format, unpaired parentheses, a missing or malformed operand, an overflow or a division by
// zero; -2 for a fault inside one operation.
int calc(std::string_view expression, std::string& result, std::string_view editFormat);

// 0 when "(" and ")" pair up in order, else -1.
int m_intfunCheckParen(std::string_view text);
// Evaluates a text without parentheses: "*" and "/" first, then "+" and "-", each from the left.
// 0 and the result (fewer than 256 characters); -1; -2.
int m_intfunGetResult(std::string_view text, std::string& result);
// One operation on two operand texts: 0 and the result through the calculation mask with "#"
// for its sign; -1 for an empty, long or malformed operand or a refused operation; -2 on a fault.
int m_intfunComputeNum(std::string_view left, char op, std::string_view right, std::string& result);
// The operand run (digits, "." and "#") that ends right before `at`, or with `after`, the one
// that starts at `at`.
std::string_view m_intfunGetNum(std::string_view text, std::size_t at, bool after);
// Replaces the last `operandLength` characters of `text` by `value`.
void m_intfunChangeNum(std::string& text, std::size_t operandLength, std::string_view value);
// Cuts a result by the edit format: with "#" or "0" in it to its fraction positions (at most 13,
// never rounded or padded), else by its trailing fraction zeros; a leading "#" becomes "-".
void m_intfunTrimDecimals(std::string& result, std::string_view editFormat);

// ---- Data-field texts and values ----

// Index of the first TAB, -1 when there is none.
int getTabAdr(std::string_view text);
// 1 when the data field of the kind (8 or 20) at `index` is calculated: its definition has three
// TABs at least and a calculation word between the second and the third. 0 otherwise, also when
// the text cannot be read.
int getCalcFlag(const PageData& page, i32 index);
int getCalcFlag2(const PageData& page, i32 index);
// The whole definition text (CR and LF dropped for a line-feed code of 2 or more) and the field
// name before its first TAB: the name's length, 0 when the text has no TAB (name untouched).
int GetDataFieldTextCalc(int lineFeed, const PageData& page, i32 index, std::string& text, std::string& name);
int GetDataFieldTextCalc2(int lineFeed, const PageData& page, i32 index, std::string& text, std::string& name);

// The value of the data field `name` (kind 8; the 2 variant kind 20) of the current page: 1 and
// the value without its leading blanks; -1 without a value; -2 for a name of 0 or more than 30
// bytes; -70 when no field has the name. UTF-16 values are written in code page 932.
int GetFieldText(const EngineContext& ctx, std::string_view name, std::string& value);
int GetFieldText2(const EngineContext& ctx, std::string_view name, std::string& value);
// Cell (column, row) of the grid `name`: 1 and the cell text; -1 for a cell outside the grid or
// without a value, or when memory runs out; -2 for a bad name; -70 when no grid has the name.
int GetFieldGridText(const EngineContext& ctx, std::string_view name, std::int64_t column, std::int64_t row,
                     std::string& value);
// A data field's value from its value records: 1 and the value, -1 when it is empty.
int getDataFieldData(const FieldValueTable& values, int kind, i32 index, std::string& value);
// Cell `column` (from 1) of row `row` of a grid's value record: 1 and the cell text (empty past the
// row's last cell), -1 when the row has no text.
int getGridFieldData(const FieldValueTable& values, i32 gridIndex, std::int64_t column, std::int64_t row,
                     std::string& value);

// ---- The pass ----

// Evaluates the calculated field at `index` of the kind-8 (kind-20) array and stores its result;
// a field that is not calculated or whose expression fails keeps its value. Always 0.
int CalcData(EngineContext& ctx, i32 index);
int CalcData2(EngineContext& ctx, i32 index);
// Evaluates the page's calculated fields of kind 8 (kind 20) by field number, smallest first, after
// numbers outside 1 to 3000 became 0: of several fields with one number only the first calculated
// one in array order. 0; -2 when a fault ended the pass.
int calcDataFields(EngineContext& ctx, int kind);

}  // namespace rpt::engine::text

// The pass over the current page's first-generation (second-generation) data fields: 0, -1 for an
// unknown context, -2 when a fault ended the pass.
RPT_EXPORT std::int32_t zevCalcDataField(std::int32_t ctx);
RPT_EXPORT std::int32_t zevCalcDataField2(std::int32_t ctx);
