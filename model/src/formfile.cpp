/*
 * Reads form files of several versions into one set of current structs and writes them back in the
 * 801 or 901 layout. A file is a header, a page table, a font table and the page bodies, each body
 * a block of record counts followed by the record arrays in kind order. readFormInfo comes first
 * and checks the header and tables; readPage then uses its result to locate and parse single
 * pages. writeFormFile derives counts, offsets and check word afresh from the pages and fonts it
 * is given. Reading reports failure by an error code, writing by an empty vector.
 */
#include "model/formfile.h"

#include <algorithm>
#include <cstring>

namespace rpt::model {

// ---- Check word and password digest --------------------------------------------------------

namespace {

// The fixed factors of the check word: each term is value * mul / div, truncated toward zero.
struct CheckTerm {
    int64_t mul;
    int64_t div;
};
constexpr CheckTerm kMagicTerm{7, 3};
constexpr CheckTerm kVersionTerm{13, 5};
constexpr CheckTerm kPageCountTerm{31, 7};
constexpr CheckTerm kFontCountTerm{17, 11};

// Multiplying first means only one truncation: 10 * 7 / 3 is 23, while 10 / 3 * 7 would be 21.
int64_t term(int64_t value, CheckTerm t) { return value * t.mul / t.div; }

// Weight of the byte at position i in the password digest.
constexpr uint32_t digestWeight(std::size_t i) { return 131u + static_cast<uint32_t>(i % 65521u) * 7u; }

}  // namespace

// For the arguments 3, 5, 7 and 11 the terms are 7, 13, 31 and 17, so the word is 68.
i32 computeCheckWord(i16 magic, i16 version, i32 pageCount, i32 fontCount) {
    // 64-bit terms: a garbage header must not overflow; the sum is taken modulo 2^32.
    const int64_t sum = term(magic, kMagicTerm) + term(version, kVersionTerm) + term(pageCount, kPageCountTerm) +
                        term(fontCount, kFontCountTerm);
    return static_cast<i32>(static_cast<uint32_t>(sum));
}

// The weight grows with the position, so order matters: "AB" gives 65 * 131 + 66 * 138 = 17623,
// "BA" 17616. The sum wraps modulo 2^32.
i32 passwordDigest(std::span<const u8> text) {
    uint32_t sum = 0;
    for (std::size_t i = 0; i < text.size(); ++i) sum += static_cast<uint32_t>(text[i]) * digestWeight(i);
    return static_cast<i32>(sum);
}

i32 passwordDigest(const char* text) {
    if (!text) return 0;
    return passwordDigest(std::span<const u8>(reinterpret_cast<const u8*>(text), std::strlen(text)));
}

// ---- Version-dependent sizes ---------------------------------------------------------------

bool isKnownVersion(int v) {
    // kVersion100 is not listed; readFormInfo admits it by its check word instead.
    return v == kVersion101 || v == kVersion201 || v == kVersion501 || v == kVersion701 || v == kVersionPage ||
           v == kVersionSection;
}

// Unknown numbers get the old size, so readFormInfo can lay out a header before it has judged the
// version.
int headerSizeForVersion(int v) {
    switch (v) {
        case kVersion701: case kVersionPage: return kHeaderSize801;
        case kVersionSection: return kHeaderSize901;
        case kVersion201: case kVersion501: return kHeaderSize501;
        default: return kHeaderSizeOld;
    }
}

// Compares versions as numbers, so an unlisted one gets a size too: the old block below
// kVersion501, the 801 block above it unless it is kVersionSection.
int pageBlockSizeForVersion(int v) {
    if (v < kVersion501) return kPageBlockSizeOld;
    if (v == kVersion501) return kPageBlockSize501;
    if (v == kVersionSection) return kPageBlockSize901;
    return kPageBlockSize801;
}

// The 11 counts are those of kinds 0 to 10; the second-generation kinds come only with later
// versions.
int pageBlockCountsForVersion(int v) { return v <= kVersion501 ? 11 : kKindCount; }

FormHeader widenHeader(std::span<const u8> bytes, int version) {
    FormHeader h{};
    auto* raw = reinterpret_cast<u8*>(&h);
    const std::size_t need = static_cast<std::size_t>(headerSizeForVersion(version));
    const std::size_t n = std::min(bytes.size(), need);
    if (need == kHeaderSizeOld) {
        // Bytes 0..391 in place, then the six i32 of offsets 592..615.
        std::memcpy(raw, bytes.data(), std::min<std::size_t>(n, 392));
        // The bytes from 392 to 591 have no source in the old header and stay zero.
        if (n > 392) std::memcpy(raw + 592, bytes.data() + 392, n - 392);
    } else {
        std::memcpy(raw, bytes.data(), n);
    }
    // Done after the copy, so these values replace whatever it left in the two fields.
    if (need < kHeaderSize801) {
        h.printMode = 1;
        h.passwordDigest = 0;
    }
    return h;
}

PageBlock widenPageBlock(std::span<const u8> bytes, int version) {
    PageBlock b{};
    auto* raw = reinterpret_cast<u8*>(&b);
    const int counts = pageBlockCountsForVersion(version);
    const std::size_t size = std::min<std::size_t>(bytes.size(), pageBlockSizeForVersion(version));
    // 11 counts take 44 bytes, 21 take 84. Counts the version lacks stay zero.
    const std::size_t countBytes = std::min<std::size_t>(size, counts * sizeof(i32));
    std::memcpy(raw, bytes.data(), countBytes);
    if (version == kVersionSection) {
        if (size >= countBytes + 4) b.info.labelHeight = loadLE<i32>(bytes.data() + countBytes);
    } else if (size > countBytes) {
        // In the file the page info follows the version's last count directly, at byte 44 with 11
        // counts; in PageBlock it has a fixed place behind all counts, hence the second copy.
        std::memcpy(raw + offsetof(PageBlock, info), bytes.data() + countBytes, size - countBytes);
    }
    return b;
}

// Any version other than kVersionSection gets the 801 block; the older layouts are read but not
// written. A 901 block keeps only the label height of the page info.
std::vector<u8> narrowPageBlock(const PageBlock& block, int version) {
    if (version == kVersionSection) {
        std::vector<u8> out(kPageBlockSize901);
        std::memcpy(out.data(), block.counts, sizeof block.counts);
        storeLE<i32>(out.data() + sizeof block.counts, block.info.labelHeight);
        return out;
    }
    std::vector<u8> out(kPageBlockSize801);
    std::memcpy(out.data(), &block, sizeof block);
    return out;
}

// ---- Reading ------------------------------------------------------------------------------

FormReadError readFormInfo(std::span<const u8> file, FormFileInfo& out, Version100Policy policy) {
    out = FormFileInfo{};
    if (file.size() < 4) return kReadShortHeader;
    const int version = loadLE<i16>(file.data() + 2);
    const int headerBytes = headerSizeForVersion(version);
    if (file.size() < static_cast<std::size_t>(headerBytes)) return kReadShortHeader;

    FormHeader h = widenHeader(file.first(headerBytes), version);
    int fileVersion = version;
    // Here the check word alone identifies the file, in place of the version and magic tests. The
    // header is still laid out by its version field, while fileVersion goes on to choose the page
    // layout.
    if (h.checkWord == kVersion100CheckWord && policy == Version100Policy::kAccept) {
        fileVersion = kVersion100;
    } else {
        if (!isKnownVersion(version) || computeCheckWord(h) != h.checkWord) return kReadBadVersion;
        if (h.magic != kFormMagic) return kReadBadMagic;
    }
    // The limits come before the table sizes are computed and the vectors resized, so a damaged
    // count cannot demand huge memory.
    if (h.pageCount < 1 || h.pageCount > kMaxPages) return kReadBadPageCount;
    if (h.fontCount < 0 || h.fontCount > kMaxFonts) return kReadBadFontCount;

    ByteReader r(file);
    r.seek(headerBytes);
    const std::size_t pageTableBytes = static_cast<std::size_t>(h.pageCount) * sizeof(PageEntry);
    if (r.remaining() < pageTableBytes) return kReadShortPageTable;
    out.pages.resize(h.pageCount);
    r.read(out.pages.data(), pageTableBytes);
    const std::size_t fontTableBytes = static_cast<std::size_t>(h.fontCount) * sizeof(FontEntry);
    if (r.remaining() < fontTableBytes) {
        // The pages are already filled in; dropping them makes a failed read leave nothing behind.
        out.pages.clear();
        return kReadShortFontTable;
    }
    out.fonts.resize(h.fontCount);
    r.read(out.fonts.data(), fontTableBytes);

    out.header = h;
    out.fileVersion = fileVersion;
    out.headerBytes = headerBytes;
    return kReadOk;
}

FormReadError parsePage(std::span<const u8> bytes, int version, PageData& out) {
    const std::size_t blockBytes = static_cast<std::size_t>(pageBlockSizeForVersion(version));
    if (bytes.size() < blockBytes) return kReadBadPage;
    // Built in a local page, so a failure leaves the caller's page as it was.
    PageData page;
    page.block = widenPageBlock(bytes.first(blockBytes), version);

    std::size_t pos = blockBytes + (version == kVersion100 ? kVersion100BlockTrailer : 0);
    const int kinds = pageBlockCountsForVersion(version);
    // First pass: every count valid and all records inside the page's bytes.
    uint64_t total = pos;
    for (int k = 0; k < kKindCount; ++k) {
        const i32 count = page.block.counts[k];
        if (count < 0) return kReadBadPage;
        if (count == 0) continue;
        const i32 size = GetStructureSize(k);
        // Kinds without records, and second-generation kinds in versions that do not have them.
        if (size == 0 || k >= kinds) return kReadBadPage;
        // Two lines of 40 bytes and one text of 104 add 184 to the total. Testing it after each
        // kind in 64 bits keeps the sum from wrapping; bytes beyond the last record are tolerated.
        total += static_cast<uint64_t>(count) * static_cast<uint64_t>(size);
        if (total > bytes.size()) return kReadBadPage;
    }
    // The arrays lie back to back without markers, so the counts alone give each start. Indexes
    // and chains inside the records are not examined here; that is the task of checkPageChains.
    for (int k = 0; k < kKindCount; ++k) {
        const i32 count = page.block.counts[k];
        if (count == 0) continue;
        const std::size_t n = static_cast<std::size_t>(count) * GetStructureSize(k);
        page.records[k].assign(bytes.begin() + pos, bytes.begin() + pos + n);
        pos += n;
    }
    out = std::move(page);
    return kReadOk;
}

FormReadError readPage(std::span<const u8> file, const FormFileInfo& info, int index, PageData& out) {
    if (index < 0 || static_cast<std::size_t>(index) >= info.pages.size()) return kReadBadPage;
    const PageEntry& e = info.pages[index];
    // Page offsets count from dataStart, not from the file's start. The sum of two i32 values
    // needs 64 bits.
    const int64_t start = static_cast<int64_t>(info.header.dataStart) + e.offset;
    if (info.header.dataStart < 0 || e.offset < 0 || e.length <= 0 || start < 0 ||
        start + static_cast<int64_t>(e.length) > static_cast<int64_t>(file.size()))
        return kReadBadPage;
    return parsePage(file.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(e.length)),
                     info.fileVersion, out);
}

int findPageByKey(const FormFileInfo& info, const char* key) {
    if (!key) return -1;
    // Looking one byte past the field's width tells a key that fills it from one that is too long,
    // without scanning the rest.
    const std::size_t keyLen = strnlen(key, sizeof(PageEntry::key) + 1);
    if (keyLen > sizeof(PageEntry::key)) return -1;
    for (std::size_t i = 0; i < info.pages.size(); ++i) {
        const char* k = info.pages[i].key;
        // A stored key may fill its field without a terminator, hence lengths and memcmp. The
        // first of several equal keys wins.
        if (strnlen(k, sizeof(PageEntry::key)) == keyLen && std::memcmp(k, key, keyLen) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

std::string pageKey(const PageEntry& e) { return std::string(e.key, strnlen(e.key, sizeof e.key)); }

// ---- Writing ------------------------------------------------------------------------------

void setFixedText(char* field, std::size_t fieldSize, const char* text) {
    // Zeroing the whole field supplies the terminator and clears old text; a null text leaves the
    // field blank.
    std::memset(field, 0, fieldSize);
    if (!text || fieldSize == 0) return;
    // Keep a terminator inside the field; page keys and page texts are 32-byte fields whose
    // terminator is the following zero word, so their full width is usable through a 33-byte view.
    const std::size_t n = strnlen(text, fieldSize - 1);
    std::memcpy(field, text, n);
}

// Call this once pageCount and fontCount are final, since the check word covers both.
void finalizeHeader(FormHeader& h) {
    h.magic = kFormMagic;
    if (h.version != kVersionSection) h.version = kVersionPage;
    h.checkWord = computeCheckWord(h);
}

std::vector<u8> serializePage(const PageData& page, int version) {
    std::vector<u8> out = narrowPageBlock(page.block, version);
    for (int k = 0; k < kKindCount; ++k) {
        const i32 count = page.block.counts[k];
        if (count == 0) continue;
        const std::size_t n = static_cast<std::size_t>(count) * GetStructureSize(k);
        // Rejects the page when a count and its array disagree. An empty result can only mean
        // failure, as even a page without objects yields its block.
        if (count < 0 || GetStructureSize(k) == 0 || page.records[k].size() != n) return {};
        out.insert(out.end(), page.records[k].begin(), page.records[k].end());
    }
    return out;
}

std::vector<u8> writeFormFile(const FormToWrite& form) {
    if (form.pages.empty() || form.pages.size() > kMaxPages || form.fonts.size() > kMaxFonts) return {};
    FormHeader h = form.header;
    // The counts come from the lists, whatever the given header says, and must be set before
    // finalizeHeader.
    h.pageCount = static_cast<i32>(form.pages.size());
    h.fontCount = static_cast<i32>(form.fonts.size());
    finalizeHeader(h);
    const int headerBytes = h.version == kVersionSection ? kHeaderSize901 : kHeaderSize801;
    if (h.version != kVersionSection) std::fill_n(h.pageSettings, 3, 0);  // 801 keeps 12 zero bytes there
    h.dataStart = headerBytes + static_cast<i32>(sizeof(PageEntry) * form.pages.size() + sizeof(FontEntry) * form.fonts.size());

    std::vector<PageEntry> entries(form.pages.size());
    std::vector<std::vector<u8>> bodies;
    bodies.reserve(form.pages.size());
    i32 offset = 0;
    // Bodies are serialized before any output because the page table in front of them needs their
    // lengths. With bodies of 500 and 700 bytes the offsets are 0 and 500, and a third page would
    // start at 1200.
    for (std::size_t i = 0; i < form.pages.size(); ++i) {
        bodies.push_back(serializePage(form.pages[i], h.version));
        if (bodies.back().empty()) return {};
        PageEntry& e = entries[i];
        e = PageEntry{};
        // Pages beyond the end of pageKeys keep an empty key.
        if (i < form.pageKeys.size()) {
            std::strncpy(e.key, form.pageKeys[i].c_str(), sizeof e.key);  // 32 bytes in full; e.zero ends it
        }
        e.offset = offset;
        e.length = static_cast<i32>(bodies.back().size());
        offset += e.length;
    }

    std::vector<u8> out;
    out.reserve(static_cast<std::size_t>(h.dataStart) + static_cast<std::size_t>(offset));
    const auto* hp = reinterpret_cast<const u8*>(&h);
    // The order of these inserts is the file layout readFormInfo expects, and dataStart holds only
    // if the bodies follow the font table directly.
    out.insert(out.end(), hp, hp + headerBytes);
    const auto* ep = reinterpret_cast<const u8*>(entries.data());
    out.insert(out.end(), ep, ep + entries.size() * sizeof(PageEntry));
    const auto* fp = reinterpret_cast<const u8*>(form.fonts.data());
    out.insert(out.end(), fp, fp + form.fonts.size() * sizeof(FontEntry));
    for (const auto& b : bodies) out.insert(out.end(), b.begin(), b.end());
    return out;
}

}  // namespace rpt::model
