// The File, Form and Help menu commands that open a dialog, end the designer, change the grid pitch,
// the paper or its orientation, or open the help (the command dispatcher runs them by tool id and
// refuses the paper and orientation for a read-only form); and the copy of the printer's settings to
// the clipboard. Dialogs are opened by name through the registry, so a command whose dialog is not
// registered yet leaves its request there.
#pragma once

#include <cstdint>
#include <functional>

#include <QString>

#include "designer/core/common/ports.h"

namespace rpt::designer {

struct DesignerState;
class DialogRegistry;
class DocumentDialogServices;
class EngineApi;

// The dialogs these commands open by name.
inline const QString kDataPrintName = QStringLiteral("DataPrint");
inline const QString kVersionBoxName = QStringLiteral("version");
inline const QString kGaijiFormName = QStringLiteral("frmGaiji");
inline const QString kFontFormName = QStringLiteral("fontForm");

// The topic of Help > Contents in the help file.
inline const QString kHelpContentsTopic = QStringLiteral("TAMBER_REPORTの概要.htm");

inline const QString kOptionError = QStringLiteral("環境設定エラー ");
inline const QString kFontInfoError = QStringLiteral("フォント情報ファイル作成エラー ");
inline const QString kFileInfoError = QStringLiteral("ファイル情報設定エラー");
inline const QString kPrinterInfoCopied = QStringLiteral("プリンタ情報をコピーしました。");
inline const QString kPrinterInfoCopyFailed = QStringLiteral("プリンタ情報のコピーに失敗しました。");

// The printer's settings as the printer settings line gives them: orientation, paper code, paper
// height and width in 0.1 mm, zoom, copies, (source, always empty), quality, colour, duplex and the
// vertical dots per inch, each followed by a comma; a value the printer cannot report stays empty.
QString PrinterDevModeText(const PrinterInfo& printer);

// Copies the current printer's settings line to the clipboard and confirms it; a failed write is
// reported instead of the confirmation. Without a printer every field is empty.
void GetPrinterDevMode(PrinterPort* printer, ClipboardPort* clipboard, MessagesPort* messages);

struct MenuCommandServices {
    Ports ports;  // messages, cursor
    DialogRegistry* dialogs = nullptr;
    DocumentDialogServices* documentDialogs = nullptr;  // options, file and form information
    // The view's changes of the grid pitch, the orientation and the paper, each reporting its own
    // failures.
    std::function<void(std::int16_t)> changeGridPitchX, changeGridPitchY, changePaperOrient, changePaperSize;
    // The canvas back at its origin and redrawn whole, after a change of the view options.
    std::function<void()> redrawFromOrigin;
    // Closes the main window; its close handlers may keep it open.
    std::function<void()> closeMainWindow;
};

class MenuCommands {
public:
    MenuCommands(DesignerState& state, EngineApi& engine, MenuCommandServices services)
        : s_(state), engine_(engine), services_(std::move(services)) {}

    void m_subCmdFileOption();
    void m_subCmdFileFontInfo();
    void m_subCmdFileExit();
    void m_subCmdFilePrint();
    void m_subCmdFileInfo();
    void m_subCmdFileGaiji();
    void m_subCmdFormGridX(std::int16_t step);
    void m_subCmdFormGridY(std::int16_t step);
    void m_subCmdFormOrient(std::int16_t orient);
    void m_subCmdFormPaper(std::int16_t code);
    // The form information dialog, on the label tab for ID_Label.
    void m_subShowPaperInfo(bool labelTab);
    void m_subCmdHelpContents();
    void m_subCmdHelpVersion();

private:
    // The form is marked modified first, whether or not the value changes.
    void viewChange(const std::function<void(std::int16_t)>& change, std::int16_t value);
    void openDialog(const QString& name);
    void setPointer(PointerShape shape);
    void critical(const QString& text);

    DesignerState& s_;
    EngineApi& engine_;
    MenuCommandServices services_;
};

}  // namespace rpt::designer
