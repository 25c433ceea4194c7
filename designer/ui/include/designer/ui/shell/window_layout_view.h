// The main window's client area as the layout places it: the canvas frame, the three side panels,
// the three splitter strips (a sizing cursor over the gap they sit in) and their drag bars, each
// put at its rectangle converted from twips to pixels at the screen's resolution. No toolkit
// splitter is used, so the layout's shares and limits hold as computed.
#pragma once

#include <array>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QRect>

#include "designer/core/shell/settings_store.h"
#include "designer/core/shell/window_layout.h"

class QFrame;
class QMainWindow;
class QWidget;

namespace rpt::designer::ui {

// A rectangle in twips as pixels: each edge and size divided by the twips per pixel and rounded.
QRect PixelsOf(const LayoutRect& twips, int twipsPerPixelX, int twipsPerPixelY);

class WindowLayoutView final : public QObject, public LayoutWindowPort {
    Q_OBJECT
public:
    struct Controls {
        QWidget* frame = nullptr;         // the page form's canvas frame
        QWidget* sectionFrame = nullptr;  // the section view's frame, when there is one
        QWidget* page = nullptr;
        QWidget* field = nullptr;
        QWidget* prop = nullptr;
        std::vector<QWidget*> innerControls;  // hidden while the pass places the panels
    };
    // The strips and bars are made as children of `client`, the window's central widget.
    WindowLayoutView(QMainWindow& window, QWidget& client, int twipsPerPixelX, int twipsPerPixelY);
    void setControls(Controls controls);
    void setLayout(WindowLayout* layout) { layout_ = layout; }

    QWidget* splitterStrip(Splitter which) const { return strips_[index(which)]; }
    QFrame* dragBar(Splitter which) const { return bars_[index(which)]; }

    WindowSizes sizes() const override;
    void resizeWindow(double width, double height) override;
    void place(const MainLayout& layout) override;
    void showFormFrame(bool pageForm) override;
    void setInnerControlsVisible(bool visible) override;
    void setPanelsVisible(PanelFlags shown) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static std::size_t index(Splitter which) { return static_cast<std::size_t>(which); }
    void put(QWidget* widget, const LayoutRect& twips) const;

    QMainWindow& window_;
    QWidget& client_;
    int tppX_, tppY_;
    Controls controls_;
    std::array<QWidget*, 3> strips_{};
    std::array<QFrame*, 3> bars_{};
    WindowLayout* layout_ = nullptr;
};

// The window's placement and the split as the settings store reads and restores them, in twips.
class WindowSettingsGeometry final : public MainWindowGeometry {
public:
    WindowSettingsGeometry(QMainWindow& window, WindowLayout& layout, int twipsPerPixelX, int twipsPerPixelY);
    WindowPlacement placement() const override;
    void setPlacement(const WindowPlacement& placement) override;
    std::int32_t canvasFrameWidth() const override;
    // Moves the vertical splitter to the width.
    void setCanvasFrameWidth(std::int32_t width) override;
    std::int32_t canvasFrameHeight() const override;
    std::int32_t pagePanelHeight() const override;
    // Moves the first horizontal splitter to the height.
    void setPagePanelHeight(std::int32_t height) override;
    bool pagePanelVisible() const override;
    bool propertyPanelVisible() const override;

private:
    QMainWindow& window_;
    WindowLayout& layout_;
    int tppX_, tppY_;
};

}  // namespace rpt::designer::ui
