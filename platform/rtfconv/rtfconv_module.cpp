// librtfconv: the RTF converter the engine loads from its own folder. It writes the text of the
// RTF as zero-terminated UTF-16LE followed by CR LF (the end of the last paragraph, which the
// engine drops) and answers 1; 0 when the call or the RTF is refused or the text does not fit.
#include <cstdint>
#include <cstring>

#include "platform/rtf.h"
#include "rtf_text.h"

extern "C" __attribute__((visibility("default"))) int RtfconvStringEx(const char* rtf, void* out, int reserved,
                                                                       int codePage, void* options, int outSize) {
    if (!rtf || !out || !options || reserved != 0 || codePage != rpt::platform::kRtfCodePageUtf16 || outSize < 2)
        return 0;
    std::uint32_t optionsSize = 0;
    std::memcpy(&optionsSize, options, sizeof optionsSize);
    if (optionsSize != rpt::platform::kRtfOptionsSize) return 0;
    // Room for the text, CR LF and the terminating unit.
    const std::size_t units = static_cast<std::size_t>(outSize) / 2;
    if (units < 3) return 0;
    auto text = rpt::rtfconv::readRtfText(rtf, units - 3);
    if (!text) return 0;
    text->append(u"\r\n");
    text->push_back(0);
    auto* bytes = static_cast<std::uint8_t*>(out);
    for (std::size_t i = 0; i < text->size(); ++i) {
        bytes[2 * i] = static_cast<std::uint8_t>((*text)[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>((*text)[i] >> 8);
    }
    return 1;
}
