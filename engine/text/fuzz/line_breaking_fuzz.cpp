// Breaks arbitrary bytes into lines. The first bytes choose the limits, pitch, indent, style and
// flags and the two kinsoku lists; the rest is the text. The line table must cover no more than
// the text, and every line must stay inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/text/line_breaking.h"

namespace {

using namespace rpt::engine::text;

std::int32_t take32(const std::uint8_t*& p, std::size_t& n) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4 && n > 0; ++i, ++p, --n) v = v << 8 | *p;
    return static_cast<std::int32_t>(v);
}

std::string takeString(const std::uint8_t*& p, std::size_t& n, std::size_t most) {
    const std::size_t len = n > 0 ? std::min<std::size_t>(*p % (most + 1), n - 1) : 0;
    if (n > 0) ++p, --n;
    std::string s(reinterpret_cast<const char*>(p), len);
    p += len;
    n -= len;
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t* p = data;
    std::size_t n = size;
    const i64 width = take32(p, n), height = take32(p, n), pitch = take32(p, n) % 2'000'000,
              indent = take32(p, n) % 2'000'000;
    const std::int32_t flags = take32(p, n);
    const TextLayoutStyle style{static_cast<rpt::i16>(flags & 0x7FF), static_cast<rpt::i16>(flags >> 11 & 3),
                                static_cast<rpt::i16>((flags >> 13 & 0x1FF) % 360)};
    rpt::engine::TextDrawEnv env;
    const std::string start = takeString(p, n, 192), end = takeString(p, n, 64);
    std::memcpy(env.lineStartList.data(), start.data(), start.size());
    std::memcpy(env.lineEndList.data(), end.data(), end.size());
    // Lengths may disagree with the lists: the breaker cuts them to the arrays.
    env.lineStartLength = static_cast<std::int32_t>(start.size()) + (flags >> 31 ? 300 : 0);
    env.lineEndLength = static_cast<std::int32_t>(end.size()) - (flags >> 31 ? 100 : 0);
    env.outputKind = flags >> 22 & 15;
    const std::string text(reinterpret_cast<const char*>(p), n);  // cut at the first NUL by the reader
    FixedAdvanceMeasurer target(1 + (flags >> 26 & 7), 2 + (flags >> 26 & 7), 3), reference(10, 20, 30);
    LineTable table{};
    const int lines = GetLineBytes(target, reference, env, width, height, pitch, indent, style, flags & 1 << 29,
                                   flags & 1 << 30, text.c_str(), table);
    const std::size_t length = std::strlen(text.c_str());
    std::size_t covered = 0;
    for (int i = 0; i < lines; ++i) {
        if (table[static_cast<std::size_t>(i)] < 0) std::abort();
        covered += static_cast<std::size_t>(table[static_cast<std::size_t>(i)]);
    }
    if (lines < 0 || lines > kMaxLines || covered > length) std::abort();
    return 0;
}
