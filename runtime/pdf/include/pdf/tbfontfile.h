// Reading TrueType font files and TrueType collections: the table directory, the metric tables,
// names, the character map and the glyph outlines. Font files are outside input: every offset,
// length and count is checked against the bytes, and a malformed file gives an error code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rpt::pdf {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using i16 = std::int16_t;

// Result codes of the font file reader; the numbers are those the writer reports.
enum FontFileResult : int {
    kFontOk = 0,
    kFontUnreadable = -1,         // cannot be opened, too large, or a table is malformed
    kFontBadCollection = -2,      // "ttcf" header with a bad version, count or offset
    kFontNotTrueType = -3,        // sfnt version other than 1.0 (OpenType "OTTO" among them)
    kFontShortDirectory = -4,     // the offset table or a table record runs past the file
    kFontTableOutside = -14,      // a table's offset and length run past the file
    kFontTableMissing = -15,
};

// Largest font file read into memory; CJK collections run to tens of megabytes.
inline constexpr std::size_t kMaxFontFileBytes = std::size_t{256} << 20;
// Largest face count accepted in a collection header.
inline constexpr u32 kMaxCollectionFonts = 100;

constexpr u32 fontTag(const char (&s)[5]) {
    return (u32(u8(s[0])) << 24) | (u32(u8(s[1])) << 16) | (u32(u8(s[2])) << 8) | u32(u8(s[3]));
}

// Big-endian reads over untrusted bytes. A read outside the span gives 0 and marks the view
// bad, so a parser reads a whole record and checks ok() once.
class BeView {
public:
    BeView() = default;
    explicit BeView(std::span<const u8> data) : data_(data) {}

    std::size_t size() const { return data_.size(); }
    std::span<const u8> bytes() const { return data_; }
    bool has(std::size_t off, std::size_t n) const { return off <= data_.size() && n <= data_.size() - off; }
    bool ok() const { return ok_; }

    u8 u8at(std::size_t off) const { return has(off, 1) ? data_[off] : fail<u8>(); }
    u16 u16at(std::size_t off) const {
        return has(off, 2) ? u16((data_[off] << 8) | data_[off + 1]) : fail<u16>();
    }
    i16 i16at(std::size_t off) const { return static_cast<i16>(u16at(off)); }
    u32 u32at(std::size_t off) const {
        return has(off, 4) ? (u32(data_[off]) << 24) | (u32(data_[off + 1]) << 16) | (u32(data_[off + 2]) << 8) |
                                 u32(data_[off + 3])
                           : fail<u32>();
    }
    // The n bytes at off; an empty span (and a bad view) when they do not fit.
    std::span<const u8> sub(std::size_t off, std::size_t n) const {
        if (has(off, n)) return data_.subspan(off, n);
        ok_ = false;
        return {};
    }

private:
    template <typename T>
    T fail() const {
        ok_ = false;
        return T{};
    }
    std::span<const u8> data_;
    mutable bool ok_ = true;
};

// Big-endian stores for building font tables.
void appendU16(std::vector<u8>& out, u16 v);
void appendU32(std::vector<u8>& out, u32 v);
void storeU32(std::span<u8> out, std::size_t off, u32 v);

// TrueType table checksum: big-endian 32-bit words summed modulo 2^32, a last partial word
// padded with zero bytes.
u32 tableChecksum(std::span<const u8> data);

struct TableRecord {
    u32 tag = 0;
    u32 checksum = 0;
    u32 offset = 0;
    u32 length = 0;
};

// The bytes of a font file (shared, never copied) and the table directory of one of its faces.
class FontFile {
public:
    // Number of faces: 1 for a plain font file, the header's count for a collection, or
    // kFontBadCollection.
    static int faceCount(std::span<const u8> file);

    // Opens face faceIndex of the bytes; 0 or a FontFileResult. A plain font file has face 0 only.
    int open(std::shared_ptr<const std::vector<u8>> file, int faceIndex);
    // Reads the file (at most kMaxFontFileBytes) and opens the face.
    int openPath(const std::string& path, int faceIndex);

    bool isOpen() const { return file_ != nullptr; }
    int faceIndex() const { return faceIndex_; }
    const std::vector<TableRecord>& tables() const { return tables_; }
    // A table's bytes; empty when the face has no such table.
    std::span<const u8> table(u32 tag) const;
    std::shared_ptr<const std::vector<u8>> fileBytes() const { return file_; }

private:
    std::shared_ptr<const std::vector<u8>> file_;
    std::vector<TableRecord> tables_;
    int faceIndex_ = 0;
};

struct HeadTable {
    u32 version = 0, fontRevision = 0, checkSumAdjustment = 0, magicNumber = 0;
    u16 flags = 0, unitsPerEm = 0;
    u8 createdModified[16] = {};
    i16 xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    u16 macStyle = 0, lowestRecPPEM = 0;
    i16 fontDirectionHint = 0, indexToLocFormat = 0, glyphDataFormat = 0;
};

struct HheaTable {
    u32 version = 0;
    i16 ascender = 0, descender = 0, lineGap = 0;
    u16 advanceWidthMax = 0;
    i16 minLeftSideBearing = 0, minRightSideBearing = 0, xMaxExtent = 0;
    i16 caretSlopeRise = 0, caretSlopeRun = 0, caretOffset = 0;
    i16 metricDataFormat = 0;
    u16 numberOfHMetrics = 0;
};

// maxp version 1.0: the version and the fourteen 16-bit fields, numGlyphs first.
struct MaxpTable {
    u32 version = 0;
    u16 fields[14] = {};
    u16 numGlyphs() const { return fields[0]; }
};

struct Os2Table {
    u16 version = 0;
    i16 xAvgCharWidth = 0;
    u16 usWeightClass = 0, usWidthClass = 0, fsType = 0;
    // ySubscriptXSize .. ySuperscriptYOffset, yStrikeoutSize, yStrikeoutPosition, sFamilyClass
    i16 subSuperStrikeFamily[11] = {};
    u16 fsSelection = 0, usFirstCharIndex = 0, usLastCharIndex = 0;
    i16 sTypoAscender = 0, sTypoDescender = 0, sTypoLineGap = 0;
    u16 usWinAscent = 0, usWinDescent = 0;
    u32 ulCodePageRange1 = 0, ulCodePageRange2 = 0;
    int capHeight = 0;  // sCapHeight from version 2, else 0.7 em
};

struct PostTable {
    u32 version = 0;
    u32 italicAngleFixed = 0;  // 16.16
    double italicAngle = 0;
    i16 underlinePosition = 0, underlineThickness = 0;
    u32 isFixedPitch = 0;
    bool fixedPitch() const { return isFixedPitch != 0; }
};

struct HMetric {
    u16 advanceWidth = 0;
    i16 leftSideBearing = 0;
};

// One string of the name table, with where it came from.
struct NameString {
    u16 platformId = 0, encodingId = 0, languageId = 0, nameId = 0;
    std::span<const u8> bytes;  // as stored
    // True for the UTF-16 big-endian platforms (Unicode, Windows, ISO 10646).
    bool isUtf16() const { return platformId == 0 || platformId == 3 || (platformId == 2 && encodingId == 1); }
    std::u16string utf16() const;  // the UTF-16 text, for isUtf16() strings
};

// The records of a name table, in table order; empty when the table is malformed.
std::vector<NameString> readNames(std::span<const u8> nameTable);

// The family names (name id 1) of every face of a font file, face by face, in table order.
// Strings of the Windows UCS-4 encoding (3, 10) repeat the (3, 1) ones and are left out.
struct FaceNames {
    std::vector<NameString> families;
};
int readFamilyNames(std::shared_ptr<const std::vector<u8>> file, std::vector<FaceNames>& faces);

// Character-to-glyph lookup over one cmap subtable of format 0, 4, 6 or 12.
class CharMap {
public:
    // Chooses the subtable: Windows symbol (3, 0), Windows Unicode BMP (3, 1), Windows full
    // Unicode (3, 10), the Unicode platform, then Macintosh Roman (1, 0). kFontUnreadable when
    // the table is malformed or has none of them.
    int read(std::span<const u8> cmapTable);
    // The glyph of a character, or -1 when the face has none (glyph 0, the missing glyph,
    // counts as none).
    int glyphFor(u32 c) const;

    bool symbolic() const { return symbolic_; }
    u16 platformId() const { return platform_; }
    u16 encodingId() const { return encoding_; }
    u16 language() const { return language_; }
    u16 format() const { return format_; }

private:
    int glyphFormat4(u32 c) const;
    int glyphFormat12(u32 c) const;
    BeView sub_;
    u16 format_ = 0, platform_ = 0, encoding_ = 0, language_ = 0;
    bool symbolic_ = false;
    bool sortedEnds_ = false;  // format 4: end codes in ascending order (a lookup may halve)
    bool disjointSegments_ = false;  // format 4: besides, each segment starts after the one before
};

// Splits a composite glyph description into its components, giving the offset of each
// component's glyph index inside the glyph. False when the description runs past its bytes.
bool compositeComponents(std::span<const u8> glyph, std::vector<std::size_t>& glyphIndexOffsets);

// Whether a glyph description parses within its bytes: an empty glyph, a simple glyph whose
// contour ends ascend and whose instructions, flags and coordinates fit, or a composite whose
// components fit and name glyphs below glyphCount.
bool glyphWellFormed(std::span<const u8> glyph, std::size_t glyphCount);

// One face read for the writer: metrics, names, character map, widths and, on request, outlines.
class TrueTypeFace {
public:
    // Reads head, hhea, maxp, OS/2, post, name, hmtx and cmap; 0, kFontUnreadable for a missing
    // or malformed table, or the FontFile's own result for a file that did not open.
    int read(const FontFile& file);
    // Reads loca and glyf as well (needed to copy glyphs); 0 or kFontUnreadable, also when the
    // glyph data is damaged: a loca range outside glyf or descending, or a glyph that does not
    // parse (glyphWellFormed). A subset of such a font would be nothing but invalid outlines.
    int readOutlines();

    const FontFile& file() const { return file_; }
    const HeadTable& head() const { return head_; }
    const HheaTable& hhea() const { return hhea_; }
    const MaxpTable& maxp() const { return maxp_; }
    const Os2Table& os2() const { return os2_; }
    const PostTable& post() const { return post_; }
    const CharMap& charMap() const { return cmap_; }
    // The PostScript name (name id 6, the first record): ASCII as stored; a UTF-16 name is
    // written as UTF-8.
    const std::string& postScriptName() const { return postScriptName_; }
    u16 numGlyphs() const { return maxp_.numGlyphs(); }
    // The glyph of a character, or -1 when the face has none (or the map points past the glyphs).
    int glyphFor(u32 c) const {
        int g = cmap_.glyphFor(c);
        return g < numGlyphs() ? g : -1;
    }
    // Metrics of every glyph: glyphs past numberOfHMetrics take the last advance width.
    const std::vector<HMetric>& hmetrics() const { return hmetrics_; }
    // A glyph's outline bytes (empty for a blank glyph); false for an index out of range.
    bool glyphBytes(u32 glyph, std::span<const u8>& out) const;

    // value × 1000 ÷ unitsPerEm, cut toward zero; 0 when unitsPerEm is 0.
    int scaled(int value) const;

private:
    FontFile file_;
    HeadTable head_;
    HheaTable hhea_;
    MaxpTable maxp_;
    Os2Table os2_;
    PostTable post_;
    CharMap cmap_;
    std::string postScriptName_;
    std::vector<HMetric> hmetrics_;
    std::vector<u32> glyphOffsets_;  // numGlyphs + 1 byte offsets into glyf
    std::span<const u8> glyf_;
};

// Table parsers, 0 or kFontUnreadable.
int parseHead(std::span<const u8> t, HeadTable& out);
int parseHhea(std::span<const u8> t, HheaTable& out);
int parseMaxp(std::span<const u8> t, MaxpTable& out);
int parseOs2(std::span<const u8> t, u16 unitsPerEm, Os2Table& out);
int parsePost(std::span<const u8> t, PostTable& out);

}  // namespace rpt::pdf
