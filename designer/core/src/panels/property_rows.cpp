/*
 * Works out which property rows the panel shows for an edit state, where their cells sit and what
 * each displays. RowMasksFor picks a set of masks for the state, ShownRows turns those masks into
 * an ordered list of rows, PlaceRowCells gives a row its rectangles and PropertyRowValue reads its
 * content from the designer state. The state is only read here; edits go back through
 * row_editing.cpp, which relies on the same row numbers and on the order of the entries from
 * RowChoices.
 */
#include "designer/core/panels/property_rows.h"

#include <algorithm>
#include <cmath>

#include "designer/core/common/numbers.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

namespace {

// The length of each mask in MaskRow must match these counts, since character i of a mask stands
// for row i of that kind.
constexpr int kListRows = 11, kBoolRows = 3, kNumRows = 9, kTextRows = 1, kPupRows = 5;
constexpr int kPixelWidthEntries = 100, kMillimetreWidthEntries = 200;
// One number holds both units: 1 to 65535 is a width in pixels, and from 65536 up it is hundredths
// of a millimetre added to this base. 0.35 mm is stored as 65571.
constexpr std::int32_t kMillimetreWidthBase = 65536;

const char16_t* const kListCaptions[kListRows] = {
    u" ﾌｫﾝﾄ名称", u" ﾌｫﾝﾄｻｲｽﾞ", u" ﾌｫﾝﾄ横幅拡大率", u" 文字配置", u" 背景モード", u" 線種",
    u" 線幅:ﾄﾞｯﾄ", u" 線幅:mm", u" 弧扇弓", u" 多角形/ﾍﾞｼﾞｪ", u" ｵｰﾌﾟﾝ/ｸﾛｰｽﾞ"};
const char16_t* const kBoolCaptions[kBoolRows] = {u" ｲﾀﾘｯｸ", u" ﾎﾞｰﾙﾄﾞ", u" ｷｰﾜｰﾄﾞ登録"};
const char16_t* const kNumCaptions[kNumRows] = {u" Left", u" Top", u" Width", u" Height", u" X1",
                                                u" Y1",   u" X2",  u" Y2",    u" Height(mm)"};
const char16_t* const kPupCaptions[kPupRows] = {u" ﾌﾟﾛﾊﾟﾃｨﾍﾟｰｼﾞ", u" 前景色", u" 背景色", u" 塗り潰し効果",
                                                u" 特殊効果"};

const char16_t* const kPlaces[] = {u"左寄せ", u"右寄せ", u"中央揃え", u"均等割付"};
const char16_t* const kBackModes[] = {u"透過", u"上書"};
// Entry 0 is "none" and entry 5 "solid": the line-style codes 0 and 5 are swapped against the list.
const char16_t* const kLineStyles[] = {u"なし", u"破線", u"点線", u"一点鎖線", u"二点鎖線", u"実線"};
const char16_t* const kArcKinds[] = {u"弧", u"扇", u"弓"};
const char16_t* const kPolygonKinds[] = {u"ベジェ", u"多角形"};
const char16_t* const kOutlines[] = {u"オープン", u"クローズ"};

QString text(const char16_t* s) { return QString::fromUtf16(s); }

template <std::size_t N>
QStringList texts(const char16_t* const (&items)[N]) {
    QStringList out;
    for (const char16_t* item : items) out << text(item);
    return out;
}

QString trueFalse(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

// Each mask has one character per row of its kind, and '1' shows the row. In kGrid this gives Pup
// 0 and 1, Text 0, List 4 and Num 0 to 3.
struct MaskRow {
    std::string_view pup, text, list, flags, num;
    bool field, big;
};

// The effects row (pup 4) shows for the kinds whose records carry effects: lines, shapes, texts
// and data fields.
constexpr MaskRow kGroup{"01110", "0", "11111111111", "110", "111111110", false, false};
constexpr MaskRow kGrid{"11000", "1", "00001000000", "000", "111100000", true, false};
constexpr MaskRow kBarcode{"10000", "1", "00000000000", "000", "111100000", true, true};
constexpr MaskRow kImage{"10000", "1", "00001000000", "000", "111100000", true, true};
constexpr MaskRow kChart{"10000", "1", "00000000000", "000", "111100000", true, true};
// List 4 to 7 are back mode, line style and the two width rows. Both width rows are shown
// together, although a width fills only one of them.
constexpr MaskRow kLine{"11101", "0", "00001111000", "000", "111100000", false, false};
constexpr MaskRow kBox{"11111", "0", "00001111000", "000", "111100000", false, false};
// Adds the arc kind (List 8) and the four relative coordinates (Num 4 to 7) to what a box shows.
constexpr MaskRow kArc{"11111", "0", "00001111100", "000", "111111110", false, false};
// Shows List 9 and 10 but no number rows, so a polygon's box cannot be typed in.
constexpr MaskRow kPolygon{"11111", "0", "00001111011", "000", "000000000", false, false};
constexpr MaskRow kText{"11001", "0", "11111000000", "110", "111100000", false, false};
constexpr MaskRow kSelectButton{"11000", "1", "00000000000", "000", "111100000", true, false};
constexpr MaskRow kDataField{"11001", "1", "11111000000", "110", "111100000", true, false};
constexpr MaskRow kDefaultPage{"10000", "0", "00000000000", "000", "000000000", false, false};
// The one mask that shows Num 8, the section height in millimetres.
constexpr MaskRow kDefaultSection{"10000", "0", "00000000000", "000", "000000001", false, false};

// The field kind matters only for states 200 to 205 and the static form only for states without a
// case of their own. State 155 gives kBox whatever the other two arguments are.
const MaskRow& maskRowFor(std::int32_t state, std::int16_t fieldKind, std::int32_t staticForm) {
    switch (state) {
    case 10: case 12: case 15: return kGroup;
    case 90: case 91: case 92: case 95: return kGrid;
    case 110: case 112: case 115: return kBarcode;
    case 120: case 122: case 125: return kImage;
    case 130: case 132: case 135: return kChart;
    case 140: case 142: case 145: return kLine;
    case 150: case 152: case 155: case 160: case 162: case 165: return kBox;
    case 170: case 172: case 175: return kArc;
    case 180: case 182: case 185: return kPolygon;
    case 190: case 191: case 192: case 195: return kText;
    case 200: case 201: case 202: case 205: return fieldKind == 2 ? kSelectButton : kDataField;
    // Several selected objects show the same rows as a group; PropertyRowValue then blanks the
    // cells whose values may differ.
    case 210: return kGroup;
    default: return staticForm == 0 ? kDefaultSection : kDefaultPage;
    }
}

std::string_view maskOf(const RowMasks& m, RowKind kind) {
    switch (kind) {
    case RowKind::Pup: return m.pup;
    case RowKind::Text: return m.text;
    case RowKind::List: return m.list;
    case RowKind::Bool: return m.flags;
    case RowKind::Num: return m.num;
    }
    // Reached only for a value outside the enumerators. The empty mask then shows no row.
    return {};
}

RowValue pickIndex(int index, RowValue::Caption caption = RowValue::Caption::FromSelection) {
    RowValue v;
    v.pick = RowValue::Pick::Index;
    v.index = index;
    v.caption = caption;
    return v;
}

// Selects no entry but still shows a caption, for a value that the list does not contain.
RowValue pickNone(const QString& caption) {
    RowValue v;
    v.pick = RowValue::Pick::None;
    v.caption = RowValue::Caption::Set;
    v.text = caption;
    return v;
}

RowValue textValue(const QString& t) {
    RowValue v;
    v.caption = RowValue::Caption::Set;
    v.text = t;
    return v;
}

// A whole number of tenths as the shortest decimal: 120 "12", 105 "10.5", -5 "-0.5".
QString tenthsText(std::int32_t tenths) { return ShortestDecimal(static_cast<double>(tenths) / 10.0); }

RowValue listValue(const DesignerState& s, int index, const RowValueContext& context) {
    const TextAttributes& t = s.g_lngTextAttr;
    switch (index) {
    case 0:
        // The font number is itself the list index, so it must lie below the number of loaded
        // entries. With 10 entries, font 12 selects nothing and the cell reads "12".
        if (t.FontNo >= 0 && t.FontNo < context.fontEntries) return pickIndex(t.FontNo);
        return pickNone(QString::number(t.FontNo));
    case 1: return ShownText(tenthsText(t.FontSize));
    case 2: return ShownText(QString::number(t.YokoBai));
    case 3: return ShownText(t.TextPlace >= 0 && t.TextPlace <= 3 ? text(kPlaces[t.TextPlace]) : QString());
    // Only mode 1 reads as transparent; any other value shows the second entry.
    case 4: return ShownText(text(kBackModes[s.BackMode == 1 ? 0 : 1]));
    case 5: {
        const std::int32_t style = PanelLineStyle(s);
        if (style == 0) return pickIndex(5);
        if (style == 5) return pickIndex(0);
        if (style >= 1 && style <= 4) return pickIndex(style);
        // A style outside 0 to 5 has no entry, so only the caption mode is set and the pick stays
        // at its default.
        RowValue keep;
        keep.caption = RowValue::Caption::FromSelection;
        return keep;
    }
    case 6:
    case 7: {
        const std::int32_t width = PanelLineWidth(s);
        // Decides which of the two width rows owns the value. Width 3 fills row 6 and leaves row 7
        // at the default RowValue; width 65571 does the reverse.
        const bool pixels = width >= 1 && width < kMillimetreWidthBase;
        if (pixels != (index == 6) || width < 1) return {};  // the other row's width: left as it is
        const std::optional<int> entry = index == 6 ? PixelWidthEntry(width) : MillimetreWidthEntry(width);
        RowValue v;
        // A width of the right unit may still be missing from the list, for example 150 pixels.
        // The selection is then cleared instead of keeping an earlier entry.
        v.pick = entry ? RowValue::Pick::Index : RowValue::Pick::None;
        v.index = entry.value_or(-1);
        return v;
    }
    default: return {};  // arc kind, polygon kind and outline: written with the default properties
    }
}

}  // namespace

// Sets the text both as the entry to pick and as the caption, so the caption does not depend on
// finding a matching entry.
RowValue ShownText(const QString& t) {
    RowValue v;
    v.pick = RowValue::Pick::Text;
    v.pickText = t;
    v.caption = RowValue::Caption::Set;
    v.text = t;
    return v;
}

int RowCount(RowKind kind) {
    switch (kind) {
    case RowKind::Pup: return kPupRows;
    case RowKind::Text: return kTextRows;
    case RowKind::List: return kListRows;
    case RowKind::Bool: return kBoolRows;
    case RowKind::Num: return kNumRows;
    }
    return 0;
}

QString RowCaption(RowKind kind, int index) {
    // The range check must come first, because the caption arrays are indexed directly below.
    if (index < 0 || index >= RowCount(kind)) return {};
    switch (kind) {
    case RowKind::Pup: return text(kPupCaptions[index]);
    case RowKind::Text: return QStringLiteral(" ﾌｨｰﾙﾄﾞ名称");
    case RowKind::List: return text(kListCaptions[index]);
    case RowKind::Bool: return text(kBoolCaptions[index]);
    case RowKind::Num: return text(kNumCaptions[index]);
    }
    return {};
}

// The order of the entries matters: CommitListRow turns the position into a code for rows 3, 4, 8,
// 9 and 10, and CommitBoolRow takes entry 0 as True. Rows 0 to 2 get no choices from here.
QStringList RowChoices(RowKind kind, int index) {
    if (kind == RowKind::Bool && index >= 0 && index < kBoolRows) return {QStringLiteral("True"), QStringLiteral("False")};
    if (kind != RowKind::List) return {};
    switch (index) {
    case 3: return texts(kPlaces);
    case 4: return texts(kBackModes);
    case 5: return texts(kLineStyles);
    case 6: {
        QStringList out;
        for (int i = 1; i <= kPixelWidthEntries; ++i) out << QString::number(i);
        return out;
    }
    case 7: {
        QStringList out;
        // Counts in whole hundredths, 5 to 1000, and divides only for the text, so no error builds
        // up over the 200 steps from 0.05 to 10. MillimetreWidthEntry inverts this step of 5.
        for (int i = 5; i <= 5 * kMillimetreWidthEntries; i += 5) out << ShortestDecimal(i / 100.0);
        return out;
    }
    case 8: return texts(kArcKinds);
    case 9: return texts(kPolygonKinds);
    case 10: return texts(kOutlines);
    default: return {};
    }
}

RowMasks RowMasksFor(std::int32_t editState, std::int16_t fieldKind, std::int32_t staticForm) {
    const MaskRow& m = maskRowFor(editState, fieldKind, staticForm);
    return {m.pup, m.text, m.list, m.flags, m.num, m.field, m.big};
}

// Kinds follow kRowKindOrder and rows ascend within a kind. The loop stops at the shorter of row
// count and mask, so a short mask hides the remaining rows.
std::vector<PropertyRow> ShownRows(const RowMasks& masks) {
    std::vector<PropertyRow> rows;
    for (RowKind kind : kRowKindOrder) {
        const std::string_view mask = maskOf(masks, kind);
        for (int i = 0; i < RowCount(kind) && static_cast<std::size_t>(i) < mask.size(); ++i)
            if (mask[static_cast<std::size_t>(i)] == '1') rows.push_back({kind, i});
    }
    return rows;
}

PropertyGeometry PropertyGeometryFor(std::int32_t surfaceWidth, std::int32_t twipsPerPixel) {
    PropertyGeometry g;
    // The lower bound of 1 keeps the gap between label and value positive, and the upper bound
    // fits the 16-bit field.
    g.twipsPerPixel = static_cast<std::int16_t>(std::clamp<std::int32_t>(twipsPerPixel, 1, 1440));
    // The value column gets what the label and a one-pixel gap leave over. With a label of 1500
    // and 15 twips per pixel, a surface of 4515 gives 3000; a surface too narrow gives 0. The
    // 64-bit sum cannot overflow for a strongly negative width.
    const std::int64_t value = static_cast<std::int64_t>(surfaceWidth) - g.labelWidth - g.twipsPerPixel;
    g.valueWidth = static_cast<std::int16_t>(std::clamp<std::int64_t>(value, 0, 32767));
    return g;
}

RowCells PlaceRowCells(const PropertyRow& row, std::int32_t top, const PropertyGeometry& g) {
    RowCells c;
    const std::int32_t valueLeft = g.labelWidth + g.twipsPerPixel;
    c.label = {g.labelLeft, top, g.labelWidth, g.rowHeight};
    c.value = {valueLeft, top, g.valueWidth, g.rowHeight};
    switch (row.kind) {
    case RowKind::List:
    case RowKind::Bool: c.list = c.value; break;
    case RowKind::Pup:
        // The button is aligned to the right end of the full value column, so it overlaps the
        // value cell or, in the colour rows, the colour text.
        c.button = WindowRect{valueLeft + g.valueWidth - g.buttonSize, top, g.buttonSize, g.buttonSize};
        if (row.index == 1 || row.index == 2) {
            // A square swatch, then the colour text in what is left of the value width.
            c.value = {valueLeft, top, g.rowHeight, g.rowHeight};
            c.colourText = WindowRect{valueLeft + g.rowHeight, top, std::max(0, g.valueWidth - g.rowHeight), g.rowHeight};
        }
        break;
    case RowKind::Text:
    case RowKind::Num: break;
    }
    return c;
}

// States 140 to 149 use the line object's own style and all others the shared one. The setter side
// in row_editing.cpp makes the same split, and the two must agree or a row would show a different
// value from the one it writes.
std::int32_t PanelLineStyle(const DesignerState& s) {
    return s.g_lngEditState >= 140 && s.g_lngEditState <= 149 ? s.gLineStyle : s.LStyle;
}

std::int32_t PanelLineWidth(const DesignerState& s) {
    return s.g_lngEditState >= 140 && s.g_lngEditState <= 149 ? s.gLineWidth : s.Lwidth;
}

// Entries start at width 1, so width 1 is entry 0 and width 100 is entry 99; 101 has none.
std::optional<int> PixelWidthEntry(std::int32_t width) {
    if (width < 1 || width > kPixelWidthEntries) return std::nullopt;
    return width - 1;
}

// Inverts the list's step of 0.05 mm: 65571 is 35 hundredths, and 35 / 5 - 1 gives entry 6,
// "0.35". A width between two steps picks the nearest, so 0.37 mm also gives entry 6. Exactly
// 65536 gives -1 and therefore no entry.
std::optional<int> MillimetreWidthEntry(std::int32_t width) {
    if (width < kMillimetreWidthBase) return std::nullopt;
    const std::optional<std::int32_t> entry =
        roundHalfEven(static_cast<double>(width - kMillimetreWidthBase) / 5.0 - 1.0);
    if (!entry || *entry < 0 || *entry >= kMillimetreWidthEntries) return std::nullopt;
    return *entry;
}

QString SectionHeightText(std::int32_t heightTwips) {
    // Tenths of a millimetre, halves to even, as the millimetres of ten times the height.
    const std::int32_t tenths = roundHalfEvenOr(static_cast<double>(heightTwips) * 10.0 * 25.4 / 1440.0, 0);
    // The value is already rounded to tenths, so the format only places the decimal point: 1440
    // twips become 254 and then "25.4".
    return Format(tenths / 10.0, u"##0.0");
}

RowValue PropertyRowValue(const DesignerState& s, const PropertyRow& row, const RowValueContext& context) {
    RowValue v;
    switch (row.kind) {
    case RowKind::Pup:
        // These rows carry no text. Only the fill effect row asks for its sample to be drawn
        // again.
        v.redrawFillSample = row.index == 3;
        return v;
    case RowKind::Text:
        // A fixed big object has no field behind it, so its name cell stays empty.
        v = textValue(context.bigObjectState && s.g_lngBigFixed != 0 ? QString() : s.g_strFieldName);
        break;
    case RowKind::List: v = listValue(s, row.index, context); break;
    case RowKind::Bool: {
        // The keyword flag is a text, and anything other than "0" counts as on, even an empty one.
        const bool on = row.index == 0   ? s.g_lngTextAttr.FontItalic != 0
                        : row.index == 1 ? s.g_lngTextAttr.FontBold != 0
                                         : s.g_strKeywordFlag != QLatin1String("0");
        v = ShownText(trueFalse(on));
        break;
    }
    case RowKind::Num: {
        // The order must match NumberRowValue in row_editing.cpp: four box values, then the four
        // relative arc coordinates.
        const std::array<std::int32_t, 8> longs{s.g_lngSelX[0],   s.g_lngSelX[1],   s.g_lngSelX[2],   s.g_lngSelX[3],
                                                s.g_lngArcRelX1, s.g_lngArcRelY1, s.g_lngArcRelX2, s.g_lngArcRelY2};
        if (row.index >= 0 && row.index < 8) v = textValue(QString::number(longs[static_cast<std::size_t>(row.index)]));
        else if (row.index == 8) v = textValue(SectionHeightText(s.LabelSize1));
        break;
    }
    }
    // Several objects: their values differ, so the cells stay blank; List 8..10 keep theirs.
    const bool blanked = (row.kind == RowKind::List && row.index <= 7) || (row.kind == RowKind::Bool && row.index <= 1) ||
                         row.kind == RowKind::Text || (row.kind == RowKind::Num && row.index <= 7);
    // Runs after the value is built and replaces only the caption; the pick stays as computed. The
    // keyword and section height rows are not blanked.
    if (s.g_lngEditState == 210 && blanked) {
        v.caption = RowValue::Caption::Set;
        v.text.clear();
    }
    return v;
}

}  // namespace rpt::designer
