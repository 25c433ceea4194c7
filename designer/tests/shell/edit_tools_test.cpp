// The report list file, the form-changing tools and the zoom list, against the tool registry.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "designer/core/shell/edit_tools.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/shell/tool_table.h"
#include "designer/core/state/designer_state.h"
#include "python_cp932.h"
#include "test_paths.h"

using namespace rpt::designer;

namespace {

// Writes the bytes unchanged, so a test decides the encoding and line ends itself. A second call
// with the same name replaces the earlier content.
QString writeTestFile(const QString& name, const QByteArray& bytes) {
    const QString path = testRoot() + QLatin1Char('/') + name;
    QFile f(path);
    // EXPECT and not ASSERT: the fatal form returns without a value, which a function returning a
    // QString can't do.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The bytes may still sit in the buffer here. The destructor of f flushes and closes the file
    // on return, before a caller hands the path to the loader.
    f.write(bytes);
    return path;
}

// Records the registry's deliveries: while redraw is off nothing arrives.
class EditToolsRecordingView final : public ToolView {
public:
    // One entry per call, so the vector's size counts the deliveries and each set tells which
    // tools came together.
    void toolsChanged(const std::set<QString>& ids) override { deliveries.push_back(ids); }
    void bandsChanged(const std::set<QString>&) override {}
    void controlEnabledChanged(bool) override {}
    std::vector<std::set<QString>> deliveries;
};

// The order is free, because the test sorts this list and the disabled one before comparing them.
// An id listed twice or absent from the tool table makes that comparison fail.
const QStringList kEditTools = {
    "ID_Undo", "ID_Redo", "ID_Cut", "ID_Copy", "ID_Paste", "ID_Edit6", "ID_Edit7", "ID_Edit8", "ID_Front", "ID_Back",
    "ID_Group", "ID_Ungroup", "ID_Edit13", "ID_Lock1", "ID_Lock2", "ID_Lock3", "ID_Paper1", "ID_Paper2", "ID_Paper3",
    "ID_Paper4", "ID_Paper5", "ID_Paper6", "ID_Paper7", "ID_Paper8", "ID_Paper9", "ID_Orient1", "ID_Orient2",
    "ID_Form8", "ID_PrintMode", "ID_EditGrid1", "ID_EditGrid2", "ID_EditGrid3", "ID_EditGrid4", "ID_Select",
    "ID_Text", "ID_TextField", "ID_Rect", "ID_Polygon", "ID_Arc", "ID_Line", "ID_Image", "ID_Grid", "ID_Graph",
    "ID_Circle", "ID_Barcode", "ID_Check", "ID_Option", "ID_List", "ID_PageNew", "ID_SectionNew", "ID_PageCopy",
    "ID_SectionCopy", "ID_PageDelete", "ID_SectionDelete", "ID_PageUp", "ID_SectionUp", "ID_PageDown",
    "ID_SectionDown", "ID_PageKeyChange", "ID_SectionNameChange"};

// Walks the whole tool table and not just the expected ids, so a tool switched off by mistake
// shows up as well.
QStringList disabledTools(const ToolRegistry& tools) {
    QStringList out;
    for (const ToolDef& t : toolTable()) {
        const QString id = QString::fromUtf8(t.id.data(), static_cast<qsizetype>(t.id.size()));
        if (!tools.tool(id).enabled) out << id;
    }
    return out;
}

}  // namespace

TEST(ReportList, LinesNamesAndBadBytes) {
    DesignerState s;
    ToolRegistry tools;
    // Both lists start with an entry that is not in the file: a load that appended instead of
    // replacing would leave it in front.
    QStringList whole = {"stale"};
    tools.setComboItems(QStringLiteral("ID_ChohyoSelect"), {"stale"});

    // No TAB; two TABs; an empty line; lone CRs; a lone LF kept inside its line; no final terminator.
    const QByteArray text = pythonCp932(QStringLiteral("請求書\r\n納品書\t2\t控え\r\n\r\nラベル\r送り状\tA\nB\r最後"));
    s.g_strReportListFile = writeTestFile(QStringLiteral("帳票定義.txt"), text);
    LoadChohyoList(s, tools, whole);
    // The full lines go to the caller's list, the names before the first TAB to the combo:
    // "納品書\t2\t控え" is shown as "納品書". The empty line is kept in both, so an index in the combo
    // finds its line in the other list.
    EXPECT_EQ(whole, (QStringList{"請求書", "納品書\t2\t控え", "", "ラベル", "送り状\tA\nB", "最後"}));
    EXPECT_EQ(tools.tool(QStringLiteral("ID_ChohyoSelect")).comboItems,
              (QStringList{"請求書", "納品書", "", "ラベル", "送り状", "最後"}));
    EXPECT_EQ(s.g_intToolSuppress, 0);

    // A byte that is no CP932 character spoils only its own line.
    QByteArray bad = pythonCp932(QStringLiteral("一行目\r\n"));
    // 0x82 opens a two-byte character, but 0xFF can't be its second byte. The pair decodes to a
    // replacement character, while the 0x41 behind it is still read as "A".
    bad += QByteArray("\x82\xFF\x41\r\n", 4);
    bad += pythonCp932(QStringLiteral("三行目\r\n"));
    s.g_strReportListFile = writeTestFile(QStringLiteral("bad.txt"), bad);
    LoadChohyoList(s, tools, whole);
    // Fatal, because the indexing below would run out of range on a shorter list.
    ASSERT_EQ(whole.size(), 3);
    EXPECT_EQ(whole[0], QStringLiteral("一行目"));
    EXPECT_TRUE(whole[1].contains(QChar(0xFFFD)));
    EXPECT_TRUE(whole[1].endsWith(QLatin1Char('A')));
    EXPECT_EQ(whole[2], QStringLiteral("三行目"));

    // A file larger than any report list is not read: both lists stay empty.
    s.g_strReportListFile = writeTestFile(QStringLiteral("huge.txt"), QByteArray(kMaxReportListBytes + 1, 'A'));
    LoadChohyoList(s, tools, whole);
    EXPECT_TRUE(whole.isEmpty());
    EXPECT_TRUE(tools.tool(QStringLiteral("ID_ChohyoSelect")).comboItems.isEmpty());
    // Fills the lists again, so that the missing file below has six entries to clear.
    s.g_strReportListFile = writeTestFile(QStringLiteral("帳票定義.txt"), text);
    LoadChohyoList(s, tools, whole);
    ASSERT_EQ(whole.size(), 6);

    // A missing file empties both lists and says nothing.
    s.g_strReportListFile = testRoot() + QStringLiteral("/missing/帳票定義.txt");
    LoadChohyoList(s, tools, whole);
    EXPECT_TRUE(whole.isEmpty());
    EXPECT_TRUE(tools.tool(QStringLiteral("ID_ChohyoSelect")).comboItems.isEmpty());
}

// A CR ends a line and takes a directly following LF with it. In "a\r\r\nb" the first CR ends "a"
// and the second, with its LF, ends an empty line. In "\n\r" the LF comes first and is content. A
// terminator at the very end adds no empty line.
TEST(ReportList, SplitsOnlyAtCarriageReturns) {
    EXPECT_EQ(SplitReportListLines(QByteArrayView()), QStringList());
    EXPECT_EQ(SplitReportListLines("a\r\n"), (QStringList{"a"}));
    EXPECT_EQ(SplitReportListLines("a\r\r\nb"), (QStringList{"a", "", "b"}));
    EXPECT_EQ(SplitReportListLines("\n\r"), (QStringList{"\n"}));
    EXPECT_EQ(ReportNameOfLine(QStringLiteral("\tx")), QString());
}

TEST(EditTools, ExactlyTheSixtyToolsSwitchWithRedrawSuspended) {
    ASSERT_EQ(kEditTools.size(), 60);
    // The same 60 tools are expected for both values of the form kind, each with a fresh registry
    // and view.
    for (const std::int32_t staticForm : {1, 0}) {
        DesignerState s;
        s.g_lngStaticForm = staticForm;
        ToolRegistry tools;
        EditToolsRecordingView view;
        tools.addView(&view);
        EXPECT_TRUE(EnableEditTools(s, tools, false));
        QStringList expected = kEditTools;
        QStringList disabled = disabledTools(tools);
        expected.sort();
        disabled.sort();
        EXPECT_EQ(disabled, expected) << staticForm;
        // One delivery after redraw returns, holding all 60.
        ASSERT_EQ(view.deliveries.size(), 1u);
        EXPECT_EQ(view.deliveries[0].size(), 60u);
        EXPECT_TRUE(tools.redraw());
        EXPECT_EQ(s.g_intToolSuppress, 0);

        EXPECT_TRUE(EnableEditTools(s, tools, true));
        // Checked over the whole table: switching on again leaves no tool disabled.
        EXPECT_TRUE(disabledTools(tools).isEmpty());
        EXPECT_TRUE(tools.tool(QStringLiteral("ID_SectionNameChange")).enabled);
        // The view is destroyed before the registry, being declared after it, so it is taken out
        // while both still exist.
        tools.removeView(&view);
    }
}

TEST(ZoomList, StepsVisibilityAndTheOneCheck) {
    struct { std::int32_t staticForm; int entries; bool pageTools; int shown; } kinds[] = {{1, 9, true, 1}, {0, 7, false, 0}};
    for (const auto& k : kinds) {
        DesignerState s;
        ToolRegistry tools;
        s.g_lngStaticForm = k.staticForm;
        // Zoom, scale index and three checks start away from 100 %, so each value checked below
        // must come from the call.
        s.g_lngZoom = 300;
        s.g_lngScaleIndex = 8;
        for (const char* id : {"ID_Scale25", "ID_Scale150", "ID_Scale200"}) tools.setState(QLatin1String(id), 1);
        int shown = 0;
        ZoomListServices services;
        services.showPageCanvas = [&] { ++shown; };
        services.twipsPerPixelY = 15.0f;
        SetZoomList(s, tools, services);

        const ToolStateValues& zoom = tools.tool(QStringLiteral("ID_Zoom"));
        EXPECT_EQ(zoom.comboItems.size(), k.entries);
        EXPECT_EQ(zoom.comboItems.first(), QStringLiteral("10%"));
        // The combo index counts from 0 and g_lngScaleIndex from 1, so 100 %, the fifth step, is 4
        // here and 5 there. It is 4 for both form kinds, so the two extra entries of the 9-entry
        // list lie behind it.
        EXPECT_EQ(zoom.comboIndex, 4);
        EXPECT_EQ(zoom.comboItems[zoom.comboIndex], QStringLiteral("100%"));
        EXPECT_EQ(s.g_lngZoom, 100);
        EXPECT_EQ(s.g_lngScaleIndex, 5);
        EXPECT_EQ(shown, k.shown);
        for (const char* id : {"ID_Scale300", "ID_Scale400", "ID_Label"})
            EXPECT_EQ(tools.tool(QLatin1String(id)).visible, k.pageTools) << id;
        // Gathers every checked step, so the one comparison shows both that 100 % is on and that
        // the other eight, the three set before included, are off.
        QStringList checked;
        for (const char* id : {"ID_Scale10", "ID_Scale25", "ID_Scale50", "ID_Scale75", "ID_Scale100", "ID_Scale150",
                               "ID_Scale200", "ID_Scale300", "ID_Scale400"})
            if (tools.tool(QLatin1String(id)).state == 1) checked << QLatin1String(id);
        EXPECT_EQ(checked, QStringList{"ID_Scale100"}) << k.staticForm;
        // The canvas pixel step is the one of 100 %: twips per pixel - 1.
        EXPECT_EQ(s.g_lngPixelAllowance, 14);
        EXPECT_EQ(s.g_intToolSuppress, 0);
    }
}
