/*
 * Gives the designer's Qt widgets their shared behaviour: combo boxes behind a plain list
 * interface, line edits checked key by key, windows placed in twips, and the button row of a
 * property dialog. The key checkers are event filters that are children of their box, so they end
 * with it. They turn a key press into a CP932 code and let the core rules decide; TextBoxFilter
 * also checks the whole text after an edit, which catches what no single key shows. Window
 * rectangles go from Qt pixels to twips, through the core placement functions, and back to pixels.
 */
#include "designer/ui/common/helper_widgets.h"

#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QWidget>

#include <algorithm>

#include "designer/core/common/ansi_text.h"
#include "designer/core/common/key_filters.h"
#include "designer/core/common/placement.h"
#include "platform/gdi.h"
#include "platform/printer.h"

namespace rpt::designer::ui {
namespace {

constexpr std::int16_t kBackspace = 8;
// Any negative code stands for a double-byte character.
constexpr std::int16_t kDoubleByteKey = -1;

// The key code of a typed text as the key filters take it: its single CP932 byte, or a negative
// code for a double-byte character; a character without a CP932 form counts as its "?".
std::int16_t keyCodeOf(const QString& typed) {
    const QByteArray bytes = toCp932Lenient(typed);
    // The cast through unsigned char keeps bytes above 0x7F positive. Half-width ｱ is byte 0xB1
    // and gives 177; sign extension would give -79, which counts as a double-byte character.
    if (bytes.size() == 1) return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[0]));
    return kDoubleByteKey;
}

}  // namespace

std::int32_t ComboBoxList::count() const { return combo_ ? combo_->count() : 0; }

QString ComboBoxList::itemText(std::int32_t index) const { return combo_ ? combo_->itemText(index) : QString(); }

void ComboBoxList::clear() {
    if (!combo_) return;
    // Handlers connected to the combo must not take the emptying or filling of the list for a
    // choice by the user.
    const QSignalBlocker blocker(combo_);
    combo_->clear();
}

void ComboBoxList::addItem(const QString& text) {
    if (!combo_) return;
    const QSignalBlocker blocker(combo_);
    const int before = combo_->currentIndex();
    combo_->addItem(text);
    if (before < 0) combo_->setCurrentIndex(-1);  // a drop-down list selects its first entry by itself
}

std::int32_t ComboBoxList::listIndex() const { return combo_ ? combo_->currentIndex() : -1; }

// An index outside 0 to count - 1 clears the selection. Signals are not blocked here, unlike in
// clear and addItem, so a change of index reaches the connected handlers.
void ComboBoxList::setListIndex(std::int32_t index) {
    if (!combo_) return;
    combo_->setCurrentIndex(index >= 0 && index < combo_->count() ? index : -1);
}

bool ComboBoxList::editable() const { return combo_ && combo_->isEditable(); }

void ComboBoxList::setText(const QString& text) {
    if (combo_ && combo_->isEditable()) combo_->setEditText(text);
}

// The text already in the box counts as accepted without a check, so a first refused edit has
// something to go back to.
TextBoxFilter::TextBoxFilter(QLineEdit* box, Kind kind, std::int32_t limit)
    : QObject(box), box_(box), kind_(kind), limit_(limit), accepted_(box->text()) {
    box_->installEventFilter(this);
    connect(box_, &QLineEdit::textEdited, this, &TextBoxFilter::edited);
    // Text set by the program stands as it is set. The box's own text is read: the signal of an
    // edit that was put back arrives after the revert, with the refused text.
    connect(box_, &QLineEdit::textChanged, this, [this] {
        const QString text = box_->text();
        // setText resets the box's modified flag, so a program's text is stored unchecked, while
        // text from the user has to pass accepts before it may replace the text to revert to.
        if (!box_->isModified() || accepts(text)) {
            accepted_ = text;
            acceptedCursor_ = box_->cursorPosition();
        }
    });
}

// The rule for a whole text, as against the key rules used in eventFilter. Both take the same
// limit_.
bool TextBoxFilter::accepts(const QString& text) const {
    return kind_ == Kind::Password ? AcceptsPasswordText(text, limit_) : AcceptsLimitedText(text, limit_);
}

bool TextBoxFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != box_ || event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Taken before the key acts, so that a revert in edited puts the cursor where it stood before
    // the refused edit, not where that edit left it.
    if (box_->text() == accepted_) acceptedCursor_ = box_->cursorPosition();
    std::int16_t code = 0;
    // Backspace types the control character 8, which the test below would let through unjudged, so
    // it gets its code here.
    if (key->key() == Qt::Key_Backspace) {
        code = kBackspace;
    } else {
        const QString typed = key->text();
        // Keys that type nothing (arrows, shortcuts such as paste) go on; what they change is judged
        // by the text it leaves.
        if (typed.isEmpty() || typed[0].unicode() < 0x20 || typed[0].unicode() == 0x7F ||
            (key->modifiers() & Qt::ControlModifier))
            return false;
        code = keyCodeOf(typed);
    }
    // The filters clear the code to refuse a key. It goes in as 8, as -1 or as the byte of a typed
    // character, so a 0 afterwards is their refusal.
    if (kind_ == Kind::Password)
        FilterPasswordKey(box_->text(), limit_, code);
    else
        LimitKeyLength(box_->text(), limit_, code);
    return code == 0;  // a refused key is swallowed
}

void TextBoxFilter::edited(const QString& text) {
    if (accepts(text)) {
        accepted_ = text;
        acceptedCursor_ = box_->cursorPosition();
        return;
    }
    // Blocked so that the revert does not itself announce a text change.
    const QSignalBlocker blocker(box_);
    box_->setText(accepted_);
    // setText leaves the cursor at the end of the text, so the position has to be restored after
    // it.
    box_->setCursorPosition(acceptedCursor_);
}

TypedKeyGate::TypedKeyGate(QLineEdit* box, QWidget* next, Accepts accepts)
    : QObject(box), box_(box), next_(next), accepts_(std::move(accepts)) {
    box_->installEventFilter(this);
}

// The returned gate belongs to the box, and the caller must not delete it. The limit is captured
// by value because the check runs long after this call has returned.
TypedKeyGate* TypedKeyGate::numeric(QLineEdit* box, QWidget* next, std::int32_t limit) {
    return new TypedKeyGate(box, next, [limit](const QString& text, std::int16_t key) {
        return IsNumericKey(text, key, limit);
    });
}

bool TypedKeyGate::eventFilter(QObject* watched, QEvent* event) {
    if (watched != box_ || event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter is consumed even without a next widget; otherwise it would go on to the dialog and
    // press its default button.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (next_) next_->setFocus();
        return true;
    }
    // accepts_ answers true for a key to let in, while an event filter answers true for one to
    // swallow, hence the negation.
    if (key->key() == Qt::Key_Backspace) return !accepts_(box_->text(), kBackspace);
    const QString typed = key->text();
    if (typed.isEmpty() || typed[0].unicode() < 0x20 || typed[0].unicode() == 0x7F ||
        (key->modifiers() & Qt::ControlModifier))
        return false;
    return !accepts_(box_->text(), keyCodeOf(typed));
}

WindowRect windowRectTwips(const QWidget* window, const ScreenMetrics& screen) {
    // Qt sizes such a window at its showing; the size is taken now, as it would be then.
    if (window->isWindow() && !window->isVisible() && !window->testAttribute(Qt::WA_Resized))
        const_cast<QWidget*>(window)->adjustSize();
    // frameGeometry includes the title bar and borders once the window has them. At 15 twips per
    // pixel a window 400 pixels wide gives 6000.
    const QRect outer = window->frameGeometry();
    return {outer.x() * screen.twipsPerPixelX, outer.y() * screen.twipsPerPixelY, outer.width() * screen.twipsPerPixelX,
            outer.height() * screen.twipsPerPixelY};
}

// The lower bound of 1 avoids a division by zero when the metrics are not filled in. move places
// the corner of the frame, but resize sets the inner size without the frame.
void applyWindowRect(QWidget* window, const WindowRect& rect, const ScreenMetrics& screen) {
    const int tx = std::max(1, screen.twipsPerPixelX), ty = std::max(1, screen.twipsPerPixelY);
    window->move(rect.left / tx, rect.top / ty);
    window->resize(rect.width / tx, rect.height / ty);
}

// Only ever enlarges the designed size. With 15 twips per pixel, a designed width of 3000 and a
// layout that needs 240 pixels, the result is 3600. A window without a layout has an invalid size
// hint, and then its minimumSize alone counts.
WindowRect fitToLayout(const QWidget* window, WindowRect designed, const ScreenMetrics& screen) {
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
    designed.width = std::max(designed.width, least.width() * std::max(1, screen.twipsPerPixelX));
    designed.height = std::max(designed.height, least.height() * std::max(1, screen.twipsPerPixelY));
    return designed;
}

void moveWindowTwips(QWidget* window, const WindowRect& rect, const ScreenMetrics& screen) {
    window->move(rect.left / std::max(1, screen.twipsPerPixelX), rect.top / std::max(1, screen.twipsPerPixelY));
}

// Only the position is applied. The measured size includes the frame, and giving it to resize
// would make the window grow by its borders at each call.
void keepWindowOnScreen(QWidget* window, const ScreenMetrics& screen) {
    moveWindowTwips(window, KeepFormOnScreen(windowRectTwips(window, screen), screen), screen);
}

void SetFormPosition(QWidget* window, const WindowRect& saved, const ScreenMetrics& screen) {
    if (window) applyWindowRect(window, rpt::designer::SetFormPosition(saved, screen), screen);
}

void PlaceDialogBesideCanvas(const DesignerState& s, QWidget* dialog, const QWidget* mainWindow,
                             const QWidget* canvasFrame, const ScreenMetrics& screen) {
    if (!dialog || !mainWindow) return;
    std::optional<FramePosition> frame;
    // The position is relative to the frame's parent widget, not to the screen. Without a canvas
    // frame the core function gets an empty optional.
    if (canvasFrame)
        frame = FramePosition{static_cast<double>(canvasFrame->x()) * screen.twipsPerPixelX,
                              static_cast<double>(canvasFrame->y()) * screen.twipsPerPixelY};
    const WindowRect placed = rpt::designer::PlaceDialogBesideCanvas(s, windowRectTwips(mainWindow, screen), frame,
                                                                     windowRectTwips(dialog, screen), screen);
    const int tx = std::max(1, screen.twipsPerPixelX), ty = std::max(1, screen.twipsPerPixelY);
    // The dialog's size serves only the calculation; the dialog itself is just moved.
    dialog->move(placed.left / tx, placed.top / ty);
}

void SelectAllText(QLineEdit* box) {
    if (box) box->setSelection(0, static_cast<int>(box->text().size()));
}

namespace {

// Owned by its box. The double click is consumed: the box's own handler would select a word.
class WholeTextSelector final : public QObject {
public:
    WholeTextSelector(QLineEdit* box, bool onFocus) : QObject(box), box_(box), onFocus_(onFocus) {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick) {
            SelectAllText(box_);
            return true;
        }
        // The focus event goes on to the box, which still needs it for its own focus handling such
        // as the blinking cursor.
        if (onFocus_ && event->type() == QEvent::FocusIn) SelectAllText(box_);
        return false;
    }

private:
    QLineEdit* box_;
    bool onFocus_;
};

}  // namespace

void SelectWholeTextOnDoubleClick(QLineEdit* box, bool onFocus) {
    if (box) new WholeTextSelector(box, onFocus);
}

// Only the two resolutions are asked of the device. The physical offsets and any other index give
// 0, as does a handle that is no printer DC.
std::int32_t QtPrinterMetrics::deviceCaps(std::int32_t dc, int index) const {
    namespace gdi = rpt::platform::gdi;
    if (!rpt::platform::printing::printerDCSettings(dc)) return 0;  // no printer DC
    switch (index) {
        case kLogPixelsX: return gdi::getDeviceCaps(dc, gdi::kLogPixelsX);
        case kLogPixelsY: return gdi::getDeviceCaps(dc, gdi::kLogPixelsY);
        case kPhysicalOffsetX:
        case kPhysicalOffsetY: return 0;
        default: return 0;
    }
}

// The buttons are created without a parent, so the caller has to put them into a layout or
// otherwise take ownership. The ok function must not be empty, because calling an empty
// std::function throws.
std::array<QPushButton*, 4> PropertyDialogButtons(QDialog* dialog, std::function<bool()> ok,
                                                  std::function<void()> apply, std::function<void()> help) {
    const auto make = [](const QString& caption, const QString& name) {
        auto* b = new QPushButton(caption);
        b->setObjectName(name);
        return b;
    };
    auto* okButton = make(QStringLiteral("OK"), QStringLiteral("CommandOk"));
    auto* cancel = make(QStringLiteral("ｷｬﾝｾﾙ"), QStringLiteral("CommandCancel"));
    auto* update = make(QStringLiteral("適用"), QStringLiteral("CommandUpdate"));
    auto* helpButton = make(QStringLiteral("ﾍﾙﾌﾟ"), QStringLiteral("CommandHelp"));
    okButton->setDefault(true);
    QObject::connect(okButton, &QPushButton::clicked, dialog, [dialog, ok = std::move(ok)] {
        // When ok returns false the dialog stays open, so the user can correct the input.
        if (ok()) dialog->accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(update, &QPushButton::clicked, dialog, std::move(apply));
    QObject::connect(helpButton, &QPushButton::clicked, dialog, std::move(help));
    return {okButton, cancel, update, helpButton};
}

}  // namespace rpt::designer::ui
