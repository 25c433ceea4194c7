// SSPanelProp, the property panel: its title and close button, the field-name list ComboFieldName,
// and the rows surface PictProp in its clipping frame pictPropFrame with the scroll bar scrProp.
// The rows are the controls of the row catalogue, placed and filled by the refresh
// g_subSetParamWindow from the edit state and the current attributes. The refresh's own selections
// never reach the row handlers: g_intToolSuppress is -1 while it runs. The panel is also the cells
// the default properties (ShowDefaultProperties) are written into.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <QFrame>
#include <QPointer>

#include "designer/core/panels/default_properties.h"
#include "designer/core/panels/property_rows.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QToolButton;

namespace rpt::designer {
struct DesignerState;
class ScreenPort;
}  // namespace rpt::designer

namespace rpt::designer::ui {

class PanelTitles;

// The neighbours the refresh reaches; an empty one is skipped.
struct PropertyPanelHooks {
    // Marks the field of that name in the field panel's list ("" marks none).
    std::function<void(const QString&)> selectFieldInSpread;
    // Repaints the fill sample pictFillPattern with the current fill.
    std::function<void()> drawFillSampleBox;
};

class PropertyPanel final : public QFrame, public DefaultPropertyCells {
    Q_OBJECT
public:
    PropertyPanel(DesignerState& state, const ScreenPort& screen, PropertyPanelHooks hooks, QWidget* parent = nullptr);
    ~PropertyPanel() override;

    // Creates the rows the design lacks (every element but 0), hidden.
    void LoadPropertyRows();
    // Label captions, the fixed choices and the swatch captions.
    void InitPropertyPanel();
    void ShowPropertyRows(bool visible);
    void g_subSetParamWindow();
    // The fill sample's painter, for the refresh and the default properties.
    void setFillSampleDrawer(std::function<void()> draw) { hooks_.drawFillSampleBox = std::move(draw); }

    // DefaultPropertyCells.
    std::int32_t fontEntries() const override;
    void writeRow(const PropertyRow& row, const RowValue& value) override { writeValue(row, value); }
    void writeColour(int row, std::int32_t colour, const QString& text) override;
    void drawFillSample() override;

    // A user's choice in a List or Bool row's list (kind, row, entry); never called for the
    // program's own selections.
    void setChoiceHandler(std::function<void(RowKind, int, int)> handler) { onChoice_ = std::move(handler); }
    // Runs when the panel starts to go away, before its controls do (for whoever watches them).
    void setTeardownHandler(std::function<void()> handler) { onTeardown_ = std::move(handler); }
    // The panel's title joins the titles that follow the keyboard; the field-name list reports to them.
    void attachTitles(PanelTitles& titles);

    // The controls, for the row editing and the tests; nullptr for a row not created yet.
    QLabel* title() const { return title_; }
    QToolButton* closeButton() const { return close_; }
    QComboBox* fieldNames() const { return fieldNames_; }
    QWidget* rowsFrame() const { return frame_; }
    QWidget* rowsSurface() const { return surface_; }
    QScrollBar* scrollBar() const { return scroll_; }
    QLabel* rowLabel(RowKind kind, int index) const;
    // The value cell: a 3-D panel (List, Bool, Pup), a text box (Num, Text) or the fill sample (Pup 3).
    QWidget* rowValue(RowKind kind, int index) const;
    QComboBox* rowList(RowKind kind, int index) const;
    QToolButton* rowButton(int index) const;
    QLabel* colourText(int index) const;  // rows 1 and 2
    PanelTitles* titles() const { return titles_; }
    // The surface's geometry last given, in twips.
    PropertyGeometry geometry() const { return geometry_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QPointer<QLabel> label;
        QPointer<QWidget> value;
        QPointer<QComboBox> list;
    };
    Row& row(RowKind kind, int index);
    const Row* findRow(RowKind kind, int index) const;
    void createRow(RowKind kind, int index);
    void placeRow(const PropertyRow& r, std::int32_t top);
    void writeValue(const PropertyRow& r, const RowValue& value);
    int twipsPerPixel() const;

    DesignerState& s_;
    const ScreenPort& screen_;
    PropertyPanelHooks hooks_;
    PanelTitles* titles_ = nullptr;
    std::function<void(RowKind, int, int)> onChoice_;
    std::function<void()> onTeardown_;
    PropertyGeometry geometry_;
    RowValueContext context_;

    QLabel* title_;
    QToolButton* close_;
    QComboBox* fieldNames_;
    QWidget* frame_;
    QWidget* surface_;
    QScrollBar* scroll_;
    std::array<std::vector<Row>, 5> rows_;  // by RowKind
    std::array<QPointer<QToolButton>, 5> buttons_;
    std::array<QPointer<QLabel>, 3> colourTexts_;
};

}  // namespace rpt::designer::ui
