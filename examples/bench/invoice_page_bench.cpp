// The engine's repaint of the sample invoice's page 1 (its lines, boxes, static texts and data
// fields; grids and big objects are left to their own benchmarks) at 96 dpi on an A4 canvas,
// against plain QPainter drawing the same primitives: each line and box, and each text in its face
// and size at its box's top left. Prints both times, their ratio and whether the engine's page fits
// the 16 ms frame budget.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/fileio.h"
#include "engine/render/page_walk.h"
#include "engine/zev_core.h"
#include "engine/zev_formfile.h"
#include "engine/zev_settings.h"
#include "form_builder.h"
#include "invoice_layout.h"
#include "platform/gdi.h"
#include "platform/sjis.h"

using namespace rpt::model;
using namespace rpt::examples;
using rpt::i32;

namespace {

constexpr int kDpi = 96;
constexpr int kPaperW = 11906, kPaperH = 16838;  // A4, twips
constexpr double kFrameBudgetMs = 16.0;

// One primitive as QPainter draws it, in pixels.
struct Primitive {
    enum Kind { Line, Box, Text } kind;
    // In pixels, unrounded. For a Line, w and h are the signed distance to its end point, not a
    // size.
    double x, y, w, h;
    QString text;
    // `font` indexes the face list that main hands to paintPlain, so that list must follow the
    // order of the addFont calls.
    int font = 0, size = 0;  // tenths of a point
    bool bold = false;
};

// Builds the page with the form builder and keeps the primitives the reference draws.
class BenchSink : public InvoiceSink {
public:
    // Keeps references only: the builder and the vector must outlive the sink.
    BenchSink(FormBuilder& b, std::vector<Primitive>& out) : b_(b), out_(out) {}
    void text(i32 x, i32 y, i32 w, i32 h, const std::string& bytes, int font, int size, const TextStyle& s) override {
        const auto ref = b_.text(x, y, w, h, bytes, font, static_cast<rpt::i16>(size));
        // The builder's text call takes no bold flag, so it is set afterwards in the record just
        // added, found by the returned index.
        b_.page().record<Text2Record>(kKindText2, ref.index)->bold = s.bold ? 1 : 0;
        add(Primitive::Text, x, y, w, h, bytes, font, size, s.bold);
    }
    void data(i32 x, i32 y, i32 w, i32 h, const std::string& info, int number, int font, int size,
              const TextStyle& s) override {
        const auto ref = b_.dataField(x, y, w, h, info, static_cast<rpt::i16>(number), font, static_cast<rpt::i16>(size));
        b_.page().record<Text2Record>(kKindData2, ref.index)->bold = s.bold ? 1 : 0;
        // The reference draws the second tab-separated part of `info`. For "no\t123\tx" tab is 2
        // and end is 6, so substr(3, 3) gives "123". With a single tab the part runs to the end of
        // the string; without one the whole string is drawn.
        const std::size_t tab = info.find('\t');
        const std::size_t end = tab == std::string::npos ? std::string::npos : info.find('\t', tab + 1);
        add(Primitive::Text, x, y, w, h, tab == std::string::npos ? info : info.substr(tab + 1, end - tab - 1), font,
            size, s.bold);
    }
    void line(i32 x, i32 y, i32 dx, i32 dy, i32 width) override {
        b_.line(x, y, dx, dy, width);
        add(Primitive::Line, x, y, dx, dy, {}, 0, 0, false);
    }
    void box(i32 x, i32 y, i32 w, i32 h) override {
        b_.box(x, y, w, h, 0, kThinLine);
        add(Primitive::Box, x, y, w, h, {}, 0, 0, false);
    }
    // Grids and big objects go into the form but not into the primitives, so the reference neither
    // draws nor counts them.
    void grid(i32 x, i32 y, i32 w, i32 h, const std::string& info, int number) override {
        b_.grid(x, y, w, h, info, static_cast<rpt::i16>(number));
    }
    void big(i32 x, i32 y, i32 w, i32 h, int type, const std::string& info, int number, bool fixed) override {
        b_.big(x, y, w, h, static_cast<BigObjectType>(type), info, static_cast<rpt::i16>(number), fixed);
    }

private:
    void add(Primitive::Kind k, i32 x, i32 y, i32 w, i32 h, const std::string& sjis, int font, int size, bool bold) {
        // A twip is 1/1440 inch: at 96 dpi, 1440 twips become 96 pixels and 150 become 10.
        const double px = kDpi / 1440.0;
        out_.push_back({k, x * px, y * px, w * px, h * px,
                        QString::fromStdString(rpt::platform::sjisToUtf8(sjis).value_or("")), font, size, bold});
    }
    FormBuilder& b_;
    std::vector<Primitive>& out_;
};

void paintPlain(QImage& image, const std::vector<Primitive>& prims, const std::vector<QString>& faces) {
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 1));
    for (const Primitive& q : prims) {
        switch (q.kind) {
        case Primitive::Line: p.drawLine(QPointF(q.x, q.y), QPointF(q.x + q.w, q.y + q.h)); break;
        case Primitive::Box: p.drawRect(QRectF(q.x, q.y, q.w, q.h)); break;
        case Primitive::Text: {
            QFont f(faces[static_cast<std::size_t>(q.font)]);
            // An inch has 720 tenths of a point: size 105 gives 105 * 96 / 720 = 14 pixels. The
            // division rounds down, and the lower bound of 1 keeps the size valid for Qt, which
            // rejects zero.
            f.setPixelSize(std::max(1, q.size * kDpi / 720));
            f.setBold(q.bold);
            p.setFont(f);
            p.drawText(QRectF(q.x, q.y, q.w, q.h), Qt::TextWordWrap, q.text);
            break;
        }
        }
    }
}

// Takes the fastest round, so a slow first round that fills caches, or an interruption by another
// process, does not decide the figure.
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

}  // namespace

// One pass over the invoice layout feeds both sides: BenchSink adds each object to the form and,
// where the reference draws it too, to `prims`. The engine then reads the form back from a scratch
// file and is timed first, the plain painter second, on canvases of equal size and format. Exit
// code 1 means the setup failed; missing the frame budget still returns 0.
int main(int argc, char** argv) {
    // Qt needs the application object before fonts are used, even when painting only to images.
    QGuiApplication app(argc, argv);
    const InvoiceTexts texts = invoiceTexts();
    FormBuilder b;
    rpt::model::setFixedText(b.header().kinsokuLineStart, texts.kinsokuLineStart.c_str());
    rpt::model::setFixedText(b.header().kinsokuLineEnd, texts.kinsokuLineEnd.c_str());
    InvoiceFonts fonts{};
    fonts.gothic = b.addFont(texts.gothicFace.c_str());
    fonts.mincho = b.addFont(texts.minchoFace.c_str());
    fonts.arial = b.addFont(texts.arialFace.c_str());
    // The fonts and the page come before addInvoiceObjects, because the objects refer to the font
    // numbers and the sink changes records of the builder's current page.
    b.addPage("invoice", kPaperW, kPaperH);
    std::vector<Primitive> prims;
    BenchSink sink(b, prims);
    addInvoiceObjects(sink, fonts);

    char pattern[] = "/tmp/rpt_invoice_page_bench_XXXXXX";
    // mkdtemp replaces the X's in `pattern` itself, so the paths can be built only after it.
    if (!::mkdtemp(pattern)) return 1;
    const std::string scratch = pattern, form = scratch + "/invoice.tfm";
    if (!rpt::writeFileAtomically(form.c_str(), b.bytes())) return 1;
    const int ctx = zevInitMemAlloc();
    const std::string work = scratch + "/w.work", temp = scratch + "/t.temp";
    std::int32_t readOnly = 0;
    // The order matters: the context must exist before it is given its settings, and || skips the
    // form read when either step fails.
    if (ctx <= 0 || zevPutGlbInfo(ctx, 0, 0, 0, 276, 1, kDpi, 0, work.c_str(), temp.c_str(), "", "", "", nullptr,
                                  nullptr, nullptr) != 0 ||
        zevFormFileRead(ctx, form.c_str(), &readOnly) < 0) {
        std::fprintf(stderr, "invoice page bench: the form cannot be read\n");
        return 1;
    }
    // Integer division drops the partial pixel: 11906 * 96 / 1440 gives 793 and 16838 * 96 / 1440
    // gives 1122.
    const int width = kPaperW * kDpi / 1440, height = kPaperH * kDpi / 1440;
    QImage canvas(width, height, QImage::Format_RGB32);
    const std::int32_t dc = rpt::platform::gdi::createImageDC(&canvas, kDpi);
    QImage measuring(8, 8, QImage::Format_RGB32);  // the reference DC texts are measured on
    const std::int32_t reference = rpt::platform::gdi::createImageDC(&measuring, kDpi);
    // zevDrawAllObj receives nothing but the context, so the target DC, the reference DC, the
    // resolution and the paper size have to be handed over here first.
    zevPutVbInfo(ctx, 1, 0, dc, reference, kDpi, 100, 1, kPaperW, kPaperH, 0, 0, 0, 0, 0, 0, 1, 0, 0xFFFFFF, 0, 0, 0, 0, 0);

    // Grids and big objects are not part of this page's figure.
    rpt::engine::render::DrawerTable only = rpt::engine::render::drawers();
    // The form still contains these objects; clearing their entries in a copy of the drawer table
    // leaves the engine the same kinds of primitives as paintPlain. The override is a named object
    // so that it lives through the timed rounds.
    only.byKind[kKindGrid] = only.byKind[kKindBig] = nullptr;
    only.gridPerColumn = nullptr;
    const rpt::engine::render::DrawerOverride use(only);

    constexpr int kRounds = 20;
    // Clearing the canvas is timed on both sides, so it does not favour either. The flush belongs
    // to the engine's time, so drawing finished there is counted.
    const double engineMs = bestMs(kRounds, [&] {
        canvas.fill(Qt::white);
        zevDrawAllObj(ctx);
        rpt::platform::gdi::flush(dc);
    });
    // Same order as the addFont calls above: gothic, mincho, arial.
    const std::vector<QString> faces = {"IPAGothic", "IPAMincho", "Liberation Sans"};
    QImage plain(width, height, QImage::Format_RGB32);
    const double plainMs = bestMs(kRounds, [&] {
        plain.fill(Qt::white);
        paintPlain(plain, prims, faces);
    });
    // The DCs were created on `canvas` and `measuring`, so they are deleted while both images
    // still exist.
    rpt::platform::gdi::deleteDC(dc);
    rpt::platform::gdi::deleteDC(reference);
    zevTermMemFree(ctx);
    std::filesystem::remove_all(scratch);
    std::printf("invoice page 1 (%zu lines, boxes, texts and fields) at %d dpi: engine %.2f ms, QPainter %.2f ms, "
                "ratio %.2f; %s the %.0f ms frame budget\n",
                prims.size(), kDpi, engineMs, plainMs, plainMs > 0 ? engineMs / plainMs : 0.0,
                engineMs <= kFrameBudgetMs ? "within" : "over", kFrameBudgetMs);
    return 0;
}
