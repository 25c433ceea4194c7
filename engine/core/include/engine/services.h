// What the context and page code need of the editing engine, the renderer and the font code.
// Each lives in its own services_*.cpp so that those subsystems can grow it in place.
#pragma once

#include "engine/context.h"

namespace rpt::engine {

// Editing: empties the undo ring to one fresh entry; step count and selection untouched.
int clearUndoBuffer(EngineContext& ctx);

// Editing: the edit step. A step clears the marks of the current page, marks the records and
// sequence entries it touches (step flag 1, operation code), pushes their before-images, changes
// them and adds their after-images to the same log entries.
//
// One log entry: i32 entry count of its step (0 in the slot after the newest step), i32 operation
// code, i32 kind (0 for a sequence entry), i32 index, then the before- and after-image.
inline constexpr int kUndoImageBytes = 184;
inline constexpr int kUndoHeadBytes = 16;
// Clears step flag and operation code of every sequence entry and of every record of kinds 1, 9,
// 10 and 14 to 20 of the current page; first-generation records keep theirs. 0.
int m_intfunSousaClearMarks(EngineContext& ctx);
// Makes room in the ring for n more entries, up to its capacity; 0, or -1 when memory fails.
int m_intfunGrowUndoBuffer(EngineContext& ctx, i32 n);
// Pushes one entry per marked entry and record (sequence entries from the last down, then kinds
// 1, 14 to 20, 9, 10 in index order) with entry count `no`; n is the number about to be pushed.
// 0; -9 when n exceeds the capacity, -1 when the ring cannot grow (nothing written either way).
int m_intfunSousaSaveBefore(EngineContext& ctx, i32 no, i32 n);
// Copies the current bytes of the marked items, in the same order, into the after-images of the
// last n entries written. 0.
int m_intfunSousaSaveAfter(EngineContext& ctx, i32 n);
// Withdraws the last n entries written, so that a step that failed half-way leaves no trace.
void m_intfunUndoStepBack(EngineContext& ctx, i32 n);

// Rendering: drops every cached rendering.
void RenderCacheFreePage(EngineContext& ctx);
// Rendering: the 28 pattern bitmaps of fills 12 to 39.
int m_intfunCreatePatternBitmaps(EngineContext& ctx);
int m_intfunDeletePatternBitmaps(EngineContext& ctx);
// The built-in rows of pattern fill `fill` (12 to 39); null outside that range.
const PatternBitmap* patternBitmapData(int fill);

// Fonts: appends the installed TrueType families missing from the font table; returns the table's
// size and the sum of face length + 1 over it.
struct EnumFontsResult {
    i32 count = 0;
    i32 totalLength = 0;
};
EnumFontsResult enumerateFonts(EngineContext& ctx);

}  // namespace rpt::engine
