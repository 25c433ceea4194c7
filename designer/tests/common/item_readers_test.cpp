// The item readers over info strings and CSV lines: positions, empty items, the end, NUL and length.
#include <gtest/gtest.h>

#include <QStringList>

#include "designer/core/common/item_readers.h"

using namespace rpt::designer;

namespace {

struct Read {
    QString item;
    std::int32_t position;
    bool operator==(const Read&) const = default;
};

std::vector<Read> readTabs(const QString& text, int calls, std::int32_t length = -2) {
    std::vector<Read> out;
    std::int32_t position = 1;
    const std::int32_t n = length == -2 ? static_cast<std::int32_t>(text.size()) : length;
    for (int i = 0; i < calls; ++i) {
        QString item = GetNextItem(position, n, text, QLatin1Char('\t'));
        out.push_back({item, position});
    }
    return out;
}

}  // namespace

TEST(GetNextItem, ItemsEmptyItemsAndTheEnd) {
    using R = std::vector<Read>;
    EXPECT_EQ(readTabs(QStringLiteral("a\t\tb"), 5), (R{{"a", 3}, {"", 4}, {"b", -1}, {"", -1}, {"", -1}}));
    EXPECT_EQ(readTabs(QStringLiteral("a\tb\t"), 4), (R{{"a", 3}, {"b", 5}, {"", -1}, {"", -1}}));
    // A NUL ends the text whatever follows it.
    EXPECT_EQ(readTabs(QStringLiteral("ab\tc") + QChar(u'\0') + QStringLiteral("zz\tyy"), 3),
              (R{{"ab", 4}, {"c", -1}, {"", -1}}));
    // The length given, not the text, bounds the scan; a length beyond the text stops at its end.
    EXPECT_EQ(readTabs(QStringLiteral("abc\tdef"), 2, 2), (R{{"ab", -1}, {"", -1}}));
    EXPECT_EQ(readTabs(QStringLiteral("ab"), 2, 1000), (R{{"ab", -1}, {"", -1}}));
    // Info strings in Japanese: characters, not bytes.
    EXPECT_EQ(readTabs(QStringLiteral("請求書\t0001"), 2), (R{{"請求書", 5}, {"0001", -1}}));
    EXPECT_EQ(readTabs(QString(), 1), (R{{"", 1}}));  // length 0: nothing read, position kept
}

TEST(GetNextItem, CommaDelimiterAndPositionsOutsideTheText) {
    const QString text = QStringLiteral("10,20,30");
    std::int32_t position = 4;
    EXPECT_EQ(GetNextItem(position, 8, text, QLatin1Char(',')), QStringLiteral("20"));
    EXPECT_EQ(position, 7);
    position = -5;
    EXPECT_EQ(GetNextItem(position, 8, text, QLatin1Char(',')), QString());
    EXPECT_EQ(position, -5);
    position = 40;
    EXPECT_EQ(GetNextItem(position, 8, text, QLatin1Char(',')), QString());
    EXPECT_EQ(position, kItemsEnd);
    position = 1;
    EXPECT_EQ(GetNextItem(position, -3, text, QLatin1Char(',')), QString());  // a negative length reads nothing
    EXPECT_EQ(position, kItemsEnd);
}

TEST(GetNextCsvItem, QuotesDroppedCommasAlwaysSplit) {
    const QString text = QStringLiteral("\"x,y\",ＭＳ 明朝,,\"a\"b\"");
    std::int32_t position = 1;
    QStringList items;
    for (int i = 0; i < 6; ++i) items << GetNextCsvItem(position, text);
    EXPECT_EQ(items, (QStringList{"x", "y", "ＭＳ 明朝", "", "ab", ""}));
    EXPECT_EQ(position, text.size() + 1);

    // A text ending in a comma (the engine's font list) ends with the position past it.
    const QString fonts = QStringLiteral("Arial,-Roman,");
    position = 1;
    EXPECT_EQ(GetNextCsvItem(position, fonts), QStringLiteral("Arial"));
    EXPECT_EQ(GetNextCsvItem(position, fonts), QStringLiteral("-Roman"));
    EXPECT_EQ(position, fonts.size() + 1);
    EXPECT_EQ(GetNextCsvItem(position, fonts), QString());

    // A NUL ends the text; an empty text leaves the position.
    const QString nul = QStringLiteral("ab") + QChar(u'\0') + QStringLiteral(",cd");
    position = 1;
    EXPECT_EQ(GetNextCsvItem(position, nul), QStringLiteral("ab"));
    EXPECT_EQ(GetNextCsvItem(position, nul), QString());
    position = 3;
    EXPECT_EQ(GetNextCsvItem(position, QString()), QString());
    EXPECT_EQ(position, 3);
}
