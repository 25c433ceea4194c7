// Printing the design from the main window through the real engine into the platform's PDF printer:
// the dialog opened by name, the range, the parity, the scale, the margin correction and the print
// options as the user sets them, and the PDF checked with qpdf and poppler against the designed
// places and against the runtime's PDF of the same form file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "designer/core/shell/menu_commands.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/shell/main_window.h"
#include "designer/ui/tools/print_form.h"
#include "engine_forms.h"
#include "form_builder.h"
#include "linked_engine_api.h"
#include "platform/gdi.h"
#include "platform/printer.h"
#include "print_road.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;
namespace printing = rpt::platform::printing;

namespace {

constexpr char kPrinter[] = "DesignerPdf";
constexpr int kLineX = 2000;  // twips from the paper's left edge: 100 pt
constexpr char kFieldName[] = "CUSTNAME";

class PrintThroughEngine : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testRoot() + QStringLiteral("/print_form_engine");
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        pdf = (dir + QStringLiteral("/out.pdf")).toStdString();
        printing::useSystemPrinters(false);
        ASSERT_TRUE(printing::registerPdfPrinter(kPrinter, pdf, 144));
        ASSERT_TRUE(startA4Engine(engine));
        ResetV7Attributes(s);
        // The work files the engine was given, as the start-up keeps them: every engine push sends them.
        s.g_strWorkFiles = {testRoot() + QStringLiteral("/w.work"), testRoot() + QStringLiteral("/t.temp")};
        s.DispPage = s.DispProp = 1;
        s.g_lngStaticForm = 1;
        s.g_lngZoom = 100;
        s.g_lngCurPage = 1;
        s.g_lngDrawExtent = {11906, 16838};
        tools.setState(QStringLiteral("ID_DispPage"), 1);
        window = std::make_unique<ui::MainWindow>(engine, s, ports.ports(), tools);
        window->resize(1024, 720);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

        // Three pages, each with its own text; page 1 also has a vertical line.
        rpt::model::FormBuilder b(801);
        b.addFont("MS Gothic");
        const char* texts[] = {"FIRSTPAGE", "SECONDPAGE", "THIRDPAGE"};
        for (int page = 0; page < 3; ++page) {
            b.addPage("P" + std::to_string(page + 1));
            b.text(1440, 1440 + 1440 * page, 4320, 720, texts[page], 0, 200);
            if (page == 0) {
                b.line(kLineX, 5760, 0, 4320, 65536 + 50);
                b.dataField(5760, 11520, 4320, 720, std::string(kFieldName) + "\t", 1, 0, 200);
            }
        }
        form = dir + QStringLiteral("/three_pages.tfm");
        QFile f(form);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const auto bytes = b.bytes();
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        f.close();
        ASSERT_TRUE(window->openForm(form));
        ASSERT_EQ(s.g_lngPageCount, 3);
        s.g_lngEngineHandle = engine.handle();  // as the start-up keeps it: the engine push needs it
        s.g_strPrinterName = QString::fromLatin1(kPrinter);
        s.g_lngPrinterDC = engine.getPrinterDC(s.g_strPrinterName, 1, 9, 0, 0);
        ASSERT_GT(s.g_lngPrinterDC, 0);
    }
    void TearDown() override {
        window.reset();
        if (s.g_lngPrinterDC > 0) rpt::platform::gdi::deleteDC(s.g_lngPrinterDC);
        engine.release();
        printing::unregisterPdfPrinter(kPrinter);
        printing::useSystemPrinters(true);
        QDir(dir).removeRecursively();
    }
    ui::PrintForm* openDialog() {
        EXPECT_TRUE(window->dialogs().open(kDataPrintName));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<ui::PrintForm*>(w); form && form->isVisible()) return form;
        return nullptr;
    }
    QImage page1(const std::string& file, int dpi) {
        return QImage(QString::fromStdString(
            print_road::renderPng(file, 1, dpi, (dir + QStringLiteral("/page")).toStdString())));
    }
    // The x in pixels of the leftmost dark column of page 1 rendered at dpi, over rows y0..y1.
    int darkColumn(const std::string& file, int y0, int y1, int dpi = 72) {
        const QImage image = page1(file, dpi);
        if (image.isNull()) return -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = y0; y < y1; ++y)
                if (qGray(image.pixel(x, y)) < 128) return x;
        return -1;
    }
    // Pixels of page 1 at 72 dpi that are not white, inside a rectangle in points.
    int inkIn(const std::string& file, const QRect& area) {
        const QImage image = page1(file, 72);
        int ink = 0;
        for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y)
            for (int x = area.left(); x <= area.right() && x < image.width(); ++x)
                ink += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        return ink;
    }
    // The current page, with the dialog's defaults otherwise, into a fresh PDF file.
    void printCurrentPage(ui::PrintForm* form) {
        QFile::remove(QString::fromStdString(pdf));
        form->pageOption(1)->click();
        form->printButton()->click();
        ASSERT_TRUE(ports.messages.shown.empty()) << ports.messages.shown.front().text.toStdString();
        ASSERT_EQ(print_road::pdfPageCount(pdf), 1);
    }

    QString dir, form;
    std::string pdf;
    LinkedEngineApi engine;
    DesignerState s;
    FakePorts ports;
    ToolRegistry tools;
    std::unique_ptr<ui::MainWindow> window;
};

}  // namespace

// Odd pages over 1 to 3: pages 1 and 3 in one A4 document, each text where it was designed, and
// the page that was current before is current again.
TEST_F(PrintThroughEngine, OddPagesOfARangePrintIntoOneDocument) {
    ui::PrintForm* form = openDialog();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->pageBox(1)->text(), QStringLiteral("3"));
    form->parityOption(1)->click();
    form->printButton()->click();
    EXPECT_TRUE(ports.messages.shown.empty()) << ports.messages.shown.front().text.toStdString();
    EXPECT_EQ(s.g_lngCurPage, 1);
    EXPECT_TRUE(window->isEnabled());

    EXPECT_TOOL_OK("qpdf --check '" + pdf + "'");
    const std::string info = toolOutput("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
    EXPECT_NE(info.find("pts (A4)"), std::string::npos) << info;
    const std::string first = print_road::pdfText(pdf, 1), second = print_road::pdfText(pdf, 2);
    EXPECT_NE(first.find("FIRSTPAGE"), std::string::npos) << first;
    EXPECT_NE(second.find("THIRDPAGE"), std::string::npos) << second;
    EXPECT_EQ(second.find("SECONDPAGE"), std::string::npos) << second;
    // The third page's text starts 1 inch from the left and 3 inches from the top.
    const std::string boxes = toolOutput("pdftotext -bbox -f 2 -l 2 '" + pdf + "' -");
    const std::size_t word = boxes.find(">THIRDPAGE<");
    ASSERT_NE(word, std::string::npos) << boxes;
    const std::size_t at = boxes.rfind("<word", word);
    double xMin = 0, yMin = 0;
    ASSERT_EQ(std::sscanf(boxes.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\"", &xMin, &yMin), 2) << boxes;
    EXPECT_NEAR(xMin, 72.0, 3.0);
    EXPECT_NEAR(yMin, 216.0, 6.0);
}

// The current page at scale 100 prints the line where it was designed; a 10-mm correction moves it
// 28.35 pt to the right.
TEST_F(PrintThroughEngine, AMarginCorrectionMovesThePrintout) {
    ui::PrintForm* form = openDialog();
    ASSERT_NE(form, nullptr);
    form->pageOption(1)->click();
    form->printButton()->click();
    ASSERT_TRUE(ports.messages.shown.empty()) << ports.messages.shown.front().text.toStdString();
    EXPECT_EQ(print_road::pdfPageCount(pdf), 1);
    // The line runs from 4 to 7 inches down: rows 288..504 at 72 dpi.
    const int designed = darkColumn(pdf, 300, 490);
    EXPECT_NEAR(designed, kLineX / 20, 1);

    const std::string moved = (dir + QStringLiteral("/moved.pdf")).toStdString();
    ASSERT_EQ(std::rename(pdf.c_str(), moved.c_str()), 0);
    form->marginBar(0)->setValue(10);
    EXPECT_EQ(form->marginLabel(0)->text(), QStringLiteral("10mm"));
    form->printButton()->click();
    ASSERT_TRUE(ports.messages.shown.empty()) << ports.messages.shown.front().text.toStdString();
    // A second job on the same printer starts on its first page, not after a blank one.
    EXPECT_EQ(print_road::pdfPageCount(pdf), 1);
    EXPECT_NEAR(darkColumn(pdf, 300, 490) - designed, 28.35, 1.0);
    EXPECT_EQ(s.g_lngCurPage, 1);
}

#ifdef RPT_RPTC_PATH
// At scale 100 without a correction the designer prints the line where the runtime prints it from
// the same form file (within 1 pt, compared at 144 dpi).
TEST_F(PrintThroughEngine, TheDesignPrintsWhereTheRuntimePrintsTheSameForm) {
    ui::PrintForm* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    printCurrentPage(dialog);
    const int designer = darkColumn(pdf, 600, 980, 144);

    const std::string runtimePdf = (dir + QStringLiteral("/runtime.pdf")).toStdString();
    const print_road::Printed printed =
        print_road::printForm(RPT_RPTC_PATH, form.toStdString(), runtimePdf, dir.toStdString());
    ASSERT_TRUE(printed.ok) << printed.error;
    ASSERT_EQ(printed.pages, 3);
    const int runtime = darkColumn(runtimePdf, 600, 980, 144);
    ASSERT_GT(runtime, 0);
    EXPECT_NEAR(designer, runtime, 2);
    EXPECT_NEAR(designer, kLineX / 10, 2);
}
#endif

// Scale 50 halves every place on the page: the line 100 pt from the edge lands at 50 pt and the
// text 1 inch in at 36 pt.
TEST_F(PrintThroughEngine, ScaleFiftyHalvesThePlacement) {
    ui::PrintForm* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->scaleBar()->setValue(50);
    EXPECT_EQ(dialog->scaleLabel()->text(), QStringLiteral("50%"));
    printCurrentPage(dialog);
    EXPECT_NEAR(darkColumn(pdf, 150, 240), kLineX / 40, 1);
    const std::string boxes = toolOutput("pdftotext -bbox -f 1 -l 1 '" + pdf + "' -");
    const std::size_t word = boxes.find(">FIRSTPAGE<");
    ASSERT_NE(word, std::string::npos) << boxes;
    double xMin = 0, yMin = 0;
    ASSERT_EQ(std::sscanf(boxes.c_str() + boxes.rfind("<word", word), "<word xMin=\"%lf\" yMin=\"%lf\"", &xMin, &yMin), 2);
    EXPECT_NEAR(xMin, 36.0, 2.0);
    EXPECT_NEAR(yMin, 36.0, 4.0);
}

// The options' print switches: the layout grid only with GridLinePrint 1, the data-field names
// only with FieldNamePrint 1.
TEST_F(PrintThroughEngine, GridAndFieldNamesPrintOnlyWhenSwitchedOn) {
    // Below the line and left of the field: nothing designed lies there.
    const QRect empty(20, 560, 200, 200);
    const struct {
        std::int32_t grid, names;
    } cases[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    ui::PrintForm* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE("GridLinePrint " + std::to_string(c.grid) + ", FieldNamePrint " + std::to_string(c.names));
        s.GridLinePrint = c.grid;
        s.FieldNamePrint = c.names;
        printCurrentPage(dialog);
        const int ink = inkIn(pdf, empty);
        if (c.grid) {
            EXPECT_GT(ink, 100);
        } else {
            EXPECT_EQ(ink, 0);
        }
        const std::string text = print_road::pdfText(pdf, 1);
        EXPECT_EQ(text.find(kFieldName) != std::string::npos, c.names == 1) << text;
        EXPECT_NE(text.find("FIRSTPAGE"), std::string::npos) << text;
    }
}
// Pages 2 and 3 while page 1 is current: the engine puts page 1 away in its work file to load
// page 3, and brings it back afterwards.
TEST_F(PrintThroughEngine, ARangeWithoutTheFormerPageReturnsToIt) {
    ui::PrintForm* form = openDialog();
    ASSERT_NE(form, nullptr);
    form->pageOption(2)->click();
    form->pageBox(0)->setText(QStringLiteral("2"));
    form->pageBox(1)->setText(QStringLiteral("3"));
    form->printButton()->click();
    EXPECT_TRUE(ports.messages.shown.empty()) << ports.messages.shown.front().text.toStdString();
    EXPECT_EQ(s.g_lngCurPage, 1);
    ASSERT_EQ(print_road::pdfPageCount(pdf), 2);
    EXPECT_NE(print_road::pdfText(pdf, 1).find("SECONDPAGE"), std::string::npos);
    EXPECT_NE(print_road::pdfText(pdf, 2).find("THIRDPAGE"), std::string::npos);
}

// The printer set-up: the printer chosen in the dialog becomes the designer's and the current one,
// and with PrinterInfoGet 1 GetPrinterDevMode puts the current printer's settings on the clipboard.
TEST_F(PrintThroughEngine, ThePrinterSetUpCopiesTheCurrentPrintersSettings) {
    PrinterInfo current;
    current.name = QString::fromLatin1(kPrinter);
    current.orientation = 1;
    current.paperSize = 9;
    current.pageWidthTwips = 11906;
    current.pageHeightTwips = 16838;
    current.copies = 1;
    current.twipsPerPixelY = 10.0;
    ports.printer.info = current;
    printing::setPrintChooser([](const printing::DialogRequest&) {
        printing::DialogChoice choice;
        choice.accepted = true;
        choice.device = kPrinter;
        choice.settings = printing::printerDefaults(kPrinter);
        choice.fromPage = choice.toPage = choice.copies = 1;
        return choice;
    });
    s.PrinterInfoGet = 1;
    s.g_strPrinterName = QStringLiteral("old");
    ui::PrintForm* form = openDialog();
    ASSERT_NE(form, nullptr);
    form->driverButton()->click();
    printing::setPrintChooser({});
    EXPECT_EQ(s.g_strPrinterName, QString::fromLatin1(kPrinter));
    EXPECT_GT(s.g_lngPrinterDC, 0);
    EXPECT_EQ(ports.printer.madeCurrent, QStringList{QString::fromLatin1(kPrinter)});
    ASSERT_TRUE(ports.clipboard.content.has_value());
    EXPECT_EQ(*ports.clipboard.content, QStringLiteral("1,9,2970,2100,,1,,,,,144,"));
    ASSERT_EQ(ports.messages.shown.size(), 1u);
    EXPECT_EQ(ports.messages.shown[0].text, kPrinterInfoCopied);
    form->close();
}
