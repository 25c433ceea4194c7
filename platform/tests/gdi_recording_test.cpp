// Recording DCs: the calls they keep, with their arguments, and playing them onto another DC.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi.h"

using namespace rpt::platform::gdi;

namespace {

// Checks recording DCs in two ways: by the text of the calls they kept, and by the pixels that
// come out when they are played onto an ordinary DC. The fixture supplies the one QGuiApplication
// the tests share. Canvas pairs an image with a DC over it, and its pixels are read through
// read(), which flushes first. Calls are made on a recording handle, then either compared with a
// list of strings or played at an offset and compared with direct drawing or with the source
// picture. Objects must be selected out before they are deleted, in recordings as in ordinary DCs.
class GdiRecording : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Qt allows one application object per process, so an existing one is kept.
        if (!QGuiApplication::instance()) {
            // QGuiApplication holds on to argc and argv for its whole life, so they are static and
            // not locals of this function.
            static int argc = 1;
            static char name[] = "gdi_recording_test";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
    }
};

// A white image with a DC that draws into it. The default of 96 dpi can be overridden where a test
// needs to recognise the resolution.
struct Canvas {
    QImage image;
    Handle dc = 0;
    Canvas(int w, int h, int dpi = 96) : image(w, h, QImage::Format_RGB32) {
        image.fill(0xFFFFFFFF);
        dc = createImageDC(&image, dpi);
    }
    // The destructor body runs before the members are destroyed, so the DC goes while its image
    // still exists.
    ~Canvas() { deleteDC(dc); }
    const QImage& read() {
        // Drawing may still be pending on the DC; without the flush the image could be compared
        // too early.
        flush(dc);
        return image;
    }
};

// A 24-bit top-down packed DIB of w x h pixels, colour (x * 40, y * 40, 200).
std::vector<std::uint8_t> gradientDib(int w, int h) {
    // Rows are padded to a multiple of 4 bytes: 2 pixels take 6 bytes and become 8, 3 pixels take
    // 9 and become 12.
    const int row = (w * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> d(40 + static_cast<std::size_t>(row * h));
    // Header fields are little-endian, so the low byte goes first whatever the host's byte order.
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) d[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, static_cast<std::uint32_t>(w));
    // A negative height marks the rows as top-down, which is why row y can be written at y * row
    // below.
    put32(8, static_cast<std::uint32_t>(-h));
    d[12] = 1;
    d[14] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = d.data() + 40 + y * row + 3 * x;
            // Bytes lie in the order blue, green, red. The steps of 40 stay distinct up to index 6
            // (240); index 7 would wrap, as 280 does not fit a byte.
            p[0] = 200, p[1] = static_cast<std::uint8_t>(y * 40), p[2] = static_cast<std::uint8_t>(x * 40);
        }
    return d;
}

Handle makeFont(const char* face, int height) {
    LogFont lf;
    lf.height = height;
    std::strncpy(lf.faceName, face, sizeof lf.faceName - 1);
    return createFontIndirect(lf);
}

}  // namespace

TEST_F(GdiRecording, KeepsEachCallWithItsArguments) {
    // 300 dpi differs from the default 96, so the capabilities read below must have come from this
    // DC.
    Canvas reference(40, 30, 300);
    const Handle rec = createRecordingDC(reference.dc);
    ASSERT_NE(rec, 0);
    EXPECT_EQ(getDeviceCaps(rec, kLogPixelsX), 300);
    EXPECT_EQ(getDeviceCaps(rec, kHorzRes), 40);
    EXPECT_EQ(getDeviceCaps(rec, kVertRes), 30);
    EXPECT_TRUE(recordedCalls(rec).empty());

    // Objects go in by value: the caller selects them out and deletes them at once.
    const Handle pen = createPen(kPenDash, 1, rgb(255, 0, 0));
    EXPECT_EQ(selectObject(rec, pen), getStockObject(kBlackPen));
    EXPECT_FALSE(deleteObject(pen));  // still selected: the usual rule
    // The setter returns the mode it replaces, so this pair also shows that a recording tracks its
    // current state while it only keeps calls.
    EXPECT_EQ(setROP2(rec, kR2Not), kR2CopyPen);
    EXPECT_EQ(setROP2(rec, kR2CopyPen), kR2Not);
    EXPECT_EQ(setBkColor(rec, rgb(0, 255, 0)), rgb(255, 255, 255));
    EXPECT_TRUE(moveTo(rec, 1, 2));
    EXPECT_TRUE(lineTo(rec, 5, 6));
    EXPECT_TRUE(rectangle(rec, 1, 2, 3, 4));
    const Point tri[] = {{0, 0}, {4, 0}, {4, 4}};
    EXPECT_TRUE(polygon(rec, tri));
    // Refused calls must leave no trace: this one, the polyBezier and the short DIB below return
    // failure and have no entry in the expected list.
    EXPECT_FALSE(polygon(rec, std::span<const Point>(tri, 1)));
    EXPECT_TRUE(arc(rec, 0, 0, 10, 10, 10, 5, 5, 0));
    EXPECT_FALSE(polyBezier(rec, tri));  // 2 curve points: not whole curves
    const Handle hatch = createHatchBrush(kHatchFDiagonal, rgb(0, 0, 0));
    EXPECT_TRUE(fillRect(rec, {0, 0, 2, 2}, hatch));
    EXPECT_TRUE(deleteObject(hatch));
    const Handle clip = createRectRgn(1, 1, 9, 9);
    EXPECT_TRUE(selectClipRgn(rec, clip));
    // Deleting the region straight after selecting it shows the recording does not depend on the
    // handle; the entry still reads 1,1,9,9.
    EXPECT_TRUE(deleteObject(clip));
    EXPECT_TRUE(selectClipRgn(rec, 0));
    EXPECT_TRUE(textOutA(rec, 3, 4, "AB"));
    EXPECT_TRUE(textOutW(rec, 3, 4, u"\u6F22"));
    EXPECT_TRUE(bitBlt(rec, 2, 3, 4, 4, reference.dc, 0, 0, kSrcCopy));
    // Whiteness takes nothing from a source, so a source handle of 0 is accepted.
    EXPECT_TRUE(bitBlt(rec, 0, 0, 5, 5, 0, 0, 0, kWhiteness));
    const auto dib = gradientDib(2, 2);
    EXPECT_EQ(stretchDIBits(rec, 1, 1, 8, 8, 0, 0, 2, 2, dib, kSrcCopy), 2);
    // The whole DIB is 40 header bytes plus two rows of 8, 56 in all; 50 bytes cut into the last
    // row.
    EXPECT_EQ(stretchDIBits(rec, 1, 1, 8, 8, 0, 0, 2, 2, std::span(dib).first(50), kSrcCopy), 0);  // short
    EXPECT_EQ(startPage(rec), 1);
    EXPECT_EQ(endPage(rec), 1);
    EXPECT_EQ(selectObject(rec, getStockObject(kBlackPen)), pen);
    EXPECT_TRUE(deleteObject(pen));

    // Colours are printed with blue in the high byte and red in the low one, so rgb(255, 0, 0)
    // reads 0x0000FF. The text of textOutW appears as UTF-8.
    const std::vector<std::string> want = {
        "selectObject pen 1,1,0x0000FF",
        "setROP2 6",
        "setROP2 13",
        "setBkColor 0x00FF00",
        "moveTo 1,2",
        "lineTo 5,6",
        "rectangle 1,2,3,4",
        "polygon 0,0,4,0,4,4",
        "arc 0,0,10,10,10,5,5,0",
        "fillRect 0,0,2,2 brush hatch 2,0x000000",
        "selectClipRgn 1,1,9,9",
        "selectClipRgn none",
        "textOutA 3,4 AB",
        "textOutW 3,4 \xE6\xBC\xA2",
        "bitBlt 2,3,4,4 0x00CC0020",
        "bitBlt 0,0,5,5 0x00FF0062",
        "stretchDIBits 1,1,8,8,0,0,2,2 0x00CC0020",
        "startPage",
        "endPage",
        "selectObject pen 0,0,0x000000",
    };
    EXPECT_EQ(recordedCalls(rec), want);

    // It has no pixels: no bitmap goes into it and it is no source of blits.
    const Handle bmp = createBitmap(4, 4, 24);
    EXPECT_EQ(selectObject(rec, bmp), 0);
    EXPECT_FALSE(bitBlt(reference.dc, 0, 0, 4, 4, rec, 0, 0, kSrcCopy));
    EXPECT_TRUE(deleteObject(bmp));
    // Only recordings are read and played, and not onto themselves.
    EXPECT_TRUE(recordedCalls(reference.dc).empty());
    EXPECT_FALSE(playRecording(reference.dc, rec, 0, 0));
    EXPECT_FALSE(playRecording(rec, rec, 0, 0));
    EXPECT_FALSE(playRecording(rec, 0, 0, 0));
    EXPECT_EQ(createRecordingDC(12345), 0);
    EXPECT_TRUE(deleteDC(rec));
    EXPECT_TRUE(recordedCalls(rec).empty());
}

// The same scene drawn straight onto one canvas at an offset, and recorded and played onto
// another at that offset, gives the same pixels; the player's objects and state come back.
TEST_F(GdiRecording, PlayingAtAnOffsetDrawsWhatDrawingThereDraws) {
    QImage sourceImage(12, 12, QImage::Format_RGB32);
    sourceImage.fill(0xFF336699);
    // The red diagonal makes a blit that is shifted or mirrored differ from the right one.
    for (int i = 0; i < 12; ++i) sourceImage.setPixel(i, i, 0xFFFF0000);
    const auto dib = gradientDib(3, 2);

    // Draws one scene with every coordinate moved by (dx, dy). It leaves the background mode, fill
    // mode, arc direction and colours changed, which lets the test see whether playing restores
    // the player's state.
    const auto scene = [&](Handle dc, int dx, int dy, Handle source) {
        // Hatches are laid out from the brush origin, so it must move with the figures or the
        // pattern would sit differently inside them.
        setBrushOrg(dc, dx, dy);
        const Handle hatch = createHatchBrush(kHatchDiagCross, rgb(0, 0, 200));
        const Handle dash = createPen(kPenDashDot, 1, rgb(200, 0, 0));
        selectObject(dc, hatch);
        selectObject(dc, dash);
        setBkColor(dc, rgb(255, 255, 0));
        rectangle(dc, 4 + dx, 5 + dy, 70 + dx, 40 + dy);
        setBkMode(dc, kTransparent);
        ellipse(dc, 10 + dx, 50 + dy, 60 + dx, 90 + dy);
        // Stock objects replace the hatch and the dashed pen first, because a selected object
        // cannot be deleted.
        selectObject(dc, getStockObject(kBlackPen));
        selectObject(dc, getStockObject(kNullBrush));
        deleteObject(hatch);
        deleteObject(dash);
        const Point line[] = {{80 + dx, 5 + dy}, {110 + dx, 60 + dy}, {85 + dx, 95 + dy}};
        polyline(dc, line);
        setArcDirection(dc, kClockwise);
        arc(dc, 20 + dx, 20 + dy, 100 + dx, 100 + dy, 100 + dx, 60 + dy, 60 + dx, 20 + dy);
        setROP2(dc, kR2Not);
        moveTo(dc, 0 + dx, 70 + dy);
        lineTo(dc, 119 + dx, 75 + dy);
        setROP2(dc, kR2CopyPen);
        // A star in one stroke, its middle filled too as the outline winds round it twice.
        const Handle solid = createSolidBrush(rgb(0, 90, 200));
        selectObject(dc, solid);
        setPolyFillMode(dc, kWinding);
        const Point star[] = {{100 + dx, 2 + dy}, {112 + dx, 38 + dy}, {82 + dx, 16 + dy}, {118 + dx, 16 + dy}, {88 + dx, 38 + dy}};
        polygon(dc, star);
        selectObject(dc, getStockObject(kNullBrush));
        deleteObject(solid);
        const Handle font = makeFont("Arial", -14);
        selectObject(dc, font);
        setTextColor(dc, rgb(0, 120, 0));
        textOutA(dc, 30 + dx, 60 + dy, "Rec 1");
        selectObject(dc, getStockObject(kSystemFont));
        deleteObject(font);
        const Handle clip = createRectRgn(90 + dx, 80 + dy, 115 + dx, 100 + dy);
        selectClipRgn(dc, clip);
        deleteObject(clip);
        // The blit starts two pixels left of and above the clip, so its first two columns and rows
        // must be cut off.
        bitBlt(dc, 88 + dx, 78 + dy, 12, 12, source, 0, 0, kSrcCopy);
        selectClipRgn(dc, 0);
        stretchDIBits(dc, 2 + dx, 80 + dy, 24, 16, 0, 0, 3, 2, dib, kSrcCopy);
        const Point corners[3] = {{60 + dx, 100 + dy}, {72 + dx, 94 + dy}, {66 + dx, 112 + dy}};
        plgBlt(dc, corners, source, 0, 0, 12, 12, 0, 0, 0);
    };

    // Hatches repeat every 8 pixels and neither offset is a multiple of 8, so a brush origin left
    // unmoved in playing would show. The negative dy also pushes the tops of some figures off the
    // canvas.
    const int dx = 7, dy = -9;
    Canvas direct(120, 110), played(120, 110);
    QImage src = sourceImage;
    const Handle source = createImageDC(&src);
    scene(direct.dc, dx, dy, source);

    const Handle rec = createRecordingDC(direct.dc);
    // Recorded without an offset; the whole shift has to come from playRecording.
    scene(rec, 0, 0, source);
    // The recording keeps the pixels the blits saw.
    fillRect(source, {0, 0, 12, 12}, getStockObject(kBlackBrush));
    // Makes sure the black has reached the source before playing, so a player that read the source
    // late would be caught.
    flush(source);

    // A pen and text colour unlike the defaults and unlike the scene's, so that state lost in
    // playing can be told from state restored.
    const Handle keptPen = createPen(kPenSolid, 3, rgb(1, 2, 3));
    selectObject(played.dc, keptPen);
    setTextColor(played.dc, rgb(9, 9, 9));
    ASSERT_TRUE(playRecording(rec, played.dc, dx, dy));
    EXPECT_EQ(played.read(), direct.read());
    // Sanity: the scene drew, and the blit shows the source as it was.
    EXPECT_EQ(direct.read().pixel(0 + dx, 70 + dy), 0xFF000000u);      // the inverted line's first pixel
    EXPECT_EQ(played.read().pixel(93 + dx, 84 + dy), 0xFF336699u);     // source (5, 6) inside the clip
    EXPECT_EQ(played.read().pixel(88 + dx, 78 + dy), 0xFFFFFFFFu);     // source (0, 0) outside it
    EXPECT_EQ(played.read().pixel(100 + dx, 22 + dy), 0xFF005AC8u);    // the star's middle, wound twice

    EXPECT_EQ(getCurrentObject(played.dc, kObjectPen), keptPen);
    // Each setter returns the value it replaces, so these calls read the state left after playing.
    // The scene ended in transparent mode with winding fill, and neither may remain.
    EXPECT_EQ(setTextColor(played.dc, 0), rgb(9, 9, 9));
    EXPECT_EQ(setROP2(played.dc, kR2CopyPen), kR2CopyPen);
    EXPECT_EQ(setBkMode(played.dc, kOpaque), kOpaque);
    EXPECT_EQ(setPolyFillMode(played.dc, kAlternate), kAlternate);
    selectObject(played.dc, getStockObject(kBlackPen));
    EXPECT_TRUE(deleteObject(keptPen));
    deleteDC(rec);
    deleteDC(source);
}

// Played into a band of a taller page, a recorded blit gives the band its own rows only.
TEST_F(GdiRecording, ABandGetsItsRowsOfARecordedBlit) {
    QImage page(8, 100, QImage::Format_RGB32);
    // Each pixel holds its own position, y in green and x in blue, so a row from the wrong place
    // cannot pass for the right one.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 8; ++x) page.setPixel(x, y, 0xFF000000u | static_cast<QRgb>(y << 8 | x));
    const Handle pageDc = createImageDC(&page);
    const Handle rec = createRecordingDC(pageDc);
    ASSERT_TRUE(bitBlt(rec, 0, 0, 8, 100, pageDc, 0, 0, kSrcCopy));
    // The first band, one from the middle, and one that runs past the page: from 95, rows 0 to 4
    // show page rows 95 to 99 and rows 5 to 9 stay white.
    for (int top : {0, 30, 95}) {
        Canvas band(8, 10);
        // Moving the page up by top puts page row top on band row 0; with top 30, band row 4 shows
        // page row 34.
        ASSERT_TRUE(playRecording(rec, band.dc, 0, -top));
        const QImage& im = band.read();
        for (int y = 0; y < 10; ++y) {
            const QRgb want = top + y < 100 ? page.pixel(3, top + y) : 0xFFFFFFFFu;
            ASSERT_EQ(im.pixel(3, y), want) << top << " " << y;
        }
    }
    deleteDC(rec);
    deleteDC(pageDc);
}
