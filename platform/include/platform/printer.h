// Printers: the printers the system knows (Qt's print support), printers registered under a name
// that write a PDF file (for callers without a print queue, and for tests), printer device
// contexts over a QPrinter, print jobs and the print dialog.
//
// Printer names cross this interface in Shift-JIS, at most kMaxPrinterName bytes, cut on a
// character boundary.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/export.h"
#include "platform/gdi.h"

namespace rpt::platform::printing {

inline constexpr std::size_t kMaxPrinterName = 255;

// Which values of a PrinterSettings record are set: the value is used only when its bit is set.
enum SettingBit : std::uint32_t {
    kSetOrientation = 0x1,
    kSetPaperSize = 0x2,
    kSetPaperLength = 0x4,
    kSetPaperWidth = 0x8,
    kSetScale = 0x10,
    kSetCopies = 0x100,
    kSetDefaultSource = 0x200,
    kSetPrintQuality = 0x400,
    kSetColor = 0x800,
    kSetDuplex = 0x1000,
    kSetYResolution = 0x2000,
    kSetTrueTypeOption = 0x4000,
    kSetCollate = 0x8000,
};

// Paper codes the printer interface turns into page sizes; other codes keep the printer's own size.
enum PaperCode : std::int16_t {
    kPaperA3 = 8,
    kPaperA4 = 9,
    kPaperA5 = 11,
    kPaperB4 = 12,        // JIS B4, 257 x 364 mm
    kPaperB5 = 13,        // JIS B5, 182 x 257 mm
    kPaperPostcard = 43,  // Japanese postcard, 100 x 148 mm
    kPaper10x11 = 45,     // 10 x 11 in
    kPaper15x11 = 46,     // 15 x 11 in
    kPaperUser = 256,     // paperWidth x paperLength, tenths of a millimetre
};

// A printer's settings. This is the system's own record, not a platform structure; it is stored
// and written as these bytes (little-endian, packed, 286 bytes):
//   offset 0   u32  fields: SettingBit values of the fields that are set
//   offset 4   i16  orientation: 1 portrait, 2 landscape
//   offset 6   i16  paperSize: a PaperCode
//   offset 8   i16  paperLength, offset 10 i16 paperWidth: tenths of a millimetre (paper code 256)
//   offset 12  i16  scale: percent
//   offset 14  i16  copies
//   offset 16  i16  defaultSource: paper tray, 0 for the printer's choice
//   offset 18  i16  printQuality: dots per inch when positive
//   offset 20  i16  color: 1 monochrome, 2 colour
//   offset 22  i16  duplex: 1 one-sided, 2 long edge, 3 short edge
//   offset 24  i16  yResolution: dots per inch
//   offset 26  i16  trueTypeOption: kept, not used
//   offset 28  i16  collate: 1 collated copies
//   offset 30  char deviceName[256]: Shift-JIS, zero-ended
#pragma pack(push, 1)
struct PrinterSettings {
    std::uint32_t fields = 0;
    std::int16_t orientation = 0;
    std::int16_t paperSize = 0;
    std::int16_t paperLength = 0;
    std::int16_t paperWidth = 0;
    std::int16_t scale = 0;
    std::int16_t copies = 0;
    std::int16_t defaultSource = 0;
    std::int16_t printQuality = 0;
    std::int16_t color = 0;
    std::int16_t duplex = 0;
    std::int16_t yResolution = 0;
    std::int16_t trueTypeOption = 0;
    std::int16_t collate = 0;
    char deviceName[kMaxPrinterName + 1] = {};
};
#pragma pack(pop)
static_assert(sizeof(PrinterSettings) == 286);

// The bytes of a record as stored, and the record of stored bytes (nullopt for a wrong length).
RPT_PLATFORM_API std::vector<std::uint8_t> settingsBytes(const PrinterSettings& settings);
RPT_PLATFORM_API std::optional<PrinterSettings> settingsFromBytes(const std::vector<std::uint8_t>& bytes);

// Cuts a Shift-JIS name to at most `limit` bytes without splitting a double-byte character.
RPT_PLATFORM_API std::string cutName(std::string_view sjis, std::size_t limit = kMaxPrinterName);
// Sets the record's device name, cut to fit.
RPT_PLATFORM_API void setDeviceName(PrinterSettings& settings, std::string_view sjis);

// --- Printers ---------------------------------------------------------------------------------

// A printer that writes its pages to a PDF file at `dpi`, known under `name` until unregistered
// (a registered name hides a system printer of that name). A default one is the default printer.
// Its own settings: A4, portrait, one copy, colour. Without a path, each job asks the PDF file
// chooser for its file when it starts.
RPT_PLATFORM_API bool registerPdfPrinter(std::string_view name, const std::string& pdfPath, int dpi,
                                         bool isDefault = false);
// The file a job of a PDF printer registered without a path writes, asked for with the document's
// name (Shift-JIS); nullopt when the user declines, and the job does not start.
using PdfFileChooser = std::function<std::optional<std::string>(std::string_view docName)>;
// An empty chooser (the default) declines every job.
RPT_PLATFORM_API void setPdfFileChooser(PdfFileChooser chooser);
RPT_PLATFORM_API void unregisterPdfPrinter(std::string_view name);
// Whether the system's printers are listed (on by default; tests turn them off).
RPT_PLATFORM_API void useSystemPrinters(bool on);

// Registered printers first, then the system's.
RPT_PLATFORM_API std::vector<std::string> printerNames();
// The registered default, else the system's default; empty when there is none.
RPT_PLATFORM_API std::string defaultPrinterName();
// The printer's own settings (every field it knows set, its name as device name); nullopt for an
// unknown printer.
RPT_PLATFORM_API std::optional<PrinterSettings> printerDefaults(std::string_view name);

// --- Printer device contexts and jobs ---------------------------------------------------------

// A DC drawing on the named printer with its own settings changed by those whose bits are set:
// orientation, paper (a user size must be positive), copies, resolution (print quality), colour,
// duplex and collation. 0 for an unknown printer or a refused user size. The DC owns its printer;
// gdi::deleteDC releases it (ending a job that was not ended).
RPT_PLATFORM_API gdi::Handle createPrinterDC(std::string_view name, const PrinterSettings& settings);
// The settings a printer DC prints with; nullopt for a DC that is no printer DC.
RPT_PLATFORM_API std::optional<PrinterSettings> printerDCSettings(gdi::Handle dc);

// Starts the print job on a printer DC, the document named by `docName` (Shift-JIS); its job
// number (above 0), or -1 when the DC is no printer DC or the job cannot start. Pages are
// gdi::startPage and gdi::endPage.
RPT_PLATFORM_API int startDoc(gdi::Handle dc, std::string_view docName);
// Ends the job: the pages are printed (a PDF printer's file is complete). 1, or 0 without a job.
RPT_PLATFORM_API int endDoc(gdi::Handle dc);
// Abandons the job: nothing is printed (a PDF printer's file is removed). 1, or 0 without a job.
RPT_PLATFORM_API int abortDoc(gdi::Handle dc);

// --- Print dialog -----------------------------------------------------------------------------

struct DialogRequest {
    std::optional<PrinterSettings> start;  // the settings the dialog starts from
    std::string startDevice;               // the printer it starts on, empty for the default
    std::int32_t owner = 0;                // the owner window's handle, 0 for none
};
struct DialogChoice {
    bool accepted = false;   // false: cancelled
    bool failed = false;     // the dialog could not run (not a cancel)
    std::string device;      // the chosen printer
    std::optional<PrinterSettings> settings;  // its settings, when the printer gives them
    std::int16_t fromPage = 0, toPage = 0, copies = 1;
};
using PrintChooser = std::function<DialogChoice(const DialogRequest&)>;
// Replaces the dialog (tests, batch callers); an empty chooser restores the default, which shows
// Qt's print dialog when the program has a QApplication and otherwise answers cancelled.
RPT_PLATFORM_API void setPrintChooser(PrintChooser chooser);
RPT_PLATFORM_API DialogChoice choosePrinter(const DialogRequest& request);

}  // namespace rpt::platform::printing
