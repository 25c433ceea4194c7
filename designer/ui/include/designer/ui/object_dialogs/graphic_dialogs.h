// The line and shape dialog (lwform) and the colour chooser (frmColor) as Qt widgets over their
// headless models, and their openers, registered by name.
#pragma once

#include <array>
#include <cstdint>

#include <QDialog>
#include <QPointer>

#include "designer/core/common/placement.h"
#include "designer/core/object_dialogs/color_chooser.h"
#include "designer/core/object_dialogs/line_form.h"

class QAbstractButton;
class QButtonGroup;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;
class QTabWidget;

namespace rpt::designer {
class DialogRegistry;
class ScreenPort;
class ColorDialogPort;
}  // namespace rpt::designer

namespace rpt::designer::ui {

// lwform: mirrors the model's controls; programmatic changes run no handler.
class LineFormView final : public QDialog {
    Q_OBJECT
public:
    LineFormView(DesignerState& state, SidePanelServices& panels, HelpPort& help, const ScreenPort& screen,
                 QWidget* mainWindow);
    // Fills the dialog afresh, centred over the main window at the first opening of the run.
    void load();
    const LineForm& model() const { return form_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildKindTab();
    QWidget* buildEndsTab();
    QWidget* buildRoundTab();
    void mirror();

    DesignerState& s_;
    LineForm form_;
    const ScreenPort& screen_;
    QWidget* mainWindow_;
    QTabWidget* tabs_ = nullptr;
    QButtonGroup* kinds_ = nullptr;
    QButtonGroup* units_ = nullptr;
    std::array<QScrollBar*, 2> widthBars_{};
    std::array<QLabel*, 2> widthLabels_{};
    QWidget* capFrame_ = nullptr;
    QWidget* joinFrame_ = nullptr;
    QButtonGroup* caps_ = nullptr;
    QButtonGroup* joins_ = nullptr;
    QButtonGroup* roundOptions_ = nullptr;
    QScrollBar* roundBar_ = nullptr;
    QLabel* roundLabel_ = nullptr;
    QPushButton* roundButton_ = nullptr;
    std::array<QFrame*, 4> corners_{};
    bool mirroring_ = false;
};

// frmColor: 30 swatches and six user colours, each a bevelled panel that sinks while pressed.
class ColorChooserView final : public QDialog {
    Q_OBJECT
public:
    ColorChooserView(DesignerState& state, SidePanelServices& panels, PropertyColorRows& rows,
                     ColorDialogPort& colorDialog, const ScreenPort& screen, QWidget* parent = nullptr);
    // Repaints every panel from the palette and the user colours.
    void loadColors();
    QFrame* swatch(int k) const { return swatches_[static_cast<std::size_t>(k)]; }
    QFrame* userPanel(int i) const { return userPanels_[static_cast<std::size_t>(i)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QFrame* makePanel(double leftTwips, double topTwips);

    ColorChooser chooser_;
    const ScreenPort& screen_;
    std::array<QFrame*, kSwatchCount> swatches_{};
    std::array<QFrame*, kUserColorCount> userPanels_{};
};

class PropertyPanel;

// The property panel's colour rows: the sample txtPropPup (row Pup 1 or 2) takes the colour as its
// text colour, txtPropPupColor the colour's text.
class PanelColorRows final : public PropertyColorRows {
public:
    explicit PanelColorRows(PropertyPanel& panel) : panel_(panel) {}
    void setColorRow(int item, std::uint32_t color, const QString& text) override;

private:
    PropertyPanel& panel_;
};

// Paints a panel's back and text colour (RGB, red in the low byte).
void SetPanelColor(QWidget* panel, std::uint32_t rgb);
std::uint32_t PanelColor(const QWidget* panel);

// The openers of both dialogs. The line dialog is built afresh at each showing; the colour chooser
// stays loaded while hidden and is built again after its close box unloaded it.
class GraphicDialogs {
public:
    GraphicDialogs(DesignerState& state, SidePanelServices& panels, PropertyColorRows& rows, ColorDialogPort& colorDialog,
                   HelpPort& help, const ScreenPort& screen, QWidget* mainWindow);
    // Registers "lwform" and "frmColor".
    void registerIn(DialogRegistry& registry);
    void showLineForm();
    void showColorChooser();
    // Recolours swatch k through the colour dialog, also on a loaded chooser.
    void choosePaletteColor(int k);
    // The loaded colour chooser, null when it is not loaded; loads it when asked to.
    ColorChooserView* colorChooser(bool load = false);

private:
    DesignerState& s_;
    SidePanelServices& panels_;
    PropertyColorRows& rows_;
    ColorDialogPort& colorDialog_;
    HelpPort& help_;
    const ScreenPort& screen_;
    QWidget* mainWindow_;
    QPointer<ColorChooserView> chooser_;
};

}  // namespace rpt::designer::ui
