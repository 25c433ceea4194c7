// A context drawing on the platform's device: white or coloured canvases (DCs over images) as its
// main DC, and brushes painted over a rectangle the way the drawers fill a shape.
#pragma once

#include <QColor>
#include <QImage>
#include <deque>
#include <vector>

#include "engine/render/backend.h"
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

    std::deque<QImage> images;  // grows without moving the images the DCs draw into
    std::vector<Handle> dcs;
};

}  // namespace rpt::engine::render::testing
