// The engine's side of the printer: printer DCs for a printer name with the form's orientation and
// paper, the print dialog, the start of a print job, and a printer's settings as text. The context
// keeps the settings last chosen (a settings block and a printer-name block) so that the next
// dialog starts from them.
//
// Caller buffers: every text is zero-ended Shift-JIS; the buffers must hold at least
//   name buffer of zevPrintDialog / zevPrintDialogExt  kChoiceTextBytes (500)
//   settings buffer of zevPrintDialog                   kSettingsTextBytes (1024)
//   buffer of tbGetString                               kFormTextBytes (257)
// tbGetPrinterDevMode takes its buffer's length and never writes past it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/export.h"
#include "engine/context.h"
#include "engine/services.h"
#include "platform/printer.h"

namespace rpt::engine::render {

inline constexpr std::size_t kChoiceTextBytes = 500;
inline constexpr std::size_t kSettingsTextBytes = 1024;
inline constexpr std::size_t kFormTextBytes = 257;
inline constexpr std::size_t kDocNameBytes = 32;
inline constexpr std::uint32_t kSettingsMerged = 0x40000000;  // marks settings merged into a printer's own

using platform::printing::PrinterSettings;

// The settings as text: 13 fields (orientation, paper size, length, width, scale, copies, source,
// quality, colour, duplex, y resolution, TrueType option, collate), each its signed 16-bit value
// when its bit is set and empty otherwise, joined by commas.
std::string DevModeText(const PrinterSettings& settings);
// The printer name and the dialog's from-page, to-page and copies: "name,from,to,copies".
std::string PrinterChoiceText(const std::string& device, std::int16_t fromPage, std::int16_t toPage,
                              std::int16_t copies);

// The context's settings blocks: the settings (nullopt when absent) and the printer name block.
std::optional<PrinterSettings> contextPrinterSettings(const EngineContext& ctx);
std::optional<std::string> contextPrinterName(const EngineContext& ctx);
// releasePrinterSettings (engine/services.h) frees both.

}  // namespace rpt::engine::render

// A printer DC for the printer name with the orientation (1 portrait, 2 landscape) and paper code
// (256: width and length in tenths of a millimetre); the printer's other settings stay its own.
// 0 when the printer is unknown or the paper size is refused.
RPT_EXPORT std::int32_t zevGetPrinterDC(std::int32_t ctx, const char* printerName, std::int32_t orientation,
                                        std::int32_t paperSize, std::int32_t paperWidth, std::int32_t paperLength);
// The print dialog: the chosen printer's DC, or 0 when cancelled. nameOut receives
// "printer,from,to,copies", settingsOut the settings text.
RPT_EXPORT std::int32_t zevPrintDialog(std::int32_t ctx, std::int32_t ownerWindow, std::int32_t reserved,
                                       char* nameOut, char* settingsOut);
// As zevPrintDialog, but the chosen settings record is written to the file at settingsPath
// (platform/printer.h gives its bytes) instead of the settings text.
RPT_EXPORT std::int32_t zevPrintDialogExt(std::int32_t ctx, std::int32_t ownerWindow, std::int32_t reserved,
                                          char* nameOut, const char* settingsPath);
// Starts the print job on a printer DC, the document name cut to its first 32 bytes; the job
// number, or 0 or less on failure.
RPT_EXPORT std::int32_t zevStartDoc(std::int32_t printerDc, const char* docName);
// The printer's own settings as text: 0; above 0 when the buffer (of bufferLength bytes) is too
// small: the text's length + 2; -20 for an unknown printer; -4 without a buffer.
RPT_EXPORT std::int32_t tbGetPrinterDevMode(const char* printerName, std::int32_t bufferLength, char* out);
// Form texts 1 to 3 (name, creator, description), 4 (always empty) and 6 (the default printer's
// name): the length written; -2 another item, -4 no buffer, -10 no default printer.
RPT_EXPORT std::int32_t tbGetString(std::int32_t ctx, std::int32_t item, char* out);
