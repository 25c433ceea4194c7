/*
 * Reads and rewrites the font numbers and box figures held inside the raw text of saved parts,
 * leaving the rest of that text as it stands. A clip is walked line by line, fontSites finds where
 * the font numbers of one line stand, and both the listing and the renumbering work from those
 * sites, so they agree on what a font is. Positions count from 1 with an exclusive end and become
 * offsets from 0 where the bytes are touched. An empty optional means the text could not be read,
 * which differs from text that simply has no fonts.
 */
#include "designer/core/parts/parts_table.h"

#include <algorithm>

#include "designer/core/parts/parts_scan.h"

namespace rpt::designer::parts {

namespace {

constexpr std::int32_t kMaxGridColumns = 4096;  // far beyond any grid; bounds a file's claim
constexpr int kColumnFontDigits = 4;             // grid column fonts are written as "0000"

// Where a font number stands in one line (1-based positions of the line, end exclusive).
struct FontSite {
    std::int32_t start = 0, end = 0, value = 0;
    bool gridColumn = false;
};

std::int32_t lineLength(QByteArrayView line) { return static_cast<std::int32_t>(line.size()); }

// The TAB-separated items of the grid info string that starts at `from`, up to the line's end.
struct Item {
    std::int32_t start, end;
};
// The end of an item is the position of its TAB, so "a", TAB, "bc" read from position 1 gives {1,
// 2} and {3, 5}. The last item is pushed after the loop, so the result holds at least one item,
// possibly an empty one.
std::vector<Item> tabItems(QByteArrayView line, std::int32_t from) {
    std::vector<Item> items;
    std::int32_t begin = from, pos = from;
    const std::int32_t len = lineLength(line);
    for (; pos <= len; ++pos) {
        const char c = line[pos - 1];
        if (c == '\r' || c == '\n' || c == '\0') break;
        if (c == '\t') {
            items.push_back({begin, pos});
            begin = pos + 1;
        }
    }
    items.push_back({begin, pos});
    return items;
}

std::optional<std::int32_t> numberAt(QByteArrayView line, const Item& item) {
    return wordNumber(line.sliced(item.start - 1, item.end - item.start));
}

// The font sites of one line (the line alone, starting at position 1); nullopt when its kind or a
// font word is not a number. Lines of other kinds have no sites.
std::optional<std::vector<FontSite>> fontSites(QByteArrayView line) {
    const std::int32_t len = lineLength(line);
    QByteArray word;
    std::int32_t stop0 = 0, stop1 = 0;
    getWord(0, 1, len, line, word, stop0);
    const auto kind = wordNumber(word);
    if (!kind) return std::nullopt;
    std::vector<FontSite> sites;
    // An empty list, unlike nullopt, tells the callers that the line is readable and has nothing
    // to renumber.
    if (*kind != kKindGrid && *kind != kKindText && *kind != kKindData) return sites;
    getWord(1, 1, len, line, word, stop1);
    const auto font = wordNumber(word);
    if (!font) return std::nullopt;
    // In a grid, font -1 is a marker for fonts kept per column, so the marker itself is not
    // reported as a font number.
    if (*kind != kKindGrid || *font != -1) {
        sites.push_back({stop0 + 1, stop1, *font, false});
        return sites;
    }
    // A grid with its fonts per column: item 1 of the info string after the fifteenth comma is the
    // column count n, the font of column a is item 5n + 10a.
    std::int32_t stop14 = 0;
    getWord(14, 1, len, line, word, stop14);
    // The length is tested first because the stop may lie past the end of the line, where reading
    // the byte would be out of range.
    if (stop14 > len || line[stop14 - 1] != ',') return std::nullopt;
    const auto items = tabItems(line, stop14 + 1);
    if (items.size() < 2) return std::nullopt;
    const auto columns = numberAt(line, items[1]);
    // The bound is checked before the count is multiplied below: 4096 columns lead to index 61440
    // at most, well inside 32 bits.
    if (!columns || *columns < 0 || *columns > kMaxGridColumns) return std::nullopt;
    for (std::int32_t a = 1; a <= *columns; ++a) {
        // With 3 columns the fonts are items 25, 35 and 45. One missing or non-numeric item makes
        // the whole line unreadable rather than giving a partial list.
        const auto index = static_cast<std::size_t>(5 * *columns + 10 * a);
        if (index >= items.size()) return std::nullopt;
        const auto value = numberAt(line, items[index]);
        if (!value) return std::nullopt;
        sites.push_back({items[index].start, items[index].end, *value, true});
    }
    return sites;
}

// Runs `body` on every line of a part text (each line with its CR LF); false as soon as it does.
template <typename F>
bool forEachLine(QByteArrayView text, F&& body) {
    if (text.isEmpty()) return true;
    for (std::int32_t p = 1; p != -1;) {
        const std::int32_t next = nextLine(text, p);
        const std::int32_t end = next == -1 ? static_cast<std::int32_t>(text.size()) + 1 : next;
        if (!body(text.sliced(p - 1, end - p))) return false;
        p = next;
    }
    return true;
}

}  // namespace

// The arrays hold two entries more than the count: 3 slots give size 5, with entries 3 and 4
// blank. These are cleared because after shrinking they may still hold old parts. A negative count
// is taken as 0.
void PartsTable::resize(std::int32_t n) {
    g_lngPartsCount = std::max(n, 0);
    const auto size = static_cast<std::size_t>(g_lngPartsCount) + 2;
    g_strPartsCaption.resize(size);
    g_strPartsLineCount.resize(size);
    g_strPartsClip.resize(size);
    // Entries from the count on are empty.
    for (std::size_t i = static_cast<std::size_t>(g_lngPartsCount); i < size; ++i) {
        g_strPartsCaption[i].clear();
        g_strPartsLineCount[i].clear();
        g_strPartsClip[i].clear();
    }
}

// The arrays are emptied before resizing because resize keeps the entries below the new count, and
// the old slot 0 would survive.
void PartsTable::clearToOneSlot() {
    g_strPartsCaption.clear();
    g_strPartsLineCount.clear();
    g_strPartsClip.clear();
    g_strPartsFile.clear();
    resize(1);
}

// The slot is not range-checked, so the caller must keep it within the arrays.
bool PartsTable::isEmptySlot(std::int32_t slot) const {
    const auto i = static_cast<std::size_t>(slot);
    return g_strPartsCaption[i].isEmpty() && g_strPartsLineCount[i].isEmpty() && g_strPartsClip[i].isEmpty();
}

std::int32_t PartsTable::nonEmptyCount() const {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < g_lngPartsCount; ++i) n += isEmptySlot(i) ? 0 : 1;
    return n;
}

// Numbers are kept once each in order of first appearance, so fonts 7, 3, 7 give the list "7,3,"
// with its closing comma. A single unreadable line in a used slot fails the whole count.
std::optional<AccessFonts> GetAccessFontCount(const PartsTable& table) {
    AccessFonts fonts;
    const auto add = [&](std::int32_t number) {
        if (std::find(fonts.numbers.begin(), fonts.numbers.end(), number) == fonts.numbers.end())
            fonts.numbers.push_back(number);
    };
    for (std::int32_t slot = 0; slot < table.g_lngPartsCount; ++slot) {
        if (table.isEmptySlot(slot)) continue;
        const bool readable = forEachLine(table.g_strPartsClip[static_cast<std::size_t>(slot)], [&](QByteArrayView line) {
            const auto sites = fontSites(line);
            if (!sites) return false;
            for (const FontSite& site : *sites) add(site.value);
            return true;
        });
        if (!readable) return std::nullopt;
    }
    for (const std::int32_t n : fonts.numbers) fonts.list += QByteArray::number(n) + ',';
    return fonts;
}

// Reading stops at the first empty or non-numeric word, and a number left without a partner is
// dropped: "1,5,2," gives the one pair (1, 5).
std::vector<std::pair<std::int32_t, std::int32_t>> readFontPairs(QByteArrayView text) {
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    std::vector<std::int32_t> numbers;
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype comma = text.indexOf(',', from);
        if (comma < 0) comma = text.size();
        const auto word = text.sliced(from, comma - from);
        if (word.isEmpty()) break;
        const auto n = wordNumber(word);
        if (!n) break;
        numbers.push_back(*n);
        from = comma + 1;
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) pairs.emplace_back(numbers[i], numbers[i + 1]);
    return pairs;
}

// Each site is looked up once by its old number, so the pairs 1 to 2 and 2 to 1 swap two fonts
// instead of merging them. If an old number occurs twice, its first pair counts.
void PartsFontNoChange(PartsTable& table, std::int32_t partsCount, QByteArrayView fontNoChange) {
    const auto pairs = readFontPairs(fontNoChange);
    if (pairs.empty()) return;
    const auto renumbered = [&](std::int32_t old) -> std::optional<std::int32_t> {
        for (const auto& [from, to] : pairs)
            if (from == old) return to;
        return std::nullopt;
    };
    const std::int32_t last = std::min(partsCount, table.g_lngPartsCount);
    for (std::int32_t slot = 0; slot < last; ++slot) {
        if (table.isEmptySlot(slot)) continue;
        QByteArray& clip = table.g_strPartsClip[static_cast<std::size_t>(slot)];
        QByteArray out;
        out.reserve(clip.size());
        // Line by line into a new text, so each number is looked up once and nothing is rescanned.
        forEachLine(clip, [&](QByteArrayView view) {
            QByteArray line = view.toByteArray();
            // A line whose fonts cannot be read has no sites here and is copied unchanged.
            auto sites = fontSites(line).value_or(std::vector<FontSite>{});
            // Sites are replaced from right to left because a new number may differ in length,
            // which would shift the positions of the sites after it.
            for (auto it = sites.rbegin(); it != sites.rend(); ++it) {
                const auto to = renumbered(it->value);
                if (!to) continue;
                // A column font is padded with zeros, so 12 is written "0012"; a number longer
                // than four digits keeps its full length.
                const QByteArray text = it->gridColumn
                                            ? QByteArray::number(*to).rightJustified(kColumnFontDigits, '0')
                                            : QByteArray::number(*to);
                line.replace(it->start - 1, it->end - it->start, text);
            }
            out += line;
            return true;
        });
        // The clip is replaced after the walk because the views handed to the body point into its
        // old bytes.
        clip = out;
    }
}

bool partFontsReadable(QByteArrayView clip) {
    return forEachLine(clip, [](QByteArrayView line) { return fontSites(line).has_value(); });
}

// The box is words 3 to 6, in the order x, y, width, height; one that is not a number voids the
// whole box.
std::optional<std::array<std::int32_t, 4>> partBox(QByteArrayView clip) {
    std::array<std::int32_t, 4> box{};
    QByteArray word;
    std::int32_t stop = 0;
    const auto len = static_cast<std::int32_t>(clip.size());
    for (int i = 0; i < 4; ++i) {
        getWord(3 + i, 1, len, clip, word, stop);
        const auto n = wordNumber(word);
        if (!n) return std::nullopt;
        box[static_cast<std::size_t>(i)] = *n;
    }
    return box;
}

// Accepts text that has the signature as word 0, a readable box and at least one further line. The
// header is rebuilt with words 1 and 2 set to 0, while the object lines are copied as they are.
std::optional<ClipPart> GetClipboardParts(QByteArrayView text) {
    const auto len = static_cast<std::int32_t>(text.size());
    QByteArray word;
    std::int32_t stop = 0;
    getWord(0, 1, len, text, word, stop);
    if (wordNumber(word) != kClipHeaderSignature) return std::nullopt;
    const auto box = partBox(text);
    if (!box) return std::nullopt;
    const std::int32_t second = nextLine(text, 1);
    if (second == -1) return std::nullopt;  // no object line after the header
    ClipPart part;
    // Counting starts at the second line, so the header is not part of lineCount.
    for (std::int32_t p = second; p != -1; p = nextLine(text, p)) ++part.lineCount;
    part.x = (*box)[0];
    part.y = (*box)[1];
    part.width = (*box)[2];
    part.height = (*box)[3];
    part.text = QByteArray::number(kClipHeaderSignature) + ",0,0," + QByteArray::number(part.x) + ',' +
                QByteArray::number(part.y) + ',' + QByteArray::number(part.width) + ',' +
                QByteArray::number(part.height) + "\r\n" + text.sliced(second - 1).toByteArray();
    return part;
}

// The list lives in the first six entries. A path already there leaves the order alone and returns
// false; a new one goes to the front, pushing the sixth out when the list is full.
bool AddLastFileName(std::array<QString, 8>& recent, const QString& path) {
    for (std::size_t i = 0; i < 6 && !recent[i].isEmpty(); ++i)
        if (recent[i] == path) return false;
    for (std::size_t i = 5; i > 0; --i) recent[i] = recent[i - 1];
    recent[0] = path;
    return true;
}

}  // namespace rpt::designer::parts
