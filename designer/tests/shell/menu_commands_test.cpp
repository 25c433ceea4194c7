// The File, Form and Help menu commands over fakes, and the printer settings line.
#include <gtest/gtest.h>

#include <stdexcept>

#include "designer/core/dialogs/options_dialog.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/core/shell/menu_commands.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

// Document dialogs whose showing does what a dialog's handlers would: set the dialog result, or fail.
class ScriptedDocumentDialogs final : public DocumentDialogServices {
public:
    // The state is kept by reference, so the result this fake leaves lands in the same field that
    // the commands read after the dialog closes.
    explicit ScriptedDocumentDialogs(DesignerState& s) : s_(s) {}
    void showFileInfo() override { show("showFileInfo"); }
    void showPassNew() override {}
    void showPassword() override {}
    void showNewFile() override {}
    void showOptionForm() override { show("showOptionForm"); }
    // Records its two arguments and goes round show(), so neither fail nor resultOnClose affects
    // it. The flag is logged as 0 or 1.
    void showPaperInfo(bool labelTab, std::int32_t showMode) override {
        shown << QStringLiteral("showPaperInfo(%1, %2)").arg(labelTab).arg(showMode);
    }
    QStringList shown;
    std::int32_t resultWhenShown = 0;   // g_lngDialogResult on entry, seen by the dialog
    std::int32_t resultOnClose = 0;     // what the dialog leaves
    bool fail = false;

private:
    // The order matters: the name is logged first, so a failed showing still counts as shown, and
    // the result is captured before it is overwritten. When fail is set, the throw leaves
    // g_lngDialogResult as the command had set it.
    void show(const char* name) {
        shown << QString::fromLatin1(name);
        resultWhenShown = s_.g_lngDialogResult;
        if (fail) throw std::runtime_error("broken");
        s_.g_lngDialogResult = resultOnClose;
    }
    DesignerState& s_;
};

// Owns everything a MenuCommands works on. s must be declared before documents, which binds to it,
// and the fixture must outlive each object from commands(), because the services hold pointers and
// lambdas into it.
struct MenuCommandsFixture {
    DesignerState s;
    FakeEngineApi engine;
    FakePorts fakes;
    DialogRegistry registry;
    ScriptedDocumentDialogs documents{s};
    QStringList changes;
    int redraws = 0, closes = 0;

    MenuCommandsFixture() { s.g_lngDialogResult = 7; }  // a stale value the commands must not show to a dialog

    MenuCommands commands() {
        MenuCommandServices services;
        services.ports = fakes.ports();
        services.dialogs = &registry;
        services.documentDialogs = &documents;
        // Makes one recorder per view change. The modified flag is read when the callback runs,
        // not when it is made, so each entry shows the state at the moment of the change. The name
        // pointer is kept uncopied, which holds because the names are string literals.
        auto record = [this](const char* name) {
            return [this, name](std::int16_t v) {
                // The form is already marked modified when the view change runs.
                changes << QStringLiteral("%1(%2) modified %3").arg(QLatin1String(name)).arg(v).arg(s.g_lngModified);
            };
        };
        services.changeGridPitchX = record("GridX");
        services.changeGridPitchY = record("GridY");
        services.changePaperOrient = record("Orient");
        services.changePaperSize = record("Paper");
        services.redrawFromOrigin = [this] { ++redraws; };
        services.closeMainWindow = [this] { ++closes; };
        return MenuCommands(s, engine, std::move(services));
    }
};

PrinterInfo a4Portrait600() {
    PrinterInfo p;
    p.orientation = 1;
    p.paperSize = 9;
    p.pageWidthTwips = 11906;
    p.pageHeightTwips = 16838;
    p.copies = 1;
    p.colorMode = 2;
    p.twipsPerPixelY = 1440.0 / 600;
    return p;
}

}  // namespace

// The third field is the page height and the fourth the width, both in tenths of a millimetre:
// 16838 twips become 2970 and 11906 become 2100. The landscape case swaps nothing; its width of
// 23811 simply gives 4200 in fourth place. The eleventh field is 1440 divided by the twips per
// pixel, so 4.8 gives 300.
TEST(PrinterDevMode, TheLineHasElevenCommaEndedFieldsAndLeavesUnreportedOnesEmpty) {
    PrinterInfo full;
    full.orientation = 2;
    full.paperSize = 8;
    full.pageWidthTwips = 23811;  // A3 landscape
    full.pageHeightTwips = 16838;
    full.scale = 100;
    full.copies = 3;
    full.printQuality = 600;
    full.colorMode = 1;
    full.duplex = 2;
    full.twipsPerPixelY = 4.8;
    PrinterInfo odd;
    // A resolution that is no whole number must come out as 599.5, unrounded. The paper size of -1
    // below is printed too, so a negative value counts as reported.
    odd.twipsPerPixelY = 1440.0 / 599.5;
    odd.paperSize = -1;
    struct Case {
        PrinterInfo printer;
        const char* line;
    } cases[] = {
        {a4Portrait600(), "1,9,2970,2100,,1,,,2,,600,"},
        {full, "2,8,2970,4200,100,3,,600,1,2,300,"},
        {PrinterInfo{}, ",,,,,,,,,,,"},
        {odd, ",-1,,,,,,,,,599.5,"},
    };
    for (const Case& c : cases) EXPECT_EQ(PrinterDevModeText(c.printer), QString::fromLatin1(c.line));
}

// Runs the same printer against a clipboard that works, one that refuses and none at all. Each
// call must show exactly one message, and only the first may be the confirmation.
TEST(PrinterDevMode, ConfirmsOnlyAWriteThatWorked) {
    FakePrinter printer;
    printer.info = a4Portrait600();
    FakeClipboard clipboard;
    RecordingMessages messages;
    GetPrinterDevMode(&printer, &clipboard, &messages);
    EXPECT_EQ(clipboard.content, QStringLiteral("1,9,2970,2100,,1,,,2,,600,"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], (MessageRequest{kPrinterInfoCopied, kMessageTitle, MessageIcon::Information,
                                                 MessageButtons::Ok}));

    clipboard.refuse = true;
    // Cleared so that the size check below counts the message of the second call alone.
    messages.shown.clear();
    GetPrinterDevMode(&printer, &clipboard, &messages);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], (MessageRequest{kPrinterInfoCopyFailed, kMessageTitle, MessageIcon::Critical,
                                                 MessageButtons::Ok}));

    messages.shown.clear();
    // A null clipboard takes the same path as a refused write: the failure message appears and
    // nothing is dereferenced.
    GetPrinterDevMode(&printer, nullptr, &messages);  // no clipboard at all
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kPrinterInfoCopyFailed);
}

// The four commands share one signature, so a table of member pointers drives them. Each row names
// the single callback that must run and the value it must receive unchanged.
TEST(MenuCommands, TheFormCommandsMarkTheFormModifiedBeforeTheViewChanges) {
    using Command = void (MenuCommands::*)(std::int16_t);
    struct Case {
        Command command;
        std::int16_t value;
        const char* change;
    } cases[] = {
        {&MenuCommands::m_subCmdFormGridX, 14, "GridX(14) modified 1"},
        {&MenuCommands::m_subCmdFormGridY, 1, "GridY(1) modified 1"},
        {&MenuCommands::m_subCmdFormOrient, 2, "Orient(2) modified 1"},
        {&MenuCommands::m_subCmdFormPaper, 3, "Paper(3) modified 1"},
    };
    for (const Case& c : cases) {
        // A new fixture for each row keeps the recorded changes and pointer shapes down to those
        // of one command.
        MenuCommandsFixture f;
        f.s.g_lngReadOnly = 1;  // the grid is offered for a read-only form too, and marks it
        MenuCommands commands = f.commands();
        (commands.*c.command)(c.value);
        // "modified 1" is written by the callback itself, so a command that set the flag only
        // after the view change would fail here.
        EXPECT_EQ(f.changes, QStringList{QString::fromLatin1(c.change)});
        // The whole list is compared: one hourglass, then one return to the default pointer.
        EXPECT_EQ(f.fakes.cursor.shapes, (std::vector{PointerShape::Hourglass, PointerShape::Default}));
    }
}

// Goes through the three results the options dialog can leave, then a dialog that throws. Only
// kDialogRedraw may cause a redraw.
TEST(MenuCommands, OptionsRedrawFromTheOriginOnlyForAViewChange) {
    for (const std::int32_t result : {kDialogUnchanged, kDialogEdited, kDialogRedraw}) {
        MenuCommandsFixture f;
        f.documents.resultOnClose = result;
        f.commands().m_subCmdFileOption();
        EXPECT_EQ(f.documents.shown, QStringList{QStringLiteral("showOptionForm")});
        // The fixture starts with 7, so a 0 here means the command reset the field before it
        // opened the dialog.
        EXPECT_EQ(f.documents.resultWhenShown, 0);
        EXPECT_EQ(f.redraws, result == kDialogRedraw ? 1 : 0) << result;
        // The result is also cleared after use, kDialogRedraw included, so it cannot reach
        // whatever reads the field next.
        EXPECT_EQ(f.s.g_lngDialogResult, 0);
    }
    MenuCommandsFixture f;
    f.documents.fail = true;
    // The exception must stop inside the command. Its text is appended to the command's own
    // prefix, and no redraw follows.
    f.commands().m_subCmdFileOption();
    ASSERT_EQ(f.fakes.messages.shown.size(), 1u);
    EXPECT_EQ(f.fakes.messages.shown[0].text, QStringLiteral("環境設定エラー broken"));
    EXPECT_EQ(f.fakes.messages.shown[0].icon, MessageIcon::Critical);
    EXPECT_EQ(f.redraws, 0);
}

TEST(MenuCommands, FileInformationShowsWithResetResultAndReportsAFailure) {
    MenuCommandsFixture f;
    // A result other than 0 on close proves that the 0 checked below was set by the command after
    // the dialog returned.
    f.documents.resultOnClose = 1;
    f.commands().m_subCmdFileInfo();
    EXPECT_EQ(f.documents.resultWhenShown, 0);
    EXPECT_EQ(f.s.g_lngDialogResult, 0);
    EXPECT_EQ(f.fakes.cursor.current, PointerShape::Default);
    EXPECT_TRUE(f.fakes.messages.shown.empty());

    MenuCommandsFixture failing;
    failing.documents.fail = true;
    // The pointer starts as an hourglass, so finding the default shape afterwards proves that the
    // failure path resets it.
    failing.fakes.cursor.current = PointerShape::Hourglass;
    failing.commands().m_subCmdFileInfo();
    EXPECT_EQ(failing.fakes.cursor.current, PointerShape::Default);
    ASSERT_EQ(failing.fakes.messages.shown.size(), 1u);
    EXPECT_EQ(failing.fakes.messages.shown[0],
              (MessageRequest{kFileInfoError, kMessageTitle, MessageIcon::Critical, MessageButtons::Ok}));
}

TEST(MenuCommands, DialogsOpenByNameAndAnUnregisteredOneLeavesItsRequest) {
    MenuCommandsFixture f;
    QStringList opened;
    // The openers run after this loop has ended, so each one copies its name. Only opened, which
    // lives as long as the test, is captured by reference.
    for (const QString& name : {kFontFormName, kGaijiFormName, kVersionBoxName})
        f.registry.registerOpener(name, [&opened, name] { opened << name; });
    MenuCommands commands = f.commands();
    commands.m_subCmdFileFontInfo();
    commands.m_subCmdFileGaiji();
    commands.m_subCmdHelpVersion();
    // No opener is registered for this one. The request is kept in unhandled() as "open DataPrint"
    // and no error message is shown.
    commands.m_subCmdFilePrint();
    commands.m_subShowPaperInfo(false);
    commands.m_subShowPaperInfo(true);
    commands.m_subCmdFileExit();
    EXPECT_EQ(opened, (QStringList{kFontFormName, kGaijiFormName, kVersionBoxName}));
    EXPECT_EQ(f.registry.unhandled(), QStringList{QStringLiteral("open DataPrint")});
    EXPECT_EQ(f.documents.shown,
              (QStringList{QStringLiteral("showPaperInfo(0, 1)"), QStringLiteral("showPaperInfo(1, 1)")}));
    EXPECT_EQ(f.closes, 1);

    // A failing font tool is reported under its own title text.
    f.registry.registerOpener(kFontFormName, [] { throw std::runtime_error("no fonts"); });
    // The same commands object picks up the new opener because it reaches the registry through a
    // pointer. The exception ends as a message whose text is the prefix followed by "no fonts".
    commands.m_subCmdFileFontInfo();
    ASSERT_EQ(f.fakes.messages.shown.size(), 1u);
    EXPECT_EQ(f.fakes.messages.shown[0].text, QStringLiteral("フォント情報ファイル作成エラー no fonts"));
}

TEST(MenuCommands, HelpContentsAsksTheEngineForTheOverviewTopicInTheAnsiCodePage) {
    MenuCommandsFixture f;
    f.commands().m_subCmdHelpContents();
    ASSERT_EQ(f.engine.calls().size(), 1u);
    const FakeEngineApi::Call& call = f.engine.calls()[0];
    EXPECT_EQ(call.name, "zevHtmlHelp");
    // Both names travel as raw bytes. The ASCII part is the same in either encoding, but each of
    // the three Japanese characters must take two bytes, so UTF-8 text would not match.
    ASSERT_EQ(call.bytes.size(), 2u);
    EXPECT_EQ(call.bytes[0], QByteArray("RODARERO.chm"));
    // "TAMBER_REPORTの概要.htm" in code page 932.
    EXPECT_EQ(call.bytes[1], QByteArray("TAMBER_REPORT\x82\xcc\x8a\x54\x97\x76.htm"));
}
