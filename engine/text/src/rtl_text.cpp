#include "engine/text/rtl_text.h"

#include <algorithm>
#include <new>

namespace rpt::engine::text {
namespace {

bool isDigitUnit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= 0xFF10 && c <= 0xFF19); }
bool joinsRun(char16_t c) { return isRtlUnit(c) || isDigitUnit(c); }

}  // namespace

std::u16string ReverseRtlRunW(std::u16string_view run) {
    // Each letter goes in front of what was built so far and each stretch of digits goes in front as
    // one block: the pieces come out in reverse order, the digits of a stretch in their own.
    std::u16string out;
    out.reserve(run.size());
    std::size_t end = run.size();
    while (end > 0) {
        std::size_t start = end - 1;
        if (isDigitUnit(run[start]))
            while (start > 0 && isDigitUnit(run[start - 1])) --start;
        out.append(run.substr(start, end - start));
        end = start;
    }
    return out;
}

int ReorderRtlTextW(std::u16string_view value, std::u16string& out) {
    value = value.substr(0, std::min(value.size(), value.find(u'\0')));
    if (std::none_of(value.begin(), value.end(), isRtlUnit)) return 0;
    try {
        std::u16string text;
        text.reserve(value.size());
        std::size_t i = 0;
        while (i < value.size()) {
            if (!joinsRun(value[i])) {
                text += value[i++];
                continue;
            }
            const std::size_t start = i;
            while (i < value.size() && joinsRun(value[i])) ++i;
            const std::u16string_view run = value.substr(start, i - start);
            if (std::any_of(run.begin(), run.end(), isRtlUnit))
                text += ReverseRtlRunW(run);
            else
                text += run;
        }
        out = std::move(text);
        return 1;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

}  // namespace rpt::engine::text
