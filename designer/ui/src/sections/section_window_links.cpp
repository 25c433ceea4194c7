/*
 * Passes section calls on to whatever can receive them: SectionPageViews to the view, frame and
 * cursor port given by join, doing nothing while these are null, and SectionCanvasWindow to the
 * current section's surface or to the page area, chosen by g_lngStaticForm.
 */
#include "designer/ui/sections/section_window_links.h"

#include "designer/core/common/ports.h"
#include "designer/core/sections/section_view.h"
#include "designer/core/state/designer_state.h"
#include "designer/ui/sections/section_frame.h"

namespace rpt::designer::ui {

// Keeps plain pointers and owns none of them; joining nulls before the targets are destroyed turns
// the calls into no-ops.
void SectionPageViews::join(DesignerState* state, SectionView* view, SectionFrame* frame, CursorPort* cursor) {
    s_ = state;
    view_ = view;
    frame_ = frame;
    cursor_ = cursor;
}

void SectionPageViews::setCanvasPointer(PointerShape shape) {
    if (cursor_) cursor_->setPointer(shape);
}

void SectionPageViews::resetSectionScroll() {
    if (view_) view_->resetScroll();
}

void SectionPageViews::setSectionBaseVisible(bool visible) {
    if (view_) view_->setBaseShown(visible);
}

void SectionPageViews::alignSectionRuler() {
    if (view_) view_->alignRuler();
}

void SectionPageViews::setSectionTitle(std::int32_t index, const QString& title) {
    if (view_) view_->setTitle(index, title);
}

void SectionPageViews::repaintSurface() {
    if (!frame_ || !s_) return;
    // repaint draws at once, unlike the update in SectionCanvasWindow::refreshSurface, which waits
    // for the event loop.
    if (const SectionRowWidgets* row = frame_->rowWidgets(s_->g_objCanvas)) row->surface->repaint();
}

bool SectionCanvasWindow::sectionForm() const { return s_.g_lngStaticForm == 0; }

void SectionCanvasWindow::refreshSurface() {
    if (!sectionForm()) {
        area_.refreshSurface();
        return;
    }
    if (const SectionRowWidgets* row = frame_.rowWidgets(s_.g_objCanvas)) row->surface->update();
}

void SectionCanvasWindow::focusSurface() {
    if (!sectionForm()) {
        area_.focusSurface();
        return;
    }
    frame_.focusSurface(s_.g_objCanvas);
}

}  // namespace rpt::designer::ui
