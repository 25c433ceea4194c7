// The engine's repaint of the whole page 1 of the sample invoice (logo, EAN-13, Code128, QR code,
// chart, grid, texts and shapes) at 96 dpi on an A4 canvas, against plain QPainter drawing the same
// primitives: the device calls of the engine's page, recorded once, painted by QPainter (pictures
// as images of their source size). Then a 2,000 x 1,500 JPEG decoded and drawn into an A4 box.
// Prints the times, the ratio and whether the page fits the 16 ms frame budget.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/context.h"
#include "engine/render/backend.h"
#include "engine/render/images.h"
#include "engine/render/page_walk.h"
#include "engine/zev_core.h"
#include "engine/zev_formfile.h"
#include "engine/zev_settings.h"
#include "platform/gdi.h"
#include "platform/sjis.h"

namespace {

namespace gdi = rpt::platform::gdi;
constexpr int kDpi = 96;
// At 96 dpi this gives 11906 * 96 / 1440 = 793 by 1122 pixels, since the integer division drops
// the fractions.
constexpr int kPaperW = 11906, kPaperH = 16838;  // A4, twips
constexpr double kFrameBudgetMs = 16.0;

// Takes the fastest round rather than the mean, so a round slowed by other load on the machine
// does not count. With no rounds it returns the start value 1e30.
template <typename F>
double bestMs(int rounds, F&& f) {
    double best = 1e30;
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

// An empty string gives an empty list, and an item that is not a number gives 0, so "1,,3" becomes
// 1, 0, 3. Callers check the size before they index.
std::vector<int> numbers(const std::string& csv) {
    std::vector<int> v;
    std::stringstream in(csv);
    std::string item;
    while (std::getline(in, item, ',')) v.push_back(std::atoi(item.c_str()));
    return v;
}

// The lowest byte is red and the third is blue, the order of a GDI COLORREF: "0000FF" is pure red,
// not blue.
QColor colourOf(const std::string& hex) {
    const unsigned v = static_cast<unsigned>(std::strtoul(hex.c_str(), nullptr, 16));
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// One recorded call in the form QPainter takes it.
struct Call {
    std::string op;
    std::vector<int> args;
    std::string rest;  // text, or the selected object's description
};

// Turns each recorded line into an operation, its numbers and the rest. "textOutA 10,20 Hello
// world" gives op textOutA, args 10 and 20, and rest "Hello world", with the blank inside the text
// kept.
std::vector<Call> parse(const std::vector<std::string>& lines) {
    std::vector<Call> calls;
    for (const std::string& line : lines) {
        Call c;
        const std::size_t sp = line.find(' ');
        c.op = line.substr(0, sp);
        if (sp == std::string::npos) {
            calls.push_back(c);
            continue;
        }
        const std::string tail = line.substr(sp + 1);
        // The description is made of words parted by blanks, so it stays whole here and paintPlain
        // splits it by kind.
        if (c.op == "selectObject") {
            c.rest = tail;
        } else {
            const std::size_t sp2 = tail.find(' ');
            c.args = numbers(tail.substr(0, sp2));
            if (sp2 != std::string::npos) c.rest = tail.substr(sp2 + 1);
        }
        // Text that cannot be converted becomes empty, but the call stays in the list and in the
        // printed count.
        if (c.op == "textOutA") c.rest = rpt::platform::sjisToUtf8(c.rest).value_or("");
        calls.push_back(std::move(c));
    }
    return calls;
}

// Replays the calls in order. Pen, brush and font live in the painter between calls, as they do in
// a device context, so the order must not change. An operation it does not know, or one with too
// few numbers, is skipped.
void paintPlain(QPainter& p, const std::vector<Call>& calls, const QImage& picture) {
    QPointF at;
    for (const Call& c : calls) {
        const auto& a = c.args;
        if (c.op == "selectObject") {
            std::istringstream in(c.rest);
            std::string kind, first, second;
            in >> kind >> first >> second;
            if (kind == "pen") {
                const auto v = numbers(first);
                // The colour is the hex text after the last comma; its decimal reading in v only
                // proves that the field is there. Style 5 is the GDI null pen. The width is at
                // least 1, because Qt takes 0 as a cosmetic pen.
                if (v.size() >= 3) p.setPen(v[0] == 5 ? QPen(Qt::NoPen) : QPen(colourOf(first.substr(first.rfind(',') + 1)), std::max(1, v[1])));
            } else if (kind == "brush") {
                // A one-word brush is the colour itself; with a second word the colour is what
                // follows that word's last comma.
                p.setBrush(first == "null" ? QBrush(Qt::NoBrush) : QBrush(colourOf(second.empty() ? first : second.substr(second.rfind(',') + 1))));
            } else if (kind == "font") {
                const auto v = numbers(first);
                QFont f("IPAGothic");
                // GDI font heights may be negative, while Qt wants a positive pixel size: -13
                // becomes 13.
                f.setPixelSize(std::max(1, v.empty() ? 12 : std::abs(v[0])));
                p.setFont(f);
            }
        } else if (c.op == "rectangle" && a.size() >= 4) {
            // The right and bottom edges are exclusive, and Qt's one-pixel outline reaches one
            // pixel past the given width. For 10 to 20 the width passed is 9, so the outline
            // covers pixels 10 to 19.
            p.drawRect(a[0], a[1], a[2] - a[0] - 1, a[3] - a[1] - 1);
        } else if (c.op == "fillRect" && a.size() >= 4) {
            // A fill has no outline, so the full width is right here and nothing is taken off.
            p.fillRect(a[0], a[1], a[2] - a[0], a[3] - a[1], p.brush());
        } else if (c.op == "ellipse" && a.size() >= 4) {
            p.drawEllipse(a[0], a[1], a[2] - a[0] - 1, a[3] - a[1] - 1);
        } else if ((c.op == "pie" || c.op == "chord") && a.size() >= 4) {
            // Qt counts angles in sixteenths of a degree, so this is a fixed quarter; the recorded
            // end points of the arc are not used.
            p.drawPie(QRect(a[0], a[1], a[2] - a[0], a[3] - a[1]), 0, 90 * 16);
        } else if ((c.op == "polygon" || c.op == "polyline") && a.size() >= 4) {
            QPolygon poly;
            for (std::size_t i = 0; i + 1 < a.size(); i += 2) poly << QPoint(a[i], a[i + 1]);
            if (c.op == "polygon") p.drawPolygon(poly);
            else p.drawPolyline(poly);
        } else if (c.op == "moveTo" && a.size() >= 2) {
            at = QPointF(a[0], a[1]);
        } else if (c.op == "lineTo" && a.size() >= 2) {
            p.drawLine(at, QPointF(a[0], a[1]));
            // The end point becomes the current position, so a run of lineTo calls draws a
            // connected path.
            at = QPointF(a[0], a[1]);
        } else if ((c.op == "textOutA" || c.op == "textOutW") && a.size() >= 2) {
            // Qt places text by its baseline and the recorded y is taken as the top of the text,
            // so the ascent of the current font is added.
            p.drawText(QPoint(a[0], a[1] + p.fontMetrics().ascent()), QString::fromStdString(c.rest));
        } else if (c.op == "stretchDIBits" && a.size() >= 4) {
            p.drawImage(QRect(a[0], a[1], a[2], a[3]), picture);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Qt needs the application object before fonts and text can be used, so it comes first.
    QGuiApplication app(argc, argv);
    // A writable array, because mkdtemp puts the real name over the X characters.
    char pattern[] = "/tmp/rpt_whole_page_bench_XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    const std::string scratch = pattern, form = scratch + "/invoice.tfm";
    if (std::system((std::string(RPT_DEMO_FORM) + " " + form).c_str()) != 0) return 1;
    // The logo the form names, in the image folder.
    QImage logo(400, 200, QImage::Format_RGB32);
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x) logo.setPixel(x, y, qRgb(x * 255 / 400, y * 255 / 200, 128));
    if (!logo.save(QString::fromStdString(scratch + "/logo.png"))) return 1;

    const int ctx = zevInitMemAlloc();
    const std::string work = scratch + "/w.work", temp = scratch + "/t.temp";
    std::int32_t readOnly = 0;
    // The checks run from left to right: the settings need a valid context, and the form is read
    // only after they succeed.
    if (ctx <= 0 || zevPutGlbInfo(ctx, 0, 0, 0, 276, 1, kDpi, 0, work.c_str(), temp.c_str(), "", "", "", nullptr,
                                  nullptr, scratch.c_str()) != 0 ||
        zevFormFileRead(ctx, form.c_str(), &readOnly) < 0) {
        std::fprintf(stderr, "whole page bench: the form cannot be read\n");
        return 1;
    }
    const int width = kPaperW * kDpi / 1440, height = kPaperH * kDpi / 1440;
    QImage canvas(width, height, QImage::Format_RGB32);
    const std::int32_t dc = gdi::createImageDC(&canvas, kDpi);
    QImage measuring(8, 8, QImage::Format_RGB32);
    const std::int32_t reference = gdi::createImageDC(&measuring, kDpi);
    // Points the context at a device. Only the target differs between the calls, so the screen run
    // and the recording draw page 1 with the same settings.
    auto show = [&](std::int32_t target) {
        zevPutVbInfo(ctx, 1, 0, target, reference, kDpi, 100, 1, kPaperW, kPaperH, 0, 0, 0, 0, 0, 0, 1, 0, 0xFFFFFF, 0, 0,
                     0, 0, 0);
    };

    constexpr int kRounds = 20;
    show(dc);
    // The flush is inside the timed part, so work the device does at that point counts towards the
    // engine's time.
    const double engineMs = bestMs(kRounds, [&] {
        canvas.fill(Qt::white);
        zevDrawAllObj(ctx);
        gdi::flush(dc);
    });

    const std::int32_t recording = gdi::createRecordingDC(reference);
    show(recording);
    zevDrawAllObj(ctx);
    // Recording and parsing happen before the timing starts, so the plain figure holds painting
    // alone.
    const std::vector<Call> calls = parse(gdi::recordedCalls(recording));
    QImage plain(width, height, QImage::Format_RGB32);
    const QImage picture = logo;  // pictures as an image of the logo's size
    const double plainMs = bestMs(kRounds, [&] {
        plain.fill(Qt::white);
        // A new painter in each round starts from Qt's default pen, brush and font, so nothing
        // carries over from the round before.
        QPainter p(&plain);
        paintPlain(p, calls, picture);
    });

    // A 2,000 x 1,500 JPEG decoded and drawn into an A4 box on the canvas.
    QImage photo(2000, 1500, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb((x ^ y) & 0xFF, x * 255 / 2000, y * 255 / 1500));
    const std::string jpeg = scratch + "/photo.jpg";
    if (!photo.save(QString::fromStdString(jpeg), "JPG", 90)) return 1;
    // A second context, apart from ctx and set up by hand, because the image function is called
    // directly and not through a form.
    auto engine = rpt::engine::createContext();
    engine->outputKind = rpt::engine::render::kOutputScreen;
    engine->targetDc = engine->canvasDc = dc;
    engine->dpi = kDpi;
    int drawn = 0;
    const double jpegMs = bestMs(5, [&] {
        drawn = rpt::engine::render::g_intfunDrawImageFile(*engine, dc, 100, kDpi, jpeg.c_str(), 0, 0, 0, width, height,
                                                           rpt::engine::render::kRopSrcCopy);
        gdi::flush(dc);
    });

    // The contexts go before the images they were given by pointer, which live until main returns.
    gdi::deleteDC(recording);
    gdi::deleteDC(dc);
    gdi::deleteDC(reference);
    zevTermMemFree(ctx);
    std::filesystem::remove_all(scratch);
    std::printf("whole invoice page 1 (%zu device calls) at %d dpi: engine %.2f ms, QPainter %.2f ms, ratio %.2f; %s the "
                "%.0f ms frame budget\n",
                calls.size(), kDpi, engineMs, plainMs, plainMs > 0 ? engineMs / plainMs : 0.0,
                engineMs <= kFrameBudgetMs ? "within" : "over", kFrameBudgetMs);
    std::printf("2000 x 1500 JPEG decoded and drawn into an A4 box at %d dpi: %.2f ms (result %d)\n", kDpi, jpegMs, drawn);
    // The exit code reports only the last JPEG draw; a page over the frame budget is printed but
    // does not fail the run.
    return drawn == 0 ? 0 : 1;
}
