#include "designer/core/dialogs/align_form.h"

#include <algorithm>

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/common/ports.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

namespace {

constexpr std::int32_t kOffsetRight = 1440, kOffsetDown = 720;

}  // namespace

WindowRect AlignFormPlacement(const WindowRect& mainWindow, WindowRect dialog) {
    dialog.left = std::max<std::int32_t>(0, mainWindow.left + kOffsetRight);
    dialog.top = std::max<std::int32_t>(0, mainWindow.top + kOffsetDown);
    return dialog;
}

void AlignForm::CommandOk_Click() {
    // The form counts as changed even when a choice is missing and nothing is sent.
    s_.g_lngModified = 1;
    if (kind_ < 0) {
        services_.messages.show({kAlignNoKind, kAlignTitle, MessageIcon::Exclamation, MessageButtons::Ok});
        return;
    }
    if (property_ < 0) {
        services_.messages.show({kAlignNoProperty, kAlignTitle, MessageIcon::Exclamation, MessageButtons::Ok});
        return;
    }
    // Too few objects of the kind is no error: the engine leaves them, and the canvas is redrawn.
    services_.engine.objectsResize(kAlignKinds[static_cast<std::size_t>(kind_)].code,
                                   kAlignProperties[static_cast<std::size_t>(property_)].code);
    ClearDirtyRect(s_);
    ClearEngineClip(services_.engine);
    s_.g_lngFullRedraw = 1;
    if (services_.redrawCanvas) services_.redrawCanvas();
}

void AlignForm::CommandHelp_Click() {
    if (services_.help) services_.help->showTopic(kAlignHelpTopic);
}

}  // namespace rpt::designer
