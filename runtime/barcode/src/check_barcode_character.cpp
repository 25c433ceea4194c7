// Checking and completing the data of a barcode field without drawing.
#include <barcode/barcode.h>
#include <barcode/customer.h>
#include <barcode/linear.h>

#include <cstring>

namespace rpt::barcode {

// Runs the data through the symbology's own reading or completing step and hands back text without
// touching a canvas. EAN/UPC, Code 39, NW-7 and ITF leave their result in `completed` and share
// the checks at the end, while Code 128 and the customer barcode return from inside the switch. A
// failure leaves `out` unwritten, and `out` may be null when only the status matters.
int checkBarcodeCharacter(std::int32_t type, std::int32_t checkDigit, const char* data, std::string* out) {
    if (type < kEan13 || type > kUpc) return 0;
    if (data == nullptr) return kBarcodeBadArgument;
    std::string_view text(data);
    const bool check = checkDigit == 1;
    LinearEncoding completed;
    switch (type) {
    case kEan13:
    case kEan8:
    case kCheckOnly:
    case kUpc:
        completed = completeEanUpc(type, text);
        break;
    case kCode39:
        completed = completeCode39(text, check);
        break;
    case kNw7:
        completed = completeNw7(text, check);
        break;
    case kItf:
        completed = completeItf(text);
        break;
    case kCode128: {
        Code128Values read = readCode128Values(text);
        if (read.status != 0) return read.status;
        // Code 128 hands back the check value alone, not the data with it appended.
        if (check && out) *out = std::to_string(code128CheckValue(read.values));
        return 0;
    }
    case kCustomer: {
        if (text.size() < 7) return kBarcodeTooLong;
        std::string barString, address;
        int status = csBarcode(barString, address, text);
        if (status != 0) return status;
        if (out) *out = address;
        return 0;
    }
    }
    if (completed.status != 0) return completed.status;
    if (out) *out = completed.text;
    return 0;
}

}  // namespace rpt::barcode
