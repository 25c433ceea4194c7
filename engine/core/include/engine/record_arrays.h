// Access to the record arrays of the current page for code that creates, reads and lists objects.
#pragma once

#include "engine/context.h"
#include "engine/page_reader.h"

namespace rpt::engine {

// A record whose index the caller has checked against recordCount (page_reader.h).
u8* recordBytes(PageData& page, int kind, i32 index);
const u8* recordBytes(const PageData& page, int kind, i32 index);

// First index of n adjacent records whose valid flag is 0 (and, with skipMarked, whose step flag
// is 0 as well); -1 when there is no such run.
i32 findFreeRun(const PageData& page, int kind, i32 n, bool skipMarked);

// Appends n zeroed records to the kind's array and updates its count; false when memory fails.
bool growRecords(PageData& page, int kind, i32 n);

// Sets the edit mark of a record or sequence entry: step flag 1 and the operation code.
void markForStep(u8* record, int kind, i16 opCode);

}  // namespace rpt::engine
