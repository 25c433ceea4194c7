// Turning a checked clip text into objects of the current page, and the field names that keep
// pasted field objects apart from those already there.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/context.h"
#include "engine/edit/cliptext.h"

namespace rpt::engine::edit {

inline constexpr int kMaxFieldName = 30;
inline constexpr int kMaxRenameTries = 100;

// The names of the page's field objects (data fields, grids, variable big objects): the bytes of
// their definitions before the first TAB.
class FieldNames {
public:
    explicit FieldNames(const EngineContext& ctx);
    bool contains(std::string_view name) const { return names_.count(std::string(name)) != 0; }
    void add(std::string_view definition);

    // Renames the field at the head of `definition` (up to its first TAB) until no field of the
    // page bears its name: trailing digits (up to 8) counted up in their width, "_2" appended to a
    // name without them, cut to 30 bytes; "$$$$" after 100 tries. Names over 30 bytes are left
    // alone. True when the name changed.
    bool makeUnique(std::string& definition) const;

private:
    std::unordered_set<std::string> names_;
};

// The next name of the renaming sequence.
std::string nextFieldName(std::string_view name);

// Reserves, records and creates the document's objects (paste steps after the placement checks).
// Returns the number of top-level objects created, or -1 / -9.
i32 pasteDocument(EngineContext& ctx, const ClipDocument& doc, bool log, i32 dx, i32 dy);

// Group records of a pasted group: n adjacent free records marked as new, and a sequence entry
// unless mode is the member mode. n + 1 (n in member mode), -1 when the array cannot grow.
int reserveGroupRecords(EngineContext& ctx, i32 n, int mode);
// Fills the first free run of group records for m members; mode 0 selects it and appends its
// sequence entry, the member mode marks it as a member. The head index or -1.
i32 fillGroupRecords(EngineContext& ctx, int mode, i32 m, i32 x, i32 y, i32 width, i32 height);

}  // namespace rpt::engine::edit
