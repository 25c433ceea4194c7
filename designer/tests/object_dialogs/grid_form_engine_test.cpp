// The grid dialog on the real engine: its widgets offscreen (cancel leaves the grid and the saved
// form as they were; 適用 stays after ｷｬﾝｾﾙ), the string the engine keeps, and a grid made through
// the dialog, saved and printed by the runtime.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/common/ansi_text.h"
#include "designer/core/object_dialogs/grid_form.h"
#include "designer/core/panels/selection_reader.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/formats/format_views.h"
#include "designer/ui/object_dialogs/grid_form_view.h"
#include "designer/ui/shell/dialog_openers.h"
#include "engine_forms.h"
#include "linked_engine_api.h"
#include "pdf_words.h"
#include "print_road.h"
#include "python_cp932.h"
#include "rendered_page.h"
#include "test_paths.h"
#include "widget_lookup.h"

using namespace rpt::designer;

namespace {

// Each test first calls putGrid, which puts one grid into the real engine and reads it into `s`,
// then builds the dialog (the widget view or the bare GridForm) from services(). Edits stay in the
// dialog's own record until an apply writes them to `s` and the engine. storedString and savedForm
// then read the engine itself, so a check doesn't rest on what the dialog believes it stored.
class GridDialogOnEngine : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, but gtest still calls TearDown,
        // so release() also runs after a failed start.
        ASSERT_TRUE(startA4Engine(engine));
        s.g_lngGridPitchX = s.g_lngGridPitchY = 14400;
        s.g_lngGridWidthIndex = {1, 1};
        // Font sizes are in tenths of a point, so 100 is 10 points.
        s.g_lngTextAttr.FontSize = 100;
    }
    void TearDown() override { engine.release(); }

    // A new grid as the canvas makes it (two columns, two rows), selected and read into the state.
    void putGrid(const GridBox& box) {
        GridInfo info;
        info.g_strFieldName = QStringLiteral("GRID");
        const auto text = MakeDefaultGridInfo(box, s.g_lngTextAttr, info);
        ASSERT_TRUE(text);
        GridValues values{box[0], box[1], box[2], box[3], 0, 1, 128, 0, 0, -1, 100, 100, 0, 0xFFFFFF};
        ASSERT_EQ(engine.gridPut(values, *text), 0);
        std::int32_t kind = 0;
        ASSERT_EQ(engine.objectsUnselect(), 0);
        ASSERT_GE(engine.objectsSelectAll(kind), 0);
        // 9 is the kind the engine reports when the grid is what is selected; the same number
        // tells ShowObjectProperties what to read.
        ASSERT_EQ(kind, 9);
        ShowObjectProperties(s, {&engine, &panels, nullptr, {}}, 9);
        // The box coming back through the state shows that the selection was read from the engine,
        // which the dialog depends on when it loads.
        ASSERT_EQ(s.g_lngSelX, box);
    }

    // The grid's string as the engine keeps it, and its byte count (a save leaves nothing selected,
    // so the one grid of the page is selected again).
    std::pair<QString, std::int32_t> storedString() {
        // The checks in this helper are EXPECTs because gtest's ASSERT macros can't be used in a
        // function that returns a value.
        std::int32_t kind = 0;
        EXPECT_EQ(engine.objectsUnselect(), 0);
        EXPECT_GE(engine.objectsSelectAll(kind), 0);
        GridValues values;
        // gridGet must come first: it fills textLength, which gridGetString needs to fetch the
        // string.
        EXPECT_EQ(engine.gridGet(values), 0);
        const auto bytes = engine.gridGetString(values.textLength);
        EXPECT_TRUE(bytes);
        return {fromCp932(bytes.value_or(QByteArray())), values.textLength};
    }

    QByteArray savedForm(const QString& name) { return savedFormBytes(engine, name); }

    GridFormServices services() {
        // The services refer to the fixture's members, so a dialog built from them must not
        // outlive the test. The redraw callback only clears the dirty rectangle, since no canvas
        // is there to paint.
        return {engine, panels, messages, help, [this] { ClearDirtyRect(s); },
                [] { return QStringList{QStringLiteral("IPAGothic")}; }};
    }

    LinkedEngineApi engine;
    DesignerState s;
    // Declared before `panels`, which is constructed with it; members are initialised in
    // declaration order.
    CallLog log;
    FakeSidePanelServices panels{log};
    RecordingMessages messages;
    RecordingHelp help;
    RecordingBeep beep;
    FakeScreen screen;
};

}  // namespace

TEST_F(GridDialogOnEngine, CancelLeavesTheGridAndTheSavedFormAsTheyWere) {
    putGrid({1440, 1440, 4000, 1000});
    // The reference save is taken before the dialog exists. It leaves nothing selected in the
    // engine, but the dialog loads from `s`, which still holds the grid.
    const QByteArray before = savedForm(QStringLiteral("before.tfm"));
    const QString stringBefore = s.g_strGridInfo;
    const GridBox boxBefore = s.g_lngSelX;

    ui::GridFormView view(s, services(), beep, nullptr, screen, nullptr);
    view.load();
    // The row count takes effect at once, unlike the column count below, which stays pending until
    // the column tab is opened.
    child<QScrollBar>(view, "HScrollRows")->setValue(9);
    EXPECT_EQ(child<QLabel>(view, "LabelRows")->text(), QStringLiteral("9行"));
    child<QScrollBar>(view, "HScrollCols")->setValue(4);
    EXPECT_EQ(view.model().grid().g_lngGridAttr.ColCount, 2) << "the count waits for the column tab";
    // Opening the column tab brings the pending count of 4 into the dialog's record and starts at
    // column 1; the column selector's maximum follows the new count.
    child<QTabWidget>(view, "SSActiveTabs1")->setCurrentIndex(kGridTabColumns);
    EXPECT_EQ(view.model().grid().g_lngGridAttr.ColCount, 4);
    EXPECT_EQ(child<QLabel>(view, "LabelColNo")->text(), QStringLiteral("1列目"));
    EXPECT_EQ(child<QScrollBar>(view, "HScrollColNo")->maximum(), 4);
    // Column numbers are 1-based on the bar and 0-based in the record, so choosing 2 makes the
    // next width land in ColWidth[1].
    child<QScrollBar>(view, "HScrollColNo")->setValue(2);
    child<QScrollBar>(view, "HScrollColWidth")->setValue(500);
    EXPECT_EQ(view.model().grid().g_lngGridAttr.ColWidth[1], 500);
    child<QPushButton>(view, "CommandCancel")->click();
    EXPECT_EQ(view.result(), QDialog::Rejected);

    // Nothing edited above may have leaked out of the dialog's record: the state's string, box,
    // modified flag and counts are compared first, then the engine's string, then the bytes of a
    // second save.
    EXPECT_EQ(s.g_strGridInfo, stringBefore);
    EXPECT_EQ(s.g_lngSelX, boxBefore);
    EXPECT_EQ(s.g_lngModified, 0);
    EXPECT_EQ(s.g_lngGridAttr.ColCount, 2);
    EXPECT_EQ(s.g_lngGridAttr.RowCount, 2);
    EXPECT_EQ(storedString().first, stringBefore);
    EXPECT_EQ(savedForm(QStringLiteral("after.tfm")), before);
}

// The edits go through the real widgets, 適用 stores them, and ｷｬﾝｾﾙ afterwards must not take them
// back.
TEST_F(GridDialogOnEngine, ApplyThenCancelKeepsWhatApplyStored) {
    putGrid({1440, 1440, 4000, 1000});
    ui::GridFormView view(s, services(), beep, nullptr, screen, nullptr);
    view.load();
    child<QScrollBar>(view, "HScrollRows")->setValue(7);
    child<QTabWidget>(view, "SSActiveTabs1")->setCurrentIndex(kGridTabColumns);
    // Column 1 is current after the tab opens. Of the 4000 twips of the box it takes 1500, which
    // leaves 2500 for column 2, the pair checked at the end.
    child<QScrollBar>(view, "HScrollColWidth")->setValue(1500);
    // A key typed in column 2's format box goes into that column.
    child<QScrollBar>(view, "HScrollColNo")->setValue(2);
    auto* format = qobject_cast<QLineEdit*>(view.formatView()->formatBox());
    ASSERT_NE(format, nullptr);
    // The cursor goes to the end so that the typed 0 is appended and \"###\" becomes \"###0\"; at
    // the start it would give \"0###\".
    format->setCursorPosition(static_cast<int>(format->text().size()));
    QTest::keyClicks(format, QStringLiteral("0"));
    ASSERT_EQ(format->text(), QStringLiteral("###0"));
    child<QPushButton>(view, "CommandUpdate")->click();
    EXPECT_TRUE(log.calls.contains(QStringLiteral("g_subSetParamWindow()")));
    child<QPushButton>(view, "CommandCancel")->click();

    const auto [stored, length] = storedString();
    EXPECT_EQ(stored, s.g_strGridInfo);
    // The engine's length counts CP932 bytes, not characters, and is checked against a separately
    // made encoding of the same string.
    EXPECT_EQ(length, pythonCp932(stored).size());
    GridInfo read;
    // Parsing the engine's string back, with 0 meaning success, checks the stored values
    // themselves and not just that two strings agree.
    ASSERT_EQ(StringToGridInfo(stored, s.g_lngSelX, s.g_lngTextAttr, read), 0);
    EXPECT_EQ(read.g_lngGridAttr.RowCount, 7);
    EXPECT_EQ(read.g_lngGridAttr.ColWidth, (std::vector<std::int32_t>{1500, 2500}));
    EXPECT_EQ(read.g_lngGridAttr.ColFormat, (std::vector<QString>{QStringLiteral("###"), QStringLiteral("###0")}));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(GridDialogOnEngine, TheMainWindowsOpenersIncludeTheGridDialog) {
    // Only the registration is checked; no dialog is opened. `parts` carries pointers to the
    // fixture's state, engine and panels.
    DialogRegistry registry;
    FakePorts ports;
    ui::DialogOpenerParts parts;
    parts.state = &s;
    parts.engine = &engine;
    parts.ports = ports.ports();
    parts.panels = &panels;
    ui::registerDialogOpeners(registry, parts);
    EXPECT_TRUE(registry.hasOpener(QStringLiteral("gridForm")));
}

#ifdef RPT_RPTC_PATH
// Runs the whole road without widgets: the dialog model edits the grid, ok() stores it in the
// engine, the form file is written, the runtime prints it with one data row, and the PDF is
// checked by its text, word positions and pixels.
TEST_F(GridDialogOnEngine, AGridMadeThroughTheDialogPrintsItsColumns) {
    const GridBox box{1440, 1440, 7200, 1500};
    putGrid(box);
    GridForm form(s, services());
    form.load();
    form.changeCols(3);
    form.changeRows(5);
    form.chooseRule(0, 8);  // 実線(0.3mm)
    form.chooseRule(1, 0);  // no rules inside, so only the frame is inked
    form.chooseRule(2, 0);
    // The tab must be chosen before the columns are edited, as this is what turns the pending
    // count of 3 into real columns.
    form.selectTab(kGridTabColumns);
    // A width of 0 means the loop sets none. The last column takes what the others leave: 7200 -
    // 2400 - 2400 = 2400 twips.
    const struct {
        const char* format;
        int alignment;
        std::int32_t width;
    } columns[] = {{"&&&&&&&&&&", 0, 2400}, {"#,##0", 1, 2400}, {"YYYY/MM/DD", 0, 0}};
    for (int i = 0; i < 3; ++i) {
        // The calls that follow act on the current column, so the column has to be switched first.
        form.changeColNo(i + 1);
        form.setFormat(QString::fromUtf8(columns[i].format));
        form.chooseAlignment(columns[i].alignment);
        if (columns[i].width > 0) form.changeColWidth(columns[i].width);
    }
    // ok() does the apply, so the engine holds the new grid only from here on; the form file must
    // be written after it.
    ASSERT_TRUE(form.ok());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(storedString().first, s.g_strGridInfo);
    const QString file = testRoot() + QStringLiteral("/dialog_grid.tfm");
    ASSERT_EQ(engine.formFileWrite(file), 0);

    print_road::Options options;
    // The row is one comma-separated string with a value per column. The amount goes in as 1200,
    // so finding \"1,200\" in the PDF shows that the column's format was used.
    options.gridRows = {{1, "GRID", 1, "りんご,1200,2024/01/15"}};
    options.fieldLongs = {{"GRID", 11}, {"GRID", 12}};
    const std::string pdf = testRootStd() + "/dialog_grid.pdf";
    const print_road::Printed printed =
        print_road::printForm(RPT_RPTC_PATH, file.toStdString(), pdf, testRootStd(), {}, options);
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_PDF_VALID(pdf);
    // The two values asked for in fieldLongs come back as the grid's column count, 3, and row
    // count, 5.
    EXPECT_EQ(printed.fieldLongs.at({"GRID", 11}), 3);
    EXPECT_EQ(printed.fieldLongs.at({"GRID", 12}), 5);

    // One line, left to right, each value as its column's format writes it.
    const std::string text = print_road::pdfText(pdf);
    const std::size_t apple = text.find("りんご");
    ASSERT_NE(apple, std::string::npos) << text;
    const std::size_t lineEnd = text.find('\n', apple);
    const std::string line = text.substr(apple, lineEnd == std::string::npos ? std::string::npos : lineEnd - apple);
    // Both searches run inside the line that holds りんご, so a value printed on another line counts
    // as not found.
    const std::size_t amount = line.find("1,200");
    const std::size_t date = line.find("2024/01/15");
    EXPECT_NE(amount, std::string::npos) << line;
    EXPECT_NE(date, std::string::npos) << line;
    EXPECT_LT(amount, date) << line;
    // The right-aligned amount ends in the second column's right half (pdftotext boxes in points).
    for (const Word& w : pdfWords(pdf))
        if (w.text == "1,200") {
            // Twenty twips make a point. Column 2 runs from 3840 to 6240 twips, so its middle is
            // at 5040 / 20 = 252 points and its right edge at 312; half a point is allowed beyond
            // the edge.
            EXPECT_GT(w.xMax, (1440 + 2400 + 1200) / 20.0);
            EXPECT_LT(w.xMax, (1440 + 4800) / 20.0 + 0.5);
        }

    // At 144 dpi a pixel is 10 twips: the frame's left edge runs down x = 144 from y = 144 to 294;
    // there is no vertical rule where column 1 ends (x = 384), in the empty last row.
    const RenderedPage page = renderPage(pdf, 1, 144, "-aa no -aaVector no");
    // Looks two pixels to either side, so for x = 144 it tries 142 to 146. This absorbs rounding
    // in the renderer, and makes the last check demand that all five pixels are clear.
    const auto inkedNear = [&page](int x, int y) {
        for (int d = -2; d <= 2; ++d)
            if (page.dark(x + d, y)) return true;
        return false;
    };
    EXPECT_TRUE(inkedNear(144, 280));
    // The right edge of the frame: 7200 twips are 720 pixels from the left edge. At y = 280 the
    // probe is 14 pixels above the bottom rule at 294, which therefore can't be mistaken for a
    // vertical one.
    EXPECT_TRUE(inkedNear(144 + 720, 280));
    EXPECT_FALSE(inkedNear(384, 280));
}
#endif
