// The colour chooser (frmColor) without its widgets: 30 palette swatches and six user colours. A
// left click applies the colour to the current fore or back colour (g_intColorTarget) and to the
// selection, and the window hides; a right click defines a user colour through the colour dialog.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <QString>

namespace rpt::designer {

struct DesignerState;
class SidePanelServices;
class ColorDialogPort;

inline const QString kColorChooserName = QStringLiteral("frmColor");

inline constexpr int kSwatchCount = 30, kSwatchColumns = 6, kUserColorCount = 6;
inline constexpr int kFirstSwatchEntry = 2;  // swatch k shows palette entry k + 2

// Layout in twips: the window, the swatches' grid, the user colours' row and the separating line.
inline constexpr double kColorChooserWidth = 2010, kColorChooserHeight = 2722.5;
inline constexpr std::int32_t kSwatchSize = 255, kSwatchPitch = 315, kSwatchMargin = 60;
inline constexpr double kUserColorTop = 1792.5;
inline constexpr std::int32_t kSeparatorY = 1680;
inline constexpr std::uint32_t kColorChooserBack = 164 | 164 << 8 | 164 << 16;

// A stored colour as RGB: only its low 24 bits.
constexpr std::uint32_t ToRgb(std::int32_t stored) { return static_cast<std::uint32_t>(stored) & 0xFFFFFFu; }

// The fore- and back-colour rows of the property panel (txtPropPup and txtPropPupColor, items 1
// and 2): the sample's text colour and the value text ("&H000000FF&").
class PropertyColorRows {
public:
    virtual ~PropertyColorRows() = default;
    virtual void setColorRow(int item, std::uint32_t color, const QString& text) = 0;
};

class ColorChooser {
public:
    ColorChooser(DesignerState& state, SidePanelServices& panels, PropertyColorRows& rows, ColorDialogPort& colorDialog);

    std::uint32_t swatchColor(int k) const;
    std::uint32_t userColor(int i) const;

    // Applies swatch k or user colour i; true when the window hides (a valid index).
    bool clickSwatch(int k);
    bool clickUserColor(int i);
    // Right button on user colour i: the colour dialog on it; the chosen colour, nullopt when the
    // dialog was cancelled (nothing changes then). Nothing is applied.
    std::optional<std::uint32_t> defineUserColor(int i);

private:
    void apply(std::uint32_t color);

    DesignerState& s_;
    SidePanelServices& panels_;
    PropertyColorRows& rows_;
    ColorDialogPort& colorDialog_;
};

// Recolours swatch k (palette entry k + 2) through the colour dialog; the chosen colour, nullopt
// when cancelled or k is no swatch.
std::optional<std::uint32_t> ChoosePaletteColor(DesignerState& s, ColorDialogPort& colorDialog, int k);

// The system colour dialog started on `initial`, with the user colours as its custom colours: the
// chosen colour (RGB), nullopt when cancelled.
std::optional<std::uint32_t> AskColor(const DesignerState& s, ColorDialogPort& colorDialog, std::uint32_t initial);

}  // namespace rpt::designer
