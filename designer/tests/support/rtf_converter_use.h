// The platform's RTF conversion run by the converter program at a path for as long as the guard
// lives; the conversion before it comes back afterwards.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/rtf.h"
#include "platform/services.h"

class RtfConverterUse {
public:
    explicit RtfConverterUse(std::string converter) : previous_(rpt::platform::services().convertRtf) {
        rpt::platform::services().convertRtf = [converter = std::move(converter)](const char* rtf,
                                                                                  std::span<std::uint8_t> out) {
            return rpt::platform::convertRtfWithConverterAt(converter, rtf, out);
        };
    }
    ~RtfConverterUse() { rpt::platform::services().convertRtf = previous_; }
    RtfConverterUse(const RtfConverterUse&) = delete;
    RtfConverterUse& operator=(const RtfConverterUse&) = delete;

private:
    decltype(rpt::platform::services().convertRtf) previous_;
};
