// Big objects drawn by the engine on a canvas: barcodes read back by zbarimg and ZXingReader,
// images from the image folder or from field data, placeholders and charts.
#include <QImage>
#include <cstdlib>
#include <string>
#include <vector>

#include "barcode_read.h"
#include "canvas_fixture.h"
#include "temp_dir.h"
#include "engine/field_setters.h"
#include "engine/render/big_objects.h"
#include "engine/render/draw_services.h"
#include "engine/render/images.h"
#include "engine/render/page_walk.h"
#include "engine/text/chart.h"
#include "model/field_values.h"
#include "tool_check.h"

namespace rpt::engine::render::testing {
namespace {

// Draws barcodes, images and charts through DrawBig and judges them by their pixels, by what
// barcode readers make of the saved picture, or by the calls a printer DC records. Most tests
// follow one path: set the dpi and printing state, write an object with big(), make a canvas, call
// DrawBig with the index, flush the DC, then look at images.back(), the newest canvas. In report
// printing, value() gives variable objects their field data and has to come after the big() calls,
// because it counts the records. The remaining tests check the file name and chart string helpers
// directly.
class BigObjectTest : public CanvasFixture {
protected:

    // A big object with its info string in the record chain; its index.
    i32 big(i16 type, i16 fixed, i32 x, i32 y, i32 w, i32 h, const std::string& info) {
        // An empty string still needs one record for the object itself. Otherwise the division
        // rounds up: one byte more than kBigDataBytesPerRecord takes two records.
        const std::size_t records = info.empty() ? 1 : (info.size() + kBigDataBytesPerRecord - 1) / kBigDataBytesPerRecord;
        const i32 first = record(kKindBig);
        for (std::size_t i = 1; i < records; ++i) record(kKindBig);
        // The pointer is taken after the last record() call, since appending records can move the
        // bytes it points into.
        u8* r = at(kKindBig, first);
        storeLE<i32>(r + offsetof(BigRecord, x), x);
        storeLE<i32>(r + offsetof(BigRecord, y), y);
        storeLE<i32>(r + offsetof(BigRecord, width), w);
        storeLE<i32>(r + offsetof(BigRecord, height), h);
        storeLE<i16>(r + offsetof(BigRecord, fixed), fixed);
        storeLE<i16>(r + offsetof(BigRecord, type), type);
        // The first record holds the length of the whole string, not of its own share. The field
        // is an i16, so info has to stay within 32767 bytes.
        storeLE<i16>(r + offsetof(BigRecord, dataLength), static_cast<i16>(info.size()));
        for (std::size_t i = 0; i < records; ++i) {
            // The last record takes what is left over. For an empty string n is 0 and nothing is
            // copied.
            const std::size_t n = std::min<std::size_t>(kBigDataBytesPerRecord, info.size() - i * kBigDataBytesPerRecord);
            std::memcpy(at(kKindBig, first + static_cast<i32>(i)) + offsetof(BigRecord, data), info.data() + i * kBigDataBytesPerRecord, n);
        }
        return first;
    }
    // Values for every big object of the page, from now on in report printing.
    model::BigFieldData& value(i32 index) {
        auto& bigs = ctx->slots[0].fieldValues.bigs;
        // One entry per record, continuation records included, so the index from big() fits
        // without conversion. A repeated call with the same records keeps the values already
        // stored.
        bigs.resize(page().records[kKindBig].size() / sizeof(BigRecord));
        return bigs[static_cast<std::size_t>(index)];
    }
    std::string save(const QImage& img, const std::string& name) {
        const std::string p = dir + "/" + name;
        // An ASSERT cannot stand in a function that returns a value, so a failed save is reported
        // and the path is returned all the same.
        EXPECT_TRUE(img.save(QString::fromStdString(p)));
        return p;
    }
    // Pixels that are not white.
    static int ink(const QImage& img, QRect r = {}) {
        // A null rectangle stands for the whole image.
        if (r.isNull()) r = img.rect();
        int n = 0;
        // QRect's right and bottom belong to the rectangle: QRect(10, 10, 30, 20) covers x 10 to
        // 39 and y 10 to 29.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    }

    // Has to be declared before dir, which is bound to its string during construction.
    TempDir temp{"rpt_big_"};
    const std::string& dir = temp.str();
};

std::string tabs(std::initializer_list<std::string> parts) {
    std::string s;
    // A flag rather than a test for an empty s, because a leading empty part must keep its tab:
    // {"", "a"} gives "\ta". Parts are found by position, so none may be lost.
    bool first = true;
    for (const std::string& p : parts) {
        if (!first) s += '\t';
        s += p;
        first = false;
    }
    return s;
}

const std::string kWidths[8] = {"33", "66", "99", "132", "33", "66", "99", "132"};

// A linear barcode's info string: rotation, height 15 mm, the designer's widths, check digit, data.
std::string linearInfo(int type, int rotation, int check, const std::string& data) {
    return tabs({"code", std::to_string(type), std::to_string(rotation), "150", kWidths[0], kWidths[1], kWidths[2],
                 kWidths[3], kWidths[4], kWidths[5], kWidths[6], kWidths[7], "0", std::to_string(check), data});
}

// These objects are variable and printing is off, so a sample of the symbology is drawn. The
// expected texts are those samples; the data in the info strings must not show up.
TEST_F(BigObjectTest, CanvasSamplesOfEverySymbologyReadInFourRotations) {
    // Each row fills either zbar or the two zxing fields, depending on which reader is to
    // recognise the symbol.
    struct Symbol {
        const char* name;
        std::string info;  // with "%r" for the rotation
        std::string zbar;
        const char* zxingFormat;
        std::string zxing;
    };
    // 99 holds the place of the rotation until the loop puts in 0 to 3.
    auto linear = [](int type, int check) { return linearInfo(type, 99, check, "ignored on the canvas"); };
    const Symbol symbols[] = {
        {"ean13", linear(1, 0), "EAN-13:4901234567894", nullptr, ""},
        {"ean8", linear(2, 0), "EAN-8:49012347", nullptr, ""},
        {"code39", linear(3, 0), "CODE-39:BARCODE39", nullptr, ""},
        {"nw7", linear(4, 0), "Codabar:A12345A", nullptr, ""},
        {"itf", linear(5, 0), "I2/5:1234567890", nullptr, ""},
        {"code128", linear(7, 1), "CODE-128:ABCDEFGH", nullptr, ""},
        {"qr", tabs({"code", "11", "2", "0", "0", "250", "ignored", "99"}), "QR-Code:1234567890", nullptr, ""},
        {"pdf417", tabs({"code", "13", "2", "0", "0", "30", "150", "99", "ignored"}), "", "PDF417", "1234567890"},
        {"microqr", tabs({"code", "12", "0", "0", "8", "150", "ignored", "99"}), "", "MicroQRCode", "12345"},
    };
    // At 300 dpi the box of 3000 x 1000 twips at (1000, 1000) becomes 625 x 208 pixels at (208,
    // 208), well inside the canvas of 1400.
    ctx->dpi = 300;
    for (const Symbol& s : symbols) {
        for (int rotation = 0; rotation < 4; ++rotation) {
            SCOPED_TRACE(std::string(s.name) + " rotation " + std::to_string(rotation));
            std::string info = s.info;
            // Only the first "99" is replaced. In a linear string that is the rotation, which
            // comes before the widths; these contain "99" as well and must stay.
            info.replace(info.find("99"), 2, std::to_string(rotation));
            page().records[kKindBig].clear();
            const i32 index = big(kBigBarcode, 0, 1000, 1000, 3000, 1000, info);
            const Handle dc = canvas(1400, 1400);
            EXPECT_EQ(DrawBig(*ctx, index), 0);
            platform::gdi::flush(dc);
            const std::string png = save(images.back(), std::string(s.name) + std::to_string(rotation) + ".png");
            expectBarcodeReads(png, s.zbar, s.zxingFormat, s.zxing);
        }
    }
}

// Three states are told apart: an entry with a value, an entry without one, and no entries at all.
// Fixed objects must print even in the last.
TEST_F(BigObjectTest, ReportPrintingDrawsTheFieldsValueOrOnlyTheOverlays) {
    ctx->dpi = 300;
    ctx->printing = 1;
    const i32 withValue = big(kBigBarcode, 0, 1000, 1000, 3000, 1000, linearInfo(1, 0, 0, "490123456789"));
    const i32 without = big(kBigBarcode, 0, 1000, 4000, 3000, 1000, linearInfo(1, 0, 0, "490123456789"));
    // The value differs from the data in the info string, so the text read back tells which of the
    // two was drawn.
    model::storeBigValue(value(withValue), "978020137962", true);
    value(without);
    const Handle dc = canvas(1400, 1400);
    EXPECT_EQ(DrawBig(*ctx, withValue), 0);
    platform::gdi::flush(dc);
    const std::string zbar = toolOutput("zbarimg -q " + save(images.back(), "value.png"));
    // The 12 digits get their check digit: 33 + 3 x 21 = 96, and 4 more make 100. The newline in
    // the pattern makes sure that nothing follows the 13th digit.
    EXPECT_NE(zbar.find("EAN-13:9780201379624\n"), std::string::npos) << zbar;

    // Without a value: only the field area (navy hatch) and no bars.
    ctx->dataDisplay = 1;
    const Handle dc2 = canvas(1400, 1400);
    EXPECT_EQ(DrawBig(*ctx, without), 0);
    platform::gdi::flush(dc2);
    const QImage& img = images.back();
    int black = 0, navy = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Whole pixels can be compared because qRgb and an RGB32 image both have an alpha of
            // 255.
            black += img.pixel(x, y) == qRgb(0, 0, 0);
            navy += img.pixel(x, y) == qRgb(0, 0, 0x80);
        }
    EXPECT_EQ(black, 0);
    EXPECT_GT(navy, 0);

    // A page without any big-object values draws no variable object, not even the overlays' bars,
    // but its fixed barcode and fixed image print as the runtime prints them.
    const i32 fixedCode = big(kBigBarcode, 1, 1000, 1000, 3000, 1000, linearInfo(1, 0, 0, "490123456789"));
    const std::string red = dir + "/fixed.bmp";
    EXPECT_TOOL_OK("convert -size 40x40 xc:red -type TrueColor BMP3:" + red);
    const i32 fixedImage = big(kBigImage, 1, 1000, 1000, 1000, 1000, tabs({"pic", "0", "0", red}));
    // Emptied only after the last big() call. The records remain, so the indexes taken earlier
    // still name their objects.
    ctx->slots[0].fieldValues.bigs.clear();
    // Switched off again so that no field area hatch can count as ink in the check for a blank
    // canvas.
    ctx->dataDisplay = 0;
    const Handle dc3 = canvas(1400, 1400);
    EXPECT_EQ(DrawBig(*ctx, withValue), 0);
    platform::gdi::flush(dc3);
    EXPECT_EQ(ink(images.back()), 0);
    const Handle dc4 = canvas(1400, 1400);
    EXPECT_EQ(DrawBig(*ctx, fixedCode), 0);
    platform::gdi::flush(dc4);
    const std::string fixedZbar = toolOutput("zbarimg -q " + save(images.back(), "fixed.png"));
    EXPECT_NE(fixedZbar.find("EAN-13:4901234567894\n"), std::string::npos) << fixedZbar;
    const Handle dc5 = canvas(1400, 1400);
    EXPECT_EQ(DrawBig(*ctx, fixedImage), 0);
    platform::gdi::flush(dc5);
    // The box is 208 pixels square, about 43,000 pixels; 10,000 of them are enough to show that
    // the picture was drawn at size.
    EXPECT_GT(ink(images.back()), 100 * 100);
}

TEST_F(BigObjectTest, TypesWithoutSymbologyDrawNothing) {
    ctx->dpi = 300;
    for (const std::string& info : {linearInfo(6, 0, 0, "12345"), tabs({"code", "10", "0", "0", "0", "150", "12345", "0"})}) {
        page().records[kKindBig].clear();
        const i32 index = big(kBigBarcode, 0, 1000, 1000, 3000, 1000, info);
        // The box begins at pixel 208 both ways, so 600 pixels would show at least the start of
        // any bars.
        const Handle dc = canvas(600, 600);
        // The result is 0 although nothing is drawn, so only the ink count can tell this case from
        // a drawn barcode.
        EXPECT_EQ(DrawBig(*ctx, index), 0);
        platform::gdi::flush(dc);
        EXPECT_EQ(ink(images.back()), 0) << info;
    }
}

TEST_F(BigObjectTest, ImagesFromTheImageFolderTheStoredPathOrFieldData) {
    const std::string red = dir + "/logo.bmp";
    EXPECT_TOOL_OK("convert -size 8x8 xc:red -type TrueColor BMP3:" + red);
    ctx->dpi = 96;
    // 1440 twips = 96 pixels: the box is (10, 10) to (40, 30).
    const i32 box[4] = {150, 150, 450, 300};

    // A fixed image named with a foreign folder is found in the image folder.
    ctx->imageDir = dir;
    i32 index = big(kBigImage, 1, box[0], box[1], box[2], box[3], tabs({"img", "0", "0", "C:\\pics\\logo.bmp"}));
    // On blue, the red picture and untouched canvas cannot be confused, and a white fill would
    // show too.
    Handle dc = canvas(60, 60, QColor(0, 0, 255));
    EXPECT_EQ(DrawBig(*ctx, index), 0);
    platform::gdi::flush(dc);
    // Set down unscaled at the box's corner, the 8 x 8 picture would end at pixel 17; red at (20,
    // 20) means it was enlarged.
    EXPECT_EQ(images.back().pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_EQ(images.back().pixel(5, 5), qRgb(0, 0, 255));

    // Not in the image folder: the stored path.
    ctx->imageDir = "/nonexistent";
    page().records[kKindBig].clear();
    index = big(kBigImage, 1, box[0], box[1], box[2], box[3], tabs({"img", "0", "0", red}));
    dc = canvas(60, 60, QColor(0, 0, 255));
    EXPECT_EQ(DrawBig(*ctx, index), 0);
    platform::gdi::flush(dc);
    EXPECT_EQ(images.back().pixel(20, 20), qRgb(255, 0, 0));

    // A variable image on the canvas: a black diagonal-cross hatch without an outline.
    page().records[kKindBig].clear();
    index = big(kBigImage, 0, box[0], box[1], box[2], box[3], tabs({"img", "2", "0", ""}));
    dc = canvas(60, 60);
    EXPECT_EQ(DrawBig(*ctx, index), 0);
    platform::gdi::flush(dc);
    const QImage& hatch = images.back();
    // The box has 600 pixels, so the limits below ask for more than a tenth and less than two
    // thirds of them in ink.
    const int black = ink(hatch, QRect(10, 10, 30, 20));
    EXPECT_GT(black, 60);
    EXPECT_LT(black, 400);  // a hatch, not a fill
    EXPECT_EQ(ink(hatch) - black, 0);  // nothing outside the box
    int topEdge = 0;
    // An outline would blacken all 30 pixels of this row, while a hatch only crosses it in places.
    for (int x = 10; x < 40; ++x) topEdge += hatch.pixel(x, 10) == qRgb(0, 0, 0);
    EXPECT_LT(topEdge, 20);  // no outline along the top

    // In report printing the same object draws its field's data.
    ctx->printing = 1;
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(readImageFile(red.c_str(), bytes), FileRead::Ok);
    // The length goes along because a BMP file contains zero bytes. The object's own path is empty
    // and the image folder does not exist, so red can only come from these bytes.
    model::storeBigValue(value(index), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), false);
    dc = canvas(60, 60, QColor(0, 0, 255));
    EXPECT_EQ(DrawBig(*ctx, index), 0);
    platform::gdi::flush(dc);
    EXPECT_EQ(images.back().pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_EQ(images.back().pixel(5, 5), qRgb(0, 0, 255));
}

TEST_F(BigObjectTest, PrintingPaintsPicturesAndBarcodesStraightOntoThePrinter) {
    const std::string red = dir + "/red.bmp";
    EXPECT_TOOL_OK("convert -size 8x8 xc:red -type TrueColor BMP3:" + red);
    // 2 x 2 inches at 300 dpi; the printer is a recording over a reference DC.
    page().block.info.settings[kSetPaperWidth] = 2880;
    page().block.info.settings[kSetPaperHeight] = 2880;
    QImage paper(8, 8, QImage::Format_RGB32);
    const Handle reference = platform::gdi::createImageDC(&paper, 300);
    const Handle printer = platform::gdi::createRecordingDC(reference);
    // TearDown deletes in list order, so the recording DC goes before the reference it was made
    // over.
    dcs.push_back(printer), dcs.push_back(reference);
    ctx->targetDc = printer;
    ctx->canvasDc = 0;
    ctx->outputKind = kOutputPrinter;
    ctx->dpi = ctx->deviceDpi = 300;
    // drawAllObjects walks the page's sequence, so each object needs a seq entry here; tests that
    // call DrawBig themselves do without.
    seq(kKindBig, big(kBigImage, 1, 100, 100, 600, 600, tabs({"img", "1", "0", red})));
    seq(kKindBig, big(kBigBarcode, 1, 100, 1000, 2000, 800, linearInfo(1, 0, 0, "490123456789")));
    ASSERT_EQ(startPage(*ctx), 1);
    drawAllObjects(*ctx);
    ASSERT_EQ(endPage(*ctx), 1);
    int pictures = 0, bars = 0, blits = 0;
    // rfind with position 0 matches only at the start of the call's text.
    for (const std::string& call : platform::gdi::recordedCalls(printer)) {
        pictures += call.rfind("stretchDIBits", 0) == 0;
        bars += call.rfind("rectangle", 0) == 0;
        blits += call.rfind("bitBlt", 0) == 0;
    }
    EXPECT_EQ(pictures, 1);
    // Two bars for each of the three guards and two for each of the 12 encoded digits: 6 + 24 =
    // 30, each a single rectangle.
    EXPECT_EQ(bars, 30);  // the 30 bars of an EAN-13 symbol
    EXPECT_EQ(blits, 0);  // nothing went through a band
}

TEST_F(BigObjectTest, GetNewFileNameJoinsTheBareName) {
    std::string out;
    EXPECT_EQ(getNewFileName(*ctx, 1, "C:\\pics\\logo.bmp", out), -1);  // no image folder
    ctx->imageDir = "/data/img";
    struct Case {
        std::string name;
        int code;
        std::string path;
    };
    const Case cases[] = {
        {"C:\\pics\\logo.bmp", 0, "/data/img/logo.bmp"},
        {"logo.bmp", 0, "/data/img/logo.bmp"},
        {"D:logo.bmp", 0, "/data/img/logo.bmp"},
        {"\x95\x5c.bmp", 0, "/data/img/\x95\x5c.bmp"},  // 表: its second byte is no separator
        {std::string(257, 'a'), -2, ""},
    };
    for (const Case& c : cases) {
        // Without this, the path of the previous case would still be there when the overlong name
        // is expected to leave out empty.
        out.clear();
        EXPECT_EQ(getNewFileName(*ctx, 1, c.name, out), c.code) << c.name;
        EXPECT_EQ(out, c.path);
    }
    EXPECT_EQ(getNewFileName(*ctx, 0, "logo.bmp", out), -1);  // the other folder is never set
}

// A vertical bar chart: fonts Arial 10, scale 0 to 100 by 30, one red series, one item, value 10.
const std::string kChartInfo = tabs({"chart", "2", "2", "5", "2", "5", "2", "5", "0", "100", "30", "11", "", "1", "R", "2",
                                     "1", "0", "0", "0", "1", "1", "a", "0", "10"});

TEST_F(BigObjectTest, ChartInfoStringBecomesTheChartDrawersLists) {
    const GraphInfoLists g = readGraphInfo(kChartInfo);
    EXPECT_EQ(g.type, 2);
    // Each pair of indexes 2 and 5 turns into a name and a size, and the list keeps its last
    // comma.
    EXPECT_EQ(g.fonts, "Arial,10,Arial,10,Arial,10,");
    EXPECT_EQ(g.settings, "0,100,30,0,,1");  // colour index 11 is black
    // Colours have red in the low byte: index 2 becomes 255, red, and index 1 becomes 16777215,
    // white.
    EXPECT_EQ(g.series, "R,255,16777215,0,1,0,1");
    EXPECT_EQ(g.items, "a,0");
    EXPECT_EQ(g.rest, "10");

    // The version-7 layout: part 14 "1" passes 0 before the 22 values; a font index of 9 stays "9".
    std::string v7 = tabs({"c", "1", "9", "3", "0", "0", "1", "1", "5", "6", "7", "4", "8", "V7", "1"});
    for (int i = 15; i <= 36; ++i) v7 += "\t" + std::to_string(i);
    // Zero series and zero items, so the data follows at once.
    v7 += "\t0\t0\tdata";
    const GraphInfoLists g7 = readGraphInfo(v7);
    EXPECT_EQ(g7.fonts.substr(0, 6), "9,8,\x82\x6C");
    std::string expect = "5,6,7,16711680,8,0";
    for (int i = 15; i <= 36; ++i) expect += "," + std::to_string(i);
    EXPECT_EQ(g7.settings, expect);
    EXPECT_EQ(g7.rest, "data");

    // Scatter: three parts, a colour and a part; the item value plus one, its colour and 1000.
    const GraphInfoLists s = readGraphInfo(tabs({"c", "6", "0", "0", "0", "0", "0", "0", "1", "2", "3", "0", "4",
                                                 "a", "b", "c", "3", "d", "4", "4", "skipped", "1\t2"}));
    EXPECT_EQ(s.series, "a,b,c,65280,d");
    // The item's 4 becomes 5 by the added one, and colour index 4 becomes 16711680, blue. The part
    // after them is passed over.
    EXPECT_EQ(s.items, "5,16711680,1000");
    EXPECT_EQ(s.rest, "1\t2");

    // Counts beyond the string end with it.
    const GraphInfoLists huge = readGraphInfo(tabs({"c", "2", "", "", "", "", "", "", "", "", "", "", "", "2000000000", "x"}));
    // The count claims two billion series where one part is left; reading has to stop at the end
    // of the string rather than at the count.
    EXPECT_LT(huge.series.size(), 100u);
}

TEST_F(BigObjectTest, ChartsAreDrawnByTheChartDrawerEvenOutsideTheClip) {
    ctx->dpi = 144;
    const i32 index = big(kBigChart, 1, 600, 600, 5000, 3000, kChartInfo);
    ctx->clip = {20000, 20000, 100, 100};  // far from the chart
    Handle dc = canvas(500, 400);
    EXPECT_EQ(DrawBig(*ctx, index), 0);
    platform::gdi::flush(dc);
    const QImage viaObject = images.back();
    // Two blank canvases would be equal too, so the comparison below means something only if there
    // is ink.
    EXPECT_GT(ink(viaObject), 500);

    ctx->clip = {0, 0, 0, 0};
    dc = canvas(500, 400);
    // These are the lists that the test above expects from readGraphInfo for kChartInfo, so equal
    // images show that DrawBig passes them on unchanged.
    chart::tbDrawGraph(*ctx, 2, tp2mm(600), tp2mm(600), tp2mm(5000), tp2mm(3000), "10", "Arial,10,Arial,10,Arial,10,",
                       "0,100,30,0,,1", "R,255,16777215,0,1,0,1", "a,0");
    platform::gdi::flush(dc);
    EXPECT_EQ(viaObject, images.back());
}

TEST_F(BigObjectTest, VariableScatterOnTheCanvasShowsOnePointAtTheOrigin) {
    ctx->dpi = 144;
    const std::string info = tabs({"c", "6", "2", "5", "2", "5", "2", "5", "0", "10", "1", "0", "y", "0", "10", "1", "0",
                                   "x", "1", "2", "skip", "3000\t3000\t7000\t7000"});
    const i32 index = big(kBigChart, 0, 600, 600, 5000, 3000, info);
    Handle dc = canvas(500, 400);
    EXPECT_EQ(DrawBig(*ctx, index), 0);
    platform::gdi::flush(dc);
    const QImage variable = images.back();
    EXPECT_GT(ink(variable), 500);
    const GraphInfoLists g = readGraphInfo(info);
    EXPECT_EQ(g.series, "0,10,1,0,x");
    EXPECT_EQ(g.items, "2,255,1000");
    dc = canvas(500, 400);
    // One pair at the origin is passed instead of g.rest, whose values run from 3000 to 7000.
    // Equal images show that the stored data is not used for a variable chart on the canvas.
    chart::tbDrawGraph(*ctx, 6, tp2mm(600), tp2mm(600), tp2mm(5000), tp2mm(3000), "0\t0", g.fonts.c_str(), g.settings.c_str(),
                       g.series.c_str(), g.items.c_str());
    platform::gdi::flush(dc);
    EXPECT_EQ(variable, images.back());
}

}  // namespace
}  // namespace rpt::engine::render::testing
