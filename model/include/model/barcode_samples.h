// The sample data that stands in for a variable barcode's data wherever a barcode is drawn or
// measured without its data: the canvas draws it, the designer sizes a new barcode's box with it,
// so a box always fits what is drawn in it.
#pragma once

#include <cstdint>

namespace rpt::model {

// The sample of a barcode kind; null for the kinds without one.
constexpr const char* barcodeSampleData(std::int32_t kind) {
    switch (kind) {
        case 1: case 9: return "490123456789";
        case 2: return "4901234";
        case 3: return "BARCODE39";
        case 4: return "A12345A";
        case 5: case 10: case 11: case 13: return "1234567890";
        case 7: return "103,33,34,35,36,37,38,39,40";
        case 8: return "46000011-22-30-504";
        case 12: case 14: return "12345";
        default: return nullptr;
    }
}

}  // namespace rpt::model
