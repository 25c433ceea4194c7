#include "designer/core/common/unicode_escapes.h"

namespace rpt::designer {
namespace {

constexpr int kMaxDigits = 5;

}  // namespace

QString EscapeUnicodeText(QStringView text) {
    QString out;
    // An escape takes at most eight characters, with five digits, and the braces take two.
    out.reserve(text.size() * 8 + 2);
    out += QLatin1Char('{');
    for (const QChar unit : text) {
        out += QLatin1String("\\u");
        out += QStringLiteral("%1").arg(unit.unicode(), 4, 10, QLatin1Char('0'));
        out += QLatin1Char('?');
    }
    out += QLatin1Char('}');
    return out;
}

std::optional<QString> UnescapeUnicodeText(QStringView escaped) {
    if (escaped.size() < 2 || escaped.front() != QLatin1Char('{') || escaped.back() != QLatin1Char('}'))
        return std::nullopt;
    const QStringView body = escaped.sliced(1, escaped.size() - 2);
    QString out;
    qsizetype i = 0;
    while (i < body.size()) {
        if (!body.sliced(i).startsWith(QLatin1String("\\u"))) return std::nullopt;
        i += 2;
        const bool negative = i < body.size() && body[i] == QLatin1Char('-');
        if (negative) ++i;
        int value = 0, digits = 0;
        // isDigit also accepts digits of other scripts, for which subtracting '0' would give a
        // wrong value.
        while (i < body.size() && body[i].isDigit() && body[i].unicode() < 0x80 && digits < kMaxDigits) {
            value = value * 10 + (body[i].unicode() - u'0');
            ++digits;
            ++i;
        }
        // A sixth digit fails the whole text instead of starting something new.
        if (digits == 0 || (i < body.size() && body[i].isDigit())) return std::nullopt;
        if (negative) {
            if (value > 32768) return std::nullopt;
            // A negative number is the signed 16-bit form of the unit: -3913 stands for 61623.
            if (value > 0) value = 65536 - value;
        } else if (value > 65535) {
            return std::nullopt;
        }
        out += QChar(static_cast<char16_t>(value));
        if (i < body.size() && body[i] == QLatin1Char('?')) ++i;
    }
    return out;
}

}  // namespace rpt::designer
