// Unpacks arbitrary bytes as a texture table entry, with the built-in key and with a key taken from
// the input, into a buffer whose capacity the input chooses: the result is a byte count within the
// capacity or an error code, and nothing is written past the capacity.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rpt::engine::render;
    if (size < 3) return 0;
    const int capacity = (data[0] << 8 | data[1]) % (kTextureFileBytes + 1);
    const std::size_t keyLength = data[2] % 16;
    data += 3, size -= 3;
    const std::string_view key(reinterpret_cast<const char*>(data), std::min(keyLength, size));
    std::vector<std::uint8_t> out(static_cast<std::size_t>(capacity) + 1, 0xA5);
    const int n = m_intfunUnpackTexture(static_cast<int>(size), data, capacity, out.data());
    if (n > capacity || out.back() != 0xA5) __builtin_trap();
    const int k = m_intfunUnpackTextureKey(static_cast<int>(size), data, capacity, out.data(), key);
    if (k > capacity || out.back() != 0xA5 || (key.empty() && k != -1)) __builtin_trap();
    return 0;
}
