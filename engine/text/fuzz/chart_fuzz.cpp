// Draws charts from arbitrary definitions: the kind, the box and the five lists come from the
// input, and the chart is drawn on a small image at 96 dpi.
#include <QGuiApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/context.h"
#include "engine/text/chart.h"
#include "platform/gdi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rpt::engine;
    static const bool ready = [] {
        static int argc = 1;
        static char name[] = "chart_fuzz";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
        return true;
    }();
    (void)ready;
    if (size < 6) return 0;
    // Bytes 0 to 5: kind, colour flag and zoom, box width and height (millimetres), box position.
    const int kind = data[0] % 12;
    auto ctx = createContext();
    ctx->header.colorFlag = data[1] & 1;
    ctx->zoom = 25 + (data[1] >> 1) * 2;
    ctx->dpi = 96;
    ctx->outputKind = 1;
    ctx->fastPrint = data[1] >> 7;
    const int width = (data[2] % 120) * 100, height = (data[3] % 90) * 100;
    const int x = (data[4] % 20 - 4) * 100, y = (data[5] % 20 - 4) * 100;
    // The rest: the data, font, settings, series and item lists, separated by 0x00 bytes.
    std::string lists[5];
    std::size_t list = 0;
    for (std::size_t i = 6; i < size && list < 5; ++i) {
        if (data[i] == 0) ++list;
        else lists[list].push_back(static_cast<char>(data[i]));
    }
    QImage image(200, 150, QImage::Format_RGB32);
    image.fill(Qt::white);
    const auto dc = rpt::platform::gdi::createImageDC(&image, 96);
    ctx->targetDc = ctx->canvasDc = dc;
    chart::tbDrawGraph(*ctx, kind, x, y, width, height, lists[0].c_str(), lists[1].c_str(), lists[2].c_str(),
                       lists[3].c_str(), lists[4].c_str());
    rpt::platform::gdi::deleteDC(dc);
    return 0;
}
