// The chart info string, written from the chart attributes, and the sizing of their arrays.
#include "designer/core/graph_info.h"

#include <cmath>
#include <initializer_list>

namespace rpt::designer {

namespace {

bool inRange(std::int32_t v, std::int32_t low, std::int32_t high) { return v >= low && v <= high; }

// The number written for a scatter value: fifteen significant digits in plain decimal notation, a
// "." before a fraction and no fraction for a whole number. QString::number ignores the locale.
std::optional<QString> scatterNumber(double value) {
    const double v = value * 1000.0;
    // The test comes after the scaling, so a value that overflows on multiplication is refused as
    // well as NaN and infinity.
    if (!std::isfinite(v)) return std::nullopt;
    // Catches negative zero too, which would otherwise be written with a minus sign.
    if (v == 0.0) return QStringLiteral("0");
    // "-d.dddddddddddddde+XX": the fifteen digits and the power of ten of the first.
    const QString sci = QString::number(v, 'e', 14);
    const qsizetype e = sci.indexOf(u'e');
    const bool negative = sci.startsWith(u'-');
    QString digits = sci.mid(negative ? 1 : 0, e - (negative ? 1 : 0));
    digits.remove(u'.');
    const int exponent = sci.mid(e + 1).toInt();
    QString whole, fraction;
    if (exponent < 0) {
        // Exponent -1 needs no padding and -2 needs one zero: 0.000025 scales to 0.025, so one
        // zero goes between the point and the digits 25.
        fraction = QString(-exponent - 1, u'0') + digits;
        whole = QStringLiteral("0");
    } else if (exponent >= digits.size() - 1) {
        // Only fifteen digits are known, so larger whole numbers are filled up with zeros:
        // exponent 20 adds six.
        whole = digits + QString(exponent - (digits.size() - 1), u'0');
    } else {
        // 1.5 scales to 1500 with exponent 3, so four digits form the whole part and the remaining
        // zeros are chopped, giving "1500".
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

// Each array gets count + 1 entries, one more than the indices 0 to count - 1 that
// GraphInfoToString writes; holds accepts the surplus.
template <typename... Arrays>
void resizeAll(std::int32_t count, Arrays&... arrays) {
    (arrays.resize(static_cast<std::size_t>(count) + 1), ...);
}

}  // namespace

// Writes the items in a fixed order with a tab after each one, the last included. A failed range,
// size or number check returns nullopt, so a partial string never gets out.
std::optional<QString> GraphInfoToString(const GraphAttributes& a, const GraphSource& source) {
    if (!inRange(a.g_lngGraphType, kGraphFirstType, kGraphLastType)) return std::nullopt;
    const bool fixed = source.g_lngBigFlag == 1;

    QString out;
    bool tabInText = false;
    const auto text = [&](const QString& t) {
        // A tab inside an item would shift the items after it. It is only noted here, and the
        // whole result is dropped at the end.
        tabInText = tabInText || t.contains(u'\t');
        out += t;
        out += u'\t';
    };
    const auto num = [&out](std::int32_t v) {
        out += QString::number(v);
        out += u'\t';
    };
    const auto nums = [&num](const auto& values) {
        // The whole container is written, so its length decides how many items the string holds at
        // this place.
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
        // The arrays are measured before the loops index them, with both counts already known to
        // be in range.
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
        } else if (m == 0) {
            // With no items there is one value per series; the item loop below would write
            // nothing.
            if (!holds(s, a.g_lngGraphData)) return std::nullopt;
            for (std::size_t j = 0; j < static_cast<std::size_t>(s); ++j) num(a.g_lngGraphData[j]);
        } else {
            if (!holds(s * m, a.g_lngGraphData)) return std::nullopt;
            for (std::size_t i = 0; i < static_cast<std::size_t>(m); ++i) {
                for (std::size_t j = 0; j < static_cast<std::size_t>(s); ++j) {
                    // Data is stored series by series but written item by item: with two series
                    // and three items the indices go 0, 3, 1, 4, 2, 5.
                    num(a.g_lngGraphData[j * static_cast<std::size_t>(m) + i]);
                }
            }
        }
    }
    if (tabInText) return std::nullopt;
    return out;
}

// A count out of range returns false before an array is touched. g_lngGraphData is resized neither
// here nor in ResizeGraphItems, so it must be sized separately before fixed data is written.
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
