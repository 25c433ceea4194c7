// The barcode info string: the items of every kind, and the barcode dialog's values read from it.
#include <gtest/gtest.h>

#include <QStringList>

#include "designer/core/object_dialogs/barcode_info.h"
#include "designer/core/panels/dialog_dispatch.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_ports.h"
#include "model/barcode_samples.h"

using namespace rpt::designer;

namespace {

QString joined(const QStringList& items) { return items.join(u'\t') + u'\t'; }

// Attributes with a distinct value in every field, so a shifted item shows.
BarcodeAttributes distinctAttributes(std::int32_t kind) {
    BarcodeAttributes a;
    a.Kind = kind;
    a.Direction = 2;
    a.Length = 120;
    a.BarWidth = {21, 42, 63, 84};
    a.SpaceWidth = {22, 44, 66, 88};
    a.CharGap = 17;
    a.CheckDigit = 1;
    a.FixedCode = QStringLiteral("4901234567894");
    a.QRLevel = 2, a.QRVersion = 7, a.QRMaskNo = 5, a.QRSize = 250;
    a.MQRLevel = 1, a.MQRVersion = 3, a.MQRMaskNo = 2, a.MQRSize = 60;
    a.PDFLevel = 4, a.PDFCols = 6, a.PDFRows = 20, a.PDFAspect = 300, a.MPDFSize = 12, a.MPDFAspect = 150;
    return a;
}

}  // namespace

TEST(BarcodeInfo, EachKindWritesItsItemsInOrder) {
    BarcodeAttributes a;  // the start-up defaults: kind 1, rotation 0, height 100, widths 33..132
    const BarcodeSource variable{QStringLiteral("BAR1"), 0, QString()};
    EXPECT_EQ(BarcodeInfoToString(a, variable),
              QStringLiteral("BAR1\t1\t0\t100\t33\t66\t99\t132\t33\t66\t99\t132\t0\t0\t\t"));

    const BarcodeSource fixed{QStringLiteral("B"), 1, QStringLiteral("SELECT x")};
    const struct { std::int32_t kind; QStringList items; } cases[] = {
        {kBarcodeCode39, {"B", "3", "2", "120", "21", "42", "63", "84", "22", "44", "66", "88", "17", "1", "4901234567894"}},
        {kBarcodeQr, {"B", "11", "2", "7", "5", "250", "4901234567894", "2"}},
        {kBarcodeOldQr, {"B", "11", "2", "7", "5", "250", "4901234567894", "2"}},
        {kBarcodeMicroQr, {"B", "12", "1", "3", "2", "60", "4901234567894", "2"}},
        {kBarcodePdf417, {"B", "13", "4", "6", "20", "300", "120", "2", "4901234567894"}},
        {kBarcodeMicroPdf417, {"B", "14", "12", "150", "120", "2", "4901234567894"}},
    };
    for (const auto& c : cases) EXPECT_EQ(BarcodeInfoToString(distinctAttributes(c.kind), fixed), joined(c.items)) << c.kind;

    // A variable barcode writes its query as the data, whatever fixed data the attributes hold.
    const BarcodeSource query{QStringLiteral("B"), 0, QStringLiteral("SELECT x")};
    EXPECT_EQ(BarcodeInfoToString(distinctAttributes(kBarcodeQr), query),
              joined({"B", "11", "2", "7", "5", "250", "SELECT x", "2"}));
}

TEST(BarcodeInfo, TheWriterRefusesTabsAndUnknownKinds) {
    const BarcodeSource fixed{QStringLiteral("B"), 1, QString()};
    for (const std::int32_t kind : {0, 15, -1}) EXPECT_FALSE(BarcodeInfoToString(distinctAttributes(kind), fixed)) << kind;
    BarcodeAttributes a = distinctAttributes(kBarcodeEan13);
    a.FixedCode = QStringLiteral("12\t34");
    EXPECT_FALSE(BarcodeInfoToString(a, fixed));
    EXPECT_TRUE(BarcodeInfoToString(a, BarcodeSource{QStringLiteral("B"), 0, QString()}));  // the query is written
    EXPECT_FALSE(BarcodeInfoToString(distinctAttributes(kBarcodeEan13), {QStringLiteral("B\t"), 1, QString()}));
    EXPECT_FALSE(BarcodeInfoToString(distinctAttributes(kBarcodeQr), {QStringLiteral("B"), 0, QStringLiteral("a\tb")}));
}

TEST(BarcodeInfo, WriteReadWriteIsStableForEveryKind) {
    for (const std::int32_t kind : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14}) {
        BarcodeAttributes a = distinctAttributes(kind);
        if (kind == kBarcodeMicroQr) a.Direction = 3;
        const BarcodeSource fixed{QStringLiteral("名前"), 1, QString()};
        const auto first = BarcodeInfoToString(a, fixed);
        ASSERT_TRUE(first) << kind;
        BarcodeAttributes read;  // the defaults, different from every written value
        BarcodeSource source{QString(), 1, QString()};
        BarFormValues values;
        ASSERT_TRUE(LoadBarFormValues(*first, read, source, values)) << kind;
        EXPECT_EQ(source.g_strFieldName, QStringLiteral("名前"));
        EXPECT_EQ(read.Kind, kind);
        EXPECT_EQ(read.Direction, a.Direction);
        EXPECT_EQ(read.FixedCode, a.FixedCode);
        EXPECT_EQ(values.TextBarcode, a.FixedCode);
        EXPECT_EQ(BarcodeInfoToString(read, source), first) << kind;
    }
}

TEST(BarcodeInfo, TheDialogShowsTheReadValues) {
    BarcodeAttributes attr;
    BarcodeSource source{QString(), 1, QString()};
    BarFormValues v;
    // A linear fixed barcode fills the linear controls, the check digit 5 reads as 1.
    ASSERT_TRUE(LoadBarFormValues(joined({"B", "9", "1", "200", "10", "20", "30", "500", "11", "21", "31", "41", "0",
                                          "5", "0123"}),
                                  attr, source, v));
    EXPECT_EQ(attr.CheckDigit, 1);
    EXPECT_TRUE(v.CheckDigit);
    EXPECT_EQ(v.OptionBar, 9);
    EXPECT_EQ(v.OptionAngle, 1);
    EXPECT_EQ(v.HScrollBarLength, 200);
    EXPECT_EQ(v.HScrollBarWidth, (std::array<std::int32_t, 4>{10, 20, 30, 500}));
    EXPECT_EQ(v.HScrollSpaceWidth, (std::array<std::int32_t, 4>{11, 21, 31, 41}));
    EXPECT_EQ(v.HScrollGap, 0);
    EXPECT_EQ(v.OptionShubetu, 1);
    EXPECT_TRUE(v.TextBarcodeEnabled);
    EXPECT_TRUE(v.LabelCodeEnabled);
    EXPECT_EQ(v.TextBarcode, QStringLiteral("0123"));

    // Kind 10 opens as QR; mask 8 is the automatic entry 0; a variable barcode shows no code text
    // and the data item still lands in the fixed data.
    source.g_lngBigFlag = 0;
    ASSERT_TRUE(LoadBarFormValues(joined({"B", "10", "3", "40", "8", "1000", "SELECT q", "0"}), attr, source, v));
    EXPECT_EQ(attr.Kind, kBarcodeQr);
    EXPECT_EQ(v.OptionBar, kBarcodeQr);
    EXPECT_EQ(v.OptionQrLevel, 3);
    EXPECT_EQ(v.cmbQrKataban, 40);
    EXPECT_EQ(v.cmbQrMask, 0);
    EXPECT_EQ(v.HScrollQRSize, 1000);
    EXPECT_EQ(attr.FixedCode, QStringLiteral("SELECT q"));
    EXPECT_TRUE(v.TextBarcode.isEmpty());
    EXPECT_FALSE(v.TextBarcodeEnabled);
    EXPECT_EQ(v.HScrollBarLength, 200);  // the linear controls keep their values for a 2-D kind
    EXPECT_EQ(BarcodeInfoToString(attr, {QStringLiteral("B"), 0, QStringLiteral("SELECT q")}),
              joined({"B", "11", "3", "40", "8", "1000", "SELECT q", "0"}));

    ASSERT_TRUE(LoadBarFormValues(joined({"B", "11", "0", "0", "3", "30", "", "0"}), attr, source, v));
    EXPECT_EQ(v.cmbQrMask, 4);

    // Two-dimensional values outside their ranges leave the previous list entry or scroll value.
    const BarFormValues before = v;
    ASSERT_TRUE(LoadBarFormValues(joined({"B", "13", "9", "31", "2", "5", "1001", "0", ""}), attr, source, v));
    EXPECT_EQ(v.cmbPDFErrLevel, 0);  // 9: automatic
    EXPECT_EQ(v.cmbPDFCols, before.cmbPDFCols);
    EXPECT_EQ(v.cmbPDFRows, before.cmbPDFRows);
    EXPECT_EQ(v.HScrollPDFAspect, before.HScrollPDFAspect);
    EXPECT_EQ(v.HScrollPDFHeight, before.HScrollPDFHeight);
    EXPECT_EQ(attr.PDFRows, 2);  // the attribute holds what was read
    ASSERT_TRUE(LoadBarFormValues(joined({"B", "13", "8", "30", "90", "10", "30", "0", ""}), attr, source, v));
    EXPECT_EQ(v.cmbPDFErrLevel, 9);
    EXPECT_EQ(v.cmbPDFCols, 29);
    EXPECT_EQ(v.cmbPDFRows, 87);
    ASSERT_TRUE(LoadBarFormValues(joined({"B", "14", "34", "1000", "1000", "3", ""}), attr, source, v));
    EXPECT_EQ(v.cmbMPDFColRows, 34);
    EXPECT_EQ(v.HScrollMPDFAspect, 1000);
    EXPECT_EQ(v.HScrollMPDFHeight, 1000);
    EXPECT_EQ(v.OptionAngle, 3);
}

TEST(BarcodeInfo, InvalidStringsOpenNoDialogAndChangeNothing) {
    const char* const linear = "B\t1\t0\t%1\t33\t66\t99\t132\t33\t66\t99\t132\t%2\t0\t\t";
    const QString bad[] = {
        QString::fromUtf8(linear).arg(20).arg(0),    // bar height below 3.0 mm
        QString::fromUtf8(linear).arg(501).arg(0),   // above the scroll range
        QString::fromUtf8(linear).arg(100).arg(501), // gap
        QString::fromUtf8(linear).arg(100).arg(-1),
        QStringLiteral("B\t1\t0\t100\t9\t66\t99\t132\t33\t66\t99\t132\t0\t0\t\t"),  // a bar width below 10
        QStringLiteral("B\t5\t4\t100\t33\t66\t99\t132\t33\t66\t99\t132\t0\t0\t\t"), // rotation 4
        QStringLiteral("B\t11\t1\t0\t8\t100\t\t-1\t"),                             // rotation -1
        QStringLiteral("B\t0\t"),
        QStringLiteral("B\t15\t"),
        QStringLiteral("B\t\t"),                                                     // empty kind reads 0
        QStringLiteral("B\t13\t9\t2\t10\t100\t2147483648\t0\t\t"),                  // beyond 32 bits
        QStringLiteral("B\t4294967297\t"),
    };
    for (const QString& text : bad) {
        BarcodeAttributes attr = distinctAttributes(kBarcodeCode128);
        BarcodeSource source{QStringLiteral("old"), 1, QString()};
        BarFormValues values;
        values.TextBarcode = QStringLiteral("kept");
        const BarFormValues before = values;
        EXPECT_FALSE(LoadBarFormValues(text, attr, source, values)) << text.toStdString();
        EXPECT_EQ(values, before);
        EXPECT_EQ(source.g_strFieldName, QStringLiteral("old"));
        EXPECT_EQ(BarcodeInfoToString(attr, source), BarcodeInfoToString(distinctAttributes(kBarcodeCode128), source));
    }
}

TEST(BarcodeInfo, NewBarcodesAreMeasuredWithTheirKindsSettings) {
    const struct { std::int32_t kind; const char* options; std::int32_t height; } cases[] = {
        {kBarcodeEan13, "21,42,63,84,22,44,66,88", 1200},
        {kBarcodeCustomer, "21,42,22,44,", 1200},
        {kBarcodeQr, "2,7,5,", 2500},
        {kBarcodeOldQr, "2,7,5,", 2500},
        {kBarcodeMicroQr, "1,3,2,", 600},
        {kBarcodePdf417, "4,6,20,300,", 1200},
        {kBarcodeMicroPdf417, "12,150,", 1200},
    };
    for (const auto& c : cases) {
        const BarcodeAttributes a = distinctAttributes(c.kind);
        EXPECT_EQ(BarcodeSampleOptions(a), QString::fromLatin1(c.options)) << c.kind;
        EXPECT_EQ(BarcodeSampleHeight(a), c.height) << c.kind;
    }
    // Every kind the dialog offers has sample data to measure with.
    for (const std::int32_t kind : {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14})
        EXPECT_NE(rpt::model::barcodeSampleData(kind), nullptr) << kind;
}

TEST(BarcodeInfo, TheNewBoxTakesTheMeasuredWidthAlongTheBars) {
    BarcodeAttributes a;  // kind 1, bar height 100 (10 mm = 567 twips)
    std::array<std::int32_t, 4> box{50, 60, 10, 10};
    SizeBarcodeSampleBox(a, 1, 2000, box);
    EXPECT_EQ(box, (std::array<std::int32_t, 4>{50, 60, 2000, 567}));
    for (const std::int32_t rotation : {1, 3}) {
        a.Direction = rotation;
        box = {0, 0, 10, 10};
        SizeBarcodeSampleBox(a, 1, 2000, box);
        EXPECT_EQ(box, (std::array<std::int32_t, 4>{0, 0, 567, 2000})) << rotation;
    }
    // A failed measurement keeps the box as it was.
    for (const auto& [rc, width] : {std::pair{0, 2000}, std::pair{-3, 2000}, std::pair{1, 0}}) {
        box = {0, 0, 300, 400};
        SizeBarcodeSampleBox(a, rc, width, box);
        EXPECT_EQ(box, (std::array<std::int32_t, 4>{0, 0, 300, 400})) << rc << " " << width;
    }
    // QR is a square of its side length, whatever was measured.
    a.Kind = kBarcodeQr;
    a.Direction = 1;
    box = {0, 0, 10, 10};
    SizeBarcodeSampleBox(a, 0, 0, box);
    EXPECT_EQ(box, (std::array<std::int32_t, 4>{0, 0, 567, 567}));
}

TEST(BarcodeInfo, ANewBarcodeIsMeasuredByTheEngineWithItsSampleData) {
    FakeEngineApi engine;
    engine.barcodeWidth = 1852;
    engine.scriptResult("zevDrawBarcode", 1);
    const BarcodeMeasurer measure = [&](const BarcodeAttributes& attr) { return MeasureBarcodeSample(engine, attr); };
    BarcodeAttributes a;  // kind 1, bar height 100, widths 33..132, no gap, no check digit
    std::array<std::int32_t, 4> box{40, 50, 0, 0};
    const auto text = DrawBarcodeSample(a, QStringLiteral("JAN"), measure, box);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, QStringLiteral("JAN\t1\t0\t100\t33\t66\t99\t132\t33\t66\t99\t132\t0\t0\t\t"));
    EXPECT_EQ(box, (std::array<std::int32_t, 4>{40, 50, 1852, 567}));
    ASSERT_EQ(engine.calls().size(), 1u);
    const auto& call = engine.calls()[0];
    EXPECT_EQ(call.name, "zevDrawBarcode");
    // Position 0, height 10 mm, no gap, kind 1, no check digit, rotation 0, measured (flag 0).
    EXPECT_EQ(call.numbers, (std::vector<std::int32_t>{0, 0, 0, 1000, 0, 1, 0, 0, 0}));
    EXPECT_EQ(call.bytes, (std::vector<QByteArray>{"33,66,99,132,33,66,99,132", rpt::model::barcodeSampleData(1)}));

    // Kind 10 is measured and written as QR; a failed measurement of a linear kind keeps the box.
    a.Kind = kBarcodeOldQr;
    box = {0, 0, 10, 10};
    ASSERT_TRUE(DrawBarcodeSample(a, QString(), measure, box));
    EXPECT_EQ(engine.calls().back().numbers[5], kBarcodeQr);
    EXPECT_EQ(box, (std::array<std::int32_t, 4>{0, 0, 567, 567}));
    a.Kind = kBarcodeCode39;
    engine.scriptResult("zevDrawBarcode", -65);
    box = {0, 0, 300, 400};
    ASSERT_TRUE(DrawBarcodeSample(a, QString(), measure, box));
    EXPECT_EQ(box, (std::array<std::int32_t, 4>{0, 0, 300, 400}));
    // Without a measurer a linear kind keeps its box; attributes that cannot be written are not
    // measured.
    box = {0, 0, 300, 400};
    ASSERT_TRUE(DrawBarcodeSample(a, QString(), {}, box));
    EXPECT_EQ(box, (std::array<std::int32_t, 4>{0, 0, 300, 400}));
    a.Kind = 15;
    const std::size_t calls = engine.calls().size();
    EXPECT_FALSE(DrawBarcodeSample(a, QString(), measure, box));
    EXPECT_EQ(engine.calls().size(), calls);
}

TEST(BarcodeInfo, TheStringReachesTheBarcodeDialogByNameOrItsMessage) {
    DialogRegistry registry;
    RecordingMessages messages;
    BarFormRequest seen;
    BarcodeAttributes attr;
    BarcodeSource source;
    BarFormRequest request;
    registry.registerOpener(kBarcodeFormName, [&] { seen = request; });

    // Kind 10 opens as QR with mask 8 as "自動" (list 0), placed by its right and top edges.
    EXPECT_TRUE(SetBarFormValues(QStringLiteral("QR\t10\t2\t5\t8\t300\tabc\t0\t"), 9000, 1200, attr, source, request,
                                 &messages, registry));
    EXPECT_EQ(seen.values.OptionBar, kBarcodeQr);
    EXPECT_EQ(seen.values.cmbQrMask, 0);
    EXPECT_EQ(seen.values.HScrollQRSize, 300);
    EXPECT_EQ(seen.right, 9000);
    EXPECT_EQ(seen.top, 1200);
    EXPECT_EQ(source.g_strFieldName, QStringLiteral("QR"));
    EXPECT_TRUE(messages.shown.empty());

    // A bar height of 2.0 mm: the message, and the dialog is not asked for.
    seen = {};
    EXPECT_FALSE(SetBarFormValues(QStringLiteral("B\t1\t0\t20\t33\t66\t99\t132\t33\t66\t99\t132\t0\t0\t\t"), 0, 0, attr,
                                  source, request, &messages, registry));
    EXPECT_EQ(seen.values.OptionBar, 1);  // untouched default
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], (MessageRequest{QStringLiteral("ﾊﾞｰｺｰﾄﾞのﾌﾟﾛﾊﾟﾃｨが不正です。"), QStringLiteral("TamberReportRev20"),
                                                 MessageIcon::Critical, MessageButtons::Ok}));

    // Without a registered dialog the request stays on record.
    DialogRegistry empty;
    EXPECT_TRUE(SetBarFormValues(QStringLiteral("QR\t11\t2\t5\t8\t300\tabc\t0\t"), 0, 0, attr, source, request,
                                 &messages, empty));
    EXPECT_EQ(empty.unhandled(), QStringList{QStringLiteral("open barForm")});
}
