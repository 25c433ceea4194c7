// The object records of a form page. The same bytes live in the designer engine's page slots,
// in the form file and in the runtime's form tables, so every layout here is packed, little-endian
// and checked field by field at compile time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/bytes.h"

namespace rpt::model {

using rpt::i16;
using rpt::i32;
using rpt::u8;

// Record kinds of a page. 11 to 13 have no records; 21 is the kind the editing engine reports for
// a selection of several objects.
enum ObjectKind : int {
    kKindSeq = 0,
    kKindGroup = 1,
    kKindLine = 2,
    kKindBox = 3,
    kKindCircle = 4,
    kKindArc = 5,
    kKindPolygon = 6,
    kKindText = 7,
    kKindData = 8,
    kKindGrid = 9,
    kKindBig = 10,
    kKindLine2 = 14,
    kKindBox2 = 15,
    kKindCircle2 = 16,
    kKindArc2 = 17,
    kKindPolygon2 = 18,
    kKindText2 = 19,
    kKindData2 = 20,
    kKindMultiple = 21,
};
inline constexpr int kKindCount = 21;  // kinds 0 to 20 have a count in a page block

// Big-object types at offset 30 of a BigRecord.
enum BigObjectType : i16 { kBigBarcode = 11, kBigImage = 12, kBigChart = 13 };

// Operation codes of the edit mark.
enum SousaCode : i16 {
    kSousaNone = 0,
    kSousaNew = 6,
    kSousaDelete = 7,
    kSousaChange = 8,
    kSousaToFront = 9,
    kSousaToBack = 10,
    kSousaGroup = 11,
    kSousaUngroup = 12,
    kSousaReplace = 13,
};

// Payload per continuation record.
inline constexpr int kGroupMembersPerRecord = 10;
inline constexpr int kPolygonPointsPerRecord = 7;
inline constexpr int kTextBytesPerRecord = 32;
inline constexpr int kGridTextBytesPerRecord = 56;
inline constexpr int kBigDataBytesPerRecord = 70;
inline constexpr int kMaxChainText = 32767;  // lengths are i16

// Back modes.
inline constexpr i16 kBackTransparent = 1;
inline constexpr i16 kBackOpaque = 2;

// Line width encodings (i32): <= 0 old form (0 thinnest or no outline, -s pen style s),
// 1..65535 device pixels, >= 65536 the width in 0.01 mm plus 65536.
inline constexpr i32 kLineWidthMetricBase = 0x10000;

#pragma pack(push, 1)

struct RecordHead {
    i16 valid;        // 1 in use, 0 free slot
    i16 groupMember;  // 1: drawn and selected only through its group
    i16 selected;
};

struct EditMark {
    u8 stepFlag;  // takes part in the edit step being recorded
    u8 locked;
    i16 opCode;   // SousaCode
};

// One entry of the page's z-order list; entry 0 is drawn first.
struct SeqEntry {
    i16 valid;
    i16 kind;
    u8 stepFlag;
    u8 reserved;
    i16 opCode;
    i32 index;  // first record of the object in its kind's array
};

struct GroupRecord {
    RecordHead head;
    EditMark mark;
    i16 reserved;
    i32 memberCount;  // first record only
    i32 x, y, width, height;
    i16 memberKinds[kGroupMembersPerRecord];
    i32 memberIndexes[kGroupMembersPerRecord];
};

struct GridRecord {
    RecordHead head;
    EditMark mark;
    i16 textLength;  // first record only
    i32 x, y, width, height;
    i16 fieldNumber;
    u8 charPitch;  // points + 128
    u8 bold;
    u8 italic;
    u8 reserved;
    i16 fontNumber;  // -1: fonts given per cell in the grid info string
    i16 fontSize;    // tenths of a point
    i16 widthRatio;  // percent
    i32 textColor;
    i32 backColor;
    char text[kGridTextBytesPerRecord];
};

struct BigRecord {
    RecordHead head;
    EditMark mark;
    i16 reserved;
    i32 x, y, width, height;
    i16 fixed;  // 1 content fixed in the form, 0 filled from field data
    i16 type;   // BigObjectType
    i16 fieldNumber;
    i16 dataLength;  // first record only
    char data[kBigDataBytesPerRecord];
    i16 reserved2;
};

// Effects of second-generation objects. Bytes 10 to 15 mean other things for texts and data fields.
struct ExtAttrBlock {
    u8 gradientColorCount;
    u8 gradientShade;
    u8 gradientVariant;
    u8 shadowOn;
    u8 effect3dOn;
    u8 textureHue, textureLightness, textureSaturation;  // value + 50
    u8 textTransform;
    u8 transformDegree;
    u8 depth3d;
    u8 frameStyle;
    i16 frameSize1;  // texts: bevel size in percent
    i16 frameSize2;
    i32 gradientColor1;
    i32 gradientColor2;
    u8 shadowType;
    u8 shadowSize;
    u8 shadowSlant;
    u8 shadowTransparency;
    i32 shadowColor;
    i16 shadowOffsetX, shadowOffsetY;
    i16 shadowSoftEdge;
    u8 mode3d;
    u8 colorCount3d;
    i16 offset3dX, offset3dY;
    i32 color3d1;
    i32 color3d2;
    i16 softEdge3d;
    i16 reserved;
};

// First-generation records are byte for byte the prefixes of their second-generation successors
// (kind + 12); the shared field lists below are the one definition of both.

#define RPT_LINE_FIELDS                                                                            \
    RecordHead head;                                                                               \
    i16 backMode;                                                                                  \
    EditMark mark;                                                                                 \
    i32 lineWidth;                                                                                 \
    i32 x, y;                                                                                      \
    i32 dx, dy; /* end point = start + delta */                                                    \
    i32 lineColor;                                                                                 \
    i32 backColor;

#define RPT_SHAPE_HEAD                                                                             \
    RecordHead head;                                                                               \
    i16 backMode;                                                                                  \
    i16 fill; /* fpat fill code */                                                                 \
    EditMark mark;

#define RPT_BOX_FIELDS                                                                             \
    RPT_SHAPE_HEAD                                                                                 \
    i16 roundCorners; /* bits: 1 top left, 2 top right, 4 bottom left, 8 bottom right */           \
    i32 lineWidth;                                                                                 \
    i32 x, y, width, height;                                                                       \
    i32 foreColor;                                                                                 \
    i32 backColor;                                                                                 \
    i32 cornerRadius; /* 0.01 mm */

#define RPT_CIRCLE_FIELDS                                                                          \
    RPT_SHAPE_HEAD                                                                                 \
    i16 reserved14;                                                                                \
    i32 lineWidth;                                                                                 \
    i32 x, y, width, height;                                                                       \
    i32 foreColor;                                                                                 \
    i32 backColor;

#define RPT_ARC_FIELDS                                                                             \
    RPT_SHAPE_HEAD                                                                                 \
    i16 arcKind; /* 1 arc, 2 pie, 3 chord */                                                       \
    i32 lineWidth;                                                                                 \
    i32 x, y, width, height;                                                                       \
    i32 startX, startY; /* relative to x, y */                                                     \
    i32 endX, endY;                                                                                \
    i32 foreColor;                                                                                 \
    i32 backColor;

#define RPT_POLYGON_FIELDS                                                                         \
    RPT_SHAPE_HEAD                                                                                 \
    i16 lineKind; /* 1 straight, 0 Bezier */                                                       \
    i16 closed;                                                                                    \
    i16 reserved18;                                                                                \
    i32 lineWidth;                                                                                 \
    i32 x, y, width, height;                                                                       \
    i32 pointCount; /* first record only */                                                        \
    i32 px[kPolygonPointsPerRecord];                                                               \
    i32 py[kPolygonPointsPerRecord];                                                               \
    i32 foreColor;                                                                                 \
    i32 backColor;

#define RPT_TEXT_FIELDS                                                                            \
    RPT_SHAPE_HEAD                                                                                 \
    i16 align; /* 0 left, 1 right, 2 centre, 3 justified */                                        \
    i16 widthRatio;                                                                                \
    i16 fontNumber;                                                                                \
    i16 rotation;                                                                                  \
    i16 direction; /* 0 horizontal, 1 vertical, 2 and 3 reversed */                                \
    i16 fontSize;  /* tenths of a point */                                                         \
    i16 textLength; /* first record only */                                                        \
    u8 linePitch;  /* points + 128 */                                                              \
    u8 charPitch;  /* points + 128 */                                                              \
    u8 bold;                                                                                       \
    u8 italic;                                                                                     \
    u8 underline;                                                                                  \
    u8 strikeOut;                                                                                  \
    u8 kinsoku;                                                                                    \
    u8 wordWrap; /* 11 and above: a check field */                                                 \
    u8 lineFeed;                                                                                   \
    u8 outline;                                                                                    \
    u8 columns;                                                                                    \
    u8 columnGap;                                                                                  \
    i16 lineDistance; /* 0.1 mm + 50 */                                                            \
    i16 indent;                                                                                    \
    i32 x, y, width, height;                                                                       \
    i32 textColor;                                                                                 \
    i32 backColor;                                                                                 \
    char text[kTextBytesPerRecord];                                                                \
    i16 fineX, fineY; /* 0.1 mm */

struct LineRecord { RPT_LINE_FIELDS };
struct BoxRecord { RPT_BOX_FIELDS };
struct CircleRecord { RPT_CIRCLE_FIELDS };
struct ArcRecord { RPT_ARC_FIELDS };
struct PolygonRecord { RPT_POLYGON_FIELDS };
struct TextRecord { RPT_TEXT_FIELDS };
struct DataRecord {
    RPT_TEXT_FIELDS
    i16 fieldNumber;
    i16 outlineWidth;
};

struct Line2Record {
    RPT_LINE_FIELDS
    u8 penStyle;
    u8 lineCap;
    u8 startArrowStyle, startArrowSize;
    u8 endArrowStyle, endArrowSize;
    u8 reserved46[6];
    ExtAttrBlock ext;
};

struct Box2Record {
    RPT_BOX_FIELDS
    u8 penStyle;
    u8 lineCap;
    u8 lineJoin;
    u8 reserved51[9];
    ExtAttrBlock ext;
};

struct Circle2Record {
    RPT_CIRCLE_FIELDS
    u8 penStyle;
    u8 lineCap;
    u8 reserved46[10];
    ExtAttrBlock ext;
};

struct Arc2Record {
    RPT_ARC_FIELDS
    u8 penStyle;
    u8 lineCap;
    u8 lineJoin;
    u8 reserved63[9];
    ExtAttrBlock ext;
};

struct Polygon2Record {
    RPT_POLYGON_FIELDS
    u8 penStyle;
    u8 lineCap;
    u8 lineJoin;
    u8 reserved111[9];
    u8 startArrowStyle, startArrowSize;
    u8 endArrowStyle, endArrowSize;
    ExtAttrBlock ext;
};

// Static texts (kind 19) and data fields (kind 20) share one layout.
struct Text2Record {
    RPT_TEXT_FIELDS
    i16 fieldNumber;   // data fields only
    i16 outlineWidth;  // 0.01 mm
    i32 outlineColor;
    u8 outlinePenStyle;
    u8 outlineCap;
    u8 outlineJoin;
    u8 reserved115;
    i16 utf16;  // static texts: 1 when the text bytes are UTF-16LE
    u8 reserved118[10];
    ExtAttrBlock ext;
};
using Data2Record = Text2Record;

#undef RPT_LINE_FIELDS
#undef RPT_SHAPE_HEAD
#undef RPT_BOX_FIELDS
#undef RPT_CIRCLE_FIELDS
#undef RPT_ARC_FIELDS
#undef RPT_POLYGON_FIELDS
#undef RPT_TEXT_FIELDS

#pragma pack(pop)

// ---- Layout checks -------------------------------------------------------------------------

#define RPT_AT(T, f, off) static_assert(offsetof(T, f) == (off), #T "::" #f " offset")

static_assert(sizeof(RecordHead) == 6 && sizeof(EditMark) == 4);
static_assert(sizeof(SeqEntry) == 12);
RPT_AT(SeqEntry, kind, 2); RPT_AT(SeqEntry, stepFlag, 4); RPT_AT(SeqEntry, opCode, 6); RPT_AT(SeqEntry, index, 8);

static_assert(sizeof(GroupRecord) == 92);
RPT_AT(GroupRecord, mark, 6); RPT_AT(GroupRecord, memberCount, 12); RPT_AT(GroupRecord, x, 16);
RPT_AT(GroupRecord, y, 20); RPT_AT(GroupRecord, width, 24); RPT_AT(GroupRecord, height, 28);
RPT_AT(GroupRecord, memberKinds, 32); RPT_AT(GroupRecord, memberIndexes, 52);

static_assert(sizeof(GridRecord) == 104);
RPT_AT(GridRecord, mark, 6); RPT_AT(GridRecord, textLength, 10); RPT_AT(GridRecord, x, 12);
RPT_AT(GridRecord, height, 24); RPT_AT(GridRecord, fieldNumber, 28); RPT_AT(GridRecord, charPitch, 30);
RPT_AT(GridRecord, bold, 31); RPT_AT(GridRecord, italic, 32); RPT_AT(GridRecord, fontNumber, 34);
RPT_AT(GridRecord, fontSize, 36); RPT_AT(GridRecord, widthRatio, 38); RPT_AT(GridRecord, textColor, 40);
RPT_AT(GridRecord, backColor, 44); RPT_AT(GridRecord, text, 48);

static_assert(sizeof(BigRecord) == 108);
RPT_AT(BigRecord, mark, 6); RPT_AT(BigRecord, x, 12); RPT_AT(BigRecord, height, 24); RPT_AT(BigRecord, fixed, 28);
RPT_AT(BigRecord, type, 30); RPT_AT(BigRecord, fieldNumber, 32); RPT_AT(BigRecord, dataLength, 34);
RPT_AT(BigRecord, data, 36); RPT_AT(BigRecord, reserved2, 106);

static_assert(sizeof(ExtAttrBlock) == 56);
RPT_AT(ExtAttrBlock, gradientShade, 1); RPT_AT(ExtAttrBlock, shadowOn, 3); RPT_AT(ExtAttrBlock, effect3dOn, 4);
RPT_AT(ExtAttrBlock, textureHue, 5); RPT_AT(ExtAttrBlock, textTransform, 8); RPT_AT(ExtAttrBlock, depth3d, 10);
RPT_AT(ExtAttrBlock, frameStyle, 11); RPT_AT(ExtAttrBlock, frameSize1, 12); RPT_AT(ExtAttrBlock, frameSize2, 14);
RPT_AT(ExtAttrBlock, gradientColor1, 16); RPT_AT(ExtAttrBlock, gradientColor2, 20);
RPT_AT(ExtAttrBlock, shadowType, 24); RPT_AT(ExtAttrBlock, shadowTransparency, 27);
RPT_AT(ExtAttrBlock, shadowColor, 28); RPT_AT(ExtAttrBlock, shadowOffsetX, 32); RPT_AT(ExtAttrBlock, shadowOffsetY, 34);
RPT_AT(ExtAttrBlock, shadowSoftEdge, 36); RPT_AT(ExtAttrBlock, mode3d, 38); RPT_AT(ExtAttrBlock, colorCount3d, 39);
RPT_AT(ExtAttrBlock, offset3dX, 40); RPT_AT(ExtAttrBlock, offset3dY, 42); RPT_AT(ExtAttrBlock, color3d1, 44);
RPT_AT(ExtAttrBlock, color3d2, 48); RPT_AT(ExtAttrBlock, softEdge3d, 52); RPT_AT(ExtAttrBlock, reserved, 54);

static_assert(sizeof(LineRecord) == 40 && sizeof(Line2Record) == 108);
RPT_AT(Line2Record, backMode, 6); RPT_AT(Line2Record, mark, 8); RPT_AT(Line2Record, lineWidth, 12);
RPT_AT(Line2Record, x, 16); RPT_AT(Line2Record, dx, 24); RPT_AT(Line2Record, dy, 28); RPT_AT(Line2Record, lineColor, 32);
RPT_AT(Line2Record, backColor, 36); RPT_AT(Line2Record, penStyle, 40); RPT_AT(Line2Record, lineCap, 41);
RPT_AT(Line2Record, startArrowStyle, 42); RPT_AT(Line2Record, endArrowStyle, 44); RPT_AT(Line2Record, ext, 52);

static_assert(sizeof(BoxRecord) == 48 && sizeof(Box2Record) == 116);
RPT_AT(Box2Record, fill, 8); RPT_AT(Box2Record, mark, 10); RPT_AT(Box2Record, roundCorners, 14);
RPT_AT(Box2Record, lineWidth, 16); RPT_AT(Box2Record, x, 20); RPT_AT(Box2Record, height, 32);
RPT_AT(Box2Record, foreColor, 36); RPT_AT(Box2Record, backColor, 40); RPT_AT(Box2Record, cornerRadius, 44);
RPT_AT(Box2Record, penStyle, 48); RPT_AT(Box2Record, lineJoin, 50); RPT_AT(Box2Record, ext, 60);

static_assert(sizeof(CircleRecord) == 44 && sizeof(Circle2Record) == 112);
RPT_AT(Circle2Record, lineWidth, 16); RPT_AT(Circle2Record, x, 20); RPT_AT(Circle2Record, foreColor, 36);
RPT_AT(Circle2Record, backColor, 40); RPT_AT(Circle2Record, penStyle, 44); RPT_AT(Circle2Record, lineCap, 45);
RPT_AT(Circle2Record, ext, 56);

static_assert(sizeof(ArcRecord) == 60 && sizeof(Arc2Record) == 128);
RPT_AT(Arc2Record, arcKind, 14); RPT_AT(Arc2Record, lineWidth, 16); RPT_AT(Arc2Record, x, 20);
RPT_AT(Arc2Record, startX, 36); RPT_AT(Arc2Record, startY, 40); RPT_AT(Arc2Record, endX, 44); RPT_AT(Arc2Record, endY, 48);
RPT_AT(Arc2Record, foreColor, 52); RPT_AT(Arc2Record, backColor, 56); RPT_AT(Arc2Record, penStyle, 60);
RPT_AT(Arc2Record, lineJoin, 62); RPT_AT(Arc2Record, ext, 72);

static_assert(sizeof(PolygonRecord) == 108 && sizeof(Polygon2Record) == 180);
RPT_AT(Polygon2Record, lineKind, 14); RPT_AT(Polygon2Record, closed, 16); RPT_AT(Polygon2Record, lineWidth, 20);
RPT_AT(Polygon2Record, x, 24); RPT_AT(Polygon2Record, height, 36); RPT_AT(Polygon2Record, pointCount, 40);
RPT_AT(Polygon2Record, px, 44); RPT_AT(Polygon2Record, py, 72); RPT_AT(Polygon2Record, foreColor, 100);
RPT_AT(Polygon2Record, backColor, 104); RPT_AT(Polygon2Record, penStyle, 108); RPT_AT(Polygon2Record, lineJoin, 110);
RPT_AT(Polygon2Record, startArrowStyle, 120); RPT_AT(Polygon2Record, endArrowSize, 123); RPT_AT(Polygon2Record, ext, 124);

static_assert(sizeof(TextRecord) == 104 && sizeof(DataRecord) == 108 && sizeof(Text2Record) == 184);
RPT_AT(Text2Record, backMode, 6); RPT_AT(Text2Record, fill, 8); RPT_AT(Text2Record, mark, 10);
RPT_AT(Text2Record, align, 14); RPT_AT(Text2Record, widthRatio, 16); RPT_AT(Text2Record, fontNumber, 18);
RPT_AT(Text2Record, rotation, 20); RPT_AT(Text2Record, direction, 22); RPT_AT(Text2Record, fontSize, 24);
RPT_AT(Text2Record, textLength, 26); RPT_AT(Text2Record, linePitch, 28); RPT_AT(Text2Record, charPitch, 29);
RPT_AT(Text2Record, bold, 30); RPT_AT(Text2Record, italic, 31); RPT_AT(Text2Record, underline, 32);
RPT_AT(Text2Record, strikeOut, 33); RPT_AT(Text2Record, kinsoku, 34); RPT_AT(Text2Record, wordWrap, 35);
RPT_AT(Text2Record, lineFeed, 36); RPT_AT(Text2Record, outline, 37); RPT_AT(Text2Record, columns, 38);
RPT_AT(Text2Record, columnGap, 39); RPT_AT(Text2Record, lineDistance, 40); RPT_AT(Text2Record, indent, 42);
RPT_AT(Text2Record, x, 44); RPT_AT(Text2Record, y, 48); RPT_AT(Text2Record, width, 52); RPT_AT(Text2Record, height, 56);
RPT_AT(Text2Record, textColor, 60); RPT_AT(Text2Record, backColor, 64); RPT_AT(Text2Record, text, 68);
RPT_AT(Text2Record, fineX, 100); RPT_AT(Text2Record, fineY, 102); RPT_AT(Text2Record, fieldNumber, 104);
RPT_AT(Text2Record, outlineWidth, 106); RPT_AT(Text2Record, outlineColor, 108); RPT_AT(Text2Record, outlinePenStyle, 112);
RPT_AT(Text2Record, outlineCap, 113); RPT_AT(Text2Record, outlineJoin, 114); RPT_AT(Text2Record, utf16, 116);
RPT_AT(Text2Record, ext, 128);
RPT_AT(DataRecord, fieldNumber, 104); RPT_AT(DataRecord, outlineWidth, 106);

#undef RPT_AT

// ---- Helpers ---------------------------------------------------------------------------------

// Record size of a kind; 0 for kinds 11 to 13 and anything outside 0 to 20.
i32 GetStructureSize(int kind);

// Offset of the edit mark within a record of the kind, or -1 for kinds without one.
int editMarkOffset(int kind);

// Fills an ExtAttrBlock with the defaults of new objects; textVariant 1 gives the text defaults.
void InitObjectDefaults(ExtAttrBlock& block, int textVariant);

// Records per chain, from the count or length in the first record. Negative inputs give 1 record
// (a chain always has its first record); counts up to INT32_MAX do not overflow.
constexpr int groupRecordCount(i32 members) { return members <= 0 ? 1 : (members - 1) / 10 + 1; }
constexpr int polygonRecordCount(i32 points) { return points <= 0 ? 1 : (points - 1) / 7 + 1; }
constexpr int textRecordCount(i32 length) { return length <= 0 ? 1 : (length + 31) / 32; }
constexpr int gridRecordCount(i32 length) { return length <= 0 ? 1 : (length + 55) / 56; }
constexpr int bigRecordCount(i32 length) { return length <= 0 ? 1 : (length + 69) / 70; }

// Number of records of the chain that starts with `first` (a record of `kind`), read from the
// count or length field of the first record. 1 for kinds without continuation records.
int chainRecordCount(int kind, const void* first);

// Converts a first-generation record (kinds 2 to 8) into its second-generation successor as the
// converter of old forms does: prefix copied, defaults for the effects, a negative width moved into
// the pen style, cap and join of boxes and character fill of texts set. `textPatternSwitch` is the
// form header's value. `out` must hold GetStructureSize(kind + 12) bytes. False for other kinds.
bool convertFirstGeneration(int kind, const void* in, void* out, i32 textPatternSwitch);

}  // namespace rpt::model
