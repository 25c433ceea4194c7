// The section view's widgets: the frame pictSpltFrame with its base of rows, the scroll bars, the
// horizontal ruler and the corner square. Each row is a drag strip, a title with a close button,
// the section's surface with its vertical ruler, and a splitter. The core's SectionView decides
// what stands where; this widget places it, converting twips to pixels, and hands the scroll
// bars' and the frame's events back.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include <QWidget>

#include "designer/core/sections/section_view.h"
#include "designer/ui/canvas/canvas_area.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace rpt::designer::ui {

// One row's widgets.
struct SectionRowWidgets {
    QWidget* strip = nullptr;       // pictLblSpltWin
    QLabel* title = nullptr;        // lblSpltWin
    QPushButton* close = nullptr;   // btnSpltEnd
    DrawingSurface* surface = nullptr;          // pictSpltWin
    RetainedImageWidget* ruler = nullptr;       // pictSpltVruler
    QWidget* splitter = nullptr;    // imgSplt
};

class SectionFrame final : public QWidget, public SectionRowsPort {
    Q_OBJECT
public:
    // What the window adds to a row: contexts bound to its images, entry boxes on its surface, the
    // surface's input. rowMade runs once the widgets exist (row 0 with the frame), rowGoing before
    // a row's widgets are destroyed.
    struct Hooks {
        std::function<void(std::int32_t index, const SectionRowWidgets& row)> rowMade;
        std::function<void(std::int32_t index)> rowGoing;
        ImageBinder horizontalRuler;
    };

    SectionFrame(int twipsPerPixel, QWidget* parent);
    ~SectionFrame() override;

    // The view the scroll bars and the frame's resize report to.
    void setView(SectionView* view) { view_ = view; }
    // Row 0's widgets are made here, so its hook runs at once.
    void setHooks(Hooks hooks);

    QWidget* base() const { return base_; }
    const SectionRowWidgets* rowWidgets(std::int32_t index) const;
    RetainedImageWidget* horizontalRuler() const { return hRuler_; }
    QWidget* horizontalRulerFrame() const { return hRulerFrame_; }
    QWidget* corner() const { return corner_; }
    QWidget* dragBar() const { return dragBar_; }
    QScrollBar* verticalBar() const { return vBar_; }
    QScrollBar* horizontalBar() const { return hBar_; }
    int twipsPerPixel() const { return tpp_; }

    // SectionRowsPort
    std::int32_t frameWidth() const override;
    std::int32_t frameHeight() const override;
    void createRow(std::int32_t index) override;
    void destroyRow(std::int32_t index) override;
    void placeRow(std::int32_t index, const SectionRowPlace& place) override;
    void placeFrame(const SectionFramePlace& place) override;
    void refreshRuler(std::int32_t index) override;
    void focusSurface(std::int32_t index) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The strips' and splitters' mouse events go to the view.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int px(std::int32_t twips) const;
    SectionRowWidgets makeRow(std::int32_t index);
    void hideRow(const SectionRowWidgets& row);

    int tpp_;
    SectionView* view_ = nullptr;
    Hooks hooks_;
    QWidget* base_;
    QWidget* hRulerFrame_;
    RetainedImageWidget* hRuler_;
    QWidget* corner_;
    QWidget* dragBar_;
    QScrollBar* vBar_;
    QScrollBar* hBar_;
    std::array<SectionRowWidgets, kViewSections> rows_{};
};

}  // namespace rpt::designer::ui
