// Qt adapters of the shared helpers: a combo box as a ListControl, a text box's key and paste
// filter by CP932 bytes or password characters, and the printer metrics of the platform's printer
// device contexts.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include <QObject>
#include <QPointer>
#include <QString>

class QDialog;
class QPushButton;

#include "designer/core/common/list_controls.h"
#include "designer/core/state/ui_helpers.h"

#include <QColor>
#include <QComboBox>
class QLineEdit;
class QWidget;

namespace rpt::designer::ui {

// A designer colour (red in the low byte) as a QColor.
inline QColor qColorOfRgb(std::uint32_t rgb) {
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>((rgb >> 16) & 0xFF));
}

// A QComboBox as a ListControl. Selecting an entry from code emits currentIndexChanged, which the
// owner connects to its click handler (the handler asks g_intComboSuppress). Clearing and adding
// entries raise no such signal and select nothing, so an emptied and refilled list shows no entry
// until one is selected.
class ComboBoxList final : public ListControl {
public:
    explicit ComboBoxList(QComboBox* combo) : combo_(combo) {}
    std::int32_t count() const override;
    QString itemText(std::int32_t index) const override;
    void clear() override;
    void addItem(const QString& text) override;
    std::int32_t listIndex() const override;
    void setListIndex(std::int32_t index) override;
    bool editable() const override;
    void setText(const QString& text) override;

private:
    QPointer<QComboBox> combo_;
};

// Keeps a text box within a byte limit of code page 932, or to a password's letters and digits
// within it. A typed key is judged as the key filters judge it (at the limit a key is refused even
// over a selection; Backspace always passes); any other change (a paste by key, menu or drop, or
// an input method) is judged by the text it leaves, and a refused one puts the text back.
class TextBoxFilter final : public QObject {
    Q_OBJECT
public:
    enum class Kind { ByteLimit, Password };
    // Installs itself on the box (as its child); limit 0 or less means no byte limit.
    TextBoxFilter(QLineEdit* box, Kind kind, std::int32_t limit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool accepts(const QString& text) const;
    void edited(const QString& text);

    QLineEdit* box_;
    Kind kind_;
    std::int32_t limit_;
    QString accepted_;
    int acceptedCursor_ = 0;
};

// The keys of a text box with a key filter of the shared helpers: Enter moves the focus to `next`
// (when there is one) and is swallowed; any other typed character reaches the box only when `accepts`
// takes its key code (its CP932 byte, a negative code for a double-byte character) for the text the
// box holds. Keys that type nothing and shortcuts such as paste go on.
class TypedKeyGate final : public QObject {
    Q_OBJECT
public:
    using Accepts = std::function<bool(const QString& text, std::int16_t key)>;
    // Installs itself on the box (as its child).
    TypedKeyGate(QLineEdit* box, QWidget* next, Accepts accepts);
    // The numeric boxes: IsNumericKey with a limit of `limit` characters.
    static TypedKeyGate* numeric(QLineEdit* box, QWidget* next, std::int32_t limit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* box_;
    QPointer<QWidget> next_;
    Accepts accepts_;
};

// A top-level window's outer position and size in twips, and the window placed from such a rectangle.
// A window not shown yet and never sized is first given the size it shows with (its layout's), so
// that a dialog centred before its showing is centred at its real size.
WindowRect windowRectTwips(const QWidget* window, const ScreenMetrics& screen);
void applyWindowRect(QWidget* window, const WindowRect& rect, const ScreenMetrics& screen);
// A designed rectangle grown to the least size the window's layout needs, which Qt would grow the
// window to at its showing: a window centred at the smaller size would stand off-centre.
WindowRect fitToLayout(const QWidget* window, WindowRect designed, const ScreenMetrics& screen);
// Moves a window to the rectangle's corner, keeping its size.
void moveWindowTwips(QWidget* window, const WindowRect& rect, const ScreenMetrics& screen);
// Moves a window back inside the screen where it sticks out (a dialog's activation).
void keepWindowOnScreen(QWidget* window, const ScreenMetrics& screen);
// SetFormPosition on a window: its saved twips placed inside the screen.
void SetFormPosition(QWidget* window, const WindowRect& saved, const ScreenMetrics& screen);
// PlaceDialogBesideCanvas on a dialog: beside the last canvas click, with the main window's outer
// position and the canvas frame's position in its container; a missing frame leaves the dialog.
void PlaceDialogBesideCanvas(const DesignerState& s, QWidget* dialog, const QWidget* mainWindow,
                             const QWidget* canvasFrame, const ScreenMetrics& screen);

// Selects the whole text of a text box (start 0, length the text's length in characters).
void SelectAllText(QLineEdit* box);
// From now on a double click in the box selects its whole text instead of the word under the
// pointer; with `onFocus`, the box taking the focus selects it too.
void SelectWholeTextOnDoubleClick(QLineEdit* box, bool onFocus = false);

// The platform's printer device contexts: their resolutions, and physical offsets of 0 (they draw
// from the sheet's corner, not from the printable area's).
class QtPrinterMetrics final : public PrinterMetricsPort {
public:
    std::int32_t deviceCaps(std::int32_t dc, int index) const override;
};

// The command buttons of a property dialog, named as the forms name them: OK ("CommandOk", the
// default) closes the dialog when `ok` returns true, ｷｬﾝｾﾙ ("CommandCancel") rejects it, 適用
// ("CommandUpdate") runs `apply`, ﾍﾙﾌﾟ ("CommandHelp") runs `help`. The caller lays them out.
std::array<QPushButton*, 4> PropertyDialogButtons(QDialog* dialog, std::function<bool()> ok,
                                                  std::function<void()> apply, std::function<void()> help);

}  // namespace rpt::designer::ui
