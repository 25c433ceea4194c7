// The settings store on a store in memory: the key table, single accesses, the whole load with its
// range checks and early ends, the save's placement rules, the global defaults.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <set>

#include "designer/core/common/ansi_text.h"
#include "designer/core/shell/global_defaults.h"
#include "designer/core/shell/settings_store.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;

namespace {

// Stands in for the main window with plain fields. A load moves the window through the setters and
// a save reads it through the getters, so a test sets the fields before a save and reads them
// after a load.
class FakeWindow final : public MainWindowGeometry {
public:
    WindowPlacement placement() const override { return place; }
    void setPlacement(const WindowPlacement& p) override {
        place = p;
        // Counts the calls, so a load that leaves the window alone differs from one that sets the
        // same placement again.
        ++placed;
    }
    std::int32_t canvasFrameWidth() const override { return frameWidth; }
    void setCanvasFrameWidth(std::int32_t w) override { frameWidth = w; }
    std::int32_t canvasFrameHeight() const override { return frameHeight; }
    std::int32_t pagePanelHeight() const override { return pageHeight; }
    void setPagePanelHeight(std::int32_t h) override { pageHeight = h; }
    bool pagePanelVisible() const override { return pageVisible; }
    bool propertyPanelVisible() const override { return propVisible; }

    WindowPlacement place{100, 100, 12000, 8000};
    int placed = 0;
    // The canvas frame's height has no setter: it is the fixed base of the page panel's ratio, so
    // with 7000 a panel of 3500 is 50 percent.
    std::int32_t frameWidth = 9000, frameHeight = 7000, pageHeight = 2000;
    bool pageVisible = true, propVisible = true;
};

// Everything a load or save reaches, with the defaults given.
struct Harness {
    // The services point at members of this same object, so they must not outlive it, and a copied
    // harness would still point into the original. The defaults are set while the store is empty.
    Harness() : panels(log) {
        services = {&store, &panels, &ports.messages, &ports.printer, &ports.screen, &window, &tools};
        InitGlobalDefaults(s, {&store, &panels, &ports.printer, QStringLiteral("/opt/rpt"), QString(), QString()});
        // This snapshot is taken before a test stores a key, so a check can compare a loaded field
        // with its default without repeating the value.
        defaults = s;
    }
    // Writes straight into the map, past the code under test, and into the start-up section. Keys
    // of other sections have to be set through store.values.
    void put(const QString& key, const QString& value) { store.values[{kSectionStartup, key}] = value; }
    // A missing key comes back as a text of its own, so a comparison fails with a readable message
    // and no empty optional is opened.
    QString saved(const char* key, const QString& section = kSectionStartup) const {
        return store.read(section, QString::fromLatin1(key)).value_or(QStringLiteral("(missing)"));
    }
    std::set<QString> savedKeys() const {
        std::set<QString> keys;
        for (const auto& [where, value] : store.values)
            if (where.first == kSectionStartup) keys.insert(where.second);
        return keys;
    }

    FakePorts ports;
    MemorySettings store;
    // Must stay declared before the panels: members are built in declaration order, and the
    // panels' constructor is handed this log.
    CallLog log;
    FakeSidePanelServices panels;
    FakeWindow window;
    ToolRegistry tools;
    SettingsServices services;
    DesignerState s, defaults;
};

// Gives every test a harness of its own. The tests that run through a table of cases build a
// further one per case, so that stored keys and logged calls don't carry over.
class SettingsStore : public ::testing::Test, public Harness {};

}  // namespace

TEST_F(SettingsStore, TheKeyTableRunsInRowOrderWithEveryKeyOnce) {
    int row = 0;
    std::set<QString> keys;
    for (const SettingKey& k : settingKeys()) {
        // Equal numbers pass, as several keys may share a row; only a step backwards fails.
        EXPECT_GE(k.row, row) << k.key;
        row = k.row;
        // An entry may have an empty key. Such entries are left out of the uniqueness check, as
        // two of them would otherwise count as duplicates.
        if (*k.key) {
            EXPECT_TRUE(keys.insert(QString::fromLatin1(k.key)).second) << k.key;
        }
        if (k.type == SettingType::Int) {
            // A minimum above the maximum marks an integer without a range check. For the others
            // the default must lie within the range, or a rejected value would fall back to one
            // that is itself out of range.
            EXPECT_TRUE(k.min > k.max || (k.defaultValue >= k.min && k.defaultValue <= k.max)) << k.key;
        }
    }
    // As the rows never step back, the last one seen is also the highest. A key added in a new row
    // at the end has to change this number.
    EXPECT_EQ(row, 114);
}

TEST_F(SettingsStore, SingleAccessesReadTextsAndLeaveTheValueOnFailure) {
    std::int32_t v = 7;
    // With 0 as the second argument the access reads. The result -1 means that there is no such
    // key, and the variable keeps the 7 it came with.
    EXPECT_EQ(AccessSettingInt(store, 0, QStringLiteral("Missing"), v), -1);
    EXPECT_EQ(v, 7);
    put(QStringLiteral("Letters"), QStringLiteral("abc"));
    EXPECT_EQ(AccessSettingInt(store, 0, QStringLiteral("Letters"), v), 0);  // kept, yet 0
    EXPECT_EQ(v, 7);
    // The lowest 32-bit value has no positive counterpart: a parser that first builds 2147483648
    // in 32 bits and then negates it would overflow.
    put(QStringLiteral("Number"), QStringLiteral("-2147483648"));
    EXPECT_EQ(AccessSettingInt(store, 0, QStringLiteral("Number"), v), 0);
    EXPECT_EQ(v, std::numeric_limits<std::int32_t>::min());
    QString text = QStringLiteral("kept");
    // The stored word ERROR counts as a missing key, so the result is -1 and the text stays as it
    // was.
    put(QStringLiteral("Text"), QStringLiteral("ERROR"));
    EXPECT_EQ(AccessSettingStr(store, 0, QStringLiteral("Text"), text), -1);
    EXPECT_EQ(text, QStringLiteral("kept"));
    // A number is an optional minus and ASCII digits that fit into 32 bits. Blanks, a plus sign, a
    // decimal point, an empty text, a lone minus and a full-width digit give no value.
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    } numbers[] = {{"12", 12}, {"-0", 0}, {"2147483647", 2147483647}, {"2147483648", std::nullopt},
                   {" 1", std::nullopt}, {"+1", std::nullopt}, {"1.5", std::nullopt}, {"", std::nullopt},
                   {"１", std::nullopt}, {"-", std::nullopt}};
    // The texts have to be decoded as UTF-8: read as Latin-1, the full-width digit would become
    // three unrelated characters and no longer test what it is there for.
    for (const Case& c : numbers) EXPECT_EQ(parseSettingInt(QString::fromUtf8(c.text)), c.value) << c.text;
    std::int32_t startUp = 0;
    store.values[{kSectionInit, QStringLiteral("StartUp")}] = QStringLiteral("1");
    EXPECT_EQ(AccessInitSettingInt(store, 0, QStringLiteral("StartUp"), startUp), 0);
    EXPECT_EQ(startUp, 1);
}

TEST_F(SettingsStore, LoadEdgeCases) {
    // The steps are plain function pointers, so their lambdas can capture nothing and a case can
    // work only on the harness it is given.
    struct Case {
        const char* what;
        void (*arrange)(Harness&);
        void (*check)(Harness&);
    } cases[] = {
        {"first start: defaults stay, no placement, ratios and tool untouched", [](Harness&) {},
         [](Harness& t) {
             EXPECT_EQ(t.s.g_lngScaleIndex, 5);
             EXPECT_EQ(t.s.g_lngPaperAttr.DrawWidth, 16270);
             EXPECT_EQ(t.window.placed, 0);
             EXPECT_EQ(t.window.frameWidth, 9000);
             EXPECT_EQ(t.tools.tool(QStringLiteral("ID_PrintMode")).state, 0);
             // The log also holds the calls made while the harness set the defaults. The next case
             // finds no SetPageExtent at all, so the one counted here comes from the load.
             EXPECT_EQ(t.log.calls.filter(QStringLiteral("SetPageExtent")).size(), 1);
         }},
        {"Install 1 ends the load after row 89",
         [](Harness& t) {
             // ImageDir and PictureSize are read before the early end and take effect. The other
             // stored keys come after it; StaticForm 0, for example, must leave the default 1 in
             // place.
             t.put(QStringLiteral("Install"), QStringLiteral("1"));
             t.put(QStringLiteral("PictureSize"), QStringLiteral("3"));
             t.put(QStringLiteral("ImageDir"), QStringLiteral("/images"));
             t.put(QStringLiteral("PartsDir"), QStringLiteral("/parts"));
             t.put(QStringLiteral("LabelNo0"), QStringLiteral("5"));
             t.put(QStringLiteral("DispFormWizard"), QStringLiteral("0"));
             t.put(QStringLiteral("StaticForm"), QStringLiteral("0"));
             t.put(QStringLiteral("gLineWidth"), QStringLiteral("9"));
         },
         [](Harness& t) {
             EXPECT_EQ(t.s.ImageDir, QStringLiteral("/images"));
             EXPECT_EQ(t.s.PartsDir, t.defaults.PartsDir);
             EXPECT_EQ(t.s.g_lngStaticForm, 1);
             EXPECT_EQ(t.s.DispFormWizard, -1);
             EXPECT_EQ(t.s.LabelNo0, 1);
             EXPECT_EQ(t.s.gLineWidth, 1);
             EXPECT_EQ(t.s.PictureSize, 3);
             // The early end also skips the work that follows the reading: a full load sets the
             // page extent once.
             EXPECT_TRUE(t.log.calls.filter(QStringLiteral("SetPageExtent")).isEmpty());
         }},
        {"letters in an integer key and ERROR in a string key",
         [](Harness& t) {
             t.put(QStringLiteral("ScaleIndex"), QStringLiteral("abc"));
             t.put(QStringLiteral("PartsDir"), QStringLiteral("ERROR"));
         },
         [](Harness& t) {
             EXPECT_EQ(t.s.g_lngScaleIndex, 5);
             EXPECT_EQ(t.s.PartsDir, QString());
         }},
        {"NFreeSizeCount 3: three names and 24 values",
         [](Harness& t) {
             t.put(QStringLiteral("NFreeSizeCount"), QStringLiteral("3"));
             // Four sizes are stored with a count of 3, so the fourth shows that the count ends
             // the reading and not the first absent key.
             for (int n = 0; n < 4; ++n) {
                 t.put(QStringLiteral("NFreeSizeName%1").arg(n), QStringLiteral("size %1").arg(n));
                 // The key joins the size's number and the value's index without a separator: size
                 // 2, index 7 is NFreeSize27 and holds 27. The index is a single digit, so
                 // NFreeSize297 can only be size 29, index 7.
                 for (int i = 0; i < 8; ++i) t.put(QStringLiteral("NFreeSize%1%2").arg(n).arg(i), QString::number(n * 10 + i));
             }
         },
         [](Harness& t) {
             EXPECT_EQ(t.s.NFreeSizeCount, 3);
             EXPECT_EQ(t.s.NFreeSizeName[2], QStringLiteral("size 2"));
             EXPECT_EQ(t.s.NFreeSizeName[3], QString());
             EXPECT_EQ(t.s.NFreeSize[2][7], 27);
             EXPECT_EQ(t.s.NFreeSize[3][0], 0);
         }},
        {"NFreeSizeCount 31 is brought to 30: the stored sizes are read and saved again",
         [](Harness& t) {
             t.put(QStringLiteral("NFreeSizeCount"), QStringLiteral("31"));
             t.put(QStringLiteral("NFreeSizeName0"), QStringLiteral("size 0"));
             t.put(QStringLiteral("NFreeSizeName29"), QStringLiteral("size 29"));
             t.put(QStringLiteral("NFreeSize297"), QStringLiteral("297"));
         },
         [](Harness& t) {
             EXPECT_EQ(t.s.NFreeSizeCount, 30);
             EXPECT_EQ(t.s.NFreeSizeName[0], QStringLiteral("size 0"));
             EXPECT_EQ(t.s.NFreeSize[29][7], 297);
             // A failed assertion returns from this lambda alone; the loop over the cases goes on
             // with the next one.
             ASSERT_TRUE(SaveAllSettings(t.s, t.services));
             EXPECT_EQ(t.saved("NFreeSizeName0"), QStringLiteral("size 0"));
             EXPECT_EQ(t.saved("NFreeSizeName29"), QStringLiteral("size 29"));
             EXPECT_EQ(t.saved("NFreeSize297"), QStringLiteral("297"));
         }},
        {"NFreeSizeCount -1 is brought to 0",
         [](Harness& t) { t.put(QStringLiteral("NFreeSizeCount"), QStringLiteral("-1")); },
         [](Harness& t) { EXPECT_EQ(t.s.NFreeSizeCount, 0); }},
        {"a 20000-wide window at left 5000 on a 19200-wide screen",
         [](Harness& t) {
             t.ports.screen.screen = {19200, 12000, 15, 15};
             t.put(QStringLiteral("FormLeft"), QStringLiteral("5000"));
             t.put(QStringLiteral("FormTop"), QStringLiteral("100"));
             t.put(QStringLiteral("FormWidth"), QStringLiteral("20000"));
             t.put(QStringLiteral("FormHeight"), QStringLiteral("9000"));
             t.put(QStringLiteral("PanelMainWidthRatio"), QStringLiteral("50"));
             t.put(QStringLiteral("PrintMode"), QStringLiteral("1"));
         },
         [](Harness& t) {
             // The width is cut from 20000 to the screen's 19200. At left 5000 the right edge
             // would then lie at 24200, so the window moves to 0. Top 100 plus height 9000 fits
             // into 12000 and stays.
             EXPECT_EQ(t.window.place, (WindowPlacement{0, 100, 19200, 9000}));
             // The ratio applies to the width after the cut: 50 percent of 19200 is 9600, while
             // the stored 20000 would give 10000.
             EXPECT_EQ(t.window.frameWidth, 9600);
             // No page height ratio is stored here, so the 33 is the default: 7000 * 33 / 100 =
             // 2310.
             EXPECT_EQ(t.window.pageHeight, 7000 * 33 / 100);
             EXPECT_EQ(t.tools.tool(QStringLiteral("ID_PrintMode")).state, 1);
         }},
        {"kinsoku texts are cut on a character boundary, a bad work-file base falls back",
         [](Harness& t) {
             // A kana takes two bytes in the ANSI code page, so 31 of them fill 62 bytes. With
             // "abc" that makes 65, and the load keeps 64, which drops the "c".
             t.put(QStringLiteral("KinsokuCharTail"), QString(31, QChar(0x3042)) + QStringLiteral("abc"));
             // The single-byte "a" puts the kana on odd offsets. The text ends after 95 of them, 1
             // + 95 * 2 = 191 bytes; one more would make 193, and half a character is never kept.
             t.put(QStringLiteral("KinsokuCharHead"), QStringLiteral("a") + QString(100, QChar(0x3042)));
             t.put(QStringLiteral("TmpFileNoExtention"), QStringLiteral("../x"));
         },
         [](Harness& t) {
             EXPECT_EQ(t.s.KinsokuCharTail, QString(31, QChar(0x3042)) + QStringLiteral("ab"));
             EXPECT_EQ(LenAnsi(t.s.KinsokuCharHead), 191);
             EXPECT_EQ(t.s.g_strTmpFileNoExtention, QStringLiteral("$TBRTMP$"));
         }},
        {"no printer although the settings ask for its resolution",
         [](Harness& t) {
             t.put(QStringLiteral("UseDefaultPrinter"), QStringLiteral("1"));
             t.put(QStringLiteral("PrinterDpi"), QStringLiteral("600"));
         },
         [](Harness& t) {
             // The count has to be asserted first, as the next lines index the first message.
             ASSERT_EQ(t.ports.messages.shown.size(), 1u);
             EXPECT_EQ(t.ports.messages.shown[0].text, QStringLiteral("標準プリンタの設定を行なって下さい。"));
             EXPECT_EQ(t.ports.messages.shown[0].icon, MessageIcon::Exclamation);
             EXPECT_EQ(t.s.PrinterDpi, 300);
             EXPECT_EQ(t.s.UseDefaultPrinter, 0);
         }},
        {"a 600-dpi printer", [](Harness& t) {
             PrinterInfo p;
             // An inch has 1440 twips, so 1440 / 2.4 = 600 dpi. The printer is set after the
             // harness has filled the defaults without one, so the 600 can only come from the
             // load.
             p.twipsPerPixelX = 2.4;
             t.ports.printer.info = p;
             t.put(QStringLiteral("UsePrinterDriver"), QStringLiteral("1"));
         },
         [](Harness& t) { EXPECT_EQ(t.s.PrinterDpi, 600); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness t;
        c.arrange(t);
        LoadAllSettings(t.s, t.services);
        c.check(t);
    }
}

TEST_F(SettingsStore, EveryCheckedKeyOutsideItsRangeKeepsItsDefaultOrIsClamped) {
    int checked = 0;
    for (const SettingKey& row : settingKeys()) {
        if (row.type != SettingType::Int || row.min > row.max) continue;
        // The step past the end is taken in 64 bits, since a range that reaches the smallest or
        // largest 32-bit value would overflow.
        for (std::int64_t outside : {std::int64_t(row.min) - 1, std::int64_t(row.max) + 1}) {
            SCOPED_TRACE(std::string(row.key) + " = " + std::to_string(outside));
            Harness t;
            t.put(QString::fromLatin1(row.key), QString::number(outside));
            LoadAllSettings(t.s, t.services);
            const std::int32_t nearestEnd = outside < row.min ? row.min : row.max;
            // intRef finds the row's field in whichever state it is given, so one row serves for
            // the loaded and the default value. A clamped row such as NFreeSizeCount turns 31 into
            // 30 and -1 into 0; the others fall back to the default.
            EXPECT_EQ(row.intRef(t.s), row.clamped ? nearestEnd : row.intRef(t.defaults));
        }
        Harness t;
        // The upper end itself belongs to the range and must be taken as stored.
        t.put(QString::fromLatin1(row.key), QString::number(row.max));
        LoadAllSettings(t.s, t.services);
        EXPECT_EQ(row.intRef(t.s), row.max) << row.key;
        ++checked;
    }
    // Keeps the test from passing on an empty loop, should the table lose its ranges or the filter
    // above skip too much.
    EXPECT_GE(checked, 30);
}

TEST_F(SettingsStore, SaveRewritesTheSectionWithThePlacementRules) {
    store.values[{kSectionStartup, QStringLiteral("Obsolete")}] = QStringLiteral("1");
    store.values[{kSectionInit, QStringLiteral("StartUp")}] = QStringLiteral("0");
    // The save takes WorkDirectory and TmpFileNoExtention from these two pending fields.
    s.g_strPendingWorkDirectory = QStringLiteral("/new/work");
    s.g_strPendingTmpFileName = QStringLiteral("WORK");
    s.NFreeSizeCount = 2;
    window.place = {0, 0, 9000, 7000};  // too narrow: no placement keys
    // The ratios are saved even when the placement is not: 7200 of the window's 9000 is 80
    // percent, and 3500 of the frame's 7000 is 50.
    window.frameWidth = 7200;
    window.pageHeight = 3500;
    ASSERT_TRUE(SaveAllSettings(s, services));
    const std::set<QString> keys = savedKeys();
    EXPECT_TRUE(keys.count(QStringLiteral("Obsolete")));  // unknown to the designer: kept
    EXPECT_FALSE(keys.count(QStringLiteral("FormLeft")));
    EXPECT_EQ(saved("PanelMainWidthRatio"), QStringLiteral("80"));
    EXPECT_EQ(saved("PanelPageHeightRatio"), QStringLiteral("50"));
    // A stored 1 would make the next load stop after row 89.
    EXPECT_EQ(saved("Install"), QStringLiteral("2"));
    EXPECT_EQ(saved("WorkDirectory"), QStringLiteral("/new/work"));
    EXPECT_EQ(saved("TmpFileNoExtention"), QStringLiteral("WORK"));
    // With two sizes the last key is size 1, index 7; NFreeSize20 would be the first key of a
    // third size.
    EXPECT_TRUE(keys.count(QStringLiteral("NFreeSize17")));
    EXPECT_FALSE(keys.count(QStringLiteral("NFreeSize20")));
    // The start-up flag lies in another section, which the save must leave alone.
    EXPECT_EQ(saved("StartUp", kSectionInit), QStringLiteral("0"));

    window.place = {0, 0, 10001, 6001};
    window.pageVisible = false;  // the ratio in memory stays
    ASSERT_TRUE(SaveAllSettings(s, services));
    EXPECT_EQ(saved("FormWidth"), QStringLiteral("10001"));
    EXPECT_EQ(saved("PanelPageHeightRatio"), QStringLiteral("50"));
}

TEST_F(SettingsStore, InstallFolderDropsOneTrailingSeparator) {
    struct Case {
        // No value stands for a store without the key, which differs from a stored ERROR although
        // both lead to the fallback folder.
        std::optional<QString> stored;
        QString expected;
    } cases[] = {
        {std::nullopt, QStringLiteral("/usr/lib/rpt")},
        {QStringLiteral("ERROR"), QStringLiteral("/usr/lib/rpt")},
        {QStringLiteral("/opt/rpt"), QStringLiteral("/opt/rpt")},
        {QStringLiteral("/opt/rpt/"), QStringLiteral("/opt/rpt")},
        {QStringLiteral("/opt/rpt//"), QStringLiteral("/opt/rpt/")},
        {QStringLiteral("C:\\rpt\\\\"), QStringLiteral("C:\\rpt\\")},
    };
    for (const Case& c : cases) {
        MemorySettings m;
        if (c.stored) m.values[{kSectionInstallDir, QStringLiteral("INSTALLDIR")}] = *c.stored;
        // The second argument is the fallback. One slash or backslash is dropped at the end and no
        // more, so a doubled separator leaves one behind.
        EXPECT_EQ(GetInstallDir(m, QStringLiteral("/usr/lib/rpt")), c.expected);
    }
}

// Looks at the state as the harness's constructor left it, with an empty store, no printer and no
// load, so the expected values come from InitGlobalDefaults alone.
TEST_F(SettingsStore, GlobalDefaults) {
    EXPECT_EQ(s.g_lngPaperAttr.PaperSize, 5);
    EXPECT_EQ(s.g_lngPaperAttr.PaperOrient, 2);
    EXPECT_EQ(s.g_lngPaperAttr.DrawWidth, 16270);
    EXPECT_EQ(s.g_lngPaperAttr.DrawHeight, 11338);
    EXPECT_EQ(s.g_lngPaperAttr.DrawMarginX, 283);
    // A4 (code 5): portrait 10753 x 15685, landscape swapped, margins 576; code 1 22659 x 32522.
    EXPECT_EQ(s.PrintAreaSize[4][0][0], 10753);
    // The indexes are the paper code less one, then 0 for the width or 1 for the height, then 0
    // for portrait or 1 for landscape.
    EXPECT_EQ(s.PrintAreaSize[4][1][0], 15685);
    EXPECT_EQ(s.PrintAreaSize[4][0][1], 15685);
    EXPECT_EQ(s.PrintAreaSize[4][1][1], 10753);
    EXPECT_EQ(s.PrintAreaMargin[4][1][1], 576);
    EXPECT_EQ(s.PrintAreaSize[0][0][0], 22659);
    EXPECT_EQ(s.PrintAreaSize[0][1][0], 32522);
    // Index 10 is paper code 11, which has no print area of its own and stays zero.
    EXPECT_EQ(s.PrintAreaSize[10][0][0], 0);
    // No printer: 300 and both flags 0, silently.
    EXPECT_EQ(s.PrinterDpi, 300);
    EXPECT_EQ(s.UseDefaultPrinter, 0);
    EXPECT_EQ(s.UsePrinterDriver, 0);
    EXPECT_TRUE(ports.messages.shown.empty());
    // Folders from the installation folder.
    EXPECT_EQ(s.g_strInstallDir, QStringLiteral("/opt/rpt"));
    EXPECT_EQ(s.RootDirectory, QStringLiteral("/opt/rpt/電子帳票"));
    EXPECT_EQ(s.g_strReportListFile, QStringLiteral("/opt/rpt/帳票定義.txt"));
    EXPECT_EQ(s.ImageDir, QStringLiteral("/opt/rpt"));
    EXPECT_EQ(s.g_strTmpFileNoExtention, QStringLiteral("$TBRTMP$"));
    EXPECT_EQ(s.g_lngSurfaceWidth, 8418);
    EXPECT_EQ(s.g_lngSurfaceHeight, 11906);
    EXPECT_EQ(s.g_lngGraphAttr.g_strSeriesName.at(1), QStringLiteral("東京"));
    EXPECT_EQ(s.g_lngGraphAttr.g_lngGraphData.size(), 7u);
    EXPECT_EQ(s.g_lngBarcodeAttr.PDFLevel, 9);
    // Nothing but the setting of the defaults has run on this log, so its first and last entries
    // show where that sequence begins and ends.
    EXPECT_EQ(log.calls.first(), QStringLiteral("SetObjectKind(0)"));
    EXPECT_EQ(log.calls.last(), QStringLiteral("ShowDefaultProperties()"));
    EXPECT_EQ(s.gLineWidth, 1);
    EXPECT_EQ(s.g_lngArrowAttr, (std::array<std::int32_t, 4>{0, 1, 0, 1}));

    // The line-break sets are 137 and 30 bytes in Python's cp932.
    const QString file = testRoot() + QStringLiteral("/kinsoku.txt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The sets go out one per line and are split again at the line break, so neither may contain
    // one. A character that cp932 lacks makes the encoding fail, and the expected counts are then
    // not printed.
    f.write((s.KinsokuCharHead + QLatin1Char('\n') + s.KinsokuCharTail).toUtf8());
    // Has to come before the tool runs: until then the text may still sit in the file's buffer.
    f.close();
    EXPECT_EQ(toolOutput("python3 -c \"import sys; a, b = open(sys.argv[1], encoding='utf-8').read().split('\\n'); "
                         "print(len(a.encode('cp932')), len(b.encode('cp932')))\" '" + file.toStdString() + "'"),
              "137 30\n");

    // With a 600-dpi printer both flags are 1.
    PrinterInfo p;
    p.twipsPerPixelX = 2.4;
    ports.printer.info = p;
    DesignerState withPrinter;
    // Runs without panels, and with a trailing slash on the folder. The slash is dropped before
    // paths are built from it, so the report list gets a single separator.
    InitGlobalDefaults(withPrinter, {&store, nullptr, &ports.printer, QStringLiteral("/opt/rpt/"), QString(), QString()});
    EXPECT_EQ(withPrinter.PrinterDpi, 600);
    EXPECT_EQ(withPrinter.UseDefaultPrinter, 1);
    EXPECT_EQ(withPrinter.g_strInstallDir, QStringLiteral("/opt/rpt"));
    EXPECT_EQ(withPrinter.g_strReportListFile, QStringLiteral("/opt/rpt/帳票定義.txt"));
}

// The work folder: the installation folder when it can be written, else the designer's folder in
// the session's runtime folder, or in the cache folder when there is no runtime folder.
TEST_F(SettingsStore, AnInstallFolderThatCannotBeWrittenPutsTheWorkFilesInAPerUserFolder) {
    const QString cache = testRoot() + QStringLiteral("/cache");
    const QString runtime = testRoot() + QStringLiteral("/runtime");
    const QString missing = testRoot() + QStringLiteral("/not-installed");
    ASSERT_TRUE(QDir().mkpath(runtime));
    // The third case names a runtime folder that does not exist, which counts as having none. In
    // the last one the installation folder can be written and wins over an existing runtime
    // folder.
    const struct {
        QString install, runtime, expected;
    } cases[] = {
        {missing, QString(), cache + QStringLiteral("/TamberReportRev20")},
        {missing, runtime, runtime + QStringLiteral("/TamberReportRev20")},
        {missing, testRoot() + QStringLiteral("/no-session"), cache + QStringLiteral("/TamberReportRev20")},
        {testRoot(), runtime, testRoot()},
    };
    for (const auto& c : cases) {
        DesignerState s;
        const GlobalDefaultsServices services{&store, nullptr, nullptr, c.install, cache, c.runtime};
        InitGlobalDefaults(s, services);
        EXPECT_EQ(s.g_strWorkDirectory, c.expected) << c.install.toStdString() << " " << c.runtime.toStdString();
        // Choosing the folder is not enough: it must exist afterwards. The test itself makes the
        // runtime folder but not the cache folder, so there the parent has to be created as well.
        EXPECT_TRUE(QFileInfo(s.g_strWorkDirectory).isDir());
        // Asked only for the missing installation folder: with a writable one the work folder is
        // the installation folder, not the per-user one.
        if (c.install == missing) { EXPECT_EQ(PerUserWorkFolder(services), c.expected); }
    }
}
