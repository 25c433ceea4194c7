#include "designer/core/shell/menu_commands.h"

#include <array>
#include <charconv>
#include <exception>
#include <optional>

#include "designer/core/common/neighbours.h"
#include "designer/core/common/units.h"
#include "designer/core/dialogs/file_info_dialog.h"
#include "designer/core/dialogs/options_dialog.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

namespace {

QString field(const std::optional<std::int32_t>& value) {
    return value ? QString::number(*value) : QString();
}

// The dots per inch as a single-precision number in its shortest decimal form ("600", "599.5").
QString dotsPerInch(const std::optional<double>& twipsPerPixel) {
    if (!twipsPerPixel || !(*twipsPerPixel > 0)) return {};
    const auto dpi = static_cast<float>(1440.0 / *twipsPerPixel);
    std::array<char, 64> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), dpi, std::chars_format::fixed);
    if (error != std::errc()) return {};
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(end - text.data()));
}

std::optional<std::int32_t> tenthMm(const std::optional<std::int32_t>& twips) {
    if (!twips) return std::nullopt;
    return TwipsToTenthMm(*twips);
}

constexpr std::int32_t kShowModal = 1;

}  // namespace

QString PrinterDevModeText(const PrinterInfo& p) {
    const std::array<QString, 11> fields = {
        field(p.orientation), field(p.paperSize), field(tenthMm(p.pageHeightTwips)), field(tenthMm(p.pageWidthTwips)),
        field(p.scale),       field(p.copies),    QString(),                          field(p.printQuality),
        field(p.colorMode),   field(p.duplex),    dotsPerInch(p.twipsPerPixelY)};
    QString text;
    for (const QString& f : fields) text += f + QLatin1Char(',');
    return text;
}

void GetPrinterDevMode(PrinterPort* printer, ClipboardPort* clipboard, MessagesPort* messages) {
    std::optional<PrinterInfo> info;
    try {
        if (printer) info = printer->current();
    } catch (const std::exception&) {
        info.reset();  // an unreadable printer leaves every field empty
    }
    const QString text = PrinterDevModeText(info.value_or(PrinterInfo{}));
    // The confirmation follows the write, so it never claims a copy that did not happen.
    bool written = false;
    try {
        written = clipboard && clipboard->setText(text);
    } catch (const std::exception&) {
        written = false;
    }
    if (!messages) return;
    if (written)
        messages->show({kPrinterInfoCopied, kMessageTitle, MessageIcon::Information, MessageButtons::Ok});
    else
        messages->show({kPrinterInfoCopyFailed, kMessageTitle, MessageIcon::Critical, MessageButtons::Ok});
}

void MenuCommands::m_subCmdFileOption() {
    try {
        if (services_.documentDialogs)
            rpt::designer::m_subCmdFileOption(s_, *services_.documentDialogs, services_.redrawFromOrigin);
    } catch (const std::exception& e) {
        critical(kOptionError + QString::fromUtf8(e.what()));
    }
}

void MenuCommands::m_subCmdFileFontInfo() {
    try {
        openDialog(kFontFormName);
    } catch (const std::exception& e) {
        critical(kFontInfoError + QString::fromUtf8(e.what()));
    }
}

void MenuCommands::m_subCmdFileExit() {
    if (services_.closeMainWindow) services_.closeMainWindow();
}

// The print dialog is modeless: its opener shows it and returns.
void MenuCommands::m_subCmdFilePrint() { openDialog(kDataPrintName); }

void MenuCommands::m_subCmdFileInfo() {
    try {
        setPointer(PointerShape::Hourglass);
        s_.g_lngDialogResult = kDialogUnchanged;
        setPointer(PointerShape::Default);
        // The dialog fills itself from the form's texts and settings when it opens.
        if (services_.documentDialogs) services_.documentDialogs->showFileInfo();
        setPointer(PointerShape::Hourglass);
        s_.g_lngDialogResult = kDialogUnchanged;
        setPointer(PointerShape::Default);
    } catch (const std::exception&) {
        setPointer(PointerShape::Default);
        critical(kFileInfoError);
    }
}

// The dialog brings the main window up to date itself after it closed.
void MenuCommands::m_subShowPaperInfo(bool labelTab) {
    if (services_.documentDialogs) services_.documentDialogs->showPaperInfo(labelTab, kShowModal);
}

void MenuCommands::m_subCmdFileGaiji() { openDialog(kGaijiFormName); }

void MenuCommands::viewChange(const std::function<void(std::int16_t)>& change, std::int16_t value) {
    s_.g_lngModified = 1;
    setPointer(PointerShape::Hourglass);
    if (change) change(value);
    setPointer(PointerShape::Default);
}

void MenuCommands::m_subCmdFormGridX(std::int16_t step) { viewChange(services_.changeGridPitchX, step); }
void MenuCommands::m_subCmdFormGridY(std::int16_t step) { viewChange(services_.changeGridPitchY, step); }
void MenuCommands::m_subCmdFormOrient(std::int16_t orient) { viewChange(services_.changePaperOrient, orient); }
void MenuCommands::m_subCmdFormPaper(std::int16_t code) { viewChange(services_.changePaperSize, code); }

// The engine hands the request to the help port, which names a page it cannot find.
void MenuCommands::m_subCmdHelpContents() {
    try {
        engine_.htmlHelp(kHelpFile, kHelpContentsTopic);
    } catch (const std::exception&) {
        // Help that cannot be reached is not reported here.
    }
}

// The version box is modeless: its opener shows it and returns.
void MenuCommands::m_subCmdHelpVersion() {
    try {
        openDialog(kVersionBoxName);
    } catch (const std::exception&) {
        // The box is information only.
    }
}

void MenuCommands::openDialog(const QString& name) {
    if (services_.dialogs) services_.dialogs->open(name);
}

void MenuCommands::setPointer(PointerShape shape) {
    if (services_.ports.cursor) services_.ports.cursor->setPointer(shape);
}

void MenuCommands::critical(const QString& text) {
    if (services_.ports.messages)
        services_.ports.messages->show({text, kMessageTitle, MessageIcon::Critical, MessageButtons::Ok});
}

}  // namespace rpt::designer
