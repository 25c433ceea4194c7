// The object clip text: the selected objects of a page as lines of decimal values, one object a
// line after a header line, as copy writes it, paste reads it and parts files keep it.
//
// Every line ends with CR LF. Values are separated by commas; a double quote toggles a state in
// which commas belong to the value. Texts, grid and big-object definitions follow their line's
// last value as a payload of a byte count given on the line: raw with CR and LF written as 0x06
// and 0x07, or, for UTF-16 texts, two characters '0' + nibble per byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/context.h"

namespace rpt::engine::edit {

using rpt::i32;

inline constexpr i32 kClipSignature = 23015;
inline constexpr int kEffectSlotCount = 31;  // an effects block's fields, written as values
inline constexpr i32 kMaxClipPoints = kMaxPolygonPoints;

// CR and LF to 0x06 and 0x07 and back.
void escapeBreaks(std::string& payload);
void restoreBreaks(std::string& payload);
// Each byte as two characters '0' + high nibble, '0' + low nibble, and back.
std::string nibbleEncode(std::string_view bytes);
std::string nibbleDecode(std::string_view chars);  // chars.size() even

// The clip text of the selected objects of the current page; nullopt when nothing is selected
// or a selected object's records do not fit their arrays.
std::optional<std::string> writeClipText(const EngineContext& ctx);

// ---- Reading ----------------------------------------------------------------------------------

struct ClipHeader {
    i32 signature = 0;
    i32 window = 0, page = 0;
    bool boxPresent = false;  // values 3 to 6 all present and non-empty
    i32 x = 0, y = 0, width = 0, height = 0;
};

// One object line: its kind, the values its kind lists (value 0 the kind) and its decoded
// payload. A group's members follow it in `members`.
struct ClipObject {
    int kind = 0;
    std::vector<i32> values;
    std::string payload;        // raw bytes, breaks restored or nibbles decoded
    std::vector<i32> points;    // polygons: 2n values, the first point absolute
    i32 payloadCount = 0;       // stored byte count
    std::vector<ClipObject> members;
};

struct ClipDocument {
    ClipHeader header;
    std::vector<ClipObject> objects;  // top-level objects of kinds 1 to 10 and 14 to 20
};

enum class ClipError { kNone, kBadHeader, kMalformed };

// Reads the header line only.
std::optional<ClipHeader> readClipHeader(std::string_view text);
// Reads and checks the whole text: every count, length and layout. Lines of unknown kinds at the
// top level are passed over; an empty kind value ends the objects.
std::variant<ClipDocument, ClipError> readClipText(std::string_view text);

}  // namespace rpt::engine::edit
