// Printer DCs, the print dialog, print jobs and printer settings as text.
#include "engine/render/printing.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <cstring>
#include <map>
#include <span>

#include "base/export.h"
#include "base/fileio.h"
#include "engine/export_guard.h"

namespace rpt::engine::render {

namespace printing = rpt::platform::printing;

namespace {

// The settings and printer-name blocks of every context, by handle (0 is none).
struct Blocks {
    // ctx.printerDevMode is the key into settings and ctx.printerDevNames the key into names; the
    // context itself holds only these numbers.
    std::map<i32, PrinterSettings> settings;
    std::map<i32, std::string> names;
    i32 next = 0;
    // One counter serves both maps, so a settings block and a name block never share a handle.
    // After the largest i32 it goes on at 1, which keeps 0 free for none, and it steps over
    // handles still in use.
    i32 fresh() {
        do next = next == std::numeric_limits<i32>::max() ? 1 : next + 1;
        while (settings.count(next) || names.count(next));
        return next;
    }
};
Blocks& blocks() {
    // Built on first use and shared by all contexts of the process.
    static Blocks b;
    return b;
}

// Overwrites the context's handle without erasing the block behind it. Callers run
// releasePrinterSettings first, or the old block would stay in the map with nothing pointing to
// it.
void storeSettings(EngineContext& ctx, const PrinterSettings& s) {
    const i32 h = blocks().fresh();
    blocks().settings[h] = s;
    ctx.printerDevMode = h;
}
void storeName(EngineContext& ctx, const std::string& name) {
    const i32 h = blocks().fresh();
    blocks().names[h] = name;
    ctx.printerDevNames = h;
}

// Copies text into a caller's buffer of `size` bytes, cut to fit with its terminator.
void copyOut(char* out, std::size_t size, const std::string& text) {
    // size must be at least 1, since size - 1 would wrap at zero. With size 8, a text of ten
    // characters is cut to seven and the terminator.
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

// The field of each DevModeText position, with its bit.
struct TextField {
    // The bit tells whether the value counts as set, and the member pointer lets one loop read all
    // the fields.
    std::uint32_t bit;
    std::int16_t PrinterSettings::*value;
};
// The order of the entries is the order of the values in the text; moving or inserting one shifts
// the positions for whoever reads it.
constexpr TextField kTextFields[] = {
    {printing::kSetOrientation, &PrinterSettings::orientation},
    {printing::kSetPaperSize, &PrinterSettings::paperSize},
    {printing::kSetPaperLength, &PrinterSettings::paperLength},
    {printing::kSetPaperWidth, &PrinterSettings::paperWidth},
    {printing::kSetScale, &PrinterSettings::scale},
    {printing::kSetCopies, &PrinterSettings::copies},
    {printing::kSetDefaultSource, &PrinterSettings::defaultSource},
    {printing::kSetPrintQuality, &PrinterSettings::printQuality},
    {printing::kSetColor, &PrinterSettings::color},
    {printing::kSetDuplex, &PrinterSettings::duplex},
    {printing::kSetYResolution, &PrinterSettings::yResolution},
    {printing::kSetTrueTypeOption, &PrinterSettings::trueTypeOption},
    {printing::kSetCollate, &PrinterSettings::collate},
};

// Runs the dialog; a failure that is not a cancel runs it once more, after `beforeRetry`.
template <typename F>
printing::DialogChoice runDialog(EngineContext& ctx, std::int32_t owner, F&& beforeRetry) {
    // The dialog opens with the context's stored settings and printer name; where there are none,
    // it gets no settings and an empty device.
    printing::DialogRequest request;
    request.start = contextPrinterSettings(ctx);
    request.startDevice = contextPrinterName(ctx).value_or(std::string());
    request.owner = owner;
    printing::DialogChoice choice = printing::choosePrinter(request);
    // A cancel comes back with failed unset and is returned at once. The second attempt's result
    // is final, whatever it is.
    if (!choice.accepted && choice.failed) {
        beforeRetry(request);
        choice = printing::choosePrinter(request);
    }
    return choice;
}

// What both dialogs do with an accepted choice: the context takes its settings and printer name,
// and the DC is made. Without settings the context keeps none.
i32 takeChoice(EngineContext& ctx, const printing::DialogChoice& choice) {
    // The old blocks go before new ones are stored. A choice without settings therefore leaves
    // both handles at 0, and its DC is made from the device name and a default record.
    releasePrinterSettings(ctx);
    if (!choice.settings) return printing::createPrinterDC(choice.device, PrinterSettings{});
    storeSettings(ctx, *choice.settings);
    // Only the stored name is shortened by cutName; the DC is created with the full device name.
    // An empty device stores no name, and the DC then uses the one inside the settings.
    if (!choice.device.empty()) storeName(ctx, printing::cutName(choice.device));
    return printing::createPrinterDC(choice.device.empty() ? choice.settings->deviceName : choice.device,
                                     *choice.settings);
}

}  // namespace

// An unset field keeps its place as an empty text, so there are always twelve commas. Only
// orientation 1 and copies 2 set gives "1,,,,,2,,,,,,,".
std::string DevModeText(const PrinterSettings& s) {
    std::string out;
    for (std::size_t i = 0; i < std::size(kTextFields); ++i) {
        if (i) out += ',';
        if (s.fields & kTextFields[i].bit) out += std::to_string(s.*kTextFields[i].value);
    }
    return out;
}

// Joins the four parts with commas: device Office, pages 1 to 3 and two copies give
// "Office,1,3,2", if cutName leaves the name as it is.
std::string PrinterChoiceText(const std::string& device, std::int16_t fromPage, std::int16_t toPage,
                              std::int16_t copies) {
    return printing::cutName(device) + "," + std::to_string(fromPage) + "," + std::to_string(toPage) + "," +
           std::to_string(copies);
}

// Returns a copy, which stays valid after releasePrinterSettings erases the block. Handle 0 and a
// handle without a block both mean no settings.
std::optional<PrinterSettings> contextPrinterSettings(const EngineContext& ctx) {
    const auto it = blocks().settings.find(ctx.printerDevMode);
    if (ctx.printerDevMode == 0 || it == blocks().settings.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> contextPrinterName(const EngineContext& ctx) {
    const auto it = blocks().names.find(ctx.printerDevNames);
    if (ctx.printerDevNames == 0 || it == blocks().names.end()) return std::nullopt;
    return it->second;
}

// Returns 0 for a null name, a printer without defaults or a DC that can't be made. In these cases
// the context keeps its earlier settings, because they are replaced only once the DC exists.
i32 GetPrinterDC(EngineContext& ctx, const char* name, i32 orientation, i32 paperSize, i32 paperWidth,
                 i32 paperLength) {
    if (!name) return 0;
    std::optional<PrinterSettings> s = printing::printerDefaults(name);
    if (!s) return 0;
    // Only the form's values count as set; the printer's others stay in the record.
    s->fields = printing::kSetOrientation | printing::kSetPaperSize;
    // The form's values are narrowed to the 16 bits of the printer record.
    s->orientation = static_cast<std::int16_t>(orientation);
    s->paperSize = static_cast<std::int16_t>(paperSize);
    // Length and width count only for the user-defined paper; with another size the two arguments
    // are ignored.
    if (paperSize == printing::kPaperUser) {
        s->fields |= printing::kSetPaperLength | printing::kSetPaperWidth;
        s->paperLength = static_cast<std::int16_t>(paperLength);
        s->paperWidth = static_cast<std::int16_t>(paperWidth);
    }
    // Added before the DC is made and before storing, so the driver call and the context's block
    // carry the same flags.
    s->fields |= kSettingsMerged;
    const i32 dc = printing::createPrinterDC(name, *s);
    if (!dc) return 0;
    // This clears the printer name as well, and only settings are stored again; contextPrinterName
    // gives nothing after this call until a dialog stores a name.
    releasePrinterSettings(ctx);
    storeSettings(ctx, *s);
    return dc;
}

// The retry callback is empty, so a failed dialog is repeated with the same request. A cancel
// returns 0 and leaves both buffers and the context alone. nameOut needs room for
// kChoiceTextBytes, settingsOut for kSettingsTextBytes; either may be null.
i32 PrintDialog(EngineContext& ctx, std::int32_t owner, char* nameOut, char* settingsOut) {
    const printing::DialogChoice choice = runDialog(ctx, owner, [](printing::DialogRequest&) {});
    if (!choice.accepted) return 0;
    // An accepted choice without settings leaves an empty name text, while settingsOut is not
    // written at all.
    if (nameOut) nameOut[0] = 0;
    if (choice.settings) {
        const std::string device = choice.device.empty() ? std::string(choice.settings->deviceName) : choice.device;
        if (nameOut)
            copyOut(nameOut, kChoiceTextBytes, PrinterChoiceText(device, choice.fromPage, choice.toPage, choice.copies));
        if (settingsOut) copyOut(settingsOut, kSettingsTextBytes, DevModeText(*choice.settings));
    }
    return takeChoice(ctx, choice);
}

i32 PrintDialogExt(EngineContext& ctx, std::int32_t owner, char* nameOut, const char* settingsPath) {
    // After a failure the dialog starts again from the default printer.
    const printing::DialogChoice choice = runDialog(ctx, owner, [&](printing::DialogRequest& request) {
        // The context's blocks go too, not just the request's start values, and they stay gone if
        // the second dialog is cancelled. The fresh request loses the owner window, so it is set
        // again.
        releasePrinterSettings(ctx);
        request = printing::DialogRequest{};
        request.owner = owner;
    });
    if (!choice.accepted) return 0;
    // As in PrintDialog the name is emptied first, but the text then takes the device name from
    // the settings and not from the choice.
    if (nameOut) nameOut[0] = 0;
    if (choice.settings) {
        if (nameOut)
            copyOut(nameOut, kChoiceTextBytes,
                    PrinterChoiceText(choice.settings->deviceName, choice.fromPage, choice.toPage, choice.copies));
        // A file that cannot be written leaves the result as it is.
        if (settingsPath) writeFileAtomically(settingsPath, printing::settingsBytes(*choice.settings));
    }
    return takeChoice(ctx, choice);
}

}  // namespace rpt::engine::render

namespace rpt::engine {

// Can be called repeatedly: the handles become 0, and as fresh never hands out 0, erasing that key
// removes nothing.
void releasePrinterSettings(EngineContext& ctx) {
    render::blocks().settings.erase(ctx.printerDevMode);
    render::blocks().names.erase(ctx.printerDevNames);
    ctx.printerDevMode = 0;
    ctx.printerDevNames = 0;
}

}  // namespace rpt::engine

using namespace rpt::engine;
namespace printing = rpt::platform::printing;

// Negative results are folded into 0, so the caller has a single value for failure and a positive
// one for a DC. The other two DC exports do the same.
RPT_EXPORT std::int32_t zevGetPrinterDC(std::int32_t handle, const char* printerName, std::int32_t orientation,
                                        std::int32_t paperSize, std::int32_t paperWidth, std::int32_t paperLength) {
    const std::int32_t dc = withContext(handle, [&](EngineContext& ctx) {
        return render::GetPrinterDC(ctx, printerName, orientation, paperSize, paperWidth, paperLength);
    });
    return dc > 0 ? dc : 0;
}

// The unnamed third argument is accepted and ignored.
RPT_EXPORT std::int32_t zevPrintDialog(std::int32_t handle, std::int32_t ownerWindow, std::int32_t, char* nameOut,
                                       char* settingsOut) {
    const std::int32_t dc = withContext(
        handle, [&](EngineContext& ctx) { return render::PrintDialog(ctx, ownerWindow, nameOut, settingsOut); });
    return dc > 0 ? dc : 0;
}

RPT_EXPORT std::int32_t zevPrintDialogExt(std::int32_t handle, std::int32_t ownerWindow, std::int32_t, char* nameOut,
                                          const char* settingsPath) {
    const std::int32_t dc = withContext(
        handle, [&](EngineContext& ctx) { return render::PrintDialogExt(ctx, ownerWindow, nameOut, settingsPath); });
    return dc > 0 ? dc : 0;
}

RPT_EXPORT std::int32_t zevStartDoc(std::int32_t printerDc, const char* docName) {
    return rpt::guarded<std::int32_t>(-1, [&]() -> std::int32_t {
        // The name's first 32 bytes, a double-byte character at the cut split as it falls.
        char name[render::kDocNameBytes + 1] = {};
        // strncpy writes no terminator when the name fills the limit; the extra zeroed byte of the
        // array supplies it. A null docName gives an empty name.
        if (docName) std::strncpy(name, docName, render::kDocNameBytes);
        return printing::startDoc(printerDc, name);
    });
}

// Returns 0 when the text was copied, -20 for a null name or a printer without defaults, and a
// positive size when the buffer is too short.
RPT_EXPORT std::int32_t tbGetPrinterDevMode(const char* printerName, std::int32_t bufferLength, char* out) {
    return rpt::guarded<std::int32_t>(-4, [&]() -> std::int32_t {
        const std::optional<render::PrinterSettings> s =
            printerName ? printing::printerDefaults(printerName) : std::nullopt;
        if (!s) return -20;
        const std::string text = render::DevModeText(*s);
        const auto needed = static_cast<std::int32_t>(text.size() + 1);
        // Tested before out, so a caller may ask for the size with length 0 and a null buffer. A
        // text of twelve commas needs 13 bytes, and a buffer of 10 gets the answer 14.
        if (needed > bufferLength || bufferLength < 1) return needed + 1;
        if (!out) return -4;
        std::memcpy(out, text.c_str(), text.size() + 1);
        return 0;
    });
}

// No buffer size is passed, so out must have room for the longest item and its terminator. The
// result is the text's length without the terminator, or a negative code.
RPT_EXPORT std::int32_t tbGetString(std::int32_t handle, std::int32_t item, char* out) {
    if (!out) return -4;
    return withContext(handle, [&](EngineContext& ctx) -> std::int32_t {
        // The scan stops at max, because a header field filled to its end may hold no terminator.
        auto give = [&](const char* text, std::size_t max) {
            const std::string s(text, strnlen(text, max));
            std::memcpy(out, s.c_str(), s.size() + 1);  // at most 256 bytes and the terminator
            return static_cast<std::int32_t>(s.size());
        };
        switch (item) {
            // Each text is at most its field's size less the terminator, ended or not.
            case 1: return give(ctx.header.formName, sizeof ctx.header.formName - 1);
            case 2: return give(ctx.header.creator, sizeof ctx.header.creator - 1);
            case 3: return give(ctx.header.description, sizeof ctx.header.description - 1);
            // Item 4 is accepted and gives an empty text with length 0, unlike an unknown item,
            // which gives -2 and leaves out untouched.
            case 4: return give("", 0);
            case 6: {
                const std::string name = printing::defaultPrinterName();
                // Without a default printer the answer is -10 and the buffer stays as it was.
                if (name.empty()) return -10;
                return give(name.c_str(), name.size());
            }
            default: return -2;
        }
    });
}
