// The property panel offscreen at 15 twips a pixel: the rows an edit state shows, stacked and
// sized in twips, their values, and the refresh's guards against itself and against the row
// handlers.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>

#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/panels/property_panel.h"
#include "designer/ui/panels/twips_geometry.h"

using namespace rpt::designer;
using namespace rpt::designer::ui;

namespace {

QString cellText(const QWidget* cell) {
    if (auto* label = qobject_cast<const QLabel*>(cell)) return label->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(cell)) return edit->text();
    return QStringLiteral("<none>");
}

// One panel on a plain state with fake neighbours. The two hooks record the field names marked and
// count the fill samples, and the choice handler writes to the fakes' log, so an empty log shows
// that no row handler ran.
class PanelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The rows are loaded before the panel is initialised and before the lists are filled,
        // since rowList has to return existing lists.
        panel.LoadPropertyRows();
        panel.InitPropertyPanel();
        // The font list's entries (filled by the font list in the program).
        panel.rowList(RowKind::List, 0)->addItems({QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ ゴシック")});
        // The sizes leave out 10.5 on purpose for the tests: a font size of 105 tenths then has no
        // entry to select.
        panel.rowList(RowKind::List, 1)->addItems({"8", "9", "10", "12"});
        panel.rowList(RowKind::List, 2)->addItems({"50", "100", "200"});
        panel.fieldNames()->addItems({"NAME", "AMOUNT"});
        // The code is fixed at 5 whatever the row, so a logged call tells which entry arrived but
        // not which row sent it.
        panel.setChoiceHandler([this](RowKind, int, int entry) { fakes.panels.ChangeSelectedAttributes(5, entry); });
        panel.show();
    }
    // A panel of that width and height in twips.
    void sizeTwips(int width, int height) { panel.resize(width / 15, height / 15); }
    WindowRect twips(const QWidget* w) const { return twipsOf(*w, 15); }
    // The labels shown, top to bottom, with their tops.
    std::vector<std::pair<QString, int>> shownLabels() const {
        // isVisibleTo asks whether a label would show within the panel, so labels scrolled out of
        // view still count. Sorting by top turns the order by kind into the order on screen.
        std::vector<std::pair<QString, int>> out;
        for (RowKind kind : kRowKindOrder)
            for (int i = 0; i < RowCount(kind); ++i)
                if (const QLabel* l = panel.rowLabel(kind, i); l && l->isVisibleTo(&panel)) out.emplace_back(l->text(), twips(l).top);
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        return out;
    }
    void refresh(std::int32_t editState) {
        state.g_lngEditState = editState;
        panel.g_subSetParamWindow();
    }

    DesignerState state;
    FakeScreen screen;
    FakeNeighbours fakes;
    std::vector<QString> marked;
    int samples = 0;
    // The hooks capture marked and samples, and the panel refers to state and screen, so those
    // members must be declared above it.
    PropertyPanel panel{state, screen,
                        PropertyPanelHooks{[this](const QString& name) { marked.push_back(name); }, [this] { ++samples; }}};
};

}  // namespace

TEST_F(PanelFixture, TheTextToolsRowsStackAt300TwipsAndValueCellsFollowTheWidth) {
    state.g_lngEditState = 190;
    sizeTwips(1005, 4005);  // the resize refreshes
    const auto rows = shownLabels();
    ASSERT_EQ(rows.size(), 14u);
    const QStringList captions = {" ﾌﾟﾛﾊﾟﾃｨﾍﾟｰｼﾞ", " 前景色", " 特殊効果", " ﾌｫﾝﾄ名称", " ﾌｫﾝﾄｻｲｽﾞ", " ﾌｫﾝﾄ横幅拡大率", " 文字配置", " 背景モード",
                                  " ｲﾀﾘｯｸ", " ﾎﾞｰﾙﾄﾞ", " Left", " Top", " Width", " Height"};
    // A row is 285 twips high with one pixel, 15 twips, below it, so row i starts at i * 300 and
    // the last of the fourteen at 3900.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].first, captions[static_cast<qsizetype>(i)]);
        EXPECT_EQ(rows[i].second, static_cast<int>(i) * 300);
    }
    EXPECT_EQ(twips(panel.rowsSurface()).height, 14 * 300);
    EXPECT_EQ(panel.scrollBar()->value(), 0);
    // 1005 twips leave the surface 690: no room for the value cells.
    EXPECT_EQ(twips(panel.rowsSurface()).width, 690);
    EXPECT_EQ(twips(panel.rowValue(RowKind::List, 0)).width, 0);
    EXPECT_EQ(twips(panel.colourText(1)).width, 0);
    EXPECT_TRUE(panel.colourText(1)->isVisibleTo(&panel));
    EXPECT_FALSE(panel.colourText(2)->isVisibleTo(&panel));

    sizeTwips(3000, 4005);
    // The surface is 315 twips, or 21 pixels, narrower than the panel at both sizes: 1005 leaves
    // 690 and 3000 leaves 2685.
    EXPECT_EQ(twips(panel.rowsSurface()).width, 2685);
    // The value cells start at 1440 twips, which leaves 2685 - 1440 = 1245 for them. The button is
    // set against the right edge, at 2400.
    EXPECT_EQ(twips(panel.rowValue(RowKind::Num, 3)), (WindowRect{1440, 13 * 300, 1245, 285}));
    EXPECT_EQ(twips(panel.rowButton(0)), (WindowRect{1440 + 1245 - 285, 0, 285, 285}));
    EXPECT_FALSE(panel.rowButton(0)->isVisibleTo(&panel));
    EXPECT_FALSE(panel.rowList(RowKind::List, 3)->isVisibleTo(&panel));
}

TEST_F(PanelFixture, NothingSelectedShowsThePropertyPageRowAndASectionsHeight) {
    sizeTwips(3000, 4005);
    refresh(0);
    ASSERT_EQ(shownLabels().size(), 1u);
    EXPECT_EQ(twips(panel.rowsSurface()).height, 285 + 15);
    // A static form value of 0 adds the section height row, which shows LabelSize1 in millimetres:
    // 2880 twips are two inches, 50.8 mm.
    state.g_lngStaticForm = 0;
    state.LabelSize1 = 2880;
    refresh(0);
    const auto rows = shownLabels();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].first, QStringLiteral(" Height(mm)"));
    EXPECT_EQ(cellText(panel.rowValue(RowKind::Num, 8)), QStringLiteral("50.8"));
}

TEST_F(PanelFixture, ValuesFromElsewhereSelectNoEntryAndShowTheirNumber) {
    sizeTwips(3000, 4005);
    state.g_lngTextAttr.FontNo = 1;
    // Font sizes are held in tenths of a point, so 120 is shown as 12, the list's entry 3.
    state.g_lngTextAttr.FontSize = 120;
    state.g_lngTextAttr.TextPlace = 2;
    state.LStyle = 0;
    state.g_lngSelX = {-120, 30, 600, 285};
    refresh(195);
    EXPECT_EQ(cellText(panel.rowValue(RowKind::List, 0)), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(panel.rowList(RowKind::List, 1)->currentIndex(), 3);
    EXPECT_EQ(cellText(panel.rowValue(RowKind::List, 3)), QStringLiteral("中央揃え"));
    EXPECT_EQ(cellText(panel.rowValue(RowKind::Num, 0)), QStringLiteral("-120"));
    EXPECT_EQ(cellText(panel.rowValue(RowKind::Bool, 0)), QStringLiteral("False"));

    // Three values without an entry, three outcomes: the font row loses its selection and shows 7,
    // the size row shows 10.5 but keeps the old selection, and the alignment row is left blank.
    state.g_lngTextAttr.FontNo = 7;
    state.g_lngTextAttr.FontSize = 105;
    state.g_lngTextAttr.TextPlace = 7;
    refresh(195);
    EXPECT_EQ(panel.rowList(RowKind::List, 0)->currentIndex(), -1);
    EXPECT_EQ(cellText(panel.rowValue(RowKind::List, 0)), QStringLiteral("7"));
    EXPECT_EQ(cellText(panel.rowValue(RowKind::List, 1)), QStringLiteral("10.5"));
    EXPECT_EQ(panel.rowList(RowKind::List, 1)->currentIndex(), 3);  // no entry of its own: kept
    EXPECT_EQ(panel.rowList(RowKind::List, 3)->currentIndex(), -1);
    EXPECT_EQ(cellText(panel.rowValue(RowKind::List, 3)), QString());

    state.LStyle = 5;
    // The pixel list ends at 100, so a width of 150 selects nothing.
    state.Lwidth = 150;
    refresh(155);
    EXPECT_EQ(cellText(panel.rowValue(RowKind::List, 5)), QStringLiteral("なし"));
    EXPECT_EQ(panel.rowList(RowKind::List, 6)->currentIndex(), -1);
    // Widths above 65536 are in hundredths of a millimetre: the remainder 25 is 0.25 mm and
    // belongs to List 7 rather than to the pixel list.
    state.Lwidth = 65536 + 25;
    refresh(155);
    EXPECT_EQ(panel.rowList(RowKind::List, 7)->currentText(), QStringLiteral("0.25"));
    EXPECT_EQ(samples, 2);  // the fill sample of each box refresh
}

TEST_F(PanelFixture, TheRefreshsOwnSelectionsReachNoHandlerAndARefreshInsideOneDoesNothing) {
    sizeTwips(3000, 4005);
    // The values differ between passes so that the lists really change selection. A combo box set
    // to the entry it already has would emit nothing and prove nothing.
    for (std::int32_t style : {0, 3, 5}) {
        state.LStyle = style;
        state.g_lngTextAttr.FontItalic = style;
        refresh(155);
        refresh(195);
    }
    EXPECT_TRUE(fakes.log.calls.isEmpty()) << fakes.log.calls.join(u' ').toStdString();
    EXPECT_EQ(state.g_intToolSuppress, 0);
    // The user's choice does reach it.
    panel.rowList(RowKind::Bool, 0)->setCurrentIndex(1);
    EXPECT_EQ(fakes.log.calls, QStringList{QStringLiteral("ChangeSelectedAttributes(5, 1)")});

    // The fill sample's repaint asks for a refresh while one runs: it returns at once.
    int inner = 0;
    // The hook needs the panel that is still being constructed, so it goes through a pointer,
    // which must be set before anything can ask for a sample.
    PropertyPanel* running = nullptr;
    PropertyPanel outer(state, screen, PropertyPanelHooks{nullptr, [&] {
                                           // State 0 would leave a single row. If the inner
                                           // refresh were not turned away, the rows counted below
                                           // would be those of state 0.
                                           state.g_lngEditState = 0;
                                           ++inner;
                                           running->g_subSetParamWindow();
                                       }});
    running = &outer;
    outer.LoadPropertyRows();
    outer.InitPropertyPanel();
    outer.resize(200, 267);
    outer.show();
    refresh(155);  // through the fixture's panel: unchanged by the other
    state.g_lngEditState = 155;
    outer.g_subSetParamWindow();
    // Setting up and resizing outer ran under state 195, which shows no fill sample, so the one
    // call comes from the refresh under 155.
    EXPECT_EQ(inner, 1);
    int shown = 0;
    for (RowKind kind : kRowKindOrder)
        for (int i = 0; i < RowCount(kind); ++i) shown += outer.rowLabel(kind, i)->isVisibleTo(&outer) ? 1 : 0;
    // Five button rows, List 4 to 7 and four number rows make thirteen.
    EXPECT_EQ(shown, 13);  // the box's rows with its effects row, not the one row of state 0
    EXPECT_EQ(state.g_intParamBusy, 0);
    EXPECT_EQ(state.g_intToolSuppress, 0);
}

TEST_F(PanelFixture, LeavingADataFieldForABoxClearsTheFieldName) {
    sizeTwips(3000, 4005);
    state.g_intFieldKind = 1;
    state.g_strFieldName = QStringLiteral("AMOUNT");
    refresh(205);
    EXPECT_EQ(panel.fieldNames()->currentIndex(), 1);
    EXPECT_EQ(cellText(panel.rowValue(RowKind::Text, 0)), QStringLiteral("AMOUNT"));
    // The refresh also passes the field's name to the mark hook. Leaving the field for a box later
    // sends an empty name, which clears the mark.
    ASSERT_FALSE(marked.empty());
    EXPECT_EQ(marked.back(), QStringLiteral("AMOUNT"));

    // A label left highlighted by the row editing is white again after the refresh.
    QLabel* label = panel.rowLabel(RowKind::Pup, 1);
    QPalette navy = label->palette();
    navy.setColor(QPalette::Window, QColor(0, 0, 128));
    label->setPalette(navy);

    refresh(155);
    EXPECT_EQ(state.g_strFieldName, QString());
    EXPECT_EQ(panel.fieldNames()->currentIndex(), -1);
    EXPECT_EQ(marked.back(), QString());
    EXPECT_FALSE(panel.rowValue(RowKind::Text, 0)->isVisibleTo(&panel));
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(Qt::white));

    // Several objects: the values are blank, the arc kind keeps its caption.
    qobject_cast<QLabel*>(panel.rowValue(RowKind::List, 8))->setText(QStringLiteral("扇"));
    // The numbers are not zero, so a blank cell can only come from the state for several objects.
    state.g_lngSelX = {1, 2, 3, 4};
    refresh(210);
    EXPECT_EQ(cellText(panel.rowValue(RowKind::Num, 0)), QString());
    EXPECT_EQ(cellText(panel.rowValue(RowKind::List, 4)), QString());
    EXPECT_EQ(cellText(panel.rowValue(RowKind::List, 8)), QStringLiteral("扇"));
}

TEST_F(PanelFixture, DefaultPropertiesShowInTheShownRowsAndReachNoRowHandler) {
    sizeTwips(3000, 6000);
    // The lowest byte is red and the next one green, so these two become QColor(255, 0, 0) and
    // QColor(0, 255, 0).
    state.g_lngForeColor = {0x0000FF, 0x00FF00};
    state.Lwidth = 3;
    state.LStyle = 0;
    state.ArcMode = 3;
    state.g_lngTextAttr.FontNo = 7;  // beyond the two fonts
    refresh(175);
    ShowDefaultProperties(state, panel);

    EXPECT_EQ(cellText(panel.colourText(1)), QStringLiteral("&H000000FF&"));
    EXPECT_EQ(cellText(panel.colourText(2)), QStringLiteral("&H0000FF00&"));
    EXPECT_EQ(panel.rowValue(RowKind::Pup, 1)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(panel.rowValue(RowKind::Pup, 2)->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    // Line style 0 is the solid line, which the list keeps at entry 5, so the style number and the
    // entry number differ.
    EXPECT_EQ(cellText(panel.rowValue(RowKind::List, 5)), QStringLiteral("実線"));
    EXPECT_EQ(panel.rowList(RowKind::List, 5)->currentIndex(), 5);
    EXPECT_EQ(cellText(panel.rowValue(RowKind::List, 6)), QStringLiteral("3"));
    EXPECT_EQ(panel.rowList(RowKind::List, 6)->currentText(), QStringLiteral("3"));
    // A plain pixel width fills List 6 and empties List 7, because only one of the two units can
    // apply.
    EXPECT_EQ(cellText(panel.rowValue(RowKind::List, 7)), QString());
    EXPECT_EQ(panel.rowList(RowKind::List, 7)->currentIndex(), -1);
    // A refresh leaves the arc kind's cell alone, so this caption was written by
    // ShowDefaultProperties.
    EXPECT_EQ(cellText(panel.rowValue(RowKind::List, 8)), QStringLiteral("弓"));
    EXPECT_TRUE(panel.rowValue(RowKind::List, 8)->isVisibleTo(&panel));
    // Unlike a refresh, which shows an unknown font's number, the default properties fall back to
    // the first font and write 0 into the state as well.
    EXPECT_EQ(panel.rowList(RowKind::List, 0)->currentIndex(), 0);
    EXPECT_EQ(state.g_lngTextAttr.FontNo, 0);
    EXPECT_EQ(samples, 2);  // the refresh's and the default properties'
    EXPECT_TRUE(fakes.log.calls.isEmpty()) << fakes.log.calls.join(u' ').toStdString();
    EXPECT_EQ(state.g_intToolSuppress, 0);
}
