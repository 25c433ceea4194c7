// Cost of a grid in report printing: a 10-column, 100-row grid of the per-column layout, filled
// through the engine's field setter and drawn by the page walk at 96 dpi on the platform's device,
// against plain QPainter drawing the same rules and cell texts. Prints both times and their ratio
// (targets: at most 8 ms and a ratio of at most 2).
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/bytes.h"
#include "engine/context.h"
#include "engine/field_setters.h"
#include "engine/render/backend.h"
#include "engine/render/page_walk.h"
#include "model/records.h"
#include "platform/gdi.h"

using namespace rpt::engine;
using namespace rpt::engine::render;
using namespace rpt::model;

namespace {

// At 96 dpi a pixel is 15 twips, which gives the pixel sizes noted below. The plain painter
// repeats them as literals, so a change here must be made there too.
constexpr int kColumns = 10, kRows = 100;
constexpr int kColumnTwips = 1440, kRowTwips = 300;  // 96 by 20 pixels
constexpr int kOrigin = 150;                         // 10 pixels
// The grid ends at x 10 + 960 = 970 and y 10 + 2000 = 2010, so its last rules still fall on the
// canvas.
constexpr int kWidth = 1000, kHeight = 2040;

// The items are read by position: 3 for the head, 5 for each column, 6 shared ones, 10 for each
// column's title and 1 more for each column, 169 in all. Adding or dropping one shifts all that
// follow.
std::string gridText() {
    std::string t = "G\t" + std::to_string(kColumns) + "\t" + std::to_string(kRows);
    for (int i = 0; i < kColumns; ++i) t += "\t&&&&&&&&\t" + std::to_string(kColumnTwips) + "\t0\t0\t0";
    t += "\t1\t1\t1\t\t0\t0";
    for (int i = 0; i < kColumns; ++i) t += "\tC" + std::to_string(i) + "\t0000\t100\t100\t0\t0\t0\t128\t128\t0";
    for (int i = 0; i < kColumns; ++i) t += "\t0";
    return t;
}

// Row 1 begins with 100.5 and row 100 ends with 10009.5. No value holds a comma, so a row can be
// joined with commas.
std::string cellText(int row, int column) { return std::to_string(row * 100 + column) + ".5"; }

std::unique_ptr<EngineContext> gridPage(rpt::i32 dc, rpt::i32 reference) {
    auto ctx = createContext();
    PageSlot& slot = ctx->slots[0];
    slot.inUse = true;
    const std::string text = gridText();
    // Rounds up, so that a last piece shorter than a full record still gets one.
    const std::size_t records = (text.size() + kGridTextBytesPerRecord - 1) / kGridTextBytesPerRecord;
    std::vector<GridRecord> grid(records);
    std::memset(grid.data(), 0, records * sizeof(GridRecord));
    for (GridRecord& r : grid) r.head.valid = 1;
    // The first record alone carries the length of the whole text, about 560 bytes here, along
    // with the place and size. The length is a 16-bit field, so a much larger definition would not
    // fit.
    grid[0].textLength = static_cast<rpt::i16>(text.size());
    grid[0].x = grid[0].y = kOrigin;
    grid[0].width = kColumns * kColumnTwips;
    grid[0].height = kRows * kRowTwips;
    grid[0].fontNumber = -1;
    for (std::size_t i = 0; i < text.size(); ++i)
        grid[i / kGridTextBytesPerRecord].text[i % kGridTextBytesPerRecord] = text[i];
    const auto* bytes = reinterpret_cast<const rpt::u8*>(grid.data());
    // The bytes are copied into the page, which therefore does not depend on the local vector.
    slot.page.records[kKindGrid].assign(bytes, bytes + records * sizeof(GridRecord));
    // One entry stands for the whole grid, though its text may run over several records; the final
    // 0 is the index of the first.
    const SeqEntry e{1, static_cast<rpt::i16>(kKindGrid), 0, 0, 0, 0};
    const auto* p = reinterpret_cast<const rpt::u8*>(&e);
    slot.page.records[kKindSeq].assign(p, p + sizeof e);
    slot.seqLength = 1;
    ctx->outputKind = kOutputScreen;
    ctx->targetDc = ctx->canvasDc = dc;
    ctx->referenceDc = reference;
    ctx->dpi = ctx->deviceDpi = ctx->lineWidthDpi = 96;
    ctx->zoom = 100;
    ctx->header.colorFlag = 1;
    ctx->printing = 1;
    // Rows are counted from 1. The first call passes "100.5,101.5" and so on up to "109.5". A
    // refused row is reported and the rest still go in.
    for (int row = 1; row <= kRows; ++row) {
        std::string values;
        for (int c = 0; c < kColumns; ++c) values += (c ? "," : "") + cellText(row, c);
        if (setFieldGrid(*ctx, "G", row, values.c_str()) != 0) std::fprintf(stderr, "row %d refused\n", row);
    }
    return ctx;
}

// The same rules and texts through QPainter.
void paintPlain(QImage& image) {
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 1));
    QFont font;
    font.setPixelSize(13);
    p.setFont(font);
    const int left = 10, top = 10, w = kColumns * 96, h = kRows * 20;
    // Both loops include the upper bound, since 10 columns need 11 rules and 100 rows need 101.
    for (int c = 0; c <= kColumns; ++c) p.drawLine(left + 96 * c, top, left + 96 * c, top + h);
    for (int r = 0; r <= kRows; ++r) p.drawLine(left, top + 20 * r, left + w, top + 20 * r);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            p.drawText(left + 96 * c, top + 20 * r + 13, QString::fromStdString(cellText(r + 1, c)));
}

// Gives the mean over all rounds, not the best one, so rounds must be above 0 and a disturbed
// round raises the result.
template <typename F>
double secondsEach(int rounds, F&& f) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

// Each comparison adds 0 or 1, so this counts the pixels darker than middle grey; the pale edges
// of smoothed characters are left out.
long inkOf(const QImage& image) {
    long n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 128;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QImage canvas(kWidth, kHeight, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QImage measuring(4, 4, QImage::Format_RGB32);
    const rpt::i32 dc = rpt::platform::gdi::createImageDC(&canvas, 96);
    const rpt::i32 reference = rpt::platform::gdi::createImageDC(&measuring, 96);
    auto page = gridPage(dc, reference);
    QImage plain(kWidth, kHeight, QImage::Format_RGB32);
    plain.fill(Qt::white);
    // This draw also supplies the picture whose ink is counted, so it must be flushed before the
    // canvas is read.
    drawAllObjects(*page);  // warm up
    rpt::platform::gdi::flush(dc);
    paintPlain(plain);
    // Counted after one pass each, because later passes paint over the same picture without
    // clearing it.
    const long engineInk = inkOf(canvas), plainInk = inkOf(plain);
    constexpr int kRounds = 30;
    const double engine = secondsEach(kRounds, [&] {
        drawAllObjects(*page);
        // The flush belongs to the timed work, so that drawing still pending is charged to its own
        // round.
        rpt::platform::gdi::flush(dc);
    });
    const double painter = secondsEach(kRounds, [&] { paintPlain(plain); });
    // The times and the ratio are only printed; the exit code depends on the ink alone.
    std::printf("grid: 10 x 100 cells in report printing at 96 dpi: %.2f ms per grid (target 8); QPainter: %.2f ms; "
                "ratio %.2f (target 2); ink %ld and %ld pixels\n",
                engine * 1e3, painter * 1e3, engine / painter, engineInk, plainInk);
    rpt::platform::gdi::deleteDC(dc);
    rpt::platform::gdi::deleteDC(reference);
    // A grid that drew no cells would time nothing worth comparing.
    return engineInk > plainInk / 2 ? 0 : 1;
}
