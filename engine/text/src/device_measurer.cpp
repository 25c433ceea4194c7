/*
 * Measures single characters in the font selected into the device context and caches each extent
 * by character code. The cache belongs to one font handle at a time.
 */
#include "engine/text/device_measurer.h"

#include <string_view>

namespace rpt::engine::text {

CharExtent DeviceCharMeasurer::measure(const char* character, int bytes) {
    namespace gdi = platform::gdi;
    const int n = bytes == 2 ? 2 : 1;
    const gdi::Handle font = gdi::getCurrentObject(dc_, gdi::kObjectFont);
    if (font != font_) {  // another font was selected since: its advances differ
        cache_.clear();
        font_ = font;
    }
    // The lead byte goes into the high half, so bytes 0x82 0xA0 become key 0x82A0, apart from the
    // single-byte keys up to 0xFF.
    const auto code = static_cast<std::uint16_t>(n == 2 ? static_cast<unsigned char>(character[0]) << 8 |
                                                              static_cast<unsigned char>(character[1])
                                                        : static_cast<unsigned char>(character[0]));
    if (const auto it = cache_.find(code); it != cache_.end()) return it->second;
    gdi::Size size;
    // A failed measurement is not cached, so the next call tries again.
    if (!gdi::getTextExtentA(dc_, std::string_view(character, static_cast<std::size_t>(n)), &size)) return {};
    const CharExtent e{size.cx, size.cy};
    cache_.emplace(code, e);
    return e;
}

}  // namespace rpt::engine::text
