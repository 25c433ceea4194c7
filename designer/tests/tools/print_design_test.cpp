// Printing the design on a recording port: the page boxes and their checks, parity, placement on
// the printer, the call order of a run, stopping, every printer failure, and what Restoring leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "designer/core/shell/menu_commands.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/tools/print_design.h"

using namespace rpt::designer;

namespace {

// Records every call as one line; results can be set per call name (and page), and the stop button
// can be pressed while the run pumps events after drawing a given page.
class RecordingPrintPort final : public PrintRunPort {
public:
    // Holds references, so the state and memory must outlive the port. They must also be the same
    // objects that PrintPages is given, since changePage writes the current page into one and
    // pumpEvents sets the stop flag in the other.
    explicit RecordingPrintPort(DesignerState& s, PrintMemory& memory) : s_(s), memory_(memory) {}

    // The order of these lines is what the tests compare. Progress values, messages and event
    // pumping are kept out of it, so they do not disturb the expected sequences.
    std::vector<std::string> calls;
    std::vector<std::pair<QString, MessageIcon>> messages;
    std::vector<VbInfo> vbInfos;
    std::map<std::string, std::int32_t> results;  // "startDoc", "pageChange", "getFormFileInfo", ...
    std::int32_t failOnPage = 0;                   // the page on which a per-page result applies, 0 every page
    std::int32_t stopAfterPage = 0;
    std::array<std::int32_t, 2> offset{0, 0};
    // The page the engine stands on. getFormFileInfo, startPage and endPage take no page number of
    // their own, so their scripted failures are matched against this one.
    std::int32_t enginePage = 0;
    bool running = false;
    // Set by changePage alone, so it tells whether the run had to go back to the former page
    // through the shell's page change.
    bool undoEmptied = false;
    std::vector<std::int32_t> progress;

    std::array<std::int32_t, 2> printerOffset(std::int32_t dc) override {
        log("printerOffset " + std::to_string(dc));
        return offset;
    }
    std::int32_t startDoc(std::int32_t dc, const QString& docName) override {
        log("startDoc " + std::to_string(dc) + " [" + docName.toStdString() + "]");
        // The default 3 counts as a started job; the failure test scripts 0.
        return result("startDoc", 3);
    }
    std::int32_t endDoc(std::int32_t dc) override { return log("endDoc " + std::to_string(dc)), result("endDoc", 1); }
    std::int32_t abortDoc(std::int32_t dc) override { return log("abortDoc " + std::to_string(dc)), 1; }
    void putVbInfo(const VbInfo& info) override {
        vbInfos.push_back(info);
        log("putVbInfo " + std::to_string(info.currentPage) + " dpi " + std::to_string(info.dpi));
    }
    std::int32_t pageChange(std::int32_t page) override {
        log("pageChange " + std::to_string(page));
        const std::int32_t r = pageResult("pageChange", page, 0);
        // A negative result leaves the engine on the page it had, so a failed change does not
        // alter which page later calls are matched against.
        if (r >= 0) enginePage = page;
        return r;
    }
    std::int32_t getFormFileInfo() override {
        log("getFormFileInfo");
        return pageResult("getFormFileInfo", enginePage, 0);
    }
    std::int32_t startPage() override { return log("startPage"), pageResult("startPage", enginePage, 1); }
    void drawGrid() override { log("drawGrid"); }
    void drawAllObj() override { log("drawAllObj " + std::to_string(enginePage)); }
    std::int32_t endPage(std::int32_t) override { return log("endPage"), pageResult("endPage", enginePage, 1); }
    void showProgress(std::int32_t minimum, std::int32_t maximum) override {
        log("showProgress " + std::to_string(minimum) + ".." + std::to_string(maximum));
    }
    void setProgress(std::int32_t value) override { progress.push_back(value); }
    void closeProgress() override { log("closeProgress"); }
    void pumpEvents() override {
        // The stop button is pressed only if the latest logged call is a draw of the chosen page,
        // so pumping at another moment has no effect. The emptiness check must precede
        // calls.back(), and rfind with position 0 is a prefix test.
        if (stopAfterPage != 0 && enginePage == stopAfterPage && !calls.empty() &&
            calls.back().rfind("drawAllObj", 0) == 0)
            memory_.g_lngPrintAbort = 1;
    }
    void setRunning(bool on) override {
        running = on;
        log(on ? "running" : "idle");
    }
    void message(const QString& text, MessageIcon icon) override { messages.emplace_back(text, icon); }
    void changePage(std::int32_t page) override {
        // Moves both the engine page and the state's current page, so a test can read g_lngCurPage
        // after the run to see that the former page is back.
        log("changePage " + std::to_string(page));
        enginePage = page;
        s_.g_lngCurPage = page;
        undoEmptied = true;
    }
    void putEngineInfo() override { log("putEngineInfo"); }

    std::vector<std::int32_t> drawnPages() const {
        std::vector<std::int32_t> pages;
        // "drawAllObj " is 11 characters long, so substr(11) of "drawAllObj 3" is "3".
        for (const std::string& c : calls)
            if (c.rfind("drawAllObj ", 0) == 0) pages.push_back(std::stoi(c.substr(11)));
        return pages;
    }

private:
    int log(const std::string& line) {
        calls.push_back(line);
        return 0;
    }
    std::int32_t result(const std::string& name, std::int32_t fallback) const {
        const auto it = results.find(name);
        return it == results.end() ? fallback : it->second;
    }
    std::int32_t pageResult(const std::string& name, std::int32_t page, std::int32_t fallback) const {
        // With failOnPage at 3, pages 1 and 2 get the fallback and succeed before page 3 meets the
        // scripted result. startDoc and endDoc call result() directly, so their scripted values
        // apply whatever failOnPage says.
        if (failOnPage != 0 && page != failOnPage) return fallback;
        return result(name, fallback);
    }

    DesignerState& s_;
    PrintMemory& memory_;
};

class PrintPagesTest : public ::testing::Test {
protected:
    // These values come back in the expectations: 77 in the logged DC calls, 2 as the page to
    // return to, the form name as the document name, and 11000 as the picture width.
    PrintPagesTest() {
        s.g_lngPageCount = 5;
        s.g_lngCurPage = 2;
        s.g_lngPrinterDC = 77;
        s.g_lngDrawExtent = {11000, 16000};
        s.g_strFormName = QStringLiteral("請求書");
    }
    PrintChoices typed(const char* first, const char* last, PageParity parity = PageParity::Every) {
        PrintChoices c;
        c.pages = PageChoice::Typed;
        c.firstText = QString::fromUtf8(first);
        c.lastText = QString::fromUtf8(last);
        c.parity = parity;
        return c;
    }
    // Declared before the port, which binds to both: members are destroyed in reverse order, so
    // the references stay valid for the port's whole life.
    DesignerState s;
    PrintMemory memory;
    RecordingPrintPort port{s, memory};
};

}  // namespace

TEST(PrintChoicesRange, TypedBoxesAreReadAndCheckedInOrder) {
    struct Case {
        const char* first;
        const char* last;
        std::optional<PageRange> range;
        const char* message;
    };
    // The form has 3 pages. The first box is checked before the last one, and their order comes
    // after both, so each failing row shows the message of the first check it fails. An accepted
    // row leaves the message empty. Halves round to even: "1.5" and "2.5" both give 2.
    const Case cases[] = {
        {"", "2", std::nullopt, "開始ページ入力エラー"},
        {"0", "2", std::nullopt, "開始ページ入力エラー"},
        {"4", "4", std::nullopt, "開始ページ入力エラー"},  // above the page count of 3
        {"abc", "2", std::nullopt, "開始ページ入力エラー"},
        {"1", "", std::nullopt, "終了ページ入力エラー"},
        {"1", "9", std::nullopt, "終了ページ入力エラー"},
        {"2", "1", std::nullopt, "終了ページの値は開始ページ以上に設定して下さい"},
        {"1.5", "3", PageRange{2, 3}, ""},   // halves go to the even neighbour
        {"2.5", "3", PageRange{2, 3}, ""},
        {" 2x", "3-", PageRange{2, 3}, ""},  // the leading number counts
        {"3", "3", PageRange{3, 3}, ""},
    };
    for (const Case& c : cases) {
        PrintChoices choices;
        choices.firstText = QString::fromUtf8(c.first);
        choices.lastText = QString::fromUtf8(c.last);
        // The arguments after the choices are the page count and the current page; the latter
        // matters for PageChoice::Current, as the last check of this test shows.
        const PageRangeOutcome out = resolvePageRange(choices, 3, 1);
        EXPECT_EQ(out.range, c.range) << c.first << " to " << c.last;
        EXPECT_EQ(out.message.toStdString(), c.message) << c.first << " to " << c.last;
    }
    // The other two choices are never checked against the boxes.
    PrintChoices all;
    all.pages = PageChoice::All;
    // Unreadable text in the first box is ignored here: All gives 1 to the page count, and Current
    // gives the current page twice.
    all.firstText = QStringLiteral("junk");
    EXPECT_EQ(resolvePageRange(all, 3, 2).range, (PageRange{1, 3}));
    all.pages = PageChoice::Current;
    EXPECT_EQ(resolvePageRange(all, 3, 2).range, (PageRange{2, 2}));
}

TEST(PrintChoicesRange, LoadingProposesTheWholeFormOrTheRememberedChoices) {
    PrintMemory memory;
    memory.g_lngPrintMargin = {-10, 25};
    memory.g_lngPrintScale = 150;
    memory.g_lngPrintTarget = 1;
    // False stands for printing the design: the remembered margins and scale are passed over for 0
    // and 100, and the last page is the form's page count, 7. True takes over the remembered
    // values and proposes page 1 as the last.
    const PrintChoices design = choicesOnLoad(false, memory, 7);
    EXPECT_EQ(design.marginMm, (std::array<std::int32_t, 2>{0, 0}));
    EXPECT_EQ(design.scale, 100);
    EXPECT_EQ(design.lastText, QStringLiteral("7"));
    const PrintChoices reportPrint = choicesOnLoad(true, memory, 7);
    EXPECT_EQ(reportPrint.marginMm, (std::array<std::int32_t, 2>{-10, 25}));
    EXPECT_EQ(reportPrint.scale, 150);
    EXPECT_EQ(reportPrint.target, 1);
    EXPECT_EQ(reportPrint.lastText, QStringLiteral("1"));
    EXPECT_EQ(marginLabelText(-10), QStringLiteral("-10mm"));
    EXPECT_EQ(scaleLabelText(100), QStringLiteral("100%"));
    // The bars' ranges bound what the model holds.
    PrintChoices c;
    // The setters clamp instead of refusing: 20 becomes the smallest scale, 300 the largest margin
    // and -300 the smallest.
    c.setScale(20);
    c.setMargin(0, 300);
    c.setMargin(1, -300);
    EXPECT_EQ(c.scale, kPrintScaleMin);
    EXPECT_EQ(c.marginMm, (std::array<std::int32_t, 2>{kPrintMarginMax, kPrintMarginMin}));
}

TEST(PrintPlacement, OriginFollowsScaleCorrectionAndPrinterOffset) {
    struct Case {
        std::int32_t scale, mm, margin, offset, origin;
    };
    // The expected origins equal the smaller of scaled margin and printer offset, less the
    // millimetre correction in twips. At 200% the margin 283 becomes 566, so the offset 340 wins;
    // at 50% it becomes 141.5, rounded to 142, which is below 340. A correction of 10 mm takes 567
    // from 340 and leaves -227; -10 mm adds it and gives 907.
    const Case cases[] = {
        {100, 0, 400, 340, 340},    // margin beyond the offset: printed where designed (p - origin + offset = p)
        {100, 0, 340, 340, 340},
        {100, 10, 400, 340, -227},  // 10 mm = 567 twips to the right
        {100, -10, 400, 340, 907},
        {100, 0, 283, 340, 283},    // 57 twips right of the design: 340 - 283
        {50, 0, 283, 340, 142},     // 141.5 compared with the offset, to even
        {200, 0, 283, 340, 340},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printOrigin(c.scale, c.mm, c.margin, c.offset), c.origin)
            << c.scale << "% " << c.mm << "mm margin " << c.margin << " offset " << c.offset;
}

// A name of blanks alone counts as no name, so the path takes its place; if the path is blank too,
// the result is empty.
TEST(PrintPlacement, DocumentNameFallsBackToThePathThenNothing) {
    EXPECT_EQ(printDocumentName(QStringLiteral("帳票"), QStringLiteral("/f/a.frm")), QStringLiteral("帳票"));
    EXPECT_EQ(printDocumentName(QStringLiteral("   "), QStringLiteral("/f/a.frm")), QStringLiteral("/f/a.frm"));
    EXPECT_EQ(printDocumentName(QString(), QStringLiteral(" ")), QString());
}

TEST_F(PrintPagesTest, OddPagesPrintInOrderAndTheFormerPageReturns) {
    const PrintChoices c = typed("1", "5", PageParity::Odd);
    EXPECT_EQ(PrintPages(s, memory, c, port, 11, 12), PrintRunEnd::Ended);
    EXPECT_EQ(port.drawnPages(), (std::vector<std::int32_t>{1, 3, 5}));
    // Progress advances for skipped pages as well: the range 1 to 5 gives five steps and a closing
    // sixth, although three pages are drawn.
    EXPECT_EQ(port.progress, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(s.g_lngCurPage, 2);
    EXPECT_TRUE(port.undoEmptied);
    EXPECT_FALSE(port.running);
    EXPECT_TRUE(port.messages.empty());
    // Twelve calls reach just past the first page. The twelfth is pageChange 3, which shows that
    // page 2 is skipped without the engine being moved to it. putVbInfo comes twice: before the
    // first page change with the former page and dpi 0, then for page 1 after its form information
    // has been read.
    const std::vector<std::string> firstPage(port.calls.begin(), port.calls.begin() + 12);
    EXPECT_EQ(firstPage, (std::vector<std::string>{"running", "printerOffset 77", "startDoc 77 [請求書]",
                                                   "showProgress 1..6", "putVbInfo 2 dpi 0", "pageChange 1",
                                                   "getFormFileInfo", "putVbInfo 1 dpi 360", "startPage",
                                                   "drawAllObj 1", "endPage", "pageChange 3"}));
    // The engine is back on the screen before the page change redraws the canvas.
    const std::vector<std::string> tail(port.calls.end() - 6, port.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"endDoc 77", "closeProgress", "putEngineInfo", "changePage 2",
                                              "putEngineInfo", "idle"}));
    // Every printer-side draw goes to the printer with the run's scale and origin.
    for (const VbInfo& info : port.vbInfos) {
        EXPECT_EQ(info.outputKind, 2);
        EXPECT_EQ(info.dc2, 77);
        // The first number passed to PrintPages after the port arrives as the window.
        EXPECT_EQ(info.window, 11);
        EXPECT_EQ(info.pictureWidth, 11000);
    }
}

TEST_F(PrintPagesTest, ParityWithoutMatchingPagesRunsAnEmptyJobAndKeepsTheUndoLog) {
    // Both choices select one page and then exclude it by parity: page 3 under Even, and current
    // page 2 under Odd. The job is still started and ended, with nothing drawn between.
    for (const auto& [c, current] : {std::pair{typed("3", "3", PageParity::Even), 2},
                                     std::pair{[] {
                                                   PrintChoices odd;
                                                   odd.pages = PageChoice::Current;
                                                   odd.parity = PageParity::Odd;
                                                   return odd;
                                               }(),
                                               2}}) {
        // A port of its own for each choice keeps the endDoc count and the undo flag of one run
        // out of the next.
        RecordingPrintPort fresh{s, memory};
        s.g_lngCurPage = current;
        EXPECT_EQ(PrintPages(s, memory, c, fresh), PrintRunEnd::Ended);
        EXPECT_TRUE(fresh.drawnPages().empty());
        EXPECT_EQ(std::count(fresh.calls.begin(), fresh.calls.end(), "endDoc 77"), 1);
        EXPECT_FALSE(fresh.undoEmptied);  // no page other than the former one was made current
        EXPECT_EQ(s.g_lngCurPage, current);
    }
    // The current page alone keeps the undo log too.
    PrintChoices current;
    current.pages = PageChoice::Current;
    EXPECT_EQ(PrintPages(s, memory, current, port), PrintRunEnd::Ended);
    EXPECT_EQ(port.drawnPages(), (std::vector<std::int32_t>{2}));
    EXPECT_FALSE(port.undoEmptied);
}

TEST_F(PrintPagesTest, StopDuringPageTwoDrawsItAbortsAndRestores) {
    // The port sets the stop flag in the shared PrintMemory during the event pump that follows the
    // drawing of page 2. The run notices it after that draw, so page 2 is still among the drawn
    // pages while page 3 is not.
    port.stopAfterPage = 2;
    EXPECT_EQ(PrintPages(s, memory, typed("1", "5"), port), PrintRunEnd::Stopped);
    EXPECT_EQ(port.drawnPages(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(std::count(port.calls.begin(), port.calls.end(), "abortDoc 77"), 1);
    // A stopped job is aborted in place of being ended; the two calls exclude each other here.
    EXPECT_EQ(std::count(port.calls.begin(), port.calls.end(), "endDoc 77"), 0);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].first, QStringLiteral("印刷を中止しました。"));
    EXPECT_EQ(port.messages[0].second, MessageIcon::Information);
    EXPECT_EQ(s.g_lngCurPage, 2);
    EXPECT_FALSE(port.running);
}

TEST_F(PrintPagesTest, EveryPrinterFailureShowsItsMessageAndAbandons) {
    struct Case {
        const char* call;
        std::int32_t result;
        const char* message;
        PrintRunEnd end;
        bool aborted;
    };
    // A failed startDoc has opened no job, so there is nothing to abort and the run ends as
    // NoPrinter. Each later failure, endDoc included, aborts the job and ends as Abandoned. The
    // page change message alone carries the result code, here -3.
    const Case cases[] = {
        {"startDoc", 0, "プリンタエラー StartDoc", PrintRunEnd::NoPrinter, false},
        {"pageChange", -3, "改ページに失敗しました。 -3", PrintRunEnd::Abandoned, true},
        {"getFormFileInfo", -1, "フォーム情報の読み込みに失敗しました。", PrintRunEnd::Abandoned, true},
        {"startPage", 0, "プリンタエラー StartPage", PrintRunEnd::Abandoned, true},
        {"endPage", 0, "プリンタエラー EndPage", PrintRunEnd::Abandoned, true},
        {"endDoc", 0, "プリンタエラー EndDoc", PrintRunEnd::Abandoned, true},
    };
    for (const Case& c : cases) {
        // Each case works on its own copy of the state, so a page change in one run cannot reach
        // the next.
        DesignerState state = s;
        RecordingPrintPort failing{state, memory};
        failing.results[c.call] = c.result;
        // The range is 1 to 4, so a per-page failure strikes in the middle of a job, after two
        // complete pages.
        failing.failOnPage = 3;
        EXPECT_EQ(PrintPages(state, memory, typed("1", "4"), failing), c.end) << c.call;
        ASSERT_EQ(failing.messages.size(), 1u) << c.call;
        EXPECT_EQ(failing.messages[0].first.toStdString(), c.message);
        EXPECT_EQ(failing.messages[0].second, MessageIcon::Critical) << c.call;
        EXPECT_EQ(std::count(failing.calls.begin(), failing.calls.end(), "abortDoc 77"), c.aborted ? 1 : 0) << c.call;
        EXPECT_EQ(state.g_lngCurPage, 2) << c.call;
        // Whatever call failed, the run closes the same way: engine information is put back first,
        // then the running state is switched off.
        EXPECT_EQ(failing.calls.back(), "idle") << c.call;
        EXPECT_EQ(failing.calls[failing.calls.size() - 2], "putEngineInfo") << c.call;
    }
    // Without a printer nothing starts, and the former page stays current.
    s.g_lngPrinterDC = 0;
    EXPECT_EQ(PrintPages(s, memory, typed("1", "2"), port), PrintRunEnd::NoPrinter);
    // A missing DC shows the bare printer error, without the StartDoc suffix of the failed call,
    // though both runs end as NoPrinter.
    EXPECT_EQ(port.messages.at(0).first, QStringLiteral("プリンタエラー"));
    EXPECT_EQ(std::count(port.calls.begin(), port.calls.end(), "startDoc 77 [請求書]"), 0);
}

// Last page 1 lies below first page 2, so the range is refused, yet scale, margin and target are
// already stored in the memory and will be proposed again.
TEST_F(PrintPagesTest, ARefusedRangeRemembersTheChoicesAndPrintsNothing) {
    PrintChoices c = typed("2", "1");
    c.setScale(150);
    c.setMargin(0, -5);
    c.target = 1;
    EXPECT_EQ(PrintPages(s, memory, c, port), PrintRunEnd::Refused);
    // Not even "running" is logged: the range is checked before the port is told that a run has
    // begun.
    EXPECT_TRUE(port.calls.empty());
    ASSERT_EQ(port.messages.size(), 1u);
    // A wrong entry is shown with the exclamation icon, unlike the printer failures, which use the
    // critical one.
    EXPECT_EQ(port.messages[0].second, MessageIcon::Exclamation);
    EXPECT_EQ(memory.g_lngPrintScale, 150);
    EXPECT_EQ(memory.g_lngPrintMargin[0], -5);
    EXPECT_EQ(memory.g_lngPrintTarget, 1);
}

TEST_F(PrintPagesTest, GridIsDrawnOnlyWhenGridLinePrintIsOn) {
    s.GridLinePrint = 1;
    PrintPages(s, memory, typed("1", "2"), port);
    // The grid is drawn once per printed page, so two pages give two calls.
    EXPECT_EQ(std::count(port.calls.begin(), port.calls.end(), "drawGrid"), 2);
    // The first port's log already holds two drawGrid lines, so the run with the setting off needs
    // an empty one.
    RecordingPrintPort without{s, memory};
    s.GridLinePrint = 0;
    PrintPages(s, memory, typed("1", "2"), without);
    EXPECT_EQ(std::count(without.calls.begin(), without.calls.end(), "drawGrid"), 0);
}

namespace {

// The print dialog answers with a scripted DC and texts; the rest is recorded.
class RecordingSetupPort final : public PrinterSetupPort {
public:
    // Zero is the dialog's cancel answer, and also the default, so a test that scripts nothing
    // gets a cancel.
    std::int32_t answerDc = 0;
    QString choice;
    QByteArray settings;
    std::vector<std::string> calls;

    std::int32_t printDialog(std::int32_t currentDc, QString& c, QByteArray& st) override {
        calls.push_back("printDialog " + std::to_string(currentDc));
        // On a cancel the caller's name and settings stay as they were passed in.
        if (answerDc != 0) c = choice, st = settings;
        return answerDc;
    }
    void deleteDc(std::int32_t dc) override { calls.push_back("deleteDc " + std::to_string(dc)); }
    void putEngineInfo() override { calls.push_back("putEngineInfo"); }
    void makePrinterCurrent(const QString& name) override { calls.push_back("makePrinterCurrent " + name.toStdString()); }
    void copyPrinterSettings() override { calls.push_back("copyPrinterSettings"); }
};

}  // namespace

// The chosen printer becomes the designer's and the current one; with PrinterInfoGet 1, outside
// report printing, GetPrinterDevMode copies its settings.
TEST(PrinterSetup, TheChosenPrinterReplacesTheOldOneAndItsSettingsGoToTheClipboard) {
    struct Case {
        const char* name;
        std::int32_t oldDc, reportPrintMode, infoGet;
        QString choice;
        std::vector<std::string> calls;
        QString printerName;
    };
    // The name is the text before the first comma of the choice, so "Office, 2nd floor,1,1,1"
    // gives "Office", and a leading comma gives no name and keeps "old". The dialog always answers
    // with DC 55: an old DC of 40 is deleted, while 0 means there was none and 55 is the very DC
    // still in use.
    const Case cases[] = {
        {"new DC, old one deleted, info copied", 40, 0, 1, QStringLiteral("PDF 1,1,9999,1"),
         {"printDialog 40", "deleteDc 40", "putEngineInfo", "makePrinterCurrent PDF 1", "copyPrinterSettings"},
         QStringLiteral("PDF 1")},
        {"same DC is kept", 55, 0, 0, QStringLiteral("PDF 1,1,9999,1"),
         {"printDialog 55", "putEngineInfo", "makePrinterCurrent PDF 1"}, QStringLiteral("PDF 1")},
        {"no DC before", 0, 0, 0, QStringLiteral("PDF 1,1,9999,1"),
         {"printDialog 0", "putEngineInfo", "makePrinterCurrent PDF 1"}, QStringLiteral("PDF 1")},
        {"a comma in the name cuts it", 40, 0, 0, QStringLiteral("Office, 2nd floor,1,1,1"),
         {"printDialog 40", "deleteDc 40", "putEngineInfo", "makePrinterCurrent Office"}, QStringLiteral("Office")},
        {"no name before a comma keeps the old name", 40, 0, 0, QStringLiteral(",1,1,1"),
         {"printDialog 40", "deleteDc 40", "putEngineInfo", "makePrinterCurrent old"}, QStringLiteral("old")},
        {"report-print mode copies nothing", 40, 1, 1, QStringLiteral("PDF 1,1,1,1"),
         {"printDialog 40", "deleteDc 40", "putEngineInfo", "makePrinterCurrent PDF 1"}, QStringLiteral("PDF 1")},
    };
    for (const Case& c : cases) {
        DesignerState s;
        s.g_lngPrinterDC = c.oldDc;
        s.g_strPrinterName = QStringLiteral("old");
        s.g_lngReportPrintMode = c.reportPrintMode;
        s.PrinterInfoGet = c.infoGet;
        RecordingSetupPort port;
        port.answerDc = 55;
        port.choice = c.choice;
        port.settings = QByteArrayLiteral("1,9,,,100,1,15,600,2,1,600,,1");
        EXPECT_TRUE(SetUpPrinter(s, port)) << c.name;
        // The whole sequence is compared, so order counts: the old DC goes first, then the engine
        // information is put, then the printer is made current, and the settings are copied last.
        EXPECT_EQ(port.calls, c.calls) << c.name;
        EXPECT_EQ(s.g_lngPrinterDC, 55) << c.name;
        EXPECT_EQ(s.g_strPrinterName, c.printerName) << c.name;
    }
}

// PrinterInfoGet is 1 here, so a settings copy after a cancel would show up in the log; the dialog
// call has to be the only entry.
TEST(PrinterSetup, ACancelChangesNothing) {
    DesignerState s;
    s.g_lngPrinterDC = 40;
    s.g_strPrinterName = QStringLiteral("old");
    s.PrinterInfoGet = 1;
    RecordingSetupPort port;
    EXPECT_FALSE(SetUpPrinter(s, port));
    EXPECT_EQ(port.calls, (std::vector<std::string>{"printDialog 40"}));
    EXPECT_EQ(s.g_lngPrinterDC, 40);
    EXPECT_EQ(s.g_strPrinterName, QStringLiteral("old"));
}
