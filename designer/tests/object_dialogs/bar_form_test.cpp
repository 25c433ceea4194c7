// The barcode dialog model on the fake engine: the kind adaptation and the derived widths of the
// size tab, filling from a stored string, the list codes an apply stores, the apply's checks, its
// measurement and the box it gives the object, field names of a barcode turned variable, and a
// replacement the engine refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "designer/core/common/ansi_text.h"
#include "designer/core/common/units.h"
#include "designer/core/object_dialogs/bar_form.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

// Joins a BarForm to a designer state and fakes, as if barcode object 4 of big type 11 were
// selected. Both numbers come back at the end of the zevBigChangeInfo2 call that replaces the
// object.
struct BarFormFixture {
    BarFormFixture() {
        s.g_lngBigType = 11;
        s.g_lngFieldNo = 4;
        // Left, top, width and height in twips. An apply keeps the first two; 3000 and 800 match
        // no box expected after a successful apply, so a box left alone can be told from a
        // replaced one.
        s.g_lngSelX = {1000, 2000, 3000, 800};
        // The width the fake reports for a measurement. It becomes the box side along the bars,
        // whatever positive result the draw call itself returns.
        engine.barcodeWidth = 2400;
    }
    // Scroll values are whole numbers in the unit of their control: 0.01 mm for bar and space
    // widths and the gap, 0.1 mm for the bar length.
    std::int32_t value(BarScroll sc) const { return form.controls().scroll[static_cast<std::size_t>(sc)].value; }
    const BarScrollControl& bar(BarScroll sc) const { return form.controls().scroll[static_cast<std::size_t>(sc)]; }
    // Loads the dialog from the string of `attr` as SetBarFormValues does.
    void open(const BarcodeAttributes& attr, std::int32_t fixed, const QString& name = QStringLiteral("CODE1")) {
        // The flag has to agree in the state, in the source the string is written from and in the
        // source it is read back into.
        s.g_lngBigFixed = fixed;
        const auto text = BarcodeInfoToString(attr, {name, fixed, QString()});
        ASSERT_TRUE(text);
        BarcodeSource source{name, fixed, QString()};
        BarFormValues values;
        // The string is read into the state's own attributes, the same ones an apply changes and
        // the tests inspect afterwards.
        ASSERT_TRUE(LoadBarFormValues(*text, s.g_lngBarcodeAttr, source, values));
        // The loader puts the field name in the source and not in the state, so it is copied over
        // before the form is loaded.
        s.g_strFieldName = source.g_strFieldName;
        form.load(values);
    }

    DesignerState s;
    FakeEngineApi engine;
    FakePorts ports;
    FakeNeighbours n;
    // Collects the names the form reports through its callback when a fixed barcode turns
    // variable.
    QStringList added;
    // Declared last because members are built in order of declaration and this one takes the state
    // and the fakes. Its lambda holds this, so a copied or moved fixture would still add names to
    // the old one.
    BarForm form{s, ObjectDialogContext{engine, ports.ports(), n.neighbours(), [this](const QString& a) { added << a; }}};
};

// What choosing a kind leaves on the size tab.
struct KindCase {
    std::int32_t kind;
    // In 0.01 mm, so 30 is 0.30 mm.
    std::array<std::int32_t, 4> bars, spaces;
    // Whether each of the four bar width controls can be used; the space width controls are
    // checked by value alone.
    std::array<bool, 4> widthsOn;
    bool gapOn;
    std::int32_t gap;
};

}  // namespace

TEST(BarFormKinds, ChoosingALinearKindDerivesItsWidthsAndEnablesItsControls) {
    // The widths follow from a first width of 30. EAN-13 and Code 128 take 2, 3 and 4 times it:
    // 60, 90, 120. Code 39 and ITF have one wide element of 2.5 times, 75, and leave the other two
    // widths at 10, the lower end of the range. Code 39 alone has a gap, 1.5 times the first
    // width: 45.
    const KindCase cases[] = {
        {kBarcodeEan13, {30, 60, 90, 120}, {30, 60, 90, 120}, {true, true, true, true}, false, 0},
        {kBarcodeCode39, {30, 75, 10, 10}, {30, 75, 10, 10}, {true, true, false, false}, true, 45},
        {kBarcodeItf, {30, 75, 10, 10}, {30, 75, 10, 10}, {true, true, false, false}, false, 0},
        {kBarcodeCode128, {30, 60, 90, 120}, {30, 60, 90, 120}, {true, true, true, true}, false, 0},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // A new form for each kind, since widths a kind does not use can keep the values of the
        // kind chosen before.
        BarFormFixture f;
        f.form.clickKind(c.kind);
        for (int i = 0; i < 4; ++i) {
            // The cast relies on the four bar widths, and likewise the four space widths, being
            // consecutive in BarScroll.
            EXPECT_EQ(f.value(static_cast<BarScroll>(kBarWidth0 + i)), c.bars[static_cast<std::size_t>(i)]);
            EXPECT_EQ(f.value(static_cast<BarScroll>(kSpaceWidth0 + i)), c.spaces[static_cast<std::size_t>(i)]);
            EXPECT_EQ(f.bar(static_cast<BarScroll>(kBarWidth0 + i)).enabled, c.widthsOn[static_cast<std::size_t>(i)]);
        }
        EXPECT_EQ(f.bar(kCharGap).enabled, c.gapOn);
        EXPECT_EQ(f.value(kCharGap), c.gap);
        EXPECT_TRUE(f.bar(kBarLength).enabled);
        EXPECT_TRUE(f.form.controls().CheckDigitEnabled);
        EXPECT_TRUE(f.form.controls().tabOn[kBarTabSize]);
        EXPECT_FALSE(f.form.controls().tabOn[kBarTabQr]);
    }
}

TEST(BarFormKinds, FirstWidthsDeriveTheOthersWithHalvesToEvenAndOutOfRangeValuesKept) {
    BarFormFixture f;
    f.form.clickKind(kBarcodeCode39);
    // Code 39 derives the wide bar as 2.5 times and the gap as 1.5 times the first bar. Both
    // products end in a half here, and the half goes to the even neighbour: up to 88, but down to
    // 52.
    ASSERT_TRUE(f.form.changeScroll(kBarWidth0, 35));
    EXPECT_EQ(f.value(kBarWidth1), 88);  // 87.5
    EXPECT_EQ(f.value(kCharGap), 52);    // 52.5
    EXPECT_EQ(f.bar(kBarWidth1).panel, QStringLiteral("0.88ﾐﾘ"));
    EXPECT_EQ(f.bar(kCharGap).panel, QStringLiteral("0.52ﾐﾘ"));
    // The spaces have their own derivation: 33 times 2.5 is 82.5, which goes down to the even 82.
    ASSERT_TRUE(f.form.changeScroll(kSpaceWidth0, 33));
    EXPECT_EQ(f.value(kSpaceWidth1), 82);  // 82.5
    EXPECT_EQ(f.value(kCharGap), 52);      // spaces never touch the gap

    f.form.clickKind(kBarcodeEan13);
    // Twice 260 is 520, already above the limit of 500, so none of the derived widths fits and
    // each keeps its value. They are not cut to 500.
    ASSERT_TRUE(f.form.changeScroll(kBarWidth0, 260));
    EXPECT_EQ(f.value(kBarWidth1), 60);
    EXPECT_EQ(f.value(kBarWidth2), 90);
    EXPECT_EQ(f.value(kBarWidth3), 120);
    // Each width is judged on its own: 260 and 390 fit and are taken, while four times 130 is 520,
    // so the fourth keeps 120.
    ASSERT_TRUE(f.form.changeScroll(kBarWidth0, 130));
    EXPECT_EQ(f.value(kBarWidth1), 260);
    EXPECT_EQ(f.value(kBarWidth2), 390);
    EXPECT_EQ(f.value(kBarWidth3), 120);
    // A later width only shows its value.
    ASSERT_TRUE(f.form.changeScroll(kBarWidth2, 400));
    EXPECT_EQ(f.value(kBarWidth1), 260);
    // A value above the range is refused with false.
    EXPECT_FALSE(f.form.changeScroll(kBarWidth0, 501));
    // The bar length counts tenths of a millimetre, so its panel has one decimal where the widths
    // have two.
    EXPECT_EQ(f.bar(kBarLength).panel, QStringLiteral("3.0ﾐﾘ"));
}

TEST(BarFormKinds, TheCustomerBarcodeTakesItsRangesAndCaptionsAndGivesThemBack) {
    BarFormFixture f;
    f.form.clickKind(kBarcodeCustomer);
    // A reference to the form's own controls, so the checks after the second clickKind see the new
    // state.
    const BarFormControls& c = f.form.controls();
    EXPECT_EQ(c.frameBarWidth, QStringLiteral("ﾛﾝｸﾞﾊﾞｰ/ﾀｲﾐﾝｸﾞﾊﾞｰの長さ"));
    EXPECT_EQ(c.frameSpaceWidth, QStringLiteral("バー/スペースの幅"));
    EXPECT_TRUE(c.frameBarLength.isEmpty());
    EXPECT_TRUE(c.frameCharGap.isEmpty());
    EXPECT_FALSE(f.bar(kBarLength).enabled);
    // The long bar is 3.60 mm and the timing bar a third of it, 1.20 mm; the bar and space widths
    // are 0.60 mm each. The bar width scrolls hold lengths for this kind, which is why the
    // captions change.
    EXPECT_EQ((std::array<std::int32_t, 4>{f.value(kBarWidth0), f.value(kBarWidth1), f.value(kSpaceWidth0),
                                           f.value(kSpaceWidth1)}),
              (std::array<std::int32_t, 4>{360, 120, 60, 60}));
    // The range lies closely around the first value of 360, and the large step shrinks to 1 to
    // suit it.
    EXPECT_EQ(f.bar(kBarWidth0).min, 335);
    EXPECT_EQ(f.bar(kBarWidth0).max, 365);
    EXPECT_EQ(f.bar(kSpaceWidth1).max, 65);
    EXPECT_EQ(f.bar(kBarWidth0).largeChange, 1);
    ASSERT_TRUE(f.form.changeScroll(kBarWidth0, 335));
    // A third of 335 is 111.67, which rounds to 112.
    EXPECT_EQ(f.value(kBarWidth1), 112);
    EXPECT_EQ(f.bar(kBarWidth1).panel, QStringLiteral("1.12ﾐﾘ"));
    // 300 is inside the range of the linear kinds but below this kind's minimum of 335.
    EXPECT_FALSE(f.form.changeScroll(kBarWidth0, 300));

    // Going back must undo the captions, the ranges, the steps and the disabled length, and must
    // start from 30 again and not from the 335 set above.
    f.form.clickKind(kBarcodeEan13);
    EXPECT_EQ(c.frameBarLength, QStringLiteral("ﾊﾞｰの長さ"));
    EXPECT_EQ(c.frameCharGap, QStringLiteral("ｷｬﾗｸﾀ間ｷﾞｬｯﾌﾟ"));
    EXPECT_EQ(c.frameBarWidth, QStringLiteral("ﾊﾞｰの幅(細い順)"));
    EXPECT_EQ(c.frameSpaceWidth, QStringLiteral("ｽﾍﾟｰｽの幅(細い順)"));
    EXPECT_TRUE(f.bar(kBarLength).enabled);
    EXPECT_EQ(f.bar(kBarWidth0).min, 10);
    EXPECT_EQ(f.bar(kSpaceWidth1).max, 500);
    EXPECT_EQ(f.bar(kBarWidth0).largeChange, 10);
    EXPECT_EQ(f.value(kBarWidth0), 30);
    EXPECT_EQ(f.value(kBarWidth3), 120);
}

TEST(BarFormKinds, TwoDimensionalKindsOpenOnlyTheirTabAndHiddenKindsAreNotOffered) {
    BarFormFixture f;
    f.form.clickKind(kBarcodeQr);
    const BarFormControls& c = f.form.controls();
    EXPECT_TRUE(c.tabOn[kBarTabWhole]);
    EXPECT_TRUE(c.tabOn[kBarTabQr]);
    for (int tab : {kBarTabSize, kBarTabMicroQr, kBarTabPdf, kBarTabMicroPdf})
        EXPECT_FALSE(c.tabOn[static_cast<std::size_t>(tab)]) << tab;
    EXPECT_FALSE(c.CheckDigitEnabled);
    // Choosing a kind opens its tab for use but does not switch to it.
    EXPECT_EQ(c.selectedTab, kBarTabWhole);
    // A tab that is off cannot be selected; the call returns false.
    EXPECT_FALSE(f.form.selectTab(kBarTabSize));
    EXPECT_TRUE(f.form.selectTab(kBarTabQr));
    f.form.clickKind(kBarcodeMicroPdf417);
    EXPECT_TRUE(c.tabOn[kBarTabMicroPdf]);
    EXPECT_FALSE(c.tabOn[kBarTabQr]);
    // Clicking a kind the dialog does not offer is ignored, and the former choice stays.
    for (std::int32_t hidden : {6, 10}) {
        f.form.clickKind(hidden);
        EXPECT_EQ(c.OptionBar, kBarcodeMicroPdf417);
    }
}

TEST(BarFormFill, StoredValuesWinOverTheKindsFirstValues) {
    BarFormFixture f;
    BarcodeAttributes a;
    a.Kind = kBarcodeCode39;
    a.Direction = 2;
    a.Length = 120;
    // Values that no derivation would give: from a first bar of 40, Code 39 would derive 100 and a
    // gap of 60, not 90 and 55. If the kind's first values were applied after the stored ones, the
    // checks below would fail.
    a.BarWidth = {40, 90, 33, 44};
    a.SpaceWidth = {35, 80, 10, 10};
    a.CharGap = 55;
    a.CheckDigit = 1;
    a.FixedCode = QStringLiteral("ABC-1");
    f.open(a, 1);
    const BarFormControls& c = f.form.controls();
    EXPECT_EQ(c.OptionShubetu, 1);
    EXPECT_TRUE(c.TextBarcodeEnabled);
    EXPECT_EQ(c.TextBarcode, QStringLiteral("ABC-1"));
    EXPECT_EQ(c.OptionBar, kBarcodeCode39);
    EXPECT_EQ(c.OptionAngle, 2);
    EXPECT_TRUE(c.CheckDigit);
    EXPECT_EQ(f.value(kBarLength), 120);
    EXPECT_EQ(f.bar(kBarLength).panel, QStringLiteral("12.0ﾐﾘ"));
    EXPECT_EQ(f.value(kBarWidth0), 40);
    EXPECT_EQ(f.value(kBarWidth1), 90);
    EXPECT_EQ(f.value(kSpaceWidth1), 80);
    EXPECT_EQ(f.value(kCharGap), 55);
    // The third width is stored as 33, but Code 39 does not use it, so its control stays off.
    EXPECT_FALSE(f.bar(kBarWidth2).enabled);

    // A variable PDF417: the text box off and empty, the lists at the stored codes.
    BarFormFixture g;
    BarcodeAttributes p;
    p.Kind = kBarcodePdf417;
    p.PDFLevel = 9;
    p.PDFCols = 4;
    p.PDFRows = 90;
    p.PDFAspect = 250;
    p.Length = 150;
    g.open(p, 0);
    const BarFormControls& d = g.form.controls();
    EXPECT_EQ(d.OptionShubetu, 0);
    EXPECT_FALSE(d.TextBarcodeEnabled);
    // Level 9 stands for automatic, which is the first entry. The column list starts at 1, so 4 is
    // entry 3; the row list starts at 3, so 90 is entry 87.
    EXPECT_EQ(d.list[kPdfLevelList], 0);
    EXPECT_EQ(d.list[kPdfColumnsList], 3);
    EXPECT_EQ(d.list[kPdfRowsList], 87);
    EXPECT_EQ(g.bar(kPdfAspect).panel, QStringLiteral("250%"));
    // The PDF417 height is filled from the same Length attribute as the linear bar length, also in
    // tenths of a millimetre.
    EXPECT_EQ(g.bar(kPdfHeight).panel, QStringLiteral("15.0ﾐﾘ"));
    EXPECT_TRUE(d.tabOn[kBarTabPdf]);
}

TEST(BarFormApply, ListEntriesStoreTheirCodes) {
    struct Case {
        std::int32_t kind;
        BarList list;
        QString entry;
        // A pointer to member, so one table can check a different attribute in each row.
        std::int32_t BarcodeAttributes::*member;
        std::int32_t stored;
    };
    // The automatic entry has no common code: it is stored as 8 for the masks, 9 for the PDF417
    // level and 0 for the MicroPDF417 size. Numbered entries store their number, and the size 4x44
    // is stored as 34.
    const Case cases[] = {
        {kBarcodeQr, kQrMaskList, QStringLiteral("自動"), &BarcodeAttributes::QRMaskNo, 8},
        {kBarcodeQr, kQrMaskList, QStringLiteral("0"), &BarcodeAttributes::QRMaskNo, 0},
        {kBarcodeQr, kQrVersionList, QStringLiteral("40"), &BarcodeAttributes::QRVersion, 40},
        {kBarcodeMicroQr, kMicroQrMaskList, QStringLiteral("自動"), &BarcodeAttributes::MQRMaskNo, 8},
        {kBarcodePdf417, kPdfLevelList, QStringLiteral("自動"), &BarcodeAttributes::PDFLevel, 9},
        {kBarcodePdf417, kPdfLevelList, QStringLiteral("8"), &BarcodeAttributes::PDFLevel, 8},
        {kBarcodePdf417, kPdfRowsList, QStringLiteral("90"), &BarcodeAttributes::PDFRows, 90},
        {kBarcodePdf417, kPdfColumnsList, QStringLiteral("30"), &BarcodeAttributes::PDFCols, 30},
        {kBarcodeMicroPdf417, kMicroPdfSizeList, QStringLiteral("自動"), &BarcodeAttributes::MPDFSize, 0},
        {kBarcodeMicroPdf417, kMicroPdfSizeList, QStringLiteral("4x44"), &BarcodeAttributes::MPDFSize, 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        BarFormFixture f;
        BarcodeAttributes a;
        a.Kind = c.kind;
        f.open(a, 0);
        // The entry is looked up by its text, so the table does not depend on list positions; a
        // missing entry gives -1 and stops the case.
        const auto index = BarListEntries(c.list).indexOf(c.entry);
        ASSERT_GE(index, 0);
        ASSERT_TRUE(f.form.selectList(c.list, static_cast<std::int32_t>(index)));
        ASSERT_TRUE(f.form.ApplyBarcodeProps());
        EXPECT_EQ(f.s.g_lngBarcodeAttr.*c.member, c.stored);
    }
}

TEST(BarFormApply, AVariableBarcodeIsMeasuredWithItsSampleAndTheObjectReplaced) {
    BarFormFixture f;
    BarcodeAttributes a;
    a.Kind = kBarcodeCode39;
    a.Length = 100;
    f.open(a, 0, QStringLiteral("CODE7"));
    // Chosen afresh: the kind's first widths and gap; the hidden third and fourth widths keep theirs.
    f.form.clickKind(kBarcodeEan13);
    f.form.clickKind(kBarcodeCode39);
    // A positive result just means that the measurement worked. The new width is the 2400 the fake
    // reports, not this 700.
    f.engine.scriptResult("zevDrawBarcode", 700);
    ASSERT_TRUE(f.form.ApplyBarcodeProps());

    const auto* measure = f.engine.firstCall("zevDrawBarcode");
    ASSERT_NE(measure, nullptr);
    // x, y, height (0.01 mm), gap, kind, check digit, direction, draw flag 0.
    EXPECT_EQ(measure->numbers, (std::vector<std::int32_t>{f.engine.handle(), 0, 0, 1000, 45, 3, 0, 0, 0}));
    // 90 and 120 are left over from the EAN-13 click; Code 39 does not replace them.
    EXPECT_EQ(measure->bytes[0], QByteArray("30,75,90,120,30,75,90,120"));
    // A variable barcode has no data of its own yet, so sample data is measured in its place.
    EXPECT_EQ(measure->bytes[1], QByteArray("BARCODE39"));

    const auto* change = f.engine.firstCall("zevBigChangeInfo2");
    ASSERT_NE(change, nullptr);
    // Built from the attributes as the apply left them, so the bytes sent must agree with the
    // state.
    const QByteArray expected =
        toCp932Lossless(*BarcodeInfoToString(f.s.g_lngBarcodeAttr, {QStringLiteral("CODE7"), 0, QString()})).value();
    EXPECT_EQ(change->bytes[0], expected);
    // 1000 hundredths are 10 mm, which is 566.9 twips, rounded to 567.
    const std::int32_t across = static_cast<std::int32_t>(std::lround(HundredthMmToTwips(1000)));
    // After the handle come the new box, a 0, the big type, the length in CP932 bytes and the
    // field number.
    EXPECT_EQ(change->numbers, (std::vector<std::int32_t>{f.engine.handle(), 1000, 2000, 2400, across, 0, 11,
                                                          static_cast<std::int32_t>(expected.size()), 4}));
    EXPECT_EQ(f.s.g_lngSelX, (std::array<std::int32_t, 4>{1000, 2000, 2400, across}));
    EXPECT_EQ(f.s.g_strBarcodeInfo, QString::fromLatin1(expected));
    EXPECT_EQ(f.s.g_lngTextLength, expected.size());
    EXPECT_EQ(f.s.g_lngModified, 1);
    // Other parts of the designer show the object too, so a successful apply has them refreshed.
    EXPECT_TRUE(f.n.log.calls.contains(QStringLiteral("g_subSetParamWindow()")));
    EXPECT_TRUE(f.n.log.calls.contains(QStringLiteral("SetFieldNameCombo()")));
}

TEST(BarFormApply, BoxesFollowTheDirectionTheQrSideAndTheCustomerLongBar) {
    const auto twips = [](std::int32_t hundredths) {
        return static_cast<std::int32_t>(std::lround(HundredthMmToTwips(hundredths)));
    };
    {
        BarFormFixture f;
        BarcodeAttributes a;
        a.Kind = kBarcodeQr;
        a.QRSize = 100;
        f.open(a, 0);
        f.engine.scriptResult("zevDrawBarcode", 90);
        ASSERT_TRUE(f.form.ApplyBarcodeProps());
        // A QR code is a square of its stored side: 100 tenths of a millimetre are 567 twips. The
        // reported width of 2400 is not used.
        EXPECT_EQ(f.s.g_lngSelX, (std::array<std::int32_t, 4>{1000, 2000, 567, 567}));
    }
    for (int direction : {1, 3}) {
        BarFormFixture f;
        BarcodeAttributes a;
        a.Kind = kBarcodeEan13;
        a.Length = 150;
        a.Direction = direction;
        f.open(a, 0);
        f.engine.scriptResult("zevDrawBarcode", 500);
        ASSERT_TRUE(f.form.ApplyBarcodeProps());
        // Directions 1 and 3 turn the barcode by a quarter, so the bar length of 15 mm becomes the
        // width of the box and the measured 2400 its height.
        EXPECT_EQ(f.s.g_lngSelX, (std::array<std::int32_t, 4>{1000, 2000, twips(1500), 2400})) << direction;
    }
    for (std::int32_t longBar : {365, 355}) {
        BarFormFixture f;
        BarcodeAttributes a;
        a.Kind = kBarcodeCustomer;
        // 99 and 132 fill the widths this kind does not use; they must not show up in the
        // measuring options below.
        a.BarWidth = {longBar, 120, 99, 132};
        a.SpaceWidth = {60, 60, 99, 132};
        a.Length = 80;
        f.open(a, 0);
        f.engine.scriptResult("zevDrawBarcode", 500);
        ASSERT_TRUE(f.form.ApplyBarcodeProps());
        // The long bar gives the box height, not the Length of 80. In tenths of a millimetre it is
        // a half both times, and both halves go to the even 36.
        EXPECT_EQ(f.s.g_lngSelX[3], twips(360)) << longBar;  // 36.5 and 35.5 both give 3.6 mm
        // After the apply the attribute holds the rounded long bar in place of the 80 that was
        // loaded.
        EXPECT_EQ(f.s.g_lngBarcodeAttr.Length, 36);
        EXPECT_EQ(f.engine.firstCall("zevDrawBarcode")->bytes[0], QByteArray::number(longBar) + ",120,60,60,");
        // The string keeps the bar length of the size tab.
        EXPECT_TRUE(f.s.g_strBarcodeInfo.startsWith(QStringLiteral("CODE1\t8\t0\t80\t")));
    }
}

TEST(BarFormApply, RefusalsShowTheirMessageAndLeaveTheObject) {
    struct Case {
        const char* name;
        std::int32_t kind, fixed;
        // Run after the dialog is filled, to bring in the one fault of the case.
        std::function<void(BarForm&)> edit;
        // 100 lets the measurement pass, so the refusal must come from the edit; the row with -65
        // has the engine refuse the data itself.
        std::int32_t drawResult;
        QString message;
        MessageIcon icon;
        int tab;
        // The control that gets the focus, empty when the engine refuses and no single control is
        // to blame.
        QString focus;
    };
    // Data made of blanks counts as no data. In the list cases -1 clears the selection, and the
    // refusal must open the tab that holds the list.
    const Case cases[] = {
        {"blank fixed data", kBarcodeEan13, 1, [](BarForm& b) { b.setFixedCode(QStringLiteral("   ")); }, 100,
         kBarcodeNoDataMessage, MessageIcon::Exclamation, kBarTabWhole, QStringLiteral("TextBarcode")},
        {"measurement refused", kBarcodeEan13, 1, [](BarForm& b) { b.setFixedCode(QStringLiteral("4901234567A")); }, -65,
         kBarcodeErrorMessage, MessageIcon::Exclamation, kBarTabWhole, QString()},
        {"no QR version", kBarcodeQr, 0, [](BarForm& b) { b.selectList(kQrVersionList, -1); }, 100,
         QStringLiteral("型番を選択して下さい。"), MessageIcon::Exclamation, kBarTabQr, QStringLiteral("cmbQrKataban")},
        {"no Micro QR mask", kBarcodeMicroQr, 0, [](BarForm& b) { b.selectList(kMicroQrMaskList, -1); }, 100,
         QStringLiteral("マスクNoを選択して下さい。"), MessageIcon::Exclamation, kBarTabMicroQr, QStringLiteral("cmbMQrMask")},
        {"no PDF417 rows", kBarcodePdf417, 0, [](BarForm& b) { b.selectList(kPdfRowsList, -1); }, 100,
         QStringLiteral("行数を選択して下さい。"), MessageIcon::Exclamation, kBarTabPdf, QStringLiteral("cmbPDFRows")},
        {"no MicroPDF417 size", kBarcodeMicroPdf417, 0, [](BarForm& b) { b.selectList(kMicroPdfSizeList, -1); }, 100,
         QStringLiteral("サイズを選択して下さい。"), MessageIcon::Exclamation, kBarTabMicroPdf,
         QStringLiteral("cmbMPDFColRows")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarFormFixture f;
        BarcodeAttributes a;
        a.Kind = c.kind;
        a.FixedCode = QStringLiteral("490123456789");
        f.open(a, c.fixed);
        c.edit(f.form);
        f.engine.scriptResult("zevDrawBarcode", c.drawResult);
        // A copy taken before the apply, to show that the box is unchanged after the refusal.
        const auto box = f.s.g_lngSelX;
        EXPECT_FALSE(f.form.ApplyBarcodeProps());
        ASSERT_EQ(f.ports.messages.shown.size(), 1u);
        EXPECT_EQ(f.ports.messages.shown[0], (MessageRequest{c.message, kBarcodeTitle, c.icon, MessageButtons::Ok}));
        EXPECT_EQ(f.form.controls().selectedTab, c.tab);
        EXPECT_EQ(f.form.controls().focus, c.focus);
        // The refusal must come before the engine is asked to replace the object.
        EXPECT_EQ(f.engine.firstCall("zevBigChangeInfo2"), nullptr);
        EXPECT_EQ(f.s.g_lngSelX, box);
    }
}

TEST(BarFormApply, AReplacementTheEngineRefusesIsReportedAndTheObjectReadBack) {
    BarFormFixture f;
    BarcodeAttributes a;
    a.Kind = kBarcodeEan13;
    f.open(a, 0);
    f.engine.scriptResult("zevDrawBarcode", 100);
    // The measurement succeeds, so a new box is already known when the replacement fails; the
    // state must still end with the old one.
    f.engine.scriptResult("zevBigChangeInfo2", -1);
    const auto box = f.s.g_lngSelX;
    EXPECT_FALSE(f.form.ApplyBarcodeProps());
    ASSERT_EQ(f.ports.messages.shown.size(), 1u);
    EXPECT_EQ(f.ports.messages.shown[0].text, kBarcodeUpdateFailed);
    EXPECT_EQ(f.ports.messages.shown[0].icon, MessageIcon::Critical);
    // The dialog's values were not taken, so the properties are read again from the object.
    EXPECT_TRUE(f.n.log.calls.contains(QStringLiteral("ShowObjectProperties(10)")));
    EXPECT_EQ(f.s.g_lngSelX, box);
}

TEST(BarFormApply, AFixedBarcodeTurnedVariableGetsANewNameOnlyWhenItNeedsOne) {
    struct Case {
        const char* name;
        std::int32_t fixedBefore;
        QString fieldName;
        // The names the field name combo already holds. Trailing blanks do not count: the padded
        // entry still clashes with CODE1.
        QList<QByteArray> listed;
        QString expected;
    };
    // A barcode turned variable keeps its name if that is neither empty nor listed, and otherwise
    // becomes BARCODE. One that was variable before keeps its listed name, since the entry may be
    // its own.
    const Case cases[] = {
        {"fixed, empty name", 1, QString(), {}, QStringLiteral("BARCODE")},
        {"fixed, listed name", 1, QStringLiteral("CODE1"), {"CODE1   "}, QStringLiteral("BARCODE")},
        {"fixed, free name", 1, QStringLiteral("CODE9"), {"CODE1"}, QStringLiteral("CODE9")},
        {"variable, listed name", 0, QStringLiteral("CODE1"), {"CODE1"}, QStringLiteral("CODE1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarFormFixture f;
        BarcodeAttributes a;
        a.Kind = kBarcodeEan13;
        a.FixedCode = QStringLiteral("490123456789");
        f.open(a, c.fixedBefore, c.fieldName);
        f.n.panels.comboFieldNames = c.listed;
        f.form.clickShubetu(0);
        f.engine.scriptResult("zevDrawBarcode", 100);
        ASSERT_TRUE(f.form.ApplyBarcodeProps());
        EXPECT_EQ(f.s.g_strFieldName, c.expected);
        EXPECT_EQ(f.s.g_lngBigFixed, 0);
        // The name is reported for each barcode that was fixed before, even when it stays the same
        // as CODE9 does, and not for the one that was variable already.
        EXPECT_EQ(f.added.isEmpty(), c.fixedBefore == 0);
        EXPECT_TRUE(f.s.g_strBarcodeInfo.startsWith(c.expected + u'\t'));
    }
    // Turned fixed, a barcode keeps its name and sends its trimmed data.
    BarFormFixture g;
    BarcodeAttributes a;
    a.Kind = kBarcodeEan13;
    g.open(a, 0, QStringLiteral("CODE3"));
    // The opposite direction: no new name is looked for, and the data typed in replaces the sample
    // in the measurement.
    g.form.clickShubetu(1);
    g.form.setFixedCode(QStringLiteral("  490123456789 "));
    g.engine.scriptResult("zevDrawBarcode", 100);
    ASSERT_TRUE(g.form.ApplyBarcodeProps());
    EXPECT_EQ(g.s.g_strFieldName, QStringLiteral("CODE3"));
    EXPECT_EQ(g.engine.firstCall("zevDrawBarcode")->bytes[1], QByteArray("490123456789"));
    // The data is the last item of a linear barcode's string, and a tab closes it like the items
    // before it.
    EXPECT_TRUE(g.s.g_strBarcodeInfo.endsWith(QStringLiteral("\t490123456789\t")));
}

TEST(BarFormHelp, HelpShowsTheBarcodeTopic) {
    BarFormFixture f;
    f.form.help();
    // Comparing the whole list also shows that the topic is opened just once.
    EXPECT_EQ(f.ports.help.topics, std::vector<QString>{kBarcodeHelpTopic});
}
