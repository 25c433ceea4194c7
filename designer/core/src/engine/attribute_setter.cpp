/*
 * Applies a changed drawing attribute to the selection and redraws the area around it.
 * ChangeSelectedAttributes reads the edit state: for a group or area it sends the code and value
 * to the engine, while for a single object it checks the code against a table and sends the
 * object's whole attribute block, built from the designer state. For a single object the new value
 * must therefore already be in the state, as the value argument is not used there.
 */
#include "designer/core/engine/attribute_setter.h"

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/common/numbers.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/engine/undo_protocol.h"
#include "designer/core/object_dialogs/grid_info.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"

namespace rpt::designer {
namespace {

using rpt::model::kAttrDataFieldInfo;
using rpt::model::kAttrEffects;

// The codes that apply to one selected object, per class, as inclusive ranges.
struct ClassCodes {
    std::int32_t objectClass, from, to;
};

// A class may have several rows, and a code found in none of them is refused. A line, for example,
// takes 2 to 5 and 8, but not 6.
constexpr ClassCodes kClassCodes[] = {
    {kClassGrid, 2, 3}, {kClassGrid, 22, 23}, {kClassGrid, 26, 26}, {kClassGrid, 28, 30}, {kClassGrid, 50, 53},
    {kClassBarcode, 6, 6}, {kClassBarcode, 50, 53},
    {kClassImage, 6, 6}, {kClassImage, 50, 53},
    {kClassChart, 6, 6}, {kClassChart, 50, 53},
    {kClassLine, 2, 5}, {kClassLine, 8, 8}, {kClassLine, 50, 53}, {kClassLine, 100, 100},
    {kClassBox, 2, 8}, {kClassBox, 11, 11}, {kClassBox, 50, 53}, {kClassBox, 100, 100},
    {kClassCircle, 2, 6}, {kClassCircle, 8, 8}, {kClassCircle, 50, 53}, {kClassCircle, 100, 100},
    {kClassArc, 2, 6}, {kClassArc, 8, 8}, {kClassArc, 10, 10}, {kClassArc, 50, 57}, {kClassArc, 100, 100},
    // Polygons take no box codes: their points change through the canvas.
    {kClassPolygon, 2, 6}, {kClassPolygon, 8, 8}, {kClassPolygon, 12, 13}, {kClassPolygon, 100, 100},
    {kClassText, 2, 3}, {kClassText, 5, 6}, {kClassText, 8, 8}, {kClassText, 21, 39}, {kClassText, 41, 43},
    {kClassText, 50, 53}, {kClassText, 100, 100},
    {kClassData, 2, 3}, {kClassData, 5, 6}, {kClassData, 8, 8}, {kClassData, 21, 39}, {kClassData, 41, 43},
    {kClassData, 50, 53}, {kClassData, 58, 58}, {kClassData, 100, 100},
};

}  // namespace

// The last decimal digit of the edit state is the phase and the rest is the class: 42 splits into
// phase 2 and class 40. Phases other than 2 and 5, and classes outside the known ones, give 0.
std::int32_t SelectedObjectClass(std::int32_t editState) {
    const std::int32_t phase = editState % 10;
    const std::int32_t objectClass = editState - phase;
    if (phase != 2 && phase != 5) return 0;
    if (objectClass == kClassGrid || (objectClass >= kClassBarcode && objectClass <= kClassData)) return objectClass;
    return 0;
}

// Returns 0 when the code applies and -1 when it does not, so a caller tests for a non-zero result
// to refuse it.
std::int32_t IsAttrOfKind(std::int32_t objectClass, std::int32_t code) {
    for (const ClassCodes& entry : kClassCodes)
        if (entry.objectClass == objectClass && code >= entry.from && code <= entry.to) return 0;
    return -1;
}

// Builds five fields separated by four tabs. Kind 2 keeps the name, puts "&" in the second field
// and leaves the other three empty, so that the number of fields stays the same.
QString DataFieldInfoString(const DesignerState& s) {
    const QChar tab = QLatin1Char('\t');
    const QString name = s.g_strFieldName.trimmed();
    if (s.g_intFieldKind == 2) return name + tab + QLatin1Char('&') + tab + tab + tab;
    return name + tab + s.g_strObjectString + tab + s.g_strCalcExpression + tab + s.g_strQuery + tab +
           s.g_strKeywordFlag;
}

// Refills the class's block in the state from the current attributes just before sending it, so
// values left from an earlier object are not sent. A class without a case gives kNotSent.
std::int32_t ChangeSelectedObject(DesignerState& s, EngineApi& engine, std::int32_t objectClass) {
    const auto& box = s.g_lngSelX;
    switch (objectClass) {
    case kClassGrid:
        return engine.gridChange(SelectedGridValues(s));
    case kClassBarcode: case kClassImage: case kClassChart:
        return engine.bigChange({box[0], box[1], box[2], box[3]}, s.g_lngBigFixed, s.g_lngBigType, s.g_lngTextLength,
                                s.g_lngFieldNo);
    case kClassLine:
        GetLineInfo(s, s.g_udtLineInfo);
        return engine.lineChange(s.g_udtLineInfo, s.g_udtEffectInfo);
    case kClassBox:
        GetBoxInfo(s, s.g_udtBoxInfo);
        return engine.boxChange(s.g_udtBoxInfo, s.g_udtEffectInfo);
    case kClassCircle:
        GetCircleInfo(s, s.g_udtCircleInfo);
        return engine.circleChange(s.g_udtCircleInfo, s.g_udtEffectInfo);
    case kClassArc:
        GetArcInfo(s, s.g_udtArcInfo);
        return engine.arcChange(s.g_udtArcInfo, s.g_udtEffectInfo);
    case kClassPolygon:
        GetPolygonInfo(s, s.g_udtPolygonInfo);
        return engine.polygonChange(s.g_lngPolygonPointCount, s.g_udtPolygonInfo, s.g_udtEffectInfo);
    case kClassText:
        GetTextInfo(s, s.g_udtTextInfo);
        return engine.textChange(s.g_udtTextInfo, s.g_udtEffectInfo);
    case kClassData:
        GetDataInfo(s, s.g_udtDataInfo);
        return engine.dataChange(s.g_udtDataInfo, s.g_udtEffectInfo);
    default:
        return EngineApi::kNotSent;
    }
}

void RedrawSelectionBox(DesignerState& s, EngineApi& engine, const ScreenPort* screen, CanvasServices* canvas,
                        std::int32_t code) {
    // 64-bit copies, so that the sums for a shadow cannot overflow before they are clamped. A box
    // at 1000, 1000 of 200 by 100 gives left 500, top 900, width 1200 and height 300.
    const std::int64_t x = s.g_lngSelX[0], y = s.g_lngSelX[1], w = s.g_lngSelX[2], h = s.g_lngSelX[3];
    ClearDirtyRect(s);
    if (code == kAttrEffects) {
        // A shadow may fall five heights to either side and one height above or below.
        AddDirtyRect(s, clampToInt32(x - 5 * h), clampToInt32(y - h), clampToInt32(w + 10 * h), clampToInt32(3 * h));
    } else {
        AddDirtyRect(s, s.g_lngSelX[0], s.g_lngSelX[1], s.g_lngSelX[2], s.g_lngSelX[3]);
    }
    if (screen && canvas) RedrawDirtyRect(s, engine, *screen, *canvas);
}

void ChangeSelectedAttributes(DesignerState& s, EngineApi& engine, const AttributeSetterServices& services,
                              std::int32_t code, std::int32_t value) {
    const std::int32_t state = s.g_lngEditState;
    if (state == kStateGroup || state == kStateArea) {
        s.g_lngModified = 1;
        auto change = [&](std::int32_t undo) { return engine.objectsChangeInfo(code, value, 0, undo); };
        // RunUndoable supplies the undo argument of the change. Without a message port the change
        // is made once, recorded for undo.
        if (services.messages) {
            RunUndoable(*services.messages, QString(), change);
        } else {
            change(kUndoRecord);
        }
    } else if (const std::int32_t objectClass = SelectedObjectClass(state); objectClass != 0) {
        // Leaves before the modified flag is set: a code that does not apply changes nothing and
        // redraws nothing.
        if (IsAttrOfKind(objectClass, code) != 0) return;
        s.g_lngModified = 1;
        // This code alters the object's string as well as its block, so it goes through
        // dataChange2. The byte length is stored in the state before GetDataInfo builds the block
        // from it.
        if (objectClass == kClassData && code == kAttrDataFieldInfo) {
            const QString info = DataFieldInfoString(s);
            if (const auto bytes = EngineApi::textBytes(info, EngineApi::kMaxObjectTextBytes))
                s.g_lngTextLength = static_cast<std::int32_t>(bytes->size());
            GetDataInfo(s, s.g_udtDataInfo);
            engine.dataChange2(s.g_udtDataInfo, s.g_udtEffectInfo, info);
        } else {
            ChangeSelectedObject(s, engine, objectClass);
        }
    } else {
        return;
    }
    RedrawSelectionBox(s, engine, services.screen, services.canvas, code);
}

}  // namespace rpt::designer
