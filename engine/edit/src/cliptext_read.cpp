// Reading clip text from outside: the whole text is checked and laid out before anything is made
// of it, so a malformed text is refused as a whole.
#include <cstdlib>

#include "engine/edit/cliptext.h"
#include "engine/edit/decimal.h"
#include "model/records.h"

namespace rpt::engine::edit {

using namespace rpt::model;

namespace {

constexpr int kMaxGroupDepth = 64;

enum class End { kComma, kLine, kText };

struct Value {
    std::string_view text;
    End end;
};

// Walks the values and lines of a clip text.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ >= text_.size(); }

    // The value at the current position; moves past its terminator.
    Value next() {
        const std::size_t start = pos_;
        bool quoted = false;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') {
                Value v{text_.substr(start, pos_ - start), End::kLine};
                pos_ += 2;
                return v;
            }
            if (c == '"') quoted = !quoted;
            else if (c == ',' && !quoted) {
                Value v{text_.substr(start, pos_ - start), End::kComma};
                ++pos_;
                return v;
            }
            ++pos_;
        }
        return {text_.substr(start), End::kText};
    }

    // Moves to the start of the next line (or the end of the text).
    void skipLine() {
        const std::size_t at = text_.find("\r\n", pos_);
        pos_ = at == std::string_view::npos ? text_.size() : at + 2;
    }

    // Takes n bytes that must end the line.
    std::optional<std::string_view> payload(std::size_t n) {
        if (n > text_.size() - pos_) return std::nullopt;
        const std::string_view bytes = text_.substr(pos_, n);
        pos_ += n;
        if (atEnd()) return bytes;
        if (text_.compare(pos_, 2, "\r\n") != 0) return std::nullopt;
        pos_ += 2;
        return bytes;
    }

    // Whether the next line begins with an empty kind value (or the text has ended).
    bool nextKindEmpty() const {
        if (atEnd()) return true;
        const char c = text_[pos_];
        return c == ',' || (c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n');
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool knownKind(int kind) { return (kind >= kKindGroup && kind <= kKindBig) || (kind >= kKindLine2 && kind <= kKindData2); }

class Reader {
public:
    explicit Reader(std::string_view text) : s_(text) {}
    Scanner& scanner() { return s_; }

    // Reads the object line at the current position (its kind already known to be present).
    // nullopt when it is malformed; an unknown kind gives an object of that kind with no values.
    std::optional<ClipObject> object(int depth) {
        ClipObject o;
        const Value kindValue = s_.next();
        o.kind = decimalValue(kindValue.text);
        o.values.push_back(o.kind);
        if (!knownKind(o.kind)) {
            if (kindValue.end == End::kComma) s_.skipLine();
            return o;
        }
        End end = kindValue.end;  // how the last value read ended
        auto more = [&](std::size_t upTo, bool payloadFollows) {
            // The values before upTo; each but the last ends with a comma, the last with a comma
            // only when a payload follows.
            while (o.values.size() < upTo) {
                if (end != End::kComma) return false;
                const Value v = s_.next();
                o.values.push_back(decimalValue(v.text));
                end = v.end;
            }
            if (payloadFollows) return end == End::kComma;
            if (end == End::kComma) s_.skipLine();  // values past the listed ones are not read
            return true;
        };
        const int kind = o.kind;
        switch (kind) {
        case kKindGroup: {
            if (!more(6, false)) return std::nullopt;
            return group(std::move(o), depth);
        }
        case kKindLine: return more(9, false) ? std::optional(std::move(o)) : std::nullopt;
        case kKindBox: return more(12, false) ? std::optional(std::move(o)) : std::nullopt;
        case kKindCircle: return more(10, false) ? std::optional(std::move(o)) : std::nullopt;
        case kKindArc: return more(15, false) ? std::optional(std::move(o)) : std::nullopt;
        case kKindLine2:
        case kKindBox2: return more(46, false) ? std::optional(std::move(o)) : std::nullopt;
        case kKindCircle2: return more(43, false) ? std::optional(std::move(o)) : std::nullopt;
        case kKindArc2: return more(49, false) ? std::optional(std::move(o)) : std::nullopt;
        case kKindPolygon:
        case kKindPolygon2: {
            const std::size_t fixed = kind == kKindPolygon ? 13 : 51;
            // The points follow the fixed values on the same line.
            while (o.values.size() < fixed) {
                if (end != End::kComma) return std::nullopt;
                const Value v = s_.next();
                o.values.push_back(decimalValue(v.text));
                end = v.end;
            }
            const i32 n = o.values[12];
            if (n < 1 || n > kMaxClipPoints) return std::nullopt;
            o.points.reserve(static_cast<std::size_t>(2 * n));
            for (i32 i = 0; i < 2 * n; ++i) {
                if (end != End::kComma) return std::nullopt;
                const Value v = s_.next();
                o.points.push_back(decimalValue(v.text));
                end = v.end;
            }
            if (end == End::kComma) s_.skipLine();
            return o;
        }
        case kKindText:
        case kKindData: {
            const std::size_t head = kind == kKindText ? 29 : 30;
            if (!more(head, true)) return std::nullopt;
            const std::int64_t stored = o.values[28];
            if (stored < 0 && !more(head + 3, true)) return std::nullopt;
            return withPayload(std::move(o), std::llabs(stored), false);
        }
        // The count is read into a local first: a call's arguments are evaluated in no fixed
        // order, so reading o beside std::move(o) could read a moved-from object.
        case kKindText2:
        case kKindData2: {
            if (!more(69, true)) return std::nullopt;
            const std::int64_t count = o.values[28];
            const bool nibbles = kind == kKindText2 && o.values[68] == 1;
            return withPayload(std::move(o), count, nibbles);
        }
        case kKindGrid: {
            if (!more(15, true)) return std::nullopt;
            const std::int64_t count = o.values[6];
            return withPayload(std::move(o), count, false);
        }
        case kKindBig: {
            if (!more(9, true)) return std::nullopt;
            const std::int64_t count = o.values[5];
            return withPayload(std::move(o), count, false);
        }
        default: return std::nullopt;
        }
    }

private:
    std::optional<ClipObject> withPayload(ClipObject o, std::int64_t count, bool nibbles) {
        if (count < 1 || count > kMaxChainText) return std::nullopt;
        const auto bytes = s_.payload(static_cast<std::size_t>(nibbles ? 2 * count : count));
        if (!bytes) return std::nullopt;
        o.payloadCount = static_cast<i32>(count);
        if (nibbles) {
            o.payload = nibbleDecode(*bytes);
        } else {
            o.payload.assign(*bytes);
            restoreBreaks(o.payload);
        }
        return o;
    }

    // The member lines after a group line: as many as it declares, fewer when the text or the
    // objects end first; at least one.
    std::optional<ClipObject> group(ClipObject o, int depth) {
        if (depth >= kMaxGroupDepth) return std::nullopt;
        const i32 declared = o.values[1];
        if (declared < 1) return std::nullopt;
        for (i32 j = 0; j < declared && !s_.nextKindEmpty(); ++j) {
            auto member = object(depth + 1);
            if (!member || !knownKind(member->kind)) return std::nullopt;
            o.members.push_back(std::move(*member));
        }
        if (o.members.empty()) return std::nullopt;
        return o;
    }

    Scanner s_;
};

}  // namespace

std::optional<ClipHeader> readClipHeader(std::string_view text) {
    Scanner s(text);
    ClipHeader h;
    std::string_view values[7];
    int present = 0;
    for (; present < 7; ++present) {
        const Value v = s.next();
        values[present] = v.text;
        if (v.end != End::kComma) {
            ++present;
            break;
        }
    }
    if (present < 1 || values[0].empty()) return std::nullopt;
    h.signature = decimalValue(values[0]);
    h.window = present > 1 ? decimalValue(values[1]) : 0;
    h.page = present > 2 ? decimalValue(values[2]) : 0;
    h.boxPresent = present >= 7;
    for (int i = 3; i < 7 && h.boxPresent; ++i) h.boxPresent = !values[i].empty();
    if (h.boxPresent) {
        h.x = decimalValue(values[3]);
        h.y = decimalValue(values[4]);
        h.width = decimalValue(values[5]);
        h.height = decimalValue(values[6]);
    }
    return h;
}

std::variant<ClipDocument, ClipError> readClipText(std::string_view text) {
    ClipDocument doc;
    const auto header = readClipHeader(text);
    if (!header) return ClipError::kBadHeader;
    doc.header = *header;
    Reader reader(text);
    Scanner& s = reader.scanner();
    s.skipLine();
    while (!s.nextKindEmpty()) {
        auto o = reader.object(0);
        if (!o) return ClipError::kMalformed;
        if (knownKind(o->kind)) doc.objects.push_back(std::move(*o));
    }
    return doc;
}

}  // namespace rpt::engine::edit
