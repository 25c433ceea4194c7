// The font table's appends and its comma-separated lists, with the three exports that show them.
#include "engine/text/font_list.h"

#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "base/export.h"
#include "engine/context_table.h"
#include "engine/zev_core.h"
#include "platform/services.h"
#include "platform/sjis.h"

namespace rpt::engine::text {
namespace {

std::string_view faceOf(const FontEntry& e) { return {e.faceName, strnlen(e.faceName, sizeof e.faceName)}; }

// A face must fit a logical font's face field: 31 bytes and the terminator.
constexpr std::size_t kMaxFaceBytes = 31;

}  // namespace

FontListTotals enumerateFonts(EngineContext& ctx) {
    // The reference device context comes first, then the main one; on this platform both see the
    // families installed for the whole system, so one enumeration serves both.
    if (ctx.referenceDc != 0 || ctx.targetDc != 0) {
        const auto families = platform::services().fontFamilies();
        std::unordered_set<std::string> known;
        known.reserve(ctx.fonts.size() + families.size());
        for (const FontEntry& e : ctx.fonts) known.emplace(faceOf(e));
        const auto append = [&](const std::string& face, const platform::FontFamily& family) {
            // Font numbers are 16-bit and a form holds at most this many fonts.
            if (ctx.fonts.size() >= static_cast<std::size_t>(model::kMaxFonts)) return;
            if (face.empty() || face.size() > kMaxFaceBytes || !known.insert(face).second) return;
            FontEntry e{};
            e.number = static_cast<i16>(ctx.fonts.size());
            e.trueType = 1;
            e.nameLength = static_cast<i16>(face.size());
            std::memcpy(e.faceName, face.data(), face.size());
            e.pitchAndFamily = family.pitchAndFamily;
            e.charSet = family.charSet;
            ctx.fonts.push_back(e);
        };
        std::unordered_map<std::string, const platform::FontFamily*> installed;
        for (const auto& family : families) {
            if (!family.trueType) continue;
            installed.emplace(family.face, &family);
            append(family.face, family);
        }
        // Then the faces that forms name and the face map draws with an installed family, each with
        // its vertical-writing "@" variant when it is a Japanese face.
        for (const platform::FaceMapping& m : platform::services().faceMap) {
            const auto family = platform::utf8ToSjis(m.family);
            const auto it = family ? installed.find(*family) : installed.end();
            if (it == installed.end()) continue;
            append(m.face, *it->second);
            if (!m.face.empty() && platform::isSjisLeadByte(static_cast<unsigned char>(m.face[0])))
                append("@" + m.face, *it->second);
        }
    }
    FontListTotals r;
    r.count = static_cast<i32>(ctx.fonts.size());
    for (const FontEntry& e : ctx.fonts) r.totalLength += static_cast<i32>(faceOf(e).size()) + 1;
    ctx.header.fontCount = r.count;
    return r;
}

std::string fontNameList(const EngineContext& ctx) {
    std::string out;
    for (const FontEntry& e : ctx.fonts) {
        if (e.trueType == 0) out += '-';
        out += faceOf(e);
        out += ',';
    }
    return out;
}

std::string addedFontList(const EngineContext& ctx, i32 n) {
    std::string out;
    if (n < 0 || static_cast<std::size_t>(n) > ctx.fonts.size()) return out;
    for (std::size_t i = ctx.fonts.size() - static_cast<std::size_t>(n); i < ctx.fonts.size(); ++i) {
        out += faceOf(ctx.fonts[i]);
        out += ',';
    }
    return out;
}

}  // namespace rpt::engine::text

namespace {

void writeText(const std::string& text, char* out) {
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = 0;
}

}  // namespace

RPT_EXPORT std::int32_t zevGetEnumFonts(std::int32_t handle, std::int32_t* count, std::int32_t* totalLength,
                                        const char* /*printerFonts: not used*/) {
    return rpt::guarded<std::int32_t>(-2, [&]() -> std::int32_t {
        if (count) *count = 0;
        if (totalLength) *totalLength = 0;
        auto* ctx = rpt::engine::findContext(handle);
        if (!ctx) return -1;
        const auto r = rpt::engine::text::enumerateFonts(*ctx);
        if (count) *count = r.count;
        if (totalLength) *totalLength = r.totalLength;
        return 0;
    });
}

RPT_EXPORT std::int32_t zevGetFontName(std::int32_t handle, char* out) {
    return rpt::guarded<std::int32_t>(-2, [&]() -> std::int32_t {
        auto* ctx = rpt::engine::findContext(handle);
        if (!ctx || !out) return -1;
        writeText(rpt::engine::text::fontNameList(*ctx), out);
        return 0;
    });
}

RPT_EXPORT std::int32_t zevAddFontRead(std::int32_t handle, std::int32_t n, char* out) {
    return rpt::guarded<std::int32_t>(-2, [&]() -> std::int32_t {
        auto* ctx = rpt::engine::findContext(handle);
        if (!ctx || !out) return -1;
        if (n < 0 || static_cast<std::size_t>(n) > ctx->fonts.size()) return -1;
        writeText(rpt::engine::text::addedFontList(*ctx, n), out);
        return 0;
    });
}
