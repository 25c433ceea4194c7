// The tool registry: the one table, programmatic changes without clicks, the user's clicks with the
// state flipped first, bands, batching of view updates, and the layout file.
#include <gtest/gtest.h>

#include <QFile>
#include <set>

#include "designer/core/shell/tool_registry.h"
#include "test_paths.h"

using namespace rpt::designer;

namespace {

// toolClick reads the tool's state back from the registry during the call, so the log shows
// whether the flip came before the report. The registry pointer must therefore be set before the
// first click; the other three handlers don't need it.
struct RecordedEvents : ToolEvents {
    void toolClick(const QString& id) override { log << QStringLiteral("click ") + id + QLatin1Char(' ') + QString::number(registry->tool(id).state); }
    void comboChange(const QString& id) override { log << QStringLiteral("combo ") + id; }
    void editChange(const QString& id) override { log << QStringLiteral("edit ") + id; }
    void bandModified(int code, const QString& band) override { log << QStringLiteral("band %1 ").arg(code) + band; }
    ToolRegistry* registry = nullptr;
    QStringList log;
};

// Every delivery is kept as its own set, so a test can tell one batch of two ids from two batches
// of one. Changes of the whole control's enabled state are not recorded.
struct RecordedView : ToolView {
    void toolsChanged(const std::set<QString>& ids) override { batches.push_back(ids); }
    void bandsChanged(const std::set<QString>& b) override { bands.push_back(b); }
    void controlEnabledChanged(bool) override {}
    std::vector<std::set<QString>> batches, bands;
};

}  // namespace

TEST(ToolTable, HoldsEveryToolOnceInAMenuOrABand) {
    // The set persists over the whole loop; insert reports false for an id that is already in it,
    // which is how a duplicate row is found.
    std::set<std::string_view> ids;
    for (const ToolDef& t : toolTable()) {
        EXPECT_TRUE(ids.insert(t.id).second) << t.id;
        EXPECT_TRUE(t.id.starts_with("ID_")) << t.id;
        if (t.kind == ToolKind::Menu) {
            EXPECT_TRUE(t.menu.empty()) << t.id;
        } else {
            // A tool other than a top-level menu needs a menu or a band to be reachable. Having
            // both is allowed.
            EXPECT_FALSE(t.menu.empty() && t.band.empty()) << t.id << " is nowhere";
        }
        // The parent is itself a row of the table, looked up by id. It may be a submenu, so menus
        // can nest, but a button or check tool can't hold others.
        if (!t.menu.empty()) {
            const ToolDef* parent = findTool(t.menu);
            ASSERT_NE(parent, nullptr) << t.id;
            EXPECT_TRUE(parent->kind == ToolKind::Menu || parent->kind == ToolKind::SubMenu) << t.id;
        }
        // Bands are matched by their exact name, so a misspelt one in a row would belong to no
        // band in bandNames().
        if (!t.band.empty()) {
            EXPECT_NE(std::find(bandNames().begin(), bandNames().end(), t.band), bandNames().end()) << t.id;
        }
    }
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(findTool("ID_Main" + std::to_string(i))->kind, ToolKind::Menu);
    // Samples of the button, check, combo and edit kinds. Captions are compared character for
    // character, including the half-width kana and the & that marks the access key.
    struct { const char* id; const char* caption; ToolKind kind; } spot[] = {
        {"ID_Open", "ﾌｫｰﾑを開く(&O)", ToolKind::Button},     {"ID_DispToolBarForm", "ﾌｫｰﾑ設計(&F)", ToolKind::Check},
        {"ID_Zoom", "表示倍率", ToolKind::Combo},             {"ID_ChohyoPageStart", "開始ﾍﾟｰｼﾞ", ToolKind::Edit},
        {"ID_GridC14", "30CPI(&E)", ToolKind::Check},         {"ID_Paper9", "ﾕｰｻﾞｰ定義ｻｲｽﾞ(&9)", ToolKind::Check},
        {"ID_Scale400", "400%(&9)", ToolKind::Check},         {"ID_Edit6", "削除(&D)", ToolKind::Button},
    };
    for (const auto& s : spot) {
        const ToolDef* t = findTool(s.id);
        ASSERT_NE(t, nullptr) << s.id;
        EXPECT_EQ(t->caption, s.caption) << s.id;
        EXPECT_EQ(t->kind, s.kind) << s.id;
    }
    // An unknown id gives null, not a default row, so callers have to test the result before using
    // it.
    EXPECT_EQ(findTool("ID_Nothing"), nullptr);
}

// The first half makes one change of each sort through the setters and expects an empty log; the
// second half acts as the user and expects one entry for each accepted action, in order.
TEST(ToolRegistry, CodeChangesRaiseNoClickAndUserClicksReportTheFlippedState) {
    ToolRegistry registry;
    RecordedEvents events;
    events.registry = &registry;
    registry.setEvents(&events);
    // Starting from 1 makes the later click report 0, which proves the flip; a click that left the
    // state alone would log 1.
    registry.setState(QStringLiteral("ID_DispGrid"), 1);
    registry.setEnabled(QStringLiteral("ID_Cut"), false);
    registry.setComboIndex(QStringLiteral("ID_Zoom"), 4);
    registry.setEditText(QStringLiteral("ID_ChohyoPageStart"), QStringLiteral("3"));
    registry.setBandVisible(QStringLiteral("帳票印刷"), false);
    EXPECT_TRUE(events.log.isEmpty()) << events.log.join(QLatin1Char(';')).toStdString();

    registry.userClick(QStringLiteral("ID_DispGrid"));     // check tool: flipped, then reported
    registry.userClick(QStringLiteral("ID_Open"));         // a command keeps state 0
    registry.userClick(QStringLiteral("ID_Cut"));          // disabled: nothing
    registry.userComboSelect(QStringLiteral("ID_Zoom"), 0);
    registry.userEditText(QStringLiteral("ID_ChohyoPageStart"), QStringLiteral("12"));
    registry.userCloseBand(QStringLiteral("描画ツール"));
    registry.bandsRelaidOut();
    // Seven actions give six entries, because the disabled ID_Cut is dropped. Closing a band
    // reports code 0 with its name; a new layout of the bands reports code 10 with an empty name,
    // hence the trailing space in the last entry.
    EXPECT_EQ(events.log, (QStringList{QStringLiteral("click ID_DispGrid 0"), QStringLiteral("click ID_Open 0"),
                                       QStringLiteral("combo ID_Zoom"), QStringLiteral("edit ID_ChohyoPageStart"),
                                       QStringLiteral("band 0 描画ツール"), QStringLiteral("band 10 ")}));
    // The user's actions also change the registry itself: the closed band is hidden and the combo
    // went from index 4 to 0.
    EXPECT_FALSE(registry.bandVisible(QStringLiteral("描画ツール")));
    EXPECT_EQ(registry.tool(QStringLiteral("ID_Zoom")).comboIndex, 0);
    // Switching the whole control off blocks ID_Open although that tool is still enabled on its
    // own, so the log stays at six entries.
    registry.setControlEnabled(false);
    registry.userClick(QStringLiteral("ID_Open"));
    EXPECT_EQ(events.log.size(), 6);
    EXPECT_FALSE(registry.setState(QStringLiteral("ID_Unknown"), 1));
    // invoke answers true for the two codes named by the registry and false for a code it doesn't
    // handle.
    EXPECT_TRUE(registry.invoke(ToolRegistry::kWidenedAgain, 1));
    EXPECT_TRUE(registry.invoke(ToolRegistry::kSectionZoomed, 42));
    EXPECT_FALSE(registry.invoke(1009, 0));
}

TEST(ToolRegistry, RedrawOffBatchesViewUpdatesUntilOnOrRefresh) {
    ToolRegistry registry;
    RecordedView view;
    registry.addView(&view);
    // Redraw is still on here, so this single change reaches the view at once as batch 1.
    registry.setVisible(QStringLiteral("ID_PageNew"), false);
    ASSERT_EQ(view.batches.size(), 1u);
    registry.setRedraw(false);
    registry.setVisible(QStringLiteral("ID_PageUp"), false);
    registry.setVisible(QStringLiteral("ID_PageDown"), false);
    // This is the second change to ID_PageUp in the batch. The pending ids form a set, so it
    // appears once in the delivery, and it is still listed though its last value is visible again.
    registry.setVisible(QStringLiteral("ID_PageUp"), true);
    registry.setBandVisible(QStringLiteral("ToolBarTop2"), true);
    EXPECT_EQ(view.batches.size(), 1u);
    // A refresh hands over what is pending without waiting for setRedraw(true): one batch of tools
    // and one of bands, delivered separately.
    registry.refresh();
    ASSERT_EQ(view.batches.size(), 2u);
    EXPECT_EQ(view.batches[1], (std::set<QString>{QStringLiteral("ID_PageUp"), QStringLiteral("ID_PageDown")}));
    EXPECT_EQ(view.bands.size(), 1u);
    registry.setState(QStringLiteral("ID_Select"), 1);
    registry.setRedraw(true);
    EXPECT_EQ(view.batches.size(), 3u);
    registry.setRedraw(true);  // nothing pending: nothing delivered
    EXPECT_EQ(view.batches.size(), 3u);
}

TEST(ToolRegistry, LayoutRoundTripAndRefusedFilesLeaveTheBuiltInLayout) {
    ToolRegistry registry;
    // The caption holds a tab, the character that separates the fields of a record, and non-ASCII
    // text. Both must come back unchanged, so the writer can't store the caption raw.
    registry.setCaption(QStringLiteral("ID_LastFile1"), QStringLiteral("1 /帳票/請求書\t書.tfm"));
    registry.setVisible(QStringLiteral("ID_SectionNew"), false);
    registry.setState(QStringLiteral("ID_DispToolBarDraw"), 1);
    registry.setBandVisible(QStringLiteral("描画ツール"), false);
    const QString path = testRoot() + QStringLiteral("/rptedcore.Atb");
    ASSERT_TRUE(registry.saveLayoutFile(path));

    ToolRegistry loaded;
    loaded.setState(QStringLiteral("ID_DispRuler"), 1);  // as the settings set it before the layout is read
    ASSERT_TRUE(loaded.loadLayoutFile(path));
    // Check marks are not the layout's to set: they keep what the settings and bands gave them.
    EXPECT_EQ(loaded.tool(QStringLiteral("ID_DispRuler")).state, 1);
    // The saved registry had this mark at 1, yet the loaded one keeps its own 0.
    EXPECT_EQ(loaded.tool(QStringLiteral("ID_DispToolBarDraw")).state, 0);
    loaded.setState(QStringLiteral("ID_DispRuler"), 0);
    loaded.setState(QStringLiteral("ID_DispToolBarDraw"), 1);
    // The two layouts are compared only after the check marks are made equal by hand, because
    // loading left them different: ID_DispRuler 1 against 0 and ID_DispToolBarDraw 0 against 1.
    EXPECT_EQ(loaded.saveLayout(), registry.saveLayout());
    EXPECT_EQ(loaded.tool(QStringLiteral("ID_LastFile1")).caption, QStringLiteral("1 /帳票/請求書\t書.tfm"));
    EXPECT_FALSE(loaded.tool(QStringLiteral("ID_SectionNew")).visible);
    EXPECT_FALSE(loaded.bandVisible(QStringLiteral("描画ツール")));

    const QByteArray good = registry.saveLayout();
    // Apart from the other-version text and the empty one, each case damages a copy of the good
    // layout. A replacement must really match something in it: if the format changes and the
    // pattern is no longer found, the text stays good, loads, and fails the test.
    const QByteArray bad[] = {
        good.left(good.size() / 2),                                            // truncated
        good.left(good.lastIndexOf("end")),                                     // closing line lost
        QByteArray(good).replace("ID_SectionNew", "ID_SectionNix"),             // unknown id
        QByteArray(good).replace("band\t%E6%8F%8F", "band\t%E6%8F%8E"),         // unknown band
        QByteArray(good).replace("\t1\n", "\t2\n"),                             // a flag that is no flag
        QByteArray("rptedcore toolbar layout 2\nend\t0\n"),                      // another version
        QByteArray(good).append("tool\tID_Open\t1\t1\t0\tx\n"),                 // records after the end
        QByteArray(),
    };
    // Each case gets a new registry, and its layout is compared before and after the load. A
    // refused file must change nothing, even when the bad record comes after many good ones.
    for (const QByteArray& bytes : bad) {
        ToolRegistry fresh;
        const QByteArray builtIn = fresh.saveLayout();
        EXPECT_FALSE(fresh.loadLayout(bytes)) << bytes.left(80).toStdString();
        EXPECT_EQ(fresh.saveLayout(), builtIn);
    }
    ToolRegistry fresh;
    EXPECT_FALSE(fresh.loadLayoutFile(testRoot() + QStringLiteral("/missing.Atb")));
}
