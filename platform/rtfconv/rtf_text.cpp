/*
 * Turns RTF bytes into UTF-16 text in one forward pass. Text goes through textByte, which drops it
 * in skipped groups or as fallback and otherwise emits ASCII at once. Bytes from 0x80 up wait in
 * bytes_ until the next emit or the end of input converts them, which keeps the output in source
 * order. A stack of Group records holds the state that braces open and restore. A false from a
 * step ends the reading with no partial text.
 */
#include "rtf_text.h"

#include <array>
#include <vector>

#include "platform/sjis.h"

namespace rpt::rtfconv {
namespace {

// Letters past this limit are not part of the word; they are read as plain text.
constexpr std::size_t kMaxWordLetters = 32;
// One more digit refuses the input, so a parameter stays within 9,999,999,999 and cannot overflow
// a long long.
constexpr std::size_t kMaxParameterDigits = 10;

// Destinations whose content is not text.
constexpr std::array<std::string_view, 12> kSkippedDestinations = {
    "fonttbl", "colortbl", "stylesheet", "info", "pict", "object",
    "header", "footer", "listtable", "listoverridetable", "themedata", "generator"};

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// An opening brace copies this state and its closing brace discards the copy, so a nested group
// starts with its parent's values and its changes stay inside it.
struct Group {
    int unicodeSkip = 1;  // \ucN: fallback characters after each \u
    bool skipped = false;
};

class Reader {
public:
    Reader(std::string_view rtf, std::size_t maxUnits) : in_(rtf), maxUnits_(maxUnits) { groups_.push_back({}); }

    std::optional<std::u16string> read() {
        while (pos_ < in_.size()) {
            if (!step()) return std::nullopt;
        }
        // Bytes at the very end have had no emit to convert them, so that happens here and can
        // still fail.
        if (groups_.size() != 1 || !flushBytes()) return std::nullopt;
        return std::move(out_);
    }

private:
    Group& top() { return groups_.back(); }

    bool emit(char16_t unit) {
        if (!flushBytes()) return false;
        // A zero unit is dropped without failing, so the text holds none that would end a
        // zero-terminated copy early.
        if (unit == 0) return true;
        if (out_.size() >= maxUnits_) return false;
        out_.push_back(unit);
        return true;
    }

    // A character of the text, unless it is one of the fallback characters after a \u.
    bool textByte(unsigned char byte) {
        if (top().skipped) return true;
        if (fallback_ > 0) {
            --fallback_;
            return true;
        }
        if (byte < 0x80) return emit(byte);
        bytes_.push_back(static_cast<char>(byte));
        return true;
    }

    bool flushBytes() {
        if (bytes_.empty()) return true;
        const std::u16string text = platform::sjisToUtf16PerCharacter(bytes_);
        bytes_.clear();
        for (const char16_t unit : text) {
            if (unit == platform::kNoCharacter || out_.size() >= maxUnits_) return false;
            out_.push_back(unit);
        }
        return true;
    }

    bool step() {
        const char c = in_[pos_++];
        switch (c) {
            case '{':
                // The stack starts with one base entry: with 256 groups open its size is 257, and
                // the next brace is refused.
                if (groups_.size() > static_cast<std::size_t>(kMaxGroupDepth)) return false;
                groups_.push_back(top());
                // Fallback does not reach across a brace, so text in the new group is kept even
                // when some characters were still due.
                fallback_ = 0;
                return true;
            case '}':
                // The base entry is never popped, which keeps top() valid.
                if (groups_.size() <= 1) return false;
                groups_.pop_back();
                fallback_ = 0;
                return true;
            case '\\':
                return control();
            case '\r': case '\n':
                return true;
            default:
                return textByte(static_cast<unsigned char>(c));
        }
    }

    bool control() {
        if (pos_ >= in_.size()) return false;
        const char c = in_[pos_];
        if (isLetter(c)) return word();
        ++pos_;
        switch (c) {
            case '\\': case '{': case '}':
                return textByte(static_cast<unsigned char>(c));
            case '\'': {
                if (pos_ + 2 > in_.size()) return false;
                const int high = hexValue(in_[pos_]), low = hexValue(in_[pos_ + 1]);
                // This holds in skipped groups too, where a bad escape still refuses the whole
                // input. For \'e9 the byte is 14 * 16 + 9 = 233.
                if (high < 0 || low < 0) return false;
                pos_ += 2;
                return textByte(static_cast<unsigned char>(high * 16 + low));
            }
            case '*':
                top().skipped = true;
                return true;
            case '~':
                return top().skipped || emit(0x00A0);
            // With a backslash before CR LF, the CR gives the break and step passes over the LF,
            // so the pair makes one break.
            case '\r': case '\n':
                return top().skipped || (emit(u'\r') && emit(u'\n'));
            default:
                return true;  // other control symbols carry no text
        }
    }

    bool word() {
        const std::size_t start = pos_;
        while (pos_ < in_.size() && isLetter(in_[pos_]) && pos_ - start < kMaxWordLetters) ++pos_;
        const std::string_view name = in_.substr(start, pos_ - start);
        bool negative = false, hasParameter = false;
        long long parameter = 0;
        if (pos_ < in_.size() && in_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        const std::size_t digits = pos_;
        while (pos_ < in_.size() && isDigit(in_[pos_])) {
            if (pos_ - digits >= kMaxParameterDigits) return false;
            parameter = parameter * 10 + (in_[pos_] - '0');
            ++pos_;
        }
        hasParameter = pos_ > digits;
        if (negative && !hasParameter) return false;
        if (negative) parameter = -parameter;
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;  // the delimiting blank belongs to the word

        if (name == "u") {
            if (!hasParameter || parameter < -32768 || parameter > 65535) return false;
            // Negative values are the signed 16-bit form: -10179 + 65536 = 55357 (0xD83D), a
            // surrogate half that is passed on as it stands.
            const char16_t unit = static_cast<char16_t>(parameter < 0 ? parameter + 65536 : parameter);
            if (!top().skipped && !emit(unit)) return false;
            fallback_ = top().unicodeSkip;
            return true;
        }
        if (fallback_ > 0) {
            // A control word stands for one fallback character.
            --fallback_;
            return true;
        }
        if (name == "uc") {
            if (!hasParameter || parameter < 0 || parameter > 16) return false;
            top().unicodeSkip = static_cast<int>(parameter);
            return true;
        }
        if (top().skipped) return true;
        if (name == "par" || name == "line") return emit(u'\r') && emit(u'\n');
        if (name == "tab") return emit(u'\t');
        for (const std::string_view skipped : kSkippedDestinations)
            if (name == skipped) top().skipped = true;
        return true;
    }

    std::string_view in_;
    std::size_t maxUnits_;
    std::size_t pos_ = 0;
    std::vector<Group> groups_;
    int fallback_ = 0;
    std::string bytes_;
    std::u16string out_;
};

}  // namespace

std::optional<std::u16string> readRtfText(std::string_view rtf, std::size_t maxUnits) {
    return Reader(rtf, maxUnits).read();
}

}  // namespace rpt::rtfconv
