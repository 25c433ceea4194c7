// The environment options dialog without its widgets: the general settings, the user paper sizes
// and the default margins of the standard papers. It loads its controls from the settings values
// every time it opens, changes them only at OK, and reports through g_lngDialogResult whether the
// main window must redraw. A widget layer mirrors `controls()` and forwards the user's actions.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

namespace rpt::designer {

struct DesignerState;
class EngineApi;
class MessagesPort;
class PrinterPort;
class ColorDialogPort;
class FileDialogPort;
class CursorPort;
class ScreenPort;
class DocumentDialogServices;

// g_lngDialogResult of the settings dialogs.
enum DialogResult : std::int32_t { kDialogUnchanged = 0, kDialogEdited = 1, kDialogRedraw = 2 };

inline const QString kOptionsCaption = QStringLiteral("環境設定");
inline const QString kOptionsFormName = QStringLiteral("optionForm");
inline constexpr int kOptionsGeneralTab = 1, kOptionsUserSizeTab = 2, kOptionsMarginTab = 3;

// What OK asks of the main window beside the settings.
class OptionsHost {
public:
    virtual ~OptionsHost() = default;
    virtual void SetOutOfPaperColor(std::int32_t color) = 0;  // the back colour around the paper
    virtual void PutEngineInfo() = 0;
    virtual void RefreshSections() = 0;  // a section form redraws its section view
    // Shows the folder picker titled `caption`, preset from g_strSelectedDirectory; its OK sets
    // g_strSelectedDirectory to the opened folder.
    virtual void ShowFolderPicker(const QString& caption) = 0;
};

struct OptionsServices {
    MessagesPort* messages = nullptr;
    PrinterPort* printer = nullptr;  // the default printer; none when absent
    ColorDialogPort* colorDialog = nullptr;
    FileDialogPort* fileDialog = nullptr;
    CursorPort* cursor = nullptr;  // optional
    const ScreenPort* screen = nullptr;  // where the widget places itself; the primary screen when none
};

// The path boxes of the general tab, in the order of their limits below.
enum OptionsPath : int {
    kPathWorkDirectory, kPathWorkFileName, kPathImageDirectory, kPathLabelFile, kPathReportFile,
    kPathRootDirectory, kPathCount,
};
// The most characters a path box holds, and the bytes typing may reach.
inline constexpr std::array<int, kPathCount> kPathMaxChars{256, 32, 256, 256, 256, 256};
inline constexpr std::array<int, kPathCount> kPathTypedBytes{256, 20, 256, 256, 256, 256};

// The check boxes of the general tab, in the order the dialog loads them.
enum OptionsCheck : int {
    kCheckPrinter, kCheckPrnDriver, kCheckFieldNameDraw, kCheckKeyFieldDraw, kCheckToolBar, kCheckFieldNamePrint,
    kCheckGridLinePrint, kCheckPrinterInfoGet, kCheckPrintSenyouMode, kCheckNumField, kCheckCharField,
    kCheckDataRead, kCheckCount,
};

// Where a refusal leaves the focus.
enum class OptionsFocus {
    None, Dpi, WorkFileName, PaperWidth, PaperHeight, Margin0, Margin1, Margin2, Margin3, GridCell,
};

// One user paper size while the dialog is open: the name and the eight values of NFreeSize, the
// lengths in hundredths of the unit.
struct UserSizeEntry {
    QString name;
    std::array<std::int32_t, 8> values{};
    bool registered = false;  // added while the dialog is open: its display line is the name alone
};

// The text line of a user size: the name, 60 blanks, then unit, orientation and the six lengths
// ("##0.0#", or " ##0.0#" for an entry registered in the dialog), separated by TABs.
QString UserSizeLine(const UserSizeEntry& entry);
// The list line of a user size as loaded: the name, 60 blanks, TAB, unit and orientation, TAB, the
// widths and the heights, each right-aligned in six characters.
QString UserSizeDisplayLine(const UserSizeEntry& entry);

inline constexpr int kMarginGridRows = 8, kMarginGridColumns = 8;
// The paper code of each grid row.
inline constexpr std::int32_t kFirstGridPaperCode = 3;
using MarginGrid = std::array<std::array<QString, kMarginGridColumns>, kMarginGridRows>;

// The grid as the default print areas show it: whole millimetres in rows 1 to 6, inches in rows 7
// and 8; the right and bottom cells are the paper less print area and margin.
MarginGrid MarginGridFromTable(const DesignerState& s);
// Where applying the grid fails: the first cell, row by row, that is negative or leaves a print
// area below 680 twips, with its message; nullopt when every row applies.
struct MarginGridProblem {
    int row = 0, column = 0;
    QString message;
};
std::optional<MarginGridProblem> MarginGridCheck(const MarginGrid& grid);
// Writes the grid back into the default print areas (the grid checked first).
void ApplyMarginGrid(const MarginGrid& grid, DesignerState& s);

struct OptionsControls {
    int selectedTab = kOptionsGeneralTab;
    // General tab.
    std::int32_t memoryOption = 0;  // the paper code of the chosen drawing-memory option 2..5, 0 none
    std::int32_t undoSize = 1;      // the scroll bar, 1..5
    std::array<std::int32_t, 3> colors{};  // grid, paper, out of paper
    std::array<QString, kPathCount> paths;
    std::array<bool, kCheckCount> checks{};
    QString dpiText;
    // User size tab.
    int scaleOption = 0;   // 0 millimetres, 1 inches
    int orientOption = 0;  // 0 portrait, 1 landscape; the shown sheet picture follows
    std::array<QString, 2> paperSize;  // width, height
    std::array<QString, 4> margin;     // left, top, right, bottom
    std::array<QString, 2> printArea;  // hidden, derived
    QString freeName;
    QStringList freeSizes;  // the display lines
    int freeSizeIndex = -1;
    // Margin tab.
    MarginGrid grid;
    int gridRow = 0, gridColumn = 0;  // the current cell
    OptionsFocus focus = OptionsFocus::None;
};

class OptionsDialog {
public:
    OptionsDialog(DesignerState& state, EngineApi& engine, OptionsHost& host, const OptionsServices& services);

    // Loads every tab from the settings; g_lngDialogResult ends 0.
    void open();
    // Whether this load is the first since start-up, when the dialog centres itself over the main window.
    bool centreOnOwner() const { return centreOnOwner_; }
    void UpdateFlagOn();

    // General tab.
    void clickMemory(std::int32_t paperCode);
    void changeUndoSize(std::int32_t megabytes);
    void clickColor(int index);
    void editPath(int path, const QString& text);
    void clickFolderButton(int path);  // work, image and root folders
    void clickFileButton(int path);    // label and report files
    void clickCheck(int check, bool checked);
    void editDpi(const QString& text);

    // User size tab.
    void clickScale(int unit);
    void clickOrient(int orientation);
    void editPaperSize(int i, const QString& text);
    void editMargin(int i, const QString& text);
    void editFreeName(const QString& text);
    bool registerSize();
    void chooseSize(int index);
    void deleteSize();

    // Margin tab.
    void editGridCell(int row, int column, const QString& text);
    void resetGrid();

    void selectTab(int tab) { c_.selectedTab = tab; }
    // OK: true when the dialog closes.
    bool ok();
    // ｷｬﾝｾﾙ: true when the dialog closes (after an edit only when the user agrees).
    bool cancel();
    QString helpTopic() const;
    void help();

    const OptionsControls& controls() const { return c_; }
    const std::vector<UserSizeEntry>& userSizes() const { return sizes_; }

private:
    void calcPrintArea(bool horizontal);
    bool warn(const QString& text);
    std::optional<std::int32_t> defaultPrinterDpi() const;
    void applyGeneral();
    void applyUserSizes();

    DesignerState& s_;
    EngineApi& engine_;
    OptionsHost& host_;
    OptionsServices services_;
    OptionsControls c_;
    std::vector<UserSizeEntry> sizes_;
    bool centreOnOwner_ = false;
    bool undoMoved_ = false;        // the user moved the undo scroll bar
    bool userSizesEdited_ = false;  // an entry was registered or deleted
};

// The environment command: shows the options dialog modally; when it applied a change that needs a
// redraw (result 2), `redrawFromOrigin` scrolls the canvas to its origin and redraws the view. The
// result is 0 afterwards in every case.
void m_subCmdFileOption(DesignerState& s, DocumentDialogServices& dialogs, const std::function<void()>& redrawFromOrigin);

}  // namespace rpt::designer
