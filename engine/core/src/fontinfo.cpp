// The font-info texts with which the parts library carries fonts between contexts.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/formfile_io.h"

namespace rpt::engine {

namespace {

constexpr std::size_t kMaxFontTable = 32767;  // font numbers are i16

std::string_view faceOf(const FontEntry& e) { return {e.faceName, strnlen(e.faceName, sizeof e.faceName)}; }

// Splits comma-terminated fields off a text; an empty field (or the end) ends the list.
class CommaFields {
public:
    explicit CommaFields(const char* text) : rest_(text ? text : "") {}
    bool next(std::string_view& field) {
        const std::size_t comma = rest_.find(',');
        field = rest_.substr(0, comma);
        rest_ = comma == std::string_view::npos ? std::string_view{} : rest_.substr(comma + 1);
        return !field.empty();
    }

private:
    std::string_view rest_;
};

long toLong(std::string_view field) { return std::strtol(std::string(field).c_str(), nullptr, 10); }

// Appends whole entries to a caller's buffer of kFontInfoTextMax bytes, always zero-terminated.
class BoundedText {
public:
    explicit BoundedText(char* out) : out_(out) {
        if (out_) out_[0] = 0;
    }
    bool append(const std::string& entry) {
        if (!out_ || used_ + entry.size() + 1 > kFontInfoTextMax) return false;
        std::memcpy(out_ + used_, entry.data(), entry.size());
        used_ += entry.size();
        out_[used_] = 0;
        return true;
    }

private:
    char* out_;
    std::size_t used_ = 0;
};

std::string entryText(const FontEntry& e) {
    return std::to_string(e.number) + "," + std::string(faceOf(e)) + "," + std::to_string(e.trueType) + "," +
           std::to_string(static_cast<i16>(e.pitchAndFamily)) + "," + std::to_string(static_cast<i16>(e.charSet)) + ",";
}

}  // namespace

int copyFontInfo(const EngineContext& source, EngineContext& destination) {
    destination.fonts.clear();
    if (source.fonts.empty()) return -1;
    destination.fonts = source.fonts;
    return 0;
}

int getFontInfo(const EngineContext& ctx, const char* numbers, char* out) {
    BoundedText text(out);
    CommaFields fields(numbers);
    const long count = static_cast<long>(ctx.fonts.size());
    int written = 0;
    for (std::string_view field; fields.next(field);) {
        const long n = toLong(field);
        if (n >= count) continue;
        const auto it = std::find_if(ctx.fonts.begin(), ctx.fonts.end(), [&](const FontEntry& e) { return e.number == n; });
        if (it == ctx.fonts.end()) continue;
        if (!text.append(entryText(*it))) break;
        ++written;
    }
    return written;
}

int checkFontInfo(EngineContext& ctx, const char* info, char* out) {
    if (!out) return -1;
    BoundedText text(out);
    CommaFields fields(info);
    std::vector<FontEntry> table = ctx.fonts;  // committed only when every entry could be added
    int appended = 0;
    for (;;) {
        std::string_view number, face, trueType, pitch, charSet;
        if (!fields.next(number) || !fields.next(face) || !fields.next(trueType) || !fields.next(pitch) ||
            !fields.next(charSet))
            break;
        // A face longer than the entry's field is cut, as it would be stored.
        face = face.substr(0, sizeof(FontEntry::faceName) - 1);
        const auto it = std::find_if(table.begin(), table.end(), [&](const FontEntry& e) { return faceOf(e) == face; });
        const long given = toLong(number);
        const bool known = it != table.end();
        if (known && it->number == given) continue;
        if (!known && table.size() >= kMaxFontTable) return -1;
        const i16 inTable = known ? it->number : static_cast<i16>(table.size());
        // A pair the buffer cannot take ends the text; its font is then not added either.
        if (!text.append(std::to_string(given) + "," + std::to_string(inTable) + ",")) break;
        if (known) continue;
        FontEntry e{};
        e.number = inTable;
        e.trueType = static_cast<i16>(toLong(trueType));
        e.nameLength = static_cast<i16>(face.size());
        std::memcpy(e.faceName, face.data(), face.size());
        e.pitchAndFamily = static_cast<u8>(toLong(pitch));
        e.charSet = static_cast<u8>(toLong(charSet));
        table.push_back(e);
        ++appended;
    }
    ctx.fonts = std::move(table);
    return appended;
}

}  // namespace rpt::engine
