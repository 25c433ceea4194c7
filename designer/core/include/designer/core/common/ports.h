// The designer's ports to the desktop. The core talks to these interfaces only; designer/ui has the
// Qt implementations and designer/fakes the recording fakes that tests use.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include <QByteArray>
#include <QString>

#include "designer/core/common/placement.h"

namespace rpt::designer {

// Title of the main window's message boxes and of boxes without a title of their own.
inline const QString kMessageTitle = QStringLiteral("TamberReportRev20");

// Messages --------------------------------------------------------------------------------------
enum class MessageIcon { None, Critical, Exclamation, Information, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
// The answers keep the values callers compare against.
enum class MessageAnswer : int { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct MessageRequest {
    QString text;
    QString title = kMessageTitle;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    bool operator==(const MessageRequest&) const = default;
};

class MessagesPort {
public:
    virtual ~MessagesPort() = default;
    virtual MessageAnswer show(const MessageRequest& request) = 0;
};

// A failure text that reports an engine result: the text, a blank and the code in decimal.
inline QString engineFailureText(const QString& text, std::int32_t code) {
    return text + QLatin1Char(' ') + QString::number(code);
}

// Beep ------------------------------------------------------------------------------------------
class BeepPort {
public:
    virtual ~BeepPort() = default;
    virtual void beep() = 0;
};

// File dialog -----------------------------------------------------------------------------------
struct FileDialogRequest {
    QString title;
    QString filter;            // "label|pattern|label|pattern", patterns separated by ";"
    QString defaultExtension;  // without the dot, added when the name has none
    QString initialFolder;
    QString fileName;
    bool askOverwrite = true;  // save: confirm replacing an existing file
    bool operator==(const FileDialogRequest&) const = default;
};

class FileDialogPort {
public:
    virtual ~FileDialogPort() = default;
    // The chosen path; nullopt when the user cancelled.
    virtual std::optional<QString> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFile(const FileDialogRequest& request) = 0;
};

// Clipboard -------------------------------------------------------------------------------------
class ClipboardPort {
public:
    virtual ~ClipboardPort() = default;
    virtual bool setText(const QString& text) = 0;
    // Plain text given as code page 932 bytes, put on the clipboard byte for byte (bytes that are
    // not CP932 included).
    virtual bool setAnsiText(const QByteArray& bytes) = 0;
    virtual std::optional<QString> text() = 0;
};

// One-shot timers and the pending-event pump ----------------------------------------------------
class TimerPort {
public:
    virtual ~TimerPort() = default;
    // Arms (or re-arms) the named timer; `tick` runs once after `milliseconds` unless stopped first.
    virtual void start(const QString& name, int milliseconds, std::function<void()> tick) = 0;
    virtual void stop(const QString& name) = 0;
    virtual bool isActive(const QString& name) const = 0;
    // Disarms every timer (the exit: no tick may run on a freed engine context).
    virtual void stopAll() = 0;
};

class EventPumpPort {
public:
    virtual ~EventPumpPort() = default;
    // Lets pending window messages run before returning.
    virtual void processPending() = 0;
};

// Settings backend ------------------------------------------------------------------------------
// The store behind the designer's settings: text values by section and key. Writes collect in
// memory until commit(), which replaces the file as a whole.
class SettingsBackend {
public:
    virtual ~SettingsBackend() = default;
    virtual std::optional<QString> read(const QString& section, const QString& key) const = 0;
    virtual void write(const QString& section, const QString& key, const QString& value) = 0;
    virtual void remove(const QString& section, const QString& key) = 0;
    // Removes every key of the section.
    virtual void removeSection(const QString& section) = 0;
    // False when the store could not be written; what was on disk stays as it was.
    virtual bool commit() = 0;
};

// Mouse pointer ---------------------------------------------------------------------------------
// Magnifier and Scissors are this program's own images: the pointer of the magnifier's and the
// polygon scissors' pick on the canvas.
enum class PointerShape : int {
    Default = 0, Cross = 2, Size = 5, SizeNESW = 6, SizeNS = 7, SizeNWSE = 8, SizeWE = 9,
    Hourglass = 11, Magnifier = 99, Scissors = 100,
};

class CursorPort {
public:
    virtual ~CursorPort() = default;
    virtual void setPointer(PointerShape shape) = 0;
    virtual PointerShape pointer() const = 0;
};

// Screen and printer ----------------------------------------------------------------------------
class ScreenPort {
public:
    virtual ~ScreenPort() = default;
    virtual ScreenMetrics metrics() const = 0;
};

// What the current printer reports; a value it cannot report stays empty.
// The codes are those of the printer settings line: paper size codes 9 A4, 8 A3, 12 B4, 13 B5 ...
// (256 a size of the user's own), print quality as dots per inch, colour 1 monochrome 2 colour,
// duplex 1 simplex 2 long edge 3 short edge.
struct PrinterInfo {
    QString name;
    std::optional<std::int32_t> orientation;   // 1 portrait, 2 landscape
    std::optional<std::int32_t> paperSize;     // paper size code
    std::optional<std::int32_t> pageWidthTwips, pageHeightTwips;
    std::optional<std::int32_t> scale, copies, printQuality, colorMode, duplex;
    std::optional<double> twipsPerPixelX, twipsPerPixelY;
    std::int32_t dpiX = 0, dpiY = 0;
};

class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    // The current printer: the one last made current, else the default one.
    virtual std::optional<PrinterInfo> current() const = 0;
    virtual std::optional<QString> defaultPrinterName() const = 0;
    // The printer chosen in the print dialog becomes the current one.
    virtual void makeCurrent(const QString& printerName) = 0;
};

// Colour dialog ---------------------------------------------------------------------------------
class ColorDialogPort {
public:
    virtual ~ColorDialogPort() = default;
    // The chosen colour (red + 256 × green + 65536 × blue); nullopt when cancelled.
    virtual std::optional<std::uint32_t> chooseColor(std::uint32_t initial, std::array<std::uint32_t, 16>& custom) = 0;
};

// Help ------------------------------------------------------------------------------------------
class HelpPort {
public:
    virtual ~HelpPort() = default;
    // Shows the page of a topic ("TAMBER_REPORTの概要.htm"); false when it cannot be shown (the
    // implementation tells the user which page is missing).
    virtual bool showTopic(const QString& topic) = 0;
};

// Every port, as the main window hands them to the core.
struct Ports {
    MessagesPort* messages = nullptr;
    BeepPort* beep = nullptr;
    FileDialogPort* fileDialog = nullptr;
    ClipboardPort* clipboard = nullptr;
    TimerPort* timers = nullptr;
    EventPumpPort* events = nullptr;
    SettingsBackend* settings = nullptr;
    CursorPort* cursor = nullptr;
    ScreenPort* screen = nullptr;
    PrinterPort* printer = nullptr;
    ColorDialogPort* colorDialog = nullptr;
    HelpPort* help = nullptr;
};

}  // namespace rpt::designer
