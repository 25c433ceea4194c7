// Conversions between the Shift-JIS bytes of the engine (code page 932 rules, ASCII unchanged)
// and UTF-8, for the platform services that talk to Qt.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rpt::platform {

// nullopt when the input holds a sequence that has no counterpart.
std::optional<std::string> sjisToUtf8(std::string_view sjis);
std::optional<std::string> utf8ToSjis(std::string_view utf8);

}  // namespace rpt::platform
