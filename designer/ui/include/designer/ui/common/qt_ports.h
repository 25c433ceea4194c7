// The Qt Widgets implementations of the designer's desktop ports.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include <QPointer>
#include <QString>
#include <QTimer>

#include "designer/core/common/ports.h"

class QPrinter;
class QWidget;

namespace rpt::designer::ui {

// Message boxes. A box asked for while a DrawScope is open is not shown there: it is collected,
// answered as a box closed without a button, and shown after the scope, from the event loop. The
// boxes collected meanwhile are shown once: one box per title, icon and buttons, listing each
// text once; a batch just like the one shown last is not shown again (closing it repaints the
// window, which would collect it again).
class QtMessages final : public MessagesPort {
public:
    explicit QtMessages(QWidget* parent = nullptr);
    MessageAnswer show(const MessageRequest& request) override;

private:
    struct Deferred {
        std::vector<MessageRequest> pending;
        std::vector<MessageRequest> lastShown;
        bool posted = false;
    };
    MessageAnswer showNow(const MessageRequest& request);
    void post();
    void showDeferred();

    QPointer<QWidget> parent_;
    std::shared_ptr<Deferred> deferred_ = std::make_shared<Deferred>();
};

class QtBeep final : public BeepPort {
public:
    void beep() override;
};

class QtFileDialog final : public FileDialogPort {
public:
    explicit QtFileDialog(QWidget* parent = nullptr) : parent_(parent) {}
    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;

private:
    QPointer<QWidget> parent_;
};

// The smallest size of the file dialogs, in pixels: the detail view's columns fit their texts.
inline constexpr int kFileDialogWidth = 760, kFileDialogHeight = 460;

// "label|pattern|label|pattern" (patterns separated by ";") as a Qt name filter list.
QString qtNameFilters(const QString& filter);

// The clipboard as platform/ writes it: Shift-JIS bytes beside the Unicode text.
class QtClipboard final : public ClipboardPort {
public:
    bool setText(const QString& text) override;
    bool setAnsiText(const QByteArray& bytes) override;
    std::optional<QString> text() override;
};

class QtTimers final : public TimerPort {
public:
    QtTimers();
    ~QtTimers() override;
    void start(const QString& name, int milliseconds, std::function<void()> tick) override;
    void stop(const QString& name) override;
    bool isActive(const QString& name) const override;
    void stopAll() override;

private:
    std::map<QString, std::unique_ptr<QTimer>> timers_;
};

class QtEventPump final : public EventPumpPort {
public:
    void processPending() override;
};

class QtCursor final : public CursorPort {
public:
    ~QtCursor() override;
    void setPointer(PointerShape shape) override;
    PointerShape pointer() const override { return current_; }

private:
    PointerShape current_ = PointerShape::Default;
    bool overriding_ = false;
};

class QtScreen final : public ScreenPort {
public:
    ScreenMetrics metrics() const override;
};

// What a Qt printer reports, in the printer port's terms.
PrinterInfo describePrinter(const QPrinter& printer);

class QtPrinter final : public PrinterPort {
public:
    std::optional<PrinterInfo> current() const override;
    std::optional<QString> defaultPrinterName() const override;
    void makeCurrent(const QString& printerName) override { current_ = printerName; }

private:
    QString current_;
};

// The printer of a machine without one: "PDF", the default printer, writing each job to a PDF
// file chosen in a save dialog when the job starts.
inline const QString kPdfPrinterName = QStringLiteral("PDF");
inline constexpr int kPdfPrinterDpi = 600;
inline const QString kPdfFileDialogTitle = QStringLiteral("PDFファイルに印刷");
inline const QString kPdfFileFilter = QStringLiteral("PDFファイル (*.pdf)|*.pdf");
// Registers the PDF printer when the system lists no printer; `files` asks for each job's file and
// must outlive the printing. False when the system has a printer.
bool offerPdfPrinterWhenNoneIsInstalled(FileDialogPort& files);

class QtColorDialog final : public ColorDialogPort {
public:
    explicit QtColorDialog(QWidget* parent = nullptr) : parent_(parent) {}
    std::optional<std::uint32_t> chooseColor(std::uint32_t initial, std::array<std::uint32_t, 16>& custom) override;

private:
    QPointer<QWidget> parent_;
};

// Help pages are HTML files in the help folder of the installation, opened with the desktop's
// browser; a missing page is named in a message.
class QtHelp final : public HelpPort {
public:
    QtHelp(QString helpFolder, MessagesPort& messages) : folder_(std::move(helpFolder)), messages_(messages) {}
    bool showTopic(const QString& topic) override;
    // The page file of a topic; empty when the topic names no file inside the folder.
    QString pagePath(const QString& topic) const;

private:
    QString folder_;
    MessagesPort& messages_;
};

}  // namespace rpt::designer::ui
