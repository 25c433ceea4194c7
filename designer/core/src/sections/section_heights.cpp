// Section heights: the splitter under a section's surface (or the drag strip standing over it)
// drags a bar; the release sets the section's height, which resizes the row, moves the rows below
// and reaches the engine as the section's label height.
#include "designer/core/sections/section_view.h"

#include <algorithm>
#include <cmath>

#include "designer/core/common/numbers.h"
#include "designer/core/common/ports.h"
#include "designer/core/document/document_pages.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

namespace {

constexpr std::int32_t kNoSnap = 1;

std::size_t at(std::int32_t index) { return static_cast<std::size_t>(index); }

double halfEven(double value) { return std::nearbyint(value); }

// A whole number of grid steps of p hundredths of a twip, halves away from zero, from a change of
// `twips`: k x 100 +- p / 2, truncated to steps.
double snappedSteps(double twips, bool upwards, std::int32_t pitch) {
    const double e = halfEven(twips * 100.0 + (upwards ? pitch / 2.0 : -pitch / 2.0));
    return std::trunc(e / pitch) * pitch / 100.0;
}

}  // namespace

void SectionView::imgSplt_MouseDown(std::int32_t index, std::int16_t, std::int16_t, float, float y) {
    if (!shown(index)) return;
    m_subSpltActivate(index);
    dragY_ = y;
    const SectionRowPlace& r = rows_[at(index)];
    frame_.dragBarTop = r.splitterTop;
    frame_.dragBarWidth = r.width;
    frame_.dragBarShown = true;
    dragging_ = -1;
    publish();
}

void SectionView::imgSplt_MouseMove(std::int32_t index, std::int16_t, std::int16_t, float, float y) {
    if (!shown(index) || dragging_ != -1) return;
    const SectionRowPlace& r = rows_[at(index)];
    const double z = scale_;
    const double delta = static_cast<double>(y) - dragY_;
    const double d = halfEven(delta);
    const double dH = halfEven(d * 100.0 / z);
    double top = 0;
    if (s_.g_lngSectionHeight[at(index)] + dH < kLeastSectionHeight) {
        // The least height at this zoom below the surface's top.
        top = r.surfaceTop + halfEven(kLeastSectionHeight * z / 100.0);
    } else if (s_.g_lngGridAttachMode == kNoSnap || s_.g_lngGridPitchY <= 0) {
        top = r.splitterTop + delta;
    } else {
        const double k = halfEven(delta * 100.0 / z);
        top = r.splitterTop + z * snappedSteps(k, delta >= 0, s_.g_lngGridPitchY) / 100.0;
    }
    frame_.dragBarTop = clampToInt32(static_cast<std::int64_t>(halfEven(top)));
    publish();
}

void SectionView::imgSplt_MouseUp(std::int32_t index, std::int16_t, std::int16_t, float, float) {
    // Without its press the bar stands nowhere that means a height.
    if (!shown(index) || dragging_ != -1) return;
    const SectionRowPlace& r = rows_[at(index)];
    const double d = halfEven(static_cast<double>(frame_.dragBarTop) - r.splitterTop);
    const double dH = halfEven(d * 100.0 / scale_);
    double h = s_.g_lngSectionHeight[at(index)] + dH;
    if (s_.g_lngGridAttachMode > kNoSnap && s_.g_lngGridPitchY > 0)
        h = std::trunc(halfEven(h * 100.0 + s_.g_lngGridPitchY / 2.0) / s_.g_lngGridPitchY) * s_.g_lngGridPitchY / 100.0;
    h = std::min(h, static_cast<double>(s_.g_lngPaperAttr.DrawHeight));
    g_subSpltSetSectionHeight(index, clampToInt32(static_cast<std::int64_t>(halfEven(h))));
}

void SectionView::pictLblSpltWin_MouseDown(std::int32_t index, std::int16_t button, std::int16_t shift, float x, float y) {
    if (index < 1) return;
    if (const std::int32_t above = m_lngfunSpltPrevShown(index); above >= 0) imgSplt_MouseDown(above, button, shift, x, y);
}

void SectionView::pictLblSpltWin_MouseMove(std::int32_t index, std::int16_t button, std::int16_t shift, float x, float y) {
    if (index < 1) return;
    if (const std::int32_t above = m_lngfunSpltPrevShown(index); above >= 0) imgSplt_MouseMove(above, button, shift, x, y);
}

void SectionView::pictLblSpltWin_MouseUp(std::int32_t index, std::int16_t button, std::int16_t shift, float x, float y) {
    if (index < 1) return;
    if (const std::int32_t above = m_lngfunSpltPrevShown(index); above >= 0) imgSplt_MouseUp(above, button, shift, x, y);
}

void SectionView::g_subSpltSetSectionHeight(std::int32_t index, std::int32_t lHeight) {
    if (!valid(index)) return;
    s_.g_lngSectionHeight[at(index)] = lHeight;
    spltHeight_[at(index)] = lHeight;
    s_.LabelSize1 = lHeight;
    // The row takes its new size and the rows below follow.
    stackRows();
    frame_.dragBarShown = false;
    dragging_ = 0;
    m_subSpltLayout();
    const std::int32_t result = engine_.pageChange(index + 1);
    if (result < 0) {
        // The engine stays on another section: pushing now would give that one this height and key.
        critical(engineFailureText(kPageChangeFailed, result));
        return;
    }
    s_.g_lngCurPage = index + 1;
    if (services_.pushGlobalInfo) services_.pushGlobalInfo();
    if (const auto key = engine_.getPageKey(index + 1)) s_.g_strPageKey = *key;
    s_.LabelSize1 = lHeight;
    if (services_.pushFormInfo) services_.pushFormInfo();
    changePage(index + 1);
    engine_.drawVruler(kRulerBackgroundColor);
    if (services_.rows) services_.rows->refreshRuler(index);
}

}  // namespace rpt::designer
