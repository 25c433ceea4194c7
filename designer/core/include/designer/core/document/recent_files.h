// The recent-file list of the File menu: entries 0 to 5 of g_strLastFiles, the newest first,
// shown as the tools ID_LastFile1 .. ID_LastFile6 with the full path as caption.
#pragma once

#include <QString>

namespace rpt::designer {

class ToolRegistry;
struct DesignerState;

inline constexpr int kRecentFileCount = 6;

// The tool id of recent-file entry n (1-based).
QString RecentFileToolId(int n);

// Puts the trimmed name first, the others one place down (the sixth is dropped), unless the name
// is already among the entries before the first empty one: then nothing changes.
void AddLastFileName(DesignerState& s, ToolRegistry& tools, const QString& name);
// Shows the entries on the recent-file tools; a tool of an empty entry is hidden.
void SetMenuLastFileName(DesignerState& s, ToolRegistry& tools);

}  // namespace rpt::designer
