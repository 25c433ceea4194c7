/*
 * Fits label sizes to the printable area and draws a scaled preview of the label sheet. Each
 * change of a count, size or gap goes through a setter that stores it and then shrinks the label
 * size on that axis if the labels no longer fit. sampleValues turns the texts into numbers for
 * drawLabelSample, which scales them all by one factor.
 */
#include "designer/core/dialogs/label_sample.h"

#include <algorithm>
#include <cmath>

#include "designer/core/common/numbers.h"
#include "designer/core/dialogs/label_sheets.h"

namespace rpt::designer {

// Returns a new size only when the labels overflow. With area 190, 3 labels of 70 and gaps of 5,
// the need is 3 * 70 + 10 = 220, so the size becomes (190 - 10) / 3 = 60.
std::optional<QString> fittedLabelSize(const LabelAxisTexts& axis, QStringView format) {
    const double size = Val(axis.size), count = Val(axis.count), gap = Val(axis.gap), area = Val(axis.area);
    if (!(count >= 1)) return std::nullopt;  // no labels on the axis: nothing to fit (and no division by 0)
    const double gaps = (count - 1) * gap;
    if (area >= count * size + gaps) return std::nullopt;
    return Format((area - gaps) / count, format);
}

QString fitLabelSizeText(LabelAxisTexts axis, QStringView format) {
    // Rounding can push the fitted size over the area again: 200 over 3 labels gives "66.7", and 3
    // * 66.7 is 200.1. The second pass yields the same text and the loop ends.
    for (int pass = 0; pass < 2; ++pass) {
        const auto fitted = fittedLabelSize(axis, format);
        if (!fitted || *fitted == axis.size) break;
        axis.size = *fitted;
    }
    return axis.size;
}

LabelSampleValues LabelPanelTexts::sampleValues() const {
    LabelSampleValues v;
    v.paperWidth = Val(lblPaperSize[0]);
    v.paperHeight = Val(lblPaperSize[1]);
    v.marginLeft = Val(lblMargin[0]);
    v.marginTop = Val(lblMargin[1]);
    v.areaWidth = Val(lblPrintSize[0]);
    v.areaHeight = Val(lblPrintSize[1]);
    for (std::size_t i = 0; i < 2; ++i) {
        v.labelCount[i] = labelNo[i];
        v.labelSize[i] = Val(labelSize[i]);
        v.labelGap[i] = Val(labelGap[i]);
    }
    return v;
}

void LabelPanelTexts::fitLabelSize(int axis, const QString& fallbackFormat) {
    const auto a = static_cast<std::size_t>(axis);
    labelSize[a] = fitLabelSizeText({labelSize[a], QString::number(labelNo[a]), labelGap[a], lblPrintSize[a]},
                                    labelFormat.isEmpty() ? fallbackFormat : labelFormat);
}

bool LabelPanelTexts::setLabelNo(int axis, std::int32_t value, const QString& fallbackFormat) {
    if (axis < 0 || axis > 1) return false;
    // The count is clamped before fitting, so at least one label is there to divide by.
    labelNo[static_cast<std::size_t>(axis)] = std::clamp(value, 1, axis == 0 ? kMaxLabelsAcross : kMaxLabelsDown);
    fitLabelSize(axis, fallbackFormat);
    return true;
}

bool LabelPanelTexts::setLabelSize(int axis, const QString& text, const QString& fallbackFormat) {
    if (axis < 0 || axis > 1) return false;
    labelSize[static_cast<std::size_t>(axis)] = text;
    fitLabelSize(axis, fallbackFormat);
    return true;
}

bool LabelPanelTexts::setLabelGap(int axis, const QString& text, const QString& fallbackFormat) {
    if (axis < 0 || axis > 1) return false;
    labelGap[static_cast<std::size_t>(axis)] = text;
    fitLabelSize(axis, fallbackFormat);
    return true;
}

namespace {

// The label count of a caption, held to what the count controls can show so that drawing stays bounded.
int boundedCount(double value, int most) {
    // Converting a NaN or an infinity to int would be undefined.
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::clamp(std::nearbyint(value), 0.0, static_cast<double>(most)));
}

}  // namespace

void drawLabelSample(LabelSamplePainter& painter, double width, double height, const LabelSampleValues& v) {
    painter.fillWhite({0, 0, width, height});
    const double pw = v.paperWidth, ph = v.paperHeight;
    // Without a usable paper size there is no scale, so the sample stays blank.
    if (pw == 0 || ph == 0 || !std::isfinite(pw) || !std::isfinite(ph)) return;
    double sw = 0, sh = 0;
    // The longer side takes 90% of the canvas and the other follows the paper's proportions: 210 x
    // 297 on a 200 x 200 canvas is drawn about 127 x 180.
    if (pw > ph) {
        sw = 0.9 * width;
        sh = sw * ph / pw;
    } else {
        sh = 0.9 * height;
        sw = sh * pw / ph;
    }
    const double ox = (width - sw) / 2, oy = (height - sh) / 2;
    painter.outline({ox, oy, sw, sh}, LabelSamplePainter::Line::Solid);
    // Equal to sh / ph as well, so one factor serves both directions.
    const double k = sw / pw;
    const double px = ox + k * v.marginLeft, py = oy + k * v.marginTop;
    painter.outline({px, py, k * v.areaWidth, k * v.areaHeight}, LabelSamplePainter::Line::Dotted);
    const int nx = boundedCount(v.labelCount[0], kMaxLabelsAcross), ny = boundedCount(v.labelCount[1], kMaxLabelsDown);
    const double lw = k * v.labelSize[0], lh = k * v.labelSize[1];
    const double gx = nx >= 2 ? k * v.labelGap[0] : 0, gy = ny >= 2 ? k * v.labelGap[1] : 0;
    for (int r = 0; r < ny; ++r)
        for (int c = 0; c < nx; ++c)
            painter.outline({px + c * (lw + gx), py + r * (lh + gy), lw, lh}, LabelSamplePainter::Line::Solid);
}

}  // namespace rpt::designer
