// Printing the design: the sample invoice as a 10-page form, opened in the main window on the real
// engine (offscreen), printed over pages 1 to 10 through the print dialog into the platform's
// PDF printer at 600 dpi. States pages per second (wall clock, best of the runs) and the PDF's
// size; fails when the PDF does not hold the 10 pages.
//
//   rpt_print_design_bench [RUNS]   (default 3)
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "designer/core/shell/menu_commands.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/shell/main_window.h"
#include "designer/ui/tools/print_form.h"
#include "linked_engine_api.h"
#include "platform/gdi.h"
#include "platform/printer.h"

using namespace rpt::designer;
namespace printing = rpt::platform::printing;

namespace {

// Drives the whole bench: the page count asked of the sample form, the count expected after
// opening, the last page typed into the dialog, the count required in the PDF and the numerator of
// pages per second.
constexpr int kPages = 10;
constexpr char kPrinter[] = "BenchPdf";

int fail(const char* what) {
    std::fprintf(stderr, "print design bench: %s\n", what);
    return 1;
}

// The page count from the PDF's page tree: every "/Type /Page" that is not "/Pages".
int pagesIn(const QByteArray& pdf) {
    int pages = 0;
    // "/Type /Page" is 11 characters long, so the byte at + 11 tells a page from the tree node
    // "/Pages". The match is on raw bytes: it needs page dictionaries written uncompressed with
    // exactly one space after /Type.
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1))
        pages += pdf.mid(at + 11, 1) != "s" ? 1 : 0;
    return pages;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // atoi gives 0 for text that is no number, and max lifts that to 1, so the loop below runs at
    // least once before best is used as a divisor.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTemporaryDir work;
    const QString form = work.filePath(QStringLiteral("invoice10.tfm"));
    // execute waits for the generator to exit and returns a negative value when it cannot start or
    // crashes, so one test against 0 covers those cases too.
    if (QProcess::execute(QStringLiteral(RPT_DEMO_FORM), {form, QString::number(kPages)}) != 0)
        return fail("the sample form could not be written");
    const QString pdf = work.filePath(QStringLiteral("out.pdf"));
    printing::useSystemPrinters(false);
    if (!printing::registerPdfPrinter(kPrinter, pdf.toStdString(), 600)) return fail("no PDF printer");

    LinkedEngineApi engine;
    if (engine.create() <= 0) return fail("no engine context");
    GlobalInfo global;
    global.workFile = work.filePath(QStringLiteral("w.work"));
    global.tempFile = work.filePath(QStringLiteral("t.temp"));
    if (engine.putGlbInfo(global) != 0) return fail("no work files");
    DesignerState s;
    ResetV7Attributes(s);
    s.g_strWorkFiles = {global.workFile, global.tempFile};  // every engine push sends them
    s.DispPage = s.DispProp = 1;
    s.g_lngStaticForm = 1;
    s.g_lngZoom = 100;
    s.g_lngCurPage = 1;
    FakePorts ports;
    ToolRegistry tools;
    tools.setState(QStringLiteral("ID_DispPage"), 1);
    // Held by pointer so that the window can be destroyed before the printer DC and the engine at
    // the end.
    auto window = std::make_unique<ui::MainWindow>(engine, s, ports.ports(), tools);
    window->resize(1024, 720);
    window->show();
    if (!window->openForm(form) || s.g_lngPageCount != kPages) return fail("the form did not open with its pages");
    s.g_lngEngineHandle = engine.handle();
    s.g_strPrinterName = QString::fromLatin1(kPrinter);
    s.g_lngPrinterDC = engine.getPrinterDC(s.g_strPrinterName, 1, 9, 0, 0);
    if (s.g_lngPrinterDC <= 0) return fail("no printer DC");

    if (!window->dialogs().open(kDataPrintName)) return fail("no print dialog");
    ui::PrintForm* dialog = nullptr;
    // The dialog is found among the application's top-level widgets; the visibility test passes
    // over an instance that exists but is not shown.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<ui::PrintForm*>(w); f && f->isVisible()) dialog = f;
    if (!dialog) return fail("the print dialog is not shown");
    // click() emits the button's signals as a user's press would, so the dialog's own handlers
    // run.
    dialog->pageOption(2)->click();  // pages from .. to
    dialog->pageBox(0)->setText(QStringLiteral("1"));
    dialog->pageBox(1)->setText(QString::number(kPages));

    double best = 0;
    qint64 bytes = 0;
    for (int run = 0; run < runs; ++run) {
        // Without this, a run that wrote nothing would find the previous run's PDF and pass the
        // page check.
        QFile::remove(pdf);
        QElapsedTimer clock;
        clock.start();
        // The PDF is read right after the click, so the printing has to be complete when click()
        // returns.
        dialog->printButton()->click();
        const double seconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
        // The recorded messages are not cleared before the run, so one left from opening the form
        // or the dialog ends the bench here too.
        if (!ports.messages.shown.empty()) {
            std::fprintf(stderr, "print design bench: message \"%s\"\n", qPrintable(ports.messages.shown.front().text));
            return 1;
        }
        QFile file(pdf);
        if (!file.open(QIODevice::ReadOnly)) return fail("no PDF written");
        const QByteArray content = file.readAll();
        if (pagesIn(content) != kPages) return fail("the PDF does not hold every page");
        bytes = content.size();
        // Zero stands for no run yet. Runs of 2.5 s and 2.0 s leave 2.0, reported as 5.0 pages/s;
        // bytes is the size from the last run, not the fastest.
        best = best == 0 ? seconds : std::min(best, seconds);
    }
    std::printf("print design: %d-page sample invoice at 600 dpi to PDF: %.3f s, %.1f pages/s (best of %d), %lld bytes\n",
                kPages, best, kPages / best, runs, static_cast<long long>(bytes));

    // The window was built on the engine and the state, so it goes first, then the DC the engine
    // supplied, then the engine.
    window.reset();
    rpt::platform::gdi::deleteDC(s.g_lngPrinterDC);
    engine.release();
    printing::unregisterPdfPrinter(kPrinter);
    return 0;
}
