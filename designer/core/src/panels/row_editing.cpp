/*
 * Carries edits made in the property rows into the designer state and on to the selected objects.
 * List and Bool rows take effect at once: the value is stored and then sent with an attribute code
 * through ChangeSelectedAttributes. Number rows need two steps, in which OpenNumberRow marks a row
 * as pending and CommitNumberRow or g_blnfunCheckTxtProp clears the mark and applies the text, so
 * one edit is not applied twice. The back mode of a selected image goes to the engine inside its
 * info string instead. Services may be null, and the step that needs a missing one is skipped.
 */
#include "designer/core/panels/row_editing.h"

#include <array>

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/common/neighbours.h"
#include "designer/core/common/numbers.h"
#include "designer/core/common/ports.h"
#include "designer/core/common/units.h"
#include "designer/core/engine/attribute_setter.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/panels/property_rows.h"
#include "designer/core/state/designer_state.h"
#include "model/records.h"

namespace rpt::designer {
namespace {

// Attribute codes the rows send.
constexpr std::int32_t kCodeLineWidth = 4, kCodeLineStyle = 5, kCodeBackMode = 8, kCodeArcKind = 10;
constexpr std::int32_t kCodePolygonKind = 12, kCodePolygonClosed = 13, kCodeTextPlace = 21, kCodeWidthRatio = 22;
constexpr std::int32_t kCodeFontNo = 23, kCodeFontSize = 26, kCodeBold = 29, kCodeItalic = 30, kCodeKeyword = 58;
// Number rows 0 to 7 send this code plus the row, so Top sends 51 and Y2 sends 57. The range ends
// just before kCodeKeyword.
constexpr std::int32_t kCodeLeft = 50;

// Must equal the constant of the same name in property_rows.cpp, which decodes the widths written
// here.
constexpr std::int32_t kMillimetreWidthBase = 65536;
constexpr std::int32_t kImageType = 12;

const QString kOverflowText = QStringLiteral("オーバーフローしました。");
const QString kImageStoreFailed = QStringLiteral("イメージ情報の更新に失敗しました。");

bool between(std::int32_t v, std::int32_t from, std::int32_t to) { return v >= from && v <= to; }
bool lineState(const DesignerState& s) { return between(s.g_lngEditState, 140, 149); }
bool imageSelected(const DesignerState& s) { return s.g_lngEditState == 122 || s.g_lngEditState == 125; }
// Blocks the List and Bool rows. The number rows test only the read-only flag.
bool rowsInert(const DesignerState& s) { return s.g_lngReadOnly != 0 || s.g_intToolSuppress == -1; }

// Callers write the state first, so the panels see the new value in both the state and the
// arguments.
void apply(const RowEditServices& services, std::int32_t code, std::int32_t value) {
    if (services.panels) services.panels->ChangeSelectedAttributes(code, value);
}

// The line pair the line rows write: a line object's own while a line tool or line is current.
std::int32_t& lineStyleGlobal(DesignerState& s) { return lineState(s) ? s.gLineStyle : s.LStyle; }
std::int32_t& lineWidthGlobal(DesignerState& s) { return lineState(s) ? s.gLineWidth : s.Lwidth; }

// The line style of a List 5 entry by its text; nullopt for a text the row does not have.
std::optional<std::int32_t> lineStyleOf(const QString& text) {
    // The position in this array is the style code, which differs from the order in the list:
    // solid is code 0 here but entry 5 there. Matching by text avoids converting the entry number.
    static const std::array<QString, 6> names{QStringLiteral("実線"), QStringLiteral("破線"), QStringLiteral("点線"),
                                              QStringLiteral("一点鎖線"), QStringLiteral("二点鎖線"),
                                              QStringLiteral("なし")};
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == text) return static_cast<std::int32_t>(i);
    return std::nullopt;
}

void redrawCanvas(DesignerState& s, const RowEditServices& services) {
    // The dirty rectangle and the engine's clip go first, so that the full redraw is not confined
    // to an area left from a partial one.
    ClearDirtyRect(s);
    if (services.engine) ClearEngineClip(*services.engine);
    if (services.canvas) services.canvas->RedrawCanvas();
}

// The refusal as the handlers report a failed conversion: their name, then the error's text.
void refuseNumber(const RowEditServices& services, const QString& handler) {
    if (services.messages)
        services.messages->show({handler + kOverflowText, kMessageTitle, MessageIcon::Critical, MessageButtons::Ok});
}

// Even rows (Left, Width, X1, X2) are limited by the horizontal extent and odd rows by the
// vertical one.
std::int32_t extentFor(const DesignerState& s, int row) { return s.g_lngDrawExtent[row % 2 == 0 ? 0 : 1]; }

// Refused makes CommitNumberRow return without redrawing, while Unchanged still redraws.
enum class NumberCommit { Unchanged, Applied, Refused };

// Commits a typed value of row 0..7.
NumberCommit applyNumber(DesignerState& s, const RowEditServices& services, NumberRowBoxes& boxes, int row, double typed,
                 const QString& handler) {
    // A reference into the state, so the assignment further down stores the new value.
    std::int32_t& current = NumberRowValue(s, row);
    // Compares the number as typed, before rounding. With 100 stored, typing 100.4 counts as a
    // change and sends 100 again.
    if (typed == static_cast<double>(current)) return NumberCommit::Unchanged;
    const std::optional<std::int32_t> value = NumberRowEntry(s, row, typed);
    // Only a number that cannot be converted is refused; one outside the extent has already been
    // clamped. The box goes back to the stored value.
    if (!value) {
        refuseNumber(services, handler);
        boxes.setText(row, QString::number(current));
        return NumberCommit::Refused;
    }
    current = *value;
    boxes.setText(row, QString::number(*value));
    apply(services, kCodeLeft + row, *value);
    return NumberCommit::Applied;
}

}  // namespace

// Returns the captions the caller has to write. Only the line style and width rows return any; the
// other rows give an empty list, as does input that is ignored.
std::vector<RowCaptionWrite> CommitListRow(DesignerState& s, const RowEditServices& services, int row, int entry,
                                      const QString& entryText) {
    if (rowsInert(s) || entry < 0) return {};
    TextAttributes& t = s.g_lngTextAttr;
    switch (row) {
    case 0:
        t.FontNo = entry;
        apply(services, kCodeFontNo, t.FontNo);
        return {};
    case 1: {
        // Sizes are stored in tenths, so "10.5" becomes 105. A text whose number cannot be
        // converted leaves the size untouched.
        const auto size = roundHalfEven(Val(entryText) * 10);
        if (!size) return {};
        t.FontSize = *size;
        apply(services, kCodeFontSize, t.FontSize);
        return {};
    }
    case 2: {
        const auto ratio = roundHalfEven(Val(entryText));
        if (!ratio) return {};
        t.YokoBai = *ratio;
        apply(services, kCodeWidthRatio, t.YokoBai);
        return {};
    }
    case 3:
        if (entry > 3) return {};
        t.TextPlace = entry;
        apply(services, kCodeTextPlace, t.TextPlace);
        return {};
    case 4: {
        if (entry > 1) return {};
        // Kept because StoreImageBackMode must put the old mode back if the engine refuses the
        // change.
        const std::int32_t previous = s.BackMode;
        // Entry 0 is stored as 1 and entry 1 as 2, matching how listValue reads the mode.
        s.BackMode = entry == 0 ? 1 : 2;
        if (imageSelected(s))
            StoreImageBackMode(s, services, previous);
        else
            apply(services, kCodeBackMode, s.BackMode);
        return {};
    }
    case 5: {
        const auto style = lineStyleOf(entryText);
        if (!style) return {};
        lineStyleGlobal(s) = *style;
        apply(services, kCodeLineStyle, *style);
        return {{5, entryText}};
    }
    case 6: {
        const auto width = roundHalfEven(Val(entryText));
        if (!width) return {};
        lineWidthGlobal(s) = *width;
        apply(services, kCodeLineWidth, *width);
        // Pixels and millimetres share one stored width, so filling one row blanks the other.
        return {{6, QString::number(*width)}, {7, QString()}};
    }
    case 7: {
        // Through a decimal text, so that the entry 0.35 gives exactly 35 hundredths.
        const double hundredths = Val(ShortestDecimal(Val(entryText) * 100));
        // Adding the base marks the width as millimetres: 0.35 gives 35 and is stored as 65571.
        // The caption below subtracts it again and shows 0.35.
        const auto width = roundHalfEven(hundredths + kMillimetreWidthBase);
        if (!width) return {};
        lineWidthGlobal(s) = *width;
        apply(services, kCodeLineWidth, *width);
        return {{7, ShortestDecimal((*width - kMillimetreWidthBase) / 100.0)}, {6, QString()}};
    }
    case 8:
        if (entry > 2) return {};
        // The arc kind is stored from 1 to 3, unlike the polygon kind and outline below, which
        // keep the entry number as it is.
        s.ArcMode = entry + 1;
        apply(services, kCodeArcKind, s.ArcMode);
        return {};
    case 9:
        if (entry > 1) return {};
        s.g_lngPolygonKind = entry;
        apply(services, kCodePolygonKind, s.g_lngPolygonKind);
        return {};
    case 10:
        if (entry > 1) return {};
        s.g_lngPolygonClosed = entry;
        apply(services, kCodePolygonClosed, s.g_lngPolygonClosed);
        return {};
    default:
        return {};
    }
}

namespace {

// Writes Bool row `row` as on (true) or off and applies it.
void setBoolRow(DesignerState& s, const RowEditServices& services, int row, bool on) {
    const std::int32_t value = on ? 1 : 0;
    switch (row) {
    case 0:
        s.g_lngTextAttr.FontItalic = value;
        apply(services, kCodeItalic, value);
        break;
    case 1:
        s.g_lngTextAttr.FontBold = value;
        apply(services, kCodeBold, value);
        break;
    case 2:
        // The flag is held as the text "0" or "1", while the panels receive the number.
        s.g_strKeywordFlag = QString::number(value);
        apply(services, kCodeKeyword, value);
        break;
    default:
        break;
    }
}

}  // namespace

void CommitBoolRow(DesignerState& s, const RowEditServices& services, int row, int entry) {
    if (rowsInert(s) || entry < 0 || entry > 1) return;
    // The list has True first, so entry 0 means on.
    setBoolRow(s, services, row, entry == 0);
}

// Derives the new value from the stored one rather than from a list entry, and then refreshes the
// parameter window, which CommitBoolRow does not do. An unknown row returns before the refresh.
void ToggleBoolRow(DesignerState& s, const RowEditServices& services, int row) {
    if (rowsInert(s)) return;
    switch (row) {
    case 0: setBoolRow(s, services, row, s.g_lngTextAttr.FontItalic == 0); break;
    case 1: setBoolRow(s, services, row, s.g_lngTextAttr.FontBold == 0); break;
    case 2: setBoolRow(s, services, row, s.g_strKeywordFlag == QStringLiteral("0")); break;
    default: return;
    }
    if (services.panels) services.panels->g_subSetParamWindow();
}

// Joins four items with TABs: field name, back mode, resolution and source. readImage in
// selection_reader.cpp reads the last three back by position, so the order must not change.
QString ImageInfoString(const DesignerState& s) {
    const QChar tab = QLatin1Char('\t');
    const QString source = s.g_lngBigFixed == 1 ? s.g_strImageFile : s.g_strQuery;
    return s.g_strFieldName + tab + QString::number(s.BackMode) + tab + QString::number(s.g_lngImageDpi) + tab +
           source.trimmed();
}

// The caller must have put the new mode in s.BackMode already, because ImageInfoString takes it
// from there.
void StoreImageBackMode(DesignerState& s, const RowEditServices& services, std::int32_t previousBackMode) {
    if (!services.engine) return;
    s.g_lngBigType = kImageType;
    s.g_lngModified = 1;
    // Copied before the call, since ShowObjectProperties may reload the selection box after a
    // failure. The redraw at the end then still covers the box that was sent.
    const TwipsBox box{s.g_lngSelX[0], s.g_lngSelX[1], s.g_lngSelX[2], s.g_lngSelX[3]};
    std::int32_t length = 0;
    const std::int32_t stored =
        services.engine->bigChange2(box, s.g_lngBigFixed, kImageType, length, s.g_lngFieldNo, ImageInfoString(s));
    // A negative result means the engine did not store the string, so the length it would have
    // reported is not taken over.
    if (stored >= 0) {
        s.g_lngTextLength = length;
    } else {
        // The object kept its own mode: the attributes follow it again.
        s.BackMode = previousBackMode;
        if (services.panels) services.panels->ShowObjectProperties(rpt::model::kKindBig);
        if (services.messages)
            services.messages->show({kImageStoreFailed, kMessageTitle, MessageIcon::Critical, MessageButtons::Ok});
    }
    AddDirtyRect(s, box.x, box.y, box.width, box.height);
    if (services.screen && services.canvas) RedrawDirtyRect(s, *services.engine, *services.screen, *services.canvas);
}

// Number rows ---------------------------------------------------------------------------------------

std::int32_t& NumberRowValue(DesignerState& s, int row) {
    switch (row) {
    case 4: return s.g_lngArcRelX1;
    case 5: return s.g_lngArcRelY1;
    case 6: return s.g_lngArcRelX2;
    case 7: return s.g_lngArcRelY2;
    // Rows 0 to 3 are the box values. Any other row falls back to element 0, which keeps the index
    // in range.
    default: return s.g_lngSelX[static_cast<std::size_t>(row < 0 || row > 3 ? 0 : row)];
    }
}

// Rounds halves to even and then clamps to the drawing extent. With an extent of 10000, 12000
// becomes 10000 and -50 becomes 0, but for the width of a selected line -50 is kept. Empty only
// when the number does not convert.
std::optional<std::int32_t> NumberRowEntry(const DesignerState& s, int row, double typed) {
    const std::optional<std::int32_t> rounded = roundHalfEven(typed);
    if (!rounded) return std::nullopt;
    const std::int32_t extent = extentFor(s, row);
    std::int32_t lower = 0;
    // A height drawn upward (states 20..29), and a selected line's extents, which are signed.
    if ((row == 3 && between(s.g_lngEditState, 20, 29)) || ((row == 2 || row == 3) && lineState(s)))
        lower = -extent;
    std::int32_t value = *rounded;
    if (value < lower) value = lower;
    if (value > extent) value = extent;
    return value;
}

void OpenNumberRow(DesignerState& s, const RowEditServices& services, int row) {
    if (s.g_lngReadOnly != 0 || row < 0 || row >= kNumberRowCount) return;
    // Any value but -1 means pending; the row number itself is stored as the mark.
    s.g_intPropNumPending[static_cast<std::size_t>(row)] = static_cast<std::int16_t>(row);
    s.g_intPropNumEditing = -1;
    if (services.toolbarEdit) services.toolbarEdit(false);
}

void CommitNumberRow(DesignerState& s, const RowEditServices& services, NumberRowBoxes& boxes, int row) {
    if (s.g_lngReadOnly != 0 || row < 0 || row >= kNumberRowCount) return;
    // The editing flag and the toolbar are restored before the returns below, so a blank, already
    // committed or refused cell does not leave the toolbar switched off.
    s.g_intPropNumEditing = 0;
    if (services.toolbarEdit) services.toolbarEdit(true);
    const QString text = boxes.text(row);
    // With several objects selected the cells start blank, and a blank one must not be applied to
    // them as a number.
    if (between(s.g_lngEditState, 210, 219) && text.trimmed().isEmpty()) return;  // stays pending
    std::int16_t& pending = s.g_intPropNumPending[static_cast<std::size_t>(row)];
    // Either the row was not opened or g_blnfunCheckTxtProp has already applied it.
    if (pending == -1) return;
    pending = -1;

    const double typed = Val(text);
    const QString handler = QStringLiteral("txtPropNum_LostFocus Error ");
    if (row != kSectionHeightRow) {
        if (applyNumber(s, services, boxes, row, typed, handler) == NumberCommit::Refused) return;
    } else {
        // The height is typed in millimetres and converted by way of whole hundredths: 25.4 gives
        // 2540, which is 1440 twips.
        const std::optional<std::int32_t> hundredths = roundHalfEven(typed * 100);
        if (!hundredths) {
            refuseNumber(services, handler);
            boxes.setText(row, SectionHeightText(s.LabelSize1));
            return;
        }
        std::int32_t height = clampToInt32(static_cast<std::int64_t>(HundredthMmToTwips(*hundredths)));
        // An unchanged height skips the clamping and the new text, but the canvas is still redrawn
        // at the end.
        if (height != s.LabelSize1) {
            if (height > s.g_lngPaperAttr.DrawHeight) height = s.g_lngPaperAttr.DrawHeight;
            if (height < 0) height = 0;
            s.LabelSize1 = height;
            boxes.setText(row, SectionHeightText(height));
            // The current page counts from 1 and the section index passed here from 0.
            if (services.canvas) services.canvas->g_subSpltSetSectionHeight(s.g_lngCurPage - 1, height);
        }
    }
    redrawCanvas(s, services);
}

// Applies a number still being typed without waiting for its box to lose focus. It acts for states
// 210 to 219, or outside 10 to 19 while g_intTextRowEdit is set. The result is true on every path,
// even after a refused number.
bool g_blnfunCheckTxtProp(DesignerState& s, const RowEditServices& services, NumberRowBoxes& boxes) {
    const std::int32_t state = s.g_lngEditState;
    const bool commit = between(state, 210, 219) || (!between(state, 10, 19) && s.g_intTextRowEdit != 0);
    if (!commit) return true;
    // Covers rows 0 to 7 and handles only the first pending one per call. The section height is
    // left to CommitNumberRow.
    for (int row = 0; row < kSectionHeightRow; ++row) {
        std::int16_t& pending = s.g_intPropNumPending[static_cast<std::size_t>(row)];
        if (pending == -1) continue;
        // Cleared before the text is read, so a later CommitNumberRow for this row stops early. An
        // empty box therefore drops the edit.
        pending = -1;
        const QString text = boxes.text(row);
        if (text.isEmpty()) return true;
        const NumberCommit done = applyNumber(s, services, boxes, row, Val(text), QStringLiteral("g_blnfunCheckTxtProp "));
        // Only a changed Left or Top redraws the canvas from here.
        if (done == NumberCommit::Applied && row <= 1 && services.canvas) services.canvas->RedrawCanvas();
        return true;
    }
    return true;
}

}  // namespace rpt::designer
