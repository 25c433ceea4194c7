/*
 * Fits a label size to the sheet area and draws a scaled sample of the sheet. fitLabelSizeText
 * repeats fittedLabelSize on texts, while labelSampleValues turns such texts into the numbers that
 * drawLabelSample takes. Drawing goes from the white background to the paper, the dotted area and
 * then the labels, with one scale for both axes.
 */
#include "designer/core/label_sample.h"

#include <algorithm>
#include <cmath>

#include "designer/core/label_sheets.h"
#include "designer/core/numbers.h"

namespace rpt::designer {

// Returns a new size only when the labels overrun the area. With area 100, count 3, size 40 and
// gap 5 the need is 130, so the size becomes (100 - 10) / 3 = 30.
std::optional<QString> fittedLabelSize(const LabelAxisTexts& axis, QStringView format) {
    const double size = Val(axis.size), count = Val(axis.count), gap = Val(axis.gap), area = Val(axis.area);
    if (!(count >= 1)) return std::nullopt;  // no labels on the axis: nothing to fit (and no division by 0)
    const double gaps = (count - 1) * gap;
    if (area >= count * size + gaps) return std::nullopt;
    return Format((area - gaps) / count, format);
}

QString fitLabelSizeText(LabelAxisTexts axis, QStringView format) {
    // The second pass settles rounding: area 200 with 3 labels and no gap, written with one
    // decimal, gives 66.7, which needs 200.1 and is fitted again. The same text then ends the
    // loop.
    for (int pass = 0; pass < 2; ++pass) {
        const auto fitted = fittedLabelSize(axis, format);
        if (!fitted || *fitted == axis.size) break;
        axis.size = *fitted;
    }
    return axis.size;
}

LabelSampleValues labelSampleValues(const std::array<QString, 2>& paper, const std::array<QString, 2>& margin,
                                    const std::array<QString, 2>& area, const std::array<std::int32_t, 2>& counts,
                                    const std::array<QString, 2>& size, const std::array<QString, 2>& gap) {
    LabelSampleValues v;
    v.paperWidth = Val(paper[0]);
    v.paperHeight = Val(paper[1]);
    v.marginLeft = Val(margin[0]);
    v.marginTop = Val(margin[1]);
    v.areaWidth = Val(area[0]);
    v.areaHeight = Val(area[1]);
    for (std::size_t i = 0; i < 2; ++i) {
        v.labelCount[i] = counts[i];
        v.labelSize[i] = Val(size[i]);
        v.labelGap[i] = Val(gap[i]);
    }
    return v;
}

namespace {

// The label count of a caption, held to what the count controls can show so that drawing stays bounded.
int boundedCount(double value, int most) {
    // Converting NaN or infinity to int is undefined, so such a count draws no labels.
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::clamp(std::nearbyint(value), 0.0, static_cast<double>(most)));
}

}  // namespace

void drawLabelSample(LabelSamplePainter& painter, double width, double height, const LabelSampleValues& v) {
    painter.fillWhite({0, 0, width, height});
    const double pw = v.paperWidth, ph = v.paperHeight;
    if (pw == 0 || ph == 0 || !std::isfinite(pw) || !std::isfinite(ph)) return;
    double sw = 0, sh = 0;
    // A 200 x 100 paper in a 300 x 300 view becomes 270 x 135, placed at (15, 82.5) with k = 1.35.
    if (pw > ph) {
        sw = 0.9 * width;
        sh = sw * ph / pw;
    } else {
        sh = 0.9 * height;
        sw = sh * pw / ph;
    }
    const double ox = (width - sw) / 2, oy = (height - sh) / 2;
    painter.outline({ox, oy, sw, sh}, LabelSamplePainter::Line::Solid);
    const double k = sw / pw;
    const double px = ox + k * v.marginLeft, py = oy + k * v.marginTop;
    painter.outline({px, py, k * v.areaWidth, k * v.areaHeight}, LabelSamplePainter::Line::Dotted);
    const int nx = boundedCount(v.labelCount[0], kMaxLabelsAcross), ny = boundedCount(v.labelCount[1], kMaxLabelsDown);
    const double lw = k * v.labelSize[0], lh = k * v.labelSize[1];
    // A gap lies between two labels, so with fewer than two on an axis it is dropped.
    const double gx = nx >= 2 ? k * v.labelGap[0] : 0, gy = ny >= 2 ? k * v.labelGap[1] : 0;
    for (int r = 0; r < ny; ++r)
        for (int c = 0; c < nx; ++c)
            painter.outline({px + c * (lw + gx), py + r * (lh + gy), lw, lh}, LabelSamplePainter::Line::Solid);
}

}  // namespace rpt::designer
