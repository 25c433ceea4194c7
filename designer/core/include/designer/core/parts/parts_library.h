// The parts library's files: reading and writing the table with the fonts translated between the
// document and the parts, opening a file into the window, the recent parts files and the File
// menu's commands (New, Open, Overwrite, Save under a new name, a recent file).
#pragma once

#include <array>
#include <cstdint>

#include <QString>

#include "designer/core/parts/parts_table.h"

namespace rpt::designer {
class EngineApi;
class FileDialogPort;
class MessagesPort;
class SidePanelServices;
struct DesignerState;
}  // namespace rpt::designer

namespace rpt::designer::parts {

// Title of the parts library's message boxes.
inline const QString kPartsTitle = QStringLiteral("ﾊﾟｰﾂｳｨﾝﾄﾞｳ");
inline const QString kNoPartsText = QStringLiteral("指定されたファイルにはパーツが登録されていません。");
inline const QString kUnsavedText = QStringLiteral("修正分が保存されていません。このまま終了してもよろしいですか。");
inline const QString kFontCopyFailedText = QStringLiteral("フォントの取得に失敗しました。");
inline const QString kPartsFilter = QStringLiteral("ﾊﾟｰﾂ(*.tpt)|*.tpt|すべて|*.*");
inline const QString kPartsSaveFilter = QStringLiteral("ﾊﾟｰﾂ(*.tpt)|*.tpt|すべて(*.*)|*.*");

// What the file commands ask of the window.
class PartsWindowView {
public:
    virtual ~PartsWindowView() = default;
    // Sets the slot count (the table's arrays to n + 2, keeping their entries), lays the grid out
    // anew from the top and draws it.
    virtual void FormCreate(std::int32_t n) = 0;
    virtual void setFileLabel(const QString& path) = 0;
    // The recent-file items 0 to 5; an empty entry is hidden.
    virtual void setRecentFiles(const std::array<QString, 6>& entries) = 0;
    // Shows the window again, in front.
    virtual void bringToFront() = 0;
};

struct PartsLibraryServices {
    MessagesPort& messages;
    FileDialogPort* fileDialog = nullptr;
    SidePanelServices* panels = nullptr;  // lists fonts a file added to the document
};

class PartsLibrary {
public:
    // `document` owns the font table the parts' numbers refer to; `partsEngine` draws the
    // thumbnails and gets a copy of that table when a file adds fonts to it.
    PartsLibrary(PartsTable& table, DesignerState& state, EngineApi& document, EngineApi& partsEngine,
                 PartsWindowView& view, const PartsLibraryServices& services);

    // 0 written, -1 not (the file on disk is then as it was).
    std::int32_t PartsFileWrite(const QString& path);
    // The number of parts read (the table replaced), -1 for a file that is refused or unreadable
    // (the table unchanged), 0 when the fonts could not be copied to the parts context.
    std::int32_t PartsFileRead(const QString& path);
    // Reads the file and shows it; 0, or -1 after telling the user there are no parts in it.
    std::int32_t OpenPartsFile(const QString& path);
    void SetMenuLastFileName();

    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileOverWrite_Click();
    void mnuFileSave_Click();
    void mnuFileLastFile_Click(int index);

private:
    void message(const QString& text, int icon) const;
    // Asks before unsaved parts are dropped; false when the user keeps them.
    bool mayDropChanges() const;
    void saveUnderNewName();

    PartsTable& table_;
    DesignerState& state_;
    EngineApi& document_;
    EngineApi& partsEngine_;
    PartsWindowView& view_;
    PartsLibraryServices services_;
    QString openDialogFile_;  // the open dialog offers the file last chosen in it
};

}  // namespace rpt::designer::parts
