#include "designer/core/panels/selection_reader.h"

#include <initializer_list>

#include "../common/info_items.h"
#include "designer/core/canvas/ruler_status.h"
#include "designer/core/charts/graph_info.h"
#include "designer/core/common/ansi_text.h"
#include "designer/core/common/neighbours.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/engine/field_info.h"
#include "designer/core/object_dialogs/barcode_info.h"
#include "designer/core/object_dialogs/grid_info.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/core/state/ui_helpers.h"
#include "model/records.h"

namespace rpt::designer {
namespace {

using namespace rpt::model;

constexpr std::int32_t kBigBarcode = 11, kBigImage = 12, kBigGraph = 13;
// Edit states: a selected group is edited as a box; several selected objects.
constexpr std::int32_t kGroupSelected = 15, kSeveralSelected = 210;

void setBox(DesignerState& s, const TwipsBox& box) { s.g_lngSelX = {box.x, box.y, box.width, box.height}; }
TwipsBox currentBox(const DesignerState& s) { return {s.g_lngSelX[0], s.g_lngSelX[1], s.g_lngSelX[2], s.g_lngSelX[3]}; }

// The box of the selected group, or of all selected objects.
void readBox(DesignerState& s, EngineApi& engine, bool group) {
    TwipsBox box = currentBox(s);
    if ((group ? engine.groupGet(box) : engine.areaGetSize(box)) >= 0) setBox(s, box);
}

// Lines, boxes, circles and arcs: the record and the effects into the current attributes. False for
// another kind.
bool readShape(DesignerState& s, EngineApi& engine, std::int32_t kind) {
    switch (kind) {
    case kKindLine2:
        if (engine.lineGet(s.g_udtLineInfo, s.g_udtEffectInfo) >= 0) SetLineInfo(s, s.g_udtLineInfo);
        return true;
    case kKindBox2:
        if (engine.boxGet(s.g_udtBoxInfo, s.g_udtEffectInfo) >= 0) SetBoxInfo(s, s.g_udtBoxInfo);
        return true;
    case kKindCircle2:
        if (engine.circleGet(s.g_udtCircleInfo, s.g_udtEffectInfo) >= 0) SetCircleInfo(s, s.g_udtCircleInfo);
        return true;
    case kKindArc2:
        if (engine.arcGet(s.g_udtArcInfo, s.g_udtEffectInfo) >= 0) SetArcInfo(s, s.g_udtArcInfo);
        return true;
    default:
        return false;
    }
}

// The polygon's record and point count, and the box the engine returns with them.
void readPolygon(DesignerState& s, EngineApi& engine) {
    TwipsBox box = currentBox(s);
    std::int32_t points = s.g_lngPolygonPointCount;
    if (engine.polygonGet(box, points, s.g_udtPolygonInfo, s.g_udtEffectInfo) < 0) return;
    setBox(s, box);
    s.g_lngPolygonPointCount = points;
    SetPolygonInfo(s, s.g_udtPolygonInfo);
}

// A text's record and its text: a CP932 text cut to its byte length on a character boundary, a
// UTF-16 text kept whole in its escaped form.
void readText(DesignerState& s, EngineApi& engine) {
    if (engine.textGet(s.g_udtTextInfo, s.g_udtEffectInfo) < 0) return;
    SetTextInfo(s, s.g_udtTextInfo);
    const bool utf16 = s.TextCharSet == 1;
    const auto bytes = engine.textGetString(s.g_lngTextLength, utf16);
    if (!bytes) return;
    if (utf16) {
        s.g_strObjectString = fromCp932(*bytes);
        return;
    }
    const auto cut = cp932BoundaryAtOrBefore(*bytes, static_cast<std::size_t>(s.g_lngTextLength));
    s.g_strObjectString = fromCp932(QByteArrayView(*bytes).first(static_cast<qsizetype>(cut)));
}

// A data field's record and its info string's five items.
void readDataField(DesignerState& s, EngineApi& engine) {
    if (engine.dataGet(s.g_udtDataInfo, s.g_udtEffectInfo) < 0) return;
    SetDataInfo(s, s.g_udtDataInfo);
    if (const auto bytes = engine.dataGetString(s.g_lngTextLength)) {
        const DataFieldItems items = ParseDataFieldInfo(fromCp932(*bytes));
        s.g_strFieldName = items.name;
        s.g_strObjectString = items.format;
        s.g_strCalcExpression = items.calculation;
        s.g_strQuery = items.query;
        s.g_strKeywordFlag = items.keywordFlag;
    }
    StoreLastFieldName(s, kKindData2);
}

// The grid's record into the box, the text attributes and colours; its info string's bytes.
std::optional<QByteArray> readGrid(DesignerState& s, EngineApi& engine, GridValues& values) {
    if (engine.gridGet(values) < 0) return std::nullopt;
    s.g_lngSelX = {values.x, values.y, values.width, values.height};
    s.g_lngTextLength = values.textLength;
    s.g_lngFieldNo = values.fieldNumber;
    TextAttributes& t = s.g_lngTextAttr;
    t.CharPitch = values.charPitch;
    t.FontBold = values.bold;
    t.FontItalic = values.italic;
    t.FontNo = values.fontNumber;
    t.FontSize = values.fontSize;
    t.YokoBai = values.widthRatio;
    s.g_lngForeColor.ForeColor = values.textColor;
    s.g_lngForeColor.BackColor = values.backColor;
    return engine.gridGetString(values.textLength);
}

// A grid whose record names a font of its own is stored again once, with its string rebuilt and the
// font number -1: the columns' fonts in the string rule from then on. Not in report-print mode, and
// not when the string cannot be read or written (a half-read string would replace a good one).
void restoreGrid(DesignerState& s, EngineApi& engine, GridValues values) {
    if (s.g_lngReportPrintMode != 0 || values.fontNumber < 0) return;
    GridInfo info;
    if (StringToGridInfo(s.g_strGridInfo, s.g_lngSelX, s.g_lngTextAttr, info) != 0) return;
    const auto rebuilt = GridInfoToString(s.g_lngSelX, info);
    if (!rebuilt) return;
    s.g_strGridInfo = *rebuilt;
    values.fontNumber = -1;
    // The length is measured on the bytes sent, and only blanks are trimmed: the last TAB stays.
    if (engine.gridChange2(values, TrimBlanks(s.g_strGridInfo)) >= 0) s.g_lngTextLength = values.textLength;
}

void showGrid(DesignerState& s, EngineApi& engine) {
    GridValues values;
    const auto bytes = readGrid(s, engine, values);
    if (!bytes) return;
    s.g_strGridInfo = fromCp932(*bytes);
    s.g_strFieldName = InfoItems(s.g_strGridInfo).at(0).toString();
    StoreLastFieldName(s, kKindGrid);
    restoreGrid(s, engine, values);
}

// The big object's record; its info string's bytes.
std::optional<QByteArray> readBig(DesignerState& s, EngineApi& engine) {
    TwipsBox box = currentBox(s);
    std::int32_t fixed = s.g_lngBigFixed, type = s.g_lngBigType, length = s.g_lngTextLength, field = s.g_lngFieldNo;
    if (engine.bigGet(box, fixed, type, length, field) < 0) return std::nullopt;
    setBox(s, box);
    s.g_lngBigFixed = fixed;
    s.g_lngBigType = type;
    s.g_lngTextLength = length;
    s.g_lngFieldNo = field;
    return engine.bigGetString(length);
}

// The numbers of consecutive items from `pos` on; an item too large for 32 bits leaves its target.
void readNumbers(const InfoItems& items, std::int64_t pos, std::initializer_list<std::int32_t*> targets) {
    for (std::int32_t* target : targets)
        if (const auto v = items.number(pos++)) *target = *v;
}

// The barcode's settings in the order its kind writes them, and its data item: the fixed data of a
// fixed barcode, else the query.
void readBarcode(DesignerState& s, const InfoItems& items) {
    BarcodeAttributes& a = s.g_lngBarcodeAttr;
    readNumbers(items, 1, {&a.Kind});
    if (a.Kind == kBarcodeOldQr) a.Kind = kBarcodeQr;
    std::int64_t dataPos = 0;
    switch (a.Kind) {
    case kBarcodeQr:
        readNumbers(items, 2, {&a.QRLevel, &a.QRVersion, &a.QRMaskNo, &a.QRSize});
        readNumbers(items, 7, {&a.Direction});
        dataPos = 6;
        break;
    case kBarcodeMicroQr:
        readNumbers(items, 2, {&a.MQRLevel, &a.MQRVersion, &a.MQRMaskNo, &a.MQRSize});
        readNumbers(items, 7, {&a.Direction});
        dataPos = 6;
        break;
    case kBarcodePdf417:
        readNumbers(items, 2, {&a.PDFLevel, &a.PDFCols, &a.PDFRows, &a.PDFAspect, &a.Length, &a.Direction});
        dataPos = 8;
        break;
    case kBarcodeMicroPdf417:
        readNumbers(items, 2, {&a.MPDFSize, &a.MPDFAspect, &a.Length, &a.Direction});
        dataPos = 6;
        break;
    default: {
        auto& b = a.BarWidth;
        auto& w = a.SpaceWidth;
        readNumbers(items, 2,
                    {&a.Direction, &a.Length, &b[0], &b[1], &b[2], &b[3], &w[0], &w[1], &w[2], &w[3], &a.CharGap,
                     &a.CheckDigit});
        dataPos = 14;
        break;
    }
    }
    const QString data = items.at(dataPos).toString();
    if (s.g_lngBigFixed != 0) {
        a.FixedCode = data;
        s.g_strQuery.clear();
    } else {
        s.g_strQuery = data;
        a.FixedCode.clear();
    }
}

// The image's back mode, resolution and source: the file of a fixed image, else the query.
void readImage(DesignerState& s, const InfoItems& items, StatusDisplay* status) {
    readNumbers(items, 1, {&s.BackMode, &s.g_lngImageDpi});
    const QString source = items.at(3).toString();
    if (s.g_lngBigFixed != 0) {
        s.g_strImageFile = source;
        s.g_strQuery.clear();
    } else {
        s.g_strQuery = source;
        s.g_strImageFile.clear();
    }
    if (status && s.g_lngBigFixed == 1 && !s.g_strImageFile.isEmpty())
        status->setStatusPanel(kFormNamePanel, s.g_strImageFile);
}

void showBig(DesignerState& s, EngineApi& engine, const SelectionReaderServices& services) {
    const auto bytes = readBig(s, engine);
    if (!bytes) return;
    const QString text = fromCp932(*bytes);
    const InfoItems items(text);
    s.g_strFieldName = s.g_lngBigFixed == 1 ? QString() : items.at(0).toString();
    switch (s.g_lngBigType) {
    case kBigBarcode:
        s.g_strBarcodeInfo = text;
        readBarcode(s, items);
        break;
    case kBigImage:
        readImage(s, items, services.status);
        break;
    case kBigGraph: {
        s.g_strGraphInfo = text;  // the chart dialog reads it again when it opens
        GraphSource source{QString(), s.g_lngBigFixed, QString()};
        StringToGraphInfo(text, s.g_lngGraphAttr, source);
        s.g_strQuery = s.g_lngBigFixed == 1 ? QString() : source.g_strQueryText;
        break;
    }
    default:
        break;
    }
    StoreLastFieldName(s, s.g_lngBigType);
    if (services.panels) services.panels->SetTextFormValues();
}

// A grid's or big object's string split at its first TAB into the field name and the rest.
void splitFieldName(DesignerState& s, const QByteArray& bytes) {
    const FieldNameSplit split = SplitAtTab(s.g_lngTextLength, bytes);
    s.g_strFieldName = split.name;
    s.g_strObjectString = split.rest;
}

void setKind(DesignerState& s, const SelectionReaderServices& services, std::int32_t code) {
    SetObjectKind(services.panels, s, code);
}

void selectField(const DesignerState& s, const SelectionReaderServices& services) {
    if (services.selectFieldInSpread) services.selectFieldInSpread(s.g_strFieldName);
}

void textFormValues(const SelectionReaderServices& services) {
    if (services.panels) services.panels->SetTextFormValues();
}

}  // namespace

void ShowObjectProperties(DesignerState& s, const SelectionReaderServices& services, std::int32_t kind) {
    if (services.status) services.status->setStatusPanel(kFormNamePanel, FormNamePanelText(s));
    if (!services.engine) return;
    EngineApi& engine = *services.engine;
    switch (kind) {
    case kKindGroup:
    case kKindMultiple:
        readBox(s, engine, kind == kKindGroup);
        return;
    case kKindGrid:
        showGrid(s, engine);
        break;
    case kKindBig:
        showBig(s, engine, services);
        break;
    case kKindPolygon2: {
        readPolygon(s, engine);
        TwipsBox points = currentBox(s);
        if (engine.polygonGetBoxSize(points) >= 0) setBox(s, points);
        break;
    }
    case kKindText2:
        readText(s, engine);
        textFormValues(services);
        break;
    case kKindData2:
        readDataField(s, engine);
        break;
    default:
        readShape(s, engine, kind);  // the first-generation kinds are not read
        break;
    }
    if (services.panels) services.panels->ShowDefaultProperties();
}

void SetStateFromObject(DesignerState& s, const SelectionReaderServices& services, std::int32_t count,
                        std::int32_t kind) {
    if (count <= 0 || !services.engine) return;
    EngineApi& engine = *services.engine;
    if (count >= 2) {
        readBox(s, engine, false);
        setKind(s, services, kSeveralSelected);
        return;
    }
    switch (kind) {
    case kKindGroup:
        readBox(s, engine, true);
        setKind(s, services, kGroupSelected);
        return;
    case kKindGrid: {
        GridValues values;
        if (const auto bytes = readGrid(s, engine, values)) {
            splitFieldName(s, *bytes);
            StoreLastFieldName(s, kKindGrid);
            s.g_strGridInfo = fromCp932(*bytes);
            // Rebuilt in memory only: nothing is stored back after a paste or an undo.
            GridInfo info;
            if (values.fontNumber >= 0 && StringToGridInfo(s.g_strGridInfo, s.g_lngSelX, s.g_lngTextAttr, info) == 0)
                if (const auto rebuilt = GridInfoToString(s.g_lngSelX, info)) s.g_strGridInfo = *rebuilt;
        }
        setKind(s, services, 95);
        selectField(s, services);
        break;
    }
    case kKindBig:
        if (const auto bytes = readBig(s, engine)) splitFieldName(s, *bytes);
        StoreLastFieldName(s, s.g_lngBigType);
        textFormValues(services);
        if (s.g_lngBigType >= kBigBarcode && s.g_lngBigType <= kBigGraph)
            setKind(s, services, s.g_lngBigType * 10 + 5);
        selectField(s, services);
        break;
    case kKindPolygon2:
        readPolygon(s, engine);
        setKind(s, services, 185);
        break;
    case kKindText2:
        readText(s, engine);
        textFormValues(services);
        setKind(s, services, 195);
        break;
    case kKindData2:
        readDataField(s, engine);
        textFormValues(services);
        setKind(s, services, 205);
        selectField(s, services);
        break;
    default:
        if (readShape(s, engine, kind)) setKind(s, services, kind * 10 + 5);
        break;
    }
    if (services.panels) services.panels->ShowDefaultProperties();
}

}  // namespace rpt::designer
