#include "designer/core/common/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace rpt::designer {

double Val(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;
    std::string number;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) number += static_cast<char>(text[i++].unicode());
    bool digits = false, point = false;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            number += static_cast<char>(c);
            digits = true;
        } else if (c == u'.' && !point) {
            number += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0.0;
    // An exponent counts only when digits follow it.
    if (i < n && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < n && (text[j] == u'+' || text[j] == u'-')) exponent += static_cast<char>(text[j++].unicode());
        bool expDigits = false;
        while (j < n && text[j] >= u'0' && text[j] <= u'9' && exponent.size() < 8) {
            exponent += static_cast<char>(text[j++].unicode());
            expDigits = true;
        }
        if (expDigits) number += exponent;
    }
    const double v = std::strtod(number.c_str(), nullptr);
    return std::isfinite(v) ? v : 0.0;
}

std::optional<std::int32_t> roundHalfEven(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double r = std::nearbyint(value);  // the default rounding mode: ties to even
    if (r < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        r > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(r);
}

std::int32_t roundHalfEvenOr(double value, std::int32_t fallback) { return roundHalfEven(value).value_or(fallback); }

std::int32_t clampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

namespace {

// The value's decimal digits and the position of the decimal point, from its shortest round-trip
// form: "2.675" rounds as the decimal 2.675 that the user sees, not as its binary neighbour.
struct Decimal {
    bool negative = false;
    std::string digits;  // no leading zeros unless the value is 0
    int pointPos = 0;    // digits before the decimal point (may be negative or beyond digits)
};

Decimal decimalOf(double value) {
    Decimal d;
    d.negative = std::signbit(value) && value != 0.0;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    const std::string s(buf, res.ptr);
    const auto e = s.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.') d.digits += s[i];
    d.pointPos = std::stoi(s.substr(e + 1)) + 1;
    return d;
}

}  // namespace

QString Format(double value, QStringView pattern) {
    if (!std::isfinite(value)) return ShortestDecimal(value);
    // Split the pattern: integer digit places, decimal places (with the last "0"), and the rest.
    qsizetype i = 0;
    int intZeros = 0;
    while (i < pattern.size() && (pattern[i] == u'#' || pattern[i] == u'0')) {
        if (pattern[i] == u'0') ++intZeros;
        ++i;
    }
    bool hasPoint = false;
    int decimals = 0, fixedDecimals = 0;
    if (i < pattern.size() && pattern[i] == u'.') {
        hasPoint = true;
        ++i;
        while (i < pattern.size() && (pattern[i] == u'#' || pattern[i] == u'0')) {
            ++decimals;
            if (pattern[i] == u'0') fixedDecimals = decimals;
            ++i;
        }
    }
    const QStringView suffix = pattern.mid(i);

    // Round at the last decimal place, halves away from zero, on the decimal digits.
    Decimal d = decimalOf(value);
    const int keep = d.pointPos + decimals;  // digits kept
    std::string digits;
    if (keep < 0) {
        digits = "0";
        d.pointPos = 1 - decimals;  // zero, with the decimals following
    } else {
        digits = d.digits.substr(0, static_cast<std::size_t>(std::min<int>(keep, static_cast<int>(d.digits.size()))));
        while (static_cast<int>(digits.size()) < keep) digits += '0';
        const bool roundUp = keep < static_cast<int>(d.digits.size()) && d.digits[static_cast<std::size_t>(keep)] >= '5';
        if (roundUp) {
            int k = static_cast<int>(digits.size()) - 1;
            while (k >= 0 && digits[static_cast<std::size_t>(k)] == '9') digits[static_cast<std::size_t>(k--)] = '0';
            if (k >= 0)
                ++digits[static_cast<std::size_t>(k)];
            else {
                digits.insert(digits.begin(), '1');
                ++d.pointPos;
            }
        }
        if (digits.empty()) {
            digits = "0";
            d.pointPos = 1 - decimals;
        }
    }
    // digits now hold the integer part (pointPos digits, possibly none) then `decimals` digits.
    const int intCount = static_cast<int>(digits.size()) - decimals;
    std::string intPart = intCount > 0 ? digits.substr(0, static_cast<std::size_t>(intCount)) : std::string();
    std::string frac = intCount >= 0 ? digits.substr(static_cast<std::size_t>(intCount))
                                     : std::string(static_cast<std::size_t>(-intCount), '0') + digits;
    const auto firstNonZero = intPart.find_first_not_of('0');
    intPart = firstNonZero == std::string::npos ? std::string() : intPart.substr(firstNonZero);
    while (static_cast<int>(intPart.size()) < intZeros) intPart.insert(intPart.begin(), '0');
    while (static_cast<int>(frac.size()) > fixedDecimals && frac.back() == '0') frac.pop_back();
    const bool zero = intPart.find_first_not_of('0') == std::string::npos && frac.find_first_not_of('0') == std::string::npos;
    std::string out = (d.negative && !zero) ? "-" : "";
    out += intPart;
    if (hasPoint) out += "." + frac;
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size())) + suffix.toString();
}

QString ShortestDecimal(double value) {
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    if (value == 0.0) return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", value);
    std::string s(buf);
    // %G writes the exponent with at least two digits ("1E+20"); keep it, drop zeros of the mantissa.
    const auto e = s.find('E');
    std::string mantissa = s.substr(0, e), exponent = e == std::string::npos ? "" : s.substr(e);
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0') mantissa.pop_back();
        if (mantissa.back() == '.') mantissa.pop_back();
    }
    s = mantissa + exponent;
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

QString ColorText(std::uint32_t color) {
    return QStringLiteral("&H%1&").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

}  // namespace rpt::designer
