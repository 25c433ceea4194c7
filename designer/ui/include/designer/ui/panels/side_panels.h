// The page panel SSPanelPage (page tree) and the field panel SSPanelField (field list) with their
// title bars and close buttons, laid out in twips whenever they change size, and the highlighting
// of the three panel titles as the keyboard moves between them.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include <QFrame>
#include <QPointer>

#include "designer/core/panels/side_panel_layout.h"
#include "designer/ui/panels/field_panel.h"

class QLabel;
class QTableWidget;
class QToolButton;

namespace rpt::designer {
struct DesignerState;
class PageScroller;
class PageTreeModel;
class ScreenPort;
class TextDialogServices;
}  // namespace rpt::designer

namespace rpt::designer::ui {

class PageTreeView;

// The three titles: a highlighted one takes the selection colour (Highlight), a normal one the
// workspace colour (Dark); both write in the selected-text colour (HighlightedText).
class PanelTitles {
public:
    explicit PanelTitles(const DesignerState& state) : s_(state) {}
    void setTitle(PanelTitle title, QLabel* label);
    void apply(TitleEvent event);
    bool highlighted(PanelTitle title) const;

private:
    void paint(PanelTitle title, bool highlight);

    const DesignerState& s_;
    std::array<QPointer<QLabel>, 3> labels_;
};

// A side panel with a title bar and a close button; the keyboard's moves in and out of the
// controls it watches reach the titles.
class TitledPanel : public QFrame {
    Q_OBJECT
public:
    // Runs when the close button is clicked.
    void setCloseHandler(std::function<void()> close) { onClose_ = std::move(close); }
    QLabel* title() const { return title_; }
    QToolButton* closeButton() const { return close_; }

protected:
    struct Names {
        const char* panel;
        const char* title;
        const char* closeButton;
        PanelTitle which;
    };
    TitledPanel(DesignerState& state, const ScreenPort& screen, PanelTitles& titles, const Names& names,
                const QString& caption, QWidget* parent);
    void watchFocus(QWidget* control, TitleEvent gotFocus, TitleEvent lostFocus);
    bool eventFilter(QObject* watched, QEvent* event) override;
    int twipsPerPixel() const;
    // Places the title bar and the close button from the layout.
    void placeTitle(const WindowRect& title, const WindowRect& closeButton);

    DesignerState& s_;
    const ScreenPort& screen_;
    PanelTitles& titles_;

private:
    struct Watch {
        QPointer<QWidget> control;
        TitleEvent gotFocus, lostFocus;
    };
    QLabel* title_;
    QToolButton* close_;
    std::function<void()> onClose_;
    std::vector<Watch> watched_;
};

// Page panel: the title lblPageTitle holds the close button btnPageEnd; TreeView1 below.
class PagePanel final : public TitledPanel {
    Q_OBJECT
public:
    PagePanel(DesignerState& state, const ScreenPort& screen, PageTreeModel& tree, PageScroller& scroller,
              TextDialogServices* dialogs, PanelTitles& titles, QWidget* parent = nullptr);
    PageTreeView* tree() const { return tree_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    PageTreeView* tree_;
};

// Field panel: title lblFieldTitle, close button btnFieldEnd and the field list spsField (icon
// column, then the name column).
class FieldPanel final : public TitledPanel {
    Q_OBJECT
public:
    FieldPanel(DesignerState& state, const ScreenPort& screen, PanelTitles& titles, QWidget* parent = nullptr);
    // Rebuilds the list after a layout (the field list's own refresh).
    void setRefreshHandler(std::function<void()> refresh) { onRefresh_ = std::move(refresh); }
    QTableWidget* spread() const { return spread_; }
    FieldListTable* table() const { return spread_; }
    // Makes the named field's name cell the active one; "" leaves no name cell active.
    void markField(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    FieldListTable* spread_;
    std::function<void()> onRefresh_;
};

}  // namespace rpt::designer::ui
