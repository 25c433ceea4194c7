#include "designer/core/canvas/ruler_status.h"

#include <array>
#include <cmath>

#include "designer/core/canvas/view_geometry.h"
#include "designer/core/common/numbers.h"
#include "designer/core/common/units.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {
namespace {

constexpr std::int32_t kWhite = 0xFFFFFF;
// The ruler mark's pen: width 0, solid, transparent background, inverting the destination.
constexpr BandPen kRulerMarkPen{0, 0, 1, 6, kWhite, kWhite};

const std::array<QString, 12>& paperNames() {
    static const std::array<QString, 12> names = {
        QStringLiteral("A2"), QStringLiteral("B3"),     QStringLiteral("A3"),    QStringLiteral("B4"),
        QStringLiteral("A4"), QStringLiteral("B5"),     QStringLiteral("A5"),    QStringLiteral("はがき"),
        QStringLiteral("15x11"), QStringLiteral("10x11"), QStringLiteral("不定形"), QStringLiteral("不定形"),
    };
    return names;
}

// The spacing of each grid step, as the status bar names it.
const std::array<QString, kGridSteps>& gridStepNumbers() {
    static const std::array<QString, kGridSteps> numbers = {
        QStringLiteral("10"), QStringLiteral("5"),  QStringLiteral("1"),  QStringLiteral("5"),  QStringLiteral("6"),
        QStringLiteral("7.5"), QStringLiteral("8"), QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("12"),
        QStringLiteral("15"), QStringLiteral("16"), QStringLiteral("20"), QStringLiteral("30"),
    };
    return numbers;
}

QString paperName(std::int32_t code) {
    return code >= 1 && code <= 12 ? paperNames()[static_cast<std::size_t>(code - 1)] : QString();
}

QString orientationName(std::int32_t orient) {
    if (orient == 1) return QStringLiteral("縦");
    if (orient == 2) return QStringLiteral("横");
    return {};
}

// "5mm", "10CPI" (horizontal) or "10LPI" (vertical); empty for an unknown step.
QString gridStepName(std::int32_t step, bool horizontal) {
    if (step < 1 || step > kGridSteps) return {};
    const QString unit = step <= kLastMetricGridStep ? QStringLiteral("mm")
                         : horizontal                ? QStringLiteral("CPI")
                                                     : QStringLiteral("LPI");
    return gridStepNumbers()[static_cast<std::size_t>(step - 1)] + unit;
}

// The pointer's grid position on one axis: the unsnapped position rounded to the nearest grid line,
// counted in steps and kept within the drawing area's steps. 0 without a pitch.
std::int64_t gridCount(std::int32_t raw, std::int32_t extent, std::int32_t pitch) {
    if (pitch == 0) return 0;
    const std::int64_t last = std::int64_t{extent} * 100 / pitch;
    // |raw × 100 + pitch / 2| < 2^38: exact in a double and in 64 bits.
    const auto n = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(raw) * 100.0 + pitch / 2.0));
    std::int64_t count = n / pitch;
    if (count > last) count = last;
    if (count < 0) count = 0;
    return count;
}

// A grid position as the label shows it: millimetres for the metric steps, else a column or line.
QString gridPositionText(std::int64_t count, std::int32_t step) {
    switch (step) {
    case 1: return QString::number(count * 10) + QStringLiteral("mm");
    case 2: return QString::number(count * 5) + QStringLiteral("mm");
    case 3: return QString::number(count) + QStringLiteral("mm");
    default: return QString::number(count);
    }
}

// The drawing area's size on one axis: grid steps for character or line pitches, else millimetres;
// 0 when it cannot be computed.
std::int32_t extentSize(std::int32_t extent, std::int32_t step, std::int32_t pitch) {
    if (step <= kLastMetricGridStep) return TwipsToMm(extent);
    if (pitch == 0) return 0;
    return roundHalfEvenOr(static_cast<double>(extent) * 100.0 / pitch, 0);
}

}  // namespace

void DrawRulerMark(EngineApi& engine, std::int32_t x, std::int32_t y) { engine.drawRulerLine(x, y, kRulerMarkPen); }

void RulerCursor::TrackRulerCursor(DesignerState& s, EngineApi& engine, const ToolRegistry& tools,
                                   StatusDisplay& display, std::int32_t rawX, std::int32_t rawY, std::int32_t snapX,
                                   std::int32_t snapY) {
    if (tools.tool(QStringLiteral("ID_DispRuler")).state == 1) {
        if (drawn_) DrawRulerMark(engine, lastX_, lastY_);  // inverting again removes the old mark
        drawn_ = true;
        DrawRulerMark(engine, snapX, snapY);
        display.refreshRulers();
        if (s.g_lngStaticForm == 0) display.refreshSectionRulers(s.g_lngCurPage - 1);
    }
    s.g_lngRulerMarkX = snapX;
    s.g_lngRulerMarkY = snapY;
    lastX_ = snapX;
    lastY_ = snapY;

    const std::int64_t cx = gridCount(rawX, s.g_lngDrawExtent[0], s.g_lngGridPitchX);
    const std::int64_t cy = gridCount(rawY, s.g_lngDrawExtent[1], s.g_lngGridPitchY);
    display.setPositionLabel(QLatin1Char('(') + gridPositionText(cx, s.g_lngGridWidthIndex[0]) + QLatin1Char(',') +
                             gridPositionText(cy, s.g_lngGridWidthIndex[1]) + QLatin1Char(')'));
}

void SetStatusSize(const DesignerState& s, StatusDisplay& display) {
    const std::int32_t width = extentSize(s.g_lngDrawExtent[0], s.g_lngGridWidthIndex[0], s.g_lngGridPitchX);
    const std::int32_t height = extentSize(s.g_lngDrawExtent[1], s.g_lngGridWidthIndex[1], s.g_lngGridPitchY);
    display.setSizeLabel(QString::number(width) + QStringLiteral(" x ") + QString::number(height));
    display.setPageLabel(QString::number(s.g_lngCurPage) + QStringLiteral("ﾍﾟｰｼﾞ"));
}

QString PaperPanelText(const DesignerState& s) {
    QString text = paperName(s.g_lngPaperAttr.PaperSize) + QLatin1Char(' ') +
                   orientationName(s.g_lngPaperAttr.PaperOrient) + QStringLiteral("  ") +
                   gridStepName(s.g_lngGridWidthIndex[0], true) + QLatin1Char(' ') +
                   gridStepName(s.g_lngGridWidthIndex[1], false) + QStringLiteral("  ") +
                   QString::number(s.g_lngZoom) + QLatin1Char('%');
    if (s.LabelPrint != 0) text += QStringLiteral("    ﾗﾍﾞﾙ印刷");
    return text;
}

QString FormNamePanelText(const DesignerState& s) {
    return s.g_lngReadOnly != 0 ? s.g_strCurrentFile + QStringLiteral(" [読み取り専用]") : s.g_strCurrentFile;
}

void SetStatusPanels(const DesignerState& s, StatusDisplay& display) {
    display.setStatusPanel(kPaperPanel, PaperPanelText(s));
    display.setStatusPanel(kFormNamePanel, FormNamePanelText(s));
}

}  // namespace rpt::designer
