#include "pdf/tbzlibmain.h"

#include <zlib.h>

#include <climits>
#include <cstdio>

namespace rpt::pdf {

std::size_t flateCapacity(std::size_t length) { return length / 100 * 125 + length % 100 * 125 / 100 + 10; }

long m_intfunCompress(std::size_t length, const unsigned char* input, unsigned char* output,
                      std::size_t capacity) {
    z_stream zs{};
    if (deflateInit(&zs, Z_DEFAULT_COMPRESSION) != Z_OK) return kFlateInitFailed;

    // zlib counts in uInt; feed and drain in slices so that buffers past 4 GiB stay correct.
    const unsigned char* in = input;
    std::size_t inLeft = length;
    unsigned char* out = output;
    std::size_t outLeft = capacity;
    int rc = Z_OK;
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
        if (rc == Z_STREAM_END || rc != Z_OK) break;
        if (last && zs.avail_out != 0) continue;   // more output to come
        if (outLeft == 0) break;                    // did not fit: deflateEnd reports it
    }
    if (rc != Z_STREAM_END && rc != Z_OK) {
        deflateEnd(&zs);
        return kFlateDeflateFailed;
    }
    // deflateEnd alone does not notice output that did not fit after the final flush began,
    // so a stream that never reached its end is a failure too.
    const int endRc = deflateEnd(&zs);
    if (endRc != Z_OK || rc != Z_STREAM_END) {
        std::fprintf(stderr, "deflateEnd: %s\n", zs.msg ? zs.msg : "???");
        return kFlateEndFailed;
    }
    return static_cast<long>(capacity - outLeft);
}

int m_intfunCompress(int length, const unsigned char* input, unsigned char* output) {
    if (length < 0) return kFlateDeflateFailed;
    const std::size_t n = static_cast<std::size_t>(length);
    const long r = m_intfunCompress(n, input, output, flateCapacity(n));
    return r > INT_MAX ? kFlateEndFailed : static_cast<int>(r);
}

}  // namespace rpt::pdf
