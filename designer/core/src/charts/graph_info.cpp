// The chart info string, written from the chart attributes, and the sizing of their arrays.
#include "designer/core/charts/graph_info.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "designer/core/common/item_readers.h"
#include "designer/core/common/numbers.h"

namespace rpt::designer {

namespace {

bool inRange(std::int32_t v, std::int32_t low, std::int32_t high) { return v >= low && v <= high; }

// The number written for a scatter value: fifteen significant digits in plain decimal notation, a
// "." before a fraction and no fraction for a whole number. QString::number ignores the locale.
std::optional<QString> scatterNumber(double value) {
    // The string carries a thousand times the stored value: 0.0125 is written as 12.5, and
    // readScatter divides by 1000 again.
    const double v = value * 1000.0;
    // NaN and infinity have no decimal form, and a large finite value can overflow in the product
    // above.
    if (!std::isfinite(v)) return std::nullopt;
    if (v == 0.0) return QStringLiteral("0");
    // "-d.dddddddddddddde+XX": the fifteen digits and the power of ten of the first.
    const QString sci = QString::number(v, 'e', 14);
    const qsizetype e = sci.indexOf(u'e');
    const bool negative = sci.startsWith(u'-');
    QString digits = sci.mid(negative ? 1 : 0, e - (negative ? 1 : 0));
    digits.remove(u'.');
    const int exponent = sci.mid(e + 1).toInt();
    // The point is placed from the exponent. 12.5 has exponent 1, so two digits go to the whole
    // part and 5 remains once the zeros are chopped; 0.05 has exponent -2, so one zero goes before
    // the digits.
    QString whole, fraction;
    if (exponent < 0) {
        fraction = QString(-exponent - 1, u'0') + digits;
        whole = QStringLiteral("0");
    } else if (exponent >= digits.size() - 1) {
        whole = digits + QString(exponent - (digits.size() - 1), u'0');
    } else {
        whole = digits.left(exponent + 1);
        fraction = digits.mid(exponent + 1);
    }
    while (fraction.endsWith(u'0')) fraction.chop(1);
    QString out = negative ? QStringLiteral("-") : QString();
    out += whole;
    if (!fraction.isEmpty()) out += u'.' + fraction;
    return out;
}

// True when every array holds at least `count` entries.
template <typename... Arrays>
bool holds(std::int32_t count, const Arrays&... arrays) {
    return ((static_cast<std::int64_t>(arrays.size()) >= count) && ...);
}

// Gives each array one entry more than the count and keeps the entries that still fit. Callers
// check the range first, because a negative count would be cast to an unsigned size.
template <typename... Arrays>
void resizeAll(std::int32_t count, Arrays&... arrays) {
    (arrays.resize(static_cast<std::size_t>(count) + 1), ...);
}

// The items of a chart string, one after another.
class GraphItems {
public:
    explicit GraphItems(const QString& text) : text_(text) {}

    bool atEnd() const { return position_ == kItemsEnd; }
    QString text() { return GetNextItem(position_, static_cast<std::int32_t>(text_.size()), text_, u'\t'); }
    QString peek() const {
        std::int32_t at = position_;
        return GetNextItem(at, static_cast<std::int32_t>(text_.size()), text_, u'\t');
    }
    // The leading number, nearest integer with halves to even; nullopt beyond 32 bits.
    std::optional<std::int32_t> number() { return roundHalfEven(Val(text())); }
    // The item only when it is a number as a whole (blanks around it allowed).
    std::optional<std::int32_t> strictNumber() { return strict(text()); }
    // An empty item or one like "12x" gives nullopt, so a missing count is not taken for a written
    // 0. "2.5" becomes 2 and "3.5" becomes 4.
    static std::optional<std::int32_t> strict(const QString& item) {
        bool ok = false;
        const double v = item.trimmed().toDouble(&ok);
        return ok ? roundHalfEven(v) : std::nullopt;
    }
    // Fills the values from the next numbers; false at a number beyond 32 bits.
    template <typename Values>
    bool numbers(Values& values) {
        // Filled in place: when a number fails, the values before it are already replaced and the
        // rest keep their old contents.
        for (auto& v : values) {
            const auto n = number();
            if (!n) return false;
            v = *n;
        }
        return true;
    }

private:
    // A reference, not a copy, so the string has to outlive the reader.
    const QString& text_;
    std::int32_t position_ = 1;
};

// What reading the type's part found.
enum class PartRead { Whole, Stopped, BadCount };

// Reads the scatter part in the order GraphInfoToString writes it. Stopped means a number beyond
// 32 bits, with earlier values kept; BadCount means the point count is no number or out of range.
PartRead readScatter(GraphItems& items, GraphAttributes& a, GraphSource& source, bool fixed) {
    if (!items.numbers(a.g_lngXAxis)) return PartRead::Stopped;
    a.g_strXAxisUnit = items.text();
    if (!items.numbers(a.g_lngScatterPoint)) return PartRead::Stopped;
    auto count = items.strictNumber();
    // A written count of 0 is taken as 3 points, so fixed data then has six values to read.
    if (count && *count == 0) count = 3;
    if (!count || !inRange(*count, kGraphMinPoints, kGraphMaxPoints)) return PartRead::BadCount;
    a.g_lngScatterCount = *count;
    // Two values per point and one spare entry. With a query text the array stays all zeros.
    a.g_dblScatterData.assign(2 * static_cast<std::size_t>(*count) + 1, 0.0);
    if (!fixed) {
        source.g_strQueryText = items.text();
        return PartRead::Whole;
    }
    for (std::size_t k = 0; k < 2 * static_cast<std::size_t>(*count); ++k) a.g_dblScatterData[k] = Val(items.text()) / 1000.0;
    return PartRead::Whole;
}

// Reads the series, the items, then the data or query text. Each count is checked before it sizes
// arrays, so the results of the resize calls need no test.
PartRead readSeriesAndItems(GraphItems& items, GraphAttributes& a, GraphSource& source, bool fixed) {
    const auto series = items.strictNumber();
    if (!series || !inRange(*series, kGraphMinSeries, kGraphMaxSeries)) return PartRead::BadCount;
    a.g_lngSeriesCount = *series;
    ResizeGraphSeries(a);
    for (std::size_t j = 0; j < static_cast<std::size_t>(*series); ++j) {
        a.g_strSeriesName[j] = items.text();
        for (auto* values : {&a.g_lngSeriesColor1, &a.g_lngSeriesColor2, &a.g_lngSeriesColor3, &a.g_lngSeriesFill,
                             &a.g_lngSeriesLine, &a.g_lngSeriesPoint}) {
            const auto n = items.number();
            if (!n) return PartRead::Stopped;
            (*values)[j] = *n;
        }
    }
    const auto itemCount = items.strictNumber();
    if (!itemCount || !inRange(*itemCount, kGraphMinItems, kGraphMaxItems)) return PartRead::BadCount;
    a.g_lngItemCount = *itemCount;
    ResizeGraphItems(a);
    for (std::size_t i = 0; i < static_cast<std::size_t>(*itemCount); ++i) {
        a.g_strItemName[i] = items.text();
        const auto n = items.number();
        if (!n) return PartRead::Stopped;
        a.g_lngItemColor[i] = *n;
    }
    if (!fixed) {
        source.g_strQueryText = items.text();
        return PartRead::Whole;
    }
    ResizeGraphData(a);
    const std::size_t perSeries = GraphValuesPerSeries(a);
    for (std::size_t i = 0; i < perSeries; ++i) {
        for (std::size_t j = 0; j < static_cast<std::size_t>(*series); ++j) {
            const auto n = items.number();
            if (!n) return PartRead::Stopped;
            // The string runs item by item but the array series by series: with 2 series and 3
            // items the fourth number has i = 1 and j = 1 and lands at index 4.
            a.g_lngGraphData[j * perSeries + i] = *n;
        }
    }
    return PartRead::Whole;
}

}  // namespace

// The stride between series in g_lngGraphData, shared by reading, writing and reshaping, which
// must agree on it. A count of 0 or less gives 1.
std::size_t GraphValuesPerSeries(const GraphAttributes& a) {
    return static_cast<std::size_t>(std::max(a.g_lngItemCount, 1));
}

// Values keep their flat index, so after a change of the item count they would belong to other
// series or items; ReshapeGraphData moves them instead.
void ResizeGraphData(GraphAttributes& a) {
    a.g_lngGraphData.resize(GraphValuesPerSeries(a) * static_cast<std::size_t>(std::max(a.g_lngSeriesCount, 0)) + 1, 0);
}

// Expects the new counts in the attributes and the former ones as arguments. Going from 2 to 3
// items with 2 series turns 1 2 3 4 into 1 2 0 3 4 0, plus the spare zero at the end.
void ReshapeGraphData(GraphAttributes& a, std::int32_t oldSeries, std::int32_t oldItems) {
    const std::size_t oldPer = static_cast<std::size_t>(std::max(oldItems, 1));
    const std::size_t newPer = GraphValuesPerSeries(a);
    const std::vector<std::int32_t> old = std::move(a.g_lngGraphData);
    a.g_lngGraphData.assign(newPer * static_cast<std::size_t>(std::max(a.g_lngSeriesCount, 0)) + 1, 0);
    const std::size_t series = static_cast<std::size_t>(std::max(std::min(oldSeries, a.g_lngSeriesCount), 0));
    for (std::size_t j = 0; j < series; ++j) {
        for (std::size_t i = 0; i < std::min(oldPer, newPer); ++i) {
            const std::size_t from = j * oldPer + i;
            // The old array may be shorter than the old counts imply; the values it lacks stay 0.
            if (from < old.size()) a.g_lngGraphData[j * newPer + i] = old[from];
        }
    }
}

// Returns false just for a bad count. A number beyond 32 bits ends the reading with true, and the
// attributes read up to there stay changed.
bool StringToGraphInfo(const QString& info, GraphAttributes& a, GraphSource& source) {
    // With the flag at 1 the data values stand in the string itself; otherwise the query text
    // takes their place.
    const bool fixed = source.g_lngBigFlag == 1;
    GraphItems items(info);
    // Read even for fixed data, where it is cleared again, because the position has to move on to
    // the type.
    source.g_strFieldName = items.text();
    if (fixed) source.g_strFieldName.clear();
    const auto type = items.number();
    if (!type) return true;
    a.g_lngGraphType = *type;
    if (!items.numbers(a.g_lngGraphFonts) || !items.numbers(a.g_lngValueAxis)) return true;
    a.g_strValueAxisUnit = items.text();
    // "V7" announces the legend, wall and floor items. Without it this item already belongs to the
    // type's part, so it is looked at before being consumed.
    if (items.peek() == QLatin1String("V7")) {
        items.text();
        const auto legend = items.strictNumber();
        if (!legend) return true;
        a.g_lngLegendOff = *legend;
        if (!items.numbers(a.g_lngWallFill) || !items.numbers(a.g_lngFloorFill)) return true;
    } else {
        // Reset so that values from a chart read earlier into the same attributes do not remain.
        a.g_lngLegendOff = 0;
        a.g_lngWallFill = {};
        a.g_lngFloorFill = {};
    }
    const PartRead read = a.g_lngGraphType == kGraphScatter ? readScatter(items, a, source, fixed)
                                                            : readSeriesAndItems(items, a, source, fixed);
    if (read == PartRead::BadCount) return false;
    // A number left after a wholly read part replaces the legend setting. After Stopped the
    // position is inside the part, so the next item would be something else.
    if (read == PartRead::Whole && !items.atEnd()) {
        if (const auto legend = GraphItems::strict(items.text())) a.g_lngLegendOff = *legend;
    }
    return true;
}

// Writes the items in the order StringToGraphInfo reads them, each followed by a tab, the last one
// too. Anything that does not fit gives nullopt instead of a partial string.
std::optional<QString> GraphInfoToString(const GraphAttributes& a, const GraphSource& source) {
    if (!inRange(a.g_lngGraphType, kGraphFirstType, kGraphLastType)) return std::nullopt;
    const bool fixed = source.g_lngBigFlag == 1;

    QString out;
    // A tab inside a name or unit would split it in two and shift the items after it, so it is
    // noted here and the string is dropped at the end.
    bool tabInText = false;
    const auto text = [&](const QString& t) {
        tabInText = tabInText || t.contains(u'\t');
        out += t;
        out += u'\t';
    };
    const auto num = [&out](std::int32_t v) {
        out += QString::number(v);
        out += u'\t';
    };
    const auto nums = [&num](const auto& values) {
        for (const std::int32_t v : values) num(v);
    };

    text(source.g_strFieldName);
    num(a.g_lngGraphType);
    nums(a.g_lngGraphFonts);
    nums(a.g_lngValueAxis);
    text(a.g_strValueAxisUnit);
    text(QStringLiteral("V7"));
    num(a.g_lngLegendOff);
    nums(a.g_lngWallFill);
    nums(a.g_lngFloorFill);

    if (a.g_lngGraphType == kGraphScatter) {
        const std::int32_t n = a.g_lngScatterCount;
        if (!inRange(n, kGraphMinPoints, kGraphMaxPoints)) return std::nullopt;
        nums(a.g_lngXAxis);
        text(a.g_strXAxisUnit);
        nums(a.g_lngScatterPoint);
        num(n);
        if (!fixed) {
            text(source.g_strQueryText);
        } else {
            if (a.g_dblScatterData.size() < 2 * static_cast<std::size_t>(n)) return std::nullopt;
            for (std::size_t k = 0; k < 2 * static_cast<std::size_t>(n); ++k) {
                const auto s = scatterNumber(a.g_dblScatterData[k]);
                if (!s) return std::nullopt;
                text(*s);
            }
        }
    } else {
        const std::int32_t s = a.g_lngSeriesCount, m = a.g_lngItemCount;
        if (!inRange(s, kGraphMinSeries, kGraphMaxSeries) || !inRange(m, kGraphMinItems, kGraphMaxItems)) {
            return std::nullopt;
        }
        // A count may have been set without resizing, so the arrays are checked before the loops
        // index them.
        if (!holds(s, a.g_strSeriesName, a.g_lngSeriesColor1, a.g_lngSeriesColor2, a.g_lngSeriesColor3,
                   a.g_lngSeriesFill, a.g_lngSeriesLine, a.g_lngSeriesPoint) ||
            !holds(m, a.g_strItemName, a.g_lngItemColor)) {
            return std::nullopt;
        }
        num(s);
        for (std::size_t j = 0; j < static_cast<std::size_t>(s); ++j) {
            text(a.g_strSeriesName[j]);
            nums(std::initializer_list<std::int32_t>{a.g_lngSeriesColor1[j], a.g_lngSeriesColor2[j], a.g_lngSeriesColor3[j], a.g_lngSeriesFill[j],
                  a.g_lngSeriesLine[j], a.g_lngSeriesPoint[j]});
        }
        num(m);
        for (std::size_t i = 0; i < static_cast<std::size_t>(m); ++i) {
            text(a.g_strItemName[i]);
            num(a.g_lngItemColor[i]);
        }
        if (!fixed) {
            text(source.g_strQueryText);
        } else {
            // Item by item, and within an item series by series; one value per series without items.
            const std::size_t perSeries = GraphValuesPerSeries(a);
            if (a.g_lngGraphData.size() < perSeries * static_cast<std::size_t>(s)) return std::nullopt;
            for (std::size_t i = 0; i < perSeries; ++i) {
                for (std::size_t j = 0; j < static_cast<std::size_t>(s); ++j) num(a.g_lngGraphData[j * perSeries + i]);
            }
        }
    }
    if (tabInText) return std::nullopt;
    return out;
}

// Set the count first: when it is out of range the arrays are left alone and the result is false.
bool ResizeGraphSeries(GraphAttributes& a) {
    if (!inRange(a.g_lngSeriesCount, kGraphMinSeries, kGraphMaxSeries)) return false;
    resizeAll(a.g_lngSeriesCount, a.g_strSeriesName, a.g_lngSeriesColor1, a.g_lngSeriesColor2, a.g_lngSeriesColor3,
              a.g_lngSeriesFill, a.g_lngSeriesLine, a.g_lngSeriesPoint);
    return true;
}

bool ResizeGraphItems(GraphAttributes& a) {
    if (!inRange(a.g_lngItemCount, kGraphMinItems, kGraphMaxItems)) return false;
    resizeAll(a.g_lngItemCount, a.g_strItemName, a.g_lngItemColor);
    return true;
}

}  // namespace rpt::designer
