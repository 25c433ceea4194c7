// Printing the design: the print dialog's choices, the page range and parity they select, the
// placement of the page on the printer, and the print run that draws the chosen pages through the
// engine into one printer job. The run talks to the engine, the printer and the windows through
// PrintRunPort only, so that tests drive it with a recording port and the designer with the real one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <QString>

#include "designer/core/common/ports.h"
#include "designer/core/engine/engine_api.h"

namespace rpt::designer {

struct DesignerState;

inline const QString kPrintTitle = QStringLiteral("印刷");
inline const QString kPrintHelpTopic = QStringLiteral("印刷画面.htm");

inline constexpr std::int32_t kPrintMarginMin = -100, kPrintMarginMax = 100;  // millimetres
inline constexpr std::int32_t kPrintScaleMin = 50, kPrintScaleMax = 200;      // percent
inline constexpr int kPageBoxLength = 4;  // characters a page box takes
inline constexpr std::int32_t kPrintPageDpi = 360;  // resolution handed to the engine per page

enum class PageChoice { All = 0, Current = 1, Typed = 2 };
enum class PageParity { Every = 0, Odd = 1, Even = 2 };

// What the dialog shows; the margins and scale are kept within their bars' ranges.
struct PrintChoices {
    std::array<std::int32_t, 2> marginMm{0, 0};  // x to the right, y downwards
    std::int32_t scale = 100;
    std::int32_t target = 0;  // 0 form and fields, 1 fields only (shown and remembered only)
    PageChoice pages = PageChoice::Typed;
    QString firstText, lastText;
    PageParity parity = PageParity::Every;

    void setMargin(int axis, std::int32_t mm);
    void setScale(std::int32_t percent);
};

// The dialog's state while the designer runs; never stored in the settings.
struct PrintMemory {
    std::array<std::int32_t, 2> g_lngPrintMargin{0, 0};
    std::int32_t g_lngPrintScale = 100;
    std::int32_t g_lngPrintTarget = 0;
    std::int32_t g_lngPrintPlaced = 0;
    std::int32_t g_lngPrintAbort = 0;
};

// The value labels beside the bars: "-10mm", "100%".
QString marginLabelText(std::int32_t mm);
QString scaleLabelText(std::int32_t percent);

// The choices a freshly loaded dialog shows: outside report-print mode corrections 0, scale 100
// and the range 1 to the page count; in report-print mode the remembered choices and 1 to 1.
PrintChoices choicesOnLoad(bool reportPrintMode, const PrintMemory& memory, std::int32_t pageCount);

// A page box's number: its leading number, to the nearest integer with halves to even (0 when the
// text does not begin with a number or the number does not fit).
std::int32_t pageBoxNumber(const QString& text);

struct PageRange {
    std::int32_t first = 0, last = 0;
    bool operator==(const PageRange&) const = default;
};
// The range the choices select, or the message that refuses typed numbers.
struct PageRangeOutcome {
    std::optional<PageRange> range;
    QString message;
};
PageRangeOutcome resolvePageRange(const PrintChoices& choices, std::int32_t pageCount, std::int32_t currentPage);

bool pageWanted(std::int32_t page, PageParity parity);

// Where the page's origin goes on the printer along one axis, in twips: at scale 100 without a
// correction and with a margin at least the printer's offset, a point prints where it was designed.
std::int32_t printOrigin(std::int32_t scale, std::int32_t correctionMm, std::int32_t drawMargin,
                         std::int32_t printerOffset);

// The form's name when not blank, else the file's path when not blank, else "".
QString printDocumentName(const QString& formName, const QString& currentFile);

// Everything a print run touches outside the designer's state.
class PrintRunPort {
public:
    virtual ~PrintRunPort() = default;
    // Printer.
    virtual std::array<std::int32_t, 2> printerOffset(std::int32_t dc) = 0;  // twips
    virtual std::int32_t startDoc(std::int32_t dc, const QString& docName) = 0;
    virtual std::int32_t endDoc(std::int32_t dc) = 0;
    virtual std::int32_t abortDoc(std::int32_t dc) = 0;
    // Engine, on the document's context.
    virtual void putVbInfo(const VbInfo& info) = 0;
    virtual std::int32_t pageChange(std::int32_t page) = 0;
    virtual std::int32_t getFormFileInfo() = 0;  // reads the current page into the state
    virtual std::int32_t startPage() = 0;
    virtual void drawGrid() = 0;
    virtual void drawAllObj() = 0;
    virtual std::int32_t endPage(std::int32_t dc) = 0;
    // Windows: the progress box, the event loop, and keeping the main window out of the run.
    virtual void showProgress(std::int32_t minimum, std::int32_t maximum) = 0;
    virtual void setProgress(std::int32_t value) = 0;  // also shows the box again when hidden
    virtual void closeProgress() = 0;
    virtual void pumpEvents() = 0;
    virtual void setRunning(bool running) = 0;
    virtual void message(const QString& text, MessageIcon icon) = 0;
    // Restoring: ChangePage(page, 0) and PutEngineInfo.
    virtual void changePage(std::int32_t page) = 0;
    virtual void putEngineInfo() = 0;
};

// The print run over the chosen pages. The choices are remembered first; a refused range shows its
// message and changes nothing else. The run keeps the main window out (setRunning) until restored,
// and returns to the former page without a page change when no other page was made current.
enum class PrintRunEnd { Refused, NoPrinter, Ended, Stopped, Abandoned };
PrintRunEnd PrintPages(DesignerState& s, PrintMemory& memory, const PrintChoices& choices, PrintRunPort& port,
                       std::int32_t dialogWindow = 0, std::int32_t dialogDc = 0);

// Printer set-up ------------------------------------------------------------------------------

// What the printer set-up touches outside the designer's state.
class PrinterSetupPort {
public:
    virtual ~PrinterSetupPort() = default;
    // The system's print dialog through the engine, starting from the current printer: the chosen
    // printer's DC (0 when cancelled), its choice line "printer,from,to,copies" and its settings
    // line (CP932).
    virtual std::int32_t printDialog(std::int32_t currentDc, QString& choice, QByteArray& settings) = 0;
    virtual void deleteDc(std::int32_t dc) = 0;
    virtual void putEngineInfo() = 0;
    // The chosen printer becomes the platform's current printer.
    virtual void makePrinterCurrent(const QString& printerName) = 0;
    // GetPrinterDevMode: the current printer's settings line to the clipboard, and the user told.
    virtual void copyPrinterSettings() = 0;
};

// The printer the user chooses becomes the designer's: its DC replaces g_lngPrinterDC (the old one
// deleted) and the engine is told; its name (the choice line up to its first comma) becomes
// g_strPrinterName and the current printer. With PrinterInfoGet 1, and outside report-print mode,
// its settings go to the clipboard through GetPrinterDevMode. False when the user cancelled:
// nothing changes.
bool SetUpPrinter(DesignerState& s, PrinterSetupPort& port);

}  // namespace rpt::designer
