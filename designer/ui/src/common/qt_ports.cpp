/*
 * Implements the designer's ports for messages, files, clipboard, timers, cursor, screen,
 * printers, colours and help on top of Qt and the platform layer. Requests arrive as plain
 * structures, drive a Qt object, and the outcome is translated back: CP932 bytes to text, pixels
 * and millimetres to twips, colours to packed numbers. Messages asked for during a draw are
 * collected and shown later from the event loop, so that no modal box runs inside the draw. A
 * cancelled file or colour dialog gives nullopt.
 */
#include "designer/ui/common/qt_ports.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include "designer/core/common/ansi_text.h"
#include "designer/core/common/draw_scope.h"
#include "platform/printer.h"
#include "platform/services.h"

namespace rpt::designer::ui {

namespace {

// The answer of a box closed without a button: the one that goes on least.
MessageAnswer closedAnswer(MessageButtons buttons) {
    return buttons == MessageButtons::Ok      ? MessageAnswer::Ok
           : buttons == MessageButtons::YesNo ? MessageAnswer::No
                                              : MessageAnswer::Cancel;
}

// The collected boxes merged: one per title, icon and buttons, in the order first asked for,
// each text once.
std::vector<MessageRequest> mergedBoxes(const std::vector<MessageRequest>& asked) {
    std::vector<MessageRequest> boxes;
    // Runs parallel to boxes: texts[i] holds the lines of boxes[i], and both grow together.
    // Requests "A", "B", "A" with the same title, icon and buttons end as one box with the text
    // "A\nB".
    std::vector<QStringList> texts;
    for (const MessageRequest& r : asked) {
        auto same = std::find_if(boxes.begin(), boxes.end(), [&r](const MessageRequest& b) {
            return b.title == r.title && b.icon == r.icon && b.buttons == r.buttons;
        });
        if (same == boxes.end()) {
            boxes.push_back(r);
            texts.push_back({r.text});
        } else if (QStringList& t = texts[static_cast<std::size_t>(same - boxes.begin())]; !t.contains(r.text)) {
            t.push_back(r.text);
        }
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i].text = texts[i].join(QLatin1Char('\n'));
    return boxes;
}

}  // namespace

QtMessages::QtMessages(QWidget* parent) : parent_(parent) {}

MessageAnswer QtMessages::show(const MessageRequest& r) {
    if (!DrawScope::open()) return showNow(r);
    deferred_->pending.push_back(r);
    post();
    // The caller cannot wait for the real box, so it gets the cautious answer at once. What the
    // user later clicks in the deferred box has no effect on it.
    return closedAnswer(r.buttons);
}

void QtMessages::post() {
    // One pending timer serves all messages collected until it fires.
    if (deferred_->posted) return;
    deferred_->posted = true;
    // The timer may fire after this object is gone. The lambda holds only a weak pointer to the
    // state, so an expired pointer means that this must no longer be touched.
    std::weak_ptr<Deferred> alive = deferred_;
    QTimer::singleShot(0, qApp, [this, alive] {
        if (alive.expired()) return;
        // Cleared before showing, because showDeferred may have to post again, and so may a
        // message that comes in while a box is open.
        deferred_->posted = false;
        showDeferred();
    });
}

void QtMessages::showDeferred() {
    if (DrawScope::open()) {  // still inside a draw (a nested event loop): later
        post();
        return;
    }
    // The list is taken out before any box opens: exec runs a nested event loop, in which a
    // repaint can add new requests to pending.
    std::vector<MessageRequest> boxes = mergedBoxes(std::exchange(deferred_->pending, {}));
    // Closing a box repaints the window beneath it, and a draw that fails the same way asks for
    // the same boxes again. Without this comparison they would come back endlessly. Only the last
    // set is remembered, so A, then B, then A is shown three times.
    if (boxes.empty() || boxes == deferred_->lastShown) return;
    // Stored before the boxes run, so that repeats raised while they are open are recognised too.
    deferred_->lastShown = boxes;
    for (const MessageRequest& box : boxes) showNow(box);
}

MessageAnswer QtMessages::showNow(const MessageRequest& r) {
    QMessageBox box(parent_);
    box.setWindowTitle(r.title.isEmpty() ? kMessageTitle : r.title);
    box.setText(r.text);
    switch (r.icon) {
        case MessageIcon::Critical: box.setIcon(QMessageBox::Critical); break;
        case MessageIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
        case MessageIcon::None: break;
    }
    switch (r.buttons) {
        case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case MessageButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case MessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case MessageButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    switch (box.exec()) {
        case QMessageBox::Yes: return MessageAnswer::Yes;
        case QMessageBox::No: return MessageAnswer::No;
        case QMessageBox::Cancel: return MessageAnswer::Cancel;
        case QMessageBox::Ok: return MessageAnswer::Ok;
        default: return closedAnswer(r.buttons);
    }
}

void QtBeep::beep() { QApplication::beep(); }

// Turns pairs of label and patterns into Qt's form: "Text|*.txt;*.csv|All|*.*" becomes "Text
// (*.txt *.csv);;All (*.*)". A last label without patterns is dropped, and an empty filter gives
// an empty string.
QString qtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts[i] + QStringLiteral(" (") + patterns.trimmed() + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

namespace {

// Qt's own file dialog (no desktop dialog): wide enough that the detail view's size, type and
// date columns show their whole texts, each column as wide as its contents.
void widenColumns(QFileDialog& d) {
    d.resize(std::max(d.width(), kFileDialogWidth), std::max(d.height(), kFileDialogHeight));
    // "treeView" is the object name of the detail view inside Qt's own dialog. If no such child is
    // found, the columns stay as they are.
    if (auto* view = d.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        // The name column is to take the spare width, so the last column must not stretch as well.
        view->header()->setStretchLastSection(false);
        view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < view->header()->count(); ++column)
            view->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

// The folder is set before the file is selected, because a bare file name is looked up in the
// dialog's current folder. Empty fields leave Qt's defaults in place.
void prepare(QFileDialog& d, const FileDialogRequest& r) {
    widenColumns(d);
    d.setWindowTitle(r.title);
    d.setNameFilter(qtNameFilters(r.filter));
    if (!r.defaultExtension.isEmpty()) d.setDefaultSuffix(r.defaultExtension);
    if (!r.initialFolder.isEmpty()) d.setDirectory(r.initialFolder);
    if (!r.fileName.isEmpty()) d.selectFile(r.fileName);
}

}  // namespace

std::optional<QString> QtFileDialog::openFile(const FileDialogRequest& r) {
    QFileDialog d(parent_);
    prepare(d, r);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return d.selectedFiles().first();
}

std::optional<QString> QtFileDialog::saveFile(const FileDialogRequest& r) {
    QFileDialog d(parent_);
    prepare(d, r);
    d.setAcceptMode(QFileDialog::AcceptSave);
    // Qt's option is the negative one, so the request's flag is inverted.
    d.setOption(QFileDialog::DontConfirmOverwrite, !r.askOverwrite);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return d.selectedFiles().first();
}

// The lossless conversion matters: a lenient one would put "?" on the clipboard for characters
// that Shift-JIS lacks. The fallback through Qt reports no failure and so returns true.
bool QtClipboard::setText(const QString& text) {
    // platform/ writes the Shift-JIS bytes beside the Unicode text; a text without a lossless
    // Shift-JIS form goes as Unicode only.
    if (auto sjis = toCp932Lossless(text))
        return platform::services().setClipboardText(std::string_view(sjis->constData(), static_cast<std::size_t>(sjis->size())));
    QApplication::clipboard()->setText(text);
    return true;
}

bool QtClipboard::setAnsiText(const QByteArray& bytes) {
    return platform::services().setClipboardText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

std::optional<QString> QtClipboard::text() {
    auto bytes = platform::services().clipboardText();
    if (bytes) return fromCp932(QByteArrayView(bytes->data(), static_cast<qsizetype>(bytes->size())));
    // Reached when the platform layer has no bytes to give. Qt returns an empty string both for an
    // empty text and for no text, so both count as nothing.
    const QString unicode = QApplication::clipboard()->text();
    if (unicode.isEmpty()) return std::nullopt;
    return unicode;
}

QtTimers::QtTimers() = default;
QtTimers::~QtTimers() = default;

// Each name has one timer, and starting it again replaces both the remaining time and the tick.
// The timer fires once; a caller that wants a repeat has to start it again.
void QtTimers::start(const QString& name, int milliseconds, std::function<void()> tick) {
    auto& timer = timers_[name];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        timer->setSingleShot(true);
    }
    timer->stop();
    // Without this the earlier tick would stay connected and run together with the new one.
    QObject::disconnect(timer.get(), &QTimer::timeout, nullptr, nullptr);
    QObject::connect(timer.get(), &QTimer::timeout, [tick = std::move(tick)] {
        if (tick) tick();
    });
    timer->start(milliseconds);
}

// The timer object stays in the map for the next start. An unknown name is ignored.
void QtTimers::stop(const QString& name) {
    auto it = timers_.find(name);
    if (it != timers_.end()) it->second->stop();
}

void QtTimers::stopAll() {
    for (auto& [name, timer] : timers_) timer->stop();
}

bool QtTimers::isActive(const QString& name) const {
    auto it = timers_.find(name);
    return it != timers_.end() && it->second->isActive();
}

void QtEventPump::processPending() { QCoreApplication::processEvents(); }

// Qt keeps override cursors on a stack for the whole application, so an entry still pushed by this
// object has to be taken off before it goes.
QtCursor::~QtCursor() {
    if (overriding_) QApplication::restoreOverrideCursor();
}

namespace {

constexpr int kPickCursorSize = 32;

// The magnifier: a lens with a handle to the lower right; its hot spot is the lens's centre.
QCursor magnifierCursor() {
    QPixmap image(kPickCursorSize, kPickCursorSize);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A wider white stroke goes under the black one, so the shape keeps a light edge and can be
    // seen on dark and bright backgrounds alike.
    p.setPen(QPen(Qt::white, 4));
    p.drawEllipse(QPointF(12, 12), 8, 8);
    p.drawLine(QPointF(18, 18), QPointF(28, 28));
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(QPointF(12, 12), 8, 8);
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(18, 18), QPointF(28, 28));
    // Painting has to be finished before the pixmap is handed to the cursor.
    p.end();
    return QCursor(image, 12, 12);
}

// The scissors: two crossed blades meeting at the top left, where they cut (the hot spot), and two
// finger rings below.
QCursor scissorsCursor() {
    QPixmap image(kPickCursorSize, kPickCursorSize);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The whole figure is drawn in white first and then in black. Outlining part by part would let
    // the white edge of one blade cut through the black of the other.
    for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 4.0}, std::pair{QColor(Qt::black), 2.0}}) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2, 2), QPointF(20, 22));
        p.drawLine(QPointF(2, 10), QPointF(22, 14));
        p.drawEllipse(QPointF(23, 25), 4, 4);
        p.drawEllipse(QPointF(26, 14), 4, 4);
    }
    p.end();
    return QCursor(image, 2, 4);
}

}  // namespace

void QtCursor::setPointer(PointerShape shape) {
    current_ = shape;
    // setOverrideCursor pushes a new entry each time, so the previous one is taken off first. This
    // object thus has at most one entry on the stack.
    if (overriding_) {
        QApplication::restoreOverrideCursor();
        overriding_ = false;
    }
    Qt::CursorShape q = Qt::ArrowCursor;
    switch (shape) {
        // With nothing pushed, the widgets show their own cursors again.
        case PointerShape::Default: return;
        case PointerShape::Cross: q = Qt::CrossCursor; break;
        case PointerShape::Size: q = Qt::SizeAllCursor; break;
        case PointerShape::SizeNESW: q = Qt::SizeBDiagCursor; break;
        case PointerShape::SizeNS: q = Qt::SizeVerCursor; break;
        case PointerShape::SizeNWSE: q = Qt::SizeFDiagCursor; break;
        case PointerShape::SizeWE: q = Qt::SizeHorCursor; break;
        case PointerShape::Hourglass: q = Qt::WaitCursor; break;
        case PointerShape::Magnifier:
            QApplication::setOverrideCursor(magnifierCursor());
            overriding_ = true;
            return;
        case PointerShape::Scissors:
            QApplication::setOverrideCursor(scissorsCursor());
            overriding_ = true;
            return;
    }
    QApplication::setOverrideCursor(QCursor(q));
    overriding_ = true;
}

ScreenMetrics QtScreen::metrics() const {
    ScreenMetrics m;
    const QScreen* s = QGuiApplication::primaryScreen();
    // Without a screen the defaults of ScreenMetrics stand.
    if (!s) return m;
    const double dpiX = s->logicalDotsPerInchX() > 0 ? s->logicalDotsPerInchX() : 96.0;
    const double dpiY = s->logicalDotsPerInchY() > 0 ? s->logicalDotsPerInchY() : 96.0;
    // An inch has 1440 twips, and adding 0.5 rounds to the nearest whole number: 96 dpi gives 15,
    // 120 dpi gives 12, and 110 dpi gives 13 from 13.09.
    m.twipsPerPixelX = static_cast<std::int32_t>(1440.0 / dpiX + 0.5);
    m.twipsPerPixelY = static_cast<std::int32_t>(1440.0 / dpiY + 0.5);
    // Uses the rounded factor, so the screen size fits window positions converted with the same
    // metrics. At 96 dpi, 1920 pixels are 28800 twips.
    m.width = s->geometry().width() * m.twipsPerPixelX;
    m.height = s->geometry().height() * m.twipsPerPixelY;
    return m;
}

PrinterInfo describePrinter(const QPrinter& printer) {
    PrinterInfo p;
    p.name = printer.printerName();
    p.dpiX = printer.logicalDpiX();
    p.dpiY = printer.logicalDpiY();
    const QPageLayout layout = printer.pageLayout();
    // Orientation, colour and duplex take the numbers of the Windows printer settings: 1 is
    // portrait and 2 landscape, 1 is monochrome and 2 colour.
    p.orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    // The paper's code as the printer settings line numbers it; a size with no such code is the
    // user size 256 (also what the engine's printer context takes for a size of its own).
    constexpr std::int32_t kUserPaperSize = 256;
    const int code = layout.pageSize().windowsId();
    p.paperSize = code > 0 ? code : kUserPaperSize;
    // Whole points would put A4 6 twips off; Qt keeps millimetres to two places.
    const QSizeF mm = layout.fullRect(QPageLayout::Millimeter).size();
    // A4 is 210 by 297 mm: 210 * 1440 / 25.4 is 11905.5 and rounds to 11906, and 297 mm gives
    // 16838. The layout's rectangle already follows the orientation, so landscape swaps the two.
    p.pageWidthTwips = static_cast<std::int32_t>(std::lround(mm.width() * 1440 / 25.4));
    p.pageHeightTwips = static_cast<std::int32_t>(std::lround(mm.height() * 1440 / 25.4));
    p.scale = 100;  // Qt prints at the size drawn: there is no zoom of the printer's own
    if (printer.resolution() > 0) p.printQuality = printer.resolution();
    p.copies = printer.copyCount();
    p.colorMode = printer.colorMode() == QPrinter::Color ? 2 : 1;
    // 1 is single-sided, 3 turns on the short side, and 2 covers the long side as well as Qt's
    // automatic choice.
    p.duplex = printer.duplex() == QPrinter::DuplexNone ? 1 : printer.duplex() == QPrinter::DuplexShortSide ? 3 : 2;
    // Kept as a fraction, since rounding would be too coarse for a printer: 600 dpi gives 2.4
    // twips per pixel. A resolution of 0 leaves the default and avoids the division.
    if (p.dpiX > 0) p.twipsPerPixelX = 1440.0 / p.dpiX;
    if (p.dpiY > 0) p.twipsPerPixelY = 1440.0 / p.dpiY;
    return p;
}

namespace {

// The default printer as platform/ knows it: its PDF printer when one is the default, else the
// system's default (CUPS); nullopt when there is none.
std::optional<QString> platformDefaultPrinter() {
    const std::string name = platform::printing::defaultPrinterName();
    if (name.empty()) return std::nullopt;
    return fromCp932(QByteArrayView(name.data(), static_cast<qsizetype>(name.size())));
}

}  // namespace

std::optional<PrinterInfo> QtPrinter::current() const {
    // The printer the set-up made current, else the default one.
    const std::optional<QString> name = current_.isEmpty() ? platformDefaultPrinter() : std::optional<QString>(current_);
    if (!name) return std::nullopt;
    const QPrinterInfo info = QPrinterInfo::printerInfo(*name);
    // A null info means that the system's print service does not know the name; it may still be
    // one registered with the platform layer, which is tried next.
    if (!info.isNull()) {
        QPrinter printer(info, QPrinter::HighResolution);
        return describePrinter(printer);
    }
    // A PDF printer of platform/: a PDF QPrinter with its settings.
    const QByteArray nameBytes = toCp932Lossless(*name).value_or(QByteArray());
    const auto settings = platform::printing::printerDefaults(std::string(nameBytes.constData(), static_cast<std::size_t>(nameBytes.size())));
    if (!settings) return std::nullopt;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The resolution, paper and orientation must be set before describePrinter, which reads them
    // back from the QPrinter.
    if (settings->printQuality > 0) printer.setResolution(settings->printQuality);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(settings->orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    PrinterInfo p = describePrinter(printer);
    // The QPrinter was never told this name, so it is filled in afterwards.
    p.name = *name;
    return p;
}

std::optional<QString> QtPrinter::defaultPrinterName() const { return platformDefaultPrinter(); }

// Returns true only when a PDF printer was newly registered; any installed printer makes it do
// nothing. The chooser keeps a reference to files, which must therefore live as long as the
// chooser can be called.
bool offerPdfPrinterWhenNoneIsInstalled(FileDialogPort& files) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) return false;
    namespace printing = platform::printing;
    if (!printing::registerPdfPrinter(kPdfPrinterName.toStdString(), std::string(), kPdfPrinterDpi, true)) return false;
    printing::setPdfFileChooser([&files](std::string_view docName) -> std::optional<std::string> {
        FileDialogRequest request;
        request.title = kPdfFileDialogTitle;
        request.filter = kPdfFileFilter;
        request.defaultExtension = QStringLiteral("pdf");
        const QString name = fromCp932(QByteArrayView(docName.data(), static_cast<qsizetype>(docName.size())));
        // The document's folder and last extension are dropped: "a/b.c.rpt" is offered as
        // "b.c.pdf". A document without a base name gets the fixed name.
        request.fileName = QFileInfo(name).completeBaseName().isEmpty()
                               ? QStringLiteral("帳票.pdf")
                               : QFileInfo(name).completeBaseName() + QStringLiteral(".pdf");
        request.askOverwrite = true;
        const std::optional<QString> chosen = files.saveFile(request);
        if (!chosen) return std::nullopt;
        // The path goes back in the encoding Qt uses for file names on this system, not in CP932
        // like the document name.
        const QByteArray path = QFile::encodeName(*chosen);
        return std::string(path.constData(), static_cast<std::size_t>(path.size()));
    });
    return true;
}

namespace {
// Red sits in the lowest byte and blue in the third: 0xFF8000 is red 0, green 128, blue 255. The
// top byte is ignored.
QColor toQColor(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
std::uint32_t fromQColor(const QColor& c) {
    return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
           static_cast<std::uint32_t>(c.blue()) << 16;
}
}  // namespace

std::optional<std::uint32_t> QtColorDialog::chooseColor(std::uint32_t initial, std::array<std::uint32_t, 16>& custom) {
    // Qt holds one table of custom colours for the whole application, so the caller's sixteen are
    // loaded before the dialog opens.
    for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, toQColor(custom[static_cast<std::size_t>(i)]));
    const QColor chosen = QColorDialog::getColor(toQColor(initial), parent_);
    // Read back before the check for a cancel, so custom colours the user defined are kept even
    // when no colour is chosen.
    for (int i = 0; i < 16; ++i) custom[static_cast<std::size_t>(i)] = fromQColor(QColorDialog::customColor(i));
    if (!chosen.isValid()) return std::nullopt;
    return fromQColor(chosen);
}

// An empty result means that the topic is refused. The test for ".." looks at the whole name, so
// "a..b.htm" is refused as well. "print.htm#margins" gives the path of print.htm in the help
// folder.
QString QtHelp::pagePath(const QString& topic) const {
    // A topic is a page name inside the help folder, optionally followed by "#" and a place on the
    // page; anything that climbs out of the folder is no topic.
    const QString name = topic.section(QLatin1Char('#'), 0, 0);
    if (name.isEmpty() || name.contains(QLatin1String("..")) || QDir::isAbsolutePath(name)) return {};
    return QDir(folder_).filePath(name);
}

bool QtHelp::showTopic(const QString& topic) {
    const QString page = pagePath(topic);
    if (page.isEmpty() || !QFileInfo(page).isFile()) {
        // The message names the full path that was looked for, or the topic as given when it was
        // refused.
        messages_.show({QStringLiteral("ヘルプファイルが見つかりません。\n") + (page.isEmpty() ? topic : page),
                        kMessageTitle, MessageIcon::Exclamation, MessageButtons::Ok});
        return false;
    }
    QUrl url = QUrl::fromLocalFile(page);
    // The place on the page is set as the fragment, because fromLocalFile would take a "#" as part
    // of the file name.
    if (const qsizetype hash = topic.indexOf(QLatin1Char('#')); hash >= 0) url.setFragment(topic.mid(hash + 1));
    return QDesktopServices::openUrl(url);
}

}  // namespace rpt::designer::ui
