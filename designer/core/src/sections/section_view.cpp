/*
 * Stacks report sections as rows in a scrolled frame and keeps that picture in step with the page
 * the engine stands on. Heights and zoom go through stackRows, m_subSpltLayout settles the scroll
 * bars and the base width, placeHorizontally shifts the surfaces, and publish hands the finished
 * places to the rows port. Section index i is engine page i + 1, and the engine must have changed
 * to that page before its height is pushed or its ruler drawn. A row's own shown flag governs
 * placement, while g_intSectionShown records that the engine accepted the section.
 */
#include "designer/core/sections/section_view.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "designer/core/common/numbers.h"
#include "designer/core/common/placement.h"
#include "designer/core/common/ports.h"
#include "designer/core/document/document_pages.h"
#include "designer/core/document/page_scroller.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

namespace {

constexpr std::int32_t kDefaultTwipsPerPixel = 15;
// The same value marks a shown section in g_intSectionShown and a visible ruler in ruler_.
constexpr std::int16_t kShow = -1;

std::size_t at(std::int32_t index) { return static_cast<std::size_t>(index); }

}  // namespace

SectionView::SectionView(DesignerState& state, EngineApi& engine, SectionViewServices services)
    : s_(state), engine_(engine), services_(std::move(services)) {}

// A missing screen and a metric of zero or less both fall back to the default, so the result is
// positive.
std::int32_t SectionView::twipsPerPixel() const {
    const std::int32_t tpp = services_.screen ? services_.screen->metrics().twipsPerPixelY : kDefaultTwipsPerPixel;
    return tpp > 0 ? tpp : kDefaultTwipsPerPixel;
}

// The index is checked first, so callers may pass -1 for "no current section".
bool SectionView::shown(std::int32_t index) const { return valid(index) && s_.g_intSectionShown[at(index)] == -1; }

std::array<bool, kViewSections> SectionView::shownFlags() const {
    std::array<bool, kViewSections> flags{};
    for (std::int32_t i = 0; i < kViewSections; ++i) flags[at(i)] = shown(i);
    return flags;
}

std::array<std::int32_t, kViewSections> SectionView::shownHeights() const {
    std::array<std::int32_t, kViewSections> heights{};
    std::copy_n(s_.g_lngSectionHeight.begin(), kViewSections, heights.begin());
    return heights;
}

std::int32_t SectionView::spltHeight(std::int32_t index) const { return valid(index) ? spltHeight_[at(index)] : 0; }

// The blank row is static so that the returned reference stays usable after the call.
const SectionRowPlace& SectionView::row(std::int32_t index) const {
    static const SectionRowPlace none;
    return valid(index) ? rows_[at(index)] : none;
}

void SectionView::critical(const QString& text) {
    if (!services_.messages) return;
    MessageRequest request;
    request.text = text;
    request.icon = MessageIcon::Critical;
    services_.messages->show(request);
}

// The message appears once until reset clears the flag; later refusals are silent, though the
// section is still turned away.
bool SectionView::refused(std::int32_t index) {
    if (valid(index)) return false;
    if (!tooManyTold_) {
        tooManyTold_ = true;
        critical(kTooManySectionsMessage.arg(std::max(s_.g_lngPageCount, index + 1)));
    }
    return true;
}

// Takes the rows' own flags rather than shown(), because m_subSpltShow must place a new row before
// the engine has accepted it.
void SectionView::stackRows() {
    std::array<bool, kViewSections> flags{};
    for (std::int32_t i = 0; i < kViewSections; ++i) flags[at(i)] = rows_[at(i)].shown;
    const std::int32_t tpp = twipsPerPixel();
    const RowStack stack = StackRows(flags, shownHeights(), scale_, rulerSize_, tpp);
    bool any = false;
    for (std::int32_t i = 0; i < kViewSections; ++i) {
        SectionRowPlace& r = rows_[at(i)];
        if (!r.shown) continue;
        any = true;
        const std::int32_t height = s_.g_lngSectionHeight[at(i)];
        r.top = stack.top[at(i)];
        r.surfaceTop = r.top + kSectionHeaderHeight;
        // The surface is rounded to whole pixels and gets the allowance, while the ruler keeps the
        // plain zoomed height. StackRows advances by that same plain height, so the splitter
        // stands where the next shown row begins.
        r.surfaceHeight = SurfaceHeight(height, scale_, tpp, s_.g_lngPixelAllowance);
        r.rulerHeight = ZoomedTwips(height, scale_, tpp);
        r.rulerShown = ruler_ == kShow;
        r.splitterTop = r.surfaceTop + r.rulerHeight;
    }
    // With no row shown the base shrinks to its slack alone.
    frame_.baseHeight = any ? clampToInt32(std::int64_t{stack.end} + kBaseSlack + kSectionHeaderHeight) : kBaseSlack;
}

// Needs baseWidth, winWidth_ and the scroll value to be settled, so layout calls it after deciding
// the bars.
void SectionView::placeHorizontally() {
    const std::int32_t scroll = frame_.horizontal.shown ? frame_.horizontal.value : 0;
    for (SectionRowPlace& r : rows_) {
        if (!r.shown) continue;
        r.width = frame_.baseWidth + kFrameAllowance;
        r.surfaceWidth = winWidth_;
        r.surfaceLeft = rulerSize_ - scroll;
        r.rulerShown = ruler_ == kShow;
    }
}

void SectionView::publish() {
    SectionRowsPort* port = services_.rows;
    if (!port) return;
    port->placeFrame(frame_);
    // Row 0 is sent without having been created through the port; the others go out only between
    // createRow and destroyRow.
    for (std::int32_t i = 0; i < kViewSections; ++i)
        if (i == 0 || created_[at(i)]) port->placeRow(i, rows_[at(i)]);
}

void SectionView::paintTitles(std::int32_t current) {
    for (std::int32_t i = 0; i < kViewSections; ++i)
        if (rows_[at(i)].shown) rows_[at(i)].titleColor = i == current ? kCurrentTitleColor : kOtherTitleColor;
}

// For a section already shown only the title colours, caption and canvas change, and the given
// height is not used. Otherwise the row is placed first, the engine changes page, and the state
// that marks the section as shown follows once that succeeded.
void SectionView::m_subSpltShow(const QString& sLabel, std::int32_t no, std::int32_t lHeight) {
    if (refused(no)) return;
    SectionRowPlace& r = rows_[at(no)];
    // The leading space is part of the stored caption; reshow cuts it off again with mid(1) to get
    // the key back.
    const QString caption = QStringLiteral(" ") + sLabel;
    if (shown(no)) {
        paintTitles(no);
        r.caption = caption;
        s_.g_objCanvas = no;
        publish();
        return;
    }
    // Copied before the titles are repainted, so that a failure can restore the colours as well as
    // the places.
    const std::array<SectionRowPlace, kViewSections> before = rows_;
    paintTitles(-1);
    if (no > 0 && !created_[at(no)] && services_.rows) services_.rows->createRow(no);
    if (no > 0) created_[at(no)] = true;
    // Must be stored before stackRows, which reads the height from the state.
    s_.g_lngSectionHeight[at(no)] = lHeight;
    r.shown = true;
    r.caption = caption;
    r.titleColor = kCurrentTitleColor;
    // The row is placed before the engine draws its ruler.
    stackRows();
    placeHorizontally();
    publish();
    const std::int32_t result = engine_.pageChange(no + 1);
    if (result < 0) {
        critical(engineFailureText(kPageChangeFailed, result));
        // The row is taken back and the titles painted as they were: the section is not shown
        // and a later show starts afresh.
        rows_ = before;
        // Row 0 has no created counterpart in the port, so there is nothing to destroy for it.
        if (no > 0) {
            if (services_.rows) services_.rows->destroyRow(no);
            created_[at(no)] = false;
        }
        // The frame was already sized with the refused row in it, so its height and scroll bars
        // are worked out again.
        stackRows();
        m_subSpltLayout();
        return;
    }
    s_.g_lngCurPage = no + 1;
    s_.LabelSize1 = lHeight;
    s_.g_objCanvas = no;
    engine_.drawVruler(kRulerBackgroundColor);
    if (services_.rows) services_.rows->refreshRuler(no);
    // Set only now, so that shown() stays false for a section whose page change failed.
    s_.g_intSectionShown[at(no)] = -1;
    spltHeight_[at(no)] = lHeight;
    m_subSpltLayout();
    if (services_.setPageList) services_.setPageList();
}

// Row 0 is blanked but not destroyed. The rows below move up, and spltHeight_ keeps its last value
// for this index.
void SectionView::m_subSpltHide(std::int32_t index) {
    if (!valid(index)) return;
    if (index > 0 && created_[at(index)]) {
        if (services_.rows) services_.rows->destroyRow(index);
        created_[at(index)] = false;
    }
    s_.g_intSectionShown[at(index)] = 0;
    rows_[at(index)] = SectionRowPlace{};
    stackRows();
    m_subSpltLayout();
}

// The section at index itself is not considered: from 2 the search tries 1, then 0. The result is
// -1 when none is shown.
std::int32_t SectionView::m_lngfunSpltPrevShown(std::int32_t index) const {
    for (std::int32_t i = std::min(index, kViewSections) - 1; i >= 0; --i)
        if (shown(i)) return i;
    return -1;
}

// Goes through the page selector instead of changing state here. The selector counts pages from 1,
// so index no must lie below its maximum.
void SectionView::m_subSpltActivate(std::int32_t no) {
    PageScroller* selector = services_.pageSelector;
    if (!selector || no < 0 || no >= selector->maximum()) return;
    selector->setValue(no + 1);
}

// The window width depends on scale_, so this must run again after each zoom change, and after the
// zoom is set.
void SectionView::m_subSpltSetWidth(std::int32_t lwidth) {
    width_ = lwidth;
    winWidth_ = ZoomedTwips(lwidth, scale_, twipsPerPixel());
}

void SectionView::SetSpltHeight(std::int32_t index, std::int32_t height) {
    if (valid(index)) spltHeight_[at(index)] = height;
}

// A height of 300 at zoom 50 gives 150; without a valid current section the result is 0.
double SectionView::spltWinHeight() const {
    const std::int32_t index = s_.g_lngCurPage - 1;
    return valid(index) ? scale_ * static_cast<double>(s_.g_lngSectionHeight[at(index)]) / 100.0 : 0.0;
}

std::int32_t SectionView::g_lngfunGetSpltWinHeight() {
    return clampToInt32(static_cast<std::int64_t>(std::nearbyint(spltWinHeight())));
}

// Hides from the last row back, then drops rulers, scroll positions and zoom. The width is set at
// the end because it uses the zoom just put back to 100. Publishing is left to the callers.
void SectionView::reset() {
    for (std::int32_t i = kViewSections - 1; i >= 0; --i)
        if (shown(i)) m_subSpltHide(i);
    s_.g_intSectionShown.fill(0);
    ruler_ = 0;
    rulerSize_ = 0;
    dragging_ = 0;
    scale_ = 100;
    tooManyTold_ = false;
    frame_ = SectionFramePlace{};
    frame_.baseWidth = services_.rows ? services_.rows->frameWidth() : 0;
    frame_.baseHeight = kBaseSlack;
    rows_[0] = SectionRowPlace{};
    m_subSpltSetWidth(s_.g_lngDrawExtent[0]);
}

void SectionView::g_subSpltClear() {
    reset();
    publish();
    if (s_.DispRuler == 1) g_subSpltShowRuler(kShow);
}

// The ruler comes before the first section, so that section is already stacked below the room the
// ruler takes.
void SectionView::g_subSpltInit(std::int16_t fFirst) {
    reset();
    s_.LabelSize1 = kDefaultSectionHeight;
    publish();
    if (s_.DispRuler == 1) g_subSpltShowRuler(kShow);
    if (fFirst == kShow) m_subSpltShow(QString(), 0, s_.LabelSize1);
    m_subSpltLayout();
    scrSpltHolz_Change(0);
}

// The two bars depend on each other: a horizontal one costs height, a vertical one costs width.
// The need for a horizontal bar is first judged with the previous base width, then again once the
// vertical bar is decided.
void SectionView::m_subSpltLayout() {
    const std::int32_t fw = services_.rows ? services_.rows->frameWidth() : 0;
    const std::int32_t fh = services_.rows ? services_.rows->frameHeight() : 0;
    const auto needsHorizontal = [this](std::int32_t baseWidth) {
        return std::int64_t{baseWidth} + kFrameAllowance < std::int64_t{winWidth_} + rulerSize_;
    };
    const std::int32_t b = needsHorizontal(frame_.baseWidth) ? kScrollBarThickness : 0;
    SectionScrollPlace& v = frame_.vertical;
    if (std::int64_t{fh} - kFrameAllowance - b >= frame_.baseHeight) {
        v.shown = false;
        frame_.baseWidth = fw - kFrameAllowance;
        frame_.baseTop = 0;
    } else {
        v.shown = true;
        frame_.baseWidth = fw - kScrollBarThickness - kFrameAllowance;
        v.left = frame_.baseWidth;
        v.top = 0;
        v.length = fh - kFrameAllowance;
        const ScrollScale scale = ScaleScroll(std::int64_t{frame_.baseHeight} - fh + kFrameAllowance);
        v.maximum = scale.maximum;
        v.largeChange = scale.largeChange;
        v.smallChange = scale.smallChange;
        frame_.verticalFactor = scale.factor;
        // The range may have shrunk since the last layout, so the old value is pulled back into it
        // before the base is moved.
        v.value = std::clamp(v.value, 0, v.maximum);
        frame_.baseTop = clampToInt32(-std::int64_t{v.value} * scale.factor);
    }
    SectionScrollPlace& h = frame_.horizontal;
    if (needsHorizontal(frame_.baseWidth)) {
        h.shown = true;
        h.length = frame_.baseWidth;
        // The vertical bar is shortened so that the two bars do not overlap in the corner.
        if (v.shown) v.length -= kScrollBarThickness;
        h.top = fh - kScrollBarThickness - kFrameAllowance;
        h.left = 0;
        // Factor 1 means the horizontal value is in twips directly, unlike the vertical one, which
        // is scaled by verticalFactor.
        const ScrollScale steps = StepsFor(
            clampToInt32(std::int64_t{winWidth_} - (std::int64_t{frame_.baseWidth} + kFrameAllowance) + rulerSize_), 1);
        h.maximum = steps.maximum;
        h.largeChange = steps.largeChange;
        h.smallChange = steps.smallChange;
        h.value = std::clamp(h.value, 0, h.maximum);
    } else {
        h.shown = false;
        h.value = 0;
    }
    frame_.hRulerLeft = -h.value;
    placeHorizontally();
    publish();
}

void SectionView::pictSpltFrame_Resize() {
    m_subSpltLayout();
    frame_.hRulerFrameWidth = (services_.rows ? services_.rows->frameWidth() : 0) - kSectionRulerSize;
    publish();
}

// Moves the surfaces and the horizontal ruler by the same amount so they stay aligned, then gives
// the focus back to the current canvas.
void SectionView::scrSpltHolz_Change(std::int32_t value) {
    frame_.horizontal.value = value;
    for (SectionRowPlace& r : rows_)
        if (r.shown) r.surfaceLeft = rulerSize_ - value;
    frame_.hRulerLeft = -value;
    publish();
    if (services_.rows && valid(s_.g_objCanvas)) services_.rows->focusSurface(s_.g_objCanvas);
}

// The rows keep their places and the base carrying them moves: value 500 with factor 10 puts its
// top at -5000.
void SectionView::scrSpltVert_Change(std::int32_t value) {
    frame_.vertical.value = value;
    frame_.baseTop = clampToInt32(-static_cast<std::int64_t>(std::nearbyint(double(value) * frame_.verticalFactor)));
    publish();
}

void SectionView::setBaseShown(bool shown) {
    frame_.baseShown = shown;
    publish();
}

void SectionView::setTitle(std::int32_t index, const QString& key) {
    if (!shown(index)) return;
    rows_[at(index)].caption = QStringLiteral(" ") + key;
    publish();
}

void SectionView::resetScroll() {
    scrSpltVert_Change(0);
    scrSpltHolz_Change(0);
}

// A hidden bar counts as unscrolled, whatever value it holds.
void SectionView::alignRuler() { moveSectionRuler(frame_.horizontal.shown ? -frame_.horizontal.value : 0); }

void SectionView::setSectionRulerWidth(std::int32_t width) {
    frame_.hRulerWidth = width;
    publish();
}

void SectionView::moveSectionRuler(std::int32_t left) {
    frame_.hRulerLeft = left;
    publish();
}

void SectionView::setSectionScrollValue(std::int32_t value) { scrSpltHolz_Change(value); }

// The index must be valid and the engine must already stand on this section, since the push
// applies to the engine's current page.
void SectionView::pushSection(std::int32_t index) {
    s_.LabelSize1 = spltHeight_[at(index)];
    if (services_.pushGlobalInfo) services_.pushGlobalInfo();
    if (services_.pushFormInfo) services_.pushFormInfo();
}

// Turning the rulers on visits the shown sections to have each ruler drawn; turning them off just
// restacks the rows. A repeated call with the same setting skips both and only places the rows
// again.
void SectionView::g_subSpltShowRuler(std::int16_t fShow) {
    rulerSize_ = fShow == kShow ? kSectionRulerSize : 0;
    if (ruler_ == 0 && fShow == kShow) {
        // Set before stacking, because stackRows and placeHorizontally derive each row's
        // rulerShown from it.
        ruler_ = kShow;
        frame_.hRulerFrameWidth = (services_.rows ? services_.rows->frameWidth() : 0) - kSectionRulerSize;
        stackRows();
        placeHorizontally();
        publish();
        // Every shown section from the last, the current one visited last so the engine ends on it.
        const std::int32_t current = s_.g_lngCurPage - 1;
        // With sections 0, 1 and 2 shown and 1 current, the order is 2, 0, 1. The current index is
        // read beforehand because the loop itself changes g_lngCurPage.
        std::vector<std::int32_t> order;
        for (std::int32_t i = kViewSections - 1; i >= 0; --i)
            if (shown(i) && i != current) order.push_back(i);
        if (shown(current)) order.push_back(current);
        for (const std::int32_t i : order) {
            const std::int32_t result = engine_.pageChange(i + 1);
            if (result < 0) {
                // The engine stays on another section: pushing now would write this one's
                // height and key into that one.
                critical(engineFailureText(kPageChangeFailed, result));
                continue;
            }
            s_.g_lngCurPage = i + 1;
            if (services_.getFormFileInfo) services_.getFormFileInfo();
            pushSection(i);
            engine_.drawVruler(kRulerBackgroundColor);
            if (services_.rows) services_.rows->refreshRuler(i);
        }
        // The horizontal ruler is shared by the rows, so it is drawn once after the visits.
        engine_.drawHruler(kRulerBackgroundColor);
        if (services_.rows) services_.rows->refreshRuler(kHorizontalRulerIndex);
    } else if (ruler_ == kShow && fShow == 0) {
        ruler_ = 0;
        stackRows();
    }
    ruler_ = fShow;
    frame_.rulersShown = ruler_ == kShow;
    placeHorizontally();
    // Applying the scroll value again moves the surfaces to the new ruler size and publishes the
    // result.
    scrSpltHolz_Change(frame_.horizontal.shown ? frame_.horizontal.value : 0);
}

}  // namespace rpt::designer
