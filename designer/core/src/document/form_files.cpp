/*
 * Opens, converts and closes form files. OpenFormFile takes the version from checkVersion, which
 * may convert an old file or ask for the password, and hands it to readAndSetUp; that loads the
 * file into the engine and rebuilds state, tools, scroller and canvas in a fixed order. A file
 * that cannot be read ends in readFailed, which shows the code and closes the form. Refusing a
 * conversion or a password returns earlier and leaves the open document loaded. GetFormFileInfo
 * copies the engine's form values to the state and brings the tools in line.
 */
#include "designer/core/document/form_files.h"

#include <exception>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/canvas/ruler_status.h"
#include "designer/core/common/ansi_text.h"
#include "designer/core/document/document_pages.h"
#include "designer/core/document/page_commands.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/shell/work_files.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {
namespace {

constexpr int kMaxBackupTries = 1000;

// Replaces `target` by a copy of `source`: the copy is made beside the target and renamed over it,
// so the target is never left half written. An empty text on success, else the system's error.
QString replaceByCopy(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return in.errorString();
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return out.errorString();
    // Copying 1 << 16 = 65536 bytes at a time keeps a large file out of memory.
    constexpr qint64 kChunk = 1 << 16;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kChunk);
        // An empty read alone is no error; it counts as one when the file reports it.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return in.errorString();
        }
        if (out.write(chunk) != chunk.size()) {
            const QString error = out.errorString();
            out.cancelWriting();
            return error;
        }
    }
    // QSaveFile puts the new content in place here; without commit the target stays as it was.
    if (!out.commit()) return out.errorString();
    return {};
}

}  // namespace

void EnableFileWriteTools(ToolRegistry& tools, bool enabled) {
    for (const char* id : {"ID_File4", "ID_Save", "ID_FilePass"}) tools.setEnabled(QString::fromLatin1(id), enabled);
}

QString ConvertedNotice(const QString& backup) {
    return QStringLiteral("ファイルをコンバートしました。旧ファイルは ") + backup + QStringLiteral("という名前で保存しました。");
}

// Tries the path with the version added, then numbered names. For "form" and version 3 that is
// "form.3", "form.3.1" and so on to "form.3.999"; nullopt when all are taken. The link test is
// needed because exists() follows a symbolic link and is false for one with a missing target.
std::optional<QString> FreeBackupName(const QString& path, std::int32_t version) {
    const QString base = path + QLatin1Char('.') + QString::number(version);
    if (!QFileInfo::exists(base) && !QFileInfo(base).isSymLink()) return base;
    for (int i = 1; i < kMaxBackupTries; ++i) {
        const QString name = base + QLatin1Char('.') + QString::number(i);
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink()) return name;
    }
    return std::nullopt;
}

// Returns 0 when the form is open, -1 otherwise. A blank path fails without a message.
std::int32_t FormFiles::OpenFormFile(const QString& path) {
    s_.g_intTextRowFocus = 0;
    s_.g_intPropNumEditing = 0;
    if (services_.shell) services_.shell->m_subActiveToolbarEnable(true);
    // Reset for each file: readAndSetUp takes a 2 as read-only, and an answer given for an earlier
    // file must not carry over.
    s_.g_intPasswordAnswer = 1;
    if (TrimBlanks(path).isEmpty()) return -1;
    // A path the engine would cut or cannot take never reaches it.
    if (!EngineApi::pathBytes(path)) {
        readFailed(path, -1);
        return -1;
    }
    bool passwordOwed = false;
    const std::optional<std::int32_t> version = checkVersion(path, passwordOwed);
    if (!version) return -1;
    try {
        return readAndSetUp(path, *version, passwordOwed);
    } catch (const std::exception&) {
        setPointer(PointerShape::Default);
        show(kOpenError, kMessageTitle, MessageIcon::Critical);
        return -1;
    }
}

// Sorts the file by version: up to kLastConvertedVersion it is converted, up to
// kLastOldMarginVersion it opens with a notice, and above that the password is checked. An empty
// result stops the open.
std::optional<std::int32_t> FormFiles::checkVersion(const QString& path, bool& passwordOwed) {
    const std::int32_t v = engine_.checkFormFileVersion(path);
    if (v < 0) {
        readFailed(path, v);
        return std::nullopt;
    }
    if (v <= kLastConvertedVersion) {
        if (!convert(path, v)) return std::nullopt;
        // The file at the path is now the converted one, so the old number no longer applies.
        return kPageFormVersion;
    }
    if (v <= kLastOldMarginVersion) {
        if (s_.g_lngReportPrintMode != 1) show(kOldMarginNotice, kMessageTitle, MessageIcon::None);
        return v;
    }
    if (!askPassword(path, v, passwordOwed)) return std::nullopt;
    return v;
}

// Converts into a work file first, so the original is untouched until its backup exists. False
// means the open has to stop, by the user's choice or after a message.
bool FormFiles::convert(const QString& path, std::int32_t version) {
    if (show(kConvertQuestion, kMessageTitle, MessageIcon::None, MessageButtons::YesNo) != MessageAnswer::Yes)
        return false;
    show(kConvertMarginNotice, kMessageTitle, MessageIcon::None);
    const QString fileFailure = kConvertFailed + QLatin1Char(' ') + path + QLatin1Char(' ');
    const QString temp = MakeWorkFileName(s_.g_strWorkDirectory, s_.g_strTmpFileNoExtention);
    if (temp.isEmpty()) {
        show(fileFailure + QStringLiteral("work file not created"), kMessageTitle, MessageIcon::Critical);
        return false;
    }
    const std::int32_t c = engine_.fileConvVer7(path, temp);
    if (c != 0) {
        show(engineFailureText(kConvertFailed + QLatin1Char(' ') + path, c), kMessageTitle, MessageIcon::Critical);
        return false;
    }
    // The old file is kept under a name no earlier conversion used, then the converted file takes
    // its place in one rename: a complete file is always at the path or at the backup.
    QString error;
    // Each later step runs only if the one before worked, and error carries the failure; empty
    // means success. The backup copy is what keeps the old file, so the path is not replaced
    // without it.
    const std::optional<QString> backup = FreeBackupName(path, version);
    if (!backup) {
        error = QStringLiteral("no free backup name");
    } else if (!QFile::copy(path, *backup)) {
        error = QStringLiteral("cannot copy to ") + *backup;
    } else {
        if (services_.ports.events) services_.ports.events->processPending();
        error = replaceByCopy(temp, path);
    }
    QFile::remove(temp);
    if (!error.isEmpty()) {
        show(fileFailure + error, kMessageTitle, MessageIcon::Critical);
        return false;
    }
    show(ConvertedNotice(*backup), kMessageTitle, MessageIcon::None);
    return true;
}

// True lets the open go on. g_lngPasswordSet takes the new file's value before the user answers,
// so a refusal puts the old value back for the document that stays open.
bool FormFiles::askPassword(const QString& path, std::int32_t version, bool& passwordOwed) {
    const std::int32_t kept = s_.g_lngPasswordSet;
    s_.g_lngPasswordSet = engine_.readFilePassword(path);
    if (s_.g_lngPasswordSet == 0) return true;
    // A page form in report-print mode opens for data entry; form design asks for the password.
    if (s_.g_lngReportPrintMode == 1 && version != kSectionVersion) {
        passwordOwed = true;
        return true;
    }
    setPointer(PointerShape::Default);
    if (services_.neighbours.documentDialogs) services_.neighbours.documentDialogs->showPassword();
    // Answers 1 and 2 both open the file; readAndSetUp makes it read-only for 2.
    if (s_.g_intPasswordAnswer == 1 || s_.g_intPasswordAnswer == 2) return true;
    s_.g_lngPasswordSet = kept;
    return false;
}

std::int32_t FormFiles::readAndSetUp(const QString& path, std::int32_t version, bool passwordOwed) {
    const Neighbours& nb = services_.neighbours;
    const bool sectionForm = version == kSectionVersion;
    if (sectionForm) {
        if (s_.g_lngReportPrintMode == 1) {
            s_.g_blnPasswordPending = false;
            if (services_.shell) services_.shell->mnuDispFormCreate_Click();
        }
        s_.g_lngStaticForm = 0;
        s_.g_objCanvas = 0;
        if (nb.canvas) nb.canvas->g_subSpltInit(0);
    } else {
        s_.g_lngStaticForm = 1;
        s_.g_objCanvas = kCanvasPageForm;
    }
    if (nb.panels) nb.panels->SetZoomList();

    std::int32_t readOnly = 0;
    // A negative result is a failure code; a positive one is passed on to AddFileFonts, and 0
    // needs no font step.
    const std::int32_t r = engine_.formFileRead(path, &readOnly);
    if (r < 0) {
        readFailed(path, r);
        return -1;
    }
    if (sectionForm) {
        // The section view holds kMaxSections sections; a file with more is not opened.
        FileInfo file;
        if (engine_.getFileInfo(file) >= 0 && file.pageCount > kMaxSections) {
            readFailed(path, kTooManySections);
            return -1;
        }
    }
    if (const auto key = engine_.getPageKey(1)) s_.g_strPageKey = TrimBlanks(*key);
    if (r > 0 && nb.panels) nb.panels->AddFileFonts(r);

    // The engine's flag comes first, then the password answer may tighten it: a writable file
    // opened with answer 2 still becomes read-only.
    s_.g_lngReadOnly = readOnly;
    if (s_.g_intPasswordAnswer == 2) s_.g_lngReadOnly = 1;
    if (version < kPageFormVersion) s_.g_lngPasswordSet = 0;
    s_.g_blnPasswordPending = passwordOwed;

    const bool editable = s_.g_lngReadOnly == 0;
    if (ToolRegistry* tools = services_.tools) {
        tools->setRedraw(false);
        EnableFileWriteTools(*tools, editable);
    }
    if (nb.panels) nb.panels->EnableEditTools(editable ? -1 : 0);
    if (services_.tools) services_.tools->setRedraw(true);
    if (!editable && services_.views) services_.views->setCanvasPointer(PointerShape::Default);

    // Set before GetFormFileInfo, which refreshes the status panels from the state.
    s_.g_strCurrentFile = path;
    if (GetFormFileInfo() < 0) {
        show(kFormInfoReadFailed, kMessageTitle, MessageIcon::Critical);
        return -1;
    }
    if (nb.canvas) nb.canvas->m_subSpltSetWidth(s_.g_lngDrawExtent[0]);
    PageScroller& scroller = pages_.VScrollPage();
    // The new maximum has to be in place before ReloadAllSections, which starts at the last
    // section: with 4 sections the first number the scroller must take is 4.
    scroller.setMaximum(s_.g_lngPageCount);
    s_.g_lngModified = 0;
    if (sectionForm) {
        if (nb.canvas) nb.canvas->CalcPaperArea();
        pages_.ReloadAllSections();
    } else {
        // GetFormFileInfo has set g_lngStaticForm from the engine's version; the file's version
        // decides here.
        s_.g_lngStaticForm = 1;
        s_.g_objCanvas = kCanvasPageForm;
    }
    if (services_.shell) services_.shell->g_subSetStaticMode();
    // Moving the scroller fires its handler and so a full page change. If it is at 1 already, the
    // steps below set up the page by themselves.
    if (scroller.value() != 1) scroller.setValue(1);
    scroller.setEnabled(scroller.maximum() != 1);

    if (nb.panels) {
        nb.panels->SetPageExtent();
        nb.panels->SetFieldNameCombo();
        nb.panels->RefreshFieldList();
        nb.panels->g_subSetParamWindow();
    }
    if (s_.g_lngReportPrintMode == 1) engine_.allocFieldMemory();
    if (nb.panels) nb.panels->SetPageExtent();
    if (nb.canvas) {
        nb.canvas->SetCanvasSize();
        nb.canvas->LayoutMainWindow();
        nb.canvas->SetCanvasSize();
    }
    if (services_.status) SetStatusSize(s_, *services_.status);
    ClearDirtyRect(s_);
    ClearEngineClip(engine_);
    s_.g_lngFullRedraw = 1;
    if (nb.canvas) nb.canvas->RedrawCanvas();
    if (nb.panels) nb.panels->ShowDefaultProperties();

    if (services_.tools) {
        // The tree is filled only while its own tool is on; which tool that is depends on the form
        // kind.
        const QString treeTool = QString::fromLatin1(s_.g_lngStaticForm == 1 ? "ID_DispPage" : "ID_DispSection");
        if (services_.tools->tool(treeTool).state == 1) pages_.SetPageList();
    }
    if (nb.canvas) nb.canvas->GetPrinterDpi();
    setPointer(PointerShape::Default);
    return 0;
}

// Also reached from the version check, so a file that fails there closes the document that was
// open before.
void FormFiles::readFailed(const QString& path, std::int32_t code) {
    show(engineFailureText(kReadFailed + QLatin1Char(' ') + path, code), kMessageTitle, MessageIcon::Critical);
    CloseFormFile();
}

// Standard exceptions end here with a message, so readFailed can call this while it handles
// another failure.
void FormFiles::CloseFormFile() {
    try {
        closeSteps();
    } catch (const std::exception& e) {
        show(kCloseError + QString::fromLocal8Bit(e.what()), kMessageTitle, MessageIcon::None);
        setPointer(PointerShape::Default);
    }
}

// Leaves an empty document of one page. The engine is emptied before PutEngineInfo hands it the
// new state; panels, canvas and tree are refreshed last, when the state is settled.
void FormFiles::closeSteps() {
    const Neighbours& nb = services_.neighbours;
    // A fresh pair of work files, when there is a canvas to hand it to the engine (PutEngineInfo);
    // without one the engine keeps writing into its pair, which then stays the run's.
    const std::array<QString, 2> replaced = s_.g_strWorkFiles;
    if (nb.canvas)
        for (QString& file : s_.g_strWorkFiles) file = MakeWorkFileName(s_.g_strWorkDirectory, s_.g_strTmpFileNoExtention);
    s_.g_lngModified = 0;
    s_.g_lngReadOnly = 0;
    s_.g_lngPasswordSet = 0;
    s_.g_blnPasswordPending = false;
    setPointer(PointerShape::Hourglass);
    engine_.freeAllMemory();
    if (s_.g_lngStaticForm == 0) engine_.setVersion(kSectionVersion);
    if (nb.textDialogs) nb.textDialogs->unloadTextDialogs();
    s_.g_strCurrentFile.clear();
    if (nb.canvas) nb.canvas->PutEngineInfo();
    // The engine now works in the new pair; the old one would only wait for the exit's clean-up.
    for (std::size_t i = 0; nb.canvas && i < replaced.size(); ++i) {
        const QString& old = replaced[i];
        // An old file is deleted only if a new name was made for its slot and neither new name
        // equals it, so a file the engine has just been given is not removed.
        if (!old.isEmpty() && !s_.g_strWorkFiles[i].isEmpty() && old != s_.g_strWorkFiles[0] &&
            old != s_.g_strWorkFiles[1])
            QFile::remove(old);
    }
    // Set before the scroller, whose handler may start a page change when its value moves to 1.
    s_.g_lngCurPage = 1;
    s_.g_lngPageCount = 1;
    PageScroller& scroller = pages_.VScrollPage();
    scroller.setMaximum(1);
    scroller.setValue(1);
    scroller.setEnabled(false);
    s_.g_strFormName.clear();
    s_.g_strFormCreator.clear();
    s_.g_strFormDescription.clear();
    s_.g_strPageKey.clear();
    if (nb.panels) {
        nb.panels->ClearFieldNameCombo();
        nb.panels->RefreshFieldList();
    }
    if (nb.canvas) nb.canvas->PutEngineInfo();
    ClearDirtyRect(s_);
    ClearEngineClip(engine_);
    s_.g_lngFullRedraw = 1;
    if (nb.canvas) nb.canvas->RedrawCanvas();
    if (services_.shell && services_.shell->pagePanelVisible()) pages_.SetPageList();
    if (services_.status) SetStatusPanels(s_, *services_.status);
    setPointer(PointerShape::Default);
}

// Returns -1 without touching tools or panels when the engine read fails.
std::int32_t FormFiles::GetFormFileInfo() {
    if (ReadFormAndFileInfo(s_, engine_) < 0) return -1;
    // ReadFormAndFileInfo stores the key as the engine gives it, with any blanks around it.
    s_.g_strPageKey = TrimBlanks(s_.g_strPageKey);
    if (services_.tools) services_.tools->setState(QStringLiteral("ID_PrintMode"), s_.PrintMode == 1 ? 1 : 0);
    if (ShellOperations* shell = services_.shell) {
        shell->SetOrientTools(s_.g_lngPaperAttr.PaperOrient);
        shell->SetPaperTools(s_.g_lngPaperAttr.PaperSize);
        shell->SetGridIndexX(s_.g_lngGridWidthIndex[0]);
        shell->SetGridIndexY(s_.g_lngGridWidthIndex[1]);
    }
    if (services_.status) SetStatusPanels(s_, *services_.status);
    return 0;
}

void FormFiles::setPointer(PointerShape shape) {
    if (services_.ports.cursor) services_.ports.cursor->setPointer(shape);
}

// Without a message port a Yes/No question counts as No, so convert leaves the file alone; other
// messages count as Ok.
MessageAnswer FormFiles::show(const QString& text, const QString& title, MessageIcon icon, MessageButtons buttons) {
    if (!services_.ports.messages) return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    return services_.ports.messages->show({text, title, icon, buttons});
}

}  // namespace rpt::designer
