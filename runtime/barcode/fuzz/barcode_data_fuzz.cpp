// Barcode data and option texts come from callers and form files: every linear type and the
// customer barcode's address conversion must take any bytes.
// Input: type selector, flags byte (check digit, rotation), option text up to '\n', then data.
#include <barcode/barcode.h>
#include <barcode/customer.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class DiscardingCanvas final : public rpt::barcode::BarcodeCanvas {
public:
    void fillRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void drawMonoPicture(std::string_view, std::span<const std::uint8_t>, std::int32_t, std::int32_t, std::int32_t,
                         std::int32_t, std::int32_t, std::int32_t) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace rpt::barcode;
    if (size < 2) return 0;
    const int type = 1 + bytes[0] % 10;
    const int checkDigit = bytes[1] & 1;
    const int rotation = (bytes[1] >> 1) & 3;
    std::string rest(reinterpret_cast<const char*>(bytes + 2), size - 2);
    std::string options, data = rest;
    if (auto newline = rest.find('\n'); newline != std::string::npos) {
        options = rest.substr(0, newline);
        data = rest.substr(newline + 1);
    }
    options = options.c_str();   // the entry takes NUL-terminated texts
    data = data.c_str();

    DiscardingCanvas canvas;
    BarcodeContext ctx;
    ctx.canvas = &canvas;
    std::string out;
    std::int32_t width = 0;
    zevDrawBarcode(&ctx, 100, 100, 1000, options.c_str(), 10, type, checkDigit, rotation, data.c_str(), &out, &width, 1);
    checkBarcodeCharacter(type, checkDigit, data.c_str(), &out);
    std::string bars, address;
    csBarcode(bars, address, data);
    return 0;
}
