// The grid and barcode info strings on the real engine: a resized grid's record carries the
// rewritten string and its byte length, and barcodes written by the designer, sized by the engine's
// measuring and printed by the runtime with their field data, read back with the barcode readers.
#include <gtest/gtest.h>

#include <algorithm>

#include "barcode_read.h"
#include "designer/core/common/ansi_text.h"
#include "designer/core/object_dialogs/barcode_info.h"
#include "designer/core/object_dialogs/grid_info.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_ports.h"
#include "engine/zev_objects.h"
#include "engine_forms.h"
#include "linked_engine_api.h"
#include "model/barcode_samples.h"
#include "pdf_words.h"
#include "print_road.h"
#include "test_paths.h"

using namespace rpt::designer;

namespace {

// tfmdump lists each object's stored string byte for byte, with a TAB shown as '|'.
void expectStoredString(const QString& form, const std::string& object, const QString& text) {
#ifdef RPT_TFMDUMP_PATH
    const auto bytes = toCp932Lossless(text);
    ASSERT_TRUE(bytes);
    std::string shown = bytes->toStdString();
    std::replace(shown.begin(), shown.end(), '\t', '|');
    const std::string dump = toolOutput(std::string(RPT_TFMDUMP_PATH) + " '" + form.toStdString() + "'");
    EXPECT_NE(dump.find(object + " \"" + shown + "\"\n"), std::string::npos) << object << " " << shown << " in\n" << dump;
#else
    FAIL() << "tfmdump is not built";
#endif
}

// A two-column grid written by the designer (column 1 2000 twips, the last one the rest of the
// width, or of the height when vertical), put through the engine, saved, checked byte for byte in
// the saved form, and printed by the runtime with row 1 "12,345". Returns the PDF, empty on failure.
std::string printWrittenGrid(const GridBox& box, bool vertical, const QString& name) {
    LinkedEngineApi engine;
    EXPECT_TRUE(startA4Engine(engine));
    TextAttributes current;
    current.FontSize = 100;
    GridInfo info;
    info.g_strFieldName = QStringLiteral("LINES");
    EXPECT_TRUE(MakeDefaultGridInfo(box, current, info));
    info.g_lngGridAttr.Vertical = vertical ? 1 : 0;
    info.g_lngGridAttr.ColWidth = {2000, 0};  // the last column takes the rest
    const auto text = GridInfoToString(box, info);
    if (!text) {
        ADD_FAILURE() << "the grid string was not written";
        return {};
    }
    EXPECT_EQ(info.g_lngGridAttr.ColWidth, (std::vector<std::int32_t>{2000, 5200}));
    GridValues values{box[0], box[1], box[2], box[3], 0, 1, 128, 0, 0, -1, 100, 100, 0, 0xFFFFFF};
    EXPECT_EQ(engine.gridPut(values, *text), 0);
    const QString form = testRoot() + QStringLiteral("/") + name + QStringLiteral(".tfm");
    EXPECT_EQ(engine.formFileWrite(form), 0);
    engine.release();
    expectStoredString(form, "grid #0", *text);

    print_road::Options options;
    options.gridRows = {{1, "LINES", 1, "12,345"}};
    const std::string pdf = testRootStd() + "/" + name.toStdString() + ".pdf";
    const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, form.toStdString(), pdf, testRootStd(), {}, options);
    if (!printed.ok) {
        ADD_FAILURE() << printed.error;
        return {};
    }
    EXPECT_PDF_VALID(pdf);
    return pdf;
}

}  // namespace

TEST(InfoStringsOnEngine, AResizedGridCarriesItsRewrittenStringAndLength) {
    LinkedEngineApi engine;
    ASSERT_TRUE(startA4Engine(engine));
    DesignerState s;
    s.g_lngSelX = {1000, 2000, 3000, 600};
    GridInfo info;
    info.g_strFieldName = QStringLiteral("明細");
    const auto text = MakeDefaultGridInfo(s.g_lngSelX, s.g_lngTextAttr, info);
    ASSERT_TRUE(text);
    info.g_lngGridAttr.ColName = {QStringLiteral("品名"), QStringLiteral("金額")};
    const auto named = GridInfoToString(s.g_lngSelX, info);
    const QByteArray bytes = toCp932Lossless(*named).value();
    ASSERT_EQ(zevGridPutInfo(engine.handle(), 1000, 2000, 3000, 600, static_cast<std::int32_t>(bytes.size()), 1, 128, 0, 0,
                             -1, 100, 100, 0, 0xFFFFFF, bytes.constData()),
              0);
    std::int32_t kind = 0;
    ASSERT_EQ(engine.objectsSelect(kind, {0, 1500, 8000, 1500}), 1);

    // The right edge dragged 600 twips further: the last column takes it.
    s.g_lngSelX[2] = 3600;
    s.g_lngFieldNo = 1;
    RecordingMessages messages;
    ASSERT_TRUE(UpdateGridInfo(s, engine, &messages, *named, {12, 0, 3000, 600, 4000, 2300, 4600, 2300}, info));
    EXPECT_EQ(info.g_lngGridAttr.ColWidth, (std::vector<std::int32_t>{1500, 2100}));

    const QByteArray expected = toCp932Lossless(*GridInfoToString(s.g_lngSelX, info)).value();
    std::int32_t x = 0, y = 0, w = 0, h = 0, length = 0, field = 0, pitch = 0, bold = 0, italic = 0, font = 0, size = 0,
                 ratio = 0, fore = 0, back = 0;
    ASSERT_EQ(zevGridGetInfo(engine.handle(), &x, &y, &w, &h, &length, &field, &pitch, &bold, &italic, &font, &size,
                             &ratio, &fore, &back),
              0);
    EXPECT_EQ(w, 3600);
    EXPECT_EQ(length, expected.size());
    EXPECT_EQ(s.g_lngTextLength, expected.size());
    QByteArray stored(length + 1, '\0');
    ASSERT_GE(zevGridGetString(engine.handle(), stored.data()), 0);
    EXPECT_EQ(QByteArray(stored.constData()), expected);
    engine.release();
}

// One new barcode of each kind the readers know, with the designer's default settings (and the
// check character Code 128 needs): its string by the designer's writer, its box by the engine's
// measuring of the kind's sample, put, saved and printed with data set on its field. Each symbol
// reads back in its own band of the page, its bars from the box's top-left corner down the box's
// height.
TEST(InfoStringsOnEngine, NewBarcodesOfEachKindPrintWithTheirFieldDataAndRead) {
    struct Kind {
        std::int32_t kind;
        const char* data;
        std::string zbar;          // zbarimg's "SYMBOLOGY:text"; empty where zbarimg does not read it
        const char* zxingFormat;   // ZXingReader's format, or null
        std::string zxing;
    };
    const std::vector<Kind> kinds = {
        {kBarcodeEan13, "490123456789", "EAN-13:4901234567894", nullptr, ""},
        {kBarcodeEan8, "4901234", "EAN-8:49012347", nullptr, ""},
        {kBarcodeCode39, "BARCODE39", "CODE-39:BARCODE39", nullptr, ""},
        {kBarcodeNw7, "A12345A", "Codabar:A12345A", nullptr, ""},
        {kBarcodeItf, "1234567890", "I2/5:1234567890", nullptr, ""},
        {kBarcodeCode128, "103,33,34,35,36,37,38,39,40", "CODE-128:ABCDEFGH", nullptr, ""},
        {kBarcodeUpc, "49012345678", "EAN-13:0490123456783", "UPCA", "490123456783"},
        {kBarcodeQr, "1234567890", "QR-Code:1234567890", nullptr, ""},
        {kBarcodePdf417, "PDF417 INVOICE 42", "", "PDF417", "PDF417 INVOICE 42"},
    };
    LinkedEngineApi engine;
    ASSERT_TRUE(startA4Engine(engine));
    const BarcodeMeasurer measure = [&](const BarcodeAttributes& a) { return MeasureBarcodeSample(engine, a); };
    print_road::Options options;
    options.barcodes.resize(1);
    std::vector<std::array<std::int32_t, 4>> boxes;
    std::vector<QString> written;
    constexpr std::int32_t kBand = 1500;  // twips down the page for each symbol
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i].kind);
        BarcodeAttributes attr;
        attr.Kind = kinds[i].kind;
        attr.CheckDigit = kinds[i].kind == kBarcodeCode128 ? 1 : 0;
        const QString name = QStringLiteral("CODE%1").arg(i + 1);
        std::array<std::int32_t, 4> box{1440, static_cast<std::int32_t>(1440 + kBand * i), 0, 0};
        const auto text = DrawBarcodeSample(attr, name, measure, box);
        ASSERT_TRUE(text);
        ASSERT_GT(box[2], 0);
        ASSERT_GT(box[3], 0);
        std::int32_t length = 0;
        ASSERT_EQ(engine.bigPut({box[0], box[1], box[2], box[3]}, 0, 11, length, static_cast<std::int32_t>(i + 1), *text),
                  0);
        options.barcodes[0][name.toStdString()] = kinds[i].data;
        boxes.push_back(box);
        written.push_back(*text);
    }
    const QString form = testRoot() + QStringLiteral("/barcode_kinds.tfm");
    ASSERT_EQ(engine.formFileWrite(form), 0);
    engine.release();
    for (std::size_t i = 0; i < written.size(); ++i) expectStoredString(form, "big object #" + std::to_string(i), written[i]);

    const std::string pdf = testRootStd() + "/barcode_kinds.pdf";
    const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, form.toStdString(), pdf, testRootStd(), {}, options);
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_PDF_VALID(pdf);
    const std::string png = print_road::renderPng(pdf, 1, 300, testRootStd() + "/barcode_kinds");
    // At 300 dots per inch a twip is 300 / 1440 of a dot.
    const auto dots = [](std::int32_t twips) { return static_cast<int>(std::lround(twips * 300.0 / 1440.0)); };
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i].kind);
        const auto& b = boxes[i];
        // The band: the page's width, from 40 dots above the box to 40 below it.
        const int top = dots(b[1]) - 40;
        const std::string band = testRootStd() + "/barcode_band_" + std::to_string(i) + ".png";
        EXPECT_TOOL_OK("convert '" + png + "' -crop 2480x" + std::to_string(dots(b[3]) + 80) + "+0+" +
                       std::to_string(top) + " +repage '" + band + "'");
        expectBarcodeReads(band, kinds[i].zbar, kinds[i].zxingFormat, kinds[i].zxing);
        // The ink's bounding box in the band, "WxH+X+Y".
        int w = 0, h = 0, x = 0, y = 0;
        const std::string ink = toolOutput("convert '" + band + "' -format '%@' info:");
        ASSERT_EQ(std::sscanf(ink.c_str(), "%dx%d+%d+%d", &w, &h, &x, &y), 4) << ink;
        EXPECT_NEAR(x, dots(b[0]), 2) << ink;
        EXPECT_NEAR(y, 40, 2) << ink;
        EXPECT_NEAR(h, dots(b[3]), 2) << ink;
        std::remove(band.c_str());
    }
    std::remove(png.c_str());
}

// A grid written by the designer (the default two columns, then widths 2000 and 5200 twips), put,
// saved and printed with one row: each right-aligned number lies in its own column's bounds and
// its first row's band.
TEST(InfoStringsOnEngine, AWrittenGridPrintsEachCellInsideItsColumn) {
    const GridBox box{1440, 1440, 7200, 1440};
    const std::string pdf = printWrittenGrid(box, false, QStringLiteral("grid_cells"));
    ASSERT_FALSE(pdf.empty());
    // pdftotext's boxes are in points: 20 twips a point. Row 1 is the upper half of the grid.
    const std::vector<Word> words = pdfWords(pdf);
    const auto find = [&](const std::string& t) -> const Word* {
        for (const Word& w : words)
            if (w.text == t) return &w;
        return nullptr;
    };
    struct Cell {
        std::string text;
        double left, right;
    };
    const double top = box[1] / 20.0, rowBottom = (box[1] + box[3] / 2) / 20.0;
    for (const Cell& c : {Cell{"12", 1440 / 20.0, 3440 / 20.0}, Cell{"345", 3440 / 20.0, 8640 / 20.0}}) {
        SCOPED_TRACE(c.text);
        const Word* w = find(c.text);
        ASSERT_NE(w, nullptr) << "not printed";
        EXPECT_GE(w->xMin, c.left - 0.5);
        EXPECT_LE(w->xMax, c.right + 0.5);
        // Right-aligned: the number ends in the column's right half.
        EXPECT_GT(w->xMax, (c.left + c.right) / 2);
        // pdftotext's word box spans the font's ascent and descent, which may reach past the glyphs.
        EXPECT_GE(w->yMin, top - 2);
        EXPECT_LE(w->yMax, rowBottom + 2);
        EXPECT_LT((w->yMin + w->yMax) / 2, rowBottom);
    }
}

// The same grid written vertically (columns down the box, rows from its right edge): each cell's
// text prints inside its column's band of the height and its row's band of the width.
TEST(InfoStringsOnEngine, AWrittenVerticalGridPrintsEachCellInsideItsColumn) {
    const GridBox box{1440, 1440, 1440, 7200};
    const std::string pdf = printWrittenGrid(box, true, QStringLiteral("grid_vertical"));
    ASSERT_FALSE(pdf.empty());
    // Vertical writing reaches pdftotext as pieces of a cell's text; each piece belongs to the cell
    // whose digits it holds. Row 1 is the right half of the box; a column's band runs down from the
    // previous column's end.
    struct Cell {
        std::string digits;
        double top, bottom;
        std::string found;
    };
    std::vector<Cell> cells = {{"12", 1440 / 20.0, 3440 / 20.0, {}}, {"345", 3440 / 20.0, 8640 / 20.0, {}}};
    const double rowLeft = (box[0] + box[2] / 2) / 20.0, rowRight = (box[0] + box[2]) / 20.0;
    for (const Word& w : pdfWords(pdf)) {
        SCOPED_TRACE(w.text);
        Cell* cell = nullptr;
        for (Cell& c : cells)
            if (c.digits.find(w.text.substr(0, 1)) != std::string::npos) cell = &c;
        ASSERT_NE(cell, nullptr) << "printed outside every cell";
        cell->found += w.text;
        EXPECT_GE(w.yMin, cell->top - 0.5);
        EXPECT_LE(w.yMax, cell->bottom + 0.5);
        // Right-aligned in vertical writing: the text ends in the column's lower half.
        EXPECT_GT(w.yMax, (cell->top + cell->bottom) / 2);
        EXPECT_GE(w.xMin, rowLeft - 0.5);
        EXPECT_LE(w.xMax, rowRight + 0.5);
    }
    for (const Cell& c : cells) EXPECT_EQ(c.found, c.digits);
}
