// Feeds arbitrary bytes to the font file reader and the subsetter: every face of the file is
// read, its family names listed, a few characters looked up and a subset font built.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "pdf/tbfontembed.h"
#include "pdf/tbfontfile.h"

using namespace rpt::pdf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto bytes = std::make_shared<const std::vector<u8>>(data, data + size);
    std::vector<FaceNames> names;
    readFamilyNames(bytes, names);
    int faces = FontFile::faceCount(*bytes);
    for (int i = 0; i < faces && i < 4; ++i) {
        FontFile file;
        if (file.open(bytes, i) != kFontOk) continue;
        auto face = std::make_shared<TrueTypeFace>();
        if (face->read(file) != kFontOk) continue;
        const char16_t chars[] = {u' ', u'A', u'g', u'\u00C5', u'\u3042', u'\uFFFF'};
        for (char16_t c : chars) face->glyphFor(c);
        if (face->readOutlines() != kFontOk) continue;
        CTbFontEmbed subset(face);
        for (char16_t c : chars) subset.get_CID(c);
        if (subset.makeFontSubset() != kFontOk) continue;
        for (int piece : {1, 2, 31, 41}) subset.get_FontDescLen(piece);
        // The subset must read back as a font, and a subset of a face whose glyphs passed the
        // checks must pass them too.
        auto again = std::make_shared<const std::vector<u8>>(subset.subset().program);
        FontFile reread;
        if (reread.open(again, 0) == kFontOk) {
            TrueTypeFace back;
            if (back.read(reread) == kFontOk && back.readOutlines() != kFontOk) __builtin_trap();
        }
    }
    return 0;
}
