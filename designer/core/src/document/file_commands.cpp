/*
 * Carries out the file commands: new, open, recent, save and save as. Those that replace the
 * current document first go through saveChangesFirst, which may itself run a save and stops the
 * command when that fails. Both save commands share write, which brings the engine's form data and
 * field order up to date, writes, and reads the file back if the result calls for it. The outcome
 * lands in the shared state, mainly g_strCurrentFile and g_lngModified.
 */
#include "designer/core/document/file_commands.h"

#include <exception>

#include <QFileInfo>

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/canvas/ruler_status.h"
#include "designer/core/common/ansi_text.h"
#include "designer/core/document/document_pages.h"
#include "designer/core/document/field_names.h"
#include "designer/core/document/recent_files.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

QString OverwriteQuestion(const QString& path) {
    return QStringLiteral("ファイル ") + path + QStringLiteral(" に上書きしてもよろしいですか。");
}
QString ReadOnlyTargetText(const QString& path) {
    return QStringLiteral("ファイル ") + path + QStringLiteral(" は読み取り専用です。 ");
}
QString WriteToFailedText(const QString& path, std::int32_t code) {
    return QStringLiteral("ファイル ") + path + QStringLiteral(" への書き込みに失敗しました。 ") + QString::number(code);
}

namespace {

// A file the user may not write: without the owner's write permission (the read-only attribute)
// or not writable for this user.
bool readOnlyFile(const QFileInfo& f) { return !f.permission(QFileDevice::WriteOwner) || !f.isWritable(); }

}  // namespace

// An id that matches nothing here is ignored.
void FileCommands::m_subCmdFileCommand(const QString& id) {
    if (id == QLatin1String("ID_New")) {
        m_subCmdFileNew();
    } else if (id == QLatin1String("ID_Open")) {
        m_subCmdFileOpen();
    } else if (id == QLatin1String("ID_Save")) {
        // A read-only document does not go back to its own path, so Save asks for another.
        if (s_.g_lngReadOnly != 0)
            m_subCmdFileSaveAs();
        else
            m_subCmdFileSave();
    } else if (id == QLatin1String("ID_File4")) {
        m_subCmdFileSaveAs();
    } else {
        for (int n = 1; n <= kRecentFileCount; ++n)
            if (id == RecentFileToolId(n)) m_subCmdFileLastFile(static_cast<std::int16_t>(n));
    }
}

// True means the caller may go on. A Yes counts only if the save worked; Cancel, which show also
// returns when there is no message port, stops the caller.
bool FileCommands::saveChangesFirst(bool ask) {
    if (!ask) return true;
    switch (show(kSaveChangesQuestion, MessageIcon::None, MessageButtons::YesNoCancel)) {
    case MessageAnswer::Yes:
        return m_subCmdFileSave();
    case MessageAnswer::No:
        return true;
    default:
        return false;
    }
}

// Same condition as in m_subCmdFileLastFile: changes to a read-only document raise no question.
bool FileCommands::askToSaveChanges() { return saveChangesFirst(s_.g_lngModified == 1 && s_.g_lngReadOnly == 0); }

FileDialogRequest FileCommands::dialogRequest(const QString& title, const QString& defaultExtension,
                                              bool askOverwrite) const {
    FileDialogRequest r;
    r.title = title;
    r.filter = kFormFileFilter;
    r.defaultExtension = defaultExtension;
    if (!s_.g_strCurrentFile.isEmpty()) r.initialFolder = GetDirName(s_.g_strCurrentFile);
    r.askOverwrite = askOverwrite;
    return r;
}

void FileCommands::m_subCmdFileOpen() {
    if (!saveChangesFirst(s_.g_lngModified == 1)) return;
    FileDialogPort* dialog = services_.ports.fileDialog;
    const std::optional<QString> path =
        dialog ? dialog->openFile(dialogRequest(kOpenDialogTitle, kFormFileExtension, false)) : std::nullopt;
    if (!path) {
        setPointer(PointerShape::Default);
        return;
    }
    setPointer(PointerShape::Hourglass);
    // OpenFormFile shows its own failure messages, so only the pointer has to be reset here.
    if (files_.OpenFormFile(*path) != 0) {
        setPointer(PointerShape::Default);
        return;
    }
    statusPanels();
    if (services_.tools) AddLastFileName(s_, *services_.tools, *path);
    if (services_.shell) services_.shell->Form_Resize();
    // Cleared after the resize, so the freshly opened document starts unmodified.
    s_.g_lngModified = 0;
    setPointer(PointerShape::Default);
}

void FileCommands::m_subCmdFileLastFile(std::int16_t n) {
    if (!services_.tools || n < 1 || n > kRecentFileCount) return;
    // The recent file's path is stored as the caption of its tool; an empty caption is an unused
    // slot.
    const QString path = services_.tools->tool(RecentFileToolId(n)).caption;
    if (path.isEmpty()) return;
    if (!saveChangesFirst(s_.g_lngModified == 1 && s_.g_lngReadOnly == 0)) return;
    setPointer(PointerShape::Hourglass);
    if (files_.OpenFormFile(path) == 0) {
        if (services_.shell) services_.shell->Form_Resize();
        s_.g_lngModified = 0;
        statusPanels();
    }
    setPointer(PointerShape::Default);
}

// Returns 0 on success, else the engine's code, or -1 for a path it cannot hold. A version of 0
// keeps the one the engine already has. Exceptions go on to the caller, after PutFormInfo(0) has
// closed the bracket opened by PutFormInfo(1).
std::int32_t FileCommands::write(const QString& path, std::int32_t version) {
    SidePanelServices* panels = services_.neighbours.panels;
    try {
        // The selection is dropped and the current field order stored before the form goes to
        // disk, as on a page change.
        engine_.objectsUnselect();
        fields_.ChangeFieldOrder(0);
        fields_.SetSortedFieldNames();
        if (panels) panels->PutFormInfo(1);
        if (version > 0) engine_.setVersion(version);
        // A path the engine would cut is refused as the engine refuses a file it cannot make.
        const std::int32_t r = EngineApi::pathBytes(path) ? engine_.formFileWrite(path) : -1;
        if (panels) panels->PutFormInfo(0);
        if (r == kWriteReadBack) {
            // Remembered before the file is read again, so that the user returns to the same page.
            // The number equals the scroller's value, so ChangePage runs its steps directly.
            const std::int32_t page = pages_.VScrollPage().value();
            engine_.formFileRead(path, &s_.g_lngReadOnly);
            if (s_.g_lngReadOnly != 0 && services_.views) services_.views->setCanvasPointer(PointerShape::Default);
            pages_.ChangePage(page, 1);
            return 0;
        }
        return r;
    } catch (const std::exception&) {
        if (panels) panels->PutFormInfo(0);
        throw;
    }
}

// Runs after a failed write too, since write has dropped the selection in either case.
void FileCommands::afterWrite() {
    if (services_.neighbours.canvas) services_.neighbours.canvas->RedrawCanvas();
    if (services_.shell) services_.shell->SelectDrawTool(0);
}

bool FileCommands::m_subCmdFileSave() {
    // A new document, or one whose Save As failed, has no path and needs the dialog.
    if (TrimBlanks(s_.g_strCurrentFile).isEmpty()) return m_subCmdFileSaveAs();
    setPointer(PointerShape::Hourglass);
    std::int32_t r = 0;
    try {
        // The version follows the form kind; Save As passes 0 instead and keeps the engine's.
        r = write(s_.g_strCurrentFile, s_.g_lngStaticForm == 1 ? kPageFormVersion : kSectionVersion);
    } catch (const std::exception&) {
        setPointer(PointerShape::Default);
        show(kWriteError, MessageIcon::Critical);
        return false;
    }
    if (r == 0) {
        s_.g_lngModified = 0;
        afterWrite();
        setPointer(PointerShape::Default);
        return true;
    }
    setPointer(PointerShape::Default);
    show(engineFailureText(kWriteFailed, r), MessageIcon::Critical);
    afterWrite();
    return false;
}

bool FileCommands::m_subCmdFileSaveAs() {
    FileDialogPort* dialog = services_.ports.fileDialog;
    const std::optional<QString> chosen =
        dialog ? dialog->saveFile(dialogRequest(kSaveDialogTitle, QString(), true)) : std::nullopt;
    if (!chosen) return false;
    const QString path = TrimBlanks(*chosen);
    // Only a file that may be written is confirmed here; a read-only one ends with its message.
    const QFileInfo target(path);
    // QFileInfo caches what it finds, so the exists() after the write still tells whether a file
    // was there before; the read-only test there uses a fresh QFileInfo.
    if (target.exists() && target.isFile() && !readOnlyFile(target) &&
        show(OverwriteQuestion(path), MessageIcon::None, MessageButtons::YesNo) != MessageAnswer::Yes)
        return false;
    setPointer(PointerShape::Hourglass);
    if (services_.tools) AddLastFileName(s_, *services_.tools, path);
    std::int32_t r = 0;
    try {
        r = write(path, 0);
    } catch (const std::exception&) {
        setPointer(PointerShape::Default);
        return false;
    }
    if (r == 0) {
        // The path is adopted only after a successful write, and before the status panels are
        // refreshed.
        s_.g_strCurrentFile = path;
        statusPanels();
        s_.g_lngModified = 0;
        afterWrite();
        setPointer(PointerShape::Default);
        return true;
    }
    setPointer(PointerShape::Default);
    // A target that was not replaced is reported as read-only only when it is; else (a full
    // disk, a folder that takes no file) the write failed, with its code.
    if (r == kWriteTargetNotReplaced && target.exists() && readOnlyFile(QFileInfo(path)))
        show(ReadOnlyTargetText(path), MessageIcon::Exclamation);
    else
        show(WriteToFailedText(path, r), MessageIcon::Critical);
    // With the path gone, the next Save goes through the dialog again.
    s_.g_strCurrentFile.clear();
    statusPanels();
    afterWrite();
    return false;
}

// The old document stays loaded until both the save question and the dialog are passed; from there
// on engine, state and windows are emptied down to a single page.
void FileCommands::m_subCmdFileNew() {
    const Neighbours& nb = services_.neighbours;
    if (!saveChangesFirst(s_.g_lngModified == 1)) return;
    if (nb.documentDialogs) nb.documentDialogs->showNewFile();
    if (s_.g_intNewFileCancel == -1) return;
    s_.g_lngModified = 0;
    if (services_.shell) services_.shell->Form_Resize();
    s_.g_lngReadOnly = 0;
    s_.g_lngPasswordSet = 0;
    s_.g_blnPasswordPending = false;
    setPointer(PointerShape::Hourglass);
    engine_.freeAllMemory();
    // Set after freeAllMemory, as in closeSteps, so that the emptied engine starts with the
    // section version.
    if (s_.g_lngStaticForm == 0) engine_.setVersion(kSectionVersion);
    if (nb.textDialogs) nb.textDialogs->unloadTextDialogs();
    s_.g_strCurrentFile.clear();
    s_.g_lngCurPage = 1;
    s_.g_lngPageCount = 1;
    if (nb.canvas) nb.canvas->PutEngineInfo();
    PageScroller& scroller = pages_.VScrollPage();
    scroller.setMaximum(s_.g_lngPageCount);
    scroller.setValue(s_.g_lngCurPage);
    // A single page leaves nothing to scroll to.
    scroller.setEnabled(scroller.maximum() != 1);
    s_.g_strFormName.clear();
    s_.g_strFormCreator.clear();
    s_.g_strFormDescription.clear();
    // A page form starts without a key, a section form with the name of its first section.
    s_.g_strPageKey = s_.g_lngStaticForm == 1 ? QString() : kFirstSectionName;
    if (nb.panels) {
        nb.panels->ClearFieldNameCombo();
        nb.panels->RefreshFieldList();
        nb.panels->EnableEditTools(-1);
    }
    if (nb.canvas) nb.canvas->PutEngineInfo();
    ClearDirtyRect(s_);
    ClearEngineClip(engine_);
    s_.g_lngFullRedraw = 1;
    if (nb.canvas) nb.canvas->RedrawCanvas();
    if (services_.shell && services_.shell->pagePanelVisible()) pages_.SetPageList();
    statusPanels();
    setPointer(PointerShape::Default);
}

void FileCommands::statusPanels() {
    if (services_.status) SetStatusPanels(s_, *services_.status);
}

void FileCommands::setPointer(PointerShape shape) {
    if (services_.ports.cursor) services_.ports.cursor->setPointer(shape);
}

// Without a message port the answer is Cancel, so no question passes unseen: saveChangesFirst
// stops, and Save As does not overwrite the file it asked about.
MessageAnswer FileCommands::show(const QString& text, MessageIcon icon, MessageButtons buttons) {
    if (!services_.ports.messages) return MessageAnswer::Cancel;
    return services_.ports.messages->show({text, kMessageTitle, icon, buttons});
}

}  // namespace rpt::designer
