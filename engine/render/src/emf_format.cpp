// The metafile header.
#include "emf_format.h"

#include "base/bytes.h"

namespace rpt::engine::render::emf {

// Validates a metafile's first record and converts its frame to reference-device pixels. The size
// checks precede the reads at fixed offsets, which keeps those reads inside the data.
std::optional<EmfHeader> readEmfHeader(std::span<const std::uint8_t> data) {
    if (data.size() < kHeaderBytes) return std::nullopt;
    if (loadLE<std::uint32_t>(data.data()) != EMR_HEADER) return std::nullopt;
    const std::uint32_t size = loadLE<std::uint32_t>(data.data() + 4);
    if (size < kHeaderBytes || size > data.size() || size % 4 != 0) return std::nullopt;
    if (loadLE<std::uint32_t>(data.data() + 40) != kEmfSignature) return std::nullopt;
    EmfHeader h;
    h.handles = loadLE<std::uint16_t>(data.data() + 56);
    // Index 0 is refused for objects, so usable indexes run from 1 to handles - 1; the cap bounds
    // the player's object tables.
    if (h.handles == 0 || h.handles > kMaxObjects) return std::nullopt;
    const double devW = loadLE<std::int32_t>(data.data() + 72), devH = loadLE<std::int32_t>(data.data() + 76);
    const double mmW = loadLE<std::int32_t>(data.data() + 80), mmH = loadLE<std::int32_t>(data.data() + 84);
    if (devW <= 0 || devH <= 0 || mmW <= 0 || mmH <= 0) return std::nullopt;
    // The reference device's size in micrometres, where the header has it, is the exact one:
    // the millimetres are rounded.
    double umW = 0, umH = 0;
    // Tests the record's own size, because after an 88-byte header these offsets belong to the
    // next record.
    if (size >= kHeaderWithMicrometres) {
        umW = loadLE<std::int32_t>(data.data() + 100);
        umH = loadLE<std::int32_t>(data.data() + 104);
    }
    // Both micrometre sizes must be positive, or both axes use millimetres. 1920 pixels over
    // 508000 micrometres give about 3.78 per millimetre.
    h.pxPerMmX = umW > 0 && umH > 0 ? devW * 1000 / umW : devW / mmW;
    h.pxPerMmY = umW > 0 && umH > 0 ? devH * 1000 / umH : devH / mmH;
    // The frame is in 0.01 mm.
    const double fl = loadLE<std::int32_t>(data.data() + 24), ft = loadLE<std::int32_t>(data.data() + 28);
    const double fr = loadLE<std::int32_t>(data.data() + 32), fb = loadLE<std::int32_t>(data.data() + 36);
    h.frameLeft = fl * h.pxPerMmX / 100;
    h.frameTop = ft * h.pxPerMmY / 100;
    h.frameWidth = (fr - fl) * h.pxPerMmX / 100;
    h.frameHeight = (fb - ft) * h.pxPerMmY / 100;
    // The player divides by the frame's width and height, so zero or inverted frames must stop
    // here.
    if (!(h.frameWidth > 0 && h.frameHeight > 0 && h.frameWidth < 1e9 && h.frameHeight < 1e9)) return std::nullopt;
    return h;
}

}  // namespace rpt::engine::render::emf
