/*
 * Turns the characters used with a font into a reduced TrueType program and the PDF objects that
 * embed it. Characters get one-byte codes in order of first use, and that order fixes everything
 * later: character i has code kFirstCode + i and subset glyph i + 1, with component glyphs after
 * them. The subset is built when a dictionary or stream head is asked for and is kept until a new
 * character arrives. The output is handed out in pieces, first a length, which builds the piece,
 * then its bytes. Four consecutive object numbers, starting at objNo_, tie the objects together.
 */
#include "pdf/tbfontembed.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <utility>

namespace rpt::pdf {

namespace {

// The finished font's checksum must come to this value; buildTrueTypeSubset stores the difference
// in the head table.
constexpr u32 kChecksumMagic = 0xB1B0AFBA;

// Largest e with 2^e <= v, 0 for v < 2.
u16 floorLog2(u32 v) {
    // The bound of 31 keeps the shift below the width of u32. For v = 13 the loop stops at e = 3,
    // since 16 > 13.
    u16 e = 0;
    while (e < 31 && (u32{1} << (e + 1)) <= v) ++e;
    return e;
}

// The glyphs of the subset in their new order, with the source glyph of each (-1: empty).
struct GlyphPlan {
    std::vector<int> source;
    std::unordered_map<u32, u16> componentSlot;  // source glyph -> new glyph, for components
};

// Slots 1 to chars.size() follow the characters one for one, even when a character is missing or
// two share a glyph, because the cmap and the widths rely on the position alone.
GlyphPlan planGlyphs(const TrueTypeFace& face, std::span<const char16_t> chars) {
    GlyphPlan plan;
    plan.source.push_back(-1);  // glyph 0 stays empty
    for (char16_t c : chars) plan.source.push_back(face.glyphFor(c));
    // Glyph closure: every component of a composite glyph joins once; the walk over the growing
    // list reaches nested composites, and a source glyph is added at most once, so cycles end.
    std::vector<std::size_t> offsets;
    for (std::size_t k = 1; k < plan.source.size(); ++k) {
        std::span<const u8> bytes;
        // A glyph header takes 10 bytes: the contour count and four bounding box values. Anything
        // shorter can't be walked for components.
        if (plan.source[k] < 0 || !face.glyphBytes(u32(plan.source[k]), bytes) || bytes.size() < 10) continue;
        // A negative contour count marks a composite glyph; simple glyphs refer to no others.
        if (BeView(bytes).i16at(0) >= 0) continue;
        if (!compositeComponents(bytes, offsets)) continue;
        // A composite that names a glyph outside the face is written empty: none of its parts join.
        bool inRange = std::all_of(offsets.begin(), offsets.end(),
                                   [&](std::size_t off) { return BeView(bytes).u16at(off) < face.numGlyphs(); });
        if (!inRange) continue;
        for (std::size_t off : offsets) {
            u16 g = BeView(bytes).u16at(off);
            // Only component slots are looked up here, so a glyph that already stands for a
            // character gets a second slot when a composite uses it.
            if (plan.componentSlot.count(g)) continue;
            // The glyph count must fit in a u16. A component dropped here has no slot, so
            // subsetGlyph writes the composite that needs it as empty.
            if (plan.source.size() >= 0xFFFF) break;
            plan.componentSlot[g] = u16(plan.source.size());
            plan.source.push_back(g);
        }
    }
    return plan;
}

// A glyph's bytes for the subset: composite references renumbered; empty when the outline is
// malformed or refers to glyphs outside the face.
std::vector<u8> subsetGlyph(const TrueTypeFace& face, const GlyphPlan& plan, int source) {
    std::span<const u8> bytes;
    if (source < 0 || !face.glyphBytes(u32(source), bytes) || bytes.empty()) return {};
    if (bytes.size() < 10) return {};
    std::vector<u8> out(bytes.begin(), bytes.end());
    if (BeView(bytes).i16at(0) >= 0) return out;
    std::vector<std::size_t> offsets;
    if (!compositeComponents(bytes, offsets)) return {};
    for (std::size_t off : offsets) {
        auto it = plan.componentSlot.find(BeView(bytes).u16at(off));
        // No slot means planGlyphs turned the composite down or ran out of room. The whole glyph
        // is dropped, as a partly renumbered one would draw wrong parts.
        if (it == plan.componentSlot.end()) return {};
        // TrueType is big-endian: new glyph 300 (0x012C) is stored as 01, then 2C.
        out[off] = u8(it->second >> 8);
        out[off + 1] = u8(it->second);
    }
    return out;
}

std::vector<u8> cmapTable(bool symbolic, std::size_t n, u8 firstCode) {
    // One segment per code, each mapping code firstCode + i to glyph i + 1, and the closing
    // 0xFFFF segment.
    std::vector<u8> t;
    // The extra segment is the closing one. With n = 4 there are 5 segments, giving a doubled
    // count of 10, a searchRange of 8, an entry selector of 2 and a range shift of 2.
    u16 segCount = u16(n + 1);
    u16 searchRange = u16(2 * (1u << floorLog2(segCount)));
    appendU16(t, 0);
    appendU16(t, 1);
    appendU16(t, 3);
    // Under platform 3, encoding 0 is for symbol fonts and 1 for Unicode.
    appendU16(t, symbolic ? 0 : 1);
    appendU32(t, 12);
    appendU16(t, 4);
    // Subtable length: 16 fixed bytes plus 8 per segment, so 16 + 8(n + 1) = 8(n + 3). For n = 4
    // that is 56.
    appendU16(t, u16((n + 3) * 8));
    appendU16(t, 0);
    appendU16(t, u16(segCount * 2));
    appendU16(t, searchRange);
    appendU16(t, floorLog2(searchRange / 2));
    appendU16(t, u16(segCount * 2 - searchRange));
    // End codes come first, then a padding word, then start codes. Both lists hold the same values
    // because a segment covers a single code.
    for (std::size_t i = 0; i < n; ++i) appendU16(t, u16(firstCode + i));
    appendU16(t, 0xFFFF);
    appendU16(t, 0);
    for (std::size_t i = 0; i < n; ++i) appendU16(t, u16(firstCode + i));
    appendU16(t, 0xFFFF);
    // The delta is added to the code modulo 65536. With firstCode 32 it is -31, stored as 0xFFE1,
    // so code 34 gives glyph 3.
    for (std::size_t i = 0; i < n; ++i) appendU16(t, u16(1 - firstCode));
    appendU16(t, 1);  // 0xFFFF + 1 wraps to the missing glyph
    // A zero range offset makes the reader use the delta directly, so no glyph array follows.
    for (std::size_t i = 0; i <= n; ++i) appendU16(t, 0);
    return t;
}

struct OutTable {
    u32 tag;
    std::vector<u8> data;
};

}  // namespace

int buildTrueTypeSubset(const TrueTypeFace& face, std::span<const char16_t> chars, u8 firstCode,
                        FontSubset& out) {
    // Clearing first means a refused face leaves an empty subset, not the previous one.
    out = FontSubset();
    const FontFile& file = face.file();
    // Only faces with glyf outlines and a version 1.0 maxp can be rebuilt here, since the full set
    // of maxp fields is written below.
    if (face.maxp().version != 0x00010000 || file.table(fontTag("glyf")).empty()) return kFontUnreadable;

    GlyphPlan plan = planGlyphs(face, chars);
    const auto& metrics = face.hmetrics();

    std::vector<u8> glyf;
    // Holds one entry more than there are glyphs: glyph k spans offsets[k] to offsets[k + 1], and
    // equal neighbours mean an empty glyph.
    std::vector<u32> offsets{0};
    std::vector<u8> hmtx;
    for (std::size_t k = 0; k < plan.source.size(); ++k) {
        int source = plan.source[k];
        std::vector<u8> g = subsetGlyph(face, plan, source);
        glyf.insert(glyf.end(), g.begin(), g.end());
        if (glyf.size() % 2) glyf.push_back(0);  // keeps offsets even for the short loca form
        offsets.push_back(u32(glyf.size()));
        // An empty glyph (glyph 0, a character the face lacks) has the missing glyph's metrics.
        const HMetric& m = metrics[source < 0 ? 0 : std::size_t(source)];
        appendU16(hmtx, m.advanceWidth);
        appendU16(hmtx, u16(m.leftSideBearing));
        // Slots beyond the characters are components without a code, so they get no entry; the PDF
        // widths must match the codes one for one.
        if (k >= 1 && k <= chars.size()) out.charAdvances.push_back(m.advanceWidth);
    }
    out.glyphCount = u16(plan.source.size());

    // The short form stores half the offset in a u16, so the limit is 2 * 0xFFFF = 131070.
    bool shortLoca = glyf.size() <= 0x1FFFE;
    std::vector<u8> loca;
    for (u32 o : offsets) {
        if (shortLoca)
            appendU16(loca, u16(o / 2));
        else
            appendU32(loca, o);
    }

    const HeadTable& h = face.head();
    std::vector<u8> head;
    appendU32(head, h.version);
    appendU32(head, h.fontRevision);
    appendU32(head, 0);  // checkSumAdjustment, set once the whole font is known
    appendU32(head, h.magicNumber);
    appendU16(head, h.flags);
    appendU16(head, h.unitsPerEm);
    head.insert(head.end(), std::begin(h.createdModified), std::end(h.createdModified));
    for (i16 v : {h.xMin, h.yMin, h.xMax, h.yMax}) appendU16(head, u16(v));
    appendU16(head, h.macStyle);
    appendU16(head, h.lowestRecPPEM);
    appendU16(head, u16(h.fontDirectionHint));
    // Tells readers which loca form was written, so it must follow the same shortLoca choice.
    appendU16(head, shortLoca ? 0 : 1);
    appendU16(head, u16(h.glyphDataFormat));

    std::vector<u8> maxp;
    appendU32(maxp, face.maxp().version);
    appendU16(maxp, out.glyphCount);
    // Starts at 1 because the subset's own glyph count takes the place of the first field. The
    // other limits stay valid as upper bounds, as no outline grows.
    for (int i = 1; i < 14; ++i) appendU16(maxp, face.maxp().fields[i]);

    const HheaTable& hh = face.hhea();
    std::vector<u8> hhea;
    appendU32(hhea, hh.version);
    for (i16 v : {hh.ascender, hh.descender, hh.lineGap}) appendU16(hhea, u16(v));
    appendU16(hhea, hh.advanceWidthMax);
    for (i16 v : {hh.minLeftSideBearing, hh.minRightSideBearing, hh.xMaxExtent, hh.caretSlopeRise, hh.caretSlopeRun,
                  hh.caretOffset})
        appendU16(hhea, u16(v));
    for (int i = 0; i < 4; ++i) appendU16(hhea, 0);
    appendU16(hhea, 0);  // metricDataFormat
    // The hmtx table has a full advance and bearing pair for every glyph, so the number of metrics
    // equals the glyph count.
    appendU16(hhea, out.glyphCount);

    // post version 3 carries no glyph names, so it stays true for the new numbering.
    const PostTable& p = face.post();
    std::vector<u8> post;
    appendU32(post, 0x00030000);
    appendU32(post, p.italicAngleFixed);
    appendU16(post, u16(p.underlinePosition));
    appendU16(post, u16(p.underlineThickness));
    appendU32(post, p.isFixedPitch);
    for (int i = 0; i < 4; ++i) appendU32(post, 0);

    auto sourceTable = [&](u32 tag) {
        auto t = file.table(tag);
        return OutTable{tag, std::vector<u8>(t.begin(), t.end())};
    };
    // Data order of the tables; the hinting tables are optional and written when present.
    std::vector<OutTable> tables;
    tables.push_back({fontTag("maxp"), std::move(maxp)});
    tables.push_back({fontTag("head"), std::move(head)});
    for (u32 tag : {fontTag("cvt "), fontTag("fpgm")})
        if (!file.table(tag).empty()) tables.push_back(sourceTable(tag));
    tables.push_back({fontTag("hhea"), std::move(hhea)});
    tables.push_back({fontTag("post"), std::move(post)});
    if (!file.table(fontTag("prep")).empty()) tables.push_back(sourceTable(fontTag("prep")));
    tables.push_back({fontTag("hmtx"), std::move(hmtx)});
    tables.push_back({fontTag("loca"), std::move(loca)});
    tables.push_back({fontTag("cmap"), cmapTable(face.charMap().symbolic(), chars.size(), firstCode)});
    tables.push_back({fontTag("glyf"), std::move(glyf)});
    tables.push_back(sourceTable(fontTag("name")));
    // OS/2 is not needed by PDF readers but completes the font for other TrueType readers.
    tables.push_back(sourceTable(fontTag("OS/2")));

    const std::size_t numTables = tables.size();
    // Record offsets count from the start of the font, so the directory size must be known before
    // the data is laid out. Ten tables take 12 + 160 = 172 bytes.
    const std::size_t dirSize = 12 + 16 * numTables;
    std::vector<TableRecord> records;
    std::vector<u8> data;
    std::size_t headOffset = 0;
    for (auto& t : tables) {
        // The length excludes the padding added below. The directory size is a multiple of 4 too,
        // so each table starts on a 4-byte boundary.
        TableRecord r{t.tag, tableChecksum(t.data), u32(dirSize + data.size()), u32(t.data.size())};
        if (t.tag == fontTag("head")) headOffset = r.offset;
        records.push_back(r);
        data.insert(data.end(), t.data.begin(), t.data.end());
        while (data.size() % 4) data.push_back(0);
    }
    // Readers look tables up by binary search, so the records are sorted by tag; the data keeps
    // its order.
    std::sort(records.begin(), records.end(), [](const TableRecord& a, const TableRecord& b) { return a.tag < b.tag; });

    std::vector<u8>& font = out.program;
    // With 10 tables the selector is 3, searchRange is 128 and the last header field is 160 - 128
    // = 32.
    u16 entrySelector = floorLog2(u32(numTables));
    u16 searchRange = u16(16u << entrySelector);
    appendU32(font, 0x00010000);
    appendU16(font, u16(numTables));
    appendU16(font, searchRange);
    appendU16(font, entrySelector);
    appendU16(font, u16(numTables * 16 - searchRange));
    for (const auto& r : records) {
        appendU32(font, r.tag);
        appendU32(font, r.checksum);
        appendU32(font, r.offset);
        appendU32(font, r.length);
    }
    font.insert(font.end(), data.begin(), data.end());
    // The adjustment field lies 8 bytes into head, after the version and revision. It must still
    // be zero while the sum is taken, so this comes last; the u32 subtraction may wrap.
    storeU32(font, headOffset + 8, kChecksumMagic - tableChecksum(font));
    return kFontOk;
}

// Writes the name without its leading slash. Blanks, control and non-ASCII bytes, delimiters and #
// itself become # and two hex digits: "A B" becomes "A#20B".
void appendPdfName(std::string& out, std::string_view name) {
    static constexpr std::string_view kDelimiters = "()<>[]{}/%#";
    // Reading bytes as unsigned keeps those above 0x7F to two hex digits.
    for (unsigned char c : name) {
        if (c < 0x21 || c > 0x7E || kDelimiters.find(char(c)) != std::string_view::npos) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "#%02X", c);
            out += hex;
        } else {
            out.push_back(char(c));
        }
    }
}

void appendPdfLiteral(std::string& out, std::string_view text) {
    out.push_back('(');
    for (char c : text) {
        // Escaping each parenthesis means the text needn't have balanced ones: a(b is written as
        // (a\(b).
        if (c == '(' || c == ')' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back(')');
}

bool flateCompress(std::span<const u8> data, std::vector<u8>& out) {
    // An upper bound for the compressed size; compress2 then replaces it with the real one, to
    // which the buffer is cut.
    uLongf size = compressBound(uLong(data.size()));
    out.resize(size);
    if (compress2(out.data(), &size, data.data(), uLong(data.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
        out.clear();
        return false;
    }
    out.resize(size);
    return true;
}

// ---- CTbFontEmbed ----

namespace {

void appendText(std::vector<u8>& out, std::string_view s) { out.insert(out.end(), s.begin(), s.end()); }

// Takes at most two long values, and the result must fit in 95 characters because snprintf cuts
// off the rest. Names of unknown length are therefore appended separately.
std::string format(const char* fmt, long a, long b = 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

}  // namespace

CTbFontEmbed::CTbFontEmbed(std::shared_ptr<const TrueTypeFace> face) : face_(std::move(face)) {}

// Returns the same code for a repeated character, even when the list is full; 0 means there is no
// room for a new one. The third distinct character gets kFirstCode + 2.
int CTbFontEmbed::get_CID(char16_t c) {
    auto it = std::find(chars_.begin(), chars_.end(), c);
    if (it != chars_.end()) return kFirstCode + int(it - chars_.begin());
    if (int(chars_.size()) >= kMaxChars) return 0;
    chars_.push_back(c);
    // The existing subset lacks the new glyph, so the next head or dictionary request must build
    // another.
    subsetMade_ = false;
    return kFirstCode + int(chars_.size()) - 1;
}

int CTbFontEmbed::getGlyfIndex(char16_t c) const { return face_ ? face_->glyphFor(c) : -1; }

int CTbFontEmbed::makeFontSubset() {
    // Cleared before the attempt so that a failed build can't pass for a usable subset.
    subsetMade_ = false;
    if (!face_) return kFontUnreadable;
    int rc = buildTrueTypeSubset(*face_, chars_, kFirstCode, subset_);
    subsetMade_ = rc == kFontOk;
    return rc;
}

std::string CTbFontEmbed::baseFontName() const {
    // The reference keeps a temporary alive until the function ends, so the null face case is
    // valid too.
    const std::string& ps = face_ ? face_->postScriptName() : std::string();
    return ps.empty() ? std::string("EmbeddedFont") : ps;
}

std::string CTbFontEmbed::subsetTag() const {
    // The font dictionary's object number is unique in the document; multiplying by a number
    // prime to 26^6 maps distinct numbers to distinct tags, and the same document to the same tags.
    constexpr std::uint64_t kTagCount = 26ull * 26 * 26 * 26 * 26 * 26;
    // Going through 32 bits keeps the product and sum within 64 bits, so nothing wraps before the
    // remainder is taken.
    std::uint64_t v = (std::uint64_t(std::uint32_t(objNo_)) * 2654435761u + 104729u) % kTagCount;
    std::string tag(7, '+');
    // Fills the six letters from the right as base 26 digits and leaves the plus sign last. Object
    // number 0 gives 104729, which becomes AAFYYB+.
    for (int i = 5; i >= 0; --i, v /= 26) tag[std::size_t(i)] = char('A' + v % 26);
    return tag;
}

// Needs a current subset, as the widths come from it. The caller must number the objects to match:
// descriptor at objNo_ + 1, ToUnicode at + 2 and font file at + 3.
void CTbFontEmbed::buildFontDict() {
    fontDict_.clear();
    // With no characters there is no code range to describe, so the piece stays empty and its
    // length is 0.
    if (chars_.empty()) return;
    std::string s = format("<<\r\n/Type /Font\r\n/Subtype /TrueType\r\n/Name /F%ld\r\n", objNo_);
    s += "/BaseFont /";
    appendPdfName(s, subsetTag() + baseFontName());
    s += format("\r\n/ToUnicode %ld 0 R\r\n", long(objNo_) + 2);
    s += format("/FirstChar %ld\r\n/LastChar %ld\r\n", kFirstCode, lastCode());
    s += "/Widths [";
    for (u16 w : subset_.charAdvances) s += format("%ld ", face_->scaled(w));
    s += format("]\r\n/FontDescriptor %ld 0 R\r\n>>\r\n", long(objNo_) + 1);
    appendText(fontDict_, s);
}

void CTbFontEmbed::buildFontDescriptor() {
    fontDescriptor_.clear();
    const TrueTypeFace& f = *face_;
    const HeadTable& h = f.head();
    // PDF descriptor flags: 1 fixed pitch, 4 symbolic, 32 nonsymbolic, 64 italic, 262144 force
    // bold. Exactly one of 4 and 32 is set. A proportional, nonsymbolic bold italic gives 32 + 64
    // + 262144 = 262240.
    long flags = (f.post().fixedPitch() ? 1 : 0) + (f.charMap().symbolic() ? 4 : 32);
    if (h.macStyle & 2) flags += 64;
    if (h.macStyle & 1) flags += 262144;
    // Stem width is estimated from the weight class: 400 / 65 squared is about 37.9, cut to 37, so
    // StemV is 87; weight 700 gives 165.
    double stem = f.os2().usWeightClass / 65.0;
    std::string s = "<<\r\n/Type /FontDescriptor\r\n/FontName /";
    // Must be the same tagged name as BaseFont in the font dictionary.
    appendPdfName(s, subsetTag() + baseFontName());
    s += format("\r\n/Ascent %ld\r\n/CapHeight %ld\r\n", f.scaled(f.os2().sTypoAscender), f.scaled(f.os2().capHeight));
    s += format("/Descent %ld\r\n/Flags %ld\r\n", f.scaled(f.os2().sTypoDescender), flags);
    s += format("/FontBBox [%ld %ld ", f.scaled(h.xMin), f.scaled(h.yMin));
    s += format("%ld %ld]\r\n", f.scaled(h.xMax), f.scaled(h.yMax));
    s += format("/StemV %ld\r\n/ItalicAngle %ld\r\n", 50 + long(stem * stem), long(f.post().italicAngle));
    s += format("/FontFile2 %ld 0 R\r\n>>\r\n", long(objNo_) + 3);
    // The ascent is kept as a side effect, so fontAscent_ is set only once the descriptor has been
    // built.
    fontAscent_ = f.scaled(f.os2().sTypoAscender);
    appendText(fontDescriptor_, s);
}

// Maps the codes back to text so that readers can search and copy it. The dictionary needs the
// compressed length, so the head is written after compression; on failure all three pieces stay
// empty.
bool CTbFontEmbed::buildToUnicode() {
    toUnicodeHead_.clear();
    toUnicodeData_.clear();
    toUnicodeTail_.clear();
    std::string name = baseFontName();
    std::string s = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\r\n/CIDSystemInfo\r\n<<\r\n/Registry ";
    appendPdfLiteral(s, "J" + name);
    s += " /Ordering ";
    appendPdfLiteral(s, name);
    s += " /Supplement 0\r\n>> def\r\n/CMapName /";
    appendPdfName(s, name);
    s += " def\r\n/CMapType 2 def\r\n";
    s += format("1 begincodespacerange <%02lx><%02lx> endcodespacerange\r\n", kFirstCode, lastCode());
    s += format("%ld beginbfchar\r\n", long(chars_.size()));
    // Each pair is a two-digit code and a single UTF-16 unit, so U+00E9 is written as <00e9>.
    for (std::size_t i = 0; i < chars_.size(); ++i) s += format("<%02lx><%04lx>", long(kFirstCode + i), chars_[i]);
    s += "endbfchar\r\nendcmap CMapName currentdict /CMap defineresource pop end end\r\n";
    if (!flateCompress({reinterpret_cast<const u8*>(s.data()), s.size()}, toUnicodeData_)) return false;
    appendText(toUnicodeHead_,
               format("<<\r\n/Filter /FlateDecode\r\n/Length  %ld\r\n>>\r\nstream\r\n", long(toUnicodeData_.size())));
    appendText(toUnicodeTail_, "\r\nendstream\r\n");
    return true;
}

bool CTbFontEmbed::buildFontFile() {
    fontFileHead_.clear();
    fontFileData_.clear();
    fontFileTail_.clear();
    if (!subsetMade_ || !flateCompress(subset_.program, fontFileData_)) return false;
    // Length is the compressed size in the file, Length1 the size of the font program after
    // decoding.
    appendText(fontFileHead_, format("<<\r\n/Filter /FlateDecode\r\n/Length %ld\r\n/Length1 %ld\r\n>>\r\nstream\r\n",
                                     long(fontFileData_.size()), long(subset_.program.size())));
    appendText(fontFileTail_, "\r\nendstream\r\n");
    return true;
}

std::vector<u8>* CTbFontEmbed::pieceBuffer(int piece) {
    // The cast is valid because this overload runs only on a non-const object; as_const picks the
    // const overload and so avoids endless recursion.
    return const_cast<std::vector<u8>*>(std::as_const(*this).pieceBuffer(piece));
}

const std::vector<u8>* CTbFontEmbed::pieceBuffer(int piece) const {
    switch (piece) {
        case kFontDict: return &fontDict_;
        case kFontDescriptor: return &fontDescriptor_;
        case kToUnicodeHead: return &toUnicodeHead_;
        case kToUnicodeData: return &toUnicodeData_;
        case kToUnicodeTail: return &toUnicodeTail_;
        case kFontFileHead: return &fontFileHead_;
        case kFontFileData: return &fontFileData_;
        case kFontFileTail: return &fontFileTail_;
        default: return nullptr;
    }
}

// Must be called for a head before its data and tail, since building the head fills all three and
// the other pieces only report their current size. Add all characters first: pieces fetched before
// a later get_CID still describe the old subset. Returns -1 for an unknown piece, no face or a
// failed build.
long CTbFontEmbed::get_FontDescLen(int piece) {
    std::vector<u8>* buf = pieceBuffer(piece);
    if (!buf || !face_) return -1;
    if (piece == kFontDict || piece == kFontDescriptor || piece == kToUnicodeHead || piece == kFontFileHead) {
        if (!subsetMade_ && makeFontSubset() != kFontOk) return -1;
        bool ok = true;
        if (piece == kFontDict) buildFontDict();
        if (piece == kFontDescriptor) buildFontDescriptor();
        if (piece == kToUnicodeHead) ok = buildToUnicode();
        if (piece == kFontFileHead) ok = buildFontFile();
        if (!ok) return -1;
    }
    return long(buf->size());
}

// Builds nothing, so a piece is empty until its length has been asked for. The span points into
// this object's buffer and may dangle once that piece is rebuilt.
std::span<const u8> CTbFontEmbed::get_FontDescData(int piece) const {
    const std::vector<u8>* buf = pieceBuffer(piece);
    return buf ? std::span<const u8>(*buf) : std::span<const u8>();
}

}  // namespace rpt::pdf
