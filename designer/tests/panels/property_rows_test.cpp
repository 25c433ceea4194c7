// The property panel's rows without widgets: which rows each edit state shows, the fixed choices,
// the value each row shows for the current attributes, and where the cells go.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "designer/core/panels/property_rows.h"
#include "designer/core/state/designer_state.h"

using namespace rpt::designer;

namespace {

// "P1 T0 L4 B0 N3": kind letter and row number of each shown row, top to bottom.
QString rowsText(const std::vector<PropertyRow>& rows) {
    QStringList out;
    // The letter is picked by the kind's numeric value, so "PTLBN" must follow the order of the
    // RowKind enumerators. Reordering them would give wrong letters here without a build error.
    for (const PropertyRow& r : rows) out << QStringLiteral("%1%2").arg(QString("PTLBN")[static_cast<int>(r.kind)]).arg(r.index);
    return out.join(u' ');
}

// Both ends are included: span('L', 4, 7) gives "L4 L5 L6 L7".
QString span(char kind, int first, int last) {
    QStringList out;
    for (int i = first; i <= last; ++i) out << QStringLiteral("%1%2").arg(kind).arg(i);
    return out.join(u' ');
}

}  // namespace

TEST(PropertyRows, EveryEditStateShowsItsRowsInOrder) {
    // Rows shared by several states are built once here. The strings are compared whole, so a row
    // in the wrong place fails just as a missing one does.
    const QString box = "P0 P1 P2 P3 P4 " + span('L', 4, 7) + " " + span('N', 0, 3);
    const QString textRows = "P0 P1 P4 " + span('L', 0, 4) + " B0 B1 " + span('N', 0, 3);
    const QString group = "P1 P2 P3 " + span('L', 0, 10) + " B0 B1 " + span('N', 0, 7);
    // The first three fields are the arguments of RowMasksFor; the rest is what it should give:
    // the rows as text and the two marks for field and big object states.
    struct Case {
        std::int32_t state;
        std::int16_t fieldKind;
        std::int32_t staticForm;
        QString rows;
        bool field, big;
    };
    // Cases with the same state and another field kind or form value show which argument matters:
    // state 0 gives P0 alone in a static form and P0 N8 otherwise, while 95 keeps its rows with
    // the form value 0.
    const Case cases[] = {
        {10, 1, 1, group, false, false},
        {15, 1, 1, group, false, false},
        {210, 1, 1, group, false, false},
        {90, 1, 1, "P0 P1 T0 L4 " + span('N', 0, 3), true, false},
        {95, 1, 0, "P0 P1 T0 L4 " + span('N', 0, 3), true, false},
        {110, 1, 1, "P0 T0 " + span('N', 0, 3), true, true},
        {125, 1, 1, "P0 T0 L4 " + span('N', 0, 3), true, true},
        {132, 1, 1, "P0 T0 " + span('N', 0, 3), true, true},
        {140, 1, 1, "P0 P1 P2 P4 " + span('L', 4, 7) + " " + span('N', 0, 3), false, false},
        {152, 1, 1, box, false, false},
        {165, 1, 1, box, false, false},
        {170, 1, 1, "P0 P1 P2 P3 P4 " + span('L', 4, 8) + " " + span('N', 0, 7), false, false},
        {185, 1, 1, "P0 P1 P2 P3 P4 " + span('L', 4, 7) + " L9 L10", false, false},
        {190, 2, 1, textRows, false, false},
        {195, 1, 1, textRows, false, false},
        {200, 2, 1, "P0 P1 T0 " + span('N', 0, 3), true, false},
        {205, 1, 1, "P0 P1 P4 T0 " + span('L', 0, 4) + " B0 B1 " + span('N', 0, 3), true, false},
        // Codes the table does not name: the default set, with the section height in a section form.
        {0, 1, 1, "P0", false, false},
        {141, 1, 1, "P0", false, false},
        {211, 1, 1, "P0", false, false},
        {1000, 1, 1, "P0", false, false},
        {2000, 1, 1, "P0", false, false},
        {0, 1, 0, "P0 N8", false, false},
        {211, 1, 0, "P0 N8", false, false},
    };
    for (const Case& c : cases) {
        const RowMasks masks = RowMasksFor(c.state, c.fieldKind, c.staticForm);
        EXPECT_EQ(rowsText(ShownRows(masks)), c.rows) << c.state;
        EXPECT_EQ(masks.fieldState, c.field) << c.state;
        EXPECT_EQ(masks.bigObjectState, c.big) << c.state;
    }
    // The text tool and a selected text object: fourteen rows.
    EXPECT_EQ(ShownRows(RowMasksFor(190, 1, 1)).size(), 14u);
    // No state shows the keyword row; the effects row shows for lines, shapes, texts and data fields
    // only, not for a select button.
    const std::set<std::int32_t> effectStates = {140, 142, 145, 150, 152, 155, 160, 162, 165, 170, 172, 175,
                                                 180, 182, 185, 190, 191, 192, 195, 200, 201, 202, 205};
    auto carriesEffects = [&](std::int32_t state, std::int16_t fieldKind) {
        // Below 200 the state alone decides. From 200 on the effects row also needs field kind 1,
        // so state 200 has it with kind 1 and lacks it with kind 2.
        return effectStates.count(state) != 0 && (state < 200 || fieldKind == 1);
    };
    for (std::int16_t fieldKind : {1, 2}) {
        // The sweep runs through the gaps between the named codes and past the largest one, so a
        // range in the masks that reaches one code too far is caught.
        for (std::int32_t state = 0; state <= 2100; ++state) {
            bool effects = false;
            for (const PropertyRow& r : ShownRows(RowMasksFor(state, fieldKind, 0))) {
                EXPECT_FALSE(r.kind == RowKind::Bool && r.index == 2) << state;
                // The flag gathers over all rows of the state and is compared once after the inner
                // loop, so an absent row is checked as well as a present one.
                effects = effects || (r.kind == RowKind::Pup && r.index == 4);
            }
            EXPECT_EQ(effects, carriesEffects(state, fieldKind)) << state << " field kind " << fieldKind;
        }
    }
}

TEST(PropertyRows, CaptionsAndFixedChoices) {
    for (RowKind kind : kRowKindOrder)
        for (int i = 0; i < RowCount(kind); ++i) EXPECT_TRUE(RowCaption(kind, i).startsWith(u' ')) << i;
    EXPECT_EQ(RowCaption(RowKind::Num, 8), QStringLiteral(" Height(mm)"));
    EXPECT_EQ(RowCaption(RowKind::Text, 0), QStringLiteral(" ﾌｨｰﾙﾄﾞ名称"));
    // List 10 is the last list row, so asking for 11 checks that an index past the end gives an
    // empty caption.
    EXPECT_EQ(RowCaption(RowKind::List, 11), QString());

    // The order is that of the list, not of the style numbers: the solid line, style 0, stands
    // last, and no line, style 5, stands first.
    EXPECT_EQ(RowChoices(RowKind::List, 5), (QStringList{"なし", "破線", "点線", "一点鎖線", "二点鎖線", "実線"}));
    EXPECT_EQ(RowChoices(RowKind::Bool, 2), (QStringList{"True", "False"}));
    // The fonts come from elsewhere at run time, so this row has no fixed choices.
    EXPECT_TRUE(RowChoices(RowKind::List, 0).isEmpty());
    const QStringList pixels = RowChoices(RowKind::List, 6);
    ASSERT_EQ(pixels.size(), 100);
    EXPECT_EQ(pixels.front(), "1");
    EXPECT_EQ(pixels.back(), "100");
    // Entry i is (i + 1) * 0.05 mm written without trailing zeros: entry 1 is "0.1", entry 196 is
    // 197 * 0.05 = "9.85" and entry 199 is "10".
    const QStringList mm = RowChoices(RowKind::List, 7);
    ASSERT_EQ(mm.size(), 200);
    EXPECT_EQ(mm.mid(0, 5), (QStringList{"0.05", "0.1", "0.15", "0.2", "0.25"}));
    EXPECT_EQ(mm[199], "10");
    EXPECT_EQ(mm[196], "9.85");
}

namespace {

// One line of the table: a change made to a fresh state, the row asked for, and the full value it
// should give, including whether the selection and the caption are touched.
struct ValueCase {
    const char* what;
    std::function<void(DesignerState&)> set;
    PropertyRow row;
    RowValue expected;
};

// Selects by position. By default the caption follows the selected entry; the width rows pass
// Unchanged instead, as their cells are not rewritten from here.
RowValue index(int i, RowValue::Caption caption = RowValue::Caption::FromSelection) {
    RowValue v;
    v.pick = RowValue::Pick::Index;
    v.index = i;
    v.caption = caption;
    return v;
}
// Clears the selection. Without an argument the caption keeps its default treatment; with one,
// even an empty text, it is set.
RowValue none(std::optional<QString> caption = std::nullopt) {
    RowValue v;
    v.pick = RowValue::Pick::None;
    if (caption) {
        v.caption = RowValue::Caption::Set;
        v.text = *caption;
    }
    return v;
}
// The same text is looked up in the list and shown in the cell, so a value such as 10.5 still
// appears when the list has no such entry.
RowValue byText(const QString& t) {
    RowValue v;
    v.pick = RowValue::Pick::Text;
    v.pickText = t;
    v.caption = RowValue::Caption::Set;
    v.text = t;
    return v;
}
// Leaves the pick at its default, which suits the number and text rows, as they have no list.
RowValue caption(const QString& t) {
    RowValue v;
    v.caption = RowValue::Caption::Set;
    v.text = t;
    return v;
}

}  // namespace

// Expected List 7 entries are Python's round((w - 65536) / 5 - 1): 4, 0, 1, -1, -1.
TEST(PropertyRows, EachRowShowsItsAttribute) {
    const PropertyRow list0{RowKind::List, 0}, list1{RowKind::List, 1}, list2{RowKind::List, 2},
        list3{RowKind::List, 3}, list4{RowKind::List, 4}, list5{RowKind::List, 5}, list6{RowKind::List, 6},
        list7{RowKind::List, 7}, list8{RowKind::List, 8};
    // Traced for List 7: 25 hundredths give 25 / 5 - 1 = 4, and 8 give 0.6, rounded to entry 1. A
    // result of -1 selects nothing, and 1200 gives 239, past the last entry 199, so it selects
    // nothing either. An expected value of {} means that the row is not touched at all, as with
    // the pixel row when the width is in millimetres.
    const ValueCase cases[] = {
        {"0.25 mm", [](DesignerState& s) { s.Lwidth = 65536 + 25; }, list7, index(4, RowValue::Caption::Unchanged)},
        {"0.07 mm", [](DesignerState& s) { s.Lwidth = 65536 + 7; }, list7, index(0, RowValue::Caption::Unchanged)},
        {"0.08 mm", [](DesignerState& s) { s.Lwidth = 65536 + 8; }, list7, index(1, RowValue::Caption::Unchanged)},
        {"0.01 mm", [](DesignerState& s) { s.Lwidth = 65536 + 1; }, list7, none()},
        {"0.02 mm", [](DesignerState& s) { s.Lwidth = 65536 + 2; }, list7, none()},
        {"12 mm", [](DesignerState& s) { s.Lwidth = 65536 + 1200; }, list7, none()},
        {"mm width leaves the pixel row", [](DesignerState& s) { s.Lwidth = 65536 + 25; }, list6, {}},
        {"pixel width 1", [](DesignerState& s) { s.Lwidth = 1; }, list6, index(0, RowValue::Caption::Unchanged)},
        {"pixel width leaves the mm row", [](DesignerState& s) { s.Lwidth = 1; }, list7, {}},
        {"pixel width 150", [](DesignerState& s) { s.Lwidth = 150; }, list6, none()},
        {"a line's own width", [](DesignerState& s) { s.g_lngEditState = 145; s.Lwidth = 1; s.gLineWidth = 3; }, list6,
         index(2, RowValue::Caption::Unchanged)},
        {"style 0", [](DesignerState& s) { s.LStyle = 0; }, list5, index(5)},
        {"style 3", [](DesignerState& s) { s.LStyle = 3; }, list5, index(3)},
        {"style 5", [](DesignerState& s) { s.LStyle = 5; }, list5, index(0)},
        {"a line's own style", [](DesignerState& s) { s.g_lngEditState = 140; s.LStyle = 0; s.gLineStyle = 5; }, list5, index(0)},
        {"style 9 keeps the selection", [](DesignerState& s) { s.LStyle = 9; }, list5,
         [] { RowValue v; v.caption = RowValue::Caption::FromSelection; return v; }()},
        {"10.5 points", [](DesignerState& s) { s.g_lngTextAttr.FontSize = 105; }, list1, byText("10.5")},
        {"12 points", [](DesignerState& s) { s.g_lngTextAttr.FontSize = 120; }, list1, byText("12")},
        {"width ratio", [](DesignerState& s) { s.g_lngTextAttr.YokoBai = 150; }, list2, byText("150")},
        {"alignment 3", [](DesignerState& s) { s.g_lngTextAttr.TextPlace = 3; }, list3, byText("均等割付")},
        {"alignment 7", [](DesignerState& s) { s.g_lngTextAttr.TextPlace = 7; }, list3, byText("")},
        {"transparent", [](DesignerState& s) { s.BackMode = 1; }, list4, byText("透過")},
        {"opaque", [](DesignerState& s) { s.BackMode = 2; }, list4, byText("上書")},
        {"font 1 of 2", [](DesignerState& s) { s.g_lngTextAttr.FontNo = 1; }, list0, index(1)},
        {"font 2 of 2", [](DesignerState& s) { s.g_lngTextAttr.FontNo = 2; }, list0, none("2")},
        {"font -1", [](DesignerState& s) { s.g_lngTextAttr.FontNo = -1; }, list0, none("-1")},
        {"arc kind left alone", [](DesignerState& s) { s.ArcMode = 3; }, list8, {}},
        {"italic", [](DesignerState& s) { s.g_lngTextAttr.FontItalic = 1; }, {RowKind::Bool, 0}, byText("True")},
        {"not bold", [](DesignerState& s) { s.g_lngTextAttr.FontBold = 0; }, {RowKind::Bool, 1}, byText("False")},
        {"keyword 1", [](DesignerState& s) { s.g_strKeywordFlag = "1"; }, {RowKind::Bool, 2}, byText("True")},
        {"keyword 0", [](DesignerState& s) { s.g_strKeywordFlag = "0"; }, {RowKind::Bool, 2}, byText("False")},
        {"Left -120", [](DesignerState& s) { s.g_lngSelX = {-120, 0, 0, 0}; }, {RowKind::Num, 0}, caption("-120")},
        {"Height", [](DesignerState& s) { s.g_lngSelX = {0, 0, 0, 480}; }, {RowKind::Num, 3}, caption("480")},
        {"Y2", [](DesignerState& s) { s.g_lngArcRelY2 = 77; }, {RowKind::Num, 7}, caption("77")},
        {"2880-twip section", [](DesignerState& s) { s.LabelSize1 = 2880; }, {RowKind::Num, 8}, caption("50.8")},
        {"empty section", [](DesignerState& s) { s.LabelSize1 = 0; }, {RowKind::Num, 8}, caption("0.0")},
        {"field name", [](DesignerState& s) { s.g_strFieldName = "AMOUNT"; }, {RowKind::Text, 0}, caption("AMOUNT")},
        {"fill sample", [](DesignerState&) {}, {RowKind::Pup, 3}, [] { RowValue v; v.redrawFillSample = true; return v; }()},
        {"property page", [](DesignerState&) {}, {RowKind::Pup, 0}, {}},
    };
    for (const ValueCase& c : cases) {
        DesignerState s;
        // State 195 makes the shapes' width and style count. The cases for a line's own pair
        // override it with 140 or 145, which is why the case's change is applied after this line.
        s.g_lngEditState = 195;
        c.set(s);
        // The 2 is the number of fonts, so font 1 is the last valid one and font 2 the first that
        // shows only its number. The false says that this is not a big object.
        EXPECT_EQ(PropertyRowValue(s, c.row, {2, false}), c.expected) << c.what;
    }
}

TEST(PropertyRows, BigObjectsWithFixedContentsAndSeveralObjectsShowNoValue) {
    DesignerState s;
    s.g_strFieldName = "CODE";
    s.g_lngBigFixed = 1;
    const PropertyRow name{RowKind::Text, 0};
    // The name is hidden only when both conditions hold, the big object mark passed in and
    // g_lngBigFixed set. The two checks after this one each drop one of them.
    EXPECT_EQ(PropertyRowValue(s, name, {0, true}).text, QString());
    EXPECT_EQ(PropertyRowValue(s, name, {0, false}).text, "CODE");  // a grid has no fixed contents
    s.g_lngBigFixed = 0;
    EXPECT_EQ(PropertyRowValue(s, name, {0, true}).text, "CODE");

    // Several objects: the selections are made, the cells stay blank; List 8..10 keep theirs.
    s.g_lngEditState = 210;
    s.LStyle = 1;
    s.g_lngSelX = {100, 200, 300, 400};
    // The rows are taken from the masks rather than listed by hand, so a row added to the group's
    // set is checked here too.
    for (const PropertyRow& row : ShownRows(RowMasksFor(210, 1, 1))) {
        const RowValue v = PropertyRowValue(s, row, {3, false});
        // These rows carry no caption from the state, so blanking them would wipe what another
        // part has put there.
        const bool kept = row.kind == RowKind::Pup || (row.kind == RowKind::List && row.index >= 8);
        if (kept) {
            EXPECT_EQ(v.caption, RowValue::Caption::Unchanged) << rowsText({row}).toStdString();
        } else {
            EXPECT_EQ(v.caption, RowValue::Caption::Set) << rowsText({row}).toStdString();
            EXPECT_EQ(v.text, QString()) << rowsText({row}).toStdString();
        }
    }
    // Blank cells do not mean skipped lists: style 1 still selects entry 1 when several objects
    // are selected.
    EXPECT_EQ(PropertyRowValue(s, {RowKind::List, 5}, {3, false}).index, 1);
}

TEST(PropertyRows, CellsFollowTheSurfaceWidth) {
    // 15 twips a pixel: 1000 twips leave nothing for the values.
    PropertyGeometry narrow = PropertyGeometryFor(1000, 15);
    // The values begin at 1440 twips, so a surface of 1000 would give -440. The width is held at 0
    // instead of going negative.
    EXPECT_EQ(narrow.valueWidth, 0);
    EXPECT_EQ(RowStep(narrow), 300);
    RowCells colour = PlaceRowCells({RowKind::Pup, 1}, 600, narrow);
    // The colour cell is still placed when it has no width, so a caller need not treat a narrow
    // panel as a row without one.
    ASSERT_TRUE(colour.colourText);
    EXPECT_EQ(colour.colourText->width, 0);
    // The two sides of the limit: 1440 leaves exactly nothing and 1441 leaves a single twip.
    EXPECT_EQ(PropertyGeometryFor(1440, 15).valueWidth, 0);
    EXPECT_EQ(PropertyGeometryFor(1441, 15).valueWidth, 1);

    const PropertyGeometry g = PropertyGeometryFor(3000, 15);
    EXPECT_EQ(g.valueWidth, 1560);
    const RowCells list = PlaceRowCells({RowKind::List, 5}, 300, g);
    // The label stops one pixel, 15 twips, short of the value column: 1440 - 15 = 1425.
    EXPECT_EQ(list.label, (WindowRect{0, 300, 1425, 285}));
    EXPECT_EQ(list.value, (WindowRect{1440, 300, 1560, 285}));
    ASSERT_TRUE(list.list);
    EXPECT_EQ(*list.list, list.value) << "the list stays inside its row";
    EXPECT_FALSE(list.button);
    const RowCells pup = PlaceRowCells({RowKind::Pup, 2}, 0, g);
    // A colour row splits its value area: a 285 twip square first, then the text from 1440 + 285 =
    // 1725 to the right edge at 3000. The button is placed from 2715 and covers the end of that
    // text when it is shown.
    EXPECT_EQ(pup.value, (WindowRect{1440, 0, 285, 285}));
    EXPECT_EQ(pup.colourText, (WindowRect{1725, 0, 1275, 285}));
    EXPECT_EQ(pup.button, (WindowRect{1440 + 1560 - 285, 0, 285, 285}));
    // Only rows with choices get a list cell, so the optional must stay empty for a number row.
    EXPECT_FALSE(PlaceRowCells({RowKind::Num, 0}, 0, g).list);
}
