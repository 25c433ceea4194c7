// Calculated data fields: the order of evaluation, the rewriting of an expression into arithmetic
// on decimal texts, the evaluator, and the storing of results into the fields' own value records.
#include "report/calcfield.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "model/records.h"
#include "report/bigobj.h"
#include "report/fieldvalues.h"
#include "report/internal_calls.h"
#include "format/tbformat.h"
#include "text/sj2uni.h"

namespace rpt::report {
namespace {

using namespace rpt::model;

constexpr char kSign = '#';           // a negative number's sign inside an expression
constexpr char kCellSeparator = '\x07';

bool isLead(char c) { return text::g_intfunIsDBCSLeadByte(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNumberChar(char c) { return isDigit(c) || c == '.' || c == kSign; }

void dropLeadingBlanks(std::string& s) { s.erase(0, std::min(s.find_first_not_of(' '), s.size())); }

// Reads a decimal number: leading blanks and a sign accepted, digits up to the first other byte,
// saturated to 32 bits.
int readNumber(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    long long v = 0;
    for (; i < s.size() && isDigit(s[i]); ++i) v = std::min<long long>(v * 10 + (s[i] - '0'), INT32_MAX);
    return static_cast<int>(negative ? -v : v);
}

// ---- Arithmetic on texts -------------------------------------------------------------------------

// Writes a double as the evaluator's texts carry it: six decimals, "#" for a leading "-".
std::string numberText(double v) {
    char buffer[400];  // "%f" of the largest double needs 309 digits and the decimals
    const int n = std::snprintf(buffer, sizeof buffer, "%f", v);
    std::string s(buffer, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof buffer) - 1)));
    if (!s.empty() && s[0] == '-') s[0] = kSign;
    return s;
}

// Reads an operand: "#" at its start only, at most kCalcOperandMax bytes, then strtod.
std::optional<double> operandValue(std::string_view operand) {
    if (operand.empty() || operand.size() > kCalcOperandMax) return std::nullopt;
    if (operand.find(kSign, 1) != std::string_view::npos) return std::nullopt;
    std::string s(operand);
    if (s[0] == kSign) s[0] = '-';
    return std::strtod(s.c_str(), nullptr);
}

// IEEE division without dividing by zero: x / 0 is an infinity of the combined sign, 0 / 0 a NaN.
double divide(double a, double b) {
    if (b != 0.0) return a / b;
    if (a == 0.0 || std::isnan(a)) return std::numeric_limits<double>::quiet_NaN();
    const bool negative = std::signbit(a) != std::signbit(b);
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}

// Computes the operation at `op` and replaces its operands and operator by the result text.
bool computeAt(std::string& text, std::size_t op) {
    std::size_t start = op;
    while (start > 0 && isNumberChar(text[start - 1])) --start;
    std::size_t end = op + 1;
    while (end < text.size() && isNumberChar(text[end])) ++end;
    const auto left = operandValue(std::string_view(text).substr(start, op - start));
    const auto right = operandValue(std::string_view(text).substr(op + 1, end - op - 1));
    if (!left || !right) return false;
    double v = 0;
    switch (text[op]) {
        case '+': v = *left + *right; break;
        case '-': v = *left - *right; break;
        case '*': v = *left * *right; break;
        default: v = divide(*left, *right); break;
    }
    text.replace(start, end - start, numberText(v));
    return true;
}

// Shapes a result by the picture: its decimals cut to the picture's (at most six) when the picture
// has digit places, else trailing zero decimals dropped. A result without "." stays whole.
std::string shapeByPicture(const std::string& result, std::string_view picture) {
    const std::size_t point = result.find('.');
    if (point == std::string::npos) return result;
    const std::size_t picturePoint = picture.find('.');
    const std::size_t decimals =
        picturePoint == std::string_view::npos ? 0 : std::min<std::size_t>(picture.size() - picturePoint - 1, 6);
    std::string out = result.substr(0, point);
    const std::string fraction = result.substr(point + 1);
    if (picture.find_first_of("0#") != std::string_view::npos) {
        if (decimals > 0) out += "." + fraction.substr(0, decimals);
    } else {
        const std::size_t last = fraction.find_last_not_of('0');
        if (last != std::string::npos) out += "." + fraction.substr(0, last + 1);
    }
    return out;
}

// ---- Fields ----------------------------------------------------------------------------------------

const RecordHead* headOf(const RuntimeJob& job, int kind, std::int32_t index) {
    return job.slot().page.record<RecordHead>(kind, index);
}

// Both generations share the text fields of the first-generation layout.
TextRecord* textRecord(RuntimeJob& job, int kind, std::int32_t index) {
    return job.slot().page.record<TextRecord>(kind, index);
}
const TextRecord* textRecord(const RuntimeJob& job, int kind, std::int32_t index) {
    return job.slot().page.record<TextRecord>(kind, index);
}

bool inUse(const RuntimeJob& job, int kind, std::int32_t index) {
    return headOf(job, kind, index)->valid == 1 && textRecord(job, kind, index)->textLength > 0;
}

// Line breaks leave the definition text in line-feed mode 2 of the first generation and in the
// modes above 1 of the second.
bool dropsBreaks(int kind, const TextRecord& r) { return kind == kKindData ? r.lineFeed == 2 : r.lineFeed > 1; }

// The field's whole definition text as the calculation reads it.
std::string calcText(const RuntimeJob& job, int kind, std::int32_t index) {
    std::string text = definitionText(job, kind, index);
    if (dropsBreaks(kind, *textRecord(job, kind, index)))
        std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

std::vector<FieldDataRecord>& valueTable(RuntimeJob& job, int kind) {
    return kind == kKindData ? job.slot().fields.data1 : job.slot().fields.data2;
}

// Stores a first-generation result over the value chunks of the field's own records; a value
// longer than they hold is refused rather than spilled into other fields.
int storeFirstGeneration(RuntimeJob& job, std::int32_t index, const std::string& value) {
    const TextRecord& rec = *textRecord(job, kKindData, index);
    const std::string text = calcText(job, kKindData, index);
    const std::string picture = rec.wordWrap > 10 ? std::string("&") : wordAt(text, 1);
    int result = 0;
    const auto shown = format::formatFieldValue(picture, value, job.direct.cutFlag, job.direct.overflowChar, result);
    if (!shown) return result;
    const auto records = static_cast<std::size_t>(textRecordCount(rec.textLength));
    return model::storeSjisValue(valueTable(job, kKindData), index, records, *shown) ? result : format::kErrTooLong;
}

// The stored result of a field: by kind and record index, so neither the name's text code nor a
// field of the same name earlier in the table can divert it.
int storeResult(RuntimeJob& job, int kind, std::int32_t index, const std::string& value) {
    if (kind == kKindData2) return setDataFieldData2(job, index, value);
    return storeFirstGeneration(job, index, value);
}

CalcOperands operandsOf(const RuntimeJob& job, int kind) {
    CalcOperands o;
    o.field = [&job, kind](std::string_view name) -> std::optional<std::string> {
        std::string v;
        if (GetFieldText(job, kind, name, v) != 1) return std::nullopt;
        return v;
    };
    o.cell = [&job](std::string_view grid, int column, int row) -> std::optional<std::string> {
        std::string v;
        if (GetFieldGridText(job, grid, column, row, v) != 1) return std::nullopt;
        return v;
    };
    return o;
}

int calcGeneration(RuntimeJob& job, int kind) {
    const std::int32_t count = std::min<std::int32_t>(job.slot().count(kind),
                                                      static_cast<std::int32_t>(valueTable(job, kind).size()));
    if (count <= 0 || job.slot().page.records[kind].empty()) return 0;
    // Order numbers outside the range count as 0, in the form table itself.
    std::vector<std::pair<int, std::int32_t>> calculated;  // order number, record index
    for (std::int32_t i = 0; i < count; ++i) {
        if (!inUse(job, kind, i)) continue;
        auto& number = reinterpret_cast<DataRecord*>(textRecord(job, kind, i))->fieldNumber;
        if (number < 0 || number > kCalcOrderMax) number = 0;
        if (getCalcFlag(job, kind, i)) calculated.emplace_back(number, i);
    }
    // Ascending order number; of equal numbers only the first in record order.
    std::stable_sort(calculated.begin(), calculated.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t k = 0; k < calculated.size(); ++k) {
        if (k > 0 && calculated[k].first == calculated[k - 1].first) continue;
        CalcData(job, kind, calculated[k].second);
    }
    return 0;
}

}  // namespace

// ---- Reading operands ---------------------------------------------------------------------------

int GetFieldText(const RuntimeJob& job, int kind, std::string_view name, std::string& value) {
    value.clear();
    if (name.empty() || name.size() > kCalcNameMax) return -2;
    const std::int32_t index = findFieldByName(job, kind, std::string(name));
    if (index < 0 || !inUse(job, kind, index)) return kErrFieldNotFound;
    const DataFieldValue v = readDataFieldValue(job, kind, index);
    if (!v.present) return -1;
    value = v.isUtf16 ? utf16ToSjis(v.utf16) : v.sjis;
    dropLeadingBlanks(value);
    return 1;
}

int GetFieldGridText(const RuntimeJob& job, std::string_view grid, int column, int row, std::string& value) {
    value.clear();
    if (grid.empty() || grid.size() > kCalcNameMax) return -2;
    const std::int32_t index = findFieldByName(job, kKindGrid, std::string(grid));
    if (index < 0) return kErrFieldNotFound;
    const std::string definition = definitionText(job, kKindGrid, index);
    const int columns = readNumber(wordAt(definition, 1));
    const int rows = readNumber(wordAt(definition, 2));
    if (column < 1 || row < 1 || column > columns || row > rows || row > kGridRows) return -1;
    const GridRowValue r = readGridRow(job, index, row);
    // A Shift-JIS row set after a UTF-16 one is the newer (the UTF-16 setter clears the other form).
    if (r.sjis) {
        getWordByCode(column - 1, static_cast<int>(std::min<std::size_t>(r.sjis->size(), INT32_MAX)), r.sjis->c_str(),
                      value, kCellSeparator);
    } else if (r.utf16) {
        std::u16string cell;
        getWordByCodeW(column - 1, static_cast<int>(std::min<std::size_t>(r.utf16->size(), INT32_MAX)),
                       r.utf16->c_str(), cell, u'\x07');
        value = utf16ToSjis(cell);
    } else {
        return -1;
    }
    dropLeadingBlanks(value);
    return 1;
}

int getCalcFlag(const RuntimeJob& job, int kind, std::int32_t index) {
    if (kind != kKindData && kind != kKindData2) return 0;
    if (index < 0 || index >= job.slot().count(kind)) return 0;
    const std::string text = calcText(job, kind, index);
    const std::size_t first = text.find('\t');
    if (first == std::string::npos) return 0;
    const std::size_t second = text.find('\t', first + 1);
    if (second == std::string::npos) return 0;
    const std::size_t third = text.find('\t', second + 1);
    return third != std::string::npos && third > second + 1 ? 1 : 0;
}

// ---- Rewriting -------------------------------------------------------------------------------------

bool substituteOperands(std::string_view e, const CalcOperands& operands, std::string& out) {
    out.clear();
    std::string name;
    bool expectOperand = true;
    bool ok = true;
    // Appends a looked-up value: missing or empty is 0, "-" becomes the sign marker.
    auto appendValue = [&](std::optional<std::string> v) {
        if (!v || v->empty()) v = "0";
        if (v->size() > kCalcValueMax) {
            ok = false;
            return;
        }
        std::replace(v->begin(), v->end(), '-', kSign);
        out += *v;
    };
    auto resolveName = [&] {
        if (name.empty()) return;
        appendValue(operands.field ? operands.field(name) : std::nullopt);
        name.clear();
    };
    for (std::size_t i = 0; i < e.size() && ok; ++i) {
        const char c = e[i];
        if (isLead(c) && i + 1 < e.size()) {
            name += e.substr(i, 2);
            ++i;
            expectOperand = false;
        } else if (c == ' ' || c == ',') {
            resolveName();
            expectOperand = false;
        } else if (c == '-' && expectOperand) {
            out += kSign;
        } else if (c == '(' || c == '*' || c == '+' || c == '/' || c == '-') {
            resolveName();
            out += c;
            expectOperand = true;
        } else if (c == ')') {
            resolveName();
            out += c;
        } else if (c == '[') {
            if (name.empty()) continue;  // a bracket not after a name is dropped
            // name[column:row]
            std::size_t j = i + 1;
            std::string column, row;
            for (; j < e.size() && e[j] != ':' && e[j] != ']'; ++j)
                if (column.size() < kCalcCellDigitsMax) column += e[j];
            if (j < e.size() && e[j] == ':')
                for (++j; j < e.size() && e[j] != ']'; ++j)
                    if (row.size() < kCalcCellDigitsMax) row += e[j];
            i = j;  // the scan goes on after "]"
            appendValue(operands.cell ? operands.cell(name, readNumber(column), readNumber(row)) : std::nullopt);
            name.clear();
            expectOperand = false;
        } else if (isDigit(c) || c == '.') {
            if (!name.empty()) name += c;
            else out += c;
            expectOperand = false;
        } else {
            name += c;
            expectOperand = false;
        }
        if (out.size() > kCalcExpressionMax) ok = false;
    }
    if (ok) resolveName();
    std::erase_if(out, [](char c) { return c == ' ' || c == ','; });
    return ok && out.size() <= kCalcExpressionMax;
}

// ---- Evaluating ------------------------------------------------------------------------------------

int m_intfunGetResult(std::string& text) {
    for (const char* ops : {"*/", "+-"}) {
        for (std::size_t op = text.find_first_of(ops); op != std::string::npos; op = text.find_first_of(ops)) {
            if (!computeAt(text, op)) return -1;
        }
    }
    return text.size() > kCalcResultMax ? -1 : 0;
}

int calc(std::string_view expression, std::string& result, std::string_view picture) {
    result.clear();
    if (expression.empty() || picture.empty()) return -1;
    if (std::count(expression.begin(), expression.end(), '(') != std::count(expression.begin(), expression.end(), ')'))
        return -1;
    std::string text(expression);
    // Innermost group first: the first ")" and the last "(" before it.
    for (std::size_t close = text.find(')'); close != std::string::npos; close = text.find(')')) {
        const std::size_t open = text.rfind('(', close);
        if (open == std::string::npos || open + 1 == close) return -1;
        std::string inside = text.substr(open + 1, close - open - 1);
        if (m_intfunGetResult(inside) != 0) return -1;
        text.replace(open, close - open + 1, inside);
    }
    if (text.find('(') != std::string::npos) return -1;
    if (m_intfunGetResult(text) != 0) return -1;
    result = shapeByPicture(text, picture);
    if (!result.empty() && result[0] == kSign) result[0] = '-';
    return 0;
}

int evaluateFieldExpression(const RuntimeJob& job, int kind, std::string_view expression, std::string_view picture,
                            std::string& result) {
    result.clear();
    std::string arithmetic;
    if (!substituteOperands(expression, operandsOf(job, kind), arithmetic)) return -1;
    if (calc(arithmetic, result, picture) != 0) return -1;
    std::replace(result.begin(), result.end(), '%', '-');
    if (result == "0") result.clear();
    return 0;
}

int CalcData(RuntimeJob& job, int kind, std::int32_t index) {
    if (kind != kKindData && kind != kKindData2) return -1;
    if (index < 0 || index >= job.slot().count(kind) || !inUse(job, kind, index)) return -1;
    if (static_cast<std::size_t>(index) >= valueTable(job, kind).size()) return -1;
    const std::string text = calcText(job, kind, index);
    const auto words = splitWords(text, '\t');
    if (words.size() < 4 || words[2].empty()) return -1;
    std::string result;
    if (evaluateFieldExpression(job, kind, words[2], words[1], result) != 0) return -1;
    return storeResult(job, kind, index, result);
}

int zevCalcDataField(RuntimeJob& job) { return calcGeneration(job, kKindData); }
int zevCalcDataField2(RuntimeJob& job) { return calcGeneration(job, kKindData2); }

}  // namespace rpt::report
