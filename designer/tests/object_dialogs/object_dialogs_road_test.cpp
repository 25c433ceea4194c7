// The barcode and image dialogs on the real engine: the engine's measurement refuses data outside
// a symbology and leaves the object as it was, the boxes of the customer barcode, QR codes and
// turned barcodes, the strings read back byte for byte; image files of every kind made by
// ImageMagick checked with their messages and sizes; and a fixed EAN-13, a fixed QR code and a fixed
// PNG applied through the dialogs, saved, printed and read back with the barcode readers and
// pdfimages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "barcode_read.h"
#include "designer/core/common/ansi_text.h"
#include "designer/core/common/units.h"
#include "designer/core/object_dialogs/bar_form.h"
#include "designer/core/object_dialogs/image_form.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "engine_forms.h"
#include "linked_engine_api.h"
#include "print_road.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;

namespace {

std::int32_t twipsOf(std::int32_t hundredthMm) {
    return static_cast<std::int32_t>(std::lround(HundredthMmToTwips(hundredthMm)));
}

class ObjectDialogsOnEngine : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(startA4Engine(engine)); }
    void TearDown() override { engine.release(); }

    // A new big object put as the canvas puts one, on a page whose selection a click emptied, and
    // selected, with the state describing it.
    void put(std::int32_t type, const QString& info, std::array<std::int32_t, 4> box, std::int32_t fixed) {
        engine.objectsUnselect();
        std::int32_t length = 0;
        ASSERT_EQ(engine.bigPut({box[0], box[1], box[2], box[3]}, fixed, type, length, ++fieldNo, info), 0);
        s.g_lngSelX = box;
        s.g_lngBigType = type;
        s.g_lngBigFixed = fixed;
        s.g_lngFieldNo = fieldNo;
        s.g_lngTextLength = length;
        if (type == 11) s.g_strBarcodeInfo = info;
    }
    // A barcode of the attributes put and its dialog filled from its string.
    void putBarcode(const BarcodeAttributes& attr, std::int32_t fixed, std::array<std::int32_t, 4> box,
                    const QString& name = QStringLiteral("CODE1")) {
        const auto info = BarcodeInfoToString(attr, {name, fixed, QString()});
        ASSERT_TRUE(info);
        put(11, *info, box, fixed);
        BarcodeSource source{name, fixed, QString()};
        BarFormValues values;
        ASSERT_TRUE(LoadBarFormValues(*info, s.g_lngBarcodeAttr, source, values));
        s.g_strFieldName = source.g_strFieldName;
        barForm.load(values);
    }
    // The selected object's box and string as the engine holds them.
    std::pair<TwipsBox, QByteArray> stored() {
        TwipsBox box;
        std::int32_t fixed = 0, type = 0, length = 0, field = 0;
        EXPECT_EQ(engine.bigGet(box, fixed, type, length, field), 0);
        return {box, engine.bigGetString(length).value_or(QByteArray())};
    }
    ObjectDialogContext context() { return {engine, ports.ports(), n.neighbours(), {}}; }

    LinkedEngineApi engine;
    DesignerState s;
    FakePorts ports;
    FakeNeighbours n;
    std::int32_t fieldNo = 0;
    BarForm barForm{s, context()};
    ImageForm imageForm{s, context()};
};

}  // namespace

TEST_F(ObjectDialogsOnEngine, TheMeasurementRefusesBadDataAndTheObjectKeepsItsRecord) {
    BarcodeAttributes a;
    a.Kind = kBarcodeEan13;
    a.FixedCode = QStringLiteral("490123456789");
    putBarcode(a, 1, {1440, 1440, 2000, 567});
    const auto before = stored();
    for (const QString& data : {QStringLiteral("49012345678"), QStringLiteral("49012345678A"), QStringLiteral(" ")}) {
        SCOPED_TRACE(data.toStdString());
        ports.messages.shown.clear();
        barForm.setFixedCode(data);
        EXPECT_FALSE(barForm.ApplyBarcodeProps());
        ASSERT_EQ(ports.messages.shown.size(), 1u);
        EXPECT_EQ(ports.messages.shown[0].text,
                  data.trimmed().isEmpty() ? kBarcodeNoDataMessage : kBarcodeErrorMessage);
        EXPECT_EQ(stored(), before);
    }
    EXPECT_EQ(barForm.controls().selectedTab, kBarTabWhole);
}

TEST_F(ObjectDialogsOnEngine, BoxesComeFromTheMeasurementAndTheStringReadsBackExactly) {
    // The customer barcode: its long bar is its height, 36.5 and 35.5 both giving 3.6 mm.
    for (std::int32_t longBar : {365, 355}) {
        SCOPED_TRACE(longBar);
        BarcodeAttributes a;
        a.Kind = kBarcodeCustomer;
        a.BarWidth = {longBar, 120, 99, 132};
        a.SpaceWidth = {60, 60, 99, 132};
        putBarcode(a, 0, {1440, 1440, 1000, 1000});
        ASSERT_TRUE(barForm.ApplyBarcodeProps());
        const auto [box, bytes] = stored();
        EXPECT_EQ(box.height, twipsOf(360));
        EXPECT_GT(box.width, 0);
        EXPECT_EQ(bytes, toCp932Lossless(s.g_strBarcodeInfo).value());
    }
    {
        BarcodeAttributes q;
        q.Kind = kBarcodeQr;
        q.QRSize = 100;
        q.FixedCode = QStringLiteral("DESIGNER-QR-7");
        putBarcode(q, 1, {1440, 4000, 1000, 1000});
        ASSERT_TRUE(barForm.ApplyBarcodeProps());
        EXPECT_EQ(stored().first, (TwipsBox{1440, 4000, 567, 567}));
    }
    // Turned a quarter, the measured run becomes the height and the bar length the width.
    BarcodeAttributes j;
    j.Kind = kBarcodeEan13;
    j.Length = 150;
    j.FixedCode = QStringLiteral("490123456789");
    putBarcode(j, 1, {1440, 6000, 1000, 1000});
    ASSERT_TRUE(barForm.ApplyBarcodeProps());
    const TwipsBox across = stored().first;
    for (int direction : {1, 3}) {
        SCOPED_TRACE(direction);
        barForm.clickAngle(direction);
        ASSERT_TRUE(barForm.ApplyBarcodeProps());
        EXPECT_EQ(stored().first, (TwipsBox{1440, 6000, twipsOf(1500), across.width}));
    }
    // A fixed barcode without a name turned variable takes a new name; the string says so.
    s.g_strFieldName.clear();
    barForm.clickShubetu(0);
    ASSERT_TRUE(barForm.ApplyBarcodeProps());
    const QByteArray bytes = stored().second;
    EXPECT_TRUE(bytes.startsWith("BARCODE")) << bytes.constData();
    EXPECT_EQ(bytes, toCp932Lossless(s.g_strBarcodeInfo).value());
    EXPECT_TRUE(bytes.endsWith("\t\t"));  // the query item of a variable barcode is empty
}

namespace {

std::string fixture(const std::string& name) { return testRootStd() + "/object_dialogs_" + name; }

// An image made by ImageMagick; the path.
std::string makeImage(const std::string& name, const std::string& format) {
    const std::string path = fixture(name);
    EXPECT_TOOL_OK("convert -size 600x300 xc:white -fill black -draw 'rectangle 40,40 300,200' " + format + path);
    return path;
}

}  // namespace

TEST_F(ObjectDialogsOnEngine, ImageFilesAreCheckedAndSizedByTheirPixels) {
    const std::string bmp = makeImage("bottom_up.bmp", "BMP3:");
    // A top-down bitmap: the same file with its height negated.
    const std::string topDown = fixture("top_down.bmp");
    {
        std::ifstream in(bmp, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::int32_t negative = -300;
        std::memcpy(bytes.data() + 22, &negative, 4);
        std::ofstream(topDown, std::ios::binary) << bytes;
    }
    EXPECT_TOOL_OK("head -c 20 '" + bmp + "' > '" + fixture("cut20.bmp") + "'");
    EXPECT_TOOL_OK("head -c 40 '" + bmp + "' > '" + fixture("cut40.bmp") + "'");
    std::ofstream(fixture("text.bmp")) << "This file holds text, not a bitmap: it starts with no BM at all.\n";
    struct Case {
        std::string path;
        QString message;  // empty: accepted
        std::array<std::int32_t, 4> box;
    };
    const auto file = [](const std::string& p) { return QString::fromStdString(p); };
    const QString invalid = QStringLiteral(" は、有効なイメージ形式ではありません。");
    const std::array<std::int32_t, 4> kept{1440, 1440, 1000, 1000}, sized{1440, 1440, 2880, 1440};
    const std::vector<Case> cases = {
        {bmp, {}, sized},
        {topDown, {}, sized},
        {makeImage("image.png", "PNG:"), {}, sized},
        {makeImage("image.jpg", "JPEG:"), {}, sized},
        {makeImage("image.tif", "TIFF:"), {}, sized},
        {makeImage("v5.bmp", "BMP:"), QStringLiteral(" は、未対応のイメージ形式です。"), kept},
        {fixture("cut20.bmp"), invalid, kept},
        {fixture("cut40.bmp"), invalid, kept},
        {fixture("text.bmp"), invalid, kept},
        {fixture("missing.png"), QStringLiteral(" が読み込めません。"), kept},
        {fixture("missing.bmp"), QStringLiteral(" が読み込めません。"), kept},
        // A metafile is opened and checked like the other kinds: a missing one cannot be read.
        {fixture("drawing.emf"), QStringLiteral(" が読み込めません。"), kept},
    };
    // The sizes ImageMagick reports for the files it made.
    EXPECT_EQ(toolOutput("identify -format '%w %h' '" + bmp + "'"), "600 300");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        put(12, QStringLiteral("\t2\t0\t"), kept, 0);
        ports.messages.shown.clear();
        imageForm.load();
        imageForm.clickShubetu(1);
        imageForm.setFileName(file(c.path));
        imageForm.clickDpi(1);
        ASSERT_EQ(imageForm.controls().HScrollDpi, 300);
        const bool applied = imageForm.ApplyImageProps();
        EXPECT_EQ(applied, c.message.isEmpty());
        if (!c.message.isEmpty()) {
            ASSERT_EQ(ports.messages.shown.size(), 1u);
            EXPECT_EQ(ports.messages.shown[0].text, QStringLiteral("ファイル ") + file(c.path) + c.message);
        }
        const auto [box, bytes] = stored();
        EXPECT_EQ((std::array<std::int32_t, 4>{box.x, box.y, box.width, box.height}), c.box);
        const QByteArray expected =
            applied ? ("\t2\t300\t" + QByteArray::fromStdString(c.path)) : QByteArray("\t2\t0\t");
        EXPECT_EQ(bytes, expected);
    }
    for (const char* name : {"bottom_up.bmp", "top_down.bmp", "cut20.bmp", "cut40.bmp", "text.bmp", "image.png",
                             "image.jpg", "image.tif", "v5.bmp"})
        std::remove(fixture(name).c_str());
}

TEST_F(ObjectDialogsOnEngine, FixedBarcodesAndAnImageAppliedThroughTheDialogsPrintAndReadBack) {
    BarcodeAttributes ean;
    ean.Kind = kBarcodeEan13;
    putBarcode(ean, 0, {1440, 1440, 1000, 1000});
    barForm.clickShubetu(1);
    barForm.setFixedCode(QStringLiteral("490123456789"));
    ASSERT_TRUE(barForm.ApplyBarcodeProps());

    BarcodeAttributes qr;
    qr.Kind = kBarcodeQr;
    putBarcode(qr, 0, {1440, 4320, 1000, 1000});
    barForm.clickShubetu(1);
    barForm.setFixedCode(QStringLiteral("DESIGNER-QR-7"));
    ASSERT_TRUE(barForm.changeScroll(kQrSize, 200));
    ASSERT_TRUE(barForm.ApplyBarcodeProps());
    const TwipsBox qrBox = stored().first;
    EXPECT_EQ(qrBox.width, twipsOf(2000));

    const std::string png = makeImage("road.png", "PNG:");
    put(12, QStringLiteral("\t2\t0\t"), {1440, 8640, 1000, 1000}, 0);
    imageForm.load();
    imageForm.clickShubetu(1);
    imageForm.setFileName(QString::fromStdString(png));
    imageForm.clickDpi(1);
    ASSERT_TRUE(imageForm.ApplyImageProps());

    const QString form = testRoot() + QStringLiteral("/object_dialogs_road.tfm");
    ASSERT_EQ(engine.formFileWrite(form), 0);
    const std::string pdf = testRootStd() + "/object_dialogs_road.pdf";
    const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, form.toStdString(), pdf, testRootStd());
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_PDF_VALID(pdf);

    // pdfimages: page, num, type, width, height, ..., x-ppi, y-ppi, ...
    const std::string images = toolOutput("pdfimages -list '" + pdf + "'");
    bool found = false;
    std::size_t at = 0;
    while ((at = images.find('\n', at)) != std::string::npos) {
        ++at;
        int page = 0, num = 0, w = 0, h = 0, xppi = 0, yppi = 0;
        char type[16] = {};
        if (std::sscanf(images.c_str() + at, "%d %d %15s %d %d %*s %*s %*s %*s %*s %*s %*s %d %d", &page, &num, type, &w,
                        &h, &xppi, &yppi) == 7 &&
            w == 600 && h == 300) {
            found = true;
            EXPECT_EQ(xppi, 300) << images;
            EXPECT_EQ(yppi, 300) << images;
        }
    }
    EXPECT_TRUE(found) << images;

    const std::string page = print_road::renderPng(pdf, 1, 300, testRootStd() + "/object_dialogs_road");
    const std::vector<std::string> symbols = print_road::zbarSymbols(page);
    const auto has = [&](const std::string& symbol) {
        return std::find(symbols.begin(), symbols.end(), symbol) != symbols.end();
    };
    EXPECT_TRUE(has("EAN-13:4901234567894"));
    EXPECT_TRUE(has("QR-Code:DESIGNER-QR-7"));

    // The QR symbol's ink, cropped from its box's band: 20 mm within one module.
    const auto dots = [](std::int32_t twips) { return static_cast<int>(std::lround(twips * 300.0 / 1440.0)); };
    const std::string band = testRootStd() + "/object_dialogs_qr.png";
    EXPECT_TOOL_OK("convert '" + page + "' -crop " + std::to_string(dots(qrBox.width) + 80) + "x" +
                   std::to_string(dots(qrBox.height) + 80) + "+" + std::to_string(dots(qrBox.x) - 40) + "+" +
                   std::to_string(dots(qrBox.y) - 40) + " +repage '" + band + "'");
    int w = 0, h = 0, x = 0, y = 0;
    const std::string ink = toolOutput("convert '" + band + "' -format '%@' info:");
    ASSERT_EQ(std::sscanf(ink.c_str(), "%dx%d+%d+%d", &w, &h, &x, &y), 4) << ink;
    const double side = 20.0 / 25.4 * 300.0;  // dots
    const double module = side / 25.0;         // version 2 at level H: 25 modules
    EXPECT_NEAR(w, side, module) << ink;
    EXPECT_NEAR(h, side, module) << ink;
    for (const std::string& f : {band, page, png, pdf}) std::remove(f.c_str());
}
