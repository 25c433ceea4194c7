// The order in which the field setters of the runtime and of the designer engine try the formatters.
#include "format/tbformat.h"

namespace rpt::format {
namespace {

// Date pictures go straight to the date formatter. Other values pass through right-aligned text,
// left-aligned text and then numbers, until one formatter writes output or an error ends the
// search. A field setter gets no value when nothing is to be stored, while a grid cell gets an
// empty string. Numbers are padded here because tbFormat strips leading blanks.
void padToPicture(std::string& out, std::size_t pictureLength) {
    if (out.size() < pictureLength) out.insert(0, pictureLength - out.size(), ' ');
}

}  // namespace

int numericSetterResult(int r) { return r == kNumOverflow ? kErrTooLong : r != 0 ? kErrPicture : 0; }

std::optional<std::string> formatFieldValue(std::string_view picture, std::string_view value, int cutFlag,
                                            char overflowChar, int& result) {
    result = 0;
    if (!picture.empty() && picture[0] == '!') return std::nullopt;
    std::string out;
    if (isDatePicture(picture)) {
        m_subSetDateTime(picture, value, out);
        return out;
    }
    for (int step = 0; step < 2; ++step) {
        out.clear();
        const int r = step == 0 ? checkFormatAM(cutFlag, picture, value, out) : checkFormatAS(cutFlag, picture, value, out);
        if (r == kFormatWritten) return out;
        result = r < 0 ? r : 0;
        // A refused value can still leave text: "@@@@" with "123456" and the cut flag stores
        // "1234" and reports kErrTooLong.
        if (!out.empty()) return out;
        if (r < 0) return std::nullopt;
    }
    out.clear();
    result = numericSetterResult(tbFormat(picture, value, out, overflowChar));
    if (out.empty()) {
        // Empty output without an error is a real value: "###" with "0" stores an empty string.
        if (result != 0) return std::nullopt;
        return out;
    }
    padToPicture(out, picture.size());
    return out;
}

std::string formatGridCell(std::string_view picture, std::string_view cell, int cutFlag, char overflowChar,
                           int& rowResult) {
    std::string out;
    if (isDatePicture(picture)) {
        m_subSetDateTime(picture, cell, out);
        return out;
    }
    for (int step = 0; step < 3; ++step) {
        out.clear();
        const int r = step == 0   ? checkFormatAM(cutFlag, picture, cell, out)
                      : step == 1 ? checkFormatAS(cutFlag, picture, cell, out)
                                  : numericSetterResult(tbFormat(picture, cell, out, overflowChar));
        // Written only on failure, so a good cell does not erase an error reported by an earlier
        // one.
        if (r < 0) rowResult = r;
        if (r == kFormatWritten) return out;
        if (!out.empty()) {
            if (step == 2) padToPicture(out, picture.size());
            return out;
        }
        // A picture error goes on to the next formatter; only a value that is too long ends the
        // search.
        if (r == kErrTooLong) break;
    }
    return {};
}

}  // namespace rpt::format
