/*
 * Cuts a delimited string into items, one per call. The caller hands the same position variable
 * back each time, and finding a delimiter moves it just past that character. Positions count from
 * 1, and a NUL ends the text as its real end does.
 */
#include "designer/core/common/item_readers.h"

#include <algorithm>

namespace rpt::designer {

// With "ab,c", a comma and position 1, the call returns "ab" and leaves position at 4.
QString GetNextItem(std::int32_t& position, std::int32_t length, const QString& text, QChar delimiter) {
    if (position < 0 || length == 0) return {};
    // The caller's length never lets the scan leave the text itself.
    const qsizetype end = std::min<qsizetype>(length, text.size());
    QString item;
    // A position of 0 stands before the first character: the scan starts there.
    for (qsizetype i = std::max<qsizetype>(position, 1);; ++i) {
        if (i > end) break;
        const QChar c = text.at(i - 1);
        if (c == QChar(u'\0')) break;
        if (c == delimiter) {
            position = static_cast<std::int32_t>(i + 1);
            return item;
        }
        item += c;
    }
    position = kItemsEnd;
    return item;
}

QString GetNextCsvItem(std::int32_t& position, const QString& text) {
    if (text.isEmpty()) return {};
    QString item;
    for (qsizetype i = std::max<qsizetype>(position, 1); i <= text.size(); ++i) {
        const QChar c = text.at(i - 1);
        if (c == QChar(u'\0')) break;
        if (c == QLatin1Char(',')) {
            position = static_cast<std::int32_t>(i + 1);
            return item;
        }
        // Quotes are only dropped: a comma between them still ends the item.
        if (c != QLatin1Char('"')) item += c;
    }
    // One past the text, so the next call returns an empty item; the cap keeps the + 1 inside 32
    // bits.
    position = static_cast<std::int32_t>(std::min<qsizetype>(text.size(), INT32_MAX - 1) + 1);
    return item;
}

}  // namespace rpt::designer
