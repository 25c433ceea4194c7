// The main window's single entry for every menu entry and toolbar button: the guards that finish
// pending input or refuse the click, the command table (tool id, handler, refused for a read-only
// form, tail or not), and the common tail. The window binds each handler to its part; a handler
// not bound runs nothing but the tail.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include <QString>

namespace rpt::designer {

class CanvasServices;
class EventPumpPort;
class SidePanelServices;
class TextEntryBoxes;
class TimerPort;
class ToolRegistry;
struct DesignerState;

// The handler a row runs; rows of one handler differ by their argument.
enum class CommandHandler {
    // File
    GaijiFile, FileNew, FileOpen, FileSave, FileWizard, FileSaveAs, FilePrint, FileOption, FileFontInfo,
    FileExit, LastFile /* 1..6 */, PasswordNew,
    // Edit
    EditUndo, EditRedo, EditCut, EditCopy, EditPaste, EditDelete, EditSelectAll, EditUnselect, EditFront,
    EditBack, EditGroup, EditUngroup, EditAlign, EditLockAll, EditLockSelect, EditUnlock,
    EditGrid /* 0..3 */,
    // Form
    FormPaper /* paper code 3..11 */, FormOrient /* 1, 2 */, FormGridX /* 1..14 */, FormGridY /* 1..14 */,
    ShowPaperInfo /* 0 form information, 1 label printing */, FileInfo, FieldOrder, FieldInfo, PrintMode,
    // View
    DispFormCreate, DispFormPrint, DispGrid, DispParts, DispRuler, DispStatus, ShowPagePanel, ShowFieldPanel,
    ShowPropPanel, DispScale /* zoom index 1..9 */, ToolBarDraw, ToolBarForm, ToolBarChohyo, ChohyoMode,
    // Drawing tools, pages and sections, help
    SelectTool, PageCommand, HelpContents, HelpVersion,
    // Nothing but the tail
    TailOnly,
};

struct CommandRow {
    QString id;
    CommandHandler handler;
    std::int32_t argument = 0;
    bool refusedWhenReadOnly = false;
    bool runsTail = true;
};

// Every row, in the order of the menus; each id stands in one row only.
std::span<const CommandRow> commandTable();
// The row of the id (compared exactly), nullptr for an id without a row.
const CommandRow* FindCommandRow(const QString& id);

inline const QString kCommitRefusedTimer = QStringLiteral("timCommitRefused");
inline const QString kDrawBand = QStringLiteral("描画ツール");
inline const QString kFormBand = QStringLiteral("フォーム設計");
inline const QString kChohyoBand = QStringLiteral("帳票印刷");

struct CommandDispatcherServices {
    SidePanelServices* panels = nullptr;  // the property rows: pending text row, number rows
    CanvasServices* canvas = nullptr;     // CommitTextInput
    TextEntryBoxes* textBoxes = nullptr;  // the in-place boxes: is the one in use shown?
    ToolRegistry* tools = nullptr;        // bands, check states, the redraw switch
    EventPumpPort* events = nullptr;
    // Clears a refused commit once control is back in the event loop.
    TimerPort* timers = nullptr;
    // The field panel's title back in the application workspace colour.
    std::function<void()> resetFieldTitleColor;
};

class CommandDispatcher {
public:
    using Handler = std::function<void(const CommandRow& row)>;

    CommandDispatcher(DesignerState& state, CommandDispatcherServices services);

    void bind(CommandHandler handler, Handler run);
    bool bound(CommandHandler handler) const;

    // SSActiveToolBars1_ToolClick.
    void toolClick(const QString& id);

private:
    bool commitTextEntry();
    void run(const CommandRow& row);
    void tail();
    void showBand(const QString& band, bool visible);

    DesignerState& s_;
    CommandDispatcherServices services_;
    std::vector<Handler> handlers_;
};

}  // namespace rpt::designer
