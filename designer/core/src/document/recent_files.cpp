/*
 * Keeps a newest-first list of file names in the designer state and mirrors it in the menu's
 * tools; a change to the list ends with a refresh of the menu.
 */
#include "designer/core/document/recent_files.h"

#include "designer/core/common/ansi_text.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

QString RecentFileToolId(int n) { return QStringLiteral("ID_LastFile") + QString::number(n); }

void AddLastFileName(DesignerState& s, ToolRegistry& tools, const QString& name) {
    const QString trimmed = TrimBlanks(name);
    for (int i = 0; i < kRecentFileCount; ++i) {
        const QString entry = TrimBlanks(s.g_strLastFiles[static_cast<std::size_t>(i)]);
        // Names fill the list from the front, so the first blank ends it.
        if (entry.isEmpty()) break;
        // A name already listed keeps its place.
        if (entry == trimmed) return;
    }
    // From the end, so that no entry is overwritten before it has been copied.
    for (int i = kRecentFileCount - 1; i > 0; --i)
        s.g_strLastFiles[static_cast<std::size_t>(i)] = s.g_strLastFiles[static_cast<std::size_t>(i - 1)];
    s.g_strLastFiles[0] = trimmed;
    SetMenuLastFileName(s, tools);
}

void SetMenuLastFileName(DesignerState& s, ToolRegistry& tools) {
    s.g_intToolSuppress = -1;
    for (int n = 1; n <= kRecentFileCount; ++n) {
        const QString& entry = s.g_strLastFiles[static_cast<std::size_t>(n - 1)];
        tools.setCaption(RecentFileToolId(n), entry);
        tools.setVisible(RecentFileToolId(n), !entry.isEmpty());
    }
    s.g_intToolSuppress = 0;
}

}  // namespace rpt::designer
