#include "designer/core/panels/dialog_dispatch.h"

#include <cmath>

#include "designer/core/common/numbers.h"
#include "designer/core/common/ports.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/engine/engine_settings_push.h"
#include "designer/core/object_dialogs/color_chooser.h"
#include "designer/core/object_dialogs/line_form.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {
namespace {

// The fixed offsets from a row button's place to the screen: the window's border, title, menu
// and toolbars above the panel, its border left of it.
constexpr float kAnchorOffsetX = 370, kAnchorOffsetY = 1380;

bool between(std::int32_t v, std::int32_t from, std::int32_t to) { return v >= from && v <= to; }

// A state of the tool class `base` in its idle (0), just-drawn (2) or selected (5) phase.
bool idleOrSelected(std::int32_t state, std::int32_t base) {
    return state == base || state == base + 2 || state == base + 5;
}

enum class Place { BesideCanvas, AtAnchor };

// Opens the dialog through its opener (or its filler, for the dialogs whose filler also shows
// them); false when nothing is registered under the name, and the placement is dropped.
class Opening {
public:
    Opening(PropertyDialogServices& services, Place place, DialogAnchor anchor)
        : services_(services), place_(place), anchor_(anchor) {}

    bool open(const QString& name) { return run(name, false); }
    bool fill(const QString& name) { return run(name, true); }

private:
    bool run(const QString& name, bool filler) {
        if (!services_.dialogs) return false;
        if (services_.placer) {
            if (place_ == Place::AtAnchor)
                services_.placer->placeAtAnchor(name, anchor_.x, anchor_.y);
            else
                services_.placer->placeBesideCanvas(name);
        }
        const bool shown = filler ? services_.dialogs->fill(name) : services_.dialogs->open(name);
        if (services_.placer) services_.placer->clear();
        return shown;
    }

    PropertyDialogServices& services_;
    Place place_;
    DialogAnchor anchor_;
};

// The grid's box must have a size before its dialog opens.
bool gridSizeAccepted(const DesignerState& s, const PropertyDialogServices& services) {
    if (s.g_lngSelX[2] > 0 && s.g_lngSelX[3] > 0) return true;
    if (services.messages)
        services.messages->show({kGridSizeMessage, kMessageTitle, MessageIcon::None, MessageButtons::Ok});
    return false;
}

}  // namespace

void ShowPropertyDialog(DesignerState& s, PropertyDialogServices& services) {
    const std::int32_t c = s.g_lngEditState;
    Opening dialog(services, Place::BesideCanvas, {});
    const bool dataField = between(c, 200, 209);
    if (between(c, 190, 199) || (dataField && s.g_intFieldKind == 1)) {
        if (services.placer) services.placer->placeBesideCanvas(kTextFormName);
        if (services.textPropertyCommand) services.textPropertyCommand();
        if (services.placer) services.placer->clear();
        return;
    }
    if (dataField) {
        dialog.open(kSelectButtonFormName);
        return;
    }
    bool shown = false;
    if (between(c, 90, 99)) {
        if (!gridSizeAccepted(s, services)) return;
        shown = dialog.open(kGridFormName);
    } else if (between(c, 110, 119)) {
        shown = dialog.fill(kBarcodeFormName);  // SetBarFormValues (0, 0): filled and shown in place
    } else if (between(c, 120, 129)) {
        shown = dialog.open(kImageFormName);
    } else if (between(c, 130, 139)) {
        shown = dialog.fill(kGraphFormName);  // SetGraphFormValues (0, 0)
    } else {
        s.g_intLineTab = 1;
        shown = dialog.open(kLineFormName);
    }
    if (shown && services.showDefaultProperties) services.showDefaultProperties();
}

DialogAnchor PupDialogAnchor(const PupButtonGeometry& g) {
    return {g.buttonLeft + kAnchorOffsetX + g.windowLeft + g.panelLeft + g.frameLeft + g.surfaceLeft,
            g.buttonTop + kAnchorOffsetY + g.windowTop + g.panelTop + g.frameTop + g.surfaceTop};
}

namespace {

void openPropertyPage(DesignerState& s, PropertyDialogServices& services, DialogAnchor anchor) {
    const std::int32_t c = s.g_lngEditState;
    Opening atAnchor(services, Place::AtAnchor, anchor);
    if (c == 0) {
        if (services.showPaperInfo) services.showPaperInfo();
        return;
    }
    if (idleOrSelected(c, 90)) {
        if (gridSizeAccepted(s, services)) atAnchor.open(kGridFormName);
        return;
    }
    // The fillers that also place take whole twips.
    const DialogAnchor whole{std::nearbyint(anchor.x), std::nearbyint(anchor.y)};
    if (idleOrSelected(c, 110)) {
        Opening(services, Place::AtAnchor, whole).fill(kBarcodeFormName);
        return;
    }
    if (idleOrSelected(c, 120)) {
        atAnchor.open(kImageFormName);
        return;
    }
    if (idleOrSelected(c, 130)) {
        Opening(services, Place::AtAnchor, whole).fill(kGraphFormName);
        return;
    }
    for (std::int32_t shape = 140; shape <= 180; shape += 10) {
        if (idleOrSelected(c, shape)) {
            atAnchor.open(kLineFormName);
            return;
        }
    }
    const bool text = idleOrSelected(c, 190) || (idleOrSelected(c, 200) && s.g_intFieldKind == 1);
    if (text) {
        // Placed, then filled from the text attributes, then shown.
        if (!services.dialogs) return;
        if (services.placer) services.placer->placeAtAnchor(kTextFormName, anchor.x, anchor.y);
        services.dialogs->fill(kTextFormName);
        services.dialogs->open(kTextFormName);
        if (services.placer) services.placer->clear();
        return;
    }
    if (idleOrSelected(c, 200)) atAnchor.open(kSelectButtonFormName);
}

}  // namespace

void OpenPupRowDialog(DesignerState& s, PropertyDialogServices& services, int row, DialogAnchor anchor) {
    switch (row) {
    case 0:
        openPropertyPage(s, services, anchor);
        break;
    case 1:
    case 2:
        s.g_intColorTarget = row == 1 ? -1 : 0;
        // The sample is drawn in the current colours, which the chooser may have changed.
        if (Opening(services, Place::AtAnchor, anchor).open(kColorChooserName) && services.drawFillSampleBox)
            services.drawFillSampleBox();
        break;
    case 3:
        Opening(services, Place::AtAnchor, anchor).open(kFillStyleFormName);
        break;
    case 4:
        s.g_intShadowTab = 1;
        Opening(services, Place::BesideCanvas, anchor).open(kShadowFormName);
        break;
    default:
        break;
    }
}

void PutFormInfo(DesignerState& s, EngineApi& engine, bool usePaper) {
    if (s.LabelPrint == 0) return;
    const PaperAttributes& p = s.g_lngPaperAttr;
    if (usePaper) {
        s.g_lngPageExtent = {p.PaperWidth, p.PaperHeight};
        s.g_lngDrawExtent = {p.DrawWidth, p.DrawHeight};
    } else {
        s.g_lngPageExtent = {clampToInt32(std::int64_t{s.LabelSize0} + 2 * std::int64_t{p.DrawMarginX}),
                             clampToInt32(std::int64_t{s.LabelSize1} + 2 * std::int64_t{p.DrawMarginY})};
        s.g_lngDrawExtent = {s.LabelSize0, s.LabelSize1};
    }
    // The form's own paper and label settings whichever extents the canvas has; the texts trimmed
    // and cut on a character boundary within the engine's sizes.
    FormInfo info = PushedFormInfo(s);
    info.paperWidth = p.PaperWidth;
    info.paperHeight = p.PaperHeight;
    info.drawWidth = p.DrawWidth;
    info.drawHeight = p.DrawHeight;
    engine.putFormInfo(info);
}

}  // namespace rpt::designer
