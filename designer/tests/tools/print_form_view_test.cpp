// The print dialog and its progress box on the recording engine, offscreen: what loading shows, the
// page boxes' keys, a run that keeps the main window out while it pumps events, the stop button, the
// printer set-up, report-print mode and the opener's single dialog.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "designer/core/shell/dialog_registry.h"
#include "designer/core/shell/menu_commands.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/shell/dialog_openers.h"
#include "designer/ui/tools/print_form.h"

using namespace rpt::designer;
using rpt::designer::ui::PrintForm;

namespace {

// Looks through the application's top-level widgets and returns the first visible progress box, or
// null when none is shown. A hidden box counts as absent, so the same lookup serves to sample the
// bar during a run and to check afterwards that the box is gone.
ui::PrintProgressBox* progressBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<ui::PrintProgressBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

// Each test builds its own dialog on this fixture's state, engine and memory. The dialog is a
// local of the test body, so it is destroyed before the members that its callbacks reach through
// the captured fixture pointer.
class PrintFormView : public ::testing::Test {
protected:
    // These values come back in the expectations: three pages give the default range 1 to 3, and
    // printer context 41 is the number seen in the logged endDoc, abortDoc and deleteDc entries.
    PrintFormView() {
        engine.create();
        s.g_lngPageCount = 3;
        s.g_lngCurPage = 1;
        s.g_lngPrinterDC = 41;
        s.g_strPrinterName = QStringLiteral("Office");
        mainWindow.resize(400, 300);
        mainWindow.show();
    }
    // The callbacks that matter for order write to one shared log, so a test can compare the
    // complete sequence of job, engine and page steps in a single expectation.
    ui::PrintFormServices services() {
        ui::PrintFormServices sv;
        sv.ports = ports.ports();
        sv.mainWindow = &mainWindow;
        sv.putEngineInfo = [this] { log.push_back("putEngineInfo"); };
        // Besides logging, this moves the current page in the shared state, so whatever reads the
        // state after the call sees the page that was asked for.
        sv.changePage = [this](std::int32_t page) {
            log.push_back("changePage " + std::to_string(page));
            s.g_lngCurPage = page;
        };
        sv.getFormFileInfo = [] { return 0; };
        // The comma expression logs first and then yields 1 as the callback's result; push_back
        // itself returns nothing.
        sv.jobs.endDoc = [this](std::int32_t dc) { return log.push_back("endDoc " + std::to_string(dc)), 1; };
        sv.jobs.abortDoc = [this](std::int32_t dc) { return log.push_back("abortDoc " + std::to_string(dc)), 1; };
        sv.jobs.deleteDc = [this](std::int32_t dc) { log.push_back("deleteDc " + std::to_string(dc)); };
        return sv;
    }
    // Replays the recorded engine calls: a page change sets the page, and a draw is credited to
    // the page set last. Change to 1, draw, change to 2, draw gives {1, 2}; a draw before any page
    // change would appear as 0.
    std::vector<std::int32_t> drawnPages() const {
        std::vector<std::int32_t> pages;
        std::int32_t current = 0;
        for (const FakeEngineApi::Call& c : engine.calls()) {
            // The page is the second number of the recorded call; at() throws if a call was
            // recorded with fewer than two numbers.
            if (c.name == "zevPageChange") current = c.numbers.at(1);
            if (c.name == "zevDrawAllObj") pages.push_back(current);
        }
        return pages;
    }

    FakeEngineApi engine;
    FakePorts ports;
    DesignerState s;
    PrintMemory memory;
    QWidget mainWindow;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(PrintFormView, LoadingShowsTheWholeFormAndTheBoxesTakeFourNumericCharacters) {
    memory.g_lngPrintScale = 150;  // remembered, but outside report-print mode every opening starts afresh
    PrintForm form(s, engine, memory, services());
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("印刷"));
    EXPECT_EQ(form.scaleBar()->value(), 100);
    EXPECT_EQ(form.scaleLabel()->text(), QStringLiteral("100%"));
    EXPECT_EQ(form.marginLabel(1)->text(), QStringLiteral("0mm"));
    EXPECT_FALSE(form.targetFrame()->isVisible());
    EXPECT_TRUE(form.pageOption(2)->isChecked());
    EXPECT_EQ(form.pageBox(0)->text(), QStringLiteral("1"));
    EXPECT_EQ(form.pageBox(1)->text(), QStringLiteral("3"));
    EXPECT_TRUE(form.parityOption(0)->isChecked());
    EXPECT_EQ(form.printerNameLabel()->text(), QStringLiteral("Office"));
    EXPECT_EQ(memory.g_lngPrintPlaced, 1);

    form.marginBar(0)->setValue(-10);
    EXPECT_EQ(form.marginLabel(0)->text(), QStringLiteral("-10mm"));
    form.marginBar(1)->setValue(500);  // the bar's range holds
    EXPECT_EQ(form.marginLabel(1)->text(), QStringLiteral("100mm"));

    // The box already holds "1" from loading, which would use up one of the four places.
    form.pageBox(0)->clear();
    // The letter is refused, then "1", ".", "2" and "-" fill the four places, so the final "3" and
    // "4" are dropped.
    QTest::keyClicks(form.pageBox(0), QStringLiteral("1a.2-34"));
    EXPECT_EQ(form.pageBox(0)->text(), QStringLiteral("1.2-"));
    // A double click over the first digit takes the whole box, not the word "1".
    QTest::mouseDClick(form.pageBox(0), Qt::LeftButton, Qt::NoModifier, QPoint(4, form.pageBox(0)->height() / 2));
    EXPECT_EQ(form.pageBox(0)->selectedText(), QStringLiteral("1.2-"));

    form.helpButton()->click();
    EXPECT_EQ(ports.help.topics, (std::vector<QString>{QStringLiteral("印刷画面.htm")}));
}

// While the run pumps events the main window is disabled, "終了" and the title bar's close are
// refused, and the progress bar runs from the first page to the last + 1; afterwards all is back.
TEST_F(PrintFormView, ARunKeepsTheMainWindowOutUntilRestored) {
    PrintForm form(s, engine, memory, services());
    form.show();
    // One sample is taken at each pump, and the checks are made after the run has returned.
    std::vector<bool> windowEnabled, endEnabled, formOpen;
    std::vector<int> values;
    int minimum = -1, maximum = -1;
    ports.events.onPump = [&] {
        windowEnabled.push_back(mainWindow.isEnabled());
        endEnabled.push_back(form.endButton()->isEnabled());
        // Tries to close the dialog in the middle of the run; the next line records whether it
        // stayed open.
        form.close();
        formOpen.push_back(form.isVisible());
        // A pump may come while no box is visible, so the bar is sampled only when one is found.
        if (ui::PrintProgressBox* box = progressBox()) {
            minimum = box->bar()->minimum();
            maximum = box->bar()->maximum();
            values.push_back(box->bar()->value());
        }
    };
    form.pageOption(0)->click();
    form.printButton()->click();

    EXPECT_TRUE(ports.messages.shown.empty());
    EXPECT_EQ(drawnPages(), (std::vector<std::int32_t>{1, 2, 3}));
    // Without this, the zero counts below would also hold if the run had never pumped events.
    ASSERT_FALSE(windowEnabled.empty());
    EXPECT_EQ(std::count(windowEnabled.begin(), windowEnabled.end(), true), 0);
    EXPECT_EQ(std::count(endEnabled.begin(), endEnabled.end(), true), 0);
    EXPECT_EQ(std::count(formOpen.begin(), formOpen.end(), false), 0);
    // For pages 1 to 3 the bar spans 1 to 3 + 1 = 4, and it reaches 4 only once the last page is
    // done.
    EXPECT_EQ(minimum, 1);
    EXPECT_EQ(maximum, 4);
    EXPECT_EQ(values.front(), 1);
    EXPECT_EQ(values.back(), 4);
    // The whole log is compared, so an additional or reordered step fails too: the job ends first,
    // then the former page is brought back between two engine pushes.
    EXPECT_EQ(log, (std::vector<std::string>{"endDoc 41", "putEngineInfo", "changePage 1", "putEngineInfo"}));
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_TRUE(form.endButton()->isEnabled());
    EXPECT_TRUE(form.printButton()->isEnabled());
    EXPECT_EQ(progressBox(), nullptr);
    EXPECT_EQ(ports.cursor.pointer(), PointerShape::Default);
    // The callback closes the dialog at every pump, so it is removed before the end button is
    // tested on its own.
    ports.events.onPump = nullptr;
    form.endButton()->click();
    EXPECT_FALSE(form.isVisible());
}

// "印刷中止" pressed while page 2 of 3 is drawn: page 2 is the last drawn, the job is abandoned and
// the message says so.
TEST_F(PrintFormView, TheStopButtonEndsTheJobAfterThePageBeingDrawn) {
    PrintForm form(s, engine, memory, services());
    form.show();
    ports.events.onPump = [&] {
        // The first condition guards the second: once the latest call is a draw, the page list has
        // at least one entry and back() is valid.
        if (engine.calls().back().name != "zevDrawAllObj" || drawnPages().back() != 2) return;
        ui::PrintProgressBox* box = progressBox();
        ASSERT_NE(box, nullptr);
        box->cancelButton()->click();
        EXPECT_FALSE(box->isVisible());
    };
    // No page option is clicked, so the loaded range 1 to 3 applies and page 3 is the one left
    // undrawn.
    form.printButton()->click();
    EXPECT_EQ(drawnPages(), (std::vector<std::int32_t>{1, 2}));
    ASSERT_EQ(ports.messages.shown.size(), 1u);
    EXPECT_EQ(ports.messages.shown[0],
              (MessageRequest{QStringLiteral("印刷を中止しました。"), QStringLiteral("印刷"), MessageIcon::Information,
                              MessageButtons::Ok}));
    // The job is aborted instead of ended, yet the page and engine are restored by the same three
    // steps as after a complete run.
    EXPECT_EQ(log, (std::vector<std::string>{"abortDoc 41", "putEngineInfo", "changePage 1", "putEngineInfo"}));
    EXPECT_EQ(memory.g_lngPrintAbort, 1);
}

TEST_F(PrintFormView, PrinterSetUpShowsTheNewPrinterAndCopiesItsSettings) {
    s.PrinterInfoGet = 1;
    PrintForm form(s, engine, memory, services());
    // The scripted result 52 becomes the new printer context, and the part of the text before the
    // first comma becomes the printer's name.
    engine.scriptResult("zevPrintDialog", 52);
    engine.scriptText("zevPrintDialog", QByteArrayLiteral("PDF 2,1,9999,1"));
    // The chosen printer's settings reach the clipboard through the printer port, not the engine's line.
    PrinterInfo chosen;
    chosen.name = QStringLiteral("PDF 2");
    chosen.orientation = 1;
    chosen.paperSize = 9;
    chosen.scale = 100;
    chosen.copies = 1;
    ports.printer.info = chosen;
    form.driverButton()->click();
    EXPECT_EQ(form.printerNameLabel()->text(), QStringLiteral("PDF 2"));
    EXPECT_EQ(s.g_lngPrinterDC, 52);
    // The context released is the former 41, not the new 52, and the engine is told afterwards.
    EXPECT_EQ(log, (std::vector<std::string>{"deleteDc 41", "putEngineInfo"}));
    EXPECT_EQ(ports.printer.madeCurrent, QStringList{QStringLiteral("PDF 2")});
    EXPECT_EQ(ports.clipboard.content, PrinterDevModeText(chosen));
    // The line above compares against the same formatter, so this pins its start to literal
    // values: orientation 1, paper 9, two empty places for the unset page height and width, scale
    // 100, one copy.
    EXPECT_TRUE(PrinterDevModeText(chosen).startsWith(QStringLiteral("1,9,,,100,1,")));
    ASSERT_EQ(ports.messages.shown.size(), 1u);
    EXPECT_EQ(ports.messages.shown[0].text, QStringLiteral("プリンタ情報をコピーしました。"));
}

// Report-print mode: the target frame with the remembered choices, the range 1 to 1, and "印刷"
// prints nothing.
TEST_F(PrintFormView, ReportPrintModeShowsTheRememberedChoicesAndPrintsNothing) {
    // The mode is set before the dialog is built, because it decides whether loading takes the
    // remembered margins, scale and target or starts afresh.
    s.g_lngReportPrintMode = 1;
    memory.g_lngPrintMargin = {-10, 25};
    memory.g_lngPrintScale = 150;
    memory.g_lngPrintTarget = 1;
    PrintForm form(s, engine, memory, services());
    form.show();
    EXPECT_TRUE(form.targetFrame()->isVisible());
    EXPECT_TRUE(form.targetOption(1)->isChecked());
    EXPECT_EQ(form.marginBar(0)->value(), -10);
    EXPECT_EQ(form.marginLabel(1)->text(), QStringLiteral("25mm"));
    EXPECT_EQ(form.scaleLabel()->text(), QStringLiteral("150%"));
    // The state still has three pages; in this mode the upper bound is 1 regardless.
    EXPECT_EQ(form.pageBox(1)->text(), QStringLiteral("1"));
    // Drops the calls recorded during set-up and loading, so the empty list below speaks for the
    // print click alone.
    engine.clearCalls();
    form.printButton()->click();
    EXPECT_TRUE(engine.calls().empty());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(ports.messages.shown.empty());
}

// The opener keeps one dialog while it is open; a new opening after "終了" loads it afresh.
TEST_F(PrintFormView, TheOpenerKeepsOneDialogUntilItIsClosed) {
    DialogRegistry registry;
    ui::DialogOpenerParts parts;
    parts.state = &s;
    parts.engine = &engine;
    parts.ports = ports.ports();
    parts.owner = &mainWindow;
    parts.changePage = [](std::int32_t) {};
    parts.getFormFileInfo = [] { return 0; };
    ui::registerDialogOpeners(registry, parts);
    // The registry reports only whether the opening worked, so the dialog itself is searched for
    // among the visible top-level widgets.
    auto openForm = [&registry]() -> PrintForm* {
        EXPECT_TRUE(registry.open(kDataPrintName));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<PrintForm*>(w); form && form->isVisible()) return form;
        return nullptr;
    };
    PrintForm* first = openForm();
    ASSERT_NE(first, nullptr);
    // Marks the open dialog: loading it again would put the page count 3 back in this box.
    first->pageBox(1)->setText(QStringLiteral("2"));
    EXPECT_EQ(openForm(), first);
    EXPECT_EQ(first->pageBox(1)->text(), QStringLiteral("2"));
    first->endButton()->click();
    // Deferred deletes wait for an event loop, which this test does not run, so they are delivered
    // here for every object. The first pointer must not be used after this.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PrintForm* second = openForm();
    ASSERT_NE(second, nullptr);
    // The fresh load is recognised by the box's text and not by comparing pointers, since a new
    // dialog could be allocated at the old address.
    EXPECT_EQ(second->pageBox(1)->text(), QStringLiteral("3"));
}
