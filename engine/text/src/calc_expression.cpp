// Evaluation of a calculated field's expression text in packed decimals. Operations are applied
// by rewriting the text: an operation and its two operands give way to the result's text. The
// rewriting runs left to right into an output text, so each character is read a bounded number of
// times however many operations and parentheses the expression holds.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/text/calc_fields.h"
#include "engine/text/packed_decimal.h"

namespace rpt::engine::text {
namespace {

bool isOperandChar(char c) { return (c >= '0' && c <= '9') || c == '.' || c == kCalcSign; }

// An operand text read into a decimal: a "#" may only lead it and stands for "-".
bool readOperand(std::string_view operand, PackedDecimal& out) {
    char text[kCalcOperandMax + 1];
    std::memcpy(text, operand.data(), operand.size());
    text[operand.size()] = '\0';
    if (operand.find(kCalcSign, 1) != std::string_view::npos) return false;
    if (text[0] == kCalcSign) text[0] = '-';
    return DecParse(text, out) == 0;
}

// Digits with one "." at most and a "#" only in front.
bool isNumberText(std::string_view text) {
    return m_intfunGetNum(text, 0, true).size() == text.size() && text.find(kCalcSign, 1) == std::string_view::npos &&
           std::count(text.begin(), text.end(), '.') <= 1 && text.find_first_of("0123456789") != std::string_view::npos;
}

// Applies the operators `op1` and `op2` of one precedence level from the left: the text before an
// operator is already rewritten, so its left operand is the end of `out`.
int applyLevel(std::string_view text, char op1, char op2, std::string& out) {
    out.clear();
    out.reserve(text.size());
    std::string value;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c != op1 && c != op2) {
            out.push_back(c);
            ++i;
            continue;
        }
        const std::string_view left = m_intfunGetNum(out, out.size(), false);
        const std::string_view right = m_intfunGetNum(text, i + 1, true);
        if (const int r = m_intfunComputeNum(left, c, right, value); r != 0) return r;
        m_intfunChangeNum(out, left.size(), value);
        i += 1 + right.size();
    }
    return 0;
}

}  // namespace

std::string_view m_intfunGetNum(std::string_view text, std::size_t at, bool after) {
    at = std::min(at, text.size());
    if (after) {
        std::size_t end = at;
        while (end < text.size() && isOperandChar(text[end])) ++end;
        return text.substr(at, end - at);
    }
    std::size_t start = at;
    while (start > 0 && isOperandChar(text[start - 1])) --start;
    return text.substr(start, at - start);
}

void m_intfunChangeNum(std::string& text, std::size_t operandLength, std::string_view value) {
    text.resize(text.size() - std::min(operandLength, text.size()));
    text.append(value);
}

int m_intfunComputeNum(std::string_view left, char op, std::string_view right, std::string& result) {
    try {
        if (left.empty() || right.empty() || left.size() > kCalcOperandMax || right.size() > kCalcOperandMax)
            return kCalcFailed;
        PackedDecimal a;
        PackedDecimal b;
        if (!readOperand(left, a) || !readOperand(right, b)) return kCalcFailed;
        PackedDecimal value;
        PackedDecimal remainder;
        int r = -1;
        switch (op) {
            case '+': r = DecAdd(a, b, value); break;
            case '-': r = DecSub(a, b, value); break;
            case '*': r = DecMul(a, b, value); break;
            case '/': r = DecDiv(a, b, value, remainder, kDecMaxScale); break;
            default: break;
        }
        char text[kDecTextSize];
        if (r != 0 || DecFormat(value, kDecCalcMask, text, sizeof text) != 0) return kCalcFailed;
        if (text[0] == '-') text[0] = kCalcSign;
        result.assign(text);
        return 0;
    } catch (...) {
        result.clear();
        return kCalcFault;
    }
}

int m_intfunCheckParen(std::string_view text) {
    std::size_t open = 0;
    for (const char c : text) {
        if (c == '(') {
            ++open;
        } else if (c == ')') {
            if (open == 0) return kCalcFailed;
            --open;
        }
    }
    return open == 0 ? 0 : kCalcFailed;
}

int m_intfunGetResult(std::string_view text, std::string& result) {
    if (text.empty()) return kCalcFailed;
    std::string products;
    if (const int r = applyLevel(text, '*', '/', products); r != 0) return r;
    std::string sums;
    if (const int r = applyLevel(products, '+', '-', sums); r != 0) return r;
    if (sums.size() > kCalcResultMax) return kCalcFailed;
    // What remains must be one number: letters or a unit left after the last operation, or a
    // value that is no number, are refused like a malformed operand.
    if (!isNumberText(sums)) return kCalcFailed;
    result = std::move(sums);
    return 0;
}

void m_intfunTrimDecimals(std::string& result, std::string_view editFormat) {
    const std::size_t point = result.find('.');
    if (editFormat.find_first_of("#0") != std::string_view::npos) {
        // As many fraction digits as the edit format shows after its point.
        const std::size_t formatPoint = editFormat.find('.');
        const std::size_t shown = formatPoint == std::string_view::npos
                                      ? 0
                                      : std::min<std::size_t>(editFormat.size() - formatPoint - 1, kDecMaxScale);
        if (point != std::string::npos) result.resize(shown == 0 ? point : std::min(result.size(), point + 1 + shown));
    } else if (point != std::string::npos) {
        while (result.size() > point + 1 && result.back() == '0') result.pop_back();
        if (result.size() == point + 1) result.pop_back();
    }
    if (!result.empty() && result[0] == kCalcSign) result[0] = '-';
}

int calc(std::string_view expression, std::string& result, std::string_view editFormat) {
    if (expression.empty() || editFormat.empty() || expression.size() > kCalcExpressionMax) return kCalcFailed;
    if (m_intfunCheckParen(expression) != 0) return kCalcFailed;
    // Each ")" closes the innermost open "(": the group's text is evaluated and its result takes
    // the place of the group.
    std::string text;
    text.reserve(expression.size());
    std::vector<std::size_t> opens;
    std::string group;
    for (const char c : expression) {
        if (c == '(') {
            opens.push_back(text.size());
            text.push_back(c);
        } else if (c == ')') {
            const std::size_t open = opens.back();
            opens.pop_back();
            if (const int r = m_intfunGetResult(std::string_view(text).substr(open + 1), group); r != 0) return r;
            text.resize(open);
            text += group;
        } else {
            text.push_back(c);
        }
    }
    std::string value;
    if (const int r = m_intfunGetResult(text, value); r != 0) return r;
    m_intfunTrimDecimals(value, editFormat);
    result = std::move(value);
    return 0;
}

}  // namespace rpt::engine::text
