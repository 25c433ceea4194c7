// One-shot compression of whole buffers into zlib streams, as PDF's FlateDecode filter reads them
// (libdeflate, as small as zlib's default level within a few per cent).
#pragma once

#include <cstddef>

namespace rpt::pdf {

// Failure codes of m_intfunCompress.
inline constexpr int kFlateInitFailed = -11;
inline constexpr int kFlateDeflateFailed = -12;
inline constexpr int kFlateEndFailed = -15;

// The output capacity every caller provides at least: length * 125 / 100 + 10 bytes, computed
// without overflow. Deflate never needs more than this, whatever the input.
std::size_t flateCapacity(std::size_t length);

// Compresses `length` bytes of `input` into a complete zlib stream in `output`, which holds
// `capacity` bytes. Returns the number of compressed bytes or one of the failure codes above;
// kFlateEndFailed (the data did not fit) also writes a line to standard error.
long m_intfunCompress(std::size_t length, const unsigned char* input, unsigned char* output,
                      std::size_t capacity);

// The same with the capacity every caller guarantees, flateCapacity(length).
int m_intfunCompress(int length, const unsigned char* input, unsigned char* output);

// A compressor that keeps its state between streams, so that a document of many pages does not
// build and free it once per page. Each call compresses
// one whole buffer into one complete zlib stream, with the results of m_intfunCompress.
class FlateStream {
public:
    FlateStream();
    ~FlateStream();
    FlateStream(const FlateStream&) = delete;
    FlateStream& operator=(const FlateStream&) = delete;

    long compress(std::size_t length, const unsigned char* input, unsigned char* output, std::size_t capacity);

private:
    struct State;
    State* state_ = nullptr;
};

}  // namespace rpt::pdf
