// The chart's text lists: splitting, reading numbers and names, and the parsed chart record with
// its check. A list is split once into its items, so reading all values stays linear in its length.
#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#include "engine/text/chart.h"
#include "platform/sjis.h"

namespace rpt::engine::chart {

namespace {

// Turns the chart's comma- or tab-separated lists into a GraphInfo and checks such records.
// ListItems splits a list once and hands out numbers, colours and names by item number;
// parseGraphLists reads settings and fonts first, then the points of a scatter chart or the series
// and items of the other kinds. The items are views into the caller's string, which must outlive
// the ListItems. An item that is not there reads as a default, not as an error, so a list that
// parses can still fail grpCheckGraphInfo.
constexpr i32 kBlack = 0;
constexpr i32 kWhite = 0xFFFFFF;
constexpr int kNumberBytes = 255;  // bytes of an item a number is read from

bool isSeparator(unsigned char c) { return c == ',' || c == '\t'; }

// The items of one list, split in one pass.
class ListItems {
public:
    // A null or empty list has no items. Otherwise there is one item more than there are
    // separators, so "a,,b," gives four, the second and the last of them empty.
    explicit ListItems(const char* s) {
        if (!s || !*s) return;
        const std::string_view text(s);
        std::size_t start = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (platform::isSjisLeadByte(c)) {
                // The second byte can itself lie in the lead byte range, so testing it on its own
                // would put the scan out of step.
                if (i + 1 < text.size()) ++i;  // the pair is one character
                continue;
            }
            if (isSeparator(c)) {
                items_.push_back(text.substr(start, i - start));
                start = i + 1;
            }
        }
        items_.push_back(text.substr(start));
    }
    int count() const { return static_cast<int>(items_.size()); }
    // Item n from 1; empty outside the list.
    std::string_view at(std::int64_t n) const {
        return n >= 1 && n <= static_cast<std::int64_t>(items_.size()) ? items_[static_cast<std::size_t>(n - 1)]
                                                                         : std::string_view{};
    }
    // Only an empty item counts as missing, -1 with kNumMissing and 0 otherwise. An item without
    // digits, such as "abc", reads as 0 in both modes.
    i32 number(std::int64_t n, int mode) const {
        const std::string_view item = at(n);
        if (item.empty()) return mode == kNumMissing ? -1 : 0;
        return readNumber(item.substr(0, kNumberBytes));
    }
    // A colour: its default when not given, negative, or the form is black and white.
    i32 color(std::int64_t n, i32 colorFlag, i32 fallback) const {
        const i32 v = number(n, kNumMissing);
        return colorFlag == 0 || v < 0 ? fallback : v;
    }
    int copy(std::int64_t n, char* buffer, int limit) const { return copyItem(at(n), buffer, limit); }

    static i32 readNumber(std::string_view s) {
        std::size_t i = 0;
        while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
        bool negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
        std::int64_t v = 0;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            // v is at most 2^32 before each step, so ten times v plus a digit fits 64 bits.
            // "99999999999" ends as 2147483647.
            v = v * 10 + (s[i] - '0');
            if (v > std::int64_t{1} << 32) v = std::int64_t{1} << 32;  // held, far beyond the range
        }
        if (negative) v = -v;
        return static_cast<i32>(std::clamp<std::int64_t>(v, std::numeric_limits<i32>::min(),
                                                          std::numeric_limits<i32>::max()));
    }
    // The limit leaves out the terminator, and a double-byte character that starts on the last
    // allowed byte is still copied whole. The buffer therefore needs limit + 2 bytes: with limit
    // 4, three single bytes and a pair give n = 5, and the terminator goes to buffer[5].
    static int copyItem(std::string_view item, char* buffer, int limit) {
        int n = 0;
        for (std::size_t i = 0; i < item.size() && n < limit; ++i) {
            buffer[n++] = item[i];
            if (platform::isSjisLeadByte(static_cast<unsigned char>(item[i])) && i + 1 < item.size())
                buffer[n++] = item[++i];
        }
        buffer[n] = 0;
        return n;
    }

private:
    std::vector<std::string_view> items_;
};

int roundUpDiv(int n, int d) { return (n + d - 1) / d; }

bool tooLong(const char* s) { return s && std::strlen(s) > kMaxGraphListBytes; }

// The list holds pairs of face and size. A scatter chart gives only the scale and item fonts, so
// its pairs skip the series slot.
void readFonts(const ListItems& list, GraphInfo& info) {
    auto slot = [&](int pair, GraphFont& f) {
        list.copy(2 * pair + 1, f.face, kGraphFaceLimit);
        f.size = list.number(2 * pair + 2, kNumZero);
        f.present = f.face[0] != 0 ? 1 : 0;
    };
    if (info.kind == kScatter) {
        slot(0, info.fonts[kScaleFont]);
        slot(1, info.fonts[kItemFont]);
        return;
    }
    for (int i = 0; i < 3; ++i) slot(i, info.fonts[i]);
}

void readSettings(const ListItems& list, GraphInfo& info) {
    info.minimum = list.number(1, kNumZero);
    info.maximum = list.number(2, kNumZero);
    info.step = list.number(3, kNumZero);
    info.scaleColor = list.color(4, info.colorFlag, kBlack);
    list.copy(5, info.unit, kGraphNameLimit);
    info.legend = list.number(6, kNumZero);
    // Item 7 decides for both tables. Without it each entry becomes -1, which chartFillBrush takes
    // as no table; with it, entries left out read as 0.
    const bool tables = !list.at(7).empty();
    for (int i = 0; i < kFillTableSize; ++i) {
        info.wall[i] = tables ? list.number(7 + i, kNumZero) : -1;
        info.floor[i] = tables ? list.number(18 + i, kNumZero) : -1;
    }
}

}  // namespace

int countStr(const char* s) { return ListItems(s).count(); }

i32 pickUpNum(const char* s, int item, int mode) { return ListItems(s).number(item, mode); }

int pickUpStr(const char* s, int item, char* buffer, int limit) {
    if (!buffer) return 0;
    return ListItems(s).copy(item, buffer, std::max(limit, 0));
}

// The value is in hundredths of a millimetre, 2540 to the inch of 1440 twips. Each division
// truncates: 1000 at 50 percent becomes 500, then 283 twips.
i32 mmToTwips(i32 value, i32 percent) {
    const std::int64_t v = std::int64_t{value} * percent / 100 * 1440 / 2540;
    return static_cast<i32>(std::clamp<std::int64_t>(v, std::numeric_limits<i32>::min(),
                                                      std::numeric_limits<i32>::max()));
}

int parseGraphLists(i32 kind, i32 width, i32 height, const GraphLists& lists, i32 colorFlag, GraphInfo& info) {
    if (!isGraphType(kind) || width <= 0 || height <= 0 || !lists.data) return kGraphBadArgs;
    // Tested before the other lists, so empty data gives 1 even when the settings or series are
    // missing.
    if (!*lists.data) return 1;
    auto empty = [](const char* s) { return !s || !*s; };
    if (empty(lists.settings) || empty(lists.series)) return kGraphBadArgs;
    if (kind == kRadar && empty(lists.items)) return kGraphBadArgs;
    for (const char* s : {lists.data, lists.fonts, lists.settings, lists.series, lists.items})
        if (tooLong(s)) return kGraphBadArgs;

    // Both are set first because readSettings uses colorFlag and readFonts uses kind.
    info.kind = kind;
    info.colorFlag = colorFlag;
    readSettings(ListItems(lists.settings), info);
    readFonts(ListItems(lists.fonts), info);

    const ListItems series(lists.series), items(lists.items), data(lists.data);
    if (kind == kScatter) {
        info.xMinimum = series.number(1, kNumZero);
        info.xMaximum = series.number(2, kNumZero);
        info.xStep = series.number(3, kNumZero);
        info.xScaleColor = series.color(4, colorFlag, kBlack);
        series.copy(5, info.xUnit, kGraphNameLimit);
        ScatterData& sc = info.scatter;
        sc.markKind = items.number(1, kNumZero);
        // grpDrawPointZukei draws nothing for mark kind 0, so 0 or a missing value becomes 1.
        if (sc.markKind == 0) sc.markKind = 1;
        sc.markColor = items.color(2, colorFlag, kBlack);
        sc.divisor = items.number(3, kNumZero);
        if (sc.divisor == 0) sc.divisor = 1;
        // Two values make a point and an odd last one is dropped: 5 values give 2 points.
        sc.count = data.count() / 2;
        sc.points.resize(static_cast<std::size_t>(sc.count) * 2);
        for (int i = 0; i < sc.count * 2; ++i) sc.points[static_cast<std::size_t>(i)] = data.number(i + 1, kNumZero);
        return kGraphOk;
    }

    // A series takes seven entries and a started group counts: 8 entries make two series, the
    // second with a name, fallback colours and zeros.
    const int seriesCount = roundUpDiv(series.count(), 7);
    int itemCount = roundUpDiv(items.count(), 2);
    // The lone item's name is dropped, but perSeries stays at least 1, so each series still gets
    // one value.
    if ((kind == kArea || kind == kLine) && itemCount == 1) itemCount = 0;
    const std::int64_t perSeries = std::max(itemCount, 1);
    if (std::int64_t{seriesCount} * perSeries > kMaxGraphCells) return kGraphNoMemory;

    info.series.resize(static_cast<std::size_t>(seriesCount));
    for (int j = 0; j < seriesCount; ++j) {
        GraphSeries& s = info.series[static_cast<std::size_t>(j)];
        const int base = 7 * j;
        series.copy(base + 1, s.name, kGraphNameLimit);
        s.color = series.color(base + 2, colorFlag, kBlack);
        s.background = series.color(base + 3, colorFlag, kWhite);
        s.nameColor = series.color(base + 4, colorFlag, kBlack);
        s.brushKind = series.number(base + 5, kNumZero);
        s.penStyle = series.number(base + 6, kNumZero);
        s.markKind = series.number(base + 7, kNumZero);
        s.values.resize(static_cast<std::size_t>(perSeries));
        // The data runs item by item, the values of all series side by side. With 3 series, j = 1
        // and k = 2 read data item 2 * 3 + 1 + 1 = 8; past the end of the list the value is 0.
        for (std::int64_t k = 0; k < perSeries; ++k)
            s.values[static_cast<std::size_t>(k)] = data.number(k * seriesCount + j + 1, kNumZero);
    }
    info.items.resize(static_cast<std::size_t>(itemCount));
    for (int k = 0; k < itemCount; ++k) {
        GraphItem& it = info.items[static_cast<std::size_t>(k)];
        items.copy(2 * k + 1, it.name, kGraphNameLimit);
        it.nameColor = items.color(2 * k + 2, colorFlag, kBlack);
    }
    return kGraphOk;
}

int grpCheckGraphInfo(const GraphInfo* info) {
    if (!info) return -1;
    const GraphInfo& g = *info;
    if (!isGraphType(g.kind) || g.zoom <= 0 || g.dpi <= 0 || g.width <= 0 || g.height <= 0) return -1;
    if (g.kind != kPie && g.kind != kRadar && g.kind != kPie3D && (g.maximum <= g.minimum || g.step < 1)) return -1;
    for (const GraphFont& f : g.fonts)
        if (f.present == 1 && f.face[0] == 0) return -1;
    // The points stand in for series here, so a scatter chart has to return before the test for
    // empty series.
    if (g.kind == kScatter) {
        if (g.xMaximum <= g.xMinimum || g.xStep < 1) return -1;
        if (g.scatter.count < 1 || g.scatter.points.size() < static_cast<std::size_t>(g.scatter.count) * 2) return -1;
        return 0;
    }
    if (g.series.empty()) return -1;
    // Matches parseGraphLists: without items, each series still holds one value.
    const std::size_t perSeries = std::max<std::size_t>(g.items.size(), 1);
    for (const GraphSeries& s : g.series)
        if (s.values.size() < perSeries) return -1;
    if (g.kind == kRadar && g.items.size() < 2) return -1;
    return 0;
}

}  // namespace rpt::engine::chart
