// The field list, ComboFieldName and the field renaming on the real engine: the lists follow the
// engine's listings, choosing a name selects its object, and a rename stores the info string the
// engine then hands back byte for byte as Python's cp932 codec writes it.
#include <gtest/gtest.h>

#include <map>

#include "designer/core/common/ansi_text.h"
#include "designer/core/common/held_flag.h"
#include "designer/core/object_dialogs/grid_info.h"
#include "designer/core/panels/field_lists.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/core/state/ui_helpers.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "engine/zev_objects.h"
#include "engine_forms.h"
#include "linked_engine_api.h"
#include "python_cp932.h"

using namespace rpt::designer;

namespace {

// spsField in memory: rows of (kind digit, name).
class MemorySpread final : public FieldListSpread {
public:
    struct Row {
        std::int32_t kind = 0;
        QString name;
        bool operator==(const Row&) const = default;
        friend void PrintTo(const Row& r, std::ostream* os) { *os << r.kind << " " << r.name.toStdString(); }
    };
    bool visible = true;
    // -1 marks that the list has not been shaped yet, which differs from the 0 columns of an empty
    // page.
    std::int32_t columns = -1;
    std::vector<Row> rows;
    std::int32_t activeColumn = -1, activeRow = -1;
    std::vector<bool> enabledChanges;
    int leftEdits = 0;

    std::int32_t rowCount() const override { return static_cast<std::int32_t>(rows.size()); }
    // Rows count from 1, so row 4 is rows[3]. The icon column and rows outside the list have no
    // text and give nullopt rather than an empty name.
    std::optional<QString> cellText(std::int32_t column, std::int32_t row) const override {
        if (column != kNameColumn || row < 1 || row > rowCount()) return std::nullopt;
        return rows[static_cast<std::size_t>(row - 1)].name;
    }
    void setCellText(std::int32_t column, std::int32_t row, const QString& text) override {
        if (column == kNameColumn && row >= 1 && row <= rowCount()) rows[static_cast<std::size_t>(row - 1)].name = text;
    }
    void setActiveCell(std::int32_t column, std::int32_t row) override {
        activeColumn = column;
        activeRow = row;
    }
    bool panelVisible() const override { return visible; }
    // assign replaces the rows, so names and icons from before are gone and the caller has to fill
    // them again after shaping. A shape of 0 rows empties the list.
    void setShape(std::int32_t c, std::int32_t r) override {
        columns = c;
        rows.assign(static_cast<std::size_t>(r), {});
    }
    void setRowHeight(std::int32_t, std::int32_t twips) override { rowHeight = twips; }
    void setKindIcon(std::int32_t row, std::int32_t kind) override { rows[static_cast<std::size_t>(row - 1)].kind = kind; }
    void setRedraw(bool) override {}
    void setEnabled(bool enabled) override { enabledChanges.push_back(enabled); }
    void leaveEditMode() override { ++leftEdits; }
    std::int32_t rowHeight = 0;
};

// ComboFieldName in memory: a changed selection reports itself as the Qt list does.
class MemoryList final : public ListControl {
public:
    QStringList items;
    std::int32_t index = -1;
    std::function<void()> changed;
    std::int32_t count() const override { return static_cast<std::int32_t>(items.size()); }
    QString itemText(std::int32_t i) const override { return items.value(i); }
    // Drops the selection without calling changed, so refilling the list does not look like a
    // choice by the user.
    void clear() override {
        items.clear();
        index = -1;
    }
    void addItem(const QString& text) override { items << text; }
    std::int32_t listIndex() const override { return index; }
    // An index outside the items becomes -1, and setting the index already held reports nothing.
    // index is stored before changed runs, so a handler that asks listIndex() sees the new choice.
    // Going from an entry to -1 is reported too.
    void setListIndex(std::int32_t i) override {
        const std::int32_t next = i >= 0 && i < count() ? i : -1;
        if (next == index) return;
        index = next;
        if (changed) changed();
    }
    bool editable() const override { return false; }
    void setText(const QString&) override {}
};

// What a field object was made with: the selection reader of the tests hands these back.
struct Made {
    std::int32_t kind = 0;  // engine kind
    std::array<std::int32_t, 4> box{};
    std::int32_t fieldNo = 0, bigType = 0, bigFixed = 0;
    std::int16_t fieldKind = 1;
};

QByteArray engineString(std::int32_t handle, std::int32_t kind) {
    // The zero fill gives the string an end to be found: the text is cut at the first zero byte.
    // The getters receive the handle and no object, so the result belongs to the object currently
    // selected; kinds other than data and grid are read as big objects.
    QByteArray out(8192, '\0');
    if (kind == rpt::model::kKindData2) zevDataGetString(handle, out.data());
    else if (kind == rpt::model::kKindGrid) zevGridGetString(handle, out.data());
    else zevBigGetString(handle, out.data());
    return out.left(out.indexOf('\0'));
}

// The name item of an info string's bytes.
QByteArray firstItem(const QByteArray& info) {
    // A string without a tab consists of the name alone and is returned whole. An empty name gives
    // an empty item, since the tab is then at 0.
    const qsizetype tab = info.indexOf('\t');
    return tab < 0 ? info : info.left(tab);
}

// Joins the real engine to in-memory lists and recording services. A choice in combo runs
// ComboFieldName_Click; the panel services it calls come back here to set the edit state and to
// read the selected object into s. Renames are then checked against the string the engine returns.
class FieldListsOnEngine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(startA4Engine(engine));
        ResetV7Attributes(s);
        s.g_lngEngineHandle = engine.handle();
        // lists does not exist yet; the lambda looks it up when a selection changes, which does
        // not happen before SetUp has built it below.
        combo.changed = [this] { lists->ComboFieldName_Click(); };
        // The fake panel calls the real SetObjectKind, so the edit states the tests expect are
        // computed and not scripted.
        panels.onSetObjectKind = [this](std::int32_t code) { SetObjectKind(s, code); };
        panels.onShowObjectProperties = [this](std::int32_t kind) { readSelection(kind); };
        FieldListServices services;
        services.panels = &panels;
        services.canvas = &canvas;
        services.messages = &ports.messages;
        services.cursor = &ports.cursor;
        services.events = &ports.events;
        services.screen = &ports.screen;
        services.selectDrawTool = [this](std::int32_t code) { log.add("SelectDrawTool", {arg(code)}); };
        services.scrollToPosition = [this](std::int32_t x, std::int32_t y) { log.add("ScrollToPosition", {arg(x), arg(y)}); };
        services.focusCanvas = [this] { log.add("focusCanvas"); };
        services.enableToolbar = [this](bool on) { toolbarEnabled = on; };
        services.nameRowText = [this] { return nameRow; };
        services.setNameRowText = [this](const QString& text) { nameRow = text; };
        lists = std::make_unique<FieldLists>(s, engine, std::move(services));
        lists->attach(&spread, &combo);
    }
    void TearDown() override { engine.release(); }

    void putData(const QString& name, std::int32_t fieldNo, std::array<std::int32_t, 4> box, const QString& rest,
                 std::int16_t fieldKind = 1) {
        // GetDataInfo builds the record from the designer state, so the box, number and kind go
        // there first. They stay there afterwards, which means that putting an object overwrites
        // the current selection values in s.
        s.g_lngSelX = box;
        s.g_lngFieldNo = fieldNo;
        s.g_intFieldKind = fieldKind;
        if (fieldKind == 2) s.g_lngSelectButtonAttr = {12, 13, 14, 12, 11, 1};
        DataInfo r{};
        GetDataInfo(s, r);
        // rest begins with a tab, so name and rest join into one info string: TEXT1 with its rest
        // has the five items TEXT1, #,##0, A+B, Q1 and 1. A failed put returns before the entry in
        // made, and a later made.at for that name would throw.
        ASSERT_EQ(engine.dataPut(r, s.g_udtEffectInfo, name + rest), 0) << name.toStdString();
        made[name] = {rpt::model::kKindData2, box, fieldNo, 0, 0, fieldKind};
    }
    void putGrid(const QString& name, std::int32_t fieldNo, std::array<std::int32_t, 4> box) {
        GridInfo info;
        info.g_strFieldName = name;
        const auto text = MakeDefaultGridInfo(box, s.g_lngTextAttr, info);
        ASSERT_TRUE(text);
        GridValues v{box[0], box[1], box[2], box[3], 0, fieldNo, 128, 0, 0, -1, 120, 100, 0, 0xFFFFFF};
        ASSERT_EQ(engine.gridPut(v, *text), 0);
        made[name] = {rpt::model::kKindGrid, box, fieldNo};
    }
    void putBig(const QString& name, std::int32_t fieldNo, std::int32_t type, std::int32_t fixed, const QString& rest,
                std::array<std::int32_t, 4> box) {
        std::int32_t length = 0;
        ASSERT_EQ(engine.bigPut({box[0], box[1], box[2], box[3]}, fixed, type, length, fieldNo, name + rest), 0);
        // fixed is kept as well as the type, because readSelection copies both into the state and
        // a fixed object may not be renamed.
        made[name] = {rpt::model::kKindBig, box, fieldNo, type, fixed};
    }
    // The page of the tests: every kind of field object, a fixed barcode and a locked field.
    void putPage() {
        // LOCKED is put last but is a data object, so it ends the row list by its field number 7
        // and yet comes third in the drop-down, which lists data before grids and big objects.
        putData(QStringLiteral("TEXT1"), 1, {1000, 1000, 2000, 300}, QStringLiteral("\t#,##0\tA+B\tQ1\t1"));
        putData(QStringLiteral("CHK"), 2, {1000, 1500, 300, 300}, QStringLiteral("\t&\t\t\t"), 2);
        putGrid(QStringLiteral("GRID1"), 3, {1000, 2000, 4000, 1200});
        putBig(QStringLiteral("BAR1"), 4, 11, 0, QStringLiteral("\t3\t0\t1\t\t"), {1000, 3500, 2000, 600});
        putBig(QStringLiteral("IMG1"), 5, 12, 0, QStringLiteral("\t2\t0\tSELECT img"), {1000, 4500, 1000, 1000});
        putBig(QStringLiteral("CHART1"), 6, 13, 0, QStringLiteral("\t1\t0\t\t"), {1000, 6000, 3000, 2000});
        putBig(QStringLiteral("FIXBAR"), 0, 11, 1, QStringLiteral("\t3\t0\t1\t\t"), {5000, 3500, 2000, 600});
        putData(QStringLiteral("LOCKED"), 7, {5000, 1000, 2000, 300}, QStringLiteral("\t\t\t\t0"));
        std::int32_t kind = 0;
        // The rectangle runs from 4900,900 to 7100,1400 and so takes in LOCKED, at 5000,1000 to
        // 7000,1300, and nothing else; the count of 1 confirms it before the selection is locked.
        ASSERT_EQ(engine.objectsSelect(kind, {4900, 900, 2200, 500}), 1);
        ASSERT_EQ(engine.selectObjectsLock(), 0);
        lists->SetFieldNameCombo();
        lists->RefreshFieldList();
    }
    // The selection reader of the tests: the made values and the engine's own info string.
    void readSelection(std::int32_t kind) {
        // The name is the first item of the engine's string and the key into made. at() throws for
        // a name that made does not hold, so after a rename the object needs an entry under its
        // new name before it is read again.
        const QString text = fromCp932(engineString(engine.handle(), kind));
        const QStringList items = text.split(QLatin1Char('\t'));
        const Made& m = made.at(items.value(0));
        s.g_lngSelX = m.box;
        s.g_lngFieldNo = m.fieldNo;
        s.g_lngTextLength = LenAnsi(text);
        if (kind == rpt::model::kKindData2) {
            s.g_intFieldKind = m.fieldKind;
            s.g_strObjectString = items.value(1);
            s.g_strCalcExpression = items.value(2);
            s.g_strQuery = items.value(3);
            s.g_strKeywordFlag = items.value(4);
        } else if (kind == rpt::model::kKindGrid) {
            s.g_strGridInfo = text;
        } else {
            // Big objects are split the same way whatever their type: IMG1's string gives BackMode
            // 2, g_lngImageDpi 0 and the query SELECT img. The whole string goes to both the
            // barcode and the graph info.
            s.g_lngBigType = m.bigType;
            s.g_lngBigFixed = m.bigFixed;
            s.g_strBarcodeInfo = s.g_strGraphInfo = text;
            s.BackMode = items.value(1).toInt();
            s.g_lngImageDpi = items.value(2).toInt();
            s.g_strQuery = items.value(3);
        }
    }
    // A name not in the list gives index -1 and so deselects; choosing the entry already selected
    // reports nothing. With equal names the first one is taken.
    void choose(const QString& name) { combo.setListIndex(static_cast<std::int32_t>(combo.items.indexOf(name))); }
    // Types the name into the name row and leaves it.
    bool typeName(const QString& typed) {
        // Plays entering the row and leaving it: the name before the edit is noted, the edit flag
        // is 0 for not yet committed, and only then does the typed text replace the row. The
        // result is false for a duplicate name; the other refusals in these tests return true.
        s.g_strNameRowBefore = nameRow = s.g_strFieldName;
        s.g_intTextRowEdit = 0;
        s.g_intTextRowFocus = -1;
        nameRow = typed;
        return lists->g_blnfuntxtPropTextLostFocus(0);
    }
    std::vector<MemorySpread::Row> listed() const { return spread.rows; }

    LinkedEngineApi engine;
    DesignerState s;
    CallLog log;
    FakeSidePanelServices panels{log};
    FakeCanvasServices canvas{log};
    FakePorts ports;
    MemorySpread spread;
    MemoryList combo;
    QString nameRow;
    bool toolbarEnabled = true;
    std::map<QString, Made> made;
    // Declared last so that it is destroyed first, while the state, lists and services it points
    // to still exist.
    std::unique_ptr<FieldLists> lists;
};

using Row = MemorySpread::Row;

}  // namespace

// One row per field object in stored field order with its kind's icon, the drop-down in record
// order; the fixed barcode is in neither, the locked field in both.
TEST_F(FieldListsOnEngine, TheListsShowThePagesFieldObjects) {
    putPage();
    EXPECT_EQ(spread.columns, 2);
    // Data objects get icon 1, or 6 for field kind 2; the grid gets 2 and the big types 11, 12 and
    // 13 get 3, 4 and 5. FIXBAR, put with field number 0, has no row.
    EXPECT_EQ(listed(), (std::vector<Row>{{1, QStringLiteral("TEXT1")},
                                          {6, QStringLiteral("CHK")},
                                          {2, QStringLiteral("GRID1")},
                                          {3, QStringLiteral("BAR1")},
                                          {4, QStringLiteral("IMG1")},
                                          {5, QStringLiteral("CHART1")},
                                          {1, QStringLiteral("LOCKED")}}));
    EXPECT_EQ(spread.rowHeight, 300);  // 20 pixels of 15 twips
    EXPECT_EQ(combo.items, (QStringList{QStringLiteral("TEXT1"), QStringLiteral("CHK"), QStringLiteral("LOCKED"),
                                        QStringLiteral("GRID1"), QStringLiteral("BAR1"), QStringLiteral("IMG1"),
                                        QStringLiteral("CHART1")}));
    EXPECT_EQ(combo.index, -1) << "filling the list selects nothing";
    EXPECT_TRUE(ports.messages.shown.empty());

    // After a paste: one field object marks its row, anything else marks none.
    s.g_strFieldName = QStringLiteral("GRID1");
    struct Mark {
        std::int32_t count, kind, row;
    };
    // GRID1 stands in row 3. The last case passes a data kind with that name and still marks row
    // 3: the row is found by name, while count and kind decide whether to look at all.
    for (const Mark& m : {Mark{1, rpt::model::kKindGrid, 3}, Mark{2, rpt::model::kKindGrid, 0},
                          Mark{1, rpt::model::kKindBox, 0}, Mark{1, rpt::model::kKindData2, 3}}) {
        // -1 shows that row 0 was really set, and not just left from before.
        spread.activeRow = -1;
        lists->SelectFieldOfSelection(m.count, m.kind);
        EXPECT_EQ(spread.activeRow, m.row) << m.count << " of kind " << m.kind;
    }

    // A hidden panel keeps its rows; shown again, it catches up.
    spread.visible = false;
    putData(QStringLiteral("LATE"), 8, {8000, 1000, 1000, 300}, QStringLiteral("\t\t\t\t0"));
    // The engine has eight field objects in the list's range now, but the hidden panel is not
    // refilled, so the list stays at seven until the refresh that follows showing it.
    lists->RefreshFieldList();
    EXPECT_EQ(spread.rows.size(), 7u);
    spread.visible = true;
    lists->RefreshFieldList();
    ASSERT_EQ(spread.rows.size(), 8u);
    EXPECT_EQ(spread.rows.back(), (Row{1, QStringLiteral("LATE")}));

    // An empty page: no columns, no rows, an empty drop-down.
    ASSERT_EQ(engine.pageInsert(2), 0);
    ASSERT_EQ(engine.pageChange(2), 0);
    // Page 2 is new and empty. Both lists are refreshed after the page change; 0 columns then
    // tells a cleared list from one left as it was.
    lists->RefreshFieldList();
    lists->SetFieldNameCombo();
    EXPECT_EQ(spread.columns, 0);
    EXPECT_TRUE(spread.rows.empty());
    EXPECT_TRUE(combo.items.isEmpty());
    EXPECT_TRUE(lists->ComboFieldNameItems().isEmpty());
}

// Choosing a name selects its object, reads it and sets the state of its kind; the locked field
// is reported as not found.
TEST_F(FieldListsOnEngine, ChoosingANameSelectsItsObject) {
    putPage();
    struct Case {
        QString name;
        std::int32_t state;
    };
    for (const Case& c : {Case{QStringLiteral("GRID1"), 95}, Case{QStringLiteral("BAR1"), 115},
                          Case{QStringLiteral("IMG1"), 125}, Case{QStringLiteral("CHART1"), 135},
                          Case{QStringLiteral("TEXT1"), 205}, Case{QStringLiteral("CHK"), 205}}) {
        SCOPED_TRACE(c.name.toStdString());
        log.calls.clear();
        // Cleared before the choice, so the expected state has to come from the selected object's
        // kind. TEXT1 and CHK share state 205; their field kind tells them apart.
        s.g_lngEditState = 0;
        choose(c.name);
        EXPECT_EQ(s.g_lngEditState, c.state);
        EXPECT_EQ(s.g_strFieldName, c.name);
        EXPECT_EQ(s.g_lngSelX, made.at(c.name).box);
        EXPECT_TRUE(log.calls.contains(QStringLiteral("ShowObjectProperties(%1)").arg(made.at(c.name).kind)));
        EXPECT_TRUE(log.calls.contains(QStringLiteral("ScrollToPosition(%1, %2)").arg(s.g_lngSelX[0]).arg(s.g_lngSelX[1])));
        EXPECT_TRUE(log.calls.contains(QStringLiteral("RedrawCanvas()")));
        EXPECT_EQ(spread.activeRow, static_cast<std::int32_t>(std::find_if(spread.rows.begin(), spread.rows.end(),
                                                                        [&](const Row& r) { return r.name == c.name; }) -
                                                           spread.rows.begin()) + 1);
        EXPECT_EQ(ports.cursor.current, PointerShape::Default);
        std::int32_t several = 0, before = 0, after = 0;
        const auto& b = made.at(c.name).box;
        // Tests the centre of the box, for GRID1 at 1000 + 4000 / 2 = 3000 and 2000 + 1200 / 2 =
        // 2600; a negative result would mean that the selection is not there.
        EXPECT_GE(engine.cursorCheckSelectObject(b[0] + b[2] / 2, b[1] + b[3] / 2, several, before, after), 0)
            << "the object is the engine's selection";
    }

    log.calls.clear();
    choose(QStringLiteral("LOCKED"));
    // The messages were not cleared in the loop, so exactly one also shows that the six choices
    // before it showed none.
    ASSERT_EQ(ports.messages.shown.size(), 1u);
    EXPECT_EQ(ports.messages.shown[0].text, QStringLiteral("Error ﾌｨｰﾙﾄﾞ LOCKED が見つかりません。"));
    EXPECT_EQ(ports.messages.shown[0].icon, MessageIcon::Critical);
    EXPECT_EQ(ports.messages.shown[0].title, QStringLiteral("TamberReportRev20"));
    EXPECT_FALSE(log.calls.join(QLatin1Char(' ')).contains(QStringLiteral("ShowObjectProperties")));
    EXPECT_EQ(ports.cursor.current, PointerShape::Default);

    // The program's own selection of an entry selects nothing; nor does a read-only form.
    log.calls.clear();
    // MemoryList reports a changed index no matter who set it, so the empty log at the end means
    // that FieldLists itself ignores the choices the program makes.
    lists->SelectFieldNameInCombo(QStringLiteral("GRID1"));
    EXPECT_EQ(combo.itemText(combo.index), QStringLiteral("GRID1"));
    lists->DeselectFieldNameCombo();
    EXPECT_EQ(combo.index, -1);
    s.g_lngReadOnly = 1;
    choose(QStringLiteral("BAR1"));
    lists->spsField_Click(1, 1);
    EXPECT_TRUE(log.calls.isEmpty()) << log.calls.join(QLatin1Char(' ')).toStdString();
}

// A member of a group is selected as the group, read nowhere, and its icon opens no dialog; the
// icon of a lone field opens the dialog of its state.
TEST_F(FieldListsOnEngine, AGroupMemberIsSelectedWithoutItsAttributes) {
    putData(QStringLiteral("G1"), 1, {1000, 1000, 1000, 300}, QStringLiteral("\t\t\t\t0"));
    putData(QStringLiteral("G2"), 2, {1000, 1500, 1000, 300}, QStringLiteral("\t\t\t\t0"));
    putData(QStringLiteral("ALONE"), 3, {6000, 6000, 1000, 300}, QStringLiteral("\t\t\t\t0"));
    std::int32_t kind = 0;
    // The rectangle from 900,900 to 2100,1900 holds G1 and G2, which become one group; ALONE at
    // 6000,6000 stays outside.
    ASSERT_EQ(engine.objectsSelect(kind, {900, 900, 1200, 1000}), 2);
    ASSERT_EQ(engine.objectsGroup(1), 0);
    lists->SetFieldNameCombo();
    lists->RefreshFieldList();
    // A box that fits no object, so any read of the selection's attributes would show as a change.
    s.g_lngSelX = {7, 7, 7, 7};

    lists->spsField_Click(FieldListSpread::kIconColumn, 1);
    EXPECT_EQ(s.g_lngEditState, 15);
    EXPECT_EQ(s.g_lngSelX, (std::array<std::int32_t, 4>{7, 7, 7, 7})) << "the box as it stood";
    EXPECT_FALSE(log.calls.join(QLatin1Char(' ')).contains(QStringLiteral("ShowObjectProperties")));
    EXPECT_FALSE(log.calls.contains(QStringLiteral("ShowPropertyDialog()")));
    EXPECT_EQ(spread.enabledChanges, (std::vector<bool>{false, true}));

    // A group member's name cell does not enter edit mode, nor turns the toolbar off.
    lists->spsField_EditMode(2, 1, 1);
    EXPECT_EQ(spread.leftEdits, 1);
    EXPECT_EQ(s.g_intSpreadNameEdit, 0);
    EXPECT_TRUE(toolbarEnabled);

    lists->spsField_Click(FieldListSpread::kIconColumn, 3);
    EXPECT_EQ(s.g_lngEditState, 205);
    EXPECT_TRUE(log.calls.contains(QStringLiteral("ShowPropertyDialog()")));
}

// The drop-down's key filter: Enter goes to the canvas; blank and punctuation but the underscore
// are dropped; at 30 bytes only Backspace passes; a read-only form lets every key pass.
TEST_F(FieldListsOnEngine, TheDropDownsKeyFilter) {
    const QString thirty = QString(15, QChar(0x3042));  // 15 double-byte characters
    putData(QStringLiteral("SHORT"), 1, {1000, 1000, 1000, 300}, QStringLiteral("\t\t\t\t0"));
    putData(thirty, 2, {1000, 2000, 1000, 300}, QStringLiteral("\t\t\t\t0"));
    lists->SetFieldNameCombo();
    struct Case {
        const char* what;
        QString current;
        std::int32_t key, passes;
    };
    const std::int32_t dbcs = -0x82A0;
    // A result of 0 drops the key. Length is judged by the bytes of the current entry: thirty is
    // full, so even a letter that SHORT accepts is dropped there, but Backspace must pass or a
    // full name could not be shortened.
    for (const Case& c : {Case{"letter", QStringLiteral("SHORT"), 'a', 'a'}, Case{"digit", QStringLiteral("SHORT"), '7', '7'},
                          Case{"underscore", QStringLiteral("SHORT"), '_', '_'},
                          Case{"blank", QStringLiteral("SHORT"), ' ', 0}, Case{"bang", QStringLiteral("SHORT"), '!', 0},
                          Case{"slash", QStringLiteral("SHORT"), '/', 0}, Case{"colon", QStringLiteral("SHORT"), ':', 0},
                          Case{"at", QStringLiteral("SHORT"), '@', 0}, Case{"bracket", QStringLiteral("SHORT"), '[', 0},
                          Case{"caret", QStringLiteral("SHORT"), '^', 0}, Case{"grave", QStringLiteral("SHORT"), '`', 0},
                          Case{"brace", QStringLiteral("SHORT"), '{', 0}, Case{"tilde", QStringLiteral("SHORT"), '~', 0},
                          Case{"double-byte", QStringLiteral("SHORT"), dbcs, dbcs},
                          Case{"letter at 30 bytes", thirty, 'a', 0}, Case{"double-byte at 30", thirty, dbcs, 0},
                          Case{"backspace at 30 bytes", thirty, 8, 8}}) {
        SCOPED_TRACE(c.what);
        {
            // The flag keeps this choice from being handled as a click, which would select the
            // object. The inner block ends the hold before the key is tried.
            const HeldFlag hold(s.g_intComboSuppress);
            combo.setListIndex(static_cast<std::int32_t>(combo.items.indexOf(c.current)));
        }
        EXPECT_EQ(lists->ComboFieldName_KeyPress(c.key), c.passes);
    }
    log.calls.clear();
    EXPECT_EQ(lists->ComboFieldName_KeyPress(13), 0);
    EXPECT_EQ(log.calls, QStringList{QStringLiteral("focusCanvas()")});
    s.g_lngReadOnly = 1;
    EXPECT_EQ(lists->ComboFieldName_KeyPress('!'), '!');
    EXPECT_EQ(lists->ComboFieldName_KeyPress(13), 13);
    // On a read-only form the list answers differently from the drop-down: it drops the key.
    EXPECT_EQ(lists->spsField_KeyPress('a'), 0);
}

// Each kind's rename stores the info string its layout asks for, read back from the engine byte
// for byte; the lists and the globals follow and the form counts as modified.
TEST_F(FieldListsOnEngine, ARenameStoresTheInfoStringOfTheKind) {
    putPage();
    s.g_lngStaticForm = 0;  // a section form: a data field's query is dropped
    struct Case {
        QString from, to, stored;
        std::int32_t kind, lastNameCode;
    };
    const QString tab = QStringLiteral("\t");
    // The stored strings differ by kind: big objects keep their items, TEXT1 loses its query Q1
    // but keeps the empty item in its place, and the grid changes its name alone. The last number
    // is the code handed to StoreLastFieldName: 9 for the grid, the type for big objects, 20 for
    // data.
    for (const Case& c :
         {Case{QStringLiteral("GRID1"), QStringLiteral("表1"), QStringLiteral("表1"), 0, 9},
          Case{QStringLiteral("BAR1"), QStringLiteral("バーコード"), QStringLiteral("バーコード\t3\t0\t1\t\t"), 0, 11},
          Case{QStringLiteral("IMG1"), QStringLiteral("画像"), QStringLiteral("画像\t2\t0\tSELECT img"), 0, 12},
          Case{QStringLiteral("CHART1"), QStringLiteral("グラフ"), QStringLiteral("グラフ\t1\t0\t\t"), 0, 13},
          Case{QStringLiteral("TEXT1"), QStringLiteral("顧客名"), QStringLiteral("顧客名\t#,##0\tA+B\t\t1"), 0, 20},
          Case{QStringLiteral("CHK"), QStringLiteral("ABC"), QStringLiteral("ABC\t&\t\t\t"), 0, 20}}) {
        SCOPED_TRACE(c.from.toStdString());
        choose(c.from);
        const std::int32_t kind = made.at(c.from).kind;
        // The grid keeps every item after its name as it was.
        const QByteArray old = engineString(engine.handle(), kind);
        // For the grid the old string from its first tab on is joined to the new name; the other
        // kinds are compared with the complete string of the case.
        const QByteArray expected =
            kind == rpt::model::kKindGrid ? pythonCp932(c.stored) + old.mid(old.indexOf('\t')) : pythonCp932(c.stored);
        log.calls.clear();
        s.g_lngModified = 0;
        EXPECT_TRUE(typeName(c.to));
        const QByteArray stored = engineString(engine.handle(), kind);
        EXPECT_EQ(stored, expected);
        EXPECT_EQ(s.g_lngTextLength, stored.size());
        EXPECT_EQ(s.g_strFieldName, c.to);
        EXPECT_TRUE(log.calls.contains(QStringLiteral("StoreLastFieldName(%1)").arg(c.lastNameCode)));
        EXPECT_EQ(s.g_lngModified, 1);
        EXPECT_EQ(s.g_intTextRowEdit, -1);
        EXPECT_EQ(s.g_intNameRefused, 0);
        EXPECT_TRUE(combo.items.contains(c.to));
        EXPECT_FALSE(combo.items.contains(c.from));
        EXPECT_TRUE(std::any_of(spread.rows.begin(), spread.rows.end(), [&](const Row& r) { return r.name == c.to; }));
        EXPECT_TRUE(ports.messages.shown.empty());
    }
    EXPECT_EQ(made.at(QStringLiteral("CHK")).fieldKind, 2);
    // CHK was the last case and is still selected. ABC, the & and four tabs make 3 + 1 + 4 = 8
    // bytes.
    EXPECT_EQ(engineString(engine.handle(), rpt::model::kKindData2).size(), 8) << "the select button's five items";
}

// Names that are not applied: the current name, a duplicate, a fixed object, a character without
// a CP932 form, and a name typed while no object is selected.
TEST_F(FieldListsOnEngine, RefusedNamesLeaveTheEngineAlone) {
    putPage();
    choose(QStringLiteral("BAR1"));
    const QByteArray before = engineString(engine.handle(), rpt::model::kKindBig);

    EXPECT_TRUE(typeName(QStringLiteral("  BAR1 ")));
    EXPECT_TRUE(ports.messages.shown.empty());
    EXPECT_EQ(s.g_intNameRefused, -1) << "the next canvas press is ignored";
    EXPECT_EQ(s.g_lngModified, 0);

    s.g_intNameRefused = 0;
    EXPECT_FALSE(typeName(QStringLiteral("TEXT1")));
    ASSERT_EQ(ports.messages.shown.size(), 1u);
    EXPECT_EQ(ports.messages.shown[0].text, QStringLiteral("ﾌｨｰﾙﾄﾞ名称が重複しています。"));
    EXPECT_EQ(ports.messages.shown[0].icon, MessageIcon::None);
    EXPECT_EQ(ports.messages.shown[0].title, QString());
    EXPECT_EQ(nameRow, QStringLiteral("BAR1")) << "the row shows the name it had";
    EXPECT_EQ(s.g_intTextRowEdit, 0) << "the next commit tries again";
    EXPECT_EQ(s.g_intNameRefused, -1);

    ports.messages.shown.clear();
    // The name holds a character that the engine's CP932 string cannot carry. Unlike the duplicate
    // this returns true, though the row goes back to BAR1 as well.
    EXPECT_TRUE(typeName(QStringLiteral("名前\U0001F600")));
    ASSERT_EQ(ports.messages.shown.size(), 1u);
    EXPECT_EQ(ports.messages.shown[0].text, QStringLiteral("ﾌｨｰﾙﾄﾞ名称に使用できない文字が含まれています。"));
    EXPECT_EQ(nameRow, QStringLiteral("BAR1"));
    EXPECT_EQ(engineString(engine.handle(), rpt::model::kKindBig), before);

    // Fixed big objects keep their names, with the kind's message.
    struct Fixed {
        std::int32_t state;
        QString text;
    };
    for (const Fixed& f : {Fixed{115, QStringLiteral("固定バーコードのため、フィールド名称を変更することはできません。")},
                           Fixed{125, QStringLiteral("固定イメージのため、フィールド名称を変更することはできません。")},
                           Fixed{135, QStringLiteral("固定グラフのため、フィールド名称を変更することはできません。")}}) {
        ports.messages.shown.clear();
        // BAR1 stays selected in the engine throughout; only the edit state and the fixed flag are
        // set by hand. The message therefore follows the state, even though the selected object is
        // a barcode in all three cases.
        s.g_lngEditState = f.state;
        s.g_lngBigFixed = 1;
        EXPECT_TRUE(typeName(QStringLiteral("NEWNAME")));
        ASSERT_EQ(ports.messages.shown.size(), 1u);
        EXPECT_EQ(ports.messages.shown[0].text, f.text);
        EXPECT_EQ(ports.messages.shown[0].icon, MessageIcon::Exclamation);
    }
    EXPECT_EQ(engineString(engine.handle(), rpt::model::kKindBig), before);
    EXPECT_EQ(s.g_lngModified, 0);

    // A tool state: no object takes the name, the list keeps its rows.
    ports.messages.shown.clear();
    const auto rows = spread.rows;
    s.g_lngEditState = 200;
    // State 200 has no object behind it, so the name has nowhere to go: the row is put back
    // without a message and the call returns true.
    s.g_strFieldName = QStringLiteral("BAR1");
    EXPECT_TRUE(typeName(QStringLiteral("TYPED")));
    EXPECT_EQ(nameRow, QStringLiteral("BAR1"));
    EXPECT_EQ(spread.rows, rows);
    EXPECT_TRUE(ports.messages.shown.empty());
}

// Typed and pasted names: blanks trimmed, cut to 30 bytes at a character boundary; an empty name
// is allowed; the same name on another page is not a duplicate.
TEST_F(FieldListsOnEngine, TypedNamesAreTrimmedAndCutAtACharacter) {
    putPage();
    const QString fifteen = QString(15, QChar(0x3042));
    struct Case {
        const char* what;
        QString typed, stored;
    };
    QString current = QStringLiteral("TEXT1");
    // 15 double-byte characters fill the 30 bytes exactly, so a trailing A falls off. With A in
    // front, 14 characters reach byte 29 and the fifteenth would span bytes 30 and 31, so 29 bytes
    // are stored. Each case renames the object as the one before it left it.
    for (const Case& c : {Case{"blanks", QStringLiteral("  NAME  "), QStringLiteral("NAME")},
                          Case{"31 bytes, cut after 30", fifteen + QLatin1Char('A'), fifteen},
                          Case{"31 bytes, a character across the 30th", QLatin1Char('A') + fifteen,
                               QLatin1Char('A') + QString(14, QChar(0x3042))},
                          Case{"empty", QStringLiteral("   "), QString()}}) {
        SCOPED_TRACE(c.what);
        choose(current);
        ASSERT_EQ(s.g_lngEditState, 205);
        EXPECT_TRUE(typeName(c.typed));
        EXPECT_EQ(firstItem(engineString(engine.handle(), rpt::model::kKindData2)), pythonCp932(c.stored));
        EXPECT_EQ(s.g_strFieldName, c.stored);
        // The next pass chooses the object by its new name, and readSelection needs to find the
        // box under that name.
        made[c.stored] = made.at(current);
        current = c.stored;
    }
    EXPECT_TRUE(combo.items.contains(QString())) << "an empty name has its entry";

    // Page 2 may hold a name of page 1.
    ASSERT_EQ(engine.pageInsert(2), 0);
    ASSERT_EQ(engine.pageChange(2), 0);
    putData(QStringLiteral("OTHER"), 1, {1000, 1000, 1000, 300}, QStringLiteral("\t\t\t\t0"));
    // Refills the drop-down from page 2, without which OTHER could not be chosen. GRID1 exists on
    // page 1 only, so the duplicate check has to look at the current page alone.
    lists->SetFieldNameCombo();
    choose(QStringLiteral("OTHER"));
    ports.messages.shown.clear();
    EXPECT_TRUE(typeName(QStringLiteral("GRID1")));
    EXPECT_TRUE(ports.messages.shown.empty());
    EXPECT_EQ(firstItem(engineString(engine.handle(), rpt::model::kKindData2)), QByteArray("GRID1"));
}

// A name cell of the list: the toolbar is off while it edits; its leave commits once; a duplicate
// puts the current name back and makes the cell active again.
TEST_F(FieldListsOnEngine, ANameCellEditCommitsWhenItEnds) {
    putPage();
    // The click selects the object before editing begins, so the edit has an object to rename.
    lists->spsField_Click(2, 4);  // BAR1
    ASSERT_EQ(s.g_strFieldName, QStringLiteral("BAR1"));
    lists->spsField_EditMode(2, 4, 1);
    EXPECT_FALSE(toolbarEnabled);
    EXPECT_EQ(s.g_intSpreadNameEdit, -1);
    // Changing the cell while the edit is open plays the typing; mode 1 opened the edit, and mode
    // 0 ends it and commits.
    spread.setCellText(2, 4, QStringLiteral("CODE"));
    s.g_lngModified = 0;
    lists->spsField_EditMode(2, 4, 0);
    EXPECT_TRUE(toolbarEnabled);
    EXPECT_EQ(s.g_intSpreadNameEdit, 0);
    EXPECT_EQ(firstItem(engineString(engine.handle(), rpt::model::kKindBig)), QByteArray("CODE"));
    EXPECT_EQ(s.g_lngModified, 1);
    EXPECT_EQ(spread.rows[3].name, QStringLiteral("CODE"));
    // The canvas press after it finds nothing to commit.
    EXPECT_EQ(s.g_intNameRefused, 0);

    made[QStringLiteral("CODE")] = made.at(QStringLiteral("BAR1"));
    const int pumped = ports.events.count;
    lists->spsField_EditMode(2, 4, 1);
    spread.setCellText(2, 4, QStringLiteral("GRID1"));
    // Commits while the cell is still in edit mode. Here the name cell, not the property row, has
    // to get CODE back, and the result false tells the caller that the edit was not accepted.
    EXPECT_FALSE(lists->CommitFieldSpreadEdit());
    EXPECT_EQ(spread.rows[3].name, QStringLiteral("CODE"));
    EXPECT_EQ(spread.activeColumn, 2);
    EXPECT_EQ(spread.activeRow, 4);
    EXPECT_EQ(ports.messages.shown.back().text, QStringLiteral("ﾌｨｰﾙﾄﾞ名称が重複しています。"));
    EXPECT_EQ(ports.events.count, pumped + 1) << "the message is let go before the cell is active again";
}

// The engine refusing the new string: the old name stays everywhere and the user is told.
TEST(FieldListsOnFakeEngine, ARenameTheEngineRefusesKeepsTheOldName) {
    FakeEngineApi engine;
    engine.scriptFieldNames({QStringLiteral("BAR1"), QStringLiteral("TEXT1")});
    engine.scriptResult("zevBigChangeInfo2", -1);
    DesignerState s;
    RecordingMessages messages;
    FieldListServices services;
    services.messages = &messages;
    QString row = QStringLiteral("NEW");
    services.nameRowText = [&] { return row; };
    services.setNameRowText = [&](const QString& text) { row = text; };
    FieldLists lists(s, engine, services);
    MemoryList combo;
    lists.attach(nullptr, &combo);
    lists.SetFieldNameCombo();
    // State 115 and type 11 describe a selected barcode by hand, since nothing was selected
    // through the fake engine. g_strBarcodeInfo is the string the rename starts from.
    s.g_lngEditState = 115;
    s.g_lngBigType = 11;
    s.g_strFieldName = s.g_strNameRowBefore = QStringLiteral("BAR1");
    s.g_strBarcodeInfo = QStringLiteral("BAR1\t3\t0\t1\t\t");
    s.g_intTextRowEdit = 0;
    EXPECT_TRUE(lists.g_blnfuntxtPropTextLostFocus(0));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("ﾌｨｰﾙﾄﾞ名称の変更に失敗しました。"));
    EXPECT_EQ(s.g_strFieldName, QStringLiteral("BAR1"));
    // The old string remains because the new name must not reach the state unless the engine has
    // accepted it; otherwise state, drop-down and engine would disagree.
    EXPECT_EQ(s.g_strBarcodeInfo, QStringLiteral("BAR1\t3\t0\t1\t\t"));
    EXPECT_EQ(row, QStringLiteral("BAR1"));
    EXPECT_EQ(s.g_intNameRefused, -1);
    EXPECT_EQ(s.g_lngModified, 0);
    EXPECT_EQ(combo.items, (QStringList{QStringLiteral("BAR1"), QStringLiteral("TEXT1")}));
}
