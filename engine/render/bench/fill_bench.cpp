// Fill cost: an A4 box at 96 and 300 dpi filled through the engine's fill brushes (each gradient
// code, a pattern and a texture) against QPainter filling the same box with a QLinearGradient or
// an image brush of the same tile. Prints the time per fill and the ratio (target at most 2) of a
// fill repeated with an unchanged brush, and of the first fill of each, which finds nothing kept
// from an earlier one; checks that a second fill with an unchanged plain brush makes no new brush,
// and times unpacking the whole texture table.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "engine/context.h"
#include "engine/render/fill.h"
#include "engine/render/texture.h"
#include "platform/gdi.h"

using namespace rpt::engine;
namespace gdi = rpt::platform::gdi;

namespace {

// Fills of a page take a fraction of a millisecond at 96 dpi, where a shared machine's noise is of
// the same order: each figure is the best of this many rounds.
constexpr int kRounds = 9;

double bestMs(int rounds, const std::function<void()>& run) {
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        run();
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    auto ctx = createContext();
    ctx->outputKind = 1;
    ctx->header.colorFlag = 1;
    ctx->zoom = 100;
    std::array<rpt::u8, render::kExtBlockBytes> ext{};
    ext[render::kExtGradientCount] = 2;
    ext[render::kExtVariant] = 1;
    rpt::storeLE<rpt::i32>(ext.data() + render::kExtGradientColor1, 0x2080F0);
    rpt::storeLE<rpt::i32>(ext.data() + render::kExtGradientColor2, 0xE01030);
    int worst = 0;
    double worstRatio = 0;
    for (int dpi : {96, 300}) {
        const int w = 210 * dpi * 10 / 254, h = 297 * dpi * 10 / 254;
        QImage page(w, h, QImage::Format_RGB32);
        page.fill(Qt::white);  // the page's memory touched before any fill is timed
        const render::Handle dc = gdi::createImageDC(&page, dpi);
        ctx->dpi = dpi;
        ctx->targetDc = ctx->canvasDc = dc;
        gdi::selectObject(dc, gdi::getStockObject(gdi::kNullPen));
        const auto fillPage = [&](int fill) {
            const render::Handle brush = render::m_intfunCreateFillBrush(*ctx, dc, ext.data(), fill, 0, 0xFFFFFF, 0, 0, w - 1,
                                                                         h - 1, 0, dpi, 100);
            const render::Handle old = gdi::selectObject(dc, brush);
            gdi::rectangle(dc, 0, 0, w + 1, h + 1);
            gdi::selectObject(dc, old);
            gdi::deleteObject(brush);
            gdi::flush(dc);
        };
        {
            // Not timed: starts the thread pools' threads, which the process's first large fills
            // would otherwise pay for.
            QImage tile(8, 8, QImage::Format_RGB32);
            tile.fill(Qt::gray);
            QPainter(&page).fillRect(page.rect(), QBrush(tile));
            fillPage(215);
        }
        for (int fill : {101, 102, 103, 104, 105, 106, 107, 215, 317}) {
            const auto fillOnce = [&] { fillPage(fill); };
            // The first fill of a gradient: each round fills with an end colour not used before.
            int fresh = 0;
            const double first = bestMs(kRounds, [&] {
                rpt::storeLE<rpt::i32>(ext.data() + render::kExtGradientColor2, 0xE01030 + 0x010101 * ++fresh);
                fillOnce();
            });
            rpt::storeLE<rpt::i32>(ext.data() + render::kExtGradientColor2, 0xE01030);
            const double ours = bestMs(kRounds, fillOnce);
            const int tile = render::imageTileSize(fill < 300 ? 32 : 80, dpi, 100);
            const QImage tileImage = page.copy(0, 0, tile, tile);
            const double theirs = bestMs(kRounds, [&] {
                QPainter p(&page);
                if (fill < 200) {
                    QLinearGradient g(0, 0, 0, h);
                    g.setColorAt(0, QColor(0xF0, 0x80, 0x20));
                    g.setColorAt(1, QColor(0x30, 0x10, 0xE0));
                    p.fillRect(0, 0, w, h, g);
                } else {
                    p.fillRect(0, 0, w, h, QBrush(tileImage));
                }
            });
            const double ratio = ours / theirs, firstRatio = first / theirs;
            if (std::max(ratio, firstRatio) > worstRatio) worstRatio = std::max(ratio, firstRatio), worst = fill;
            std::printf("fill %3d at %3d dpi (%4d x %4d): %8.2f ms, QPainter %7.2f ms, ratio %5.2f; first fill %7.2f ms, "
                        "ratio %5.2f%s\n",
                        fill, dpi, w, h, ours, theirs, ratio, first, firstRatio,
                        std::max(ratio, firstRatio) > 2 ? "  (above the target of 2)" : "");
        }
        gdi::deleteDC(dc);
    }
    std::printf("worst ratio %.2f (fill %d)\n", worstRatio, worst);

    // The cache: a second fill with the same plain brush on the screen makes no new brush.
    QImage small(64, 64, QImage::Format_RGB32);
    const render::Handle dc = gdi::createImageDC(&small, 96);
    ctx->targetDc = dc;
    ctx->attrs = DrawAttrCache{};
    ctx->fillCache = FillBrushCache{};
    const render::Handle first = render::m_intfunCreateFillBrush(*ctx, dc, ext.data(), 1, 0xFF, 0xFFFFFF, 0, 0, 63, 63, 1, 96, 100);
    ctx->attrs.textColor = 0xFF;  // what the drawer records
    const render::Handle second = render::m_intfunCreateFillBrush(*ctx, dc, ext.data(), 1, 0xFF, 0xFFFFFF, 0, 0, 63, 63, 1, 96, 100);
    std::printf("cache: first fill made a brush: %s, second made none: %s\n", first ? "yes" : "no", second ? "no" : "yes");
    gdi::deleteObject(first);
    gdi::deleteDC(dc);

    // Unpacking the whole table.
    int bytes = 0;
    const double unpack = bestMs(5, [&] {
        bytes = 0;
        std::vector<std::uint8_t> out(render::kTextureFileBytes);
        for (int fill = 201; fill <= 340; ++fill) {
            const std::uint8_t* data = nullptr;
            int packed = 0;
            const int length = render::m_intfunGetTextureData(fill, &data, &packed);
            if (length > 0) bytes += render::m_intfunUnpackTexture(packed, data, length, out.data());
        }
    });
    std::printf("unpacking the texture table: %d bytes in %.2f ms\n", bytes, unpack);
    releaseContext(*ctx);
    return first && !second ? 0 : 1;
}
