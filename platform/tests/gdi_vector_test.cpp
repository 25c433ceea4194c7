// The device API on a vector surface: a QPrinter writing PDF, checked by rendering the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QPrinter>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/gdi.h"

using namespace rpt::platform::gdi;

namespace {

std::vector<std::uint8_t> dib24(const QImage& im) {
    const int w = im.width(), h = im.height(), rowBytes = (w * 3 + 3) & ~3;
    std::vector<std::uint8_t> d(40 + rowBytes * h);
    d[0] = 40;
    d[4] = static_cast<std::uint8_t>(w), d[5] = static_cast<std::uint8_t>(w >> 8);
    d[8] = static_cast<std::uint8_t>(h), d[9] = static_cast<std::uint8_t>(h >> 8);
    d[12] = 1;
    d[14] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = im.pixel(x, y);
            std::uint8_t* p = d.data() + 40 + rowBytes * (h - 1 - y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(qBlue(c)), p[1] = static_cast<std::uint8_t>(qGreen(c)), p[2] = static_cast<std::uint8_t>(qRed(c));
        }
    return d;
}

}  // namespace

TEST(GdiVector, SrcAndOnAPrinterLeavesWhiteOutAndOverlaysAreRefused) {
    static int argc = 1;
    static char name[] = "gdi_vector_test";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);

    // Names of this process alone: other builds of the suite may run the same test at the same time.
    const std::string dir = ::testing::TempDir() + "gdi_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const std::string pdf = dir + "/gdi_vector.pdf";
    const std::string png = dir + "/gdi_vector";
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setResolution(72);
        printer.setFullPage(true);
        const Handle dc = createPaintDeviceDC(&printer);
        ASSERT_NE(dc, 0);
        EXPECT_EQ(getDeviceCaps(dc, kLogPixelsX), 72);
        ASSERT_EQ(startPage(dc), 1);
        const Handle red = createSolidBrush(rgb(255, 0, 0));
        ASSERT_TRUE(fillRect(dc, {0, 0, 200, 200}, red));
        // A white picture with a black square in its middle, ANDed over the red.
        QImage pic(40, 40, QImage::Format_RGB32);
        pic.fill(0xFFFFFFFF);
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 30; ++x) pic.setPixel(x, y, 0xFF000000);
        EXPECT_EQ(stretchDIBits(dc, 50, 50, 80, 80, 0, 0, 40, 40, dib24(pic), kSrcAnd), 40);
        // A blit from a memory DC puts its pixels on paper too.
        const Handle mem = createCompatibleDC(dc);
        const Handle bitmap = createBitmap(40, 40, 24);
        ASSERT_NE(selectObject(mem, bitmap), 0);
        const Handle blue = createSolidBrush(rgb(0, 0, 255));
        ASSERT_TRUE(fillRect(mem, {0, 0, 40, 40}, blue));
        EXPECT_TRUE(bitBlt(dc, 300, 300, 40, 40, mem, 0, 0, kSrcCopy));
        selectObject(mem, getStockObject(kDefaultBitmap));
        deleteDC(mem);
        deleteObject(bitmap);
        deleteObject(blue);
        // Overlays and the other raster operations have no place on paper.
        setROP2(dc, kR2XorPen);
        EXPECT_FALSE(rectangle(dc, 0, 0, 10, 10));
        EXPECT_FALSE(lineTo(dc, 10, 10));
        EXPECT_FALSE(arc(dc, 0, 0, 10, 10, 10, 5, 5, 0));
        setROP2(dc, kR2CopyPen);
        EXPECT_FALSE(invertRect(dc, {0, 0, 5, 5}));
        EXPECT_EQ(stretchDIBits(dc, 0, 0, 4, 4, 0, 0, 40, 40, dib24(pic), kSrcInvert), 0);
        // Bad handles are refused on the way.
        EXPECT_FALSE(fillRect(dc, {0, 0, 5, 5}, 0));
        EXPECT_FALSE(fillRect(0, {0, 0, 5, 5}, red));
        EXPECT_EQ(endPage(dc), 1);
        EXPECT_TRUE(deleteDC(dc));
        EXPECT_TRUE(deleteObject(red));
    }
    const std::string cmd = "pdftoppm -r 72 -png -singlefile '" + pdf + "' '" + png + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    QImage page(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(page.isNull());
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 16 && std::abs(qGreen(a) - qGreen(b)) < 16 && std::abs(qBlue(a) - qBlue(b)) < 16;
    };
    EXPECT_TRUE(near(page.pixel(55, 55), qRgb(255, 0, 0))) << std::hex << page.pixel(55, 55);  // white of the picture: red stays
    EXPECT_TRUE(near(page.pixel(90, 90), qRgb(0, 0, 0))) << std::hex << page.pixel(90, 90);    // its black square
    EXPECT_TRUE(near(page.pixel(150, 150), qRgb(255, 0, 0)));
    EXPECT_TRUE(near(page.pixel(250, 250), qRgb(255, 255, 255)));
    EXPECT_TRUE(near(page.pixel(320, 320), qRgb(0, 0, 255))) << std::hex << page.pixel(320, 320);  // the blit
}
