// The property dialogs by edit state: the full dialog of the selection or the active tool (the
// property command, a double click on the canvas), the dialogs behind the property panel's row
// buttons placed beside the pressed button, and the label form's page settings pushed around a
// save. Dialogs are reached by name through the dialog registry; a name nothing has registered
// opens nothing and refreshes nothing.
#pragma once

#include <cstdint>
#include <functional>

#include <QString>

namespace rpt::designer {

struct DesignerState;
class DialogRegistry;
class EngineApi;
class MessagesPort;

// The registry names of the property dialogs.
inline const QString kTextFormName = QStringLiteral("textForm");
inline const QString kSelectButtonFormName = QStringLiteral("checkBox");
inline const QString kGridFormName = QStringLiteral("gridForm");
inline const QString kBarcodeFormName = QStringLiteral("barForm");
inline const QString kImageFormName = QStringLiteral("ImageForm");
inline const QString kGraphFormName = QStringLiteral("graphForm");
inline const QString kFillStyleFormName = QStringLiteral("frmFillStyle");
inline const QString kShadowFormName = QStringLiteral("frmShadow");
// "lwform" and "frmColor" are kLineFormName and kColorChooserName of their models.

inline const QString kGridSizeMessage = QStringLiteral("グリッドのサイズを正しく設定して下さい。");

// Where the next showing of a dialog goes. The request is for the dialog of that name only and is
// taken by its next showing; clear() drops a request no showing took.
class DialogPlacer {
public:
    virtual ~DialogPlacer() = default;
    // Right edge at x, top at y (screen twips).
    virtual void placeAtAnchor(const QString& name, double x, double y) = 0;
    // Beside the last canvas click (PlaceDialogBesideCanvas).
    virtual void placeBesideCanvas(const QString& name) = 0;
    virtual void clear() = 0;
};

struct PropertyDialogServices {
    DialogRegistry* dialogs = nullptr;
    DialogPlacer* placer = nullptr;
    MessagesPort* messages = nullptr;
    std::function<void()> textPropertyCommand;    // mnuDispTextProp_Click: fills and shows textForm
    std::function<void()> showPaperInfo;          // m_subShowPaperInfo without the label tab
    std::function<void()> showDefaultProperties;  // the panel's value cells from the attributes
    std::function<void()> drawFillSampleBox;      // the fill sample in the current colours
};

// The dialog of the current edit state, placed beside the canvas and shown modally; the panel's
// values are written again after the dialogs of grids, barcodes, images, charts and lines.
void ShowPropertyDialog(DesignerState& s, PropertyDialogServices& services);

// Where a row button's dialog goes: the button's place in the rows surface and the offsets of its
// containers up to the screen, in twips. The surface's top is negative while the rows are scrolled.
struct PupButtonGeometry {
    float buttonLeft = 0, buttonTop = 0;
    float windowLeft = 0, windowTop = 0;    // the main window's outer position
    float panelLeft = 0, panelTop = 0;      // SSPanelProp in the window
    float frameLeft = 0, frameTop = 0;      // pictPropFrame in the panel
    float surfaceLeft = 0, surfaceTop = 0;  // PictProp in the frame
};
struct DialogAnchor {
    float x = 0, y = 0;
    bool operator==(const DialogAnchor&) const = default;
};
DialogAnchor PupDialogAnchor(const PupButtonGeometry& g);

// The row button of Pup row `row` was pressed: its dialog, placed at the anchor (the effects dialog
// beside the canvas, the form information where it keeps itself).
void OpenPupRowDialog(DesignerState& s, PropertyDialogServices& services, int row, DialogAnchor anchor);

// A label form's page settings sent to the engine, the canvas extents first set to the whole paper
// (usePaper) or to one label with its margins. Nothing without label printing.
void PutFormInfo(DesignerState& s, EngineApi& engine, bool usePaper);

}  // namespace rpt::designer
