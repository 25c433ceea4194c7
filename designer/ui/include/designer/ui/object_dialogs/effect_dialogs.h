// The fill effect dialog (frmFillStyle) and the effects dialog (frmShadow) as Qt widgets over their
// headless models, and their openers, registered by name. Both are built afresh at each opening.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <QDialog>
#include <QImage>

#include "designer/core/object_dialogs/fill_style_form.h"
#include "designer/core/object_dialogs/shadow_form.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QToolButton;

namespace rpt::designer {
class DialogRegistry;
}  // namespace rpt::designer

namespace rpt::designer::ui {

struct DialogOpenerParts;

// The sample box and the variant previews as images the engine draws into through device contexts.
// The previews start black: a preview the engine does not paint (no gradient type chosen) stays so.
class FillSampleImages final : public FillSampleSurfaces {
public:
    FillSampleImages(const ScreenPort& screen, QLabel* sample, std::array<QLabel*, 4> previews);
    ~FillSampleImages() override;
    FillSampleImages(const FillSampleImages&) = delete;
    FillSampleImages& operator=(const FillSampleImages&) = delete;

    std::int32_t clearSample() override;
    void refreshSample() override;
    std::int32_t variantDc(int j) override;
    void refreshVariant(int j) override;
    const QImage& sampleImage() const { return sample_; }
    const QImage& variantImage(int j) const { return variants_[static_cast<std::size_t>(j)]; }

private:
    QLabel* sampleLabel_;
    std::array<QLabel*, 4> previewLabels_;
    QImage sample_;
    std::array<QImage, 4> variants_;
    std::int32_t sampleDc_ = 0;
    std::array<std::int32_t, 4> variantDcs_{};
};

class FillStyleView final : public QDialog {
    Q_OBJECT
public:
    FillStyleView(DesignerState& state, SidePanelServices& panels, EngineApi& engine, const ScreenPort& screen,
                  ColorDialogPort& colorDialog, HelpPort& help, QWidget* owner);
    ~FillStyleView() override;
    // Fills the dialog afresh, centred over its owner at the first opening of the run.
    void load();
    const FillStyleForm& model() const { return *form_; }
    const FillSampleImages& samples() const { return *samples_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildGradientTab();
    QWidget* buildTextureTab();
    QWidget* buildPatternTab();
    QWidget* buildImageTab();
    void fillBrushPictures();
    void mirror();

    DesignerState& s_;
    EngineApi& engine_;
    const ScreenPort& screen_;
    QWidget* owner_;
    QTabWidget* tabs_ = nullptr;
    QLabel* sample_ = nullptr;
    std::array<QLabel*, 4> previews_{};
    std::array<QFrame*, 4> variantPanels_{};
    std::unique_ptr<FillSampleImages> samples_;
    std::unique_ptr<FillStyleForm> form_;
    QWidget* colorFrame_ = nullptr;
    QWidget* styleFrame_ = nullptr;
    QWidget* variantFrame_ = nullptr;
    QButtonGroup* colorOptions_ = nullptr;
    std::array<QLabel*, 2> colorLabels_{};
    std::array<QFrame*, 2> gradientPanels_{};
    std::array<QPushButton*, 2> gradientButtons_{};
    QScrollBar* shadeBar_ = nullptr;
    std::array<QLabel*, 2> shadeLabels_{};
    QButtonGroup* gradientTypes_ = nullptr;
    QListWidget* textures_ = nullptr;
    std::array<QLabel*, 3> textureNames_{};
    std::array<QScrollBar*, 3> textureBars_{};
    std::array<QLabel*, 3> textureValues_{};
    std::array<QPushButton*, kStockBrushCount> stockBrushes_{};
    std::array<QPushButton*, kCustomBrushCount> customBrushes_{};
    QWidget* customFrame_ = nullptr;
    std::array<QFrame*, 2> patternPanels_{};
    QCheckBox* imageBox_ = nullptr;
    bool activated_ = false;
    bool mirroring_ = false;
};

class ShadowView final : public QDialog {
    Q_OBJECT
public:
    ShadowView(DesignerState& state, SidePanelServices& panels, ColorDialogPort& colorDialog, HelpPort& help,
               const ScreenPort& screen, QWidget* owner);
    void load();
    const ShadowForm& model() const { return form_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildShadowFrame();
    QWidget* buildFadeOutFrame();
    QWidget* buildSoftEdgeFrame();
    // A frame headed by the check box that switches its effect; its holder.
    QWidget* headedFrame(int index, QCheckBox*& box, const QString& caption, const QString& boxName,
                         const QString& frameName, void (ShadowForm::*click)(bool));
    QScrollBar* addBar(int bar, const QString& name, const QString& labelName);
    void mirror();

    DesignerState& s_;
    ShadowForm form_;
    const ScreenPort& screen_;
    QWidget* owner_;
    QTabWidget* tabs_ = nullptr;
    QCheckBox* shadowBox_ = nullptr;
    QCheckBox* fadeOutBox_ = nullptr;
    QCheckBox* softEdgeBox_ = nullptr;
    std::array<QFrame*, 3> frames_{};
    std::array<QToolButton*, kShadowTypeCount> shapes_{};
    std::array<QToolButton*, kFadeDirectionCount> directions_{};
    std::array<QScrollBar*, kShadowBarCount> bars_{};
    std::array<QLabel*, kShadowBarCount> values_{};
    std::array<QLabel*, 8> shadowLabels_{};
    std::array<QLabel*, 5> fadeLabels_{};
    std::array<QLabel*, 2> softLabels_{};
    QFrame* shadowColor_ = nullptr;
    QPushButton* shadowColorButton_ = nullptr;
    std::array<QFrame*, 2> colors3D_{};
    std::array<QPushButton*, 2> color3DButtons_{};
    std::array<QRadioButton*, 2> colorOptions_{};
    QFrame* softEdgeColor_ = nullptr;
    QPushButton* softEdgeColorButton_ = nullptr;
    bool mirroring_ = false;
};

// Registers "frmFillStyle" and "frmShadow" when the parts hold the state, the engine, the side
// panels and the colour dialog and help ports.
void registerEffectDialogs(DialogRegistry& registry, const DialogOpenerParts& parts);

}  // namespace rpt::designer::ui
