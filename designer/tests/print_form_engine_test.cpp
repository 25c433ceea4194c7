// Printing the design from the main window through the real engine into the platform's PDF printer:
// the dialog opened by name, the range, the parity and the margin correction as the user sets them,
// and the PDF checked with qpdf and poppler.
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

#include "designer/core/designer_state.h"
#include "designer/core/drawing_attributes.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/main_window.h"
#include "designer/ui/print_form.h"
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
            if (page == 0) b.line(kLineX, 5760, 0, 4320, 65536 + 50);
        }
        const QString form = dir + QStringLiteral("/three_pages.tfm");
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
    // The x in pixels of the leftmost dark column of the page rendered at 72 dpi, over rows y0..y1.
    int darkColumn(const std::string& file, int y0, int y1) {
        const std::string png = print_road::renderPng(file, 1, 72, (dir + QStringLiteral("/column")).toStdString());
        const QImage image(QString::fromStdString(png));
        if (image.isNull()) return -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = y0; y < y1; ++y)
                if (qGray(image.pixel(x, y)) < 128) return x;
        return -1;
    }

    QString dir;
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
