// Packing of the built-in image fills: deflate, then a keyed byte substitution that only keeps the
// bundled pictures from being read as they are.
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <new>

#include "engine/render/texture.h"

namespace rpt::engine::render {

namespace {

// The built-in key and substitution table.
constexpr std::string_view kTextureKey = "Q7mK2xR9vT4bW8";
constexpr int kScrambleEntries = 50;
constexpr signed char kTextureScrambleTable[kScrambleEntries] = {
    37,  -81, 112, 5,   -23, 66,  -104, 19,  91,  -57, 8,   -126, 74,  -12, 101, -39, 53,
    -97, 28,  -70, 119, -3,  45,  -115, 82,  -48, 14,  63,  -88,  107, -29, 2,   -61, 95,
    -16, 40,  -109, 77, -35, 124, -74,  11,  58,  -92, 33,  -6,   86,  -120, 69, -51};
static_assert(sizeof kTextureScrambleTable == kScrambleEntries);

// The byte's position and the key byte at that position, the key repeating, together pick the
// table entry. The key must not be empty, as its size is a divisor; the callers test for that.
int entryFor(int i, std::string_view key) {
    // The cast makes the key byte signed on every platform, whether plain char is signed or not,
    // so packed data reads the same everywhere.
    const int k = static_cast<signed char>(key[static_cast<std::size_t>(i) % key.size()]);
    const int at = (i + k) % kScrambleEntries;
    // In C++ the remainder of a negative number is negative: -57 % 50 is -7, which becomes entry
    // 43.
    return kTextureScrambleTable[at < 0 ? at + kScrambleEntries : at];
}

// Gives null rather than throwing when memory runs out, which the callers turn into -1. A size of
// 0 still gets one byte, so null only ever means failure.
std::unique_ptr<std::uint8_t[]> workBuffer(int size) {
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(size > 0 ? size : 1)]);
}

}  // namespace

// Adds modulo 256, so the length never changes: 250 with entry 37 becomes 31, and
// m_intfunDescramble takes 31 back to 250.
int m_intfunScramble(const std::uint8_t* in, std::uint8_t* out, int count, std::string_view key) {
    if (key.empty()) return -1;
    for (int i = 0; i < count; ++i) out[i] = static_cast<std::uint8_t>(in[i] + entryFor(i, key));
    return 0;
}

// Undoes m_intfunScramble only with the same key and from the same first byte, since the entry
// depends on the position.
int m_intfunDescramble(const std::uint8_t* in, std::uint8_t* out, int count, std::string_view key) {
    if (key.empty()) return -1;
    for (int i = 0; i < count; ++i) out[i] = static_cast<std::uint8_t>(in[i] - entryFor(i, key));
    return 0;
}

// `out` needs `length` bytes. Returns the packed length or a negative code.
int m_intfunDeflateData(int length, const std::uint8_t* in, std::uint8_t* out) {
    z_stream z{};
    if (length < 0 || deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) return -11;
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = static_cast<uInt>(length);
    z.next_out = out;
    // Output is limited to the input's length, so data whose packed form would be longer ends in
    // -12.
    z.avail_out = static_cast<uInt>(length);
    const int status = deflate(&z, Z_FINISH);
    const int written = static_cast<int>(z.total_out);
    // deflateEnd also reports an error when a stream is dropped unfinished, so its result counts
    // only after a finished one; the rest fall to -12.
    if (deflateEnd(&z) != Z_OK && status == Z_STREAM_END) {
        std::fprintf(stderr, "deflateEnd: %s\n", z.msg ? z.msg : "???");
        return -15;
    }
    return status == Z_STREAM_END ? written : -12;
}

// Returns the bytes written, which may be fewer than `capacity`; a caller that knows the exact
// length must compare, as CreateImageBrush does.
int m_intfunInflateData(int packedLength, const std::uint8_t* in, int capacity, std::uint8_t* out) {
    z_stream z{};
    if (packedLength < 0 || capacity < 0 || inflateInit(&z) != Z_OK) return -16;
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = static_cast<uInt>(packedLength);
    z.next_out = out;
    z.avail_out = static_cast<uInt>(capacity);
    // One call with the whole output: a stream that does not end within it is broken or too long.
    const int status = inflate(&z, Z_FINISH);
    const int written = static_cast<int>(z.total_out);
    if (inflateEnd(&z) != Z_OK) return -20;
    return status == Z_STREAM_END ? written : -17;
}

// `out` needs room for `length` bytes. Deflate comes first and the substitution second;
// m_intfunUnpackTextureKey undoes them in the opposite order.
int m_intfunPackTextureKey(int length, const std::uint8_t* in, std::uint8_t* out, std::string_view key) {
    if (key.empty()) return -1;
    auto work = workBuffer(length);
    if (!work) return -1;
    const int packed = m_intfunDeflateData(length, in, work.get());
    // The separate deflate codes all become -2 here, whereas unpacking passes the inflate codes
    // on.
    if (packed <= 0) return -2;
    m_intfunScramble(work.get(), out, packed, key);
    return packed;
}

int m_intfunUnpackTextureKey(int packedLength, const std::uint8_t* packed, int capacity, std::uint8_t* out,
                             std::string_view key) {
    if (key.empty() || packedLength < 0) return -1;
    auto work = workBuffer(packedLength);
    if (!work) return -1;
    // Descrambled into a work buffer, because the packed bytes are read-only.
    m_intfunDescramble(packed, work.get(), packedLength, key);
    return m_intfunInflateData(packedLength, work.get(), capacity, out);
}

int m_intfunPackTexture(int length, const std::uint8_t* in, std::uint8_t* out) {
    return m_intfunPackTextureKey(length, in, out, kTextureKey);
}

int m_intfunUnpackTexture(int packedLength, const std::uint8_t* packed, int capacity, std::uint8_t* out) {
    return m_intfunUnpackTextureKey(packedLength, packed, capacity, out, kTextureKey);
}

}  // namespace rpt::engine::render
