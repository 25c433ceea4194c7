// The in-place entry's edit boxes on Qt widgets: a plain-text QTextEdit laid over the object's
// frame, placed in twips of its container, with a key filter that can drop keys and focus events
// for the entry. Lines end in CR LF towards the entry, as the engine keeps them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include <QPointer>
#include <QTextEdit>

#include "designer/core/canvas/in_place_entry.h"

namespace rpt::designer::ui {

class TextEntryBoxView final : public QTextEdit, public TextEntryBox {
    Q_OBJECT
public:
    // wraps: box 0 of a pair breaks lines at its width, box 1 does not.
    TextEntryBoxView(int twipsPerPixel, bool wraps, QWidget* parent);

    // The entry's handlers; the key handler sets the code to 0 to drop the key.
    void setHandlers(std::function<void()> gotFocus, std::function<void(char16_t&)> keyPress,
                     std::function<void()> lostFocus);

    // TextEntryBox
    QString plainText() const override;
    void setPlainText(const QString& text) override;
    TextSelection selection() const override;
    void setSelection(TextSelection selection) override;
    bool setFontFace(const QString& face) override;
    void setFontPointSize(double points) override;
    void setFontStyle(bool bold, bool italic) override;
    void setBackColor(std::int32_t rgb) override;
    void place(const TwipsRect& rect) override;
    bool isShown() const override;
    void setShown(bool shown) override;
    void setEntryEnabled(bool enabled) override;
    void raiseAndFocus() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void applyFont(const QFont& font);

    int tpp_;
    std::function<void()> gotFocus_, lostFocus_;
    std::function<void(char16_t&)> keyPress_;
};

// The boxes of the window: the page form's pair in the viewport, and a pair on each section's
// surface while the section exists.
class TextEntryBoxSet final : public TextEntryBoxes {
public:
    TextEntryBoxSet(int twipsPerPixel, QWidget* viewport);

    // Routes every box's events, present and later, to the entry (null: to nothing).
    void connectEntry(InPlaceEntry* entry);
    // The pair of a section's surface (0-based), made with the section and removed with it.
    void addSection(std::int32_t section, QWidget* surface);
    void removeSection(std::int32_t section);

    TextEntryBoxView* pageView(int pair) const { return page_[static_cast<std::size_t>(pair & 1)]; }
    TextEntryBox* pageBox(int pair) override;
    TextEntryBox* sectionBox(std::int32_t section, int pair) override;

private:
    void connectBox(TextEntryBoxView* box);

    int tpp_;
    std::array<QPointer<TextEntryBoxView>, 2> page_;
    std::map<std::int32_t, std::array<QPointer<TextEntryBoxView>, 2>> sections_;
    InPlaceEntry* entry_ = nullptr;
};

}  // namespace rpt::designer::ui
