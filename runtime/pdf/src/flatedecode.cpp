// The writer's stream encoders: Flate for content, image and font streams, ASCII85 for tiny
// image streams.
#include "pdf/ascii85.h"
#include "pdf/tbpdflib.h"
#include "pdf/tbzlibmain.h"

namespace rpt::pdf {

int CTbPdfLib::g_intfunBinToFlate(int length, const unsigned char* input, unsigned char* output) {
    return m_intfunCompress(length, input, output);
}

int CTbPdfLib::g_intfunBinToAscii85(int length, const unsigned char* input, unsigned char* output) {
    if (length < 0) length = 0;
    return static_cast<int>(binToAscii85(static_cast<std::size_t>(length), input, output));
}

}  // namespace rpt::pdf
