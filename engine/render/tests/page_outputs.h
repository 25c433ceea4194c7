// A page of the context drawn whole into the page bitmap, or printed in bands onto paper, each
// read back as an image, for comparing the two outputs of the same page.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <vector>

#include "engine/context.h"
#include "engine/render/backend.h"
#include "engine/render/offscreen.h"
#include "engine/render/page_walk.h"
#include "engine/services.h"
#include "platform/gdi.h"

namespace rpt::engine::render::testing {

// The page drawn whole into the page bitmap at the dpi and zoom, read before the page ends.
inline QImage drawPageBitmap(EngineContext& ctx, int dpi, int zoom) {
    namespace gdi = rpt::platform::gdi;
    ctx.zoom = zoom;
    ctx.dpi = ctx.deviceDpi = dpi;
    QImage main(8, 8, QImage::Format_RGB32);
    const Handle dc = gdi::createImageDC(&main, dpi);
    ctx.targetDc = ctx.canvasDc = dc;
    ctx.outputKind = kOutputPageBitmap;
    RenderCacheFreePage(ctx);
    EXPECT_EQ(startPage(ctx), 1);
    drawAllObjects(ctx);
    gdi::flush(ctx.backBufferDc);
    const auto size = gdi::bitmapSize(ctx.print.pageBitmap);
    const int w = size.cx, h = size.cy;
    const std::vector<std::uint8_t> bits = gdi::getDIBits24(ctx.print.pageBitmap);
    endPage(ctx);
    gdi::deleteDC(dc);
    QImage out(w, h, QImage::Format_RGB32);
    const std::int64_t row = dibRowBytes(w);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = bits.data() + y * row + x * 3;
            out.setPixel(x, y, qRgb(p[2], p[1], p[0]));
        }
    return out;
}

// The page printed in bands at the dpi and 100 % onto white paper of the page's size in inches.
inline QImage printPage(EngineContext& ctx, int dpi, int widthInches, int heightInches) {
    namespace gdi = rpt::platform::gdi;
    ctx.zoom = 100;
    ctx.dpi = ctx.deviceDpi = dpi;
    QImage paper(widthInches * dpi, heightInches * dpi, QImage::Format_RGB32);
    paper.fill(Qt::white);
    const Handle dc = gdi::createImageDC(&paper, dpi);
    ctx.targetDc = ctx.canvasDc = dc;
    ctx.outputKind = kOutputPrinter;
    EXPECT_EQ(startPage(ctx), 1);
    EXPECT_TRUE(ctx.print.banded);
    EXPECT_EQ(ctx.renderCacheSwitch, 0);
    drawAllObjects(ctx);
    EXPECT_TRUE(ctx.renderCache.empty());  // nothing stored while a page prints
    EXPECT_EQ(endPage(ctx), 1);
    EXPECT_EQ(ctx.renderCacheSwitch, 1);
    gdi::deleteDC(dc);
    return paper;
}

// Pixels where the two images differ away from any colour change of `reference` (more than
// `reach` pixels from one), outside the excluded rectangles.
template <typename Excluded>
int differencesAwayFromEdges(const QImage& image, const QImage& reference, int reach, Excluded&& excluded) {
    auto nearEdge = [&](int x, int y) {
        const QRgb c = reference.pixel(x, y);
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < reference.width() && ny < reference.height() &&
                    reference.pixel(nx, ny) != c)
                    return true;
            }
        return false;
    };
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == reference.pixel(x, y) || excluded(x, y)) continue;
            if (!nearEdge(x, y)) ++n;
        }
    return n;
}

}  // namespace rpt::engine::render::testing
