// The grid info string: reading, writing, the string of a new grid, the column widths after canvas
// drags, and the same string read by the engine's own grid reader.
// The engine header comes before any Qt header: Qt's "slots" keyword would rename an engine member.
#include "engine/render/grid.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include "designer/core/common/ansi_text.h"
#include "designer/core/object_dialogs/grid_info.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

// Fallback text settings handed to the reader and to the maker of a new grid. Each value is
// non-zero and easy to recognise, so a test can tell an item taken from here, such as font number
// 7 written as 0007, from one left at 0.
TextAttributes currentText() {
    TextAttributes t;
    t.FontNo = 7;
    t.FontSize = 105;
    t.YokoBai = 80;
    t.FontItalic = 1;
    t.FontBold = 1;
    t.CharPitch = 131;
    return t;
}

// A grid of n columns with distinct values in every item, so a shifted item shows.
GridInfo sampleGrid(std::int32_t n, std::int32_t vertical, std::int32_t mode) {
    GridInfo g;
    g.g_strFieldName = QStringLiteral("明細");
    g.g_strQueryText = QStringLiteral("SELECT a, b FROM t");
    GridAttributes& a = g.g_lngGridAttr;
    a.ColCount = n;
    a.RowCount = 12;
    // Gives the per-column lists their n entries first; the loop below writes by index and would
    // run past the end of an unsized list.
    a.resizeColumns(n);
    a.RuleKind = {15, 11, 3};
    a.LineMode = mode;
    a.Vertical = vertical;
    for (std::int32_t i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        a.ColFormat[k] = i % 2 ? QStringLiteral("#,##0") : QStringLiteral("YYYY/MM/DD");
        a.ColWidth[k] = 100 + i;
        a.ColAlign[k] = i % 4;
        a.ColOffsetX[k] = -500 + i;
        a.ColOffsetY[k] = 500 - i;
        a.ColName[k] = QStringLiteral("列%1").arg(i);
        a.ColFontNo[k] = i;
        a.ColFontSize[k] = 90 + i;
        a.ColYokoBai[k] = 25 + i;
        a.ColItalic[k] = i % 2;
        a.ColBold[k] = 1 - i % 2;
        // Yields 0, 1, 3, 3, 4 for columns 0 to 4 and then repeats, so the value 2 is never
        // stored.
        a.ColPlace[k] = i % 5 == 2 ? 3 : i % 5;
        a.ColCharPitch[k] = 28 + i;
        a.ColLinePitch[k] = 228 - i;
        a.ColKeyword[k] = i % 2;
        a.ColLineFeed[k] = i * 2;
    }
    return g;
}

// Cuts an info string into its items. Each item is closed by a TAB, so the split leaves one empty
// piece after the last TAB, which is removed to make the list size equal the item count. The check
// is EXPECT because ASSERT cannot be used in a function that returns a value.
QStringList itemsOf(const QString& s) {
    EXPECT_TRUE(s.endsWith(u'\t'));
    QStringList items = s.split(u'\t');
    items.removeLast();
    return items;
}

}  // namespace

// Pins the whole string of a new two-column grid, so a change in item order or in a default shows
// here. The pieces are name, columns and rows, five items per column, six items for the grid, ten
// items per column, and one closing item per column.
TEST(GridInfo, NewGridHalvesTheWidthAndWritesEveryItem) {
    GridInfo g;
    g.g_strFieldName = QStringLiteral("GRID1");
    // The box is x, y, width, height, so 2881 is the width the two columns share. The font number,
    // size, ratio and styles come from currentText, but its pitch of 131 does not: both pitches
    // are written as 128.
    const auto s = MakeDefaultGridInfo({0, 0, 2881, 600}, currentText(), g);
    ASSERT_TRUE(s);
    // 2881 / 2 = 1440.5 goes to the even 1440, the last column takes the rest.
    EXPECT_EQ(*s, QStringLiteral("GRID1\t2\t2\t###\t1440\t1\t0\t0\t###\t1441\t1\t0\t0\t0\t0\t0\t\t0\t0\t"
                                 "\t0007\t105\t80\t1\t1\t0\t128\t128\t0\t"
                                 "\t0007\t105\t80\t1\t1\t0\t128\t128\t0\t"
                                 "0\t0\t"));
    // 2883 / 2 = 1441.5 goes to the even 1442.
    ASSERT_TRUE(MakeDefaultGridInfo({0, 0, 2883, 600}, currentText(), g));
    // The same g is passed in again, so this also shows that a second call replaces the widths of
    // the first. 1442 + 1441 gives the full 2883.
    EXPECT_EQ(g.g_lngGridAttr.ColWidth, (std::vector<std::int32_t>{1442, 1441}));
}

TEST(GridInfo, FontNumbersAreWrittenWithFourDigitsAndReadEitherWay) {
    GridInfo g = sampleGrid(2, 0, 0);
    // The four digits do not include the sign: 3 becomes 0003 and -12 becomes -0012, which is five
    // characters long.
    g.g_lngGridAttr.ColFontNo = {3, -12};
    const auto s = GridInfoToString({0, 0, 1000, 500}, g);
    ASSERT_TRUE(s);
    const QStringList items = itemsOf(*s);
    // With two columns the font number of column 0 has index 5 * 2 + 10: three leading items, five
    // per column, six for the grid, then the column name. Column 1 follows ten items later, at 5 *
    // 2 + 20.
    EXPECT_EQ(items[5 * 2 + 10], QStringLiteral("0003"));
    EXPECT_EQ(items[5 * 2 + 20], QStringLiteral("-0012"));

    QStringList other = items;
    other[5 * 2 + 10] = QStringLiteral("3");
    GridInfo a, b;
    ASSERT_EQ(StringToGridInfo(*s, {0, 0, 1000, 500}, currentText(), a), 0);
    // join puts TABs only between the items, so the closing TAB has to be added again to get a
    // string of the written form.
    ASSERT_EQ(StringToGridInfo(other.join(u'\t') + u'\t', {0, 0, 1000, 500}, currentText(), b), 0);
    EXPECT_EQ(a.g_lngGridAttr.ColFontNo[0], 3);
    EXPECT_EQ(a, b);
}

TEST(GridInfo, ParseWriteParseIsStable) {
    // Covers one column, which takes the whole size, and 50, the largest count accepted here, in
    // both directions and with each line mode from 0 to 3.
    struct { std::int32_t columns, vertical, mode; } cases[] = {{1, 0, 0}, {2, 1, 1}, {50, 0, 2}, {50, 1, 3}};
    const GridBox box{100, 200, 9000, 7000};
    for (const auto& c : cases) {
        GridInfo g = sampleGrid(c.columns, c.vertical, c.mode);
        // The writer also stores the computed last width in g. Without that, the comparison with
        // the grid read back would fail, since sampleGrid gives the last column 100 + n - 1.
        const auto first = GridInfoToString(box, g);
        ASSERT_TRUE(first) << c.columns;
        GridInfo read;
        ASSERT_EQ(StringToGridInfo(*first, box, currentText(), read), 0) << c.columns;
        // The reader fills the last column from the height of a vertical grid, as the writer does.
        EXPECT_EQ(read, g) << c.columns << " " << c.vertical;
        // The columns before the last are 100, 101, 102 and so on, and the last takes what
        // remains. For 50 columns they add up to 4900 + 1176 = 6076, which leaves 2924 of the
        // width 9000 or 924 of the height 7000.
        EXPECT_EQ(read.g_lngGridAttr.ColWidth.back(),
                  (c.vertical ? 7000 : 9000) - (c.columns - 1) * 100 - (c.columns - 1) * (c.columns - 2) / 2);
        EXPECT_EQ(GridInfoToString(box, read), first) << c.columns;
        // 3 leading items, 5n, 6 for the grid, 10n and n more make 16n + 9, so 25 items for one
        // column and 809 for 50.
        EXPECT_EQ(itemsOf(*first).size(), 16 * c.columns + 9);
    }
}

TEST(GridInfo, ItemsMissingAtTheEndTakeTheCurrentTextAttributes) {
    // Two columns, the string ending after the vertical flag; blanks around the format are dropped.
    const QString s = QStringLiteral("G\t2\t3\t  ###  \t700\t1\t5\t-5\t#\t0\t2\t0\t0\t1\t2\t3\t q \t1\t0\t");
    GridInfo g;
    ASSERT_EQ(StringToGridInfo(s, {0, 0, 2000, 400}, currentText(), g), 0);
    const GridAttributes& a = g.g_lngGridAttr;
    EXPECT_EQ(g.g_strFieldName, QStringLiteral("G"));
    EXPECT_EQ(g.g_strQueryText, QStringLiteral(" q "));  // the query is kept as it stands
    EXPECT_EQ(a.RowCount, 3);
    EXPECT_EQ(a.ColFormat[0], QStringLiteral("###"));
    // The string stores 0 for the last column, but the reader ignores it and takes the rest of the
    // box: 2000 - 700 = 1300.
    EXPECT_EQ(a.ColWidth, (std::vector<std::int32_t>{700, 1300}));
    EXPECT_EQ(a.RuleKind, (std::array<std::int32_t, 3>{1, 2, 3}));
    EXPECT_EQ(a.LineMode, 1);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(a.ColFontNo[k], 7);
        EXPECT_EQ(a.ColFontSize[k], 105);
        EXPECT_EQ(a.ColYokoBai[k], 80);
        EXPECT_EQ(a.ColItalic[k], 1);
        EXPECT_EQ(a.ColBold[k], 1);
        EXPECT_EQ(a.ColCharPitch[k], 131);
        // currentText sets no line pitch, so this expects 128, the number a new grid also gets.
        // The items checked below it likewise have fixed defaults: 0 or an empty name.
        EXPECT_EQ(a.ColLinePitch[k], 128);
        EXPECT_EQ(a.ColPlace[k], 0);
        EXPECT_EQ(a.ColKeyword[k], 0);
        EXPECT_EQ(a.ColLineFeed[k], 0);
        EXPECT_TRUE(a.ColName[k].isEmpty());
    }
}

TEST(GridInfo, ABadFirstPartFailsAndLaterBadItemsAreSkipped) {
    const char* bad[] = {
        "G\t0\t2\t",                    // no columns
        "G\t51\t2\t",                   // beyond the dialog's range
        "G\t2147483648\t2\t",           // beyond 32 bits: refused before anything is sized
        "G\t-1\t2\t",
        "G\tabc\t2\t",
        "",
        "G\t1\t2147483648\t",           // row count beyond 32 bits
        "G\t2\t2\t#\t1e12\t0\t0\t0\t",  // a width beyond 32 bits
    };
    for (const char* text : bad) {
        GridInfo g;
        EXPECT_EQ(StringToGridInfo(QString::fromUtf8(text), {0, 0, 1000, 100}, currentText(), g), -1) << text;
        // A refused column count must not have sized the lists first. With 2147483648 columns,
        // resizing before the range check would ask for a huge amount of memory.
        EXPECT_LE(g.g_lngGridAttr.ColWidth.size(), 50U) << text;
    }
    // The last width overflows 32 bits: -1.
    GridInfo g;
    // The last width would be 2147483647 - (-2147483648) = 4294967295. Both numbers fit in 32 bits
    // by themselves, so only a check on the difference can catch this.
    EXPECT_EQ(StringToGridInfo(QStringLiteral("G\t2\t2\t#\t-2147483648\t0\t0\t0\t"), {0, 0, 2147483647, 1},
                               currentText(), g),
              -1);

    // After the first part a value beyond 32 bits keeps what was there; an empty item gives 0.
    GridInfo kept;
    // Values set before the read, so that an item the reader skips can be told from one it sets to
    // 0.
    kept.g_lngGridAttr.RuleKind = {4, 5, 6};
    kept.g_lngGridAttr.LineMode = 3;
    const QString s = QStringLiteral("G\t1\t1\t#\t0\t0\t0\t0\t9999999999\t\t12\tq\t9e99\t0\tname\t1e10\t");
    ASSERT_EQ(StringToGridInfo(s, {0, 0, 500, 100}, currentText(), kept), 0);
    // The three items are 9999999999, an empty one and 12: the first is too large and keeps 4, the
    // second gives 0, the third is read normally.
    EXPECT_EQ(kept.g_lngGridAttr.RuleKind, (std::array<std::int32_t, 3>{4, 0, 12}));
    EXPECT_EQ(kept.g_lngGridAttr.LineMode, 3);
    // The font number item is present but too large (1e10), so it stays 0 and does not take the 7
    // of currentText. The font size item is absent, and only an absent item falls back to the
    // current text.
    EXPECT_EQ(kept.g_lngGridAttr.ColFontNo[0], 0);  // the fresh column's value stays
    EXPECT_EQ(kept.g_lngGridAttr.ColFontSize[0], 105);
}

TEST(GridInfo, TheWriterRefusesTabsAndWrongColumnCounts) {
    const GridBox box{0, 0, 1000, 500};
    // Damages a fresh, valid three-column grid in one way and expects no string. The copy is taken
    // after the damage, because the writer works on g itself and a refusal must come before it
    // stores the last width.
    const auto refused = [&box](auto change) {
        GridInfo g = sampleGrid(3, 0, 0);
        change(g);
        const GridInfo before = g;
        EXPECT_FALSE(GridInfoToString(box, g));
        EXPECT_EQ(g, before);  // nothing changed, not even the last width
    };
    refused([](GridInfo& g) { g.g_strFieldName += u'\t'; });
    refused([](GridInfo& g) { g.g_strQueryText = QStringLiteral("a\tb"); });
    refused([](GridInfo& g) { g.g_lngGridAttr.ColFormat[1] = QStringLiteral("#\t#"); });
    refused([](GridInfo& g) { g.g_lngGridAttr.ColName[2] = QStringLiteral("\t"); });
    // ColCount says 4 while the lists hold 3 entries; the next case is the reverse kind of
    // mismatch, with one single list too short. Writing either would index past the end of a list.
    refused([](GridInfo& g) { g.g_lngGridAttr.ColCount = 4; });
    refused([](GridInfo& g) { g.g_lngGridAttr.ColLineFeed.pop_back(); });
    // Count and lists agree here, so the refusal can only come from the limit of 50 columns, which
    // the reader applies as well.
    refused([](GridInfo& g) { g.g_lngGridAttr.resizeColumns(51), g.g_lngGridAttr.ColCount = 51; });
    GridInfo g;
    // A new grid goes through the same rule: a TAB in the field name would be read back as the end
    // of the item and shift the rest.
    g.g_strFieldName = QStringLiteral("a\tb");
    EXPECT_FALSE(MakeDefaultGridInfo(box, currentText(), g));
}

TEST(GridInfo, JapaneseColumnNamesCountTheirCodePageBytes) {
    GridInfo g = sampleGrid(2, 0, 0);
    // Mixes widths: kanji and the circled digit take two bytes in code page 932, half-width kana
    // one. Each name is therefore 6 bytes long, though they have 4 and 3 characters.
    g.g_lngGridAttr.ColName = {QStringLiteral("品番ｶﾅ"), QStringLiteral("数量①")};
    const auto s = GridInfoToString({0, 0, 1000, 500}, g);
    ASSERT_TRUE(s);
    QProcess python;
    // Python serves as an independent count of the encoded bytes. Its encode is strict, so a
    // character outside the code page ends the script with an error and a non-zero exit code; the
    // test needs python3 on the path.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QStringLiteral("import sys; print(len(sys.stdin.buffer.read().decode('utf-8')"
                                                       ".encode('cp932')))")});
    ASSERT_TRUE(python.waitForStarted());
    python.write(s->toUtf8());
    // The script reads until end of input, so without closing the channel it would never finish
    // and waitForFinished would time out.
    python.closeWriteChannel();
    ASSERT_TRUE(python.waitForFinished());
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(LenAnsi(*s), python.readAllStandardOutput().trimmed().toInt());
}

namespace {

// A three-column grid at x 1000, y 2000, 3000 wide and 2400 high, as it was before a drag. A test
// then changes g_lngSelX to the box after the drag, while the GridDrag carries the old width and
// height; the update works from the difference.
struct DragFixture {
    DesignerState s;
    GridInfo g;
    QString text;
    DragFixture(std::int32_t vertical, std::int32_t attachMode) {
        s.g_lngSelX = {1000, 2000, 3000, 2400};
        s.g_lngGridAttachMode = attachMode;
        // The pitch is held in hundredths of a twip, so 56700 stands for 567.
        s.g_lngGridPitchX = s.g_lngGridPitchY = 56700;  // 567 twips
        GridInfo start = sampleGrid(3, vertical, 0);
        // The 0 is only a placeholder: writing the string replaces it by the rest, 1200 for a
        // horizontal grid and 600 for a vertical one.
        start.g_lngGridAttr.ColWidth = {1000, 800, 0};
        text = *GridInfoToString(s.g_lngSelX, start);
    }
    // Runs the update and returns the new widths from g. It also reads the returned string back
    // with the same box, so string and structure cannot drift apart unnoticed. value_or keeps a
    // failed update from dereferencing an empty optional; the read then fails and is reported.
    std::vector<std::int32_t> widthsAfter(const GridDrag& drag) {
        const auto out = UpdateGridColumns(s, text, drag, g);
        EXPECT_TRUE(out);
        GridInfo again;
        EXPECT_EQ(StringToGridInfo(out.value_or(QString()), s.g_lngSelX, s.g_lngTextAttr, again), 0);
        EXPECT_EQ(again.g_lngGridAttr.ColWidth, g.g_lngGridAttr.ColWidth);
        return g.g_lngGridAttr.ColWidth;
    }
};

}  // namespace

TEST(GridInfo, EdgeAndCornerDragsMoveTheOuterColumns) {
    // Stored widths 1000, 800, 1200 of a 3000 wide grid, now 3300 wide.
    DragFixture left(0, 1);
    left.s.g_lngSelX = {700, 2000, 3300, 2400};
    // Handle 11 is the left edge: the first column takes the growth, 1000 + (3300 - 3000) = 1300,
    // and the last is again the rest, 3300 - 2100 = 1200.
    EXPECT_EQ(left.widthsAfter({11, 0, 3000, 2400}), (std::vector<std::int32_t>{1300, 800, 1200}));
    EXPECT_EQ(left.s.g_lngGridSizeAfter, 1300);

    DragFixture right(0, 1);
    right.s.g_lngSelX[2] = 3300;
    // Handle 12 is the right edge: the first two widths stay and the last becomes 3300 - 1800 =
    // 1500.
    EXPECT_EQ(right.widthsAfter({12, 0, 3000, 2400}), (std::vector<std::int32_t>{1000, 800, 1500}));
    EXPECT_EQ(right.s.g_lngGridSizeBefore, 1500);

    // Handles 1 to 4 behave alike, even those on the left side: the change goes to the last
    // column, 2500 - 1800 = 700.
    for (std::int32_t corner = 1; corner <= 4; ++corner) {
        DragFixture f(0, 1);
        f.s.g_lngSelX[2] = 2500;
        EXPECT_EQ(f.widthsAfter({corner, 0, 3000, 2400}), (std::vector<std::int32_t>{1000, 800, 700})) << corner;
    }

    // A vertical grid: its columns share the height (2400: 1000, 800, 600), now 2900 high.
    DragFixture top(1, 1);
    top.s.g_lngSelX[3] = 2900;
    // Handles 9 and 10 are the top and bottom edges. The top gives the 500 to the first column
    // (1000 + 500), the bottom below gives it to the last (2900 - 1800 = 1100).
    EXPECT_EQ(top.widthsAfter({9, 0, 3000, 2400}), (std::vector<std::int32_t>{1500, 800, 600}));
    EXPECT_EQ(top.s.g_lngGridSizeAfterV, 1500);
    DragFixture bottom(1, 1);
    bottom.s.g_lngSelX[3] = 2900;
    EXPECT_EQ(bottom.widthsAfter({10, 0, 3000, 2400}), (std::vector<std::int32_t>{1000, 800, 1100}));
    EXPECT_EQ(bottom.s.g_lngGridSizeBeforeV, 1100);
    // The left edge of a vertical grid moves no column: the last takes the height's rest.
    DragFixture side(1, 1);
    side.s.g_lngSelX[2] = 2000;
    EXPECT_EQ(side.widthsAfter({11, 0, 3000, 2400}), (std::vector<std::int32_t>{1000, 800, 600}));
}

TEST(GridInfo, BorderDragsSnapAndKeepAColumnOfOneTwip) {
    // Border after column 0 (x 1000 + 1000 = 2000) dragged 100 twips right; no snapping.
    DragFixture free(0, 1);
    // Handle 100 is an inner border, followed by its index, the old size, and the points where the
    // drag began and ended. Column 0 gains what column 1 loses, so the last column keeps its
    // width.
    EXPECT_EQ(free.widthsAfter({100, 0, 3000, 2400, 2000, 0, 2100, 0}), (std::vector<std::int32_t>{1100, 700, 1200}));
    EXPECT_EQ(free.s.g_lngGridSizeBefore, 1100);
    EXPECT_EQ(free.s.g_lngGridSizeAfter, 700);

    // Snapping: released at 2100, the border lands on the grid line 2268 (4 × 567).
    DragFixture snapped(0, 2);
    const auto w = snapped.widthsAfter({100, 0, 3000, 2400, 2000, 0, 2100, 0});
    // The line is measured from the page origin, not from the grid's left edge: 2268 - 1000 = 1268
    // for column 0, and column 1 keeps the remainder of the pair, 1800 - 1268 = 532.
    EXPECT_EQ(w, (std::vector<std::int32_t>{1268, 532, 1200}));
    EXPECT_EQ((1000 + w[0]) % 567, 0);

    // Dragged past the next border: column 1 stays 1 twip wide.
    DragFixture far(0, 1);
    // The move of 3000 makes column 0 4000 wide. Column 1 would become 800 - 3000 = -2200 and is
    // held at 1; the last is still the plain rest, 3000 - 4001 = -1001.
    EXPECT_EQ(far.widthsAfter({100, 0, 3000, 2400, 2000, 0, 5000, 0}), (std::vector<std::int32_t>{4000, 1, -1001}));

    // A vertical grid moves its border along y (y 2000 + 1000 + 800 = 3800, dragged up 200).
    DragFixture vertical(1, 1);
    // Border 1 lies between columns 1 and 2: 800 - 200 = 600, and the last takes 2400 - 1600 =
    // 800. The sizes on both sides of the border go to the fields ending in V.
    EXPECT_EQ(vertical.widthsAfter({100, 1, 3000, 2400, 0, 3800, 0, 3600}), (std::vector<std::int32_t>{1000, 600, 800}));
    EXPECT_EQ(vertical.s.g_lngGridSizeBeforeV, 600);
    EXPECT_EQ(vertical.s.g_lngGridSizeAfterV, 800);

    // A border index outside the columns changes nothing but the last-column rule.
    DragFixture outside(0, 1);
    // Index 2 would be the border after the last of three columns, which has no column behind it
    // to give or take width.
    EXPECT_EQ(outside.widthsAfter({100, 2, 3000, 2400, 0, 0, 900, 0}), (std::vector<std::int32_t>{1000, 800, 1200}));

    // An unreadable string: nothing written.
    DragFixture broken(0, 1);
    broken.text = QStringLiteral("G\t0\t");
    EXPECT_FALSE(UpdateGridColumns(broken.s, broken.text, {12, 0, 3000, 2400}, broken.g));
}

TEST(GridInfo, TheEngineReadsTheWrittenStringAlike) {
    for (const std::int32_t vertical : {0, 1}) {
        GridInfo g = sampleGrid(4, vertical, 3);
        // Writing first also sets the last width in g, 5000 - 303 = 4697 or 3000 - 303 = 2697 for
        // the vertical grid, which the engine's value is compared with below.
        const auto s = GridInfoToString({0, 0, 5000, 3000}, g);
        ASSERT_TRUE(s);
        const auto bytes = toCp932Lossless(*s);
        ASSERT_TRUE(bytes);
        const std::string text = bytes->toStdString();
        const auto def = rpt::engine::render::readGridDefinition(text, true);
        const GridAttributes& a = g.g_lngGridAttr;
        // Must be an ASSERT: the loop below indexes four engine columns and would run past the end
        // if fewer had been read.
        ASSERT_EQ(def.columns, a.ColCount);
        EXPECT_EQ(def.rows, a.RowCount);
        EXPECT_EQ(def.frameKind, a.RuleKind[0]);
        EXPECT_EQ(def.rowKind, a.RuleKind[1]);
        EXPECT_EQ(def.columnKind, a.RuleKind[2]);
        EXPECT_EQ(def.mode, a.LineMode);
        EXPECT_EQ(def.vertical, vertical == 1);
        for (std::size_t k = 0; k < 4; ++k) {
            const auto& c = def.cols[k];
            // The engine keeps the format as code page 932 bytes, so it is converted back before
            // comparing.
            EXPECT_EQ(fromCp932(QByteArrayView(c.format.data(), static_cast<qsizetype>(c.format.size()))),
                      a.ColFormat[k]);
            // The two sides name many items differently, ColLineFeed and margin for example. They
            // are paired by position in the string, and the distinct values of sampleGrid reveal a
            // swap.
            EXPECT_EQ(c.width, a.ColWidth[k]);
            EXPECT_EQ(c.align, a.ColAlign[k]);
            EXPECT_EQ(c.fineX, a.ColOffsetX[k]);
            EXPECT_EQ(c.fineY, a.ColOffsetY[k]);
            EXPECT_EQ(c.fontNumber, a.ColFontNo[k]);
            EXPECT_EQ(c.fontSize, a.ColFontSize[k]);
            EXPECT_EQ(c.widthRatio, a.ColYokoBai[k]);
            EXPECT_EQ(c.italic, a.ColItalic[k]);
            EXPECT_EQ(c.bold, a.ColBold[k]);
            EXPECT_EQ(c.placement, a.ColPlace[k]);
            EXPECT_EQ(c.charPitch, a.ColCharPitch[k]);
            EXPECT_EQ(c.linePitch, a.ColLinePitch[k]);
            EXPECT_EQ(c.key, a.ColKeyword[k]);
            EXPECT_EQ(c.margin, a.ColLineFeed[k]);
        }
    }
}

TEST(GridInfo, UpdateGridInfoReplacesTheSelectedGridWithTheNewString) {
    DragFixture f(0, 1);
    f.s.g_lngFieldNo = 4;
    f.s.g_lngTextAttr = currentText();
    f.s.g_lngForeColor.ForeColor = 0x112233;
    f.s.g_lngForeColor.BackColor = 0x445566;
    FakeEngineApi engine;
    RecordingMessages messages;
    // The right edge grows by 600: only the last column takes it.
    f.s.g_lngSelX[2] = 3600;
    ASSERT_TRUE(UpdateGridInfo(f.s, engine, &messages, f.text, {12, 0, 3000, 2400, 3000, 0, 3600, 0}, f.g));
    EXPECT_EQ(f.g.g_lngGridAttr.ColWidth, (std::vector<std::int32_t>{1000, 800, 1800}));
    // Writing the updated grid with the new box gives the same string again, because the last
    // width is already the rest of that box. This supplies the expected text without spelling it
    // out.
    const QString written = *GridInfoToString(f.s.g_lngSelX, f.g);
    const QByteArray bytes = toCp932Lossless(written).value();
    EXPECT_EQ(f.s.g_strGridInfo, written);
    ASSERT_EQ(engine.calls().size(), 1u);
    EXPECT_EQ(engine.calls()[0].name, "zevGridChangeInfo2");
    EXPECT_EQ(f.s.g_lngTextLength, bytes.size());  // the Japanese names count two bytes each
    // The call carries the engine handle, the new box, the byte length and field number 4,
    // followed by text attributes and the two colours. The length is counted in encoded bytes, not
    // in characters.
    EXPECT_EQ(engine.calls()[0].numbers,
              (std::vector<std::int32_t>{engine.handle(), 1000, 2000, 3600, 2400, static_cast<std::int32_t>(bytes.size()), 4,
                                         131, 1, 1, -1, 105, 80, 0x112233, 0x445566}));
    // The string's final TAB is sent with it.
    ASSERT_TRUE(bytes.endsWith('\t'));
    EXPECT_EQ(engine.calls()[0].bytes, std::vector<QByteArray>{bytes});
    EXPECT_TRUE(messages.shown.empty());

    // An unreadable string: the message, nothing sent.
    engine.clearCalls();
    // Zero columns make the read fail, so the function must stop before the engine call. The
    // recorder was still empty after the first update, so the single message below belongs to this
    // one.
    EXPECT_FALSE(UpdateGridInfo(f.s, engine, &messages, QStringLiteral("G\t0\t"), {12, 0, 3000, 2400}, f.g));
    EXPECT_TRUE(engine.calls().empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], (MessageRequest{QStringLiteral("グリッド情報の更新に失敗しました。"),
                                                 QStringLiteral("TamberReportRev20"), MessageIcon::Critical,
                                                 MessageButtons::Ok}));
}
