// Editing through the property panel's rows, without widgets: a choice in a List or Bool row, the
// toggle of a Bool row, and the number rows with their pending marks. Each commit writes one
// current attribute (what the next new object takes) and then applies it to the selection through
// ChangeSelectedAttributes; the panel's widgets only report the user's gestures and show the
// captions and texts these routines hand back.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QString>

namespace rpt::designer {

struct DesignerState;
class CanvasServices;
class EngineApi;
class MessagesPort;
class ScreenPort;
class SidePanelServices;

struct RowEditServices {
    SidePanelServices* panels = nullptr;    // ChangeSelectedAttributes, g_subSetParamWindow
    EngineApi* engine = nullptr;            // an image's background mode, the canvas clip
    CanvasServices* canvas = nullptr;       // redraws, section heights
    const ScreenPort* screen = nullptr;     // with the canvas: the redraw of a dirty rectangle
    MessagesPort* messages = nullptr;       // a refused number
    std::function<void(bool)> toolbarEdit;  // m_subActiveToolbarEnable: the toolbar's edit items
};

// A caption a commit writes into a List row's value cell (rows 5, 6 and 7).
struct RowCaptionWrite {
    int row = 0;
    QString text;
    bool operator==(const RowCaptionWrite&) const = default;
};

// A choice of entry `entry` (text `entryText`) in List row `row`. Nothing happens on a read-only
// form, while the program selects entries (g_intToolSuppress -1), for no entry, or for an entry a
// row does not have. Returns the captions to write.
std::vector<RowCaptionWrite> CommitListRow(DesignerState& s, const RowEditServices& services, int row, int entry,
                                      const QString& entryText);
// A choice in Bool row `row`: entry 0 "True", 1 "False".
void CommitBoolRow(DesignerState& s, const RowEditServices& services, int row, int entry);
// Flips Bool row `row` without its list, applies it and refreshes the panel.
void ToggleBoolRow(DesignerState& s, const RowEditServices& services, int row);

// The selected image stored again with its info string rebuilt from the current attributes (the
// background mode row of an image). A refused store puts the object's own mode back and reports it.
void StoreImageBackMode(DesignerState& s, const RowEditServices& services, std::int32_t previousBackMode);
// The info text of the current image: name, mode, resolution and the file or the query.
QString ImageInfoString(const DesignerState& s);

// Number rows 0..8 ------------------------------------------------------------------------------------

inline constexpr int kNumberRowCount = 9;
inline constexpr int kSectionHeightRow = 8;

// The text boxes of the number rows as the commits read and rewrite them.
class NumberRowBoxes {
public:
    virtual ~NumberRowBoxes() = default;
    virtual QString text(int row) const = 0;
    virtual void setText(int row, const QString& text) = 0;
};

// The current attribute behind rows 0..7: the selection box, then the arc's end points.
std::int32_t& NumberRowValue(DesignerState& s, int row);

// Row `row`'s box received the keyboard: pending, editing, the toolbar's edit items off.
void OpenNumberRow(DesignerState& s, const RowEditServices& services, int row);
// Row `row`'s box lost the keyboard: its text committed once (an already committed row changes
// nothing), clamped to the drawing area, rewritten and applied; the canvas is redrawn. A number
// that does not fit 32 bits is refused with a message: the box shows the old value again.
void CommitNumberRow(DesignerState& s, const RowEditServices& services, NumberRowBoxes& boxes, int row);
// The pending-entry commit before a command or a canvas click: the lowest pending row 0..7, with
// the same bounds as the leave event. Always true.
bool g_blnfunCheckTxtProp(DesignerState& s, const RowEditServices& services, NumberRowBoxes& boxes);

// The value a typed number gives row `row` in the current edit state: clamped to the drawing
// area (a line's extents and a drawn-up height may go negative down to minus the area); nullopt
// when the rounded number does not fit 32 bits.
std::optional<std::int32_t> NumberRowEntry(const DesignerState& s, int row, double typed);

}  // namespace rpt::designer
