// The chart dialog (graphForm) and its data grid (gdataForm) as Qt widgets over the headless chart
// dialog model, and their opener, registered by name.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include <QDialog>
#include <QPointer>

#include "designer/core/charts/graph_form.h"
#include "designer/ui/engine/image_contexts.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTableWidget;

namespace rpt::designer {
class DialogRegistry;
class ScreenPort;
}  // namespace rpt::designer

namespace rpt::designer::ui {

struct DialogOpenerParts;
class GraphDataView;

// graphForm: mirrors the model's controls; programmatic changes run no handler.
class GraphFormView final : public QDialog {
    Q_OBJECT
public:
    GraphFormView(DesignerState& state, GraphFormServices services, const ScreenPort* screen, QWidget* owner);
    ~GraphFormView() override;
    // SetGraphFormValues without the showing: false (after its message) when the chart cannot be shown.
    bool load();
    GraphForm& model() { return form_; }
    // The data grid, loaded at its first showing and then only hidden.
    GraphDataView* dataView() const { return data_; }

private:
    QWidget* buildWholeTab();
    QWidget* buildValueAxisTab();
    QWidget* buildItemTab();
    QWidget* buildSeriesTab();
    QGridLayout* axisBoxes(int axis, QComboBox*& font, QComboBox*& size);
    void mirror();
    void showData();
    // The services with the sample painting of this dialog's wall and floor boxes.
    GraphFormServices withSamplePainting(GraphFormServices services);
    // Draw3DColorSample: pictColor(target) cleared, then the working table's fill painted over it.
    void drawSample(int target);
    // A change of the model's controls from a widget, then the widgets again.
    void act(const std::function<void()>& action);

    DesignerState& s_;
    EngineApi* engine_;
    GraphForm form_;
    const ScreenPort* screen_;
    QWidget* owner_;
    bool mirroring_ = false;
    QPointer<GraphDataView> data_;

    QButtonGroup* kinds_ = nullptr;     // OptionShubetu
    QButtonGroup* types_ = nullptr;     // OptionGraphType 1..10
    QLabel* lblQuery_ = nullptr;
    QPlainTextEdit* txtQuery_ = nullptr;
    QPushButton* commandData_ = nullptr;
    QCheckBox* legend_ = nullptr;
    std::array<QWidget*, 6> colors3D_{};  // lblColor, pictColor, btn3DColor of the wall, then the floor
    std::array<QLabel*, 2> sampleBoxes_{};  // pictColor of the wall and the floor
    std::array<PaintedSample, 2> samples_;
    std::array<QLineEdit*, 2> min_{}, max_{}, step_{}, unit_{};
    std::array<QComboBox*, 2> scaleColor_{};
    QComboBox *valueFont_ = nullptr, *valueSize_ = nullptr;
    QGroupBox *itemFrame_ = nullptr, *seriesFrame_ = nullptr, *scatterFrame_ = nullptr, *xFrame_ = nullptr;
    QScrollBar *itemCount_ = nullptr, *itemNo_ = nullptr, *seriesCount_ = nullptr, *seriesNo_ = nullptr,
               *scatterCount_ = nullptr;
    QLabel *itemCountLabel_ = nullptr, *itemNoLabel_ = nullptr, *seriesCountLabel_ = nullptr,
           *seriesNoLabel_ = nullptr, *scatterCountLabel_ = nullptr;
    QLineEdit *itemName_ = nullptr, *seriesName_ = nullptr;
    QComboBox *itemFont_ = nullptr, *itemSize_ = nullptr, *itemColor_ = nullptr;
    QComboBox *seriesFont_ = nullptr, *seriesSize_ = nullptr, *seriesFill_ = nullptr, *seriesLine_ = nullptr,
              *seriesPoint_ = nullptr;
    std::array<QComboBox*, 3> seriesColor_{};
    QComboBox *xFont_ = nullptr, *xSize_ = nullptr, *scatterPoint_ = nullptr, *scatterColor_ = nullptr;
};

// gdataForm: the fixed values in a grid; 更新 stores them and applies the chart, 閉じる hides.
class GraphDataView final : public QDialog {
    Q_OBJECT
public:
    GraphDataView(GraphForm& form, QWidget* parent);
    // Sets the grid up afresh from the chart dialog's controls.
    void setUp();
    QTableWidget* grid() const { return grid_; }
    // 更新: every cell into the value arrays, then the chart applied; the active cell is kept.
    bool update();

private:
    GraphForm& form_;
    GraphDataGrid data_;
    QTableWidget* grid_ = nullptr;
    QLabel *items_ = nullptr, *series_ = nullptr;
};

// Registers "graphForm" (filler and opener: SetGraphFormValues with the placement the caller asked
// for, shown modally) when the parts hold the state, the engine and the field-name operations.
void registerGraphForms(DialogRegistry& registry, const DialogOpenerParts& parts);

}  // namespace rpt::designer::ui
