// Typing a text, or a data field's edit format, straight onto the canvas. An edit box is laid over
// the object's frame at the zoom, in the current font, and takes the keyboard; committing it stores
// what it holds through the engine: a new text (edit state 191), the text of the text object being
// edited (192, 195) or the edit format of the data field being edited (202, 205).
//
// Every form kind has a pair of boxes: box 0 for texts that break lines (LineFeed 0 or 1), box 1
// for texts that do not (LineFeed 2 or more). A page form's pair lies in the viewport beside the
// drawing surface; each section of a section form has its own pair on its surface.
//
// Openers: BeginNewTextEntry after the text tool drew a frame; BeginObjectEntry for the selected
// text or data field (a double click). Closers: the box's focus loss, and CommitTextInput, which
// every action that must not run under an open entry calls first (false: the entry stays open and
// the action stops).
#pragma once

#include <cstdint>
#include <functional>

#include <QString>

#include "designer/core/canvas/canvas_layout.h"
#include "designer/core/formats/format_page.h"

namespace rpt::designer {

struct DesignerState;
class EngineApi;
class MessagesPort;
class BeepPort;
class ScreenPort;
class CanvasServices;
class SidePanelServices;
class ShellOperations;
class StatusDisplay;

inline const QString kFormatQuestion = QStringLiteral("フォーマットエラー  修正しますか？");
inline const QString kFormatCharactersHint = QStringLiteral("ﾌｨｰﾙﾄﾞ編集子は ＠ ＆ ＃ ０ ， ．");
inline const QString kTabInFormat = QStringLiteral("編集子にタブ文字は使用できません。");
inline const QString kNotConvertible = QStringLiteral("文字コードに変換できない文字があります。");
inline const QString kTextStoreFailed = QStringLiteral("テキストの登録に失敗しました。");
inline const QString kEntryFallbackFace = QStringLiteral("ＭＳ 明朝");
inline const QString kEntrySystemFace = QStringLiteral("System");

// One edit box. Geometry is twips of the box's container.
class TextEntryBox {
public:
    virtual ~TextEntryBox() = default;
    // The content. A Unicode text (TextCharSet 1) is exchanged with the engine in its escape form
    // (unicode_escapes.h); the entry converts it, the box holds the characters.
    virtual QString plainText() const = 0;
    virtual void setPlainText(const QString& text) = 0;
    virtual TextSelection selection() const = 0;
    virtual void setSelection(TextSelection selection) = 0;
    // False when the box has no such face (the face stays as it was).
    virtual bool setFontFace(const QString& face) = 0;
    virtual void setFontPointSize(double points) = 0;
    virtual void setFontStyle(bool bold, bool italic) = 0;
    virtual void setBackColor(std::int32_t rgb) = 0;  // red in the low byte
    virtual void place(const TwipsRect& rect) = 0;
    virtual bool isShown() const = 0;
    virtual void setShown(bool shown) = 0;
    virtual void setEntryEnabled(bool enabled) = 0;
    // Brings the box to the front of its container and gives it the keyboard focus.
    virtual void raiseAndFocus() = 0;
};

// The boxes of the window: the page form's pair, and each section's pair (0-based section). A box
// that does not exist is null.
class TextEntryBoxes {
public:
    virtual ~TextEntryBoxes() = default;
    virtual TextEntryBox* pageBox(int pair) = 0;
    virtual TextEntryBox* sectionBox(std::int32_t section, int pair) = 0;
};

// What the entry calls of the rest of the designer; a missing service skips its step.
struct InPlaceEntryServices {
    TextEntryBoxes* boxes = nullptr;
    MessagesPort* messages = nullptr;
    BeepPort* beep = nullptr;
    const ScreenPort* screen = nullptr;   // with canvas: the redraw of the changed frame
    CanvasServices* canvas = nullptr;
    SidePanelServices* panels = nullptr;  // SetObjectKind; without it the state is set directly
    ShellOperations* shell = nullptr;     // the clipboard edit tools
    StatusDisplay* status = nullptr;
    // The face of the property panel's font list at a font number; empty when there is none.
    std::function<QString(std::int32_t)> fontFace;
    // Enables the tool bars (SSActiveToolBars1) after the entry closed on its focus loss.
    std::function<void()> enableToolBars;
};

class InPlaceEntry {
public:
    InPlaceEntry(DesignerState& state, EngineApi& engine, InPlaceEntryServices services);

    // Opens an empty entry over the frame g_lngSelX for a new text (the caller has set state 191).
    void BeginNewTextEntry();
    // Opens the entry over g_lngSelX with the selected object's content: the text g_strObjectString
    // in states 192 and 195 (its escape form when TextCharSet is 1), the edit format in 202 and 205.
    // False, with a message and nothing opened, for a Unicode text whose stored form cannot be read.
    bool BeginObjectEntry();

    // Empties both boxes of the current surface (before a new text's entry opens over its frame).
    void ClearTextInputBoxes();

    // Opens the entry over the form rectangle (x1, y1)-(x2, y2): the box's content was set by the
    // caller. Steps that fail (no box, a refused face) are skipped.
    void ShowTextInputBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

    // Closes the entry and stores what it holds. True: closed, not open, or skipped once after the
    // dispatcher's refusal (g_intCommitRefused -1). False: the box stays open with its content (the
    // user will correct the format, or the text could not be stored).
    bool CommitTextInput();

    // The box the current form kind, section and LineFeed use; null when there is none.
    TextEntryBox* activeBox() const;
    // The place of the box over a form rectangle, twips of its container.
    TwipsRect boxPlace(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const;
    // The box's font size in points.
    double entryPointSize() const;

    // The boxes' events. KeyPress sets the key to 0 to drop it (8 Backspace; 3, 22, 24 copy, paste,
    // cut).
    void GotFocus();
    void KeyPress(char16_t& key);
    void LostFocus();

private:
    void hideAll();
    void setObjectKind(std::int32_t code);
    void stop(const QString& text);
    bool storeFailed(std::int32_t result);
    bool formatRefused(const QString& format);
    bool commitNewText(const QString& text);
    bool commitTextChange(const QString& text);
    bool commitDataFormat(const QString& format);
    void redrawFrame();

    DesignerState& s_;
    EngineApi& engine_;
    InPlaceEntryServices services_;
    bool committing_ = false;
};

}  // namespace rpt::designer
