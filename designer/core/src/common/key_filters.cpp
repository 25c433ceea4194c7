#include "designer/core/common/key_filters.h"

#include "designer/core/common/ansi_text.h"

namespace rpt::designer {

bool IsNumericKey(const QString& text, std::int16_t key, std::int32_t limit) {
    if (key == 8 || key == 3 || key == 22 || key == 24) return true;  // Backspace, copy, paste, cut
    if (text.size() >= limit) return false;
    return (key >= '0' && key <= '9') || key == '-' || key == '.';
}

void LimitKeyLength(const QString& text, std::int32_t limit, std::int16_t& key) {
    if (limit <= 0) return;
    std::int32_t n = LenAnsi(text);
    if (key < 0) ++n;  // a double-byte character needs one byte more
    if (n >= limit && key != 8) key = 0;
}

namespace {

bool isPasswordCharacter(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

}  // namespace

void FilterPasswordKey(const QString& text, std::int32_t limit, std::int16_t& key) {
    if (key < 0) {  // a double-byte character
        key = 0;
        return;
    }
    if (key == 8) return;
    if (!isPasswordCharacter(static_cast<char16_t>(key)) || (limit > 0 && LenAnsi(text) >= limit)) key = 0;
}

bool AcceptsPasswordText(const QString& resultingText, std::int32_t limit) {
    for (const QChar c : resultingText)
        if (!isPasswordCharacter(c.unicode())) return false;
    return AcceptsLimitedText(resultingText, limit);
}

bool AcceptsLimitedText(const QString& resultingText, std::int32_t limit) {
    // A character without a CP932 form could never reach the engine or a file as itself.
    if (!toCp932Lossless(resultingText)) return false;
    return limit <= 0 || LenAnsi(resultingText) <= limit;
}

}  // namespace rpt::designer
