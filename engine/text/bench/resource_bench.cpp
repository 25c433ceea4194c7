// Time of the two resource-file writers: the UTF-16 metrics file of IPA P Gothic (65,535 codes in
// every style with widths of its own) and the gaiji file over the whole user range. Prints both
// and fails when one takes longer than its budget (3 s and 2 s).
#include <QGuiApplication>
#include <QImage>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/text/fontmetrics_writer.h"
#include "engine/text/gaiji_file.h"
#include "engine/zev_core.h"
#include "platform/gdi.h"

namespace {

template <typename F>
double seconds(F&& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const std::string dir = std::filesystem::temp_directory_path() / "rpt_resource_bench";
    std::filesystem::create_directories(dir);
    const std::int32_t ctx = zevInitMemAlloc();
    int result = 0;
    const double metrics = seconds([&] {
        result = zevMakeFontInfoW(ctx, (dir + "/pgothic.fif").c_str(), "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E");
    });
    const auto size = std::filesystem::file_size(dir + "/pgothic.fif");
    QImage screen(10, 10, QImage::Format_RGB32);
    const auto dc = rpt::platform::gdi::createImageDC(&screen);
    int glyphs = 0;
    const double gaiji = seconds([&] { glyphs = zevMakeGaijiFile(dc, (dir + "/gaiji.dat").c_str()); });
    rpt::platform::gdi::deleteDC(dc);
    zevTermMemFree(ctx);
    std::filesystem::remove_all(dir);

    std::printf("Resource files\n");
    std::printf("  metrics file, IPA P Gothic, UTF-16 layout: %.2f s (%ju bytes; budget 3 s)\n", metrics,
                static_cast<std::uintmax_t>(size));
    std::printf("  gaiji file, 1,920 codes: %.2f s (%d glyphs; budget 2 s)\n", gaiji, glyphs);
    return result == 1 && glyphs >= 0 && metrics <= 3.0 && gaiji <= 2.0 ? 0 : 1;
}
