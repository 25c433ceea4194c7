/*
 * Picks lines, separated words and numbers out of byte text. Positions are 1-based, as is the stop
 * position handed back, while word numbers start at 0. The functions keep no state: a caller walks
 * a text by passing the returned position into the next call.
 */
#include "designer/core/parts/parts_scan.h"

#include <limits>

namespace rpt::designer::parts {

namespace {

constexpr char kCr = '\r', kLf = '\n';

// The byte at a 1-based position.
char at(QByteArrayView text, std::int32_t pos) { return text[static_cast<qsizetype>(pos - 1)]; }

// Returns the word's length in bytes, or -1 for a negative word number; an empty word and a
// missing one both give 0. For 1,"a,b",3 word 1 is a,b with length 3, and stopPos is 8, the comma
// after it.
std::int32_t scanWord(std::int32_t wordNo, std::int32_t start, std::int32_t textLen, QByteArrayView text,
                      QByteArray& word, std::int32_t& stopPos, char separator, bool quotes) {
    word.clear();
    stopPos = start;
    if (wordNo < 0) return -1;
    const auto last = static_cast<std::int32_t>(std::min<qsizetype>(textLen, text.size()));
    std::int32_t k = 0;
    bool quoted = false;
    std::int32_t pos = std::max(start, 1);
    for (; pos <= last; ++pos) {
        const char c = at(text, pos);
        // A line end or NUL stops the scan even inside quotes, so a word never crosses a line.
        if (c == kCr || c == kLf || c == '\0') break;
        if (quotes && c == '"') {
            // Quotes are dropped from the word, and a doubled one just switches twice and adds
            // nothing.
            quoted = !quoted;
            continue;
        }
        if (c == separator && !quoted) {
            if (++k > wordNo) break;
            continue;
        }
        if (k == wordNo) word.append(c);
    }
    // One past textLen means that no separator or line end stopped the scan.
    stopPos = pos > last ? textLen + 1 : pos;
    return static_cast<std::int32_t>(word.size());
}

bool isBlank(char c) { return c == ' '; }

}  // namespace

// In "ab", CR, LF, "cd" the next line starts at 5. The result is -1 when no text follows the line
// end, and a lone LF ends no line.
std::int32_t nextLine(QByteArrayView text, std::int32_t start) {
    const auto len = static_cast<std::int32_t>(text.size());
    for (std::int32_t pos = std::max(start, 1); pos <= len; ++pos) {
        if (at(text, pos) != kCr) continue;
        if (pos == len) return -1;
        if (at(text, pos + 1) == kLf) return pos + 1 == len ? -1 : pos + 2;
        ++pos;  // a lone CR goes with the character after it
    }
    return -1;
}

std::int32_t getWord(std::int32_t wordNo, std::int32_t start, std::int32_t textLen, QByteArrayView text,
                     QByteArray& word, std::int32_t& stopPos) {
    return scanWord(wordNo, start, textLen, text, word, stopPos, ',', true);
}

std::int32_t getWordTab(std::int32_t wordNo, std::int32_t start, std::int32_t textLen, QByteArrayView text,
                        QByteArray& word, std::int32_t& stopPos) {
    return scanWord(wordNo, start, textLen, text, word, stopPos, '\t', false);
}

// Only spaces are trimmed, and nothing but digits may follow the optional sign. Empty text or a
// sign alone gives no value.
std::optional<std::int32_t> wordNumber(QByteArrayView word) {
    qsizetype i = 0, end = word.size();
    while (i < end && isBlank(word[i])) ++i;
    while (end > i && isBlank(word[end - 1])) --end;
    bool negative = false;
    if (i < end && (word[i] == '-' || word[i] == '+')) negative = word[i++] == '-';
    if (i == end) return std::nullopt;
    std::int64_t value = 0;
    for (; i < end; ++i) {
        const char c = word[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // One above the maximum is let through so that -2147483648 can be read; the check after
        // the sign refuses +2147483648. Stopping here also keeps a long row of digits from
        // overflowing.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace rpt::designer::parts
