/*
 * Turns a click on a swatch or user colour into the new foreground or background colour, and lets
 * the colour dialog redefine palette entries and user colours. A click passes a range check and a
 * lookup and ends in apply, which writes the state, then the selected objects, then the property
 * row. Redefining goes through AskColor and only stores the answer in the state, without applying
 * it to anything. An index outside its range or a cancelled dialog leaves the state untouched.
 */
#include "designer/core/object_dialogs/color_chooser.h"

#include "designer/core/common/neighbours.h"
#include "designer/core/common/numbers.h"
#include "designer/core/common/ports.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

namespace {

constexpr std::int32_t kAttrForeColor = 2, kAttrBackColor = 3;
constexpr int kForeRow = 1, kBackRow = 2;

bool isSwatch(int k) { return k >= 0 && k < kSwatchCount; }
bool isUserColor(int i) { return i >= 0 && i < kUserColorCount; }

// The colour dialog's 16 custom colours: the six user colours first, the rest white.
std::array<std::uint32_t, 16> customColors(const DesignerState& s) {
    std::array<std::uint32_t, 16> custom;
    custom.fill(0xFFFFFF);
    for (int i = 0; i < kUserColorCount; ++i)
        custom[static_cast<std::size_t>(i)] = ToRgb(s.g_lngUserColor[static_cast<std::size_t>(i)]);
    return custom;
}

}  // namespace

std::optional<std::uint32_t> AskColor(const DesignerState& s, ColorDialogPort& colorDialog, std::uint32_t initial) {
    std::array<std::uint32_t, 16> custom = customColors(s);
    const std::optional<std::uint32_t> chosen = colorDialog.chooseColor(initial, custom);
    if (!chosen) return std::nullopt;
    // Keeps the low 24 bits, so 0xFF123456 comes back as 0x123456 and the callers' cast to a
    // signed 32-bit value cannot turn negative.
    return *chosen & 0xFFFFFFu;
}

ColorChooser::ColorChooser(DesignerState& state, SidePanelServices& panels, PropertyColorRows& rows,
                           ColorDialogPort& colorDialog)
    : s_(state), panels_(panels), rows_(rows), colorDialog_(colorDialog) {}

std::uint32_t ColorChooser::swatchColor(int k) const {
    return isSwatch(k) ? ToRgb(s_.g_lngColorPalette[static_cast<std::size_t>(k + kFirstSwatchEntry)]) : 0;
}

std::uint32_t ColorChooser::userColor(int i) const {
    return isUserColor(i) ? ToRgb(s_.g_lngUserColor[static_cast<std::size_t>(i)]) : 0;
}

bool ColorChooser::clickSwatch(int k) {
    if (!isSwatch(k)) return false;
    apply(swatchColor(k));
    return true;
}

bool ColorChooser::clickUserColor(int i) {
    if (!isUserColor(i)) return false;
    apply(userColor(i));
    return true;
}

void ColorChooser::apply(std::uint32_t color) {
    s_.g_lngModified = 1;
    const auto value = static_cast<std::int32_t>(color);
    // Only -1 means the foreground; any other target means the background. The one flag steers the
    // state field, the attribute code and the property row, so the three stay in step.
    const bool fore = s_.g_intColorTarget == -1;
    (fore ? s_.g_lngForeColor.ForeColor : s_.g_lngForeColor.BackColor) = value;
    panels_.ChangeSelectedAttributes(fore ? kAttrForeColor : kAttrBackColor, value);
    rows_.setColorRow(fore ? kForeRow : kBackRow, color, ColorText(color));
}

std::optional<std::uint32_t> ColorChooser::defineUserColor(int i) {
    if (!isUserColor(i)) return std::nullopt;
    const std::optional<std::uint32_t> chosen = AskColor(s_, colorDialog_, userColor(i));
    if (chosen) s_.g_lngUserColor[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(*chosen);
    return chosen;
}

std::optional<std::uint32_t> ChoosePaletteColor(DesignerState& s, ColorDialogPort& colorDialog, int k) {
    if (!isSwatch(k)) return std::nullopt;
    // The reference serves both as the dialog's initial colour and as the place the answer goes,
    // so a cancel leaves the entry as it was.
    auto& entry = s.g_lngColorPalette[static_cast<std::size_t>(k + kFirstSwatchEntry)];
    const std::optional<std::uint32_t> chosen = AskColor(s, colorDialog, ToRgb(entry));
    if (chosen) entry = static_cast<std::int32_t>(*chosen);
    return chosen;
}

}  // namespace rpt::designer
