// Creating objects on the current page: reserving free records (and a sequence entry) for a new
// object, filling its record chain from the designer's attributes, and the polygon work buffer.
// Creation, paste and replace all go through these routines.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/attr_records.h"
#include "engine/context.h"

namespace rpt::engine {

using model::ExtAttrBlock;

// Reserve modes. Creation takes records whose valid flag is 0; a paste also skips records already
// marked in the same step. A pasted group member gets no sequence entry.
enum ReserveMode : int { kModeCreate = 0, kModePasteTop = 1, kModePasteMember = 2 };

inline constexpr i32 kNoEntry = -1;  // fill: append a new sequence entry on top

// ---- Reserve ------------------------------------------------------------------------------------
// Each marks the records of the new object (step flag 1, operation code 6) and returns how many
// records and entries it marked, or -1 when an array cannot grow.

// Marks the first sequence entry that is neither valid nor marked, growing the list by one entry
// when there is none; 1 or -1.
int m_intfunSeqReserve(EngineContext& ctx);

// One record of kind 14 to 17, and a sequence entry unless mode is kModePasteMember.
int m_intfunLineReserve(EngineContext& ctx, int mode);
int m_intfunBoxReserve(EngineContext& ctx, int mode);
int m_intfunCircleReserve(EngineContext& ctx, int mode);
int m_intfunArcReserve(EngineContext& ctx, int mode);

// n adjacent records, and a sequence entry when withEntry is 1 and mode is not kModePasteMember.
int m_intfunPolygonReserve(EngineContext& ctx, i32 n, int mode, int withEntry);
int m_intfunTextReserve(EngineContext& ctx, i32 n, int mode, int withEntry);
int m_intfunDataReserve(EngineContext& ctx, i32 n, int mode, int withEntry);
int m_intfunGridReserve(EngineContext& ctx, i32 n, int mode, int withEntry);
int m_intfunBigReserve(EngineContext& ctx, i32 n, int mode, int withEntry);

// ---- Fill ---------------------------------------------------------------------------------------
// Each writes the chain into the first run of free records long enough for it and returns the
// index of its first record, or -1 when no run fits or the sequence entry cannot be written.
// kModePasteMember makes a group member (no sequence entry, not selected); otherwise the object
// is selected and `entry` is kNoEntry (a new entry on top of the z order) or the position of an
// existing entry that the object takes over.

int m_intfunLineSet(EngineContext& ctx, int mode, const LineInfo& info, const ExtAttrBlock& ext);
int m_intfunBoxSet(EngineContext& ctx, int mode, const BoxInfo& info, const ExtAttrBlock& ext);
int m_intfunCircleSet(EngineContext& ctx, int mode, const CircleInfo& info, const ExtAttrBlock& ext);
int m_intfunArcSet(EngineContext& ctx, int mode, const ArcInfo& info, const ExtAttrBlock& ext);
// Points from the polygon work buffer: point 0 absolute (with the buffer's offset), the others
// relative to it.
int m_intfunPolygonSet(EngineContext& ctx, int mode, const PolygonInfo& info, const ExtAttrBlock& ext, i32 entry);
// info.textLength bytes: from utf16 when info.rtf is 1, else from text.
int m_intfunTextSet(EngineContext& ctx, int mode, const TextInfo& info, const ExtAttrBlock& ext, const char* text,
                    const u8* utf16, i32 entry);
int m_intfunDataSet(EngineContext& ctx, int mode, const DataInfo& info, const ExtAttrBlock& ext, const char* text,
                    i32 entry);

struct GridValues {
    i32 x, y, width, height;
    i32 textLength;
    i32 fieldNumber;
    i32 charPitch;  // points + 128
    i32 bold, italic;
    i32 fontNumber;
    i32 fontSize;
    i32 widthRatio;
    i32 textColor, backColor;
};
int m_intfunGridSet(EngineContext& ctx, int mode, const GridValues& v, const char* text, i32 entry);

struct BigValues {
    i32 x, y, width, height;
    i32 fixed;
    i32 type;  // BigObjectType
    i32 dataLength;
    i32 fieldNumber;
};
int m_intfunBigSet(EngineContext& ctx, int mode, const BigValues& v, const char* data, i32 entry);

// ---- Polygon work buffer ------------------------------------------------------------------------

struct Box {
    i32 x = 0, y = 0, width = 0, height = 0;
};

// Bounding box of the buffer's points plus its offset; nullopt when it holds no point.
std::optional<Box> m_intfunPolygonWorkBox(const EngineContext& ctx);

// Stores point number k (1-based) of the polygon being drawn; k below 1 resets the buffer with
// the line kind and closed flag. 0; -1 above kMaxPolygonPoints or without memory; -2 when the
// point repeats the one before it.
int pushPolygonPoint(EngineContext& ctx, i32 x, i32 y, i32 k, i32 lineKind, i32 closed);

// Loads the buffer from the comma-separated coordinates of a pasted polygon: the first pair
// relative to (baseX, baseY), the others relative to the first point. n of 0 or less empties it.
// 0, or -1 (buffer unchanged) for more than kMaxPolygonPoints points or no memory.
int m_intfunPolygonWorkLoad(EngineContext& ctx, i32 n, const char* text, i32 baseX, i32 baseY, i32 lineKind,
                            i32 closed);

// ---- RTF texts ----------------------------------------------------------------------------------

// Converts an RTF text into the UTF-16LE bytes that are stored: 1 when no converter can be loaded,
// -1 when the conversion fails or leaves nothing, else 0 with `out` filled.
int convertRtf(const char* rtf, std::vector<u8>& out);

}  // namespace rpt::engine
