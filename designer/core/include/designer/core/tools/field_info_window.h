// The field information window (frmFieldInfo) without widgets: the page's field listing shown as
// editable text, the layout of its text box, and saving that text as a CP932 file with CR LF line
// ends. The file is written beside the target and renamed over it, so a failed save leaves any
// former file as it was.
#pragma once

#include <cstdint>
#include <optional>

#include <QByteArray>
#include <QString>

namespace rpt::designer {

class FileDialogPort;
class MessagesPort;

inline const QString kFieldInfoCaption = QStringLiteral("ﾌｨｰﾙﾄﾞ情報");
inline const QString kFieldInfoSaveTitle = QStringLiteral("ﾌｨｰﾙﾄﾞ情報の保存");
inline const QString kFieldInfoFilter = QStringLiteral("txt|*.txt|すべて|*.*");
inline const QString kFieldInfoExtension = QStringLiteral("rdf");
inline const QString kFieldInfoSaveFailed = QStringLiteral("ファイルの保存に失敗しました。");
inline const QString kFieldInfoFileMenu = QStringLiteral("ファイル(&F)");
inline const QString kFieldInfoSaveItem = QStringLiteral("名前を付けて保存(&A)");
inline const QString kFieldInfoEndItem = QStringLiteral("終了(&X)");

// The window's first size and the width of its left strip pictV, in twips.
inline constexpr std::int32_t kFieldInfoWidthTwips = 8670, kFieldInfoHeightTwips = 7215;
inline constexpr std::int32_t kFieldInfoStripTwips = 285;
// The text box is this many pixels narrower than the whole window (its frame included).
inline constexpr std::int32_t kFieldInfoTextInsetPixels = 7;

// "ファイル(path)に上書きしてもよろしいですか。"
QString FieldInfoOverwriteQuestion(const QString& path);

// The listing as a text box holds it: line ends as "\n".
QString FieldInfoEditorText(const QString& listing);

// The file's bytes for the text box's text: every line end (CR LF, CR, LF or a paragraph
// separator) as CR LF, one CR LF after the whole text, in CP932; nullopt when a character has no
// CP932 form.
std::optional<QByteArray> FieldInfoFileBytes(const QString& editorText);

// Where the text box and the strip stand, in twips, in the client area below the menu.
struct FieldInfoLayout {
    std::int32_t textLeft = 0, textTop = 0, textWidth = 0, textHeight = 0;
    std::int32_t stripWidth = kFieldInfoStripTwips, stripHeight = 0;
    bool operator==(const FieldInfoLayout&) const = default;
};

// The Resize events: the strip takes the client height and the text box its height; the text box
// is as wide as the window less kFieldInfoTextInsetPixels pixels (never below 0).
FieldInfoLayout LayoutFieldInfo(std::int32_t windowWidthTwips, std::int32_t clientHeightTwips,
                                std::int32_t twipsPerPixelX);

class FieldInfoWindow {
public:
    enum class SaveResult { Cancelled, KeptOldFile, Saved, NotConvertible, Failed };

    FieldInfoWindow(FileDialogPort& files, MessagesPort& messages) : files_(files), messages_(messages) {}

    // mnuFileSave: asks for a path, asks before replacing a file, writes the text. Text that has no
    // CP932 form is reported before the file box opens; a path that cannot be written (read-only
    // file or folder, missing folder, a folder in the file's place, a failed write) is reported and
    // nothing on disk changes.
    SaveResult mnuFileSave_Click(const QString& editorText);

private:
    SaveResult failed();

    FileDialogPort& files_;
    MessagesPort& messages_;
};

}  // namespace rpt::designer
