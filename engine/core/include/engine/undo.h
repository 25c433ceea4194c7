// The edit step and the operation log of the current page, with undo and redo.
//
// Every change that the designer can take back runs as one step: the step clears the edit marks
// of the page, marks the sequence entries and records it is going to touch (step flag 1 and an
// operation code), pushes their before-images into the log ring, changes them, and adds their
// after-images to the same log entries. Undo copies the before-images back, newest entry first;
// redo copies the after-images again, oldest entry first.
//
// The ring holds inUse entries and one spare slot. Entries [end - k, end) hold the newest steps;
// pos moves back over whole steps on undo and forward on redo; the slot after the newest step
// carries an entry count of 0, which stops undo before the oldest, partly overwritten step.
#pragma once

#include <cstdint>

#include "base/export.h"
#include "engine/context.h"

namespace rpt::engine {

// ---- Log entries --------------------------------------------------------------------------------

// One log entry in the ring: four i32 and the record's before- and after-image. Images hold the
// record's own size (12 to 184 bytes); the rest of the 184 bytes keeps what it held.
inline constexpr int kUndoImageBytes = 184;
inline constexpr int kUndoHeadBytes = 16;
inline constexpr int kUndoBeforeAt = kUndoHeadBytes;
inline constexpr int kUndoAfterAt = kUndoHeadBytes + kUndoImageBytes;
static_assert(kUndoHeadBytes + 2 * kUndoImageBytes == kUndoEntryBytes);

struct SousaEntry {
    i32 no = 0;     // entries of the step this entry belongs to; 0 in the slot after the newest step
    i32 sousa = 0;  // operation code of the marked record or entry (6 to 12)
    i32 obj = 0;    // 0 for a sequence entry, else the record's kind
    i32 ptr = 0;    // position in the sequence list (obj 0), else the record's index
};

// Head of the entry in `slot` (0 <= slot <= inUse); the images stay in the ring.
SousaEntry undoEntryHead(const UndoBuffer& u, i32 slot);
// The before- or after-image bytes of the entry in `slot`.
const u8* undoEntryImage(const UndoBuffer& u, i32 slot, bool after);

// ---- Marks --------------------------------------------------------------------------------------

// Offset of the edit mark (step flag byte, locked byte, i16 operation code) in a record or
// sequence entry of `kind`; -1 for kinds that take no part in steps (2 to 8).
int sousaMarkOffset(int kind);

// Clears step flag and operation code of every sequence entry and of every record of kinds 1, 9,
// 10 and 14 to 20 of the current page; the locked byte stays. 0.
int m_intfunSousaClearMarks(EngineContext& ctx);

// Marks the selected top-level objects with `code` (13 marks entries 8 and records 7; 8 marks no
// sequence entry). Returns every marked entry and record of the page; *recordCount (may be null)
// receives the marked records alone. -1 when there is no current page.
i32 m_intfunSousaMarkSelected(EngineContext& ctx, i32 code, i32* recordCount);

// Marks the group whose head record is `groupIndex` and, for codes other than 11, its group
// records and members, nested groups included. -1 when the head is marked already, else 0.
int m_intfunSousaMarkGroup(EngineContext& ctx, i32 groupIndex, i32 code);

// Carries out the marks: mode 1 first takes the marked entries out of the sequence list; then
// records marked 7 become free and records marked 11 become group members. 0.
int m_intfunSousaApplyMarks(EngineContext& ctx, int mode);

// Reserves n adjacent free group records (mode 0: valid 0; modes 1 and 2: also unmarked), marked
// 6, growing the array when no run is free; modes 0 and 1 also reserve a sequence entry. n + 1,
// n in mode 2, -1 on failure.
int m_intfunGroupReserve(EngineContext& ctx, i32 n, int mode);

// ---- The log ------------------------------------------------------------------------------------

// Empties the log: ring freed and room for one entry, inUse, pos and end 0. Page and selection
// untouched. 0.
int clearUndoBuffer(EngineContext& ctx);

// Makes room in the ring for n more entries from pos, up to its capacity; 0, or -1 when memory fails.
int m_intfunGrowUndoBuffer(EngineContext& ctx, i32 n);

// Pushes one entry per marked entry and record (sequence entries from the last position down,
// then kinds 1, 14 to 20, 9, 10 in index order) with entry count `no`; n is the number about to
// be pushed. 0; -9 when the step cannot fit the ring (nothing written), -1 when the ring cannot
// grow (nothing written).
int m_intfunSousaSaveBefore(EngineContext& ctx, i32 no, i32 n);

// Copies the current bytes of the marked items, in the same order, into the after-images of the
// last n entries written. 0.
int m_intfunSousaSaveAfter(EngineContext& ctx, i32 n);

// Withdraws the last n entries written, so that a step that failed half-way leaves no trace.
void m_intfunUndoStepBack(EngineContext& ctx, i32 n);

// ---- Selection helpers shared by the editing exports ---------------------------------------------

// The box around the selected top-level objects. 0, or -1 when none is selected or the box is
// narrower or lower than 1 (outputs then untouched).
int m_intfunSelectionBox(EngineContext& ctx, i32* x, i32* y, i32* width, i32* height);

// Rebuilds the SelectionState from the valid, selected, top-level objects of the sequence list.
// 0, or -1 when the page has no sequence array.
int m_intfunSelectionRecount(EngineContext& ctx);

// ---- Undo and redo ------------------------------------------------------------------------------

// Takes the newest step back; the restored objects are selected. Returns the selection count and
// *kind (may be null) its kind; -1 when there is nothing to undo or the step is not intact.
i32 sousaUndo(EngineContext& ctx, i32* kind);
// Repeats the step after pos. The same results; -1 when there is nothing to redo.
i32 sousaRedo(EngineContext& ctx, i32* kind);
// Joins the two newest steps before pos into one. 0, or -1 when there are not two.
i32 undoNoChange(EngineContext& ctx);

}  // namespace rpt::engine

RPT_EXPORT std::int32_t zevSousaUndo(std::int32_t ctx, std::int32_t* kind);
RPT_EXPORT std::int32_t zevSousaRedo(std::int32_t ctx, std::int32_t* kind);
RPT_EXPORT std::int32_t zevUndoNoChange(std::int32_t ctx);
RPT_EXPORT std::int32_t zevClearUndoBuffer(std::int32_t ctx);
