/*
 * Runs the file menu of the parts window: new, open, save, save under a new name and recent files.
 * The menu handlers settle unsaved changes and choose a path, then PartsFileRead or PartsFileWrite
 * moves the data between the file and the shared parts table, with the document engine describing
 * or matching the fonts. The table's file name and modified flag are updated only after a read or
 * write has succeeded, and the view is refreshed from the table afterwards.
 */
#include "designer/core/parts/parts_library.h"

#include <QFileInfo>

#include "designer/core/common/neighbours.h"
#include "designer/core/common/ports.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/parts/parts_file.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer::parts {

namespace {
constexpr int kError = 0, kWarning = 1;

// The file dialogs start in the parts folder and add the extension.
FileDialogRequest partsDialog(const QString& title, const QString& filter, const QString& folder) {
    FileDialogRequest request;
    request.title = title;
    request.filter = filter;
    request.defaultExtension = QStringLiteral("tpt");
    request.initialFolder = folder;
    return request;
}
}  // namespace

PartsLibrary::PartsLibrary(PartsTable& table, DesignerState& state, EngineApi& document, EngineApi& partsEngine,
                           PartsWindowView& view, const PartsLibraryServices& services)
    : table_(table), state_(state), document_(document), partsEngine_(partsEngine), view_(view), services_(services) {}

void PartsLibrary::message(const QString& text, int icon) const {
    services_.messages.show({text, kPartsTitle, icon == kError ? MessageIcon::Critical : MessageIcon::Exclamation,
                             MessageButtons::Ok});
}

// True means the caller may go on: either nothing is modified or the user answered Yes. Only the
// value 1 counts as modified.
bool PartsLibrary::mayDropChanges() const {
    if (table_.g_lngPartsModified != 1) return true;
    return services_.messages.show({kUnsavedText, kPartsTitle, MessageIcon::None, MessageButtons::YesNo}) ==
           MessageAnswer::Yes;
}

// Returns 0 when the file was saved and -1 when not. If the fonts in use cannot be determined, the
// parts are saved with a font count of zero.
std::int32_t PartsLibrary::PartsFileWrite(const QString& path) {
    const auto fonts = GetAccessFontCount(table_);
    std::int32_t fontCount = fonts ? static_cast<std::int32_t>(fonts->numbers.size()) : 0;
    QByteArray fontInfo;
    if (fontCount > 0) {
        const std::int32_t described = document_.getFontInfo(fonts->list, fontInfo);
        if (described != fontCount) {
            message(QStringLiteral("一部のﾌｫﾝﾄ情報の書き込みに失敗しました。再度読み来んだ場合、"
                                   "ﾌｫﾝﾄ名が変更されている場合があります。"),
                    kError);
            // The save goes on with the fonts that were described. The count has to match the
            // text, since the parser rejects a file where they differ; a negative result counts as
            // none.
            fontCount = std::max(described, 0);
            if (fontCount == 0) fontInfo.clear();
        }
    }
    return saveFileAtomically(path, writePartsFile(table_, fontCount, fontInfo)) ? 0 : -1;
}

// Returns the number of parts, -1 if the file or its fonts are refused, or 0 if the fonts could
// not be copied to the parts engine. The window's table is unchanged unless the result is
// positive.
std::int32_t PartsLibrary::PartsFileRead(const QString& path) {
    auto read = readPartsFile(path);
    if (!std::holds_alternative<PartsFileContent>(read)) return -1;
    auto& content = std::get<PartsFileContent>(read);
    const auto n = static_cast<std::int32_t>(content.clips.size());
    // The parts are read into a table of their own, which replaces the window's only when whole.
    PartsTable parts;
    parts.resize(n);
    for (std::size_t i = 0; i < content.clips.size(); ++i) {
        parts.g_strPartsCaption[i] = content.captions[i];
        parts.g_strPartsLineCount[i] = content.lineCounts[i];
        parts.g_strPartsClip[i] = content.clips[i];
    }
    if (content.fontCount > 0) {
        QByteArray renumbering;
        // The document takes in the file's fonts and may give them other numbers; a negative
        // result is a failure, a positive one the number of fonts added.
        const std::int32_t appended = document_.checkFontInfo(content.fontInfo, renumbering);
        if (appended < 0) return -1;
        if (appended > 0) {
            if (services_.panels) services_.panels->AddFileFonts(appended);
            // Fonts new to the document must reach the parts engine too, before any part that uses
            // them is put in the table.
            if (document_.copyFontInfoTo(partsEngine_.handle()) != 0) {
                message(kFontCopyFailedText, kError);
                return 0;
            }
        }
        // The clips still carry the file's font numbers, so they are changed while the parts are
        // in the local table.
        if (!renumbering.isEmpty()) PartsFontNoChange(parts, n, renumbering);
    }
    // Nothing can fail from here on, so the three lists and their count change together.
    table_.g_strPartsCaption = std::move(parts.g_strPartsCaption);
    table_.g_strPartsLineCount = std::move(parts.g_strPartsLineCount);
    table_.g_strPartsClip = std::move(parts.g_strPartsClip);
    table_.g_lngPartsCount = n;
    return n;
}

std::int32_t PartsLibrary::OpenPartsFile(const QString& path) {
    const std::int32_t n = PartsFileRead(path);
    // On failure the file name, the label and the modified flag stay with the parts already open.
    if (n <= 0) {
        message(kNoPartsText, kWarning);
        return -1;
    }
    table_.g_strPartsFile = path;
    // The table already holds the new parts here, so the window is built for their number.
    view_.FormCreate(n);
    view_.setFileLabel(path);
    table_.g_lngPartsModified = 0;
    return 0;
}

void PartsLibrary::SetMenuLastFileName() {
    std::array<QString, 6> entries;
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = state_.g_strLastParts[i];
    view_.setRecentFiles(entries);
}

void PartsLibrary::mnuFileNew_Click() {
    if (!mayDropChanges()) return;
    table_.clearToOneSlot();
    view_.FormCreate(1);
    view_.setFileLabel(QString());
}

void PartsLibrary::mnuFileOpen_Click() {
    // Changes go to the save handler here, while New and the recent files ask whether to drop
    // them.
    if (table_.g_lngPartsModified == 1) mnuFileOverWrite_Click();
    if (!services_.fileDialog) return;
    FileDialogRequest request = partsDialog(QStringLiteral("パーツファイルを開く"), kPartsFilter, state_.PartsDir);
    request.fileName = openDialogFile_;
    const auto path = services_.fileDialog->openFile(request);
    if (!path || path->isEmpty()) return;
    // Remembered before the file is read, so the next dialog proposes it even if opening fails.
    openDialogFile_ = *path;
    // Only a file that really opened enters the recent list, and the menu is rebuilt only if the
    // list reports a change.
    if (OpenPartsFile(*path) != -1 && AddLastFileName(state_.g_strLastParts, *path)) SetMenuLastFileName();
}

void PartsLibrary::mnuFileOverWrite_Click() {
    // Parts that have no file yet are sent to the dialog for a name.
    if (table_.g_strPartsFile.isEmpty()) {
        mnuFileSave_Click();
        return;
    }
    if (PartsFileWrite(table_.g_strPartsFile) != 0) {
        message(QStringLiteral("ファイルの保存に失敗しました。"), kError);
        return;
    }
    table_.g_lngPartsModified = 0;
}

void PartsLibrary::mnuFileSave_Click() {
    saveUnderNewName();
    view_.bringToFront();  // every way out shows the window again
}

void PartsLibrary::saveUnderNewName() {
    if (!services_.fileDialog) return;
    const auto path =
        services_.fileDialog->saveFile(partsDialog(QStringLiteral("パーツファイルの新規保存"), kPartsSaveFilter, state_.PartsDir));
    if (!path || path->isEmpty()) return;
    const QFileInfo info(*path);
    // Only an existing, writable file needs the question; any other path goes straight to the
    // write, which reports its own failure.
    if (info.exists() && info.isFile() && info.isWritable()) {
        const auto answer = services_.messages.show({QStringLiteral("ファイル(") + *path +
                                                         QStringLiteral(")に上書きしてもよろしいですか。"),
                                                     kPartsTitle, MessageIcon::None, MessageButtons::YesNo});
        if (answer != MessageAnswer::Yes) return;
    }
    if (PartsFileWrite(*path) != 0) {
        message(QStringLiteral("ファイルへの保存に失敗しました。"), kError);
        return;
    }
    // The new path is taken over only once it has been written, so a failed save leaves later
    // saves going to the former file.
    table_.g_strPartsFile = *path;
    view_.setFileLabel(*path);
    if (AddLastFileName(state_.g_strLastParts, *path)) SetMenuLastFileName();
    table_.g_lngPartsModified = 0;
}

void PartsLibrary::mnuFileLastFile_Click(int index) {
    if (index < 0 || index >= 6) return;
    const QString path = state_.g_strLastParts[static_cast<std::size_t>(index)];
    // An empty entry is left before the question, so the user is not asked for nothing.
    if (path.isEmpty() || !mayDropChanges()) return;
    // The result can be ignored, as OpenPartsFile shows its own message on failure.
    OpenPartsFile(path);
}

}  // namespace rpt::designer::parts
