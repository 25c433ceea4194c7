/*
 * Turns the text of the field information window into CP932 bytes and saves them to a file the
 * user picks. A save converts the text, asks for a path, checks the target, asks about overwriting
 * and then writes, and the first step that fails or is declined decides the SaveResult. The
 * remaining functions prepare the text shown in the editor and the sizes of its controls.
 */
#include "designer/core/tools/field_info_window.h"

#include <algorithm>
#include <span>

#include <QFile>
#include <QFileInfo>

#include "base/fileio.h"
#include "designer/core/canvas/in_place_entry.h"  // kNotConvertible
#include "designer/core/common/ansi_text.h"
#include "designer/core/common/ports.h"

namespace rpt::designer {
namespace {

// A path the user marked read-only, or that names no file in an existing folder, is not written;
// the owner's write bit decides, as for form files, so that the answer is the same for every user.
bool writeRefused(const QFileInfo& target) {
    if (target.fileName().isEmpty() || target.isDir()) return true;
    // A target that does not exist yet passes this test and is judged by its folder alone.
    if (target.exists() && !target.permission(QFileDevice::WriteOwner)) return true;
    const QFileInfo folder(target.absolutePath());
    return !folder.isDir() || !folder.permission(QFileDevice::WriteOwner);
}

}  // namespace

QString FieldInfoOverwriteQuestion(const QString& path) {
    return QStringLiteral("ファイル(") + path + QStringLiteral(")に上書きしてもよろしいですか。");
}

QString FieldInfoEditorText(const QString& listing) {
    QString text = listing;
    // Only CR LF pairs are changed; a lone CR stays in the text.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

// A CR LF pair, a lone CR, a lone LF and the Unicode line and paragraph separators each become one
// CR LF. A final CR LF is added whatever the text ends with, so "a\nb" becomes "a\r\nb\r\n" and an
// empty text becomes a single line break.
std::optional<QByteArray> FieldInfoFileBytes(const QString& editorText) {
    QString text;
    // Room for about one line break in 16 characters; the string still grows if there are more.
    text.reserve(editorText.size() + editorText.size() / 16 + 2);
    for (qsizetype i = 0; i < editorText.size(); ++i) {
        const QChar c = editorText[i];
        if (c == u'\r') {
            // Steps over the LF of a pair, which would otherwise add a second line break.
            if (i + 1 < editorText.size() && editorText[i + 1] == u'\n') ++i;
            text += QLatin1String("\r\n");
        } else if (c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            text += QLatin1String("\r\n");
        } else {
            text += c;
        }
    }
    text += QLatin1String("\r\n");
    return toCp932Lossless(text);
}

FieldInfoLayout LayoutFieldInfo(std::int32_t windowWidthTwips, std::int32_t clientHeightTwips,
                                std::int32_t twipsPerPixelX) {
    FieldInfoLayout layout;
    layout.stripHeight = std::max(0, clientHeightTwips);
    layout.textHeight = layout.stripHeight;
    // The inset is given in pixels and converted to twips before it is subtracted; a window
    // narrower than the inset gets a width of 0, not a negative one.
    layout.textWidth = std::max(0, windowWidthTwips - kFieldInfoTextInsetPixels * twipsPerPixelX);
    return layout;
}

FieldInfoWindow::SaveResult FieldInfoWindow::mnuFileSave_Click(const QString& editorText) {
    // Converted before the file dialog opens, so the user is not asked for a path when the text
    // cannot be saved.
    const std::optional<QByteArray> bytes = FieldInfoFileBytes(editorText);
    if (!bytes) {
        messages_.show({kNotConvertible, kFieldInfoCaption, MessageIcon::Exclamation, MessageButtons::Ok});
        return SaveResult::NotConvertible;
    }
    FileDialogRequest request;
    request.title = kFieldInfoSaveTitle;
    request.filter = kFieldInfoFilter;
    request.defaultExtension = kFieldInfoExtension;
    request.askOverwrite = false;  // the question below is this window's own
    const std::optional<QString> chosen = files_.saveFile(request);
    if (!chosen || chosen->isEmpty()) return SaveResult::Cancelled;
    const QString& path = *chosen;

    const QFileInfo target(path);
    // Checked ahead of the overwrite question, so nobody confirms an overwrite that is then
    // refused.
    if (writeRefused(target)) return failed();
    if (target.exists() &&
        messages_.show({FieldInfoOverwriteQuestion(path), QString(), MessageIcon::None, MessageButtons::YesNo}) !=
            MessageAnswer::Yes)
        return SaveResult::KeptOldFile;

    // The span only points into bytes, which must stay alive and unchanged until the write
    // returns.
    const auto span = std::span(reinterpret_cast<const std::uint8_t*>(bytes->constData()),
                                static_cast<std::size_t>(bytes->size()));
    if (!writeFileAtomically(QFile::encodeName(path).toStdString(), span)) return failed();
    return SaveResult::Saved;
}

FieldInfoWindow::SaveResult FieldInfoWindow::failed() {
    messages_.show({kFieldInfoSaveFailed, kFieldInfoCaption, MessageIcon::Critical, MessageButtons::Ok});
    return SaveResult::Failed;
}

}  // namespace rpt::designer
