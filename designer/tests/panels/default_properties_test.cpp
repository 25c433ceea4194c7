// The default properties written into in-memory panel cells: the line rows by edit state and unit,
// the colour texts and the palette, the font row's fallback, the boolean rows, and the rows that a
// value they cannot show leaves as they were. Every write happens with the tool flag held.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "designer/core/panels/default_properties.h"
#include "designer/core/state/designer_state.h"

using namespace rpt::designer;

namespace {

// The List and Bool rows as the panel keeps them: the list's entries and selection and the value
// cell's caption, written with the refresh's rules.
class MemoryPanelCells final : public DefaultPropertyCells {
public:
    struct Row {
        QStringList entries;
        int index = -1;
        QString caption;
    };
    struct Colour {
        std::int32_t colour = -1;
        QString text;
    };

    // The state is kept by reference so that each write can record the tool flag as it stands at
    // that moment.
    explicit MemoryPanelCells(const DesignerState& s) : s_(s) {
        for (RowKind kind : {RowKind::List, RowKind::Bool})
            for (int i = 0; i < RowCount(kind); ++i) rows[{kind, i}].entries = RowChoices(kind, i);
    }

    std::int32_t fontEntries() const override { return static_cast<std::int32_t>(rows.at({RowKind::List, 0}).entries.size()); }
    // The pick comes before the caption, because FromSelection reads the index just set: an index
    // past the entries becomes -1 and then gives an empty caption.
    void writeRow(const PropertyRow& r, const RowValue& v) override {
        suppressSeen.push_back(s_.g_intToolSuppress);
        Row& row = rows[{r.kind, r.index}];
        switch (v.pick) {
        case RowValue::Pick::Keep: break;
        case RowValue::Pick::None: row.index = -1; break;
        case RowValue::Pick::Index: row.index = v.index >= 0 && v.index < row.entries.size() ? v.index : -1; break;
        case RowValue::Pick::Text:
            // An empty text clears the selection, but a text the list lacks leaves the old index,
            // so a row that must end with nothing selected needs a pick that clears it.
            if (v.pickText.isEmpty()) row.index = -1;
            else if (const qsizetype at = row.entries.indexOf(v.pickText); at >= 0) row.index = static_cast<int>(at);
            break;
        }
        if (v.caption == RowValue::Caption::Set) row.caption = v.text;
        if (v.caption == RowValue::Caption::FromSelection) row.caption = row.index >= 0 ? row.entries[row.index] : QString();
    }
    void writeColour(int row, std::int32_t colour, const QString& text) override {
        suppressSeen.push_back(s_.g_intToolSuppress);
        colours[row] = {colour, text};
    }
    void drawFillSample() override {
        suppressSeen.push_back(s_.g_intToolSuppress);
        ++samples;
    }

    const Row& list(int i) const { return rows.at({RowKind::List, i}); }
    const Row& flag(int i) const { return rows.at({RowKind::Bool, i}); }
    // The fixture's cells are not const, so the tests get this overload and can replace a row's
    // entries and selection before show().
    Row& list(int i) { return rows[{RowKind::List, i}]; }

    std::map<std::pair<RowKind, int>, Row> rows;
    std::map<int, Colour> colours;
    // The tool flag as it stood at each write, in order; -1 means held.
    std::vector<std::int16_t> suppressSeen;
    int samples = 0;

private:
    const DesignerState& s_;
};

struct DefaultPropertiesFixture : ::testing::Test {
    DesignerState s;
    // Must come after s, because it takes a reference to it on construction.
    MemoryPanelCells cells{s};
    void SetUp() override { cells.list(0).entries = {"ＭＳ 明朝", "ＭＳ ゴシック", "*Ghost"}; }
    void show() { ShowDefaultProperties(s, cells); }
};

}  // namespace

TEST_F(DefaultPropertiesFixture, LineRowsTakeTheWidthInItsUnitAndTheStyleByCode) {
    struct Case {
        std::int32_t state, style, width;
        QString row5;
        int row5Entry;
        QString row6, row7;
    };
    // A width with 65536 added is in hundredths of a millimetre and goes to row 7, so 65536 + 25
    // shows 0.25; a plain width goes to row 6 as it is. Styles 0 and 5 sit crosswise: 0 selects
    // entry 5 and 5 selects entry 0, while 1 and 4 select the entry of their own number.
    const Case cases[] = {
        {0, 0, 3, "実線", 5, "3", ""},
        {150, 5, 65536 + 25, "なし", 0, "", "0.25"},
        {155, 1, 65536 + 10, "破線", 1, "", "0.10"},  // a text the mm list lacks: shown, nothing selected
        {0, 4, 0, "二点鎖線", 4, "0", ""},
        {0, 9, 120, "", -1, "120", ""},  // a style no entry shows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        s.g_lngEditState = c.state;
        s.LStyle = c.style;
        s.Lwidth = c.width;
        // Both rows start with a stale selection and caption, so the row that the width does not
        // use passes only if show() clears it.
        cells.list(6) = {RowChoices(RowKind::List, 6), 8, "9"};  // what an earlier object left
        cells.list(7) = {RowChoices(RowKind::List, 7), 3, "0.2"};
        show();
        EXPECT_EQ(cells.list(5).caption, c.row5);
        EXPECT_EQ(cells.list(5).index, c.row5Entry);
        EXPECT_EQ(cells.list(6).caption, c.row6);
        EXPECT_EQ(cells.list(7).caption, c.row7);
        const MemoryPanelCells::Row& used = c.row6.isEmpty() ? cells.list(7) : cells.list(6);
        const MemoryPanelCells::Row& other = c.row6.isEmpty() ? cells.list(6) : cells.list(7);
        EXPECT_EQ(other.index, -1);
        // indexOf gives -1 for a missing caption, so this one check covers both a width in the
        // list and one shown with nothing selected, such as 0.10.
        EXPECT_EQ(used.index, used.entries.indexOf(used.caption));
    }
}

TEST_F(DefaultPropertiesFixture, ALineStateShowsTheLinesOwnStyleAndWidth) {
    s.LStyle = 0;
    s.Lwidth = 3;
    s.gLineStyle = 2;
    s.gLineWidth = 65536 + 150;
    // The general style and width above differ from the line's own, so a mix-up would show in the
    // captions. State 150 comes right after this range and goes back to LStyle and Lwidth.
    for (std::int32_t state : {140, 145, 149}) {
        s.g_lngEditState = state;
        show();
        EXPECT_EQ(cells.list(5).caption, QStringLiteral("点線"));
        EXPECT_EQ(cells.list(6).caption, QString());
        EXPECT_EQ(cells.list(7).caption, QStringLiteral("1.50"));
    }
    s.g_lngEditState = 150;
    show();
    EXPECT_EQ(cells.list(5).caption, QStringLiteral("実線"));
    EXPECT_EQ(cells.list(6).caption, QStringLiteral("3"));
}

TEST_F(DefaultPropertiesFixture, ColourTextsAndThePaletteEntriesOfTheColourTools) {
    s.g_lngForeColor = {0x0000FF, 0xFFEEDD};
    // The 7 is a marker that entry 2 must keep. The first colour goes to palette entry 1 and the
    // second to entry 0, not index to index.
    s.g_lngColorPalette.fill(7);
    show();
    EXPECT_EQ(cells.colours[1].colour, 0x0000FF);
    EXPECT_EQ(cells.colours[1].text, QStringLiteral("&H000000FF&"));
    EXPECT_EQ(cells.colours[2].colour, 0xFFEEDD);
    EXPECT_EQ(cells.colours[2].text, QStringLiteral("&H00FFEEDD&"));
    EXPECT_EQ(s.g_lngColorPalette[1], 0x0000FF);
    EXPECT_EQ(s.g_lngColorPalette[0], 0xFFEEDD);
    EXPECT_EQ(s.g_lngColorPalette[2], 7);
}

TEST_F(DefaultPropertiesFixture, AFontNumberTheListLacksSelectsTheFirstFontAndBecomesZero) {
    struct Case {
        std::int32_t fontNo;
        int entry;
        std::int32_t after;
    };
    // Three fonts are listed, so 2 is the last valid number; 3 and -1 both select entry 0, and the
    // number in the state is overwritten with 0.
    for (const Case& c : {Case{2, 2, 2}, Case{3, 0, 0}, Case{-1, 0, 0}}) {
        s.g_lngTextAttr.FontNo = c.fontNo;
        show();
        EXPECT_EQ(cells.list(0).index, c.entry) << c.fontNo;
        EXPECT_EQ(cells.list(0).caption, cells.list(0).entries[c.entry]);
        EXPECT_EQ(s.g_lngTextAttr.FontNo, c.after);
    }
    // Before the font list is filled nothing is selected and the number stays.
    cells.list(0) = {};
    s.g_lngTextAttr.FontNo = 9;
    show();
    EXPECT_EQ(cells.list(0).index, -1);
    EXPECT_EQ(s.g_lngTextAttr.FontNo, 9);
}

TEST_F(DefaultPropertiesFixture, BooleanRowsAndTheChoiceRows) {
    struct Case {
        std::int32_t italic, bold;
        QString keyword;
        std::int32_t backMode, polygonKind, closed;
        QStringList flags;
        QString back, polygon, outline;
    };
    // Italic is True for 1 and False for 2, so being non-zero is not enough. The keyword flag
    // leans the other way: empty and "1" both show True, and "0" shows False. Background 1 shows
    // 透過, and both 2 and 0 show 上書. Polygon kind 5 and closed 2 show the same as 0.
    const Case cases[] = {
        {1, 0, "", 1, 1, 1, {"True", "False", "True"}, "透過", "多角形", "クローズ"},
        {0, 1, "1", 2, 0, 0, {"False", "True", "True"}, "上書", "ベジェ", "オープン"},
        {2, 0, "0", 0, 5, 2, {"False", "False", "False"}, "上書", "ベジェ", "オープン"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword.toStdString());
        s.g_lngTextAttr.FontItalic = c.italic;
        s.g_lngTextAttr.FontBold = c.bold;
        s.g_strKeywordFlag = c.keyword;
        s.BackMode = c.backMode;
        s.g_lngPolygonKind = c.polygonKind;
        s.g_lngPolygonClosed = c.closed;
        show();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(cells.flag(i).caption, c.flags[i]) << i;
            EXPECT_EQ(cells.flag(i).index, c.flags[i] == QLatin1String("True") ? 0 : 1) << i;
        }
        EXPECT_EQ(cells.list(4).caption, c.back);
        EXPECT_EQ(cells.list(9).caption, c.polygon);
        EXPECT_EQ(cells.list(10).caption, c.outline);
        EXPECT_EQ(cells.list(10).entries[cells.list(10).index], c.outline);
    }
}

TEST_F(DefaultPropertiesFixture, AnAlignmentOrArcKindNoEntryShowsLeavesItsRow) {
    // Valid values go in first, so that both rows hold a known caption and index which the odd
    // values must then leave untouched.
    s.g_lngTextAttr.TextPlace = 2;
    s.ArcMode = 2;
    show();
    EXPECT_EQ(cells.list(3).caption, QStringLiteral("中央揃え"));
    EXPECT_EQ(cells.list(8).caption, QStringLiteral("扇"));
    for (std::int32_t odd : {-1, 4}) {
        s.g_lngTextAttr.TextPlace = odd;
        // The arc kind is tried with -1 and then 0; the 4 is meant for the alignment alone.
        s.ArcMode = odd == 4 ? 0 : odd;
        show();
        EXPECT_EQ(cells.list(3).caption, QStringLiteral("中央揃え"));
        EXPECT_EQ(cells.list(3).index, 2);
        EXPECT_EQ(cells.list(8).caption, QStringLiteral("扇"));
        EXPECT_EQ(cells.list(8).index, 1);
    }
}

TEST_F(DefaultPropertiesFixture, EveryWriteHappensWithTheToolFlagHeldAndNothingIsMarkedModified) {
    s.g_lngModified = 0;
    s.g_lngEditState = 195;
    show();
    // With no write recorded, the loop below would pass without checking anything.
    ASSERT_FALSE(cells.suppressSeen.empty());
    for (std::int16_t seen : cells.suppressSeen) EXPECT_EQ(seen, -1);
    // The flag is held for the length of the call and is 0 again afterwards.
    EXPECT_EQ(s.g_intToolSuppress, 0);
    EXPECT_EQ(cells.samples, 1);
    EXPECT_EQ(s.g_lngModified, 0);
}
