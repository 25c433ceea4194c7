// The form file: header, page table, font table and page blocks, with the check word and the
// password digest. The one reader and writer of the format that the engine and the runtime share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/records.h"

namespace rpt::model {

inline constexpr i16 kFormMagic = 24364;
inline constexpr i32 kVersion100CheckWord = 100;  // a check word of exactly 100 marks a version-100 file

enum FormVersion : i16 {
    kVersion100 = 100,
    kVersion101 = 101,
    kVersion201 = 201,
    kVersion501 = 501,
    kVersion701 = 701,
    kVersionPage = 801,
    kVersionSection = 901,
};

inline constexpr int kMaxPages = 10000;
inline constexpr int kMaxFonts = 10000;

// Header sizes in the file, by version.
inline constexpr int kHeaderSize801 = 636;   // 701 and 801
inline constexpr int kHeaderSize901 = 672;
inline constexpr int kHeaderSize501 = 616;   // 201 and 501
inline constexpr int kHeaderSizeOld = 416;   // 101 and version-100 files

// Page block sizes in the file, by version.
inline constexpr int kPageBlockSize801 = 1224;
inline constexpr int kPageBlockSize901 = 88;
inline constexpr int kPageBlockSize501 = 1184;
inline constexpr int kPageBlockSizeOld = 92;
inline constexpr int kVersion100BlockTrailer = 20;  // skipped after every block of a version-100 file

inline constexpr int kPageSettingCount = 12;

#pragma pack(push, 1)

// The header as held in memory: the 672-byte layout of version 901; shorter headers are widened
// into it and the rest left zero.
struct FormHeader {
    i16 magic;
    i16 version;
    i32 checkWord;
    char formName[33];
    char creator[33];
    char description[257];
    char kinsokuLineStart[193];  // characters that may not begin a line
    char kinsokuLineEnd[65];     // characters that may not end a line
    u8 zero589[3];
    i32 pageCount;
    i32 fontCount;
    i32 textPatternSwitch;
    i32 drawingSetting;
    i32 colorFlag;
    i32 dataStart;
    i16 zero616;
    i16 printMode;  // 1 fast printing
    i32 passwordDigest;
    i32 pageSettings[kPageSettingCount];  // version 901 only; zero in 801 files (their first 12 bytes)
};

struct PageEntry {
    i32 offset;  // from the data start; in the engine's memory the slot number of a resident page
    i32 length;  // page block and records; 0 for a resident page in the engine's memory
    char key[32];
    i32 zero;    // its first byte ends a 32-byte key
};

struct FontEntry {
    i16 number;
    i16 trueType;
    i16 nameLength;
    char faceName[34];
    u8 pitchAndFamily;
    u8 charSet;
};

// FormInfo: the page settings of a page block from offset 84 on.
struct FormInfo {
    i32 settings[kPageSettingCount];  // paper size, orientation, width, height, drawing width and height,
                                      // drawing margin x and y, grid pitch x and y, grid width and height index
    char pageText[32];
    i32 zero164;
    i32 labelLayout;
    i32 labelColumns;
    i32 labelRows;
    i32 labelWidth;
    i32 labelHeight;  // section forms: the section height
    i32 labelColumnGap;
    i32 labelRowGap;
    char queryText[1024];
    i32 zero1220;
};

// The page block as held in memory: the 1224-byte layout of version 801; other versions are widened.
struct PageBlock {
    i32 counts[kKindCount];
    FormInfo info;
};

#pragma pack(pop)

static_assert(sizeof(FormHeader) == kHeaderSize901);
static_assert(offsetof(FormHeader, checkWord) == 4 && offsetof(FormHeader, formName) == 8);
static_assert(offsetof(FormHeader, creator) == 41 && offsetof(FormHeader, description) == 74);
static_assert(offsetof(FormHeader, kinsokuLineStart) == 331 && offsetof(FormHeader, kinsokuLineEnd) == 524);
static_assert(offsetof(FormHeader, pageCount) == 592 && offsetof(FormHeader, fontCount) == 596);
static_assert(offsetof(FormHeader, textPatternSwitch) == 600 && offsetof(FormHeader, drawingSetting) == 604);
static_assert(offsetof(FormHeader, colorFlag) == 608 && offsetof(FormHeader, dataStart) == 612);
static_assert(offsetof(FormHeader, printMode) == 618 && offsetof(FormHeader, passwordDigest) == 620);
static_assert(offsetof(FormHeader, pageSettings) == 624);
static_assert(sizeof(PageEntry) == 44 && offsetof(PageEntry, key) == 8 && offsetof(PageEntry, zero) == 40);
static_assert(sizeof(FontEntry) == 42 && offsetof(FontEntry, faceName) == 6 && offsetof(FontEntry, pitchAndFamily) == 40);
static_assert(sizeof(PageBlock) == kPageBlockSize801);
static_assert(offsetof(PageBlock, info) == 84);
static_assert(offsetof(PageBlock, info.pageText) == 132 && offsetof(PageBlock, info.zero164) == 164);
static_assert(offsetof(PageBlock, info.labelLayout) == 168 && offsetof(PageBlock, info.labelHeight) == 184);
static_assert(offsetof(PageBlock, info.labelRowGap) == 192 && offsetof(PageBlock, info.queryText) == 196);
static_assert(offsetof(PageBlock, info.zero1220) == 1220);

// Page setting indexes of FormInfo::settings and of the 901 header's pageSettings.
enum PageSetting : int {
    kSetPaperSize = 0,
    kSetPaperOrient = 1,
    kSetPaperWidth = 2,
    kSetPaperHeight = 3,
    kSetDrawWidth = 4,
    kSetDrawHeight = 5,
    kSetDrawMarginX = 6,
    kSetDrawMarginY = 7,
    kSetGridPitchX = 8,
    kSetGridPitchY = 9,
    kSetGridWidthIndex = 10,
    kSetGridHeightIndex = 11,
};

// ---- Check word and password digest --------------------------------------------------------

i32 computeCheckWord(i16 magic, i16 version, i32 pageCount, i32 fontCount);
inline i32 computeCheckWord(const FormHeader& h) { return computeCheckWord(h.magic, h.version, h.pageCount, h.fontCount); }

// Digest of a form password; 0 for the empty text.
i32 passwordDigest(std::span<const u8> text);
i32 passwordDigest(const char* text);  // null gives 0

// ---- Version-dependent sizes ---------------------------------------------------------------

// Whether a version word is one the format knows (101, 201, 501, 701, 801, 901).
bool isKnownVersion(int version);
// Header bytes in the file for a version word (a version-100 file uses kHeaderSizeOld).
int headerSizeForVersion(int version);
// Page block bytes in the file for a version word; 100 for version-100 files.
int pageBlockSizeForVersion(int version);
// Number of object counts at the head of a page block of the version.
int pageBlockCountsForVersion(int version);

// Lays out `fileBytes` (headerSizeForVersion bytes of a header of `version`) as the 672-byte header.
// Shorter headers take print mode 1 and digest 0.
FormHeader widenHeader(std::span<const u8> fileBytes, int version);

// Lays out a page block read from a file of `version` (pageBlockSizeForVersion bytes) as the
// 1224-byte block; a 901 block's section height lands in info.labelHeight.
PageBlock widenPageBlock(std::span<const u8> fileBytes, int version);

// The bytes of a page block as the file of `version` stores it (801 or 901).
std::vector<u8> narrowPageBlock(const PageBlock& block, int version);

// ---- Reading ------------------------------------------------------------------------------

// Results of the reader; the values are the designer reader's codes.
enum FormReadError : int {
    kReadOk = 0,
    kReadCannotOpen = -1,
    kReadShortHeader = -2,
    kReadBadVersion = -4,   // version not accepted or wrong check word
    kReadBadPageCount = -5,
    kReadBadFontCount = -6,
    kReadShortPageTable = -8,
    kReadShortFontTable = -10,
    kReadBadPage = -12,     // a page's data is outside the file, short or malformed
    kReadBadMagic = -13,
};

// How a reader treats a check word of exactly 100: the designer engine reads such files as
// version 100 without checks; the runtime refuses them like any wrong check word.
enum class Version100Policy { kAccept, kRefuse };

// One page as stored: its widened block and the raw record bytes of every kind.
struct PageData {
    PageBlock block{};
    std::array<std::vector<u8>, kKindCount> records;  // count × record size bytes per kind

    i32 count(int kind) const { return block.counts[kind]; }
    template <typename R>
    R* record(int kind, int index) {
        return reinterpret_cast<R*>(records[kind].data() + static_cast<std::size_t>(index) * GetStructureSize(kind));
    }
    template <typename R>
    const R* record(int kind, int index) const {
        return reinterpret_cast<const R*>(records[kind].data() + static_cast<std::size_t>(index) * GetStructureSize(kind));
    }
};

struct FormFileInfo {
    FormHeader header{};
    int fileVersion = 0;     // the version the file is read as (100 for a version-100 file)
    int headerBytes = 0;     // bytes of the header in the file
    std::vector<PageEntry> pages;
    std::vector<FontEntry> fonts;
};

// Reads the header, page table and font table of a form held in memory. Every count, offset and
// length is checked against the data; nothing is allocated beyond what the data holds.
FormReadError readFormInfo(std::span<const u8> file, FormFileInfo& out, Version100Policy policy);

// Reads page `index` (0-based) of a form whose tables `info` describes. Kinds 11 to 13 must have
// no records; counts are checked against the page's recorded length and against the record kinds
// the version has. Records of versions below 701 are kept in their first-generation layouts.
FormReadError readPage(std::span<const u8> file, const FormFileInfo& info, int index, PageData& out);

// Reads page data from its raw bytes (block and records) for a file of `version`.
FormReadError parsePage(std::span<const u8> pageBytes, int version, PageData& out);

// Index of the first page whose key equals `key` (compared over at most 32 bytes), or -1.
int findPageByKey(const FormFileInfo& info, const char* key);

// Copy of a page key as a string (at most 32 bytes; the key need not end inside its field).
std::string pageKey(const PageEntry& entry);

// ---- Writing ------------------------------------------------------------------------------

struct FormToWrite {
    FormHeader header{};  // texts and settings; magic, check word, counts and data start are set by the writer
    std::vector<std::string> pageKeys;
    std::vector<PageData> pages;
    std::vector<FontEntry> fonts;
};

// Serialises a form as version 801, or 901 when the header says 901. Fails (empty result) when the
// page count is outside 1 to 10000, the font count above 10000, or a page's record arrays do not
// match its counts.
std::vector<u8> writeFormFile(const FormToWrite& form);

// The bytes of one page as the file of `version` stores it: block and records of kinds 0 to 20.
std::vector<u8> serializePage(const PageData& page, int version);

// Sets magic and check word of a header for writing; the version is 901 if it is 901, else 801.
void finalizeHeader(FormHeader& header);

// Copies a C string into a fixed text field, cut to the field and zero-filled.
void setFixedText(char* field, std::size_t fieldSize, const char* text);
template <std::size_t N>
void setFixedText(char (&field)[N], const char* text) { setFixedText(field, N, text); }

}  // namespace rpt::model
