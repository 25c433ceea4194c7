// The main window's section view: the frame in the client area beside the canvas frame, the model
// that places its rows, and each row joined to the engine's contexts, the in-place entry and the
// surface events.
#include "designer/ui/shell/main_window.h"

#include "designer/ui/canvas/canvas_pointer_input.h"
#include "designer/ui/canvas/canvas_surface_input.h"

namespace rpt::designer::ui {

namespace {

// The ids the engine keeps as the sections' windows: one past the page form's, by index.
constexpr std::int32_t kFirstSectionWindowId = 2;

}  // namespace

// The order of steps matters here. The frame comes first because the services carry a pointer to
// it, the view takes the services over, and only then can the frame be given the view.
// canvasArea_, client_ and pages_ are used directly, so they must be set before this runs.
void MainWindow::buildSectionView() {
    sectionFrame_ = new SectionFrame(canvasArea_->twipsPerPixel(), client_);
    sectionFrame_->hide();
    SectionViewServices services;
    services.rows = sectionFrame_;
    services.messages = ports_.messages;
    services.screen = ports_.screen;
    services.pageSelector = &pages_->VScrollPage();
    // These callbacks capture only `this` and look up the member when they are called, not when
    // they are made here.
    services.getFormFileInfo = [this] { return formFiles_->GetFormFileInfo(); };
    services.pushGlobalInfo = [this] { enginePush_->PutGlobalInfo(); };
    services.pushFormInfo = [this] { enginePush_->PutFormInfo(); };
    services.setPageList = [this] { pages_->SetPageList(); };
    services.changePage = [this](std::int32_t n) { pages_->ChangePage(n, 0); };
    // canvasWindow_ is assigned only after the view is made, a few lines down, so nothing may ask
    // for a canvas refresh before then.
    services.refreshCanvas = [this] { canvasWindow_->refreshSurface(); };
    sectionView_ = std::make_unique<SectionView>(state_, engine_, std::move(services));
    sectionFrame_->setView(sectionView_.get());
    canvasWindow_ = std::make_unique<SectionCanvasWindow>(*canvasArea_, state_, *sectionFrame_);
    sectionPageViews_.join(&state_, sectionView_.get(), sectionFrame_, ports_.cursor);
}

// Hands the frame the hooks it calls as rows come and go. Whatever rowMade registers under a row's
// index, rowGoing must take out again.
void MainWindow::joinSectionRows() {
    SectionFrame::Hooks hooks;
    // The binder pattern used for rulers and surfaces alike: the image goes to the contexts first,
    // then the context belonging to it is returned.
    hooks.horizontalRuler = [this](QImage* image) {
        contexts_->setHorizontalRuler(true, image);
        return contexts_->horizontalRulerDc(true);
    };
    hooks.rowMade = [this](std::int32_t index, const SectionRowWidgets& row) {
        row.surface->setBinder([this, index](QImage* image) {
            // Row 0 gets window id 2, row 1 gets id 3 and so on, which keeps the ids clear of the
            // page form's.
            contexts_->setSurface(index, image, kFirstSectionWindowId + index);
            return contexts_->surfaceDc(index);
        });
        row.ruler->setBinder([this, index](QImage* image) {
            contexts_->setVerticalRuler(true, index, image);
            return contexts_->verticalRulerDc(true, index);
        });
        textEntryBoxes_->addSection(index, row.surface);
        const ScreenPort* screen = ports_.screen;
        // Static, because the reference to it is handed to input objects that outlive this call.
        static const struct : ScreenPort {
            ScreenMetrics metrics() const override { return {}; }
        } fallback;
        const ScreenPort& metrics = screen ? *screen : fallback;
        // The input objects belong to the surface and go with it.
        new CanvasPointerInput(
            row.surface, metrics,
            {[this, index](std::int16_t b, std::int16_t m, float x, float y) {
                 surfaceEvents_->pictSpltWin_MouseDown(index, b, m, x, y);
             },
             [this, index](std::int16_t b, std::int16_t m, float x, float y) {
                 surfaceEvents_->pictSpltWin_MouseMove(index, b, m, x, y);
             },
             [this, index](std::int16_t b, std::int16_t m, float x, float y) {
                 surfaceEvents_->pictSpltWin_MouseUp(index, b, m, x, y);
                 // The click is raised straight after the button release, so the click handler
                 // runs when the release has already been dealt with.
                 surfaceEvents_->pictSpltWin_Click(index);
             }});
        // Kept by index so that a row's input can be found later. The surface stays the owner, so
        // the entry must not outlast the row.
        sectionInputs_[index] = new CanvasSurfaceInput(
            row.surface, metrics, ports_.cursor,
            {[this, index](std::int16_t code, std::int16_t shift) { surfaceEvents_->pictSpltWin_KeyDown(index, code, shift); },
             [this, index](char16_t key) { surfaceEvents_->pictSpltWin_KeyPress(index, key); },
             [this, index] { surfaceEvents_->pictSpltWin_DblClick(index); },
             [this, index](float x, float y) { surfaceEvents_->pictSpltWin_DragDrop(index, x, y); }});
    };
    // Undoes the registrations of rowMade. The input objects are not deleted here, since they go
    // with the surface.
    hooks.rowGoing = [this](std::int32_t index) {
        textEntryBoxes_->removeSection(index);
        sectionInputs_.erase(index);
    };
    sectionFrame_->setHooks(std::move(hooks));
}

}  // namespace rpt::designer::ui
