#include "pdf/tbzlibmain.h"

#include <zlib.h>

#include <climits>
#include <cstdio>
#include <new>

namespace rpt::pdf {
namespace {

// Deflates the whole input with the finishing flush into the output; zlib counts in uInt, so
// buffers are fed in slices. Returns zlib's last result and the bytes written through *written.
int deflateWhole(z_stream& zs, std::size_t length, const unsigned char* input, unsigned char* output,
                 std::size_t capacity, std::size_t* written) {
    const unsigned char* in = input;
    std::size_t inLeft = length;
    unsigned char* out = output;
    std::size_t outLeft = capacity;
    int rc;
    for (;;) {
        const uInt inSlice = inLeft > UINT_MAX ? UINT_MAX : static_cast<uInt>(inLeft);
        const uInt outSlice = outLeft > UINT_MAX ? UINT_MAX : static_cast<uInt>(outLeft);
        zs.next_in = const_cast<Bytef*>(in);
        zs.avail_in = inSlice;
        zs.next_out = out;
        zs.avail_out = outSlice;
        const bool last = inSlice == inLeft;
        rc = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
        const std::size_t consumed = inSlice - zs.avail_in;
        const std::size_t produced = outSlice - zs.avail_out;
        in += consumed;
        inLeft -= consumed;
        out += produced;
        outLeft -= produced;
        if (rc != Z_OK) break;                        // stream end, or an error
        if (outLeft == 0 || (last && produced == 0 && consumed == 0)) break;   // no room left
    }
    *written = capacity - outLeft;
    return rc;
}

// The result of one whole-buffer deflate: the byte count, or the code of what went wrong. A
// stream that never reached its end did not fit, which deflateEnd alone does not notice.
long finish(z_stream& zs, int rc, std::size_t written, bool endStream) {
    if (rc != Z_STREAM_END && rc != Z_OK) {
        if (endStream) deflateEnd(&zs);
        return kFlateDeflateFailed;
    }
    const int endRc = endStream ? deflateEnd(&zs) : Z_OK;
    if (endRc != Z_OK || rc != Z_STREAM_END) {
        std::fprintf(stderr, "deflateEnd: %s\n", zs.msg ? zs.msg : "???");
        return kFlateEndFailed;
    }
    return static_cast<long>(written);
}

}  // namespace

std::size_t flateCapacity(std::size_t length) { return length / 100 * 125 + length % 100 * 125 / 100 + 10; }

long m_intfunCompress(std::size_t length, const unsigned char* input, unsigned char* output,
                      std::size_t capacity) {
    z_stream zs{};
    if (deflateInit(&zs, Z_DEFAULT_COMPRESSION) != Z_OK) return kFlateInitFailed;
    std::size_t written = 0;
    const int rc = deflateWhole(zs, length, input, output, capacity, &written);
    return finish(zs, rc, written, true);
}

int m_intfunCompress(int length, const unsigned char* input, unsigned char* output) {
    if (length < 0) return kFlateDeflateFailed;
    const std::size_t n = static_cast<std::size_t>(length);
    const long r = m_intfunCompress(n, input, output, flateCapacity(n));
    return r > INT_MAX ? kFlateEndFailed : static_cast<int>(r);
}

struct FlateStream::State {
    z_stream zs{};
};

FlateStream::FlateStream() = default;

FlateStream::~FlateStream() {
    if (state_) deflateEnd(&state_->zs);
    delete state_;
}

long FlateStream::compress(std::size_t length, const unsigned char* input, unsigned char* output,
                           std::size_t capacity) {
    if (!state_) {
        State* s = new (std::nothrow) State;
        if (!s) return kFlateInitFailed;
        if (deflateInit(&s->zs, Z_DEFAULT_COMPRESSION) != Z_OK) {
            delete s;
            return kFlateInitFailed;
        }
        state_ = s;
    } else if (deflateReset(&state_->zs) != Z_OK) {
        return kFlateInitFailed;
    }
    std::size_t written = 0;
    const int rc = deflateWhole(state_->zs, length, input, output, capacity, &written);
    return finish(state_->zs, rc, written, false);
}

}  // namespace rpt::pdf
