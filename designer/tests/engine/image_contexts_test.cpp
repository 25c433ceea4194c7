// Device contexts over the designer's images: each surface and ruler draws into its own image, a
// replaced image gets a new context, and the reference context has the screen's resolution.
#include <gtest/gtest.h>

#include <QImage>

#include "designer/core/state/designer_state.h"
#include "designer/ui/engine/image_contexts.h"
#include "platform/gdi.h"

using namespace rpt::designer;
namespace gdi = rpt::platform::gdi;

TEST(ImageDrawingContexts, EachImageHasItsOwnContextUntilItIsReplaced) {
    ui::ImageDrawingContexts contexts(120);
    QImage page(40, 30, QImage::Format_RGB32), section(40, 30, QImage::Format_RGB32), ruler(40, 10, QImage::Format_RGB32);
    for (QImage* image : {&page, &section, &ruler}) image->fill(Qt::white);
    contexts.setSurface(kCanvasPageForm, &page, 7);
    contexts.setSurface(2, &section, 9);
    contexts.setVerticalRuler(true, 2, &ruler);

    EXPECT_EQ(contexts.surfaceWindow(kCanvasPageForm), 7);
    EXPECT_EQ(contexts.surfaceWindow(2), 9);
    EXPECT_EQ(contexts.surfaceDc(1), 0);  // no image registered
    EXPECT_EQ(contexts.horizontalRulerDc(false), 0);
    EXPECT_EQ(contexts.verticalRulerDc(false, 0), 0);
    EXPECT_EQ(gdi::getDeviceCaps(contexts.screenReferenceDc(), gdi::kLogPixelsX), 120);

    // Drawing through a section's context lands in its image only.
    const std::int32_t dc = contexts.surfaceDc(2);
    ASSERT_NE(dc, 0);
    const gdi::Handle brush = gdi::getStockObject(gdi::kBlackBrush);
    const gdi::Rect box{0, 0, 10, 10};
    gdi::fillRect(dc, box, brush);
    gdi::flush(dc);
    EXPECT_EQ(section.pixel(5, 5), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(5, 5), qRgb(255, 255, 255));

    // A resized back buffer replaces the context; removing it leaves none.
    QImage larger(80, 60, QImage::Format_RGB32);
    contexts.setSurface(2, &larger, 9);
    EXPECT_EQ(gdi::getDeviceCaps(dc, gdi::kLogPixelsX), 0);
    EXPECT_EQ(gdi::getDeviceCaps(contexts.surfaceDc(2), gdi::kHorzRes), 80);
    contexts.setSurface(2, nullptr, 0);
    EXPECT_EQ(contexts.surfaceDc(2), 0);
    EXPECT_NE(contexts.verticalRulerDc(true, 2), 0);
    EXPECT_EQ(contexts.verticalRulerDc(true, -1), 0);
}
