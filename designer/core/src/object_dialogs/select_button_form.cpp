/*
 * Runs the select button dialog: load turns stored attribute codes into option indexes, the click
 * and spin methods change the controls, and ApplySelectButton turns them back into codes and calls
 * the engine. exists_ decides whether an apply changes the object or puts a new one; it starts
 * from the edit state and becomes true after a successful apply, so a second apply changes what
 * the first one made. Missing choices are refused before the state is written. The engine records
 * are filled from the shared designer state, so name, length and field number are set there first.
 */
#include "designer/core/object_dialogs/select_button_form.h"

#include <algorithm>

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/common/ansi_text.h"
#include "designer/core/common/neighbours.h"
#include "designer/core/common/ports.h"
#include "designer/core/engine/attribute_setter.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/object_dialogs/text_form.h"  // kTextApplyFailed
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

namespace {

constexpr std::int32_t kNewSelectButtonCode = 21;
constexpr int kFirstFrameStyle = 7;  // styles 7..9 are frames drawn with the line width

// The option of a stored code, or `none` for a code outside the group.
int optionOf(std::int32_t code, std::int32_t base, int count, int none) {
    // Codes run consecutively from the base: with a count of 3, base + 2 gives index 2, while base
    // + 3 and base - 1 give `none`.
    const std::int32_t index = code - base;
    return index >= 0 && index < count ? static_cast<int>(index) : none;
}

bool endsInOne(const QString& name) { return name.endsWith(QStringLiteral("_1")); }

}  // namespace

SelectButtonForm::SelectButtonForm(DesignerState& state, SelectButtonServices services)
    : s_(state), services_(std::move(services)) {}

void SelectButtonForm::load() {
    const SelectButtonAttributes& a = s_.g_lngSelectButtonAttr;
    c_ = SelectButtonControls{};
    c_.maximumShown = endsInOne(s_.g_strFieldName);
    c_.lblSelMaxShown = c_.maximumShown;
    // The base is one lower here, so that styles count from 1 and 0 means no style: code
    // kSelectCodeBase opens as option 1, and ApplySelectButton takes off the same one when it
    // stores the style.
    c_.style = optionOf(a.Style, kSelectCodeBase - 1, kSelectStyleCount + 1, 0);
    c_.size = optionOf(a.Size, kSelectCodeBase, kSelectSizeCount, -1);
    c_.lineWidth = optionOf(a.LineWidth, kSelectCodeBase, kSelectLineWidthCount, -1);
    c_.hpos = optionOf(a.HPos, kSelectCodeBase, kSelectPlaceCount, -1);
    c_.vpos = optionOf(a.VPos, kSelectCodeBase, kSelectPlaceCount, -1);
    // A stored maximum outside 1..99 opens as the nearest the spin can show.
    c_.maxSelect = a.MaxSelect == 0 ? 0 : std::clamp(a.MaxSelect, 1, kMaxSelectLimit);
    c_.optionType = c_.maxSelect != 0;
    c_.lblSelMax = c_.maxSelect != 0 ? QString::number(c_.maxSelect) : QString();
    c_.spinEnabled = c_.maxSelect != 0;
    c_.lineWidthEnabled = c_.style >= kFirstFrameStyle;
    exists_ = s_.g_lngEditState != 201;
}

void SelectButtonForm::clickStyle(int option) {
    if (option < 1 || option > kSelectStyleCount) return;
    c_.style = option;
    c_.lineWidthEnabled = option >= kFirstFrameStyle;
}

void SelectButtonForm::clickSize(int option) {
    if (option >= 0 && option < kSelectSizeCount) c_.size = option;
}

void SelectButtonForm::chooseLineWidth(int index) {
    if (index >= -1 && index < kSelectLineWidthCount) c_.lineWidth = index;
}

void SelectButtonForm::clickHPos(int option) {
    if (option >= 0 && option < kSelectPlaceCount) c_.hpos = option;
}

void SelectButtonForm::clickVPos(int option) {
    if (option >= 0 && option < kSelectPlaceCount) c_.vpos = option;
}

// The number is shown only for a field name ending in _1. Switching on does not change maxSelect,
// so from 0 the label stays empty until the spin moves.
void SelectButtonForm::clickOptionType(bool on) {
    c_.optionType = on;
    c_.spinEnabled = on;
    c_.lblSelMaxShown = on && c_.maximumShown;
}

void SelectButtonForm::spinDown() {
    c_.maxSelect = std::max(c_.maxSelect - 1, 1);
    showMaximum();
}

void SelectButtonForm::spinUp() {
    // The lower bound serves a spin that still stands at 0: a step in either direction then gives
    // 1. At kMaxSelectLimit a further step up changes nothing.
    c_.maxSelect = std::clamp(c_.maxSelect + 1, 1, kMaxSelectLimit);
    showMaximum();
}

void SelectButtonForm::showMaximum() { c_.lblSelMax = QString::number(c_.maxSelect); }

bool SelectButtonForm::refuse(const QString& message) {
    services_.messages.show({message, kSelectButtonMessageTitle, MessageIcon::Critical, MessageButtons::Ok});
    return false;
}

bool SelectButtonForm::ApplySelectButton() {
    if (c_.style == 0) return refuse(kChooseShapeMessage);
    if (c_.size < 0) return refuse(kChooseSizeMessage);
    const std::int32_t style = c_.style + kSelectCodeBase - 1;
    const std::int32_t lineWidth = c_.lineWidth < 0 ? 0 : c_.lineWidth + kSelectCodeBase;
    // The frame styles, 7 and up, cannot be applied without a line width; for the other styles a
    // missing one is stored as 0.
    if (c_.style >= kFirstFrameStyle && lineWidth == 0) return refuse(kChooseLineWidthMessage);
    if (c_.hpos < 0) return refuse(kChooseHPosMessage);
    if (c_.vpos < 0) return refuse(kChooseVPosMessage);

    std::int32_t maximum = 0;
    if (c_.optionType) {
        // Switched on means at least 1. The spin's number counts when the field name ends in _1
        // and the label is shown and filled; the name read here is the one held before
        // makeNewFieldName replaces it.
        maximum = 1;
        if (endsInOne(s_.g_strFieldName) && c_.lblSelMaxShown && !c_.lblSelMax.isEmpty()) maximum = c_.maxSelect;
    }
    s_.g_lngSelectButtonAttr = {c_.hpos + kSelectCodeBase, c_.vpos + kSelectCodeBase, style,
                                c_.size + kSelectCodeBase, lineWidth, maximum};

    const QString previousName = s_.g_strFieldName;
    if (!exists_ && services_.makeNewFieldName) s_.g_strFieldName = services_.makeNewFieldName(kNewSelectButtonCode);
    const QString info = DataFieldInfoString(s_);
    // The byte length has to be in the state before GetDataInfo fills the record from it.
    s_.g_lngTextLength = LenAnsi(info);

    EngineApi& engine = services_.engine;
    if (exists_) {
        GetDataInfo(s_, s_.g_udtDataInfo);
        engine.dataChange(s_.g_udtDataInfo, s_.g_udtEffectInfo);
    } else {
        s_.g_lngFieldNo = engine.nextFieldNo();
        GetDataInfo(s_, s_.g_udtDataInfo);
        if (engine.dataPut(s_.g_udtDataInfo, s_.g_udtEffectInfo, info) != 0) {
            // Nothing was made: no name enters the lists and the next apply tries again.
            s_.g_strFieldName = previousName;
            return refuse(kTextApplyFailed);
        }
        if (services_.addFieldNameItem) services_.addFieldNameItem(s_.g_strFieldName.trimmed());
        services_.panels.RefreshFieldList();
    }
    if (services_.redrawDirtyRect) services_.redrawDirtyRect();
    exists_ = true;
    return true;
}

void SelectButtonForm::help() { services_.help.showTopic(kSelectButtonHelpTopic); }

}  // namespace rpt::designer
