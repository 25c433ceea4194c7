// The operations that show many rows again: a new zoom, a redraw of every section, a section
// inserted or removed by the engine, and closing one row. Each hides the rows it touches and shows
// them again through the page change, which reads every section's key and height back from the
// engine; the section that shall end up current is visited last or activated at the end.
#include "designer/core/sections/section_view.h"

#include "designer/core/document/page_scroller.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

namespace {

std::size_t at(std::int32_t index) { return static_cast<std::size_t>(index); }

}  // namespace

void SectionView::changePage(std::int32_t n) {
    if (services_.changePage) services_.changePage(n);
}

void SectionView::refreshCanvas() {
    if (services_.refreshCanvas) services_.refreshCanvas();
}

std::int32_t SectionView::shownCount() const {
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < kViewSections; ++i) count += shown(i) ? 1 : 0;
    return count;
}

void SectionView::reshow(bool refreshOnly) {
    const std::array<bool, kViewSections> flags = shownFlags();
    const std::int32_t current = s_.g_lngCurPage - 1;
    const auto again = [&](std::int32_t i) {
        if (!refreshOnly) {
            const QString key = rows_[at(i)].caption.mid(1);
            const std::int32_t height = spltHeight_[at(i)];
            m_subSpltHide(i);
            m_subSpltShow(key, i, height);
        }
        changePage(i + 1);
        refreshCanvas();
    };
    setBaseShown(false);
    for (std::int32_t i = 0; i < kViewSections; ++i)
        if (flags[at(i)] && i != current) again(i);
    if (valid(current) && flags[at(current)]) again(current);
    setBaseShown(true);
}

void SectionView::m_subSpltSetScale(std::int32_t iscale) {
    scale_ = iscale > 0 ? iscale : 100;
    m_subSpltSetWidth(width_);
    reshow(false);
}

void SectionView::g_subSpltRefresh() {
    if (s_.g_lngCurPage < 1) return;
    reshow(true);
}

std::array<bool, kViewSections> SectionView::hideFrom(std::int32_t from) {
    std::array<bool, kViewSections> kept{};
    for (std::int32_t i = std::max(from, 0); i < kViewSections; ++i) kept[at(i)] = shown(i);
    for (std::int32_t i = kViewSections - 1; i >= std::max(from, 0); --i)
        if (kept[at(i)]) m_subSpltHide(i);
    return kept;
}

void SectionView::m_subSpltMoveDown(std::int32_t a, std::int32_t k) {
    if (a < 1 || a > kViewSections) return;
    const std::array<bool, kViewSections> kept = hideFrom(a - 1);
    changePage(a);
    refreshCanvas();
    // The section that stood at index i - 1 has number i + 1 now and is shown at index i.
    for (std::int32_t i = a; i < kViewSections; ++i) {
        if (!kept[at(i - 1)]) continue;
        changePage(i + 1);
        refreshCanvas();
    }
    m_subSpltActivate(k);
}

void SectionView::m_subSpltMoveUp(std::int32_t a, std::int32_t k) {
    if (a < 1 || a > kViewSections) return;
    const std::array<bool, kViewSections> kept = hideFrom(a - 1);
    // The section that stood at index i has number i now and is shown at index i - 1.
    for (std::int32_t i = a; i < kViewSections; ++i) {
        if (!kept[at(i)]) continue;
        changePage(i);
        refreshCanvas();
    }
    m_subSpltActivate(k);
}

void SectionView::btnSpltEnd_Click(std::int32_t index) {
    if (!shown(index) || shownCount() <= 1) return;
    m_subSpltHide(index);
    if (services_.setPageList) services_.setPageList();
    std::int32_t next = -1;
    for (std::int32_t i = index + 1; i < kViewSections && next < 0; ++i)
        if (shown(i)) next = i;
    if (next < 0) next = m_lngfunSpltPrevShown(index);
    if (next >= 0 && services_.pageSelector) services_.pageSelector->setValue(next + 1);
}

}  // namespace rpt::designer
