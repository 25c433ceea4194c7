// The glyphs a face draws for vertical writing ("@" faces): the forms its "vert" and "vrt2"
// features substitute, looked up through HarfBuzz over the face's own tables.
#pragma once

#include <QRawFont>

#include <memory>
#include <unordered_map>

namespace rpt::platform::gdi::detail {

class VerticalForms {
public:
    explicit VerticalForms(const QRawFont& face);
    ~VerticalForms();
    VerticalForms(const VerticalForms&) = delete;
    VerticalForms& operator=(const VerticalForms&) = delete;

    // The vertical form of c, or `plain` when the face has none (or could not be read).
    quint32 glyphFor(char16_t c, quint32 plain);

private:
    struct Shaper;
    std::unique_ptr<Shaper> shaper_;
    std::unordered_map<char16_t, quint32> known_;
};

// Whether a character of an "@" face is turned: the characters that take two bytes in code page
// 932 (everything but ASCII and the half-width katakana).
constexpr bool isTurnedInVerticalFace(char16_t c) { return c >= 0x80 && !(c >= 0xFF61 && c <= 0xFF9F); }

}  // namespace rpt::platform::gdi::detail
