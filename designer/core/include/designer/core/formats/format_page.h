// The edit-format page of the text dialog and the edit-format frame of the grid dialog, without
// widgets: the format values with the handlers of their controls, the count boxes with their spins
// and key filter, and the free-text box whose keys are checked and read back into the controls.
#pragma once

#include <cstdint>
#include <functional>

#include <QString>

#include "designer/core/formats/edit_formats.h"

namespace rpt::designer {

class BeepPort;
class ClipboardPort;

enum class CountBox { kIntegerDigits, kDecimals, kTextColumns };
enum class SpinArrow { kDown, kUp };

// A text box's selection; a caret alone is a selection of length 0.
struct TextSelection {
    qsizetype start = 0;
    qsizetype length = 0;
};

// Key codes the free-text box treats apart.
inline constexpr char16_t kKeyCopy = 3;
inline constexpr char16_t kKeyBackspace = 8;
inline constexpr char16_t kKeyPaste = 22;
inline constexpr char16_t kKeyCut = 24;
inline constexpr int kKeyCodeDelete = 46;

class FormatPage {
public:
    // The clipboard may be absent; a paste then inserts nothing.
    FormatPage(FormatVariant variant, BeepPort& beep, ClipboardPort* clipboard);

    // Called with the trimmed text of the grid dialog's format box on each change and key release:
    // the shown column's stored format.
    std::function<void(const QString&)> storeColumnFormat;

    // While off, nothing rebuilds the format text (a typed or stored text is being read back).
    bool m_blnBuildFormat = true;

    FormatVariant variant() const { return variant_; }
    const FormatValues& values() const { return values_; }
    const QString& formatText() const { return formatText_; }
    const QString& countText(CountBox box) const;
    // Which kind's controls are shown (the chosen kind; nothing chosen shows date and time).
    int shownKind() const;

    // Handlers of the controls; each rebuilds the format text when the switch is on.
    void chooseKind(int kind);
    void setBlankFill(bool on);
    void setComma(bool on);
    void setZeroHide(bool on);
    void setLeadingZeros(bool on);  // zero hide is enabled exactly when leading zeros is off
    void setDatePart(bool on);      // the date choices follow it
    void setTimePart(bool on);
    void chooseDate(int index);
    void chooseTime(int index);
    void setCountText(CountBox box, const QString& text);
    void spin(CountBox box, SpinArrow arrow);
    // The count boxes' key filter: whether the key reaches the box.
    bool countKeyPress(CountBox box, std::int16_t key) const;
    // The highest count the box's up arrow gives.
    std::int32_t spinLimit(CountBox box) const;

    // The free-text box. A key press answers whether the key reaches the box (a refused key has
    // beeped); an accepted key's text is read back into the controls and becomes the format text.
    bool formatKeyPress(char16_t key, TextSelection selection);
    // Key down: the grid dialog reads back what Delete leaves, unchecked.
    void formatKeyDown(int keyCode, TextSelection selection);
    // The box's text as it now stands (after any key, or set by the program).
    void formatTextChanged(const QString& text);
    void formatKeyUp();
    // Shows a stored format: the text goes into the box and is read into the controls, unrebuilt.
    void showFormat(const QString& format);

private:
    void rebuild();
    void readBack(const QString& text);
    void setFormatText(const QString& text);
    QString& countRef(CountBox box);

    FormatVariant variant_;
    BeepPort& beep_;
    ClipboardPort* clipboard_;
    FormatValues values_;
    QString formatText_;
};

}  // namespace rpt::designer
