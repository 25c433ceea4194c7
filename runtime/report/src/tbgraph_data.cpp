// Chart data: the field lists of the chart call, the chart record built from them, the chart entry
// and the call a form's chart object makes from its definition text.
#include <algorithm>
#include <climits>
#include <new>
#include <string>

#include "device/device.h"
#include "report/tbgraph.h"
#include "text/sj2uni.h"

namespace rpt::report {
namespace {

// The cast keeps bytes above 0x7F from turning negative where char is signed, so the lookup gets a
// value from 0 to 255.
bool isLead(char c) { return text::g_intfunIsDBCSLeadByte(static_cast<unsigned char>(c)) != 0; }
bool isSeparator(char c) { return c == '\t' || c == ','; }

// Splits a list into its fields in one pass.
std::vector<std::string_view> splitFields(const char* list) {
    std::vector<std::string_view> fields;
    // A null or empty list has no fields at all, while a list holding just "," has two empty ones.
    // Counts taken from the result depend on this difference.
    if (!list || !*list) return fields;
    const char* start = list;
    const char* p = list;
    for (;;) {
        // The end of the text closes the last field even when it is empty, so "a," gives "a" and
        // "".
        if (*p == '\0') {
            fields.emplace_back(start, static_cast<std::size_t>(p - start));
            return fields;
        }
        // Both bytes of a two-byte character are stepped over together, so its second byte is
        // never tested as a separator. The inner check stops a lone lead byte at the end from
        // carrying the scan past the terminator.
        if (isLead(*p)) {
            ++p;
            if (*p != '\0') ++p;
            continue;
        }
        if (isSeparator(*p)) {
            fields.emplace_back(start, static_cast<std::size_t>(p - start));
            start = ++p;
            continue;
        }
        ++p;
    }
}

// strtol's reading of the first 255 bytes of a field, saturated to 32 bits.
std::int32_t parseNumber(std::string_view f, int mode) {
    // Mode 2 lets a caller tell a missing field from a zero, which Fields::color depends on. It
    // applies only to an empty field: one holding just letters reads as 0 in both modes.
    if (f.empty()) return mode == 2 ? -1 : 0;
    f = f.substr(0, 255);
    std::size_t i = 0;
    while (i < f.size() && (f[i] == ' ' || (f[i] >= '\t' && f[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < f.size() && (f[i] == '+' || f[i] == '-')) negative = f[i++] == '-';
    std::int64_t v = 0;
    for (; i < f.size() && f[i] >= '0' && f[i] <= '9'; ++i) {
        v = v * 10 + (f[i] - '0');
        // The running value is held at 2147483648, one above INT32_MAX, so further digits cannot
        // overflow 64 bits and the negative limit stays reachable. "-9999999999" becomes
        // -2147483648, and the same digits without the sign are clamped to 2147483647.
        if (v > std::int64_t{INT32_MAX} + 1) v = std::int64_t{INT32_MAX} + 1;
    }
    if (negative) v = -v;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// At most `limit` bytes of a field, never splitting a two-byte character.
std::string cutText(std::string_view f, int limit) {
    std::size_t n = 0;
    while (n < f.size()) {
        // A lead byte that ends the field has no partner and counts as one byte. With a limit of
        // 5, three two-byte characters are cut to 4 bytes, because the third would need bytes 5
        // and 6.
        const std::size_t len = (isLead(f[n]) && n + 1 < f.size()) ? 2 : 1;
        if (n + len > static_cast<std::size_t>(limit)) break;
        n += len;
    }
    return std::string(f.substr(0, n));
}

// One list split once for repeated reading by field number, counted from 1. The fields are views
// into the caller's text, so that text must outlive the object.
class Fields {
public:
    explicit Fields(const char* list) : fields_(splitFields(list)) {}
    int count() const { return static_cast<int>(fields_.size()); }
    std::string_view at(int n) const {
        // A number outside the list gives an empty view, so short lists need no checks by the
        // reader: num gives 0, or -1 in mode 2, and text gives "".
        return n >= 1 && n <= count() ? fields_[static_cast<std::size_t>(n - 1)] : std::string_view{};
    }
    std::int32_t num(int n, int mode = 1) const { return parseNumber(at(n), mode); }
    std::string text(int n, int limit) const { return cutText(at(n), limit); }
    // The colour rule: missing or negative fields, and every field in black and white, give the default.
    std::int32_t color(int n, bool colorFlag, std::int32_t fallback) const {
        // Mode 2 turns an empty field into -1, so one test for negative values covers both missing
        // and negative colours. An explicit 0 is kept.
        const std::int32_t v = num(n, 2);
        return (v < 0 || !colorFlag) ? fallback : v;
    }

private:
    std::vector<std::string_view> fields_;
};

constexpr std::int32_t kBlack = 0x000000, kWhite = 0xFFFFFF;

}  // namespace

// ---- List readers -------------------------------------------------------------------------------

int countStr(const char* list) { return static_cast<int>(splitFields(list).size()); }

// The view stays valid after the temporary Fields is gone because it points into the list itself.
std::string_view fieldOf(const char* list, int n) { return Fields(list).at(n); }

// Copies field n, cut to whole characters, and returns its length without the terminator. The
// buffer must hold limit + 1 bytes. A negative limit is refused because cutText converts it to a
// huge unsigned number and would then not cut at all.
int pickUpStr(const char* list, int n, char* buffer, int limit) {
    if (!buffer || limit < 0) return 0;
    const std::string t = cutText(fieldOf(list, n), limit);
    std::copy(t.begin(), t.end(), buffer);
    buffer[t.size()] = '\0';
    return static_cast<int>(t.size());
}

std::string pickUpStr(const char* list, int n, int limit) { return cutText(fieldOf(list, n), limit); }

std::int32_t pickUpNum(const char* list, int n, int mode) { return parseNumber(fieldOf(list, n), mode); }

// Converts hundredths of a millimetre to twips, with 2540 of the former and 1440 of the latter to
// the inch. The product is formed in 64 bits and the quotient drops its fraction: 100 gives 144000
// / 2540 = 56.
std::int32_t mmToTwips(std::int32_t v) { return static_cast<std::int32_t>(std::int64_t{v} * 1440 / 2540); }

// ---- The chart record ---------------------------------------------------------------------------

GraphInfo parseGraphInfo(const RuntimeJob& job, int type, std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height, const char* data, const char* fonts, const char* axis,
                         const char* series, const char* items) {
    GraphInfo g;
    g.type = type;
    g.zoom = job.zoom;
    g.dpi = job.resolutionX;
    g.originX = job.originX;
    g.originY = job.originY;
    g.offsetX = job.offsetX;
    g.offsetY = job.offsetY;
    g.labelX = job.labelOffsetX;
    g.labelY = job.labelOffsetY;
    g.colorFlag = job.header.colorFlag;
    g.x = mmToTwips(x);
    g.y = mmToTwips(y);
    g.width = mmToTwips(width);
    g.height = mmToTwips(height);
    // In black and white, each colour read below falls to its default, whatever the lists say.
    const bool colors = g.colorFlag != 0;

    const Fields axisList(axis);
    g.min = axisList.num(1);
    g.max = axisList.num(2);
    g.step = axisList.num(3);
    g.axisColor = axisList.color(4, colors, kBlack);
    g.axisLabel = axisList.text(5, kGraphNameMax);

    const Fields fontList(fonts);
    g.scaleFace = fontList.text(1, kGraphFaceMax);
    g.scaleSize = fontList.num(2);
    // A scatter chart has no legend font, so its name font moves up to fields 3 and 4. The other
    // types have the legend font there and the name font in fields 5 and 6.
    if (type == kGraphScatter) {
        g.nameFace = fontList.text(3, kGraphFaceMax);
        g.nameSize = fontList.num(4);
    } else {
        g.legendFace = fontList.text(3, kGraphFaceMax);
        g.legendSize = fontList.num(4);
        g.nameFace = fontList.text(5, kGraphFaceMax);
        g.nameSize = fontList.num(6);
    }
    g.scaleFaceGiven = !g.scaleFace.empty();
    g.legendFaceGiven = !g.legendFace.empty();
    g.nameFaceGiven = !g.nameFace.empty();

    const Fields seriesList(series), itemList(items), dataList(data);
    // For a scatter chart the series list describes the horizontal axis, in the same field order
    // as the axis list, and the item list describes the mark. Series and items stay empty in the
    // record.
    if (type == kGraphScatter) {
        g.xMin = seriesList.num(1);
        g.xMax = seriesList.num(2);
        g.xStep = seriesList.num(3);
        g.xAxisColor = seriesList.color(4, colors, kBlack);
        g.xAxisLabel = seriesList.text(5, kGraphNameMax);
        auto sc = std::make_unique<GraphScatter>();
        sc->markKind = itemList.num(1);
        // Missing, non-numeric and zero mark kinds all read as 0 and become 1. The scale below
        // gets the same treatment.
        if (sc->markKind == 0) sc->markKind = 1;
        sc->markColor = itemList.color(2, colors, kBlack);
        sc->scale = itemList.num(3);
        if (sc->scale == 0) sc->scale = 1;
        // Points are x, y pairs, and an unpaired last number is dropped: five values make two
        // points.
        const int points = dataList.count() / 2;
        sc->points.resize(static_cast<std::size_t>(points));
        for (int j = 0; j < points; ++j)
            sc->points[static_cast<std::size_t>(j)] = {dataList.num(2 * j + 1), dataList.num(2 * j + 2)};
        g.scatter = std::move(sc);
        return g;
    }

    // Each series takes seven fields, and the count rounds up so that a shortened last series
    // still counts: 8 fields give (8 + 6) / 7 = 2. Its missing fields then take their defaults.
    const int seriesCount = (seriesList.count() + 6) / 7;
    int itemCount = (itemList.count() + 1) / 2;
    // Area and line charts divide the axis into one interval fewer than they have items, so a
    // single item would leave none. It is treated as no items, and the series themselves then
    // become the positions along the axis.
    if ((type == kGraphArea || type == kGraphLine) && itemCount == 1) itemCount = 0;
    const int valuesPerSeries = std::max(itemCount, 1);
    // The total is checked in 64 bits before the tables are sized. The exception joins real
    // allocation failures in tbDrawGraph, which answers both with kErrMemory.
    if (std::int64_t{seriesCount} * valuesPerSeries > kGraphValueLimit) throw std::bad_alloc();

    g.series.resize(static_cast<std::size_t>(seriesCount));
    for (int s = 0; s < seriesCount; ++s) {
        GraphSeries& gs = g.series[static_cast<std::size_t>(s)];
        const int f = s * 7;
        gs.name = seriesList.text(f + 1, kGraphNameMax);
        gs.foreColor = seriesList.color(f + 2, colors, kBlack);
        gs.backColor = seriesList.color(f + 3, colors, kWhite);
        gs.textColor = seriesList.color(f + 4, colors, kBlack);
        gs.fillCode = seriesList.num(f + 5);
        gs.lineStyle = seriesList.num(f + 6);
        gs.markKind = seriesList.num(f + 7);
        gs.values.resize(static_cast<std::size_t>(valuesPerSeries));
        // The data list holds the values of all series for the first item, then for the second,
        // and so on. With three series, item index 1 of series index 2 is field 1 * 3 + 2 + 1 = 6.
        // A list that is too short gives zeros.
        for (int j = 0; j < valuesPerSeries; ++j)
            gs.values[static_cast<std::size_t>(j)] = dataList.num(j * seriesCount + s + 1);
    }
    g.items.resize(static_cast<std::size_t>(itemCount));
    for (int j = 0; j < itemCount; ++j) {
        g.items[static_cast<std::size_t>(j)].name = itemList.text(2 * j + 1, kGraphNameMax);
        g.items[static_cast<std::size_t>(j)].color = itemList.color(2 * j + 2, colors, kBlack);
    }
    return g;
}

// ---- Entry -----------------------------------------------------------------------------------------

int tbDrawGraph(RuntimeJob& job, int type, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                const char* data, const char* fonts, const char* axis, const char* series, const char* items) {
    auto empty = [](const char* s) { return !s || !*s; };
    // The range test relies on the bar type being the lowest chart constant and the line type the
    // highest.
    if (type < kGraphHBar || type > kGraphLine) return kErrBadArgument;
    if (width <= 0 || height <= 0) return kErrBadArgument;
    if (empty(data) || empty(axis) || empty(series)) return kErrBadArgument;
    if (type == kGraphRadar && empty(items)) return kErrBadArgument;
    // The page is started only after the arguments have passed, so a refused call does not start
    // one. A failure here is returned with its own code.
    if (const int r = PageStart(job); r != 0) return r;

    GraphInfo info;
    try {
        info = parseGraphInfo(job, type, x, y, width, height, data, fonts, axis, series, items);
    } catch (const std::bad_alloc&) {
        return kErrMemory;
    }

    // Background mode, background colour and text colour are saved here and put back after both
    // success and failure. The pen is not among them because DrawGraph restores it itself.
    auto& d = job.device;
    const int backMode = device::g_intfunGetBkMode(d);
    const int backColor = device::g_intfunGetBkColor(d);
    const int textColor = device::g_intfunGetTextColor(d);
    int result;
    try {
        result = DrawGraph(job, info);
    } catch (const std::bad_alloc&) {
        result = -3;  // a drawer's table could not be allocated
    }
    device::g_intfunSetBkMode(d, backMode);
    device::g_intfunSetBkColor(d, backColor);
    device::g_intfunSetTextColor(d, textColor);
    // The different negative codes from DrawGraph end here: the caller sees a single chart error.
    return result != 0 ? kErrChart : kOk;
}

// ---- A form's chart object -------------------------------------------------------------------------

std::int32_t graphPalette(std::int32_t index) {
    static constexpr std::int32_t kPalette[11] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF,
                                                  0xFF00FF, 0xFFFF00, 0xC0C0C0, 0x808080, 0x404040};
    // An index outside 0 to 10 gives black, as does a missing word, which reads as index 0.
    return index >= 0 && index <= 10 ? kPalette[index] : 0x000000;
}

namespace {

// The TAB-separated words of a definition, with where each ends.
struct Words {
    std::string_view text;
    // Words are numbered from 0, unlike the fields of a list, and only a TAB ends one, so commas
    // stay inside a word.
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // begin, end

    explicit Words(std::string_view t) : text(t) {
        std::size_t start = 0, i = 0;
        while (i < t.size()) {
            if (isLead(t[i])) {
                i += (i + 1 < t.size()) ? 2 : 1;
                continue;
            }
            if (t[i] == '\t') {
                spans.emplace_back(start, i);
                start = ++i;
                continue;
            }
            ++i;
        }
        // The last word is added even when empty, so an empty definition still has one word.
        spans.emplace_back(start, t.size());
    }
    int count() const { return static_cast<int>(spans.size()); }
    std::string_view at(int n) const {
        if (n < 0 || n >= count()) return {};
        const auto [b, e] = spans[static_cast<std::size_t>(n)];
        return text.substr(b, e - b);
    }
    std::int32_t num(int n) const { return parseNumber(at(n), 1); }
    // The text after word n and its TAB.
    std::string_view after(int n) const {
        if (n < 0 || n + 1 >= count()) return {};
        // The remainder keeps its TABs, which splitFields accepts as separators, so it can serve
        // directly as a data list.
        return text.substr(spans[static_cast<std::size_t>(n + 1)].first);
    }
};

std::string faceOfCode(std::string_view word) {
    static const char* const kFaces[6] = {"\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E",  // Gothic
                                          "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9",                  // Mincho
                                          "Arial", "Courier New", "Times New Roman", "System"};
    // Only a single digit from 0 to 5 is a code. Other text, such as "12" or a face name, is
    // passed on unchanged, and an empty word stays an empty face.
    const bool code = word.size() == 1 && word[0] >= '0' && word[0] <= '5';
    return code ? kFaces[word[0] - '0'] : std::string(word);
}

std::int32_t fillOfIndex(std::int32_t i) {
    static constexpr std::int32_t kFills[7] = {1, 8, 9, 6, 7, 10, 11};
    return i >= 0 && i <= 6 ? kFills[i] : 1;
}

std::int32_t styleOfIndex(std::int32_t i) {
    static constexpr std::int32_t kStyles[5] = {0, 2, 1, 3, 4};
    return i >= 0 && i <= 4 ? kStyles[i] : 0;
}

// A comma-joined list; empty fields keep their place.
struct ListText {
    std::string text;
    // Records that a field was added even if it was empty. Testing the text instead would lose a
    // leading empty field: "" followed by 5 must give ",5".
    bool any = false;
    void add(std::string_view field) {
        if (any) text += ',';
        text += field;
        any = true;
    }
    void add(std::int64_t v) { add(std::to_string(v)); }
};

}  // namespace

GraphCall buildGraphCall(std::string_view definition) {
    const Words w(definition);
    GraphCall call;
    call.type = w.num(1);
    // Words 2 to 7 are three pairs of face and size index, and an index of 4 becomes size 9.
    // Widening before the addition keeps a saturated number from overflowing. The final comma adds
    // an empty seventh field, which parseGraphInfo does not read.
    for (int k = 0; k < 3; ++k) {
        call.fonts += faceOfCode(w.at(2 + 2 * k)) + ",";
        call.fonts += std::to_string(std::int64_t{w.num(3 + 2 * k)} + 5) + ",";
    }
    ListText axis, series, items;
    axis.add(w.num(8));
    axis.add(w.num(9));
    axis.add(w.num(10));
    axis.add(graphPalette(w.num(11)));
    axis.add(w.at(12));

    // A "V7" in word 13 means that the type-specific part starts at word 37. Otherwise word 13 is
    // already its first word.
    const int rest = w.at(13) == "V7" ? 37 : 13;
    int last;
    if (call.type == kGraphScatter) {
        series.add(w.num(rest));
        series.add(w.num(rest + 1));
        series.add(w.num(rest + 2));
        series.add(graphPalette(w.num(rest + 3)));
        series.add(w.at(rest + 4));
        // The definition counts mark kinds from 0 and the chart call from 1, so index 0 becomes
        // kind 1.
        items.add(std::int64_t{w.num(rest + 5)} + 1);
        items.add(graphPalette(w.num(rest + 6)));
        items.add(1000);
        // The data starts after this word, at rest + 8. The word itself is not used.
        last = rest + 7;
    } else {
        // Counts beyond the words present would only add empty fields: stop at the text's end.
        const int left = std::max(0, w.count() - (rest + 1));
        // The limit rounds up so that a series cut short by the end of the text is still taken,
        // with the missing words read as empty or 0. A negative count becomes 0.
        const int seriesCount = std::clamp(w.num(rest), 0, (left + 6) / 7);
        int n = rest + 1;
        for (int s = 0; s < seriesCount; ++s, n += 7) {
            series.add(w.at(n));
            series.add(graphPalette(w.num(n + 1)));
            series.add(graphPalette(w.num(n + 2)));
            series.add(graphPalette(w.num(n + 3)));
            series.add(fillOfIndex(w.num(n + 4)));
            series.add(styleOfIndex(w.num(n + 5)));
            series.add(w.num(n + 6));
        }
        const int itemLeft = std::max(0, w.count() - (n + 1));
        const int itemCount = std::clamp(w.num(n), 0, (itemLeft + 1) / 2);
        // With no items the data follows the item count directly. Otherwise the loop moves this
        // mark to the colour word of the last item.
        last = n;
        ++n;
        for (int j = 0; j < itemCount; ++j, n += 2) {
            items.add(w.at(n));
            items.add(graphPalette(w.num(n + 1)));
            last = n + 1;
        }
    }
    call.axis = std::move(axis.text);
    call.series = std::move(series.text);
    call.items = std::move(items.text);
    call.data = std::string(w.after(last));
    return call;
}

}  // namespace rpt::report
