// Feeds malformed bitmaps to the PDF writer's DIB readers and image placement. Input: a 40-byte
// information header, as many palette entries as the header asks for (missing ones are zero),
// then the pixel bits.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "pdf/tbimage.h"
#include "pdf/tbpdflib.h"

using namespace rpt::pdf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < sizeof(BitmapInfoHeader)) return 0;
    BitmapInfoHeader h;
    std::memcpy(&h, data, sizeof h);
    data += sizeof h;
    size -= sizeof h;
    // Keep each run small: the readers take pictures up to 256 MiB of samples.
    const std::size_t capacity = dibSampleCapacity(h);
    if (capacity > (std::size_t{4} << 20)) return 0;

    const int entries = dibPaletteEntries(h);
    std::vector<tagRGBQUAD> palette(entries > 0 ? static_cast<std::size_t>(entries) : 0);
    const std::size_t paletteBytes = std::min(size, palette.size() * sizeof(tagRGBQUAD));
    if (paletteBytes) std::memcpy(palette.data(), data, paletteBytes);
    data += paletteBytes;
    size -= paletteBytes;
    // The bits in a buffer of exactly their size, so that any over-read is caught.
    std::vector<uint8_t> bits(data, data + size);

    CTbPdfLib writer;
    writer.SetFormSize(300, 200, 0, 0, 0, 0);
    if (writer.StartDoc(nullptr) != 0 || writer.StartPage() != 0 || writer.StartDrawObj() != 0) return 0;
    writer.g_intfunDibToPdf("fuzz", 0, 0, 100, 100, &h, palette.empty() ? nullptr : palette.data(),
                            static_cast<int>(bits.size()), bits.data(), 0x8800C6);
    writer.EndDrawObj();
    writer.EndPage();
    writer.EndDoc();
    writer.GetPdfData(nullptr);
    return 0;
}
