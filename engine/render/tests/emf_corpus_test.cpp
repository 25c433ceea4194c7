// Metafiles written by drawing programs (tests/emf_corpus, remade by its make_corpus.sh), played by
// the engine and compared with renderers nobody here wrote: Inkscape's own PNG export of the
// drawing it wrote each metafile from, and for LibreOffice's metafiles emf2svg-conv's reading of
// them rendered by rsvg-convert.
#include <QImage>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "canvas_fixture.h"
#include "engine/render/images.h"
#include "temp_dir.h"
#include "tool_check.h"

namespace rpt::engine::render::testing {
namespace {

std::vector<std::uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
std::string corpus(const std::string& name) { return std::string(RPT_EMF_CORPUS) + "/" + name; }

// Ink is anything not near white; strong ink has a channel below half (the references smooth
// their edges into faint blends, which the engine does not draw).
bool isInk(QRgb p) { return qRed(p) < 200 || qGreen(p) < 200 || qBlue(p) < 200; }
bool isStrongInk(QRgb p) { return qRed(p) < 128 || qGreen(p) < 128 || qBlue(p) < 128; }
bool alike(QRgb p, QRgb q) {
    return std::abs(qRed(p) - qRed(q)) <= 80 && std::abs(qGreen(p) - qGreen(q)) <= 80 && std::abs(qBlue(p) - qBlue(q)) <= 80;
}

struct InkMatch {
    int ink = 0, unmatched = 0;
    double share() const { return ink ? static_cast<double>(unmatched) / ink : 1; }
};

bool inAny(const std::vector<QRect>& areas, int x, int y) {
    return std::any_of(areas.begin(), areas.end(), [&](const QRect& r) { return r.contains(x, y); });
}

// The engine's ink outside the masked areas, and how much of it has no pixel of a like colour in
// the reference within `reach` pixels: ink where the reference has none, or in another colour.
InkMatch oursAgainstReference(const QImage& ours, const QImage& ref, int reach, const std::vector<QRect>& masked) {
    InkMatch m;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            const QRgb p = ours.pixel(x, y);
            if (!isInk(p) || inAny(masked, x, y)) continue;
            ++m.ink;
            bool found = false;
            for (int dy = -reach; dy <= reach && !found; ++dy)
                for (int dx = -reach; dx <= reach && !found; ++dx)
                    found = ref.valid(x + dx, y + dy) && alike(p, ref.pixel(x + dx, y + dy));
            m.unmatched += !found;
        }
    return m;
}

// The reference's strong ink outside the masked areas, and how much of it has no ink of the
// engine within `reach` pixels: what the engine left out (text and shapes it did not draw).
InkMatch referenceAgainstOurs(const QImage& ref, const QImage& ours, int reach, const std::vector<QRect>& masked) {
    InkMatch m;
    for (int y = 0; y < ref.height(); ++y)
        for (int x = 0; x < ref.width(); ++x) {
            if (!isStrongInk(ref.pixel(x, y)) || inAny(masked, x, y)) continue;
            ++m.ink;
            bool found = false;
            for (int dy = -reach; dy <= reach && !found; ++dy)
                for (int dx = -reach; dx <= reach && !found; ++dx)
                    found = ours.valid(x + dx, y + dy) && isInk(ours.pixel(x + dx, y + dy));
            m.unmatched += !found;
        }
    return m;
}

// What each family of records may differ by from the reference: how far (pixels) ink may lie
// from where the reference has it, and the share of ink pixels, either way, allowed no
// counterpart within that reach. The engine draws without smoothing and places a figure's
// outline on pixel centres where the references place it on pixel corners (half a pixel off);
// glyphs are its own rasterisation of the same faces, so their edges differ by a pixel here and
// there, and a file's share is that of the loosest family it holds.
struct Tolerance {
    const char* family;
    int reach;
    double unmatched;
};
constexpr Tolerance kShapes{"shapes, paths, Beziers, wide and dashed pens, pictures, clips", 2, 0.01};
constexpr Tolerance kHatches{"hatches as brushes and as lines", 2, 0.01};
constexpr Tolerance kText{"text: Latin and Japanese, aligned, spaced, turned", 2, 0.03};

struct CorpusFile {
    const char* emf;
    const char* producerPng;  // the producer's own export, or null for emf2svg's reading
    Tolerance tolerance;
    // Areas where the reference shows what the metafile does not hold, each with its reason.
    std::vector<QRect> masked;
};

class EmfCorpusTest : public CanvasFixture {
protected:
    // The metafile drawn into a box the size of its frame at 96 dpi.
    QImage draw(const std::string& file) {
        const auto bytes = readAll(corpus(file));
        const auto size = metafileFrameSize(bytes);
        if (!size) {
            ADD_FAILURE() << file << " is no metafile";
            return {};
        }
        const Handle dc = canvas(size->width, size->height);
        EXPECT_EQ(g_intfunDrawImageData(*ctx, dc, 100, 96, static_cast<std::int64_t>(bytes.size()), bytes.data(), 0, 0, 0,
                                        size->width, size->height, kRopSrcCopy),
                  kImageDrawn)
            << file;
        platform::gdi::flush(dc);
        return images.back().copy();
    }
    QImage reference(const CorpusFile& f) {
        if (f.producerPng) return QImage(QString::fromStdString(corpus(f.producerPng))).convertToFormat(QImage::Format_RGB32);
        const std::string svg = temp.str() + "/" + f.emf + ".svg", png = temp.str() + "/" + f.emf + ".png";
        EXPECT_TOOL_OK("emf2svg-conv -i '" + corpus(f.emf) + "' -o '" + svg + "'");
        EXPECT_TOOL_OK("rsvg-convert -b white '" + svg + "' -o '" + png + "'");
        return QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
    }
    TempDir temp{"rpt_emf_corpus_"};
};

TEST_F(EmfCorpusTest, ProducersMetafilesMatchAnIndependentRendering) {
    const CorpusFile files[] = {
        // Inkscape writes a gradient as its average colour: its PNG shows the gradient.
        {"inkscape_shapes.emf", "inkscape_shapes.png", kShapes, {QRect(108, 118, 54, 34)}},
        {"inkscape_text.emf", "inkscape_text.png", kText, {}},
        // A hatched brush's lines are the device's, 8 pixels apart from the page's corner; Inkscape's
        // PNG repeats its own 6-pixel pattern from the box's (the box is checked below on its own).
        {"inkscape_patterns.emf", "inkscape_patterns.png", kHatches, {QRect(8, 8, 104, 64)}},
        // emf2svg smooths an embedded bitmap and draws it at a size of its own.
        {"libreoffice_shapes.emf", nullptr, kShapes, {QRect(188, 118, 40, 30)}},
        // emf2svg places turned baseline text off its baseline (Inkscape's PNG of the same
        // drawing agrees with the engine, above).
        {"libreoffice_text.emf", nullptr, kText, {QRect(170, 100, 60, 50)}},
        {"libreoffice_hatch.emf", nullptr, kHatches, {}},
    };
    for (const CorpusFile& f : files) {
        SCOPED_TRACE(std::string(f.emf) + ": " + f.tolerance.family);
        const QImage ours = draw(f.emf), ref = reference(f);
        ASSERT_FALSE(ref.isNull());
        // The box is the frame rounded to whole pixels; the reference is its own rounding.
        EXPECT_LE(std::abs(ours.width() - ref.width()), 2);
        EXPECT_LE(std::abs(ours.height() - ref.height()), 3);
        const InkMatch placed = oursAgainstReference(ours, ref, f.tolerance.reach, f.masked);
        const InkMatch present = referenceAgainstOurs(ref, ours, f.tolerance.reach, f.masked);
        EXPECT_GT(placed.ink, 1000);
        EXPECT_LE(placed.share(), f.tolerance.unmatched) << placed.unmatched << " of " << placed.ink;
        EXPECT_LE(present.share(), f.tolerance.unmatched) << present.unmatched << " of " << present.ink;
        if (std::string(f.emf) == "inkscape_patterns.emf") {
            // The hatched brush: dark red crossing lines over white inside the outline.
            int red = 0, white = 0;
            for (int y = 14; y < 66; ++y)
                for (int x = 14; x < 106; ++x) {
                    const QRgb p = ours.pixel(x, y);
                    red += alike(p, qRgb(0xC0, 0, 0)) && qGreen(p) < 40;
                    white += p == qRgb(255, 255, 255);
                }
            EXPECT_GT(red, 52 * 92 / 6);
            EXPECT_GT(white, 52 * 92 / 2);
        }
    }
}

}  // namespace
}  // namespace rpt::engine::render::testing
