/*
 * Tracks the folder being browsed and the text shown for it, and ok hands that text to the
 * designer state as the selected directory.
 */
#include "designer/core/dialogs/folder_picker.h"

#include <QDir>
#include <QFileInfo>

#include "designer/core/common/ports.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

// The text is kept as typed even when it names no folder; browsing then starts in the current
// directory.
void FolderPicker::preset(const QString& text) {
    label_ = text;
    const QFileInfo info(text);
    folder_ = !text.isEmpty() && info.isDir() ? info.absoluteFilePath() : QDir::currentPath();
}

bool FolderPicker::openFolder(const QString& path) {
    const QFileInfo info(path);
    // A folder is entered only when its entries can be listed.
    if (path.isEmpty() || !info.isDir() || !info.isReadable() || !info.isExecutable()) {
        if (messages_)
            messages_->show({kFolderNotReady, notReadyTitle_, MessageIcon::Exclamation, MessageButtons::Ok});
        // Folder and label keep their previous values here.
        return false;
    }
    folder_ = QDir::cleanPath(info.absoluteFilePath());
    label_ = folder_;
    return true;
}

void FolderPicker::ok(DesignerState& s) const { s.g_strSelectedDirectory = label_; }

}  // namespace rpt::designer
