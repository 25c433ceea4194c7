// Calculated data fields: arithmetic expressions over other data fields and grid cells, evaluated
// on decimal texts before a page is drawn and stored as the fields' own values.
//
// Inside an expression being evaluated a negative number carries "#" in place of "-", so that "-"
// is always the subtraction operator.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "report/job.h"

namespace rpt::report {

// Limits of the evaluator, in bytes.
inline constexpr std::size_t kCalcNameMax = 30;         // field and grid names
inline constexpr std::size_t kCalcValueMax = 299;       // a value read for a name or a cell
inline constexpr std::size_t kCalcExpressionMax = 4095; // the expression after substitution
inline constexpr std::size_t kCalcOperandMax = 21;      // one number, sign marker included
inline constexpr std::size_t kCalcResultMax = 255;      // the text of a finished calculation
inline constexpr std::size_t kCalcCellDigitsMax = 5;    // column and row of a cell reference
inline constexpr int kCalcOrderMax = 3000;              // order numbers beyond it count as 0

// Evaluates every calculated field of the current page, first-generation (kind 8) or
// second-generation (kind 20), in ascending order number; of several fields with one order number
// only the first in record order. Order numbers outside 1 to 3000 are set to 0 in the form table.
// Each result is stored into the field's own value record; a failed calculation leaves the field's
// value as it was. Returns 0.
int zevCalcDataField(RuntimeJob& job);
int zevCalcDataField2(RuntimeJob& job);

// Evaluates one field (kind 8 or 20, record index) and stores its result. 0 stored, -1 not
// calculated or failed, else the formatter's negative code.
int CalcData(RuntimeJob& job, int kind, std::int32_t index);

// 1 when the field's definition text holds a third TAB with an expression before it, else 0.
int getCalcFlag(const RuntimeJob& job, int kind, std::int32_t index);

// How operands of an expression are looked up: a field value by name, a grid cell by grid name,
// 1-based column and row. nullopt (or an empty text) counts as "0"; a text over kCalcValueMax bytes
// fails the calculation.
struct CalcOperands {
    std::function<std::optional<std::string>(std::string_view name)> field;
    std::function<std::optional<std::string>(std::string_view grid, int column, int row)> cell;
};

// Rewrites a field's expression into plain arithmetic: names and cell references replaced by their
// values, signs written as "#", blanks and commas dropped. false when a value or the rewritten
// expression passes its limit.
bool substituteOperands(std::string_view expression, const CalcOperands& operands, std::string& out);

// Evaluates an arithmetic text of numbers, "#" signs, + - * / and parentheses, and shapes the
// result by the picture (its decimals cut, not rounded). 0 with the result, -1 when the text or the
// picture is empty, parentheses do not pair, or an operation fails.
int calc(std::string_view expression, std::string& result, std::string_view picture);

// Evaluates a text without parentheses in place, "*" and "/" before "+" and "-", each left to
// right. 0, or -1 when an operation fails or the result passes kCalcResultMax.
int m_intfunGetResult(std::string& text);

// The whole pipeline for one expression over the fields of `kind` (8 or 20) and the grids of the
// current page: the text a calculated field receives. 0 with the result (empty for a result of
// exactly 0), -1 when the calculation fails.
int evaluateFieldExpression(const RuntimeJob& job, int kind, std::string_view expression, std::string_view picture,
                            std::string& result);

// The value of the first data field of `kind` in use with that name, leading blanks removed,
// UTF-16 values in Shift-JIS. 1 with the value; -1 no value; -2 bad name; -70 no such field.
int GetFieldText(const RuntimeJob& job, int kind, std::string_view name, std::string& value);

// The text of a grid cell (column and row from 1), leading blanks removed. 1 with the text; -1 the
// column or row is outside the grid or the row holds no text; -2 bad name; -70 no such grid.
int GetFieldGridText(const RuntimeJob& job, std::string_view grid, int column, int row, std::string& value);

}  // namespace rpt::report
