// One subset font of an embedded face: up to 87 characters reached through the one-byte codes
// 40 to 126, written at the end of the document as a TrueType font program with its font
// dictionary, font descriptor and ToUnicode map. The codes stay in the printable ASCII range,
// where every simple encoding a viewer may assume names the same character as the code, so the
// subset's own character map is found whichever way the viewer looks. Subsets this large let
// neighbouring characters share one font, so a run of text needs no font change inside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/fontmetricsfields.h"
#include "pdf/tbfontfile.h"

namespace rpt::pdf {

// A TrueType font program holding some glyphs of a face, renumbered: glyph 0 is empty, glyph k
// (from 1) is the glyph of the k-th character, and the components of composite glyphs follow.
struct FontSubset {
    std::vector<u8> program;        // the whole font file
    std::vector<u16> charAdvances;  // advance width, in font units, of glyphs 1 .. characters
    u16 glyphCount = 0;
};

// Builds the subset font of the characters, whose codes are firstCode, firstCode + 1, ... in
// its cmap. A character the face has no glyph for gets an empty glyph, so that the numbering
// stays in step with the codes; a glyph whose outline is malformed is written empty too.
// 0, or kFontUnreadable when the face's outlines cannot be read.
int buildTrueTypeSubset(const TrueTypeFace& face, std::span<const char16_t> chars, u8 firstCode,
                        FontSubset& out);

// Appends a PDF name object's text without the slash: bytes outside '!' .. '~', the delimiters
// and '#' are written as #xx.
void appendPdfName(std::string& out, std::string_view name);
// Appends a PDF literal string with its parentheses, escaping '(', ')' and '\'.
void appendPdfLiteral(std::string& out, std::string_view text);

// Flate-compresses data; false when the compressor fails.
bool flateCompress(std::span<const u8> data, std::vector<u8>& out);

class CTbFontEmbed : public FontMetricsFields {
public:
    static constexpr u8 kFirstCode = 40;
    static constexpr int kMaxChars = 127 - kFirstCode;

    // Output pieces: the font dictionary, the font descriptor, the ToUnicode stream (head,
    // compressed data, tail) and the font program stream (head, compressed data, tail).
    enum Piece : int {
        kFontDict = 1,
        kFontDescriptor = 2,
        kToUnicodeHead = 31,
        kToUnicodeData = 32,
        kToUnicodeTail = 33,
        kFontFileHead = 41,
        kFontFileData = 42,
        kFontFileTail = 43,
    };

    explicit CTbFontEmbed(std::shared_ptr<const TrueTypeFace> face);

    // The character's code in this subset: its existing code, a new code while there is room,
    // 0 when the subset is full.
    int get_CID(char16_t c);
    // The source glyph of a character, -1 when the face has none.
    int getGlyfIndex(char16_t c) const;
    std::span<const char16_t> chars() const { return chars_; }
    int lastCode() const { return kFirstCode + int(chars_.size()) - 1; }

    // Builds the font program; 0 or kFontUnreadable.
    int makeFontSubset();
    const FontSubset& subset() const { return subset_; }

    // A piece's length, building the piece first for pieces 1, 2, 31 (with 32 and 33) and 41
    // (with 42 and 43); -1 when building fails. The font program must have been made.
    long get_FontDescLen(int piece);
    std::span<const u8> get_FontDescData(int piece) const;

    void put_ObjNo(int n) { objNo_ = n; }
    int get_ObjNo() const { return objNo_; }

    // The name written as BaseFont: the face's PostScript name, or a stand-in when it has none.
    std::string baseFontName() const;
    // The subset's tag, six capitals and "+", put before the name in BaseFont and FontName so
    // that no two subsets of a document share a name; derived from the object number.
    std::string subsetTag() const;

private:
    void buildFontDict();
    void buildFontDescriptor();
    bool buildToUnicode();
    bool buildFontFile();
    std::vector<u8>* pieceBuffer(int piece);
    const std::vector<u8>* pieceBuffer(int piece) const;

    std::shared_ptr<const TrueTypeFace> face_;
    std::vector<char16_t> chars_;
    FontSubset subset_;
    bool subsetMade_ = false;
    std::vector<u8> fontDict_, fontDescriptor_, toUnicodeHead_, toUnicodeData_, toUnicodeTail_, fontFileHead_,
        fontFileData_, fontFileTail_;
    int objNo_ = 0;
};

}  // namespace rpt::pdf
