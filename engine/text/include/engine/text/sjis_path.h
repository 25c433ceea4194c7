// File names handed to the engine in Shift-JIS, as the file system takes them.
#pragma once

#include <optional>
#include <string>

namespace rpt::engine::text {

// The path in UTF-8 with every ASCII byte kept as it is (code page 932 rules: "\" and "~" stay);
// nullopt for a null or empty path, one longer than `maxBytes`, or one holding a byte sequence
// that has no character.
std::optional<std::string> fileSystemPath(const char* sjis, std::size_t maxBytes = 4096);

}  // namespace rpt::engine::text
