#include "pdf/tbzlibmain.h"

#include <libdeflate.h>
#include <zlib.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace rpt::pdf {
namespace {

// libdeflate's level 5: on the runtime's content streams (text runs and rectangle lists) it
// writes them as small as zlib's default level does (within 0.5 %) in about 40 % of zlib's time;
// its level 6 gains under 1 % more for a third more time, its level 4 loses 7 %.
constexpr int kLevel = 5;

// One whole buffer into one zlib stream. libdeflate asks for room for its worst case; a caller's
// buffer smaller than that is served through `scratch`. libdeflate stores inputs of a few bytes as
// they are, 11 bytes more than the input, so zlib codes the inputs under 64 bytes. The byte count,
// or kFlateEndFailed when the stream does not fit.
long compressWhole(libdeflate_compressor* c, std::size_t length, const unsigned char* input, unsigned char* output,
                   std::size_t capacity, std::vector<unsigned char>& scratch) {
    std::size_t n = 0;
    if (length < 64) {
        uLongf written = static_cast<uLongf>(capacity < 1024 ? capacity : 1024);
        if (compress2(output, &written, input, static_cast<uLong>(length), Z_DEFAULT_COMPRESSION) == Z_OK) return written;
        std::fprintf(stderr, "deflate: the compressed stream does not fit its buffer\n");
        return kFlateEndFailed;
    }
    const std::size_t bound = libdeflate_zlib_compress_bound(c, length);
    if (capacity >= bound) {
        n = libdeflate_zlib_compress(c, input, length, output, capacity);
    } else {
        try {
            scratch.resize(bound);
        } catch (const std::bad_alloc&) {
            return kFlateDeflateFailed;
        }
        n = libdeflate_zlib_compress(c, input, length, scratch.data(), bound);
        if (n > capacity) n = 0;
        else if (n > 0) std::memcpy(output, scratch.data(), n);
    }
    if (n == 0 || n > static_cast<std::size_t>(LONG_MAX)) {
        std::fprintf(stderr, "deflate: the compressed stream does not fit its buffer\n");
        return kFlateEndFailed;
    }
    return static_cast<long>(n);
}

}  // namespace

std::size_t flateCapacity(std::size_t length) { return length / 100 * 125 + length % 100 * 125 / 100 + 10; }

long m_intfunCompress(std::size_t length, const unsigned char* input, unsigned char* output,
                      std::size_t capacity) {
    FlateStream stream;
    return stream.compress(length, input, output, capacity);
}

int m_intfunCompress(int length, const unsigned char* input, unsigned char* output) {
    if (length < 0) return kFlateDeflateFailed;
    const std::size_t n = static_cast<std::size_t>(length);
    const long r = m_intfunCompress(n, input, output, flateCapacity(n));
    return r > INT_MAX ? kFlateEndFailed : static_cast<int>(r);
}

struct FlateStream::State {
    libdeflate_compressor* compressor = nullptr;
    std::vector<unsigned char> scratch;
};

FlateStream::FlateStream() = default;

FlateStream::~FlateStream() {
    if (state_) libdeflate_free_compressor(state_->compressor);
    delete state_;
}

long FlateStream::compress(std::size_t length, const unsigned char* input, unsigned char* output,
                           std::size_t capacity) {
    if (length > 0 && !input) return kFlateDeflateFailed;
    if (!state_) {
        State* s = new (std::nothrow) State;
        if (!s) return kFlateInitFailed;
        s->compressor = libdeflate_alloc_compressor(kLevel);
        if (!s->compressor) {
            delete s;
            return kFlateInitFailed;
        }
        state_ = s;
    }
    static const unsigned char kNothing = 0;
    return compressWhole(state_->compressor, length, input ? input : &kNothing, output, capacity, state_->scratch);
}

}  // namespace rpt::pdf
