/*
 * Turns the id of a clicked tool into a handler call. A fixed table, built on first use, gives
 * each id its handler, an argument and two flags, and a hash finds the row. A click passes a chain
 * of checks in toolClick: pending edits are committed first, and a refused commit, a suppressed
 * tool or a read-only form can end it. The row then goes to run, which does the toolbar bands and
 * ChohyoMode itself and passes the rest to the slots filled by bind. A common tail brings the
 * window up to date afterwards.
 */
#include "designer/core/shell/command_dispatcher.h"

#include <QHash>

#include "designer/core/canvas/in_place_entry.h"
#include "designer/core/common/neighbours.h"
#include "designer/core/common/ports.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

namespace {

using H = CommandHandler;

// Collects the rows in call order. Unless a call says otherwise, a row has argument 0, is allowed
// on a read-only form and runs the tail.
struct TableBuilder {
    std::vector<CommandRow> rows;
    void add(const char* id, H handler, std::int32_t argument = 0, bool refused = false, bool tail = true) {
        rows.push_back({QString::fromUtf8(id), handler, argument, refused, tail});
    }
    // prefix1 .. prefixN with the arguments first, first + 1, ...
    void series(const char* prefix, int count, H handler, std::int32_t first, bool refused = false) {
        // The number in the id starts at 1 whatever the argument starts at: the ID_Paper series
        // with first = 3 gives ID_Paper1 the argument 3 and ID_Paper9 the argument 11.
        for (int i = 1; i <= count; ++i)
            rows.push_back({QString::fromUtf8(prefix) + QString::number(i), handler, first + i - 1, refused, true});
    }
    // These rows have argument 0, so a handler shared by several ids can tell them apart only by
    // row.id.
    void each(std::initializer_list<const char*> ids, H handler, bool refused = false) {
        for (const char* id : ids) add(id, handler, 0, refused);
    }
};

std::vector<CommandRow> buildTable() {
    TableBuilder t;
    constexpr bool kRefused = true;
    // File commands.
    t.add("ID_GaijiFile", H::GaijiFile);
    t.add("ID_New", H::FileNew);
    t.add("ID_Open", H::FileOpen);
    t.add("ID_Save", H::FileSave);  // a read-only form is saved under a new name
    t.add("ID_FileWiz", H::FileWizard);
    t.add("ID_File4", H::FileSaveAs);
    t.add("ID_Print", H::FilePrint);
    t.add("ID_File6", H::FileOption);
    t.add("ID_FileFont", H::FileFontInfo);
    t.add("ID_File7", H::FileExit);
    t.series("ID_LastFile", 6, H::LastFile, 1);
    // A read-only form keeps its password: the disabled tool alone would not stop a click that
    // arrives some other way.
    t.add("ID_FilePass", H::PasswordNew, 0, kRefused, false);
    // Edit commands.
    const std::pair<const char*, H> edits[] = {
        {"ID_Undo", H::EditUndo},       {"ID_Redo", H::EditRedo},         {"ID_Cut", H::EditCut},
        {"ID_Copy", H::EditCopy},       {"ID_Paste", H::EditPaste},       {"ID_Edit6", H::EditDelete},
        {"ID_Edit7", H::EditSelectAll}, {"ID_Edit8", H::EditUnselect},    {"ID_Front", H::EditFront},
        {"ID_Back", H::EditBack},       {"ID_Group", H::EditGroup},       {"ID_Ungroup", H::EditUngroup},
        {"ID_Edit13", H::EditAlign},    {"ID_Lock1", H::EditLockAll},     {"ID_Lock2", H::EditLockSelect},
        {"ID_Lock3", H::EditUnlock},
    };
    for (const auto& [id, handler] : edits) t.add(id, handler, 0, kRefused);
    // Form commands.
    t.series("ID_Paper", 9, H::FormPaper, 3, kRefused);
    // The argument carries the choice, so one handler serves both tools.
    t.add("ID_Orient1", H::FormOrient, 1, kRefused);
    t.add("ID_Orient2", H::FormOrient, 2, kRefused);
    t.series("ID_GridC", 14, H::FormGridX, 1);
    t.series("ID_GridL", 14, H::FormGridY, 1);
    // ID_Paper is a different id from ID_Paper1 to ID_Paper9; the lookup compares whole ids, so
    // they do not clash.
    t.add("ID_Paper", H::ShowPaperInfo, 0);
    t.add("ID_Label", H::ShowPaperInfo, 1);
    t.add("ID_Form7", H::FileInfo);
    t.add("ID_Form8", H::FieldOrder, 0, kRefused);
    t.add("ID_Form9", H::FieldInfo);
    t.add("ID_PrintMode", H::PrintMode, 0, kRefused);
    // View commands.
    t.add("ID_DispFormCreate", H::DispFormCreate);
    t.add("ID_DispFormPrint", H::DispFormPrint);
    t.add("ID_DispGrid", H::DispGrid);
    t.add("ID_DispParts", H::DispParts);
    t.add("ID_DispRuler", H::DispRuler);
    t.add("ID_DispStatus", H::DispStatus);
    t.each({"ID_DispPage", "ID_DispSection"}, H::ShowPagePanel);
    t.add("ID_DispField", H::ShowFieldPanel);
    t.add("ID_DispProp", H::ShowPropPanel);
    // Incremented before use, so the steps count from 1: ID_Scale10 gets 1, ID_Scale100 gets 5 and
    // ID_Scale400 gets 9. SetZoomList numbers its steps the same way, so the order of this list
    // matters.
    std::int32_t zoomIndex = 0;
    for (const char* id : {"ID_Scale10", "ID_Scale25", "ID_Scale50", "ID_Scale75", "ID_Scale100", "ID_Scale150",
                           "ID_Scale200", "ID_Scale300", "ID_Scale400"})
        t.add(id, H::DispScale, ++zoomIndex);
    t.add("ID_DispToolBarDraw", H::ToolBarDraw);
    t.add("ID_DispToolBarForm", H::ToolBarForm);
    t.add("ID_DispToolBarChohyo", H::ToolBarChohyo);
    t.add("ID_ChohyoMode", H::ChohyoMode);
    // Drawing tools.
    t.each({"ID_Select", "ID_Text", "ID_TextField", "ID_Rect", "ID_Polygon", "ID_Arc", "ID_Line", "ID_Image",
            "ID_Grid", "ID_Graph", "ID_Circle", "ID_Barcode", "ID_Check", "ID_Option", "ID_List"},
           H::SelectTool, kRefused);
    // Pages and sections.
    t.each({"ID_PageNew", "ID_PageCopy", "ID_PageDelete", "ID_PageUp", "ID_SectionUp", "ID_PageDown",
            "ID_SectionDown", "ID_PageKeyCopy", "ID_PageKeyChange", "ID_SectionNew", "ID_SectionCopy",
            "ID_SectionDelete", "ID_SectionNameCopy", "ID_SectionNameChange"},
           H::PageCommand);
    // Help.
    t.add("ID_Help1", H::HelpContents);
    t.add("ID_Help2", H::HelpVersion);
    // Grid snap: not refused for a read-only form.
    t.series("ID_EditGrid", 4, H::EditGrid, 0);
    // The combo box, the sub-menu headers and the tools whose work is done by other events.
    t.each({"ID_Zoom", "ID_Arc1", "ID_Poly1", "ID_Edit14", "ID_Edit15", "ID_DispScale", "ID_DispToolBar",
            "ID_Form1", "ID_Form2", "ID_Form3", "ID_Form4", "ID_DispPallette", "ID_PageNewBar", "ID_SectionNewBar",
            "ID_PupRound", "ID_DispFormRegist", "ID_DispRegistWindow", "ID_ChohyoPrev", "ID_ChohyoNext",
            "ID_ChohyoTop", "ID_ChohyoBottom", "ID_ChohyoRead", "ID_ChohyoWin", "ID_ChohyoRDF", "ID_ChohyoPage",
            "ID_ChohyoPageCount", "ID_ChohyoSelect", "ID_ChohyoSQL", "ID_ChohyoPageStart", "ID_ChohyoERF",
            "ID_ChohyoWiz", "ID_ChohyoDel", "ID_ChohyoWrite", "ID_ChohyoPDF"},
           H::TailOnly);
    // rows is a member of t, not a local variable, so a plain return would copy the vector.
    return std::move(t.rows);
}

// Built at the first call and not changed afterwards, so pointers and spans into it stay valid
// while commands run.
const std::vector<CommandRow>& table() {
    static const std::vector<CommandRow> rows = buildTable();
    return rows;
}

// Maps an id to its position in table(). If an id were listed twice, insert would replace the
// first position and the later row would win.
const QHash<QString, std::size_t>& index() {
    static const QHash<QString, std::size_t> byId = [] {
        QHash<QString, std::size_t> h;
        for (std::size_t i = 0; i < table().size(); ++i) h.insert(table()[i].id, i);
        return h;
    }();
    return byId;
}

}  // namespace

std::span<const CommandRow> commandTable() { return table(); }

// Answers null for an id without a row; toolClick relies on that to tell unknown tools from known
// ones.
const CommandRow* FindCommandRow(const QString& id) {
    const auto it = index().constFind(id);
    return it == index().cend() ? nullptr : &table()[*it];
}

// One slot per enumerator, indexed by its value. TailOnly must stay the highest enumerator,
// because one placed after it would index past the end.
CommandDispatcher::CommandDispatcher(DesignerState& state, CommandDispatcherServices services)
    : s_(state), services_(std::move(services)), handlers_(static_cast<std::size_t>(H::TailOnly) + 1) {}

// Binding again replaces the earlier function.
void CommandDispatcher::bind(CommandHandler handler, Handler run) {
    handlers_[static_cast<std::size_t>(handler)] = std::move(run);
}

bool CommandDispatcher::bound(CommandHandler handler) const {
    return static_cast<bool>(handlers_[static_cast<std::size_t>(handler)]);
}

// The order matters: values still being typed are committed before the command can act on the
// form, and the read-only test comes last because it needs the row.
void CommandDispatcher::toolClick(const QString& id) {
    // 1. A text row of the property panel that has the keyboard is committed first, whatever it answers.
    if (s_.g_intTextRowFocus == -1 && services_.panels) services_.panels->g_blnfuntxtPropTextLostFocus(s_.g_intTextRowEdit);
    // 2. The menu-bar headers.
    if (id.startsWith(QLatin1String("ID_Main"))) return;
    // 3.
    if (services_.resetFieldTitleColor) services_.resetFieldTitleColor();
    // 4, 5. The in-place entry: a refusal drops the click.
    if (!commitTextEntry()) {
        // -1 means set. Without timers the flag stays up until a later click gets past the entry.
        // The timer's callback captures this, so the dispatcher has to outlive it.
        s_.g_intCommitRefused = -1;
        // Only the commits of this click are absorbed: the next command checks the entry again.
        if (services_.timers)
            services_.timers->start(kCommitRefusedTimer, 0, [this] { s_.g_intCommitRefused = 0; });
        return;
    }
    s_.g_intCommitRefused = 0;
    // 6. Tools the program itself is changing.
    if (s_.g_intToolSuppress == -1) return;
    // 7. The pending number rows; Undo and Redo go on without them.
    if (id != QLatin1String("ID_Undo") && id != QLatin1String("ID_Redo") && services_.panels &&
        !services_.panels->g_blnfunCheckTxtProp())
        return;
    // 8, 9.
    const CommandRow* row = FindCommandRow(id);
    // An unknown id still gets the tail, so redraw is on again and pending events are processed.
    if (!row) {
        tail();
        return;
    }
    // A refused command ends here without its tail.
    if (row->refusedWhenReadOnly && s_.g_lngReadOnly != 0) return;
    run(*row);
    if (row->runsTail) tail();
}

// True means the click may go on, which includes having no current page or no entry box on show.
// Only a visible box is asked to commit, and its answer decides.
bool CommandDispatcher::commitTextEntry() {
    if (s_.g_lngCurPage <= 0 || !services_.textBoxes || !services_.canvas) return true;
    // Chooses between the two boxes of a page or section: LineFeed 1 gives box 0, LineFeed 2 or
    // more gives box 1.
    const int pair = s_.g_lngTextAttr.LineFeed >= 2 ? 1 : 0;
    TextEntryBox* box = nullptr;
    if (s_.g_lngStaticForm != 0) {
        box = services_.textBoxes->pageBox(pair);
    } else {
        // Pages count from 1 and sections from 0, so current page 3 means section 2. The test at
        // the top of the method keeps this from going negative; the next one guards the upper end.
        const std::int32_t section = s_.g_lngCurPage - 1;
        if (section < static_cast<std::int32_t>(s_.g_intSectionShown.size()) && s_.g_intSectionShown[section] == -1)
            box = services_.textBoxes->sectionBox(section, pair);
    }
    if (!box || !box->isShown()) return true;
    return services_.canvas->CommitTextInput();
}

// Commands that need only the services are done here. A handler with nothing bound does nothing,
// which leaves just the tail in toolClick.
void CommandDispatcher::run(const CommandRow& row) {
    ToolRegistry* tools = services_.tools;
    switch (row.handler) {
    case H::ToolBarDraw:
        // The band follows the tool's own state: 1 shows it, anything else hides it.
        if (tools) showBand(kDrawBand, tools->tool(row.id).state == 1);
        return;
    case H::ToolBarChohyo:
        if (tools) showBand(kChohyoBand, tools->tool(row.id).state == 1);
        return;
    case H::ToolBarForm:
        if (!tools) return;
        if (tools->tool(row.id).state == 1) {
            showBand(kFormBand, true);
        } else {
            // Hiding the form band must not take the drawing band with it.
            const bool drawShown = tools->bandVisible(kDrawBand);
            // The drawing band's visibility has to be read before this call, since hiding the form
            // band can change it.
            showBand(kFormBand, false);
            if (drawShown) {
                showBand(kDrawBand, true);
                // The tool's state is set along with the band, because the next ID_DispToolBarDraw
                // click decides from that state.
                tools->setState(QStringLiteral("ID_DispToolBarDraw"), 1);
            }
        }
        return;
    case H::ChohyoMode:
        // The answer is not needed: toolClick has already dropped the click if a visible entry
        // refused. Pending events then run with the text committed.
        if (services_.canvas) services_.canvas->CommitTextInput();
        if (services_.events) services_.events->processPending();
        return;
    default:
        // The function is called through a reference to its slot, so a handler must not rebind its
        // own command while it runs.
        if (const Handler& handler = handlers_[static_cast<std::size_t>(row.handler)]) handler(row);
    }
}

// Does not test services_.tools; callers do so first.
void CommandDispatcher::showBand(const QString& band, bool visible) { services_.tools->setBandVisible(band, visible); }

// Redraw comes back on before pending events are processed, so that they find it enabled.
void CommandDispatcher::tail() {
    if (services_.tools) services_.tools->setRedraw(true);
    if (services_.events) services_.events->processPending();
    if (services_.resetFieldTitleColor) services_.resetFieldTitleColor();
}

}  // namespace rpt::designer
