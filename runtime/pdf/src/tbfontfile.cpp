/*
 * Reads TrueType files and collections from big-endian bytes into checked tables, character maps,
 * metrics and glyph outlines. FontFile finds one face's table directory and hands out views of its
 * tables; TrueTypeFace::read parses the required ones, and readOutlines, which depends on the
 * glyph count and offset format found there, then checks every glyph. Tables are views into the
 * shared file buffer, so that buffer has to outlive them. Errors are returned as kFont codes, and
 * damaged input is refused or clipped before its offsets are followed.
 */
#include "pdf/tbfontfile.h"

#include <algorithm>

#include "base/fileio.h"

namespace rpt::pdf {

namespace {

constexpr u32 kTtcTag = fontTag("ttcf");
constexpr u32 kSfntVersion1 = 0x00010000;

// Offsets of subtables inside a cmap table must lie inside it; a subtable's own length may be
// wrong in large fonts (format 4 lengths overflow 16 bits), so it is clipped to the table.
std::span<const u8> clippedSubtable(std::span<const u8> table, std::size_t off, std::size_t len) {
    // In a 100-byte table, offset 90 with a stated length of 50 yields the last 10 bytes.
    if (off >= table.size()) return {};
    return table.subspan(off, std::min(len, table.size() - off));
}

}  // namespace

void appendU16(std::vector<u8>& out, u16 v) {
    out.push_back(u8(v >> 8));
    out.push_back(u8(v));
}

void appendU32(std::vector<u8>& out, u32 v) {
    appendU16(out, u16(v >> 16));
    appendU16(out, u16(v));
}

// Overwrites four bytes in place without a bounds check, so the caller must ensure that off + 4
// does not exceed the size.
void storeU32(std::span<u8> out, std::size_t off, u32 v) {
    out[off] = u8(v >> 24);
    out[off + 1] = u8(v >> 16);
    out[off + 2] = u8(v >> 8);
    out[off + 3] = u8(v);
}

// Adds the data as big-endian 32-bit words, with the sum wrapping modulo 2^32. A short tail counts
// as if padded with zero bytes: 00 00 00 01 80 gives 1 + 0x80000000 = 0x80000001.
u32 tableChecksum(std::span<const u8> data) {
    u32 sum = 0;
    std::size_t i = 0;
    for (; i + 4 <= data.size(); i += 4)
        sum += (u32(data[i]) << 24) | (u32(data[i + 1]) << 16) | (u32(data[i + 2]) << 8) | u32(data[i + 3]);
    if (i < data.size()) {
        u32 last = 0;
        for (int shift = 24; i < data.size(); ++i, shift -= 8) last |= u32(data[i]) << shift;
        sum += last;
    }
    return sum;
}

// ---- FontFile ----

int FontFile::faceCount(std::span<const u8> file) {
    BeView v(file);
    // A file without the collection tag counts as one face, whatever else it holds; open checks
    // its version later. Errors come back as negative codes, so callers must test the sign before
    // using the result as a count.
    if (v.u32at(0) != kTtcTag) return 1;
    u32 version = v.u32at(4);
    u32 count = v.u32at(8);
    if (!v.ok() || (version != 0x00010000 && version != 0x00020000)) return kFontBadCollection;
    if (count < 1 || count > kMaxCollectionFonts) return kFontBadCollection;
    return int(count);
}

// Old state is dropped first and file_ is set last, so after a failure the object is closed and
// table() returns empty spans.
int FontFile::open(std::shared_ptr<const std::vector<u8>> file, int faceIndex) {
    file_.reset();
    tables_.clear();
    faceIndex_ = 0;
    if (!file) return kFontUnreadable;
    BeView v(*file);
    std::size_t dir = 0;
    if (v.u32at(0) == kTtcTag) {
        int count = faceCount(*file);
        if (count < 0) return count;
        if (faceIndex < 0 || faceIndex >= count) return kFontBadCollection;
        // The face offsets follow the 12-byte collection header: face 2 has its directory offset
        // at byte 20.
        dir = v.u32at(12 + 4 * std::size_t(faceIndex));
        if (!v.ok()) return kFontBadCollection;
    } else if (faceIndex != 0) {
        return kFontBadCollection;
    }
    u32 version = v.u32at(dir);
    if (!v.ok()) return kFontShortDirectory;
    if (version != kSfntVersion1) return kFontNotTrueType;
    u16 numTables = v.u16at(dir + 4);
    // The whole record array is checked before the loop, 16 bytes per table after the 12-byte
    // header, so the reads below stay inside the file.
    if (!v.ok() || !v.has(dir + 12, std::size_t(numTables) * 16)) return kFontShortDirectory;
    tables_.reserve(numTables);
    for (std::size_t i = 0; i < numTables; ++i) {
        std::size_t rec = dir + 12 + i * 16;
        // A record holds tag, checksum, offset and length. The offset counts from the start of the
        // file, also in a collection, so dir is not added to it.
        tables_.push_back({v.u32at(rec), v.u32at(rec + 4), v.u32at(rec + 8), v.u32at(rec + 12)});
    }
    file_ = std::move(file);
    faceIndex_ = faceIndex;
    return kFontOk;
}

int FontFile::openPath(const std::string& path, int faceIndex) {
    auto bytes = readWholeFile(path, kMaxFontFileBytes);
    if (!bytes) {
        // open() is not reached when reading fails, so the previous font has to be cleared here.
        file_.reset();
        tables_.clear();
        return kFontUnreadable;
    }
    return open(std::make_shared<const std::vector<u8>>(std::move(*bytes)), faceIndex);
}

std::span<const u8> FontFile::table(u32 tag) const {
    if (!file_) return {};
    for (const auto& t : tables_) {
        if (t.tag != tag) continue;
        // The first record of a tag is the table; one that runs past the file counts as missing.
        BeView v(*file_);
        return v.sub(t.offset, t.length);
    }
    return {};
}

// ---- names ----

std::u16string NameString::utf16() const {
    std::u16string s;
    s.reserve(bytes.size() / 2);
    // Bytes are paired high byte first, and an odd byte at the end is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) s.push_back(char16_t((bytes[i] << 8) | bytes[i + 1]));
    return s;
}

// The returned strings are views into nameTable, not copies, so the table's bytes must stay alive
// as long as the records are used. A table too short for its record count gives an empty list.
std::vector<NameString> readNames(std::span<const u8> nameTable) {
    std::vector<NameString> out;
    BeView v(nameTable);
    u16 count = v.u16at(2);
    std::size_t strings = v.u16at(4);
    if (!v.ok() || !v.has(6, std::size_t(count) * 12)) return out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t rec = 6 + i * 12;
        NameString n;
        n.platformId = v.u16at(rec);
        n.encodingId = v.u16at(rec + 2);
        n.languageId = v.u16at(rec + 4);
        n.nameId = v.u16at(rec + 6);
        std::size_t length = v.u16at(rec + 8);
        // String offsets are relative to the storage area whose start is given in the table
        // header.
        std::size_t offset = strings + v.u16at(rec + 10);
        // A record whose string lies outside the table is skipped; the others stay usable.
        if (!v.has(offset, length)) continue;
        n.bytes = nameTable.subspan(offset, length);
        out.push_back(n);
    }
    return out;
}

// One face that cannot be opened or has no name table fails the whole file, and faces may then
// already hold earlier entries, so the return code must be checked first. The names point into the
// caller's buffer and do not keep it alive.
int readFamilyNames(std::shared_ptr<const std::vector<u8>> file, std::vector<FaceNames>& faces) {
    faces.clear();
    if (!file) return kFontUnreadable;
    int count = FontFile::faceCount(*file);
    if (count <= 0) return kFontUnreadable;
    for (int i = 0; i < count; ++i) {
        FontFile face;
        if (face.open(file, i) != kFontOk) return kFontUnreadable;
        auto table = face.table(fontTag("name"));
        if (table.empty()) return kFontUnreadable;
        FaceNames names;
        // Name id 1 is the family name; records of platform 3 with encoding 10 are passed over.
        for (const auto& n : readNames(table))
            if (n.nameId == 1 && !(n.platformId == 3 && n.encodingId == 10)) names.families.push_back(n);
        faces.push_back(std::move(names));
    }
    return kFontOk;
}

// ---- cmap ----

int CharMap::read(std::span<const u8> cmapTable) {
    *this = CharMap();
    BeView v(cmapTable);
    u16 count = v.u16at(2);
    if (!v.ok() || !v.has(4, std::size_t(count) * 8)) return kFontUnreadable;

    // Lower rank is preferred; the symbol subtable wins so that symbol fonts keep their codes.
    auto rank = [](u16 platform, u16 encoding) {
        if (platform == 3 && encoding == 0) return 0;
        if (platform == 3 && encoding == 1) return 1;
        if (platform == 3 && encoding == 10) return 2;
        if (platform == 0) return 3;
        if (platform == 1 && encoding == 0) return 4;
        return -1;
    };
    // 99 lies above every rank and means that nothing usable has been found yet.
    int best = 99;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t rec = 4 + i * 8;
        u16 platform = v.u16at(rec), encoding = v.u16at(rec + 2);
        u32 offset = v.u32at(rec + 4);
        // This is noted before any check of the subtable, so a font counts as symbolic even if its
        // symbol subtable turns out to be unusable.
        if (platform == 3 && encoding == 0) symbolic_ = true;
        int r = rank(platform, encoding);
        // With equal ranks the first usable subtable stays, because a later one must be strictly
        // better.
        if (r < 0 || r >= best) continue;
        // Twelve bytes cover the format, length and language fields of each format handled here;
        // the full extent is known after the length has been read.
        BeView head(clippedSubtable(cmapTable, offset, 12));
        u16 format = head.u16at(0);
        if (!head.ok()) continue;
        std::size_t length = 0;
        u16 language = 0;
        if (format == 0 || format == 4 || format == 6) {
            length = head.u16at(2);
            language = head.u16at(4);
        } else if (format == 12) {
            length = head.u32at(4);
            language = u16(head.u32at(8));
        } else {
            continue;
        }
        if (!head.ok()) continue;
        BeView sub(clippedSubtable(cmapTable, offset, length));
        bool usable = false;
        // These checks let the lookups index the fixed arrays without testing again. Format 4
        // needs 16 header and padding bytes plus four 2-byte arrays, so 10 segments take 96 bytes.
        switch (format) {
            case 0: usable = sub.has(6, 256); break;
            case 4: {
                std::size_t segCount = sub.u16at(6) / 2;
                usable = sub.ok() && segCount > 0 && sub.has(16, segCount * 8);
                break;
            }
            case 6: {
                std::size_t entries = sub.u16at(8);
                usable = sub.ok() && sub.has(10, entries * 2);
                break;
            }
            case 12: {
                std::size_t groups = sub.u32at(12);
                // The group count is compared with the size before it is multiplied, so a huge
                // count cannot overflow the product.
                usable = sub.ok() && groups <= sub.size() / 12 && sub.has(16, groups * 12);
                break;
            }
        }
        if (!usable) continue;
        // The rank is taken over only now, so a preferred but damaged subtable does not shut out a
        // sound one of lower preference.
        best = r;
        sub_ = sub;
        format_ = format;
        platform_ = platform;
        encoding_ = encoding;
        language_ = language;
    }
    sortedEnds_ = disjointSegments_ = false;
    if (best != 99 && format_ == 4) {
        const std::size_t segCount = sub_.u16at(6) / 2;
        const std::size_t startCodes = 16 + 2 * segCount;
        sortedEnds_ = disjointSegments_ = true;
        // Compares each segment with the one before it. Ends 0x7E and 0xFF are sorted, and with a
        // second start of 0xA0 the segments are also disjoint; a second start of 0x70 would
        // overlap, and the lookup would have to go on past the first match by end code.
        for (std::size_t i = 1; i < segCount && sortedEnds_; ++i) {
            const u16 previousEnd = sub_.u16at(14 + 2 * (i - 1));
            sortedEnds_ = previousEnd <= sub_.u16at(14 + 2 * i);
            disjointSegments_ = disjointSegments_ && sub_.u16at(startCodes + 2 * i) > previousEnd;
        }
        disjointSegments_ = disjointSegments_ && sortedEnds_;
    }
    return best == 99 ? kFontUnreadable : kFontOk;
}

int CharMap::glyphFormat4(u32 c) const {
    if (c > 0xFFFF) return 0;
    std::size_t segCount = sub_.u16at(6) / 2;
    std::size_t endCodes = 14, startCodes = 16 + 2 * segCount, deltas = 16 + 4 * segCount,
                rangeOffsets = 16 + 6 * segCount;
    // End codes ascend in a well-formed table: the first segment ending at or after c is found by
    // halving, and the scan below starts there; when the segments are disjoint too, no later one
    // can hold c. A table out of order is still scanned whole.
    std::size_t first = 0, last = segCount;
    {
        std::size_t lo = 0, hi = segCount;
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (sub_.u16at(endCodes + 2 * mid) < c) lo = mid + 1;
            else hi = mid;
        }
        // For a table out of order the halving result means nothing and is ignored. If c lies
        // beyond the last end code, lo equals segCount, the scan is empty and the result is 0.
        if (sortedEnds_) first = lo;
        if (disjointSegments_) last = std::min(first + 1, segCount);
    }
    for (std::size_t i = first; i < last; ++i) {
        u16 end = sub_.u16at(endCodes + 2 * i);
        if (c > end) continue;
        u16 start = sub_.u16at(startCodes + 2 * i);
        if (c < start) continue;
        u16 delta = sub_.u16at(deltas + 2 * i);
        u16 rangeOffset = sub_.u16at(rangeOffsets + 2 * i);
        // The sum wraps at 16 bits, which is how negative deltas work: 0x41 + 0xFFE3 = 0x10024,
        // cut to glyph 0x24.
        if (rangeOffset == 0) return u16(c + delta);
        // idRangeOffset counts bytes from its own entry into glyphIdArray.
        std::size_t at = rangeOffsets + 2 * i + rangeOffset + 2 * std::size_t(c - start);
        // The start of glyphIdArray was checked, but not each offset into it, so every access is
        // tested here.
        if (!sub_.has(at, 2)) continue;
        u16 g = sub_.u16at(at);
        // An array value of 0 means a missing glyph and must not have the delta added, or it would
        // turn into a real glyph number.
        return g == 0 ? 0 : u16(g + delta);
    }
    return 0;
}

// Halves over 12-byte groups of first character, last character and first glyph, which must be
// ascending and disjoint for the search to find c. A group starting at 0x1F600 with glyph 500 maps
// 0x1F603 to 503.
int CharMap::glyphFormat12(u32 c) const {
    std::size_t lo = 0, hi = sub_.u32at(12);
    while (lo < hi) {
        std::size_t mid = lo + (hi - lo) / 2;
        std::size_t g = 16 + mid * 12;
        u32 start = sub_.u32at(g), end = sub_.u32at(g + 4);
        if (c < start) {
            hi = mid;
        } else if (c > end) {
            lo = mid + 1;
        } else {
            u32 glyph = sub_.u32at(g + 8) + (c - start);
            return glyph > 0xFFFF ? 0 : int(glyph);
        }
    }
    return 0;
}

// Glyph 0 and unmapped characters both become -1, so callers test for a negative result and decide
// themselves whether to fall back to glyph 0.
int CharMap::glyphFor(u32 c) const {
    int g = 0;
    switch (format_) {
        case 0: g = c < 256 ? sub_.u8at(6 + c) : 0; break;
        case 4: g = glyphFormat4(c); break;
        case 6: {
            u32 first = sub_.u16at(6), entries = sub_.u16at(8);
            // Testing c >= first before subtracting keeps the unsigned difference from wrapping.
            // With first 32 and 95 entries, c = 65 is index 33 and is read at byte 76.
            g = (c >= first && c - first < entries) ? sub_.u16at(10 + 2 * std::size_t(c - first)) : 0;
            break;
        }
        case 12: g = glyphFormat12(c); break;
        default: break;
    }
    return g > 0 ? g : -1;
}

// ---- glyphs ----

bool compositeComponents(std::span<const u8> glyph, std::vector<std::size_t>& glyphIndexOffsets) {
    constexpr u16 kArgsAreWords = 0x0001, kHaveScale = 0x0008, kMoreComponents = 0x0020,
                  kHaveXYScale = 0x0040, kHaveTwoByTwo = 0x0080;
    glyphIndexOffsets.clear();
    BeView v(glyph);
    // The component records follow the 10-byte glyph header, which holds the contour count and
    // bounding box.
    std::size_t off = 10;
    for (;;) {
        u16 flags = v.u16at(off);
        if (!v.has(off + 2, 2)) return false;
        // Offsets are collected instead of values, so a caller can find each component's glyph
        // number in place.
        glyphIndexOffsets.push_back(off + 2);
        off += 4;
        // Arguments take 4 or 2 bytes, and at most one kind of scale follows. Word arguments with
        // an x and y scale make a record of 4 + 4 + 4 = 12 bytes.
        off += (flags & kArgsAreWords) ? 4 : 2;
        if (flags & kHaveScale) off += 2;
        else if (flags & kHaveXYScale) off += 4;
        else if (flags & kHaveTwoByTwo) off += 8;
        // Each pass moves on by at least 6 bytes, so this test also ends a chain whose last record
        // never clears the continuation flag.
        if (off > glyph.size()) return false;
        if (!(flags & kMoreComponents)) return v.ok();
    }
}

// Walks a glyph's structure without decoding coordinates: contour ends, instructions and flags are
// followed, and the coordinate bytes they imply must fit. An empty glyph is valid, since
// characters such as the space have no outline.
bool glyphWellFormed(std::span<const u8> glyph, std::size_t glyphCount) {
    if (glyph.empty()) return true;
    BeView v(glyph);
    if (glyph.size() < 10) return false;
    const int contours = v.i16at(0);
    if (contours < 0) {
        // A negative contour count marks a composite glyph; -1 is the one such value accepted.
        if (contours != -1) return false;
        std::vector<std::size_t> offsets;
        if (!compositeComponents(glyph, offsets)) return false;
        return std::all_of(offsets.begin(), offsets.end(), [&](std::size_t at) { return v.u16at(at) < glyphCount; });
    }
    std::size_t off = 10;
    std::size_t points = 0;
    for (int c = 0; c < contours; ++c, off += 2) {
        if (!v.has(off, 2)) return false;
        // Contour ends are indices of last points, so ends 3 and 7 mean 8 points. The sum is made
        // in size_t, so an end of 0xFFFF becomes 65536 and not 0.
        const std::size_t end = std::size_t(v.u16at(off)) + 1;
        if (end < points) return false;  // contour ends do not descend
        points = end;
    }
    if (!v.has(off, 2)) return false;
    off += 2 + std::size_t(v.u16at(off));  // instructions
    std::size_t covered = 0, xBytes = 0, yBytes = 0;
    constexpr u8 kXShort = 0x02, kYShort = 0x04, kRepeat = 0x08, kXSame = 0x10, kYSame = 0x20;
    while (covered < points) {
        if (off >= glyph.size()) return false;
        const u8 flag = glyph[off++];
        std::size_t times = 1;
        if (flag & kRepeat) {
            if (off >= glyph.size()) return false;
            // The byte after a repeating flag counts the extra points: a value of 3 lets one flag
            // cover 4 points.
            times += glyph[off++];
        }
        if (covered + times > points) return false;
        covered += times;
        // A short coordinate takes 1 byte; otherwise the same bit means 0 bytes and its absence 2.
        // For a short flag that bit carries the sign, so the short test must come first.
        xBytes += times * ((flag & kXShort) ? 1 : (flag & kXSame) ? 0 : 2);
        yBytes += times * ((flag & kYShort) ? 1 : (flag & kYSame) ? 0 : 2);
    }
    // Bytes left over after the coordinates are accepted, as glyphs may be padded.
    return off + xBytes + yBytes <= glyph.size();
}

// ---- table parsers ----

int parseHead(std::span<const u8> t, HeadTable& h) {
    BeView v(t);
    // One check for the full 54 bytes covers all reads below, and a shorter table leaves h
    // untouched.
    if (!v.has(0, 54)) return kFontUnreadable;
    h.version = v.u32at(0);
    h.fontRevision = v.u32at(4);
    h.checkSumAdjustment = v.u32at(8);
    h.magicNumber = v.u32at(12);
    h.flags = v.u16at(16);
    h.unitsPerEm = v.u16at(18);
    // The two 8-byte dates are kept as raw bytes, not converted.
    std::copy_n(t.begin() + 20, 16, h.createdModified);
    h.xMin = v.i16at(36);
    h.yMin = v.i16at(38);
    h.xMax = v.i16at(40);
    h.yMax = v.i16at(42);
    h.macStyle = v.u16at(44);
    h.lowestRecPPEM = v.u16at(46);
    h.fontDirectionHint = v.i16at(48);
    h.indexToLocFormat = v.i16at(50);
    h.glyphDataFormat = v.i16at(52);
    return kFontOk;
}

int parseHhea(std::span<const u8> t, HheaTable& h) {
    BeView v(t);
    if (!v.has(0, 36)) return kFontUnreadable;
    h.version = v.u32at(0);
    h.ascender = v.i16at(4);
    h.descender = v.i16at(6);
    h.lineGap = v.i16at(8);
    h.advanceWidthMax = v.u16at(10);
    h.minLeftSideBearing = v.i16at(12);
    h.minRightSideBearing = v.i16at(14);
    h.xMaxExtent = v.i16at(16);
    h.caretSlopeRise = v.i16at(18);
    h.caretSlopeRun = v.i16at(20);
    h.caretOffset = v.i16at(22);
    // Bytes 24 to 31 are reserved and are skipped.
    h.metricDataFormat = v.i16at(32);
    h.numberOfHMetrics = v.u16at(34);
    return kFontOk;
}

int parseMaxp(std::span<const u8> t, MaxpTable& m) {
    BeView v(t);
    m = MaxpTable();
    m.version = v.u32at(0);
    m.fields[0] = v.u16at(4);
    if (!v.ok()) return kFontUnreadable;
    // Version 0.5 (outlines without glyf) has numGlyphs only.
    if (m.version == 0x00010000) {
        if (!v.has(0, 32)) return kFontUnreadable;
        // Field i lies at byte 4 + 2 * i, so the last one, field 13, ends exactly at byte 32.
        for (int i = 1; i < 14; ++i) m.fields[i] = v.u16at(4 + 2 * std::size_t(i));
    }
    return kFontOk;
}

int parseOs2(std::span<const u8> t, u16 unitsPerEm, Os2Table& o) {
    BeView v(t);
    // 78 bytes are the shortest table accepted; fields added by later versions are read according
    // to the version number below.
    if (!v.has(0, 78)) return kFontUnreadable;
    o = Os2Table();
    o.version = v.u16at(0);
    o.xAvgCharWidth = v.i16at(2);
    o.usWeightClass = v.u16at(4);
    o.usWidthClass = v.u16at(6);
    o.fsType = v.u16at(8);
    for (int i = 0; i < 11; ++i) o.subSuperStrikeFamily[i] = v.i16at(10 + 2 * std::size_t(i));
    o.fsSelection = v.u16at(62);
    o.usFirstCharIndex = v.u16at(64);
    o.usLastCharIndex = v.u16at(66);
    o.sTypoAscender = v.i16at(68);
    o.sTypoDescender = v.i16at(70);
    o.sTypoLineGap = v.i16at(72);
    o.usWinAscent = v.u16at(74);
    o.usWinDescent = v.u16at(76);
    if (o.version >= 1) {
        o.ulCodePageRange1 = v.u32at(78);
        o.ulCodePageRange2 = v.u32at(82);
    }
    if (o.version >= 2)
        o.capHeight = v.i16at(88);
    else
        o.capHeight = int(unitsPerEm * 0.7);
    // This catches a table shorter than its version promises, such as version 2 with fewer than 90
    // bytes. By then o has been partly filled, so it must not be used after a failure.
    return v.ok() ? kFontOk : kFontUnreadable;
}

int parsePost(std::span<const u8> t, PostTable& p) {
    BeView v(t);
    if (!v.has(0, 32)) return kFontUnreadable;
    p.version = v.u32at(0);
    p.italicAngleFixed = v.u32at(4);
    // The angle is a signed 16.16 number: the high word carries the sign and the low word is a
    // positive fraction. 0xFFF38000 gives -13 + 0.5 = -12.5.
    p.italicAngle = v.i16at(4) + v.u16at(6) / 65536.0;
    p.underlinePosition = v.i16at(8);
    p.underlineThickness = v.i16at(10);
    p.isFixedPitch = v.u32at(12);
    return kFontOk;
}

// ---- TrueTypeFace ----

namespace {

// Takes the first record with name id 6 and returns UTF-8 if it was stored as UTF-16, or the bytes
// unchanged otherwise. Without such a record the result is empty, which read() does not treat as
// an error.
std::string postScriptNameOf(std::span<const u8> nameTable) {
    for (const auto& n : readNames(nameTable)) {
        if (n.nameId != 6) continue;
        std::string out;
        if (!n.isUtf16()) {
            out.assign(n.bytes.begin(), n.bytes.end());
        } else {
            std::u16string s = n.utf16();
            for (std::size_t i = 0; i < s.size(); ++i) {
                u32 c = s[i];
                // A surrogate pair is joined and its second half consumed: D83D DE00 becomes
                // 0x1F600. A half without its partner is encoded alone, in three bytes.
                if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
                    c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
                if (c < 0x80) {
                    out.push_back(char(c));
                } else if (c < 0x800) {
                    out.push_back(char(0xC0 | (c >> 6)));
                    out.push_back(char(0x80 | (c & 0x3F)));
                } else if (c < 0x10000) {
                    out.push_back(char(0xE0 | (c >> 12)));
                    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
                    out.push_back(char(0x80 | (c & 0x3F)));
                } else {
                    out.push_back(char(0xF0 | (c >> 18)));
                    out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
                    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
                    out.push_back(char(0x80 | (c & 0x3F)));
                }
            }
        }
        // Names are short; a longer one is cut like the writer's fixed field.
        if (out.size() > 128) out.resize(128);
        return out;
    }
    return {};
}

}  // namespace

// Fills the face from one opened file. The object is reset first and filled step by step, so after
// a failure it may be partly set and should be dropped. readOutlines must run afterwards before
// glyphBytes can return anything.
int TrueTypeFace::read(const FontFile& file) {
    *this = TrueTypeFace();
    if (!file.isOpen()) return kFontUnreadable;
    // Keeping the FontFile keeps the shared buffer alive for the views stored later, such as
    // glyf_.
    file_ = file;
    // head comes first because parseOs2 needs its unitsPerEm; zero is refused as no width could be
    // scaled by it.
    if (parseHead(file.table(fontTag("head")), head_) != kFontOk || head_.unitsPerEm == 0) return kFontUnreadable;
    if (parseHhea(file.table(fontTag("hhea")), hhea_) != kFontOk) return kFontUnreadable;
    if (parseMaxp(file.table(fontTag("maxp")), maxp_) != kFontOk || maxp_.numGlyphs() == 0) return kFontUnreadable;
    if (parseOs2(file.table(fontTag("OS/2")), head_.unitsPerEm, os2_) != kFontOk) return kFontUnreadable;
    if (parsePost(file.table(fontTag("post")), post_) != kFontOk) return kFontUnreadable;
    auto name = file.table(fontTag("name"));
    if (name.empty()) return kFontUnreadable;
    postScriptName_ = postScriptNameOf(name);

    // Widths: numberOfHMetrics pairs, then left side bearings of the remaining glyphs, which
    // share the last advance width.
    BeView hmtx(file.table(fontTag("hmtx")));
    std::size_t glyphs = maxp_.numGlyphs();
    // A metric count above the glyph count is clipped, and at least one pair must remain to supply
    // the shared advance.
    std::size_t pairs = std::min<std::size_t>(hhea_.numberOfHMetrics, glyphs);
    if (pairs == 0 || !hmtx.has(0, pairs * 4)) return kFontUnreadable;
    hmetrics_.resize(glyphs);
    for (std::size_t g = 0; g < glyphs; ++g) {
        if (g < pairs) {
            hmetrics_[g] = {hmtx.u16at(4 * g), hmtx.i16at(4 * g + 2)};
        } else {
            // With 5 glyphs and 3 pairs, glyph 4 has its bearing at byte 3 * 4 + 1 * 2 = 14 and
            // takes the advance of glyph 2. A bearing array that ends early gives 0.
            std::size_t at = pairs * 4 + (g - pairs) * 2;
            hmetrics_[g] = {hmetrics_[pairs - 1].advanceWidth, hmtx.has(at, 2) ? hmtx.i16at(at) : i16(0)};
        }
    }
    if (cmap_.read(file.table(fontTag("cmap"))) != kFontOk) return kFontUnreadable;
    return kFontOk;
}

// Needs a successful read() first, since the glyph count, offset format and table directory come
// from there.
int TrueTypeFace::readOutlines() {
    glyphOffsets_.clear();
    if (maxp_.version != 0x00010000) return kFontUnreadable;
    BeView loca(file_.table(fontTag("loca")));
    // There is one offset more than there are glyphs, so that glyph g spans offsets g to g + 1,
    // the last glyph included.
    std::size_t entries = std::size_t(numGlyphs()) + 1;
    bool longFormat = head_.indexToLocFormat == 1;
    if (head_.indexToLocFormat != 0 && !longFormat) return kFontUnreadable;
    if (!loca.has(0, entries * (longFormat ? 4 : 2))) return kFontUnreadable;
    glyphOffsets_.resize(entries);
    for (std::size_t i = 0; i < entries; ++i)
        glyphOffsets_[i] = longFormat ? loca.u32at(4 * i) : u32(loca.u16at(2 * i)) * 2;
    glyf_ = file_.table(fontTag("glyf"));
    // A missing glyf table is accepted if the final offset is 0, meaning that all glyphs are
    // empty.
    if (glyf_.empty() && glyphOffsets_.back() != 0) return kFontUnreadable;
    // Every glyph is checked once here, so that a damaged table is refused before any subset.
    for (std::size_t g = 0; g + 1 < entries; ++g) {
        const u32 start = glyphOffsets_[g], end = glyphOffsets_[g + 1];
        // Offsets must not descend; otherwise end - start would wrap to a huge length.
        if (start > end || end > glyf_.size()) return kFontUnreadable;
        if (!glyphWellFormed(glyf_.subspan(start, end - start), entries - 1)) return kFontUnreadable;
    }
    return kFontOk;
}

// Returns true with an empty span for a glyph without outline, and false for a number out of range
// or before readOutlines has filled the offsets.
bool TrueTypeFace::glyphBytes(u32 glyph, std::span<const u8>& out) const {
    out = {};
    if (std::size_t(glyph) + 1 >= glyphOffsets_.size()) return false;
    u32 start = glyphOffsets_[glyph], end = glyphOffsets_[glyph + 1];
    if (start > end || end > glyf_.size()) return false;
    out = glyf_.subspan(start, end - start);
    return true;
}

// Converts font units to thousandths of an em, cutting toward zero: 1229 units at 2048 per em give
// 600. The 64-bit product cannot overflow, and a face not yet read gives 0.
int TrueTypeFace::scaled(int value) const {
    return head_.unitsPerEm ? int(std::int64_t(value) * 1000 / head_.unitsPerEm) : 0;
}

}  // namespace rpt::pdf
