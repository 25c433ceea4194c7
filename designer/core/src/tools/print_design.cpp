/*
 * Holds the choices of the print dialog, checks the page range and runs the print job. PrintPages
 * remembers the choices, resolves the range and hands over to a PrintRun, which drives the
 * printer, engine and progress display through PrintRunPort. While printing, the run changes the
 * current page in the shared DesignerState, so its exits pass through restore, which brings the
 * former page back. SetUpPrinter supplies the printer DC that a run needs.
 */
#include "designer/core/tools/print_design.h"

#include <algorithm>

#include "designer/core/common/numbers.h"
#include "designer/core/common/units.h"
#include "designer/core/shell/menu_commands.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

void PrintChoices::setMargin(int axis, std::int32_t mm) {
    // The mask keeps the index within the two entries: an axis of 2 addresses entry 0, and 3
    // addresses entry 1.
    marginMm[static_cast<std::size_t>(axis & 1)] = std::clamp(mm, kPrintMarginMin, kPrintMarginMax);
}

void PrintChoices::setScale(std::int32_t percent) { scale = std::clamp(percent, kPrintScaleMin, kPrintScaleMax); }

QString marginLabelText(std::int32_t mm) { return QString::number(mm) + QStringLiteral("mm"); }
QString scaleLabelText(std::int32_t percent) { return QString::number(percent) + QStringLiteral("%"); }

PrintChoices choicesOnLoad(bool reportPrintMode, const PrintMemory& memory, std::int32_t pageCount) {
    PrintChoices c;
    c.parity = PageParity::Every;
    c.pages = PageChoice::Typed;
    c.firstText = QStringLiteral("1");
    // Only report print mode takes margins, scale and target from memory, and its typed range
    // starts as 1 to 1. Otherwise those keep the defaults of PrintChoices and the range covers the
    // whole document.
    if (reportPrintMode) {
        c.setMargin(0, memory.g_lngPrintMargin[0]);
        c.setMargin(1, memory.g_lngPrintMargin[1]);
        c.setScale(memory.g_lngPrintScale);
        c.target = memory.g_lngPrintTarget == 0 ? 0 : 1;
        c.lastText = QStringLiteral("1");
    } else {
        c.lastText = QString::number(pageCount);
    }
    return c;
}

std::int32_t pageBoxNumber(const QString& text) { return roundHalfEvenOr(Val(text), 0); }

// Only a typed range is checked; the other two choices are returned as they come. The start is
// tested before the end and the order last, so one message is given at a time: with 10 pages, 3 to
// 12 reports the end page, and 7 to 4 reports the order.
PageRangeOutcome resolvePageRange(const PrintChoices& choices, std::int32_t pageCount, std::int32_t currentPage) {
    switch (choices.pages) {
    case PageChoice::All:
        return {PageRange{1, pageCount}, {}};
    case PageChoice::Current:
        return {PageRange{currentPage, currentPage}, {}};
    case PageChoice::Typed:
        break;
    }
    const std::int32_t first = pageBoxNumber(choices.firstText);
    const std::int32_t last = pageBoxNumber(choices.lastText);
    if (first < 1 || first > pageCount) return {std::nullopt, QStringLiteral("開始ページ入力エラー")};
    if (last < 1 || last > pageCount) return {std::nullopt, QStringLiteral("終了ページ入力エラー")};
    if (last < first) return {std::nullopt, QStringLiteral("終了ページの値は開始ページ以上に設定して下さい")};
    return {PageRange{first, last}, {}};
}

bool pageWanted(std::int32_t page, PageParity parity) {
    switch (parity) {
    case PageParity::Odd:
        return page % 2 != 0;
    case PageParity::Even:
        return page % 2 == 0;
    case PageParity::Every:
        break;
    }
    return true;
}

// Apart from rounding, the result is the smaller of the scaled margin and the printer offset, less
// the correction. At scale 100 with no correction, a margin of 500 and an offset of 200 give w =
// 500, k = 300, then k = -200 and an origin of 200. With a margin of 100, k goes from 0 to -100
// and the origin is 100.
std::int32_t printOrigin(std::int32_t scale, std::int32_t correctionMm, std::int32_t drawMargin,
                         std::int32_t printerOffset) {
    const double w = static_cast<double>(clampToInt32(static_cast<std::int64_t>(scale) * drawMargin)) / 100.0;
    double k = w > printerOffset ? roundHalfEvenOr(w - printerOffset, 0) : 0;
    k = roundHalfEvenOr(k - w, 0);
    return roundHalfEvenOr(-HundredthMmToTwips(correctionMm * 100) - k, 0);
}

namespace {

bool blank(const QString& text) {
    // An empty text counts as blank too, since all_of is true for an empty range. Only the
    // ordinary space is ignored, so a full-width space counts as a name.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == QLatin1Char(' '); });
}

}  // namespace

QString printDocumentName(const QString& formName, const QString& currentFile) {
    if (!blank(formName)) return formName;
    if (!blank(currentFile)) return currentFile;
    return {};
}

namespace {

// One run from the job's start to Restoring.
class PrintRun {
public:
    // Meant for a single run: otherPageVisited_ is not reset, and formerPage is the page that
    // restore returns to.
    PrintRun(DesignerState& s, PrintMemory& memory, PrintRunPort& port, std::int32_t formerPage)
        : s_(s), memory_(memory), port_(port), formerPage_(formerPage) {}

    PrintRunEnd run(const PageRange& range, PageParity parity, std::int32_t scale,
                    const std::array<std::int32_t, 2>& marginMm, std::int32_t dialogWindow, std::int32_t dialogDc) {
        // Copied once, so the job's calls that take a DC use the same one from start to end.
        dc_ = s_.g_lngPrinterDC;
        if (dc_ == 0) {
            port_.message(QStringLiteral("プリンタエラー"), MessageIcon::Critical);
            return restore(PrintRunEnd::NoPrinter);
        }
        const auto offset = port_.printerOffset(dc_);
        const std::int32_t originX = printOrigin(scale, marginMm[0], s_.g_lngPaperAttr.DrawMarginX, offset[0]);
        const std::int32_t originY = printOrigin(scale, marginMm[1], s_.g_lngPaperAttr.DrawMarginY, offset[1]);
        // A failure here goes straight to restore, not to abandon, because there is no started
        // document to abort.
        if (port_.startDoc(dc_, printDocumentName(s_.g_strFormName, s_.g_strCurrentFile)) <= 0) {
            port_.message(QStringLiteral("プリンタエラー StartDoc"), MessageIcon::Critical);
            return restore(PrintRunEnd::NoPrinter);
        }
        // Cleared before the progress display appears; a 1 left from an earlier run would stop
        // this one at its first page.
        memory_.g_lngPrintAbort = 0;
        // The extra step stands for closing the document: pages 1 to 3 run up to 4, which is set
        // just before endDoc.
        port_.showProgress(range.first, range.last + 1);
        VbInfo info;
        info.outputKind = 2;
        info.window = dialogWindow;
        info.dc = dialogDc;
        info.dc2 = dc_;
        info.dpi = 0;
        info.zoom = scale;
        info.windowOriginX = originX;
        info.windowOriginY = originY;
        info.gridColor = s_.ColorGrid;
        info.backgroundColor = s_.ColorPaper;
        info.fieldNameDisplay = s_.FieldNamePrint;
        info.keyFieldDisplay = 0;
        // Sent once with a dpi of 0 before any page; the loop then reuses the same info with
        // kPrintPageDpi and refreshes only the values that putPageInfo sets.
        putPageInfo(info, s_.g_lngCurPage, 0);
        for (std::int32_t page = range.first; page <= range.last; ++page) {
            port_.pumpEvents();
            port_.setProgress(page);
            port_.pumpEvents();
            // Comes after the progress update, so pages left out by the odd or even choice still
            // move the display forward.
            if (!pageWanted(page, parity)) continue;
            // Set before the page change is tried, so that a failed change also makes restore go
            // back to the former page.
            if (page != formerPage_) otherPageVisited_ = true;
            if (const std::int32_t r = port_.pageChange(page); r < 0)
                return abandon(engineFailureText(QStringLiteral("改ページに失敗しました。"), r));
            s_.g_lngCurPage = page;
            if (port_.getFormFileInfo() < 0)
                return abandon(QStringLiteral("フォーム情報の読み込みに失敗しました。"));
            putPageInfo(info, page, kPrintPageDpi);
            if (port_.startPage() < 1) return abandon(QStringLiteral("プリンタエラー StartPage"));
            // The grid goes first so that the objects are drawn over it.
            if (s_.GridLinePrint == 1) port_.drawGrid();
            port_.drawAllObj();
            // Gives a stop request the chance to set g_lngPrintAbort before it is tested. The test
            // comes before endPage, so a stop aborts the job with the current page still open.
            port_.pumpEvents();
            if (memory_.g_lngPrintAbort == 1) {
                port_.abortDoc(dc_);
                port_.message(QStringLiteral("印刷を中止しました。"), MessageIcon::Information);
                return restore(PrintRunEnd::Stopped);
            }
            if (port_.endPage(dc_) < 1) return abandon(QStringLiteral("プリンタエラー EndPage"));
        }
        port_.setProgress(range.last + 1);
        port_.pumpEvents();
        if (port_.endDoc(dc_) < 1) return abandon(QStringLiteral("プリンタエラー EndDoc"));
        return restore(PrintRunEnd::Ended);
    }

private:
    // The page's own extent and file settings, as GetFormFileInfo has just read them.
    void putPageInfo(VbInfo& info, std::int32_t page, std::int32_t dpi) {
        info.dpi = dpi;
        info.currentPage = page;
        info.pictureWidth = s_.g_lngDrawExtent[0];
        info.pictureHeight = s_.g_lngDrawExtent[1];
        info.colorFlag = s_.ColorMode;
        info.textPatternSwitch = s_.FontPath;
        info.drawingSetting = s_.g_lngFileSwitch;
        info.printMode = s_.PrintMode;
        port_.putVbInfo(info);
    }

    // For failures after startDoc has succeeded: the document is aborted before restore lets go of
    // the printer.
    PrintRunEnd abandon(const QString& text) {
        port_.message(text, MessageIcon::Critical);
        port_.abortDoc(dc_);
        return restore(PrintRunEnd::Abandoned);
    }

    // Back to the screen and the former page. The engine leaves the printer before the page change,
    // whose canvas redraw would otherwise draw on the printer after its job (and a PDF printer would
    // start its file anew). A run that made no other page current skips the page change, which
    // would empty the undo log for nothing.
    PrintRunEnd restore(PrintRunEnd end) {
        port_.closeProgress();
        port_.putEngineInfo();
        if (otherPageVisited_) {
            port_.changePage(formerPage_);
            port_.putEngineInfo();
        } else {
            // Here the run has printed the former page at most, so setting the number is enough.
            s_.g_lngCurPage = formerPage_;
        }
        // Pairs with the setRunning(true) in PrintPages; each way out of run reaches this line.
        port_.setRunning(false);
        return end;
    }

    DesignerState& s_;
    PrintMemory& memory_;
    PrintRunPort& port_;
    std::int32_t formerPage_;
    std::int32_t dc_ = 0;
    bool otherPageVisited_ = false;
};

}  // namespace

PrintRunEnd PrintPages(DesignerState& s, PrintMemory& memory, const PrintChoices& choices, PrintRunPort& port,
                       std::int32_t dialogWindow, std::int32_t dialogDc) {
    // Taken before the run, which overwrites g_lngCurPage page by page.
    const std::int32_t formerPage = s.g_lngCurPage;
    // Remembered before the range is checked, so a refused range does not lose the margins, scale
    // and target.
    memory.g_lngPrintMargin = choices.marginMm;
    memory.g_lngPrintScale = choices.scale;
    memory.g_lngPrintTarget = choices.target == 0 ? 0 : 1;
    const PageRangeOutcome outcome = resolvePageRange(choices, s.g_lngPageCount, s.g_lngCurPage);
    if (!outcome.range) {
        port.message(outcome.message, MessageIcon::Exclamation);
        return PrintRunEnd::Refused;
    }
    port.setRunning(true);
    PrintRun run(s, memory, port, formerPage);
    return run.run(*outcome.range, choices.parity, choices.scale, choices.marginMm, dialogWindow, dialogDc);
}

bool SetUpPrinter(DesignerState& s, PrinterSetupPort& port) {
    QString choice;
    QByteArray settings;  // the engine's own line; the clipboard gets GetPrinterDevMode's
    const std::int32_t dc = port.printDialog(s.g_lngPrinterDC, choice, settings);
    // With no DC returned, the current printer, its name and the engine stay as they were.
    if (dc == 0) return false;
    // The dialog may hand back the DC already in use; deleting it then would leave the state
    // holding a dead handle.
    if (s.g_lngPrinterDC != 0 && s.g_lngPrinterDC != dc) port.deleteDc(s.g_lngPrinterDC);
    s.g_lngPrinterDC = dc;
    port.putEngineInfo();
    // The name is the part before the first comma, so "Name,rest" gives "Name". Without a comma,
    // or with one at the very start, the former name is kept and made current again.
    if (const qsizetype comma = choice.indexOf(QLatin1Char(',')); comma > 0) s.g_strPrinterName = choice.left(comma);
    port.makePrinterCurrent(s.g_strPrinterName);
    if (s.g_lngReportPrintMode == 0 && s.PrinterInfoGet == 1) port.copyPrinterSettings();
    return true;
}

}  // namespace rpt::designer
