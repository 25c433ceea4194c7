/*
 * Puts the editor for a display format on screen in one of two layouts: a dialog page with radio
 * buttons and framed groups, or a compact grid frame with combo boxes. page_ holds the state: a
 * control's handler passes the user's change to it, then refresh() copies the resulting values
 * back to the controls. Key presses in the count boxes and the format box go through eventFilter()
 * first, where the page can refuse them. The controls must be built before they are connected and
 * refreshed, since both steps use their pointers.
 */
#include "designer/ui/formats/format_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextCursor>
#include <QToolButton>

namespace rpt::designer::ui {
namespace {

constexpr int kTwipsPerPixel = 15;
// Turns layout sizes given in twips into whole pixels, rounding down: px(2355) is 157.
constexpr int px(int twips) { return twips / kTwipsPerPixel; }

constexpr std::size_t idx(CountBox box) { return static_cast<std::size_t>(box); }

// The key code a key press stands for in the free-text box: control keys by their ANSI codes, a
// character by its own code; 0 for keys that type nothing.
char16_t keyCode(const QKeyEvent& e) {
    // The shortcuts are tested before the text, because Ctrl+C and its like yield a control
    // character or no text and would end up as 0 below.
    if (e.matches(QKeySequence::Copy)) return kKeyCopy;
    if (e.matches(QKeySequence::Paste)) return kKeyPaste;
    if (e.matches(QKeySequence::Cut)) return kKeyCut;
    if (e.key() == Qt::Key_Backspace) return kKeyBackspace;
    if (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) return u'\r';
    const QString t = e.text();
    // Text of more than one UTF-16 unit also gives 0, as does a control character: 'a' returns
    // 0x61, a tab (0x09) returns 0.
    return t.size() == 1 && t[0].unicode() >= 0x20 ? t[0].unicode() : 0;
}

}  // namespace

FormatView::FormatView(FormatVariant variant, BeepPort& beep, ClipboardPort* clipboard, QWidget* parent)
    : QWidget(parent), page_(variant, beep, clipboard) {
    if (variant == FormatVariant::kTextDialog)
        buildTextPage();
    else
        buildGridFrame();
    connectControls();
    refresh();
}

// Creates the controls both layouts share, without placing them; the caller sets positions and the
// captions that differ between layouts, such as those of chkSpaceSpl_ and the decimals label.
void FormatView::buildCounts(QWidget* host) {
    for (std::size_t i = 0; i < counts_.size(); ++i) {
        counts_[i] = new QLineEdit(host);
        // Lets eventFilter() put each key to the page before the box acts on it.
        counts_[i]->installEventFilter(this);
        spins_[i] = new QWidget(host);
        for (int a = 0; a < 2; ++a) {
            auto* arrow = new QToolButton(spins_[i]);
            arrow->setArrowType(a == 0 ? Qt::UpArrow : Qt::DownArrow);
            // Two buttons of 10 pixels stacked in a 16 by 20 holder, up at y 0 and down at y 10,
            // so a pair moves and hides as one widget.
            arrow->setGeometry(0, a * 10, 16, 10);
            spinArrows_[i][static_cast<std::size_t>(a)] = arrow;
        }
        spins_[i]->resize(16, 20);
        countLabels_[i] = new QLabel(host);
    }
    chkSpaceSpl_ = new QCheckBox(host);
    chkComma_ = new QCheckBox(QStringLiteral("ｶﾝﾏ編集"), host);
    chkZeroSpl_ = new QCheckBox(QStringLiteral("前ｾﾞﾛ詰め"), host);
    chkZeroHide_ = new QCheckBox(QStringLiteral("ｾﾞﾛ非表示"), host);
    chkFormatDate_ = new QCheckBox(QStringLiteral("日付を含める"), host);
    chkFormatTime_ = new QCheckBox(QStringLiteral("時間を含める"), host);
    countLabels_[idx(CountBox::kTextColumns)]->setText(QStringLiteral("桁数"));
    countLabels_[idx(CountBox::kIntegerDigits)]->setText(QStringLiteral("整数部桁数"));
}

// The three frames share the same top left corner and overlap; refresh() shows the one for the
// current kind.
void FormatView::buildTextPage() {
    for (int k = 0; k < 3; ++k) {
        optFormatType_[static_cast<std::size_t>(k)] = new QRadioButton(FormatKindCaption(k), this);
        optFormatType_[static_cast<std::size_t>(k)]->setGeometry(8 + 90 * k, 4, 86, 20);
        frames_[static_cast<std::size_t>(k)] = new QFrame(this);
    }
    frames_[0]->setGeometry(8, 28, px(2355), px(1155));
    frames_[1]->setGeometry(8, 28, px(4395), px(1155));
    frames_[2]->setGeometry(8, 28, px(6675), px(1515));
    buildCounts(this);
    auto place = [](QWidget* w, QFrame* frame, int x, int y, int width) {
        // buildCounts() made the control a child of the page. Moving it into the frame makes its
        // coordinates relative to the frame and lets it hide along with it.
        w->setParent(frame);
        w->setGeometry(x, y, width, 20);
    };
    QFrame* text = frames_[0];
    place(countLabels_[idx(CountBox::kTextColumns)], text, 4, 6, 40);
    place(counts_[idx(CountBox::kTextColumns)], text, 48, 6, 50);
    place(spins_[idx(CountBox::kTextColumns)], text, 98, 6, 16);
    chkSpaceSpl_->setText(QStringLiteral("空白詰めあり"));
    place(chkSpaceSpl_, text, 4, 40, 140);
    QFrame* number = frames_[1];
    countLabels_[idx(CountBox::kDecimals)]->setText(QStringLiteral("小数点以下桁数"));
    place(countLabels_[idx(CountBox::kIntegerDigits)], number, 4, 6, 80);
    place(counts_[idx(CountBox::kIntegerDigits)], number, 84, 6, 30);
    place(spins_[idx(CountBox::kIntegerDigits)], number, 114, 6, 16);
    place(countLabels_[idx(CountBox::kDecimals)], number, 140, 6, 100);
    place(counts_[idx(CountBox::kDecimals)], number, 240, 6, 24);
    place(spins_[idx(CountBox::kDecimals)], number, 264, 6, 16);
    place(chkComma_, number, 4, 40, 90);
    place(chkZeroSpl_, number, 98, 40, 90);
    place(chkZeroHide_, number, 192, 40, 90);
    QFrame* date = frames_[2];
    place(chkFormatDate_, date, 4, 2, 120);
    place(chkFormatTime_, date, 300, 2, 120);
    for (int i = 0; i < kDateCodeCount; ++i) {
        auto*& o = optFormatDate_[static_cast<std::size_t>(i)];
        o = new QRadioButton(DateFormatCaption(i), date);
        // The first four dates fill the left column and the rest start again at the top of the
        // second: index 5 lands at x 150, y 42.
        o->setGeometry(i < 4 ? 8 : 150, 24 + 18 * (i < 4 ? i : i - 4), 140, 18);
        // Date and time buttons share one parent, so automatic exclusivity would let only one of
        // them all be checked. With it off, refresh() alone decides the checks, one per group, and
        // can also clear a group entirely.
        o->setAutoExclusive(false);
    }
    for (int i = 0; i < kTimeCodeCount; ++i) {
        auto*& o = optFormatTime_[static_cast<std::size_t>(i)];
        o = new QRadioButton(TimeFormatCaption(i), date);
        o->setGeometry(304, 24 + 18 * i, 140, 18);
        o->setAutoExclusive(false);
    }
    txtFormat_ = new QPlainTextEdit(this);
    // Starts 6 pixels below the tallest frame: 28 + 101 + 6 = 135.
    txtFormat_->setGeometry(8, 28 + px(1515) + 6, px(6675), px(795));
    txtFormat_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtFormat_->setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 10));
    txtFormat_->setTabChangesFocus(true);  // a TAB would split the info string that stores the format
    txtFormat_->installEventFilter(this);
    // Laid out by hand: the tab that holds the page is kept at least this large.
    setMinimumSize(px(6675) + 16, txtFormat_->geometry().bottom() + 8);
    resize(minimumSize());
}

// Controls of different kinds are laid over each other on the same rows: text columns, integer
// digits and the date and time check boxes at y 32, decimals and the two combo boxes at y 56. This
// works because refresh() shows only one kind's controls at a time.
void FormatView::buildGridFrame() {
    buildCounts(this);
    cmbFormat_ = new QComboBox(this);
    // Items are added in kind order, since the item index is used directly as the kind, both when
    // chosen and when refreshed.
    for (int k = 0; k < 3; ++k) cmbFormat_->addItem(FormatKindCaption(k));
    cmbFormat_->setGeometry(8, 4, 80, 22);
    textGridFormat_ = new QLineEdit(this);
    textGridFormat_->setMaxLength(kMaxGridTextColumns);
    // The frame is 245 pixels wide, so the box gets 141 and ends 8 pixels short of the right edge.
    textGridFormat_->setGeometry(96, 4, px(3675) - 104, 22);
    textGridFormat_->installEventFilter(this);
    chkSpaceSpl_->setText(QStringLiteral("前空白詰め"));
    countLabels_[idx(CountBox::kDecimals)]->setText(QStringLiteral("小数部桁数"));
    const auto row = [](QWidget* w, int x, int y, int width) { w->setGeometry(x, y, width, 20); };
    row(countLabels_[idx(CountBox::kTextColumns)], 8, 32, 70);
    row(counts_[idx(CountBox::kTextColumns)], 80, 32, 40);
    row(spins_[idx(CountBox::kTextColumns)], 120, 32, 16);
    row(countLabels_[idx(CountBox::kIntegerDigits)], 8, 32, 70);
    row(counts_[idx(CountBox::kIntegerDigits)], 80, 32, 40);
    row(spins_[idx(CountBox::kIntegerDigits)], 120, 32, 16);
    row(chkFormatDate_, 8, 32, 110);
    row(chkFormatTime_, 124, 32, 110);
    row(countLabels_[idx(CountBox::kDecimals)], 8, 56, 70);
    row(counts_[idx(CountBox::kDecimals)], 80, 56, 40);
    row(spins_[idx(CountBox::kDecimals)], 120, 56, 16);
    cmbDate_ = new QComboBox(this);
    cmbTime_ = new QComboBox(this);
    for (int i = 0; i < kDateCodeCount; ++i) cmbDate_->addItem(DateFormatCaption(i));
    for (int i = 0; i < kTimeCodeCount; ++i) cmbTime_->addItem(TimeFormatCaption(i));
    cmbDate_->setGeometry(8, 56, 110, 22);
    cmbTime_->setGeometry(124, 56, 110, 22);
    row(chkSpaceSpl_, 8, 82, 100);
    row(chkComma_, 8, 82, 76);
    row(chkZeroSpl_, 86, 82, 80);
    row(chkZeroHide_, 168, 82, 76);
    resize(px(3675), px(1575));
}

// Lists what to show or hide for a kind. The dialog needs only the frame, whose children follow
// it; the grid has no frames, so its controls are listed one by one. In the dialog, kind indexes
// frames_ and must be 0 to 2.
QList<QWidget*> FormatView::kindControls(int kind) const {
    const auto count = [this](CountBox b) {
        return QList<QWidget*>{countLabels_[idx(b)], counts_[idx(b)], spins_[idx(b)]};
    };
    if (page_.variant() == FormatVariant::kTextDialog) return {frames_[static_cast<std::size_t>(kind)]};
    switch (kind) {
        case kFormatText: return count(CountBox::kTextColumns) + QList<QWidget*>{chkSpaceSpl_};
        case kFormatNumber:
            return count(CountBox::kIntegerDigits) + count(CountBox::kDecimals) +
                   QList<QWidget*>{chkComma_, chkZeroSpl_, chkZeroHide_};
        default: return {chkFormatDate_, chkFormatTime_, cmbDate_, cmbTime_};
    }
}

void FormatView::connectControls() {
    // Wraps a handler so that a full refresh follows it. One change can alter other values or
    // enabled states in the page, and the controls would otherwise show stale ones.
    const auto after = [this](auto handler) {
        return [this, handler](auto... args) {
            handler(args...);
            refresh();
        };
    };
    for (std::size_t i = 0; i < counts_.size(); ++i) {
        const auto box = static_cast<CountBox>(i);
        connect(counts_[i], &QLineEdit::textEdited, this, after([this, box](const QString& t) { page_.setCountText(box, t); }));
        connect(spinArrows_[i][0], &QToolButton::clicked, this, after([this, box](bool) { page_.spin(box, SpinArrow::kUp); }));
        connect(spinArrows_[i][1], &QToolButton::clicked, this, after([this, box](bool) { page_.spin(box, SpinArrow::kDown); }));
    }
    connect(chkSpaceSpl_, &QCheckBox::clicked, this, after([this](bool on) { page_.setBlankFill(on); }));
    connect(chkComma_, &QCheckBox::clicked, this, after([this](bool on) { page_.setComma(on); }));
    connect(chkZeroSpl_, &QCheckBox::clicked, this, after([this](bool on) { page_.setLeadingZeros(on); }));
    connect(chkZeroHide_, &QCheckBox::clicked, this, after([this](bool on) { page_.setZeroHide(on); }));
    connect(chkFormatDate_, &QCheckBox::clicked, this, after([this](bool on) { page_.setDatePart(on); }));
    connect(chkFormatTime_, &QCheckBox::clicked, this, after([this](bool on) { page_.setTimePart(on); }));
    if (txtFormat_) {
        for (int k = 0; k < 3; ++k)
            connect(optFormatType_[static_cast<std::size_t>(k)], &QRadioButton::clicked, this, after([this, k](bool) { page_.chooseKind(k); }));
        for (int i = 0; i < kDateCodeCount; ++i)
            connect(optFormatDate_[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, after([this, i](bool) { page_.chooseDate(i); }));
        for (int i = 0; i < kTimeCodeCount; ++i)
            connect(optFormatTime_[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, after([this, i](bool) { page_.chooseTime(i); }));
        // Connected without the refresh wrapper, because textChanged also fires when refresh()
        // itself fills the box, and a refresh from here would re-enter it.
        connect(txtFormat_, &QPlainTextEdit::textChanged, this, [this] { page_.formatTextChanged(txtFormat_->toPlainText()); });
    } else {
        connect(cmbFormat_, &QComboBox::activated, this, after([this](int k) { page_.chooseKind(k); }));
        connect(cmbDate_, &QComboBox::activated, this, after([this](int i) { page_.chooseDate(i); }));
        connect(cmbTime_, &QComboBox::activated, this, after([this](int i) { page_.chooseTime(i); }));
        // As with the dialog's box, this only passes the text on to the page.
        connect(textGridFormat_, &QLineEdit::textChanged, this, [this](const QString& t) { page_.formatTextChanged(t); });
    }
}

// Copies the page's values to the controls. With withBox false the format box is left alone, which
// the key handling needs while the user is typing in it.
void FormatView::refresh(bool withBox) {
    const FormatValues& v = page_.values();
    // The handlers hang on user-only signals (clicked, textEdited, activated), so setting the controls
    // here runs none of them.
    for (std::size_t i = 0; i < counts_.size(); ++i)
        if (counts_[i]->text() != page_.countText(static_cast<CountBox>(i))) counts_[i]->setText(page_.countText(static_cast<CountBox>(i)));
    chkSpaceSpl_->setChecked(v.blankFill);
    chkComma_->setChecked(v.comma);
    chkZeroSpl_->setChecked(v.leadingZeros);
    chkZeroHide_->setChecked(v.zeroHide);
    chkZeroHide_->setEnabled(v.zeroHideEnabled);
    chkFormatDate_->setChecked(v.datePart);
    chkFormatTime_->setChecked(v.timePart);
    // Visibility follows shownKind(), while the kind selector follows v.kind.
    const int shown = page_.shownKind();
    for (int k = 0; k < 3; ++k)
        for (QWidget* w : kindControls(k)) w->setVisible(k == shown);
    if (txtFormat_) {
        for (int k = 0; k < 3; ++k) optFormatType_[static_cast<std::size_t>(k)]->setChecked(v.kind == k);
        for (int i = 0; i < kDateCodeCount; ++i) {
            optFormatDate_[static_cast<std::size_t>(i)]->setChecked(v.dateChoice == i);
            optFormatDate_[static_cast<std::size_t>(i)]->setEnabled(v.dateChoicesEnabled);
        }
        for (int i = 0; i < kTimeCodeCount; ++i) {
            optFormatTime_[static_cast<std::size_t>(i)]->setChecked(v.timeChoice == i);
            optFormatTime_[static_cast<std::size_t>(i)]->setEnabled(v.timeChoicesEnabled);
        }
    } else {
        // A kind outside 0 to 2 has no item, and -1 leaves the combo box with nothing selected.
        cmbFormat_->setCurrentIndex(v.kind >= 0 && v.kind < 3 ? v.kind : -1);
        cmbDate_->setCurrentIndex(v.dateChoice);
        cmbDate_->setEnabled(v.dateChoicesEnabled);
        cmbTime_->setCurrentIndex(v.timeChoice);
        cmbTime_->setEnabled(v.timeChoicesEnabled);
    }
    // Writing only a differing text keeps the caret and selection in place and avoids a needless
    // textChanged.
    if (withBox && formatText() != page_.formatText()) setBoxText(page_.formatText());
}

QWidget* FormatView::formatBox() const {
    // Only buildTextPage() creates txtFormat_, so testing that pointer tells the layouts apart
    // here and in the methods below. The casts give both branches a common type.
    return txtFormat_ ? static_cast<QWidget*>(txtFormat_) : static_cast<QWidget*>(textGridFormat_);
}

QString FormatView::formatText() const { return txtFormat_ ? txtFormat_->toPlainText() : textGridFormat_->text(); }

// Either call fires textChanged, so the page receives the new text back through its handler.
void FormatView::setBoxText(const QString& text) {
    if (txtFormat_)
        txtFormat_->setPlainText(text);
    else
        textGridFormat_->setText(text);
}

// The page must take the format first, as refresh() reads everything from it.
void FormatView::showFormat(const QString& format) {
    page_.showFormat(format);
    refresh();
}

// Gives the selection as start and length for both kinds of box. A text cursor reports start and
// end, so a selection from 3 to 7 becomes {3, 4}.
TextSelection FormatView::formatSelection() const {
    if (txtFormat_) {
        const QTextCursor c = txtFormat_->textCursor();
        return {c.selectionStart(), c.selectionEnd() - c.selectionStart()};
    }
    // A line edit without a selection reports -1 as its start, so the caret position with length 0
    // is returned instead.
    if (textGridFormat_->hasSelectedText())
        return {textGridFormat_->selectionStart(), textGridFormat_->selectionLength()};
    return {textGridFormat_->cursorPosition(), 0};
}

// Runs before the box handles the key: returning true swallows the key, returning false lets the
// box carry it out.
bool FormatView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        for (std::size_t i = 0; i < counts_.size(); ++i) {
            if (watched != counts_[i]) continue;
            const char16_t code = keyCode(*key);
            if (code == 0) return false;  // arrows and the like move the caret
            // An accepted key goes on to the box, whose textEdited signal then delivers the new
            // text to the page.
            return !page_.countKeyPress(static_cast<CountBox>(i), static_cast<std::int16_t>(code));
        }
        if (watched == formatBox()) {
            // Delete is reported as a key-down with the current selection rather than as a
            // character, and always passes on to the box.
            if (key->key() == Qt::Key_Delete) {
                page_.formatKeyDown(kKeyCodeDelete, formatSelection());
                refresh(false);
                return false;
            }
            const char16_t code = keyCode(*key);
            if (code == 0) return false;
            // The box's text is the page's own; the key acts on it once the page has accepted it.
            page_.formatTextChanged(formatText());
            // The selection is read while the box is still unchanged, so it describes what the key
            // is about to replace.
            const bool accepted = page_.formatKeyPress(code, formatSelection());
            // The controls show the read-back; the box keeps what the user types.
            if (accepted) refresh(false);
            return !accepted;
        }
    } else if (event->type() == QEvent::KeyRelease && watched == formatBox()) {
        // Only the format box reports key releases; the event then continues to the base class and
        // is not swallowed here.
        page_.formatKeyUp();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace rpt::designer::ui
