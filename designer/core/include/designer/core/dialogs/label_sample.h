// The label tab's arithmetic: fitting a label size into the print area and the preview of the sheet,
// drawn through a small painter interface (a bitmap in the dialog, a recording painter in tests).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <QString>
#include <QStringView>

namespace rpt::designer {

// Number patterns of the label size and gap texts, by the unit shown when the label tab was selected.
inline const QString kLabelFormatMm = QStringLiteral("###0.0");
inline const QString kLabelFormatInch = QStringLiteral("###0.00");

// The texts of one axis, all in the display unit.
struct LabelAxisTexts {
    QString size, count, gap, area;
};

// The new label size text when `count` labels of `size` with `gap` between them do not fit `area`:
// (area - gaps) / count through `format`; nullopt when they fit. Texts are read by their leading number.
std::optional<QString> fittedLabelSize(const LabelAxisTexts& axis, QStringView format);
// The axis' size text once fitted: the shrunk text is a change of its own and is fitted once more;
// rounded to the pattern it then stays as it is.
QString fitLabelSizeText(LabelAxisTexts axis, QStringView format);

struct SampleRect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const SampleRect&) const = default;
};

class LabelSamplePainter {
public:
    enum class Line { Solid, Dotted };
    virtual ~LabelSamplePainter() = default;
    virtual void fillWhite(const SampleRect& rect) = 0;
    virtual void outline(const SampleRect& rect, Line line) = 0;  // black, not filled
};

// What the preview shows, as the numbers of the tab's texts in the display unit.
struct LabelSampleValues {
    double paperWidth = 0, paperHeight = 0;
    double marginLeft = 0, marginTop = 0;
    double areaWidth = 0, areaHeight = 0;
    std::array<double, 2> labelCount{1, 1}, labelSize{}, labelGap{};
};

// The label page's controls in the dialogs that lay labels on the paper: by axis (across, down) the
// count, size and gap, and the summary of the paper they lie on, all in the display unit.
struct LabelPanelTexts {
    std::array<std::int32_t, 2> labelNo{1, 1};
    std::array<QString, 2> labelSize, labelGap;
    std::array<QString, 2> lblPaperSize, lblPrintSize, lblMargin, lblMargin2;
    QString lblScaleMode, labelFormat;  // the pattern is empty until the label page was first shown

    // Each setter holds the count to what its scroll bar reaches and shrinks the axis' size when the
    // labels overrun the print area, through `labelFormat` or else `fallbackFormat`; false for an axis
    // other than 0 or 1.
    bool setLabelNo(int axis, std::int32_t value, const QString& fallbackFormat);
    bool setLabelSize(int axis, const QString& text, const QString& fallbackFormat);
    bool setLabelGap(int axis, const QString& text, const QString& fallbackFormat);
    void fitLabelSize(int axis, const QString& fallbackFormat);
    // The preview's numbers: paper, left and top margin, print area, counts, sizes and gaps, each
    // text read by its leading number.
    LabelSampleValues sampleValues() const;
};

// Paints the preview on a surface of width x height: white, the sheet at 90 % of its longer side
// (the height for a square sheet) centred, the print area dotted, then the labels row by row from the
// print area's top left corner whether or not they fit. A zero paper side leaves it white.
void drawLabelSample(LabelSamplePainter& painter, double width, double height, const LabelSampleValues& values);

}  // namespace rpt::designer
