/*
 * Builds the next name in a series by counting up the digits at its end. The work is done on CP932
 * bytes because the length limits are byte limits. NextPageKey and NextFieldName only prepare the
 * text and choose the limit for NextInSequence.
 */
#include "designer/core/common/name_sequence.h"

#include "designer/core/common/ansi_text.h"

namespace rpt::designer {

QByteArray NextInSequence(QByteArrayView name, int maxBytes) {
    if (name.isEmpty()) return {};
    // CP932 trail bytes start at 0x40: a trailing digit byte is always a digit character.
    constexpr qsizetype kMaxDigits = 7;
    qsizetype digits = 0;
    // Digits before the last seven stay as plain text: "12345678" counts 2345678 and gives
    // "12345679".
    while (digits < kMaxDigits && digits < name.size()) {
        const char c = name[name.size() - 1 - digits];
        if (c < '0' || c > '9') break;
        ++digits;
    }
    QByteArray next;
    if (digits == 0) {
        next = name.toByteArray() + "_2";
    } else {
        const QByteArrayView run = name.last(digits);
        const std::int32_t value = run.toInt() + 1;  // seven digits at most: no overflow
        // Padding to the old width keeps leading zeros: "A007" gives "A008", while "A99" grows to
        // "A100".
        next = name.first(name.size() - digits).toByteArray() +
               QByteArray::number(value).rightJustified(digits, '0');
    }
    next.truncate(static_cast<qsizetype>(cp932BoundaryAtOrBefore(next, static_cast<std::size_t>(maxBytes))));
    return next;
}

std::int32_t TextBeforeBlank(QByteArrayView text) {
    const qsizetype blank = text.indexOf(' ');
    return static_cast<std::int32_t>(blank < 0 ? text.size() : blank);
}

QByteArray NextPageKey(QByteArrayView text) {
    return NextInSequence(text.first(TextBeforeBlank(text)), kPageKeyBytes);
}

QString NextFieldName(const QString& name) {
    const auto bytes = toCp932Lossless(name);
    // A name that CP932 cannot hold without loss has no successor, and the result is empty.
    if (!bytes) return {};
    return fromCp932(NextInSequence(TrimAnsiBlanks(*bytes), kFieldNameBytes));
}

}  // namespace rpt::designer
