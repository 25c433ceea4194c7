// The attribute codes that change one attribute of every selected object at once, and where each
// code lands in the record of each kind. The designer sends a code with its value; the engine's
// change-all writes the value into that field of every selected record of a kind the code names.
// The offsets and widths come from the record layouts themselves, so the table cannot drift from
// them.
#pragma once

#include <cstddef>

#include "model/records.h"

namespace rpt::model {

// Codes with a meaning of their own beside the field table.
enum AttrCode : i32 {
    kAttrMove = 1,          // value 1 = dx, value 2 = dy
    kAttrForeColor = 2,
    kAttrBackColor = 3,
    kAttrLineWidth = 4,
    kAttrLineStyle = 5,
    kAttrFill = 6,
    kAttrCornerRadius = 7,
    kAttrBackMode = 8,
    kAttrArcKind = 10,
    kAttrRoundCorners = 11,
    kAttrPolygonKind = 12,
    kAttrPolygonClosed = 13,
    kAttrTextPlace = 21,
    kAttrLinePitch = 27,
    kAttrCharPitch = 28,
    kAttrLeft = 50,
    kAttrTop = 51,
    kAttrWidth = 52,        // a line's x extent
    kAttrHeight = 53,       // a line's y extent
    kAttrArcStartX = 54,
    kAttrArcEndY = 57,
    kAttrDataFieldInfo = 58,  // the data field's info string; no record field
    kAttrEffects = 100,       // shadow and effects; no record field
};

// One field a code sets: the record kind, the byte offset in its record and the width in bytes
// (4, 2 or 1; the value's low bits are stored).
struct AttrSlot {
    i32 code;
    i32 kind;
    i32 offset;
    i32 width;
};

#define RPT_ATTR_SLOT(code, kind, Record, field) \
    AttrSlot { code, kind, static_cast<i32>(offsetof(Record, field)), static_cast<i32>(sizeof(Record::field)) }
// Static texts and data fields share one layout and every text attribute.
#define RPT_ATTR_TEXT(code, field) \
    RPT_ATTR_SLOT(code, kKindText2, Text2Record, field), RPT_ATTR_SLOT(code, kKindData2, Data2Record, field)
// The box of a kind: left, top, width, height (a line's start and extents).
#define RPT_ATTR_BOX(kind, Record, x, y, w, h)                                               \
    RPT_ATTR_SLOT(kAttrLeft, kind, Record, x), RPT_ATTR_SLOT(kAttrTop, kind, Record, y),      \
        RPT_ATTR_SLOT(kAttrWidth, kind, Record, w), RPT_ATTR_SLOT(kAttrHeight, kind, Record, h)

inline constexpr AttrSlot kAttrSlots[] = {
    RPT_ATTR_SLOT(2, kKindLine2, Line2Record, lineColor), RPT_ATTR_SLOT(2, kKindBox2, Box2Record, foreColor),
    RPT_ATTR_SLOT(2, kKindCircle2, Circle2Record, foreColor), RPT_ATTR_SLOT(2, kKindArc2, Arc2Record, foreColor),
    RPT_ATTR_SLOT(2, kKindPolygon2, Polygon2Record, foreColor), RPT_ATTR_TEXT(2, textColor),
    RPT_ATTR_SLOT(2, kKindGrid, GridRecord, textColor),

    RPT_ATTR_SLOT(3, kKindLine2, Line2Record, backColor), RPT_ATTR_SLOT(3, kKindBox2, Box2Record, backColor),
    RPT_ATTR_SLOT(3, kKindCircle2, Circle2Record, backColor), RPT_ATTR_SLOT(3, kKindArc2, Arc2Record, backColor),
    RPT_ATTR_SLOT(3, kKindPolygon2, Polygon2Record, backColor), RPT_ATTR_TEXT(3, backColor),
    RPT_ATTR_SLOT(3, kKindGrid, GridRecord, backColor),

    RPT_ATTR_SLOT(4, kKindLine2, Line2Record, lineWidth), RPT_ATTR_SLOT(4, kKindBox2, Box2Record, lineWidth),
    RPT_ATTR_SLOT(4, kKindCircle2, Circle2Record, lineWidth), RPT_ATTR_SLOT(4, kKindArc2, Arc2Record, lineWidth),
    RPT_ATTR_SLOT(4, kKindPolygon2, Polygon2Record, lineWidth),

    RPT_ATTR_SLOT(5, kKindLine2, Line2Record, penStyle), RPT_ATTR_SLOT(5, kKindBox2, Box2Record, penStyle),
    RPT_ATTR_SLOT(5, kKindCircle2, Circle2Record, penStyle), RPT_ATTR_SLOT(5, kKindArc2, Arc2Record, penStyle),
    RPT_ATTR_SLOT(5, kKindPolygon2, Polygon2Record, penStyle), RPT_ATTR_TEXT(5, outlinePenStyle),

    RPT_ATTR_SLOT(6, kKindBox2, Box2Record, fill), RPT_ATTR_SLOT(6, kKindCircle2, Circle2Record, fill),
    RPT_ATTR_SLOT(6, kKindArc2, Arc2Record, fill), RPT_ATTR_SLOT(6, kKindPolygon2, Polygon2Record, fill),
    RPT_ATTR_TEXT(6, fill),

    RPT_ATTR_SLOT(7, kKindBox2, Box2Record, cornerRadius),

    RPT_ATTR_SLOT(8, kKindLine2, Line2Record, backMode), RPT_ATTR_SLOT(8, kKindBox2, Box2Record, backMode),
    RPT_ATTR_SLOT(8, kKindCircle2, Circle2Record, backMode), RPT_ATTR_SLOT(8, kKindArc2, Arc2Record, backMode),
    RPT_ATTR_SLOT(8, kKindPolygon2, Polygon2Record, backMode), RPT_ATTR_TEXT(8, backMode),

    RPT_ATTR_SLOT(10, kKindArc2, Arc2Record, arcKind),
    RPT_ATTR_SLOT(11, kKindBox2, Box2Record, roundCorners),
    RPT_ATTR_SLOT(12, kKindPolygon2, Polygon2Record, lineKind),
    RPT_ATTR_SLOT(13, kKindPolygon2, Polygon2Record, closed),

    RPT_ATTR_TEXT(21, align),
    RPT_ATTR_TEXT(22, widthRatio), RPT_ATTR_SLOT(22, kKindGrid, GridRecord, widthRatio),
    RPT_ATTR_TEXT(23, fontNumber), RPT_ATTR_SLOT(23, kKindGrid, GridRecord, fontNumber),
    RPT_ATTR_TEXT(24, rotation),
    RPT_ATTR_TEXT(25, direction),
    RPT_ATTR_TEXT(26, fontSize), RPT_ATTR_SLOT(26, kKindGrid, GridRecord, fontSize),
    RPT_ATTR_TEXT(27, linePitch),
    RPT_ATTR_TEXT(28, charPitch), RPT_ATTR_SLOT(28, kKindGrid, GridRecord, charPitch),
    RPT_ATTR_TEXT(29, bold), RPT_ATTR_SLOT(29, kKindGrid, GridRecord, bold),
    RPT_ATTR_TEXT(30, italic), RPT_ATTR_SLOT(30, kKindGrid, GridRecord, italic),
    RPT_ATTR_TEXT(31, underline),
    RPT_ATTR_TEXT(32, strikeOut),
    RPT_ATTR_TEXT(33, kinsoku),
    RPT_ATTR_TEXT(34, wordWrap),
    RPT_ATTR_TEXT(35, lineFeed),
    RPT_ATTR_TEXT(36, lineDistance),
    RPT_ATTR_TEXT(37, outline),
    RPT_ATTR_TEXT(38, fineX),
    RPT_ATTR_TEXT(39, fineY),
    RPT_ATTR_TEXT(41, indent),
    RPT_ATTR_TEXT(42, columns),
    RPT_ATTR_TEXT(43, columnGap),

    // Polygons take no box code: their points change through the canvas.
    RPT_ATTR_BOX(kKindGroup, GroupRecord, x, y, width, height),
    RPT_ATTR_BOX(kKindLine2, Line2Record, x, y, dx, dy),
    RPT_ATTR_BOX(kKindBox2, Box2Record, x, y, width, height),
    RPT_ATTR_BOX(kKindCircle2, Circle2Record, x, y, width, height),
    RPT_ATTR_BOX(kKindArc2, Arc2Record, x, y, width, height),
    RPT_ATTR_BOX(kKindText2, Text2Record, x, y, width, height),
    RPT_ATTR_BOX(kKindData2, Data2Record, x, y, width, height),
    RPT_ATTR_BOX(kKindGrid, GridRecord, x, y, width, height),
    RPT_ATTR_BOX(kKindBig, BigRecord, x, y, width, height),

    RPT_ATTR_SLOT(54, kKindArc2, Arc2Record, startX), RPT_ATTR_SLOT(55, kKindArc2, Arc2Record, startY),
    RPT_ATTR_SLOT(56, kKindArc2, Arc2Record, endX), RPT_ATTR_SLOT(57, kKindArc2, Arc2Record, endY),
};

#undef RPT_ATTR_BOX
#undef RPT_ATTR_TEXT
#undef RPT_ATTR_SLOT

// The offsets the form file fixes for a few fields; a layout change that moved one fails here.
namespace attr_check {
constexpr bool has(i32 code, i32 kind, i32 offset, i32 width) {
    for (const AttrSlot& s : kAttrSlots)
        if (s.code == code && s.kind == kind) return s.offset == offset && s.width == width;
    return false;
}
static_assert(has(2, kKindPolygon2, 100, 4) && has(3, kKindArc2, 56, 4) && has(5, kKindText2, 112, 1));
static_assert(has(28, kKindText2, 29, 1) && has(28, kKindGrid, 30, 1) && !has(27, kKindGrid, 30, 1));
static_assert(has(52, kKindLine2, 24, 4) && has(50, kKindData2, 44, 4) && has(53, kKindBig, 24, 4));
static_assert(has(23, kKindGrid, 34, 2) && has(36, kKindData2, 40, 2) && has(57, kKindArc2, 48, 4));
static_assert(!has(50, kKindPolygon2, 24, 4));
}  // namespace attr_check

}  // namespace rpt::model
