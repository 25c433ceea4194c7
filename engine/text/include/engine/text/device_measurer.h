// Measures characters on a device context in the font selected into it, through the device API's
// text extents. Advances are kept per font, so a text measured again costs no device call.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/text/line_breaking.h"
#include "platform/gdi.h"

namespace rpt::engine::text {

class DeviceCharMeasurer final : public CharMeasurer {
public:
    explicit DeviceCharMeasurer(platform::gdi::Handle dc) : dc_(dc) {}
    // A character the device cannot measure (a bad handle) measures 0 by 0.
    CharExtent measure(const char* character, int bytes) override;

private:
    platform::gdi::Handle dc_;
    platform::gdi::Handle font_ = 0;  // the font the cached advances belong to
    std::unordered_map<std::uint16_t, CharExtent> cache_;
};

}  // namespace rpt::engine::text
