#include "designer/core/shell/exit_sequence.h"

#include <QFile>

#include "designer/core/common/ports.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

void FormUnload(DesignerState& s, const ExitServices& services, std::int32_t& cancel) {
    // 1. Unsaved changes: only Yes goes on.
    if (s.g_lngModified == 1 && services.settings.messages) {
        const MessageAnswer answer = services.settings.messages->show(
            {kUnsavedQuestion, kMessageTitle, MessageIcon::None, MessageButtons::YesNo});
        if (answer != MessageAnswer::Yes) {
            cancel = 1;
            return;
        }
    }
    // 2. The toolbar layout: kept for the next start, or removed so that it starts from the
    // built-in one.
    if (!services.toolbarLayoutPath.isEmpty()) {
        if (s.SaveToolBar != 0) {
            if (services.settings.tools) services.settings.tools->saveLayoutFile(services.toolbarLayoutPath);
        } else {
            QFile::remove(services.toolbarLayoutPath);
        }
    }
    // 3. The engine context. Nothing may draw on it once it is freed: the pending timers (a
    // layout pass, a redraw) are stopped first.
    if (services.timers) services.timers->stopAll();
    s.g_lngEngineHandle = 0;
    if (services.engine) services.engine->release();
    // 4. The settings; the pending work folder and base name become the current ones.
    if (services.settings.store) SaveAllSettings(s, services.settings);
    // 5. The run's two work files.
    if (services.workFileLocks)
        for (WorkFileLock& lock : *services.workFileLocks) lock.release();
    for (const QString& file : s.g_strWorkFiles)
        if (!file.isEmpty()) QFile::remove(file);
    // 6. Stale work files, in the folder just saved.
    DeleteAllTmpFile(s.g_strWorkDirectory, s.g_strTmpFileNoExtention, services.now ? services.now() : std::time(nullptr));
    // 7. The printer context of start-up.
    if (s.g_lngPrinterDC != 0 && services.releasePrinterDc) services.releasePrinterDc(s.g_lngPrinterDC);
    s.g_lngPrinterDC = 0;
    // 8. The end.
    if (services.quit) services.quit();
}

}  // namespace rpt::designer
