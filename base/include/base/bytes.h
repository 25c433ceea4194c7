// Little-endian loads and stores and a bounded reader over untrusted bytes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

static_assert(std::endian::native == std::endian::little,
              "records are stored little-endian and mapped directly onto memory");

namespace rpt {

using i16 = std::int16_t;
using i32 = std::int32_t;
using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;

template <typename T>
inline T loadLE(const void* p) {
    static_assert(std::is_trivially_copyable_v<T>);
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T>
inline void storeLE(void* p, T v) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(p, &v, sizeof v);
}

// Reads fixed-size items from a byte span and never runs past its end: a read that does not
// fit fails and leaves the position where it was.
class ByteReader {
public:
    explicit ByteReader(std::span<const u8> data) : data_(data) {}

    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return data_.size() - pos_; }
    std::size_t size() const { return data_.size(); }

    bool seek(std::size_t pos) {
        if (pos > data_.size()) return false;
        pos_ = pos;
        return true;
    }
    bool skip(std::size_t n) { return n <= remaining() ? (pos_ += n, true) : false; }

    bool read(void* out, std::size_t n) {
        if (n > remaining()) return false;
        if (n) std::memcpy(out, data_.data() + pos_, n);
        pos_ += n;
        return true;
    }
    template <typename T>
    bool read(T& out) {
        static_assert(std::is_trivially_copyable_v<T>);
        return read(&out, sizeof out);
    }
    std::span<const u8> take(std::size_t n) {
        if (n > remaining()) return {};
        auto s = data_.subspan(pos_, n);
        pos_ += n;
        return s;
    }

private:
    std::span<const u8> data_;
    std::size_t pos_ = 0;
};

}  // namespace rpt
