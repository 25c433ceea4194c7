/*
 * Puts the in-place text entry on screen as frameless edit boxes and reports their focus changes
 * and key presses to the entry. TextEntryBoxView is one box: it translates between the widget's
 * own text positions, fonts and pixels and the CR LF text, colour numbers and twips used by the
 * entry. TextEntryBoxSet holds two such boxes for the page and two for each section, a wrapping
 * and a non-wrapping one, and connects them to whichever entry is current. Boxes added later are
 * connected as they are made, so connectEntry() and addSection() can come in either order.
 */
#include "designer/ui/canvas/text_entry_box.h"

#include <algorithm>

#include <QFocusEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPalette>
#include <QTextCursor>

#include "designer/core/common/ansi_text.h"
#include "platform/services.h"

namespace rpt::designer::ui {
namespace {

// The key code the entry's filter sees, as a key press of a classic text box reports it; 0 for a
// key that types nothing (arrows, Delete), which goes to the box unfiltered.
char16_t keyCode(const QKeyEvent* event) {
    // The shortcuts are tested before the switch because key() reports only their letter, which
    // the switch does not know.
    if (event->matches(QKeySequence::Copy)) return kKeyCopy;
    if (event->matches(QKeySequence::Paste)) return kKeyPaste;
    if (event->matches(QKeySequence::Cut)) return kKeyCut;
    switch (event->key()) {
        case Qt::Key_Backspace: return kKeyBackspace;
        case Qt::Key_Tab: return u'\t';
        case Qt::Key_Return: case Qt::Key_Enter: return u'\r';
        case Qt::Key_Escape: return 27;
        default: break;
    }
    const QString text = event->text();
    // A character outside the basic plane arrives as two UTF-16 units and so also gives 0, which
    // sends it to the box unfiltered.
    return text.size() == 1 ? text.front().unicode() : char16_t{0};
}

// The installed family a face is drawn with: its mapping, else the face itself.
QString familyOf(const QString& face) {
    const QByteArray bytes = toCp932Lenient(face);
    if (const auto family = platform::mappedFamily(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        return QString::fromStdString(*family);
    return face;
}

// Lines end in LF inside the widget and in CR LF towards the entry: positions shift by one for
// every line end before them.
qsizetype toEntryPosition(const QString& widgetText, qsizetype position) {
    // In "a\nb" the position 2, before the b, becomes 3, since one line end lies to its left.
    return position + widgetText.left(position).count(QLatin1Char('\n'));
}
qsizetype toWidgetPosition(const QString& entryText, qsizetype position) {
    // The reverse: in "a\r\nb" the position 3 becomes 2. Only whole CR LF pairs to the left are
    // counted.
    return position - entryText.left(position).count(QStringLiteral("\r\n"));
}

}  // namespace

TextEntryBoxView::TextEntryBoxView(int twipsPerPixel, bool wraps, QWidget* parent)
    : QTextEdit(parent), tpp_(std::max(twipsPerPixel, 1)) {
    setAcceptRichText(false);
    setLineWrapMode(wraps ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without the default margin the text starts at the very edge of the box, so its geometry
    // alone decides where the text stands.
    document()->setDocumentMargin(0);
    hide();
}

void TextEntryBoxView::setHandlers(std::function<void()> gotFocus, std::function<void(char16_t&)> keyPress,
                                   std::function<void()> lostFocus) {
    gotFocus_ = std::move(gotFocus);
    keyPress_ = std::move(keyPress);
    lostFocus_ = std::move(lostFocus);
}

QString TextEntryBoxView::plainText() const {
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void TextEntryBoxView::setPlainText(const QString& text) {
    QString widgetText = text;
    widgetText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QTextEdit::setPlainText(widgetText);
}

// The length is the difference of two converted positions, so a selected line end counts as two
// characters, as it does in plainText().
TextSelection TextEntryBoxView::selection() const {
    const QString text = toPlainText();
    const QTextCursor cursor = textCursor();
    const qsizetype start = toEntryPosition(text, cursor.selectionStart());
    return {start, toEntryPosition(text, cursor.selectionEnd()) - start};
}

void TextEntryBoxView::setSelection(TextSelection selection) {
    const QString text = plainText();
    const qsizetype start = std::clamp<qsizetype>(selection.start, 0, text.size());
    // The end is clamped against the clamped start, so a negative length gives an empty selection
    // and one that is too long stops at the end of the text.
    const qsizetype end = std::clamp<qsizetype>(selection.start + selection.length, start, text.size());
    QTextCursor cursor = textCursor();
    // The first call sets both anchor and position; the second keeps the anchor and moves only the
    // position, which makes the selection.
    cursor.setPosition(static_cast<int>(toWidgetPosition(text, start)));
    cursor.setPosition(static_cast<int>(toWidgetPosition(text, end)), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void TextEntryBoxView::applyFont(const QFont& font) {
    setFont(font);
    document()->setDefaultFont(font);
    // Text already typed takes the font too.
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setFont(font);
    all.mergeCharFormat(format);
    // Covers text typed from now on, which takes the format at the cursor.
    setCurrentFont(font);
}

bool TextEntryBoxView::setFontFace(const QString& face) {
    const QString family = familyOf(face);
    // An uninstalled family leaves the font as it was and tells the caller so; otherwise Qt would
    // quietly substitute another one.
    if (!QFontDatabase::hasFamily(family)) return false;
    QFont f = font();
    f.setFamilies({family});
    applyFont(f);
    return true;
}

void TextEntryBoxView::setFontPointSize(double points) {
    if (points <= 0) return;
    QFont f = font();
    f.setPointSizeF(points);
    applyFont(f);
}

void TextEntryBoxView::setFontStyle(bool bold, bool italic) {
    QFont f = font();
    f.setBold(bold);
    f.setItalic(italic);
    applyFont(f);
}

void TextEntryBoxView::setBackColor(std::int32_t rgb) {
    QPalette p = palette();
    // Red is in the lowest byte and blue in the third: 255 is pure red, and 0xFF0000 is pure blue.
    p.setColor(QPalette::Base, QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
    setPalette(p);
}

void TextEntryBoxView::place(const TwipsRect& r) {
    // The division drops fractions, so a thin box could end up with no size. At 15 twips per pixel
    // a width of 10 gives 0, which is raised to 1.
    setGeometry(r.left / tpp_, r.top / tpp_, std::max(r.width / tpp_, 1), std::max(r.height / tpp_, 1));
}

// Asks for the box's own hidden flag, not isVisible(), which would also be false while a parent
// window is hidden.
bool TextEntryBoxView::isShown() const { return !isHidden(); }
void TextEntryBoxView::setShown(bool shown) { setVisible(shown); }
void TextEntryBoxView::setEntryEnabled(bool enabled) { setEnabled(enabled); }

void TextEntryBoxView::raiseAndFocus() {
    raise();
    setFocus(Qt::OtherFocusReason);
}

void TextEntryBoxView::keyPressEvent(QKeyEvent* event) {
    char16_t code = keyCode(event);
    if (code != 0 && keyPress_) {
        // The handler gets the code by reference and swallows the key by setting it to 0; the
        // widget then never sees the press.
        keyPress_(code);
        if (code == 0) {
            event->accept();
            return;
        }
    }
    // No key closes the entry: Escape and the like end here.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TextEntryBoxView::focusInEvent(QFocusEvent* event) {
    // The base class goes first, so the handler finds the box with its own focus handling done.
    QTextEdit::focusInEvent(event);
    if (gotFocus_) gotFocus_();
}

void TextEntryBoxView::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    // The window losing activation, or a context menu, leaves the keyboard with the box.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
    if (lostFocus_) lostFocus_();
}

TextEntryBoxSet::TextEntryBoxSet(int twipsPerPixel, QWidget* viewport) : tpp_(twipsPerPixel) {
    // Box 0 wraps at its width and box 1 does not. The parent widget owns them.
    for (int pair = 0; pair < 2; ++pair) page_[static_cast<std::size_t>(pair)] = new TextEntryBoxView(tpp_, pair == 0, viewport);
}

void TextEntryBoxSet::connectBox(TextEntryBoxView* box) {
    if (!box) return;
    if (!entry_) {
        // Empty handlers are tested before each call, so a box without an entry simply goes on as
        // a plain editor.
        box->setHandlers({}, {}, {});
        return;
    }
    // The handlers keep this bare pointer, so connectEntry() must be called with null or another
    // entry before this one is destroyed.
    InPlaceEntry* entry = entry_;
    box->setHandlers([entry] { entry->GotFocus(); }, [entry](char16_t& key) { entry->KeyPress(key); },
                     [entry] { entry->LostFocus(); });
}

void TextEntryBoxSet::connectEntry(InPlaceEntry* entry) {
    entry_ = entry;
    for (auto& box : page_) connectBox(box);
    for (auto& [section, pair] : sections_)
        for (auto& box : pair) connectBox(box);
}

void TextEntryBoxSet::addSection(std::int32_t section, QWidget* surface) {
    // Adding a section twice replaces its boxes instead of leaving the old pair on the surface.
    removeSection(section);
    auto& pair = sections_[section];
    for (int i = 0; i < 2; ++i) {
        pair[static_cast<std::size_t>(i)] = new TextEntryBoxView(tpp_, i == 0, surface);
        connectBox(pair[static_cast<std::size_t>(i)]);
    }
}

void TextEntryBoxSet::removeSection(std::int32_t section) {
    const auto it = sections_.find(section);
    if (it == sections_.end()) return;
    // Deleted here because the boxes belong to their surface, which may live on after the section
    // is removed.
    for (auto& box : it->second) delete box.data();
    sections_.erase(it);
}

TextEntryBox* TextEntryBoxSet::pageBox(int pair) {
    if (pair < 0 || pair > 1) return nullptr;
    return page_[static_cast<std::size_t>(pair)].data();
}

TextEntryBox* TextEntryBoxSet::sectionBox(std::int32_t section, int pair) {
    const auto it = sections_.find(section);
    if (it == sections_.end() || pair < 0 || pair > 1) return nullptr;
    return it->second[static_cast<std::size_t>(pair)].data();
}

}  // namespace rpt::designer::ui
