/*
 * Holds the per-kind facts about page records: their byte sizes, the place of the edit mark, how
 * many consecutive records one object fills, and the upgrade of first-generation objects to the
 * second generation. Sizes from GetStructureSize drive both the clearing and the copying in
 * convertFirstGeneration, which then moves old pen styles and fills the attribute block through
 * InitObjectDefaults. The functions keep no state and work on the caller's buffers.
 */
#include "model/records.h"

#include <cstring>

namespace rpt::model {

// Returns 0 for a kind without a record layout, such as 11 to 13, so callers can use the result as
// a validity test and must not divide by it unchecked.
i32 GetStructureSize(int kind) {
    switch (kind) {
        case kKindSeq: return sizeof(SeqEntry);
        case kKindGroup: return sizeof(GroupRecord);
        case kKindLine: return sizeof(LineRecord);
        case kKindBox: return sizeof(BoxRecord);
        case kKindCircle: return sizeof(CircleRecord);
        case kKindArc: return sizeof(ArcRecord);
        case kKindPolygon: return sizeof(PolygonRecord);
        case kKindText: return sizeof(TextRecord);
        case kKindData: return sizeof(DataRecord);
        case kKindGrid: return sizeof(GridRecord);
        case kKindBig: return sizeof(BigRecord);
        case kKindLine2: return sizeof(Line2Record);
        case kKindBox2: return sizeof(Box2Record);
        case kKindCircle2: return sizeof(Circle2Record);
        case kKindArc2: return sizeof(Arc2Record);
        case kKindPolygon2: return sizeof(Polygon2Record);
        case kKindText2: return sizeof(Text2Record);
        case kKindData2: return sizeof(Data2Record);
        default: return 0;
    }
}

// Gives -1 for kinds without a mark, kKindSeq among them; test for it before adding the result to
// a record pointer.
int editMarkOffset(int kind) {
    switch (kind) {
        case kKindGroup: case kKindGrid: case kKindBig: return 6;
        case kKindLine: case kKindLine2: return 8;
        case kKindBox: case kKindCircle: case kKindArc: case kKindPolygon: case kKindText: case kKindData:
        case kKindBox2: case kKindCircle2: case kKindArc2: case kKindPolygon2: case kKindText2: case kKindData2:
            return 10;
        default: return -1;
    }
}

void InitObjectDefaults(ExtAttrBlock& b, int textVariant) {
    // Clears the whole block first, so fields not set below end as 0 and earlier contents are
    // lost. Set an object's own attributes only after this call.
    std::memset(&b, 0, sizeof b);
    b.gradientColorCount = 1;
    b.gradientShade = 100;
    b.gradientVariant = 1;
    b.textureHue = b.textureLightness = b.textureSaturation = 50;
    b.transformDegree = 50;
    b.depth3d = 25;
    // The text variant differs from the others in these two sizes alone: 50 and 0 instead of 500
    // and 250.
    b.frameSize1 = textVariant == 1 ? 50 : 500;
    b.frameSize2 = textVariant == 1 ? 0 : 250;
    b.gradientColor1 = 0;
    b.gradientColor2 = 0xFFFFFF;
    b.shadowType = 1;
    b.shadowSize = 100;
    b.shadowSlant = 45;
    b.shadowTransparency = 50;
    b.shadowOffsetX = 100;
    b.shadowOffsetY = 100;
    b.shadowSoftEdge = 200;
    b.colorCount3d = 2;
    b.offset3dX = 200;
    b.offset3dY = 200;
    b.color3d2 = 0xFFFFFF;
    b.softEdge3d = 300;
}

// Must be given the first record of a chain, since the object's full length is read from there.
// For example, a text length of 33 gives 2 records, as one record holds 32 bytes.
int chainRecordCount(int kind, const void* first) {
    const auto* p = static_cast<const u8*>(first);
    switch (kind) {
        case kKindGroup: return groupRecordCount(loadLE<i32>(p + offsetof(GroupRecord, memberCount)));
        case kKindPolygon: case kKindPolygon2:
            // Both generations are read through the second-generation offsets. This works because
            // an old record's fields keep their places at the front of the new one, which
            // convertFirstGeneration relies on too.
            return polygonRecordCount(loadLE<i32>(p + offsetof(Polygon2Record, pointCount)));
        case kKindText: case kKindData: case kKindText2: case kKindData2:
            return textRecordCount(loadLE<i16>(p + offsetof(Text2Record, textLength)));
        case kKindGrid: return gridRecordCount(loadLE<i16>(p + offsetof(GridRecord, textLength)));
        case kKindBig: return bigRecordCount(loadLE<i16>(p + offsetof(BigRecord, dataLength)));
        default: return 1;
    }
}

namespace {

// Moves a negative (old-style) line width into the pen-style byte.
void movePenStyle(u8* rec, std::size_t widthOffset, std::size_t penOffset) {
    // A width of -2 becomes pen style 2 with width 0; zero and positive widths leave both fields
    // alone. The negation is done in 64 bits because the lowest i32 has no positive counterpart.
    i32 w = loadLE<i32>(rec + widthOffset);
    if (w < 0) {
        // Pen styles are 0 to 5; anything else from an old file is kept in its low byte.
        rec[penOffset] = static_cast<u8>(-static_cast<int64_t>(w));
        storeLE<i32>(rec + widthOffset, 0);
    }
}

}  // namespace

bool convertFirstGeneration(int kind, const void* in, void* out, i32 textPatternSwitch) {
    // Other kinds are refused before either buffer is touched. For accepted kinds, out must have
    // room for a whole second-generation record.
    if (kind < kKindLine || kind > kKindData) return false;
    // Kinds 2 to 8 map to 14 to 20 in the same order, so kKindLine becomes kKindLine2.
    const int newKind = kind + 12;
    auto* rec = static_cast<u8*>(out);
    // Clearing comes before the copy: the old record is shorter, and the new fields behind it must
    // start at 0.
    std::memset(rec, 0, GetStructureSize(newKind));
    std::memcpy(rec, in, GetStructureSize(kind));
    switch (kind) {
        case kKindLine:
            movePenStyle(rec, offsetof(Line2Record, lineWidth), offsetof(Line2Record, penStyle));
            InitObjectDefaults(reinterpret_cast<Line2Record*>(rec)->ext, 0);
            break;
        case kKindBox: {
            auto* b = reinterpret_cast<Box2Record*>(rec);
            movePenStyle(rec, offsetof(Box2Record, lineWidth), offsetof(Box2Record, penStyle));
            // Cap and join are 0 only if the box has both a radius and rounded corners; either one
            // alone gives 1.
            const u8 capJoin = (b->cornerRadius != 0 && b->roundCorners != 0) ? 0 : 1;
            b->lineCap = capJoin;
            b->lineJoin = capJoin;
            InitObjectDefaults(b->ext, 0);
            break;
        }
        case kKindCircle:
            movePenStyle(rec, offsetof(Circle2Record, lineWidth), offsetof(Circle2Record, penStyle));
            InitObjectDefaults(reinterpret_cast<Circle2Record*>(rec)->ext, 0);
            break;
        case kKindArc:
            movePenStyle(rec, offsetof(Arc2Record, lineWidth), offsetof(Arc2Record, penStyle));
            InitObjectDefaults(reinterpret_cast<Arc2Record*>(rec)->ext, 0);
            break;
        case kKindPolygon:
            movePenStyle(rec, offsetof(Polygon2Record, lineWidth), offsetof(Polygon2Record, penStyle));
            InitObjectDefaults(reinterpret_cast<Polygon2Record*>(rec)->ext, 0);
            break;
        case kKindText:
        case kKindData: {
            auto* t = reinterpret_cast<Text2Record*>(rec);
            // Must run before fill is overwritten below. With outline 1, fill 5 and a switch of 0,
            // outline stays 1; in the reverse order it would be cleared.
            if (t->outline == 1 && t->fill == 1) t->outline = 0;
            if (textPatternSwitch == 0) t->fill = 1;
            InitObjectDefaults(t->ext, 1);
            break;
        }
    }
    return true;
}

}  // namespace rpt::model
