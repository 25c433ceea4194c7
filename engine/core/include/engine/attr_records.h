// The designer's attribute records: how the designer hands the attributes of one object to the
// creators and gets them back from the getters. Every field is 4 bytes unless typed i16; the
// records are packed. Where a 4-byte field feeds an i16 or byte of an object record, only its low
// 16 bits or low byte are stored.
#pragma once

#include <cstddef>

#include "base/bytes.h"

namespace rpt::engine {

using rpt::i16;
using rpt::i32;

#pragma pack(push, 1)

// Eight i32 and six i16 give 32 + 12 = 44 bytes. The count of i16 is even, so no pad is needed.
struct LineInfo {
    i32 x, y;
    i32 dx, dy;
    i32 lineWidth;
    i32 backMode;
    i32 lineColor;
    i32 backColor;
    i16 penStyle;
    i16 lineCap;
    i16 startArrowStyle, startArrowSize;
    i16 endArrowStyle, endArrowSize;
};

// Eleven i32 and three i16 would end at 50; pad brings the record to 52, a multiple of four.
struct BoxInfo {
    i32 x, y, width, height;
    i32 lineWidth;
    i32 backMode;
    i32 fill;
    i32 cornerRadius;
    i32 roundCorners;
    i32 foreColor;
    i32 backColor;
    i16 penStyle;
    i16 lineCap;
    i16 lineJoin;
    i16 pad;
};

// Has no lineJoin, unlike the box, so its two i16 already fill a 4-byte unit: 36 + 4 = 40.
struct CircleInfo {
    i32 x, y, width, height;
    i32 lineWidth;
    i32 backMode;
    i32 fill;
    i32 foreColor;
    i32 backColor;
    i16 penStyle;
    i16 lineCap;
};

// Fourteen i32 take 56 bytes and the four i16, pad included, another 8, which makes 64.
struct ArcInfo {
    i32 x, y, width, height;
    i32 startX, startY;  // relative to x, y
    i32 endX, endY;
    i32 arcKind;
    i32 lineWidth;
    i32 backMode;
    i32 fill;
    i32 foreColor;
    i32 backColor;
    i16 penStyle;
    i16 lineCap;
    i16 lineJoin;
    i16 pad;
};

// Holds no position, size or point count, so a polygon's geometry has to travel separately. At 44
// bytes it is as large as LineInfo, so the size alone cannot tell the two apart.
struct PolygonInfo {
    i32 lineKind;
    i32 closed;
    i32 lineWidth;
    i32 backMode;
    i32 fill;
    i32 foreColor;
    i32 backColor;
    i16 penStyle;
    i16 lineCap;
    i16 lineJoin;
    i16 startArrowStyle, startArrowSize;
    i16 endArrowStyle, endArrowSize;
    i16 pad;
};

// The attributes static texts and data fields share, in the order both records hold them.
#define RPT_TEXT_INFO_FIELDS                                                                       \
    i32 x, y, width, height;                                                                       \
    i32 textColor;                                                                                 \
    i32 backColor;                                                                                 \
    i32 backMode;                                                                                  \
    i32 fill;                                                                                      \
    i32 align;                                                                                     \
    i32 widthRatio;                                                                                \
    i32 fontNumber;                                                                                \
    i32 rotation;                                                                                  \
    i32 direction;                                                                                 \
    i32 fontSize;                                                                                  \
    i32 linePitch; /* points + 128 */                                                              \
    i32 charPitch; /* points + 128 */                                                              \
    i32 indent;                                                                                    \
    i32 bold;                                                                                      \
    i32 italic;                                                                                    \
    i32 underline;                                                                                 \
    i32 strikeOut;                                                                                 \
    i32 kinsoku;                                                                                   \
    i32 wordWrap;                                                                                  \
    i32 lineFeed;                                                                                  \
    i32 outline;                                                                                   \
    i32 columns;                                                                                   \
    i32 columnGap;                                                                                 \
    i32 lineDistance; /* 0.1 mm + 50 */                                                            \
    i32 textLength;   /* bytes */                                                                  \
    i32 fineX, fineY;

struct TextInfo {
    // Expands to 31 i32, that is 124 bytes. The offsets in the notes keep negative values
    // representable as positive numbers: a pitch of -3 points is held as 125, and a line distance
    // of 2 mm as 20 + 50 = 70.
    RPT_TEXT_INFO_FIELDS
    i16 outlineWidth;
    // Fills bytes 126 and 127 so that outlineColor starts at 128, on a 4-byte boundary.
    i16 pad;
    i32 outlineColor;
    i16 outlinePenStyle;
    i16 outlineCap;
    i16 outlineJoin;
    i16 rtf;  // 1: the text argument is RTF, stored as UTF-16
};

// Matches TextInfo for the first 124 bytes. From there fieldNumber shifts the outline fields by
// four, so outlineColor lies at 132 here and at 128 in TextInfo; code for one record's tail does
// not fit the other.
struct DataInfo {
    RPT_TEXT_INFO_FIELDS
    i32 fieldNumber;
    i16 outlineWidth;
    i16 pad;
    i32 outlineColor;
    i16 outlinePenStyle;
    i16 outlineCap;
    i16 outlineJoin;
    // Rounds 142 bytes up to 144. The corresponding slot in TextInfo carries rtf.
    i16 pad2;
};

#undef RPT_TEXT_INFO_FIELDS

#pragma pack(pop)

// These checks stop the build when a field is added, removed or retyped in a way that changes a
// record's size. Both sides exchange raw packed records, so such a change must be made on both.
static_assert(sizeof(LineInfo) == 44 && sizeof(BoxInfo) == 52 && sizeof(CircleInfo) == 40);
static_assert(sizeof(ArcInfo) == 64 && sizeof(PolygonInfo) == 44);
static_assert(sizeof(TextInfo) == 140 && sizeof(DataInfo) == 144);
// Offsets catch shifts that leave the total size intact. Swapping two neighbouring i32 fields,
// such as bold and italic, still passes every check here, so the field order needs care by hand.
static_assert(offsetof(TextInfo, textLength) == 112 && offsetof(TextInfo, rtf) == 138);
static_assert(offsetof(DataInfo, textLength) == 112 && offsetof(DataInfo, fieldNumber) == 124);
static_assert(offsetof(DataInfo, outlineColor) == 132 && offsetof(DataInfo, outlineJoin) == 140);

}  // namespace rpt::engine
