// Printers over Qt's print support: registered PDF printers and the system's, printer DCs that own
// their QPrinter, print jobs and the print dialog.
#include "platform/printer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "gdi_objects.h"
#include "platform/sjis.h"

namespace rpt::platform::printing {

namespace {

// A QPrinter that knows the name it was made for and its job.
class NamedPrinter : public QPrinter {
public:
    // A PDF printer; an empty path is chosen when a job starts.
    NamedPrinter(std::string name, std::string pdfPath, int dpi)
        : QPrinter(QPrinter::HighResolution), name_(std::move(name)), pdfPath_(std::move(pdfPath)) {
        setOutputFormat(QPrinter::PdfFormat);
        if (!pdfPath_.empty()) setOutputFileName(QString::fromStdString(pdfPath_));
        setResolution(dpi);
        setPageSize(QPageSize(QPageSize::A4));
        setPageOrientation(QPageLayout::Portrait);
        // Full page and zero margins put the origin at the corner of the sheet, so positions are
        // measured from the paper edge.
        setFullPage(true);
        setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    }
    NamedPrinter(std::string name, const QPrinterInfo& info)
        : QPrinter(info, QPrinter::HighResolution), name_(std::move(name)) {
        setFullPage(true);
    }
    const std::string& name() const { return name_; }
    const std::string& pdfPath() const { return pdfPath_; }
    bool isPdf() const { return outputFormat() == QPrinter::PdfFormat; }
    // The file of the job being started, for a PDF printer that asks for it.
    void setJobFile(const std::string& path) {
        pdfPath_ = path;
        setOutputFileName(QString::fromStdString(path));
    }
    // Set by makePrinter when the registration has no path. It stays set after setJobFile, so
    // startDoc asks again for each job on the same DC.
    bool asksForFile = false;
    // True from a successful startDoc until endDoc or abortDoc; it refuses a second start and an
    // end without a start.
    bool inJob = false;

private:
    std::string name_;
    std::string pdfPath_;
};

// The name is stored already cut by cutName, so a lookup must cut its name first. An empty pdfPath
// means the file is asked for when a job starts.
struct Registered {
    std::string name;
    std::string pdfPath;
    int dpi = 300;
    bool isDefault = false;
};

std::vector<Registered>& registry() {
    static std::vector<Registered> r;
    return r;
}
bool& systemPrinters() {
    static bool on = true;
    return on;
}
PrintChooser& chooser() {
    static PrintChooser c;
    return c;
}
PdfFileChooser& pdfFileChooser() {
    static PdfFileChooser c;
    return c;
}

// The pointer leads into the registry's vector, so it is good only until the next registration or
// removal.
const Registered* registered(std::string_view name) {
    for (const Registered& r : registry())
        if (r.name == name) return &r;
    return nullptr;
}

bool systemAvailable() { return systemPrinters() && QCoreApplication::instance() != nullptr; }

// Works a character at a time, so one without a Unicode form becomes U+FFFD and the rest of the
// name survives; sjisOf gives nothing if a single character fails.
QString qtString(std::string_view sjis) {
    const std::u16string units = sjisToUtf16PerCharacter(sjis);
    QString out;
    for (char16_t c : units) out.append(c == kNoCharacter ? QChar(QChar::ReplacementCharacter) : QChar(c));
    return out;
}
std::optional<std::string> sjisOf(const QString& text) { return utf8ToSjis(text.toStdString()); }

// The system printer of a Shift-JIS name.
std::optional<QPrinterInfo> systemPrinter(std::string_view name) {
    if (!systemAvailable()) return std::nullopt;
    const QPrinterInfo info = QPrinterInfo::printerInfo(qtString(name));
    if (info.isNull()) return std::nullopt;
    return info;
}

struct PaperEntry {
    std::int16_t code;
    QPageSize size;
};
// Read in both directions: readSettings finds the code of a size, applySettings the size of a
// code.
const std::vector<PaperEntry>& paperTable() {
    static const std::vector<PaperEntry> t = {
        {kPaperA3, QPageSize(QPageSize::A3)},
        {kPaperA4, QPageSize(QPageSize::A4)},
        {kPaperA5, QPageSize(QPageSize::A5)},
        {kPaperB4, QPageSize(QPageSize::JisB4)},
        {kPaperB5, QPageSize(QPageSize::JisB5)},
        {kPaperPostcard, QPageSize(QPageSize::Postcard)},
        {kPaper10x11, QPageSize(QSizeF(10, 11), QPageSize::Inch, QStringLiteral("10 x 11 in"), QPageSize::ExactMatch)},
        {kPaper15x11, QPageSize(QSizeF(15, 11), QPageSize::Inch, QStringLiteral("15 x 11 in"), QPageSize::ExactMatch)},
    };
    return t;
}

// Clamping comes before the cast because converting an out-of-range double to an integer is
// undefined. The cast drops the fraction, so callers that want rounding add 0.5 first.
std::int16_t clampI16(double v) { return static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0)); }

// The printer's settings as a record, every field it knows set.
PrinterSettings readSettings(const NamedPrinter& p) {
    PrinterSettings s;
    s.fields = kSetOrientation | kSetPaperSize | kSetScale | kSetCopies | kSetPrintQuality | kSetColor | kSetDuplex |
               kSetYResolution | kSetCollate;
    const QPageLayout layout = p.pageLayout();
    s.orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
    s.paperSize = kPaperUser;
    for (const PaperEntry& e : paperTable())
        if (e.size.isEquivalentTo(layout.pageSize())) s.paperSize = e.code;
    // A size outside the table is given in tenths of a millimetre: a 100 x 150 mm page gives width
    // 1000 and length 1500.
    if (s.paperSize == kPaperUser) {
        s.fields |= kSetPaperLength | kSetPaperWidth;
        s.paperWidth = clampI16(mm.width() * 10 + 0.5);
        s.paperLength = clampI16(mm.height() * 10 + 0.5);
    }
    s.scale = 100;
    s.copies = clampI16(p.copyCount());
    s.printQuality = s.yResolution = clampI16(p.resolution());
    s.color = p.colorMode() == QPrinter::Color ? 2 : 1;
    s.duplex = p.duplex() == QPrinter::DuplexLongSide ? 2 : p.duplex() == QPrinter::DuplexShortSide ? 3 : 1;
    s.collate = p.collateCopies() ? 1 : 0;
    setDeviceName(s, p.name());
    return s;
}

// Applies the settings whose bits are set; false when a user paper size is not positive.
bool applySettings(QPrinter& p, const PrinterSettings& s) {
    if (s.fields & kSetOrientation) {
        if (s.orientation == 1) p.setPageOrientation(QPageLayout::Portrait);
        if (s.orientation == 2) p.setPageOrientation(QPageLayout::Landscape);
    }
    if (s.fields & kSetPaperSize) {
        if (s.paperSize == kPaperUser) {
            // A user size needs both dimension bits and positive values. On false the orientation
            // may already have changed, so createPrinterDC discards the printer.
            if (!(s.fields & kSetPaperWidth) || !(s.fields & kSetPaperLength) || s.paperWidth <= 0 || s.paperLength <= 0)
                return false;
            p.setPageSize(QPageSize(QSizeF(s.paperWidth / 10.0, s.paperLength / 10.0), QPageSize::Millimeter,
                                    QString(), QPageSize::ExactMatch));
        } else {
            // A code missing from the table leaves the page size as it was, and the call still
            // succeeds.
            for (const PaperEntry& e : paperTable())
                if (e.code == s.paperSize) p.setPageSize(e.size);
        }
    }
    if ((s.fields & kSetCopies) && s.copies > 0) p.setCopyCount(s.copies);
    // Qt takes a new resolution only before painting starts, so createPrinterDC applies the
    // settings before it builds the DC.
    if ((s.fields & kSetPrintQuality) && s.printQuality > 0) p.setResolution(s.printQuality);
    if (s.fields & kSetColor) p.setColorMode(s.color == 1 ? QPrinter::GrayScale : QPrinter::Color);
    if (s.fields & kSetDuplex) {
        p.setDuplex(s.duplex == 2   ? QPrinter::DuplexLongSide
                    : s.duplex == 3 ? QPrinter::DuplexShortSide
                                    : QPrinter::DuplexNone);
    }
    if (s.fields & kSetCollate) p.setCollateCopies(s.collate == 1);
    return true;
}

std::unique_ptr<NamedPrinter> makePrinter(std::string_view name) {
    const std::string cut = cutName(name);
    // Registered printers come first, so one hides a system printer of the same name; printerNames
    // leaves out the hidden one to match. A name found in neither place gives null.
    if (const Registered* r = registered(cut)) {
        auto printer = std::make_unique<NamedPrinter>(cut, r->pdfPath, r->dpi);
        printer->asksForFile = r->pdfPath.empty();
        return printer;
    }
    if (auto info = systemPrinter(cut)) return std::make_unique<NamedPrinter>(cut, *info);
    return nullptr;
}

// The printer of a printer DC, with its DC.
NamedPrinter* printerOf(gdi::Handle dc, gdi::detail::Dc** out = nullptr) {
    gdi::detail::Dc* d = gdi::detail::dcOf(dc);
    if (!d) return nullptr;
    if (out) *out = d;
    // The cast gives null for a DC that owns no device or another kind of device, which is how the
    // job functions turn away DCs that are not printers.
    return dynamic_cast<NamedPrinter*>(d->ownedDevice.get());
}

// The number of the last job started, shared by all printer DCs.
int& jobCounter() {
    static int n = 0;
    return n;
}

// Qt's print dialog, shown only inside a widget application.
DialogChoice qtDialog(const DialogRequest& request) {
    DialogChoice out;
    // QPrintDialog is a widget and needs a QApplication; with a lesser application object, or
    // none, the answer is a choice that was not accepted.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return out;
    std::string device = request.startDevice.empty() ? defaultPrinterName() : request.startDevice;
    std::unique_ptr<NamedPrinter> printer = makePrinter(device);
    if (!printer) printer = std::make_unique<NamedPrinter>(std::string(), QPrinterInfo::defaultPrinter());
    if (request.start) applySettings(*printer, *request.start);
    // Zero for both ends is Qt's way of saying that no page range is set, so fromPage and toPage
    // stay 0 unless the dialog sets one.
    printer->setFromTo(0, 0);
    printer->setCollateCopies(true);
    QPrintDialog dialog(printer.get());
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (dialog.exec() != QDialog::Accepted) return out;
    out.accepted = true;
    // The user may have switched printers in the dialog, while name() keeps the name given at
    // construction. A native printer is therefore asked for its current name; one with no
    // Shift-JIS form leaves the device empty.
    if (printer->outputFormat() == QPrinter::NativeFormat) {
        out.device = cutName(sjisOf(printer->printerName()).value_or(std::string()));
    } else {
        out.device = printer->name();
    }
    PrinterSettings s = readSettings(*printer);
    // readSettings filled in the construction name; this makes the record agree with the chosen
    // device.
    setDeviceName(s, out.device);
    out.settings = s;
    out.fromPage = clampI16(printer->fromPage());
    out.toPage = clampI16(printer->toPage());
    out.copies = clampI16(printer->copyCount());
    return out;
}

}  // namespace

std::vector<std::uint8_t> settingsBytes(const PrinterSettings& settings) {
    // The bytes are the record's memory as it stands, so they can be read back only where the
    // structure has the same layout. settingsFromBytes checks nothing but the size.
    std::vector<std::uint8_t> out(sizeof(PrinterSettings));
    std::memcpy(out.data(), &settings, sizeof settings);
    return out;
}

std::optional<PrinterSettings> settingsFromBytes(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() != sizeof(PrinterSettings)) return std::nullopt;
    PrinterSettings s;
    std::memcpy(&s, bytes.data(), sizeof s);
    // Bytes from elsewhere may fill the name to its end, so a terminator is forced before anyone
    // reads it as a string.
    s.deviceName[kMaxPrinterName] = 0;
    return s;
}

std::string cutName(std::string_view sjis, std::size_t limit) {
    sjis = sjis.substr(0, std::min(sjis.find('\0'), sjis.size()));
    std::size_t end = 0;
    // Steps over whole characters so that a two-byte one is never split. With limit 4 and a text
    // of one single-byte and two double-byte characters, end goes 0, 1, 3 and stops, since 5
    // exceeds 4. A lead byte at the very end without its partner is dropped too.
    while (end < sjis.size()) {
        const std::size_t step = isSjisLeadByte(static_cast<unsigned char>(sjis[end])) ? 2 : 1;
        if (end + step > limit || end + step > sjis.size()) break;
        end += step;
    }
    return std::string(sjis.substr(0, end));
}

void setDeviceName(PrinterSettings& settings, std::string_view sjis) {
    const std::string name = cutName(sjis);
    // Clearing the whole field supplies the terminator and leaves no old bytes behind a shorter
    // name. The copy has no length check of its own: it relies on cutName's default limit being
    // smaller than the field.
    std::memset(settings.deviceName, 0, sizeof settings.deviceName);
    std::memcpy(settings.deviceName, name.data(), name.size());
}

bool registerPdfPrinter(std::string_view name, const std::string& pdfPath, int dpi, bool isDefault) {
    const std::string cut = cutName(name);
    // Refused before anything is touched, so a failed call leaves an earlier registration of the
    // name in place.
    if (cut.empty() || dpi <= 0) return false;
    unregisterPdfPrinter(cut);
    // Keeps at most one default in the registry.
    if (isDefault)
        for (Registered& r : registry()) r.isDefault = false;
    registry().push_back({cut, pdfPath, dpi, isDefault});
    return true;
}

void unregisterPdfPrinter(std::string_view name) {
    auto& r = registry();
    r.erase(std::remove_if(r.begin(), r.end(), [&](const Registered& e) { return e.name == name; }), r.end());
}

void useSystemPrinters(bool on) { systemPrinters() = on; }

std::vector<std::string> printerNames() {
    std::vector<std::string> out;
    for (const Registered& r : registry()) out.push_back(r.name);
    if (!systemAvailable()) return out;
    for (const QString& q : QPrinterInfo::availablePrinterNames()) {
        const auto sjis = sjisOf(q);
        // Skips names the engine could not write in Shift-JIS and those hidden by a registered
        // printer. The name is cut before the comparison because the registry holds cut names.
        if (!sjis || sjis->empty() || registered(cutName(*sjis))) continue;
        out.push_back(cutName(*sjis));
    }
    return out;
}

std::string defaultPrinterName() {
    // A registered default wins over the system's; an empty result means there is no default to
    // offer.
    for (const Registered& r : registry())
        if (r.isDefault) return r.name;
    if (!systemAvailable()) return {};
    return cutName(sjisOf(QPrinterInfo::defaultPrinterName()).value_or(std::string()));
}

std::optional<PrinterSettings> printerDefaults(std::string_view name) {
    const std::unique_ptr<NamedPrinter> p = makePrinter(name);
    if (!p) return std::nullopt;
    return readSettings(*p);
}

gdi::Handle createPrinterDC(std::string_view name, const PrinterSettings& settings) {
    std::unique_ptr<NamedPrinter> p = makePrinter(name);
    if (!p || !applySettings(*p, settings) || !p->isValid()) return 0;
    auto dc = std::make_unique<gdi::detail::Dc>();
    // The plain pointer must be taken before ownership moves into the DC below. The DC owns the
    // printer, so both end together.
    dc->vector = p.get();
    // Read after applySettings, which may have changed the resolution.
    dc->dpiX = p->logicalDpiX();
    dc->dpiY = p->logicalDpiY();
    dc->ownedDevice = std::move(p);
    const gdi::Handle h = gdi::detail::add(std::move(dc));
    if (!h) return 0;
    for (int stock : {gdi::kBlackPen, gdi::kWhiteBrush, gdi::kSystemFont}) gdi::selectObject(h, gdi::getStockObject(stock));
    return h;
}

std::optional<PrinterSettings> printerDCSettings(gdi::Handle dc) {
    const NamedPrinter* p = printerOf(dc);
    if (!p) return std::nullopt;
    return readSettings(*p);
}

int startDoc(gdi::Handle dc, std::string_view docName) {
    gdi::detail::Dc* d = nullptr;
    NamedPrinter* p = printerOf(dc, &d);
    if (!p || p->inJob) return -1;
    if (p->asksForFile) {
        // With no chooser installed, or one that names no file, the job is refused before the DC
        // or the printer changes.
        const std::optional<std::string> file = pdfFileChooser() ? pdfFileChooser()(docName) : std::nullopt;
        if (!file || file->empty()) return -1;
        p->setJobFile(*file);
    }
    // The output file and document name are set before a painter is asked for, since Qt needs them
    // when painting begins.
    p->setDocName(qtString(docName));
    d->pagesStarted = 0;  // a job starts without a page, whatever an earlier job on this DC printed
    if (!gdi::detail::painterOf(*d)) return -1;
    p->inJob = true;
    // Starting again from 0 avoids signed overflow and makes the next number 1, so a job number is
    // always positive and cannot be mistaken for the -1 of a failure.
    if (jobCounter() == std::numeric_limits<int>::max()) jobCounter() = 0;
    return ++jobCounter();
}

int endDoc(gdi::Handle dc) {
    gdi::detail::Dc* d = nullptr;
    NamedPrinter* p = printerOf(dc, &d);
    if (!p || !p->inJob) return 0;
    gdi::detail::endPainter(*d);
    p->inJob = false;
    return 1;
}

int abortDoc(gdi::Handle dc) {
    gdi::detail::Dc* d = nullptr;
    NamedPrinter* p = printerOf(dc, &d);
    if (!p || !p->inJob) return 0;
    // The abort comes while the painter is still active, so that Qt drops the job instead of
    // completing it when the painter ends.
    p->abort();
    gdi::detail::endPainter(*d);
    p->inJob = false;
    // Removed only after the painter has ended and let go of the file. A system printer has an
    // empty path here, so nothing is deleted for it.
    if (!p->pdfPath().empty()) QFile::remove(QString::fromStdString(p->pdfPath()));
    return 1;
}

void setPrintChooser(PrintChooser c) { chooser() = std::move(c); }

// Setting an empty function takes the chooser away; startDoc then refuses printers registered
// without a path.
void setPdfFileChooser(PdfFileChooser c) { pdfFileChooser() = std::move(c); }

DialogChoice choosePrinter(const DialogRequest& request) {
    // An installed chooser replaces Qt's dialog entirely, so it also serves programs without
    // widgets.
    if (chooser()) return chooser()(request);
    return qtDialog(request);
}

}  // namespace rpt::platform::printing
