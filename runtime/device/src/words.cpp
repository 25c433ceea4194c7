/*
 * Picks fields out of comma-separated lines. getWord finds field n by counting commas outside
 * double quotes, which it drops, and getLowWord lowers its result in ASCII. getNextWordLength
 * instead walks the fields in order through the caller's position and keeps quotes as ordinary
 * characters.
 */
#include "device/words.h"

#include <algorithm>

namespace rpt::device {

int getWord(int n, int from, int to, const std::string& line, std::string& out) {
    out.clear();
    if (n < 0) return -1;
    from = std::max(from, 0);
    to = std::min<int>(to, static_cast<int>(line.size()));
    int current = 0;
    bool quoted = false;
    for (int i = from; i < to; ++i) {
        const char c = line[static_cast<std::size_t>(i)];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (c == ',' && !quoted) {
            if (current == n) break;
            ++current;
            quoted = false;
            continue;
        }
        if (current == n) out.push_back(c);
    }
    return static_cast<int>(out.size());
}

int getLowWord(int n, int from, int to, const std::string& line, std::string& out) {
    const int r = getWord(n, from, to, line, out);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r < 0 ? r : static_cast<int>(out.size());
}

int getNextWordLength(int& pos, int length, const std::string& text, int limit, std::string& out) {
    out.clear();
    length = std::min<int>(length, static_cast<int>(text.size()));
    while (pos < length && static_cast<int>(out.size()) < limit - 1) {
        const char c = text[static_cast<std::size_t>(pos++)];
        if (c == ',') return static_cast<int>(out.size());
        out.push_back(c);
    }
    // A field that fills the limit right before its comma still consumes the comma, or the next
    // call would return an empty field: with limit 4, "345," stops at 3 and moves on to 4.
    if (pos < length && text[static_cast<std::size_t>(pos)] == ',') ++pos;
    return static_cast<int>(out.size());
}

}  // namespace rpt::device
