/*
 * Lets a text or the edit format of a data field be typed into an entry box laid over the drawing.
 * BeginNewTextEntry or BeginObjectEntry sets the content, and ShowTextInputBox places the box over
 * the selection rectangle. KeyPress filters format characters during typing, and LostFocus calls
 * CommitTextInput, which picks the engine call by the edit state. The methods share the
 * DesignerState: its attributes choose the box and font, and the engine's info records are filled
 * from it. A commit that returns false leaves the box open with its text.
 */
#include "designer/core/canvas/in_place_entry.h"

#include <algorithm>

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/canvas/ruler_status.h"
#include "designer/core/common/ansi_text.h"
#include "designer/core/common/neighbours.h"
#include "designer/core/common/numbers.h"
#include "designer/core/common/ports.h"
#include "designer/core/common/unicode_escapes.h"
#include "designer/core/document/form_files.h"
#include "designer/core/engine/attribute_setter.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/formats/edit_format_check.h"
#include "designer/core/formats/format_sample.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/core/state/ui_helpers.h"

namespace rpt::designer {
namespace {

// A text in kNewTextState is not in the engine yet; commitNewText puts it there and moves on to
// kNewTextDone, so a later commit of the same text is a change, not a second put.
constexpr std::int32_t kNewTextState = 191, kNewTextDone = 192, kTextSelected = 195;
constexpr std::int32_t kNewDataField = 202, kDataFieldSelected = 205;
constexpr std::int32_t kWhite = 0xFFFFFF;

bool isTextState(std::int32_t state) { return state >= 190 && state <= 199; }
bool isDataState(std::int32_t state) { return state >= 200 && state <= 209; }

// The pair member a LineFeed code uses: 0 for line breaks (0 forward, 1 reverse), 1 for none.
int pairOf(std::int32_t lineFeed) { return lineFeed >= 2 ? 1 : 0; }

// Zoomed twips, a half to the even neighbour.
std::int32_t zoomed(std::int32_t zoom, std::int64_t v) {
    // The product is formed in 64 bits so that a large coordinate cannot overflow. At zoom 150,
    // 1001 gives 1501.5 and becomes 1502, while 1003 gives 1504.5 and becomes 1504.
    return roundHalfEvenOr(static_cast<double>(static_cast<std::int64_t>(zoom) * v) / 100.0, 0);
}

}  // namespace

InPlaceEntry::InPlaceEntry(DesignerState& state, EngineApi& engine, InPlaceEntryServices services)
    : s_(state), engine_(engine), services_(std::move(services)) {}

// The box is looked up again on each call from the current LineFeed, form kind and page, so
// changing one of these makes later calls work on another box. g_lngCurPage counts from 1, the
// section index from 0. The result can be null and must be tested.
TextEntryBox* InPlaceEntry::activeBox() const {
    if (!services_.boxes) return nullptr;
    const int pair = pairOf(s_.g_lngTextAttr.LineFeed);
    if (s_.g_lngStaticForm == 1) return services_.boxes->pageBox(pair);
    return services_.boxes->sectionBox(s_.g_lngCurPage - 1, pair);
}

TwipsRect InPlaceEntry::boxPlace(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const {
    const std::int32_t zoom = s_.g_lngZoom;
    TwipsRect r;
    // On a static form the margin is zoomed together with the coordinate, while the view offset is
    // subtracted unscaled afterwards. With zoom 200, x1 100, margin 50 and view left 120, left is
    // 300 - 120 = 180.
    if (s_.g_lngStaticForm == 1) {
        r.left = zoomed(zoom, std::int64_t{x1} + s_.g_lngPaperAttr.DrawMarginX) - s_.g_lngViewLeft;
        r.top = zoomed(zoom, std::int64_t{y1} + s_.g_lngPaperAttr.DrawMarginY) - s_.g_lngViewTop;
    } else {
        r.left = zoomed(zoom, x1);
        r.top = zoomed(zoom, y1);
    }
    r.width = zoomed(zoom, std::int64_t{x2} - x1);
    r.height = zoomed(zoom, std::int64_t{y2} - y1);
    return r;
}

// FontSize counts tenths of a point: 105 gives 10.5 points at zoom 100 and 21 at zoom 200.
double InPlaceEntry::entryPointSize() const {
    return static_cast<double>(s_.g_lngTextAttr.FontSize) * s_.g_lngZoom / 1000.0;
}

// Hides page boxes and section boxes alike, whatever the form kind is, so that a box shown before
// LineFeed or the form kind changed does not stay visible beside the new one.
void InPlaceEntry::hideAll() {
    if (!services_.boxes) return;
    for (int pair = 0; pair < 2; ++pair) {
        if (TextEntryBox* box = services_.boxes->pageBox(pair)) box->setShown(false);
        if (TextEntryBox* box = services_.boxes->sectionBox(s_.g_lngCurPage - 1, pair)) box->setShown(false);
    }
}

void InPlaceEntry::setObjectKind(std::int32_t code) { SetObjectKind(services_.panels, s_, code); }

void InPlaceEntry::stop(const QString& text) {
    if (services_.messages) services_.messages->show({text, kMessageTitle, MessageIcon::Critical, MessageButtons::Ok});
}

bool InPlaceEntry::storeFailed(std::int32_t result) {
    stop(engineFailureText(kTextStoreFailed, result));
    return false;
}

void InPlaceEntry::ClearTextInputBoxes() {
    if (!services_.boxes) return;
    for (int pair = 0; pair < 2; ++pair) {
        TextEntryBox* box = s_.g_lngStaticForm == 1 ? services_.boxes->pageBox(pair)
                                                    : services_.boxes->sectionBox(s_.g_lngCurPage - 1, pair);
        if (box) box->setPlainText(QString());
    }
}

void InPlaceEntry::BeginNewTextEntry() {
    if (s_.g_lngReportPrintMode != 0) return;
    if (TextEntryBox* box = activeBox()) box->setPlainText(QString());
    // g_lngSelX holds x, y, width and height, whereas ShowTextInputBox wants two corners: 100,
    // 200, 300, 50 becomes 100, 200, 400, 250.
    const auto& f = s_.g_lngSelX;
    ShowTextInputBox(f[0], f[1], f[0] + f[2], f[1] + f[3]);
}

// Opens the object's present content for editing. It returns false in print mode, in a state other
// than the four handled here, and when the escaped text cannot be decoded; the box is then left
// untouched.
bool InPlaceEntry::BeginObjectEntry() {
    if (s_.g_lngReportPrintMode != 0) return false;
    const std::int32_t state = s_.g_lngEditState;
    QString content = TrimBlanks(s_.g_strObjectString);
    if (state == kNewTextDone || state == kTextSelected) {
        // With a character set other than 0 the object string is held in escaped form, so it is
        // decoded for the user here and escaped again by storedForm on commit.
        if (s_.TextCharSet != 0) {
            const std::optional<QString> text = UnescapeUnicodeText(content);
            if (!text) {
                stop(kNotConvertible);
                return false;
            }
            content = *text;
        }
    } else if (state != kNewDataField && state != kDataFieldSelected) {
        return false;
    }
    if (TextEntryBox* box = activeBox()) box->setPlainText(content);
    const auto& f = s_.g_lngSelX;
    ShowTextInputBox(f[0], f[1], f[0] + f[2], f[1] + f[3]);
    return true;
}

void InPlaceEntry::ShowTextInputBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    hideAll();
    if (TextEntryBox* box = activeBox()) {
        box->setFontPointSize(entryPointSize());
        const QString face = services_.fontFace ? services_.fontFace(s_.g_lngTextAttr.FontNo) : QString();
        // Tries the object's own face, then the fallback face, then the system face, going on only
        // when the one before was not accepted.
        if (face.isEmpty() || !box->setFontFace(face))
            if (!box->setFontFace(kEntryFallbackFace)) box->setFontFace(kEntrySystemFace);
        box->setFontStyle(s_.g_lngTextAttr.FontBold == 1, s_.g_lngTextAttr.FontItalic == 1);
        box->place(boxPlace(x1, y1, x2, y2));
        box->setShown(true);
        box->setEntryEnabled(true);
        box->raiseAndFocus();
        // A Unicode text keeps the selection the box has.
        if (!(isTextState(s_.g_lngEditState) && s_.TextCharSet == 1)) box->setSelection({0, box->plainText().size()});
    }
    if (isDataState(s_.g_lngEditState) && services_.status)
        services_.status->setStatusPanel(kFormNamePanel, kFormatCharactersHint);
    if (TextEntryBox* box = activeBox()) box->setBackColor(kWhite);
}

void InPlaceEntry::GotFocus() {
    if (services_.shell) services_.shell->m_subActiveToolbarEnable(false);
}

void InPlaceEntry::LostFocus() {
    // A refused commit leaves the toolbar disabled, since the entry is still open.
    if (!CommitTextInput()) return;
    if (services_.shell) services_.shell->m_subActiveToolbarEnable(true);
    if (services_.enableToolBars) services_.enableToolBars();
}

// Judges the text as it would be after the key, not the key alone: in ##0 with the second
// character selected, a comma gives #,0. A key that would break the format is replaced by 0 in the
// caller's variable. Keys typed into a text are not filtered.
void InPlaceEntry::KeyPress(char16_t& key) {
    if (key == kKeyBackspace || !isDataState(s_.g_lngEditState)) return;
    if (key == kKeyCopy || key == kKeyPaste || key == kKeyCut) return;
    const TextEntryBox* box = activeBox();
    if (!box) return;
    const QString text = box->plainText();
    TextSelection sel = box->selection();
    // The start is limited first because the permitted length depends on it.
    sel.start = std::clamp<qsizetype>(sel.start, 0, text.size());
    sel.length = std::clamp<qsizetype>(sel.length, 0, text.size() - sel.start);
    const QString predicted = text.left(sel.start) + QChar(key) + text.mid(sel.start + sel.length);
    // A TAB or NUL would shift the items of the info string the format is stored in.
    if (BreaksInfoString(predicted) || !CheckEditFormat(predicted)) {
        if (services_.beep) services_.beep->beep();
        key = 0;
    }
}

// True means that the commit must stop and the box stay open. A format that would break the info
// string is refused outright; one that fails the checks is left to the user, where Yes returns to
// editing and another answer lets it be stored. Without a message service it is accepted.
bool InPlaceEntry::formatRefused(const QString& format) {
    if (BreaksInfoString(format)) {
        stop(kTabInFormat);
        return true;
    }
    // A pasted format has not passed the key filter; the blanks around it are not stored.
    const QString stored = TrimBlanks(format);
    if (CheckEditFormat(stored) && CheckFormatWithSample(stored)) return false;
    if (!services_.messages) return false;
    const MessageAnswer answer =
        services_.messages->show({kFormatQuestion, kMessageTitle, MessageIcon::None, MessageButtons::YesNo});
    return answer == MessageAnswer::Yes;
}

bool InPlaceEntry::CommitTextInput() {
    // The flag is good for one call: it is reset and the commit skipped, with the box left as it
    // is.
    if (s_.g_intCommitRefused == -1) {
        s_.g_intCommitRefused = 0;
        return true;
    }
    // The question's message loop may deliver the box's focus loss: that commit leaves the decision
    // to the one that asks.
    if (committing_) return false;
    TextEntryBox* box = activeBox();
    if (!box || !box->isShown()) return true;
    committing_ = true;
    // Clears the flag on the early returns too; if it stayed set, later commits would return false
    // without storing.
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{committing_};

    const std::int32_t state = s_.g_lngEditState;
    const QString plain = box->plainText();
    if ((state == kNewDataField || state == kDataFieldSelected) && formatRefused(plain)) return false;

    const QString trimmed = TrimBlanks(plain);
    if (trimmed.isEmpty()) {
        // Nothing to store: a new text is not created, an object keeps its text.
        if (state == kNewTextState) setObjectKind(kNewTextDone);
        box->setShown(false);
        return true;
    }
    bool stored = true;
    switch (state) {
        case kNewTextState: stored = commitNewText(trimmed); break;
        case kNewTextDone: case kTextSelected: stored = commitTextChange(trimmed); break;
        case kNewDataField: case kDataFieldSelected: stored = commitDataFormat(trimmed); break;
        default: break;
    }
    if (!stored) return false;
    box->setShown(false);
    return true;
}

namespace {

// The text as the engine stores it: the escape form of a Unicode text, else the text, which must
// then have a CP932 form.
std::optional<QString> storedForm(const DesignerState& s, const QString& text) {
    if (s.TextCharSet != 0) return EscapeUnicodeText(text);
    if (!toCp932Lossless(text)) return std::nullopt;
    return text;
}

}  // namespace

bool InPlaceEntry::commitNewText(const QString& text) {
    const std::optional<QString> stored = storedForm(s_, text);
    if (!stored) {
        stop(kNotConvertible);
        return false;
    }
    // The length is that of the stored form, escapes included, and is set before GetTextInfo fills
    // the record passed to the engine.
    s_.g_lngTextLength = LenAnsi(*stored);
    ResetEffectAttributes(s_);
    GetTextInfo(s_, s_.g_udtTextInfo);
    const std::int32_t result = engine_.textPut(s_.g_udtTextInfo, s_.g_udtEffectInfo, *stored);
    if (result != 0) return storeFailed(result);
    s_.g_strObjectString = *stored;
    setObjectKind(kNewTextDone);
    redrawFrame();
    return true;
}

bool InPlaceEntry::commitTextChange(const QString& text) {
    const std::optional<QString> stored = storedForm(s_, text);
    if (!stored) {
        stop(kNotConvertible);
        return false;
    }
    s_.g_lngTextLength = LenAnsi(*stored);
    GetTextInfo(s_, s_.g_udtTextInfo);
    const std::int32_t result = engine_.textChange2(s_.g_udtTextInfo, s_.g_udtEffectInfo, *stored);
    if (result != 0) return storeFailed(result);
    // Updated only once the engine has accepted the change, so after a failure the string still
    // matches the stored object.
    s_.g_strObjectString = *stored;
    s_.g_lngModified = 1;
    redrawFrame();
    return true;
}

bool InPlaceEntry::commitDataFormat(const QString& format) {
    if (!toCp932Lossless(format)) {
        stop(kNotConvertible);
        return false;
    }
    // DataFieldInfoString works from the state, so the new format has to be put there before the
    // engine is asked; the old one is kept to restore it if the engine refuses. The length set
    // below is that of the whole info string, not of the format alone.
    const QString previous = s_.g_strObjectString;
    s_.g_strObjectString = format;
    const QString info = DataFieldInfoString(s_);
    s_.g_lngTextLength = LenAnsi(info);
    GetDataInfo(s_, s_.g_udtDataInfo);
    const std::int32_t result = engine_.dataChange2(s_.g_udtDataInfo, s_.g_udtEffectInfo, info);
    if (result != 0) {
        s_.g_strObjectString = previous;
        return storeFailed(result);
    }
    s_.g_lngModified = 1;
    redrawFrame();
    return true;
}

void InPlaceEntry::redrawFrame() {
    ClearDirtyRect(s_);
    AddDirtyRect(s_, s_.g_lngSelX[0], s_.g_lngSelX[1], s_.g_lngSelX[2], s_.g_lngSelX[3]);
    if (services_.screen && services_.canvas) RedrawDirtyRect(s_, engine_, *services_.screen, *services_.canvas);
}

}  // namespace rpt::designer
