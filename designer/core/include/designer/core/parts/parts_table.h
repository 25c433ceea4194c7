// The parts library's table: its slots (caption, object-line count and part text of each), the
// current parts file and the modified flag, with the font bookkeeping that lets parts travel
// between documents and the check that turns clipboard text into a part.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace rpt::designer::parts {

// The first word of an object clip text's header line.
inline constexpr std::int32_t kClipHeaderSignature = 23015;
// Clip-text record kinds that carry font numbers.
inline constexpr std::int32_t kKindGrid = 9, kKindText = 19, kKindData = 20;

// The three slot arrays are parallel and always hold count + 2 entries; the entries from the count
// on are empty and never saved. Part texts and line counts are the engine's code page 932 bytes;
// captions are what the caption boxes hold.
struct PartsTable {
    std::int32_t g_lngPartsCount = 1;
    std::vector<QString> g_strPartsCaption = std::vector<QString>(3);
    std::vector<QByteArray> g_strPartsLineCount = std::vector<QByteArray>(3);
    std::vector<QByteArray> g_strPartsClip = std::vector<QByteArray>(3);
    QString g_strPartsFile;
    std::int32_t g_lngPartsModified = 0;

    // Sets the slot count and resizes the arrays to n + 2 entries, keeping the entries they have.
    void resize(std::int32_t n);
    // One empty slot and no current file (the flag stays).
    void clearToOneSlot();
    // A slot is empty when its caption, line count and part text are all empty.
    bool isEmptySlot(std::int32_t slot) const;
    bool inRange(std::int32_t slot) const { return slot >= 0 && slot < g_lngPartsCount; }
    std::int32_t nonEmptyCount() const;
};

// The fonts the parts use, each once, in first use over slots and lines: the numbers and the
// AccessFontList text ("0,5,12,"). nullopt when a line's kind or font word is not a number or a
// grid's column fonts cannot be read.
struct AccessFonts {
    std::vector<std::int32_t> numbers;
    QByteArray list;
};
std::optional<AccessFonts> GetAccessFontCount(const PartsTable& table);

// The old and new font numbers of a FontNoChangeList text, read until its first empty word; a last
// number without a partner is dropped.
std::vector<std::pair<std::int32_t, std::int32_t>> readFontPairs(QByteArrayView text);
// Renumbers the fonts of slots 0 to partsCount - 1 by the pairs: each font number is looked up
// once (the first pair that matches wins), so the pairs (1, 2) and (2, 3) turn 1 into 2, never 3.
// Grid column fonts keep their "0000" form.
void PartsFontNoChange(PartsTable& table, std::int32_t partsCount, QByteArrayView fontNoChange);

// Whether every line of a part text has a numeric kind and the fonts of its text, data-field and
// grid lines can be read: what the parts file reader asks of every part it takes.
bool partFontsReadable(QByteArrayView clip);

// A clip text of objects taken as a part: the header normalised to 23015,0,0,x,y,width,height and
// the object lines unchanged, with the number of object lines.
struct ClipPart {
    QByteArray text;
    std::int32_t lineCount = 0;
    std::int32_t x = 0, y = 0, width = 0, height = 0;
};
// nullopt unless word 0 of the first line is 23015, words 3 to 6 are numbers and at least one
// object line follows the header (a last line without CR LF counts).
std::optional<ClipPart> GetClipboardParts(QByteArrayView text);
// x, y, width and height of a stored part text's header; nullopt when they are not numbers.
std::optional<std::array<std::int32_t, 4>> partBox(QByteArrayView clip);

// Puts a path first in the recent parts files (entries 0 to 5), unless it is already listed, where
// it keeps its place (exact comparison). Answers whether the list changed.
bool AddLastFileName(std::array<QString, 8>& recent, const QString& path);

}  // namespace rpt::designer::parts
