// The font-metrics writer: a probe decides whether the face is double-byte, four style fonts at
// the measuring height decide which styles have widths of their own and whether the face is
// proportional, and the header and body are measured code by code.
#include "engine/text/fontmetrics_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "base/fileio.h"
#include "engine/export_guard.h"
#include "engine/text/sjis_path.h"
#include "model/fontinfo.h"
#include "platform/gdi.h"

namespace rpt::engine::text {
namespace {

namespace gdi = platform::gdi;
using model::FontInfoHeader;

static_assert(std::endian::native == std::endian::little, "the header is copied as the file stores it");

enum Style : int { kRegular, kItalic, kBold, kBoldItalic, kStyleCount };

constexpr std::size_t kMaxFaceInput = 1024;
constexpr char16_t kKanji = 0x6F22;        // 漢
constexpr const char* kKanjiSjis = "\x8A\xBF";

gdi::LogFont logFontFor(std::string_view face, i32 height, bool bold, bool italic) {
    gdi::LogFont lf{};
    lf.height = height;
    lf.weight = bold ? 700 : 400;
    lf.italic = italic ? 1 : 0;
    lf.charSet = 1;  // the default character set
    // The platform cuts the face at a character boundary within its field.
    std::memcpy(lf.faceName, face.data(), std::min(face.size(), sizeof lf.faceName - 1));
    return lf;
}

// A font selected into a memory DC of its own, released with it.
class MeasuringFont {
public:
    MeasuringFont() = default;
    MeasuringFont(const MeasuringFont&) = delete;
    MeasuringFont& operator=(const MeasuringFont&) = delete;
    ~MeasuringFont() {
        if (dc_ && replaced_) gdi::selectObject(dc_, replaced_);
        if (font_) gdi::deleteObject(font_);
        if (dc_) gdi::deleteDC(dc_);
    }
    bool make(gdi::Handle model, const gdi::LogFont& lf) {
        dc_ = gdi::createCompatibleDC(model);
        if (!dc_) dc_ = gdi::createCompatibleDC(0);
        font_ = dc_ ? gdi::createFontIndirect(lf) : 0;
        replaced_ = font_ ? gdi::selectObject(dc_, font_) : 0;
        return replaced_ != 0;
    }
    gdi::Size extent(std::u16string_view text) const {
        gdi::Size s;
        gdi::getTextExtentW(dc_, text, &s);
        return s;
    }
    gdi::Size extent(std::string_view sjis) const {
        gdi::Size s;
        gdi::getTextExtentA(dc_, sjis, &s);
        return s;
    }
    bool doubleByte() const {
        gdi::TextMetrics m;
        return gdi::getTextMetrics(dc_, &m) && m.charSet >= 128;
    }

private:
    gdi::Handle dc_ = 0, font_ = 0, replaced_ = 0;
};

// The regular, italic, bold and bold-italic fonts of the face at the measuring height.
class StyleFonts {
public:
    bool make(gdi::Handle model, std::string_view face, i32 height) {
        // Width 0 keeps the face's own advances, those of the glyphs the runtime embeds; the
        // height is the em, so that the header's height is the measuring em for every face.
        for (int s = 0; s < kStyleCount; ++s)
            if (!fonts_[s].make(model, logFontFor(face, -height, s >= kBold, s == kItalic || s == kBoldItalic)))
                return false;
        return true;
    }
    template <typename Text>
    int advance(int style, Text text) const { return fonts_[style].extent(text).cx; }
    template <typename Text>
    int height(Text text) const { return fonts_[kRegular].extent(text).cy; }

private:
    std::array<MeasuringFont, kStyleCount> fonts_;
};

struct StyleFlags {
    std::array<bool, kStyleCount> own{};  // [kRegular] unused
    bool proportional = false;
    bool stylesSettled() const { return own[kItalic] && own[kBold] && own[kBoldItalic]; }
};

// Compares one code's advances with the regular one; a style already known to differ is not
// measured again.
template <typename Text>
int checkCode(const StyleFonts& fonts, Text text, StyleFlags& flags) {
    const int regular = fonts.advance(kRegular, text);
    for (int s = kItalic; s < kStyleCount; ++s)
        if (!flags.own[s] && fonts.advance(s, text) != regular) flags.own[s] = true;
    return regular;
}

template <typename Visit>
void forEachDoubleByteCode(Visit&& visit) {
    for (int lead = 0x81; lead <= 0xEF; lead = lead == 0x9F ? 0xE0 : lead + 1)
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const char code[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            if (!visit(std::string_view(code, 2))) return;
        }
}

// Pass 1 over the printable ASCII bytes, pass 2 over the double-byte codes of a double-byte face.
StyleFlags checkStyleWidths(const StyleFonts& fonts, bool doubleByte) {
    StyleFlags flags;
    const int reference = fonts.advance(kRegular, std::string_view("!"));
    for (int b = 33; b <= 126; ++b) {
        const char c = static_cast<char>(b);
        const int regular = checkCode(fonts, std::string_view(&c, 1), flags);
        if (reference != 0 && regular != reference) flags.proportional = true;
        if (flags.stylesSettled() && flags.proportional) break;
    }
    if (!doubleByte) return flags;
    const int reference2 = fonts.advance(kRegular, std::string_view("\x81\x40"));
    forEachDoubleByteCode([&](std::string_view code) {
        if (checkCode(fonts, code, flags) != reference2) flags.proportional = true;
        return !flags.stylesSettled();
    });
    return flags;
}

FontInfoHeader measureHeader(const StyleFonts& fonts, const StyleFlags& flags, bool doubleByte,
                             FontInfoLayout layout, std::string_view face) {
    FontInfoHeader h{};
    h.cellHeight = fonts.height(std::string_view("A"));
    for (int s = 0; s < kStyleCount; ++s) {
        h.advance[s][0] = fonts.advance(s, std::string_view("A"));
        if (doubleByte)
            h.advance[s][1] = layout == FontInfoLayout::kUtf16 ? fonts.advance(s, std::u16string_view(&kKanji, 1))
                                                               : fonts.advance(s, std::string_view(kKanjiSjis, 2));
    }
    h.italicOwn = flags.own[kItalic];
    h.boldOwn = flags.own[kBold];
    h.boldItalicOwn = flags.own[kBoldItalic];
    const bool utf16 = layout == FontInfoLayout::kUtf16;
    h.singleByteCount = utf16 ? model::kFontInfoUtf16SingleCount : model::kFontInfoSjisSingleCount;
    h.doubleByteCount = utf16 ? model::kFontInfoUtf16DoubleCount : model::kFontInfoSjisDoubleCount;
    h.proportional = flags.proportional;
    h.doubleByte = doubleByte;
    // A face of 35 bytes or more fills the field without a terminator.
    std::memcpy(h.faceName, face.data(), std::min(face.size(), sizeof h.faceName));
    return h;
}

// Appends one record: the regular advance and those of the styles with widths of their own, each
// as its low 16 bits.
class BodyWriter {
public:
    BodyWriter(const StyleFonts& fonts, const StyleFlags& flags, std::vector<std::uint8_t>& out)
        : fonts_(fonts), flags_(flags), out_(out) {}
    template <typename Text>
    void record(Text text) {
        put(fonts_.advance(kRegular, text));
        for (int s = kItalic; s < kStyleCount; ++s)
            if (flags_.own[s]) put(fonts_.advance(s, text));
    }

private:
    void put(int advance) {
        const auto v = static_cast<std::uint16_t>(static_cast<std::uint32_t>(advance));
        out_.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out_.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    const StyleFonts& fonts_;
    const StyleFlags& flags_;
    std::vector<std::uint8_t>& out_;
};

void writeBody(const StyleFonts& fonts, const StyleFlags& flags, bool doubleByte, FontInfoLayout layout,
               std::vector<std::uint8_t>& out) {
    BodyWriter body(fonts, flags, out);
    if (layout == FontInfoLayout::kUtf16) {
        const auto unit = [&](char16_t c) { body.record(std::u16string_view(&c, 1)); };
        if (doubleByte) {
            for (std::uint32_t c = 1; c <= 0xFFFF; ++c) unit(static_cast<char16_t>(c));
        } else {
            for (char16_t c = 1; c <= 127; ++c) unit(c);
            for (char16_t c = model::kHalfWidthKatakanaFirst; c <= model::kHalfWidthKatakanaLast; ++c) unit(c);
        }
        return;
    }
    for (int b = 1; b <= 254; ++b) {
        const char c = static_cast<char>(b);
        body.record(std::string_view(&c, 1));
    }
    if (doubleByte) forEachDoubleByteCode([&](std::string_view code) {
        body.record(code);
        return true;
    });
}

}  // namespace

i32 measuringHeight(const TextDrawEnv& env) {
    i32 dpi = env.measureDpi, scale = env.measureScale;
    if (dpi <= 0 || scale <= 0) {
        dpi = 96;
        scale = 144000 / 96;
    }
    return static_cast<i32>(static_cast<double>(2304000 / dpi) * (100000.0 / scale) / 100.0);
}

std::optional<std::vector<std::uint8_t>> buildFontInfoFile(const EngineContext& ctx, std::string_view face,
                                                           FontInfoLayout layout) {
    const gdi::Handle model = ctx.targetDc;
    bool doubleByte = false;
    {
        MeasuringFont probe;
        if (!probe.make(model, logFontFor(face, 10, false, false))) return std::nullopt;
        doubleByte = probe.doubleByte();
    }
    StyleFonts fonts;
    if (!fonts.make(model, face, measuringHeight(ctx.textEnv))) return std::nullopt;
    const StyleFlags flags = checkStyleWidths(fonts, doubleByte);
    const FontInfoHeader header = measureHeader(fonts, flags, doubleByte, layout, face);

    std::vector<std::uint8_t> out(sizeof header);
    std::memcpy(out.data(), &header, sizeof header);
    if (flags.proportional) {
        const std::size_t records = layout == FontInfoLayout::kUtf16
                                        ? (doubleByte ? model::kFontInfoUtf16DoubleCount : model::kFontInfoUtf16SingleCount)
                                        : model::kFontInfoSjisSingleCount + (doubleByte ? model::kFontInfoSjisDoubleCount : 0);
        out.reserve(out.size() + records * 2 * static_cast<std::size_t>(model::fontInfoRecordAdvances(header)));
        writeBody(fonts, flags, doubleByte, layout, out);
    }
    return out;
}

}  // namespace rpt::engine::text

namespace {

std::int32_t makeFontInfo(std::int32_t handle, const char* path, const char* face,
                          rpt::engine::text::FontInfoLayout layout) {
    using namespace rpt::engine;
    return withContext(handle, [&](EngineContext& ctx) -> std::int32_t {
        const auto target = text::fileSystemPath(path);
        if (!target || !face) return -1;
        const auto bytes = text::buildFontInfoFile(ctx, std::string_view(face, strnlen(face, text::kMaxFaceInput)), layout);
        if (!bytes) return -1;
        // Written whole or not at all: a cut file would give the runtime wrong widths.
        return rpt::writeFileAtomically(*target, *bytes) ? 1 : -1;
    });
}

}  // namespace

RPT_EXPORT std::int32_t zevMakeFontInfoW(std::int32_t ctx, const char* path, const char* face) {
    return makeFontInfo(ctx, path, face, rpt::engine::text::FontInfoLayout::kUtf16);
}

RPT_EXPORT std::int32_t zevMakeFontInfo(std::int32_t ctx, const char* path, const char* face) {
    return makeFontInfo(ctx, path, face, rpt::engine::text::FontInfoLayout::kShiftJis);
}
