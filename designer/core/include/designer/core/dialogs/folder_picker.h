// The folder picker of the path settings without its widgets: the folder its list shows, the label
// that OK returns, and opening a folder. The caller presets it from g_strSelectedDirectory; OK puts
// the label back there, ｷｬﾝｾﾙ leaves the caller's text.
#pragma once

#include <utility>

#include <QString>

namespace rpt::designer {

struct DesignerState;
class MessagesPort;

inline const QString kFolderPickerCaption = QStringLiteral("作業ﾃﾞｨﾚｸﾄﾘ");
inline const QString kFolderNotReady = QStringLiteral("ドライブが準備されていません。");
inline const QString kFolderNotReadyTitle = QStringLiteral("作業ディレクトリ");

class FolderPicker {
public:
    // `notReadyTitle` titles the warning of a folder that cannot be read.
    explicit FolderPicker(MessagesPort* messages, QString notReadyTitle = kFolderNotReadyTitle)
        : messages_(messages), notReadyTitle_(std::move(notReadyTitle)) {}

    // The label shows the text; the list opens on it when it is an existing folder, else on the
    // program's current folder. Nothing is reported.
    void preset(const QString& text);
    // Opens a folder of the list: the label follows. A folder that cannot be read warns and leaves
    // list and label where they were; false then.
    bool openFolder(const QString& path);
    // OK: g_strSelectedDirectory takes the label.
    void ok(DesignerState& s) const;

    const QString& folder() const { return folder_; }
    const QString& label() const { return label_; }

private:
    MessagesPort* messages_;
    QString notReadyTitle_;
    QString folder_, label_;
};

}  // namespace rpt::designer
