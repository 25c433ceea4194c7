// A context drawing on the platform's device: white or coloured canvases (DCs over images) as its
// main DC, and brushes painted over a rectangle the way the drawers fill a shape.
#pragma once

#include <QColor>
#include <QImage>
#include <deque>
#include <random>
#include <utility>
#include <vector>

#include "engine/render/backend.h"
#include "engine/render/page_walk.h"
#include "engine/services.h"
#include "gui_app.h"
#include "page_fixture.h"
#include "platform/gdi.h"

namespace rpt::engine::render::testing {

inline QRgb rgbOf(ColorRef c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

class CanvasFixture : public PageFixture {
protected:
    static void SetUpTestSuite() { ensureGuiApplication(); }
    void SetUp() override {
        PageFixture::SetUp();
        ctx->outputKind = kOutputScreen;
        ctx->header.colorFlag = 1;
        ctx->dpi = 96;
    }
    void TearDown() override {
        for (Handle dc : dcs) platform::gdi::deleteDC(dc);
    }

    // A canvas of w x h in one colour with a DC over it, made the context's main DC.
    Handle canvas(int w, int h, QColor colour = Qt::white) {
        images.emplace_back(w, h, QImage::Format_RGB32);
        images.back().fill(colour);
        const Handle dc = platform::gdi::createImageDC(&images.back(), 96);
        dcs.push_back(dc);
        ctx->targetDc = ctx->canvasDc = dc;
        return dc;
    }
    // Fills (left, top)..(right, bottom) with the brush under a null pen and an opaque background,
    // deletes the brush and answers the canvas.
    const QImage& paint(Handle dc, Handle brush, int left, int top, int right, int bottom) {
        namespace gdi = platform::gdi;
        EXPECT_NE(brush, 0);
        gdi::selectObject(dc, gdi::getStockObject(gdi::kNullPen));
        const Handle old = gdi::selectObject(dc, brush);
        gdi::setBkMode(dc, gdi::kOpaque);
        gdi::rectangle(dc, left, top, right + 2, bottom + 2);  // a null pen leaves out the last row and column
        gdi::selectObject(dc, old);
        gdi::deleteObject(brush);
        gdi::flush(dc);
        return images.back();
    }

    // A canvas of random colours, the same for the same seed: what lies under an effect shows in
    // every pixel it blends or smooths.
    Handle noiseCanvas(int w, int h, unsigned seed) {
        const Handle dc = canvas(w, h);
        std::mt19937 rng(seed);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) images.back().setPixel(x, y, 0xFF000000u | (rng() & 0xFFFFFFu));
        return dc;
    }
    // The page over the same canvas of noise three ways: from the render cache (after a first draw on
    // white that renders and stores every effect), rendered afresh with the cache on (stored and drawn
    // as a hit draws) and rendered afresh with the cache off (each image composited as it is made).
    // All three must be the same, whatever lies under the effects.
    struct OverNoise {
        QImage cached, stored, uncached;
    };
    OverNoise drawnOverNoise(int w, int h) {
        const auto drawOn = [&](Handle dc) {
            drawAllObjects(*ctx);
            platform::gdi::flush(dc);
            return images.back().copy();
        };
        drawOn(canvas(w, h));
        const auto rendered = ctx->effectRenders;
        EXPECT_GT(rendered, 0);
        const Handle noise = noiseCanvas(w, h, 7);
        for (RenderCacheEntry& e : ctx->renderCache) e.targetDc = noise;  // hits draw on the new canvas
        OverNoise out;
        out.cached = drawOn(noise);
        EXPECT_EQ(ctx->effectRenders, rendered);  // every effect from the cache
        RenderCacheFreePage(*ctx);
        out.stored = drawOn(noiseCanvas(w, h, 7));
        EXPECT_EQ(ctx->effectRenders, 2 * rendered);
        RenderCacheFreePage(*ctx);
        ctx->renderCacheSwitch = 0;
        out.uncached = drawOn(noiseCanvas(w, h, 7));
        ctx->renderCacheSwitch = 1;
        EXPECT_TRUE(ctx->renderCache.empty());
        return out;
    }

    std::deque<QImage> images;  // grows without moving the images the DCs draw into
    std::vector<Handle> dcs;
};

}  // namespace rpt::engine::render::testing
