// Draws page 1 of a form as the designer's engine prints a report: the first invoice's field values
// are set through the engine's own field setters, report printing is on, and the page is drawn at
// 144 dpi into a PNG picture.
//
//   rpt_engine_page FORM.tfm OUT.png
//
// The program links librptedcore only; the runtime's tb* functions are not the engine's.
#include <iconv.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/zev_core.h"
#include "engine/zev_fields.h"
#include "engine/zev_formfile.h"
#include "engine/render/page_walk.h"
#include "engine/zev_settings.h"
#include "platform/gdi.h"

namespace {

constexpr int kDpi = 144;
constexpr int kMaxSide = 20000;  // pixels: a page larger than that is refused

[[noreturn]] void fail(const char* what, long result) {
    std::fprintf(stderr, "rpt_engine_page: %s failed (%ld)\n", what, result);
    std::exit(1);
}

// The engine takes Shift-JIS.
std::string toSjis(const std::string& utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) fail("iconv_open", -1);
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    char* to = out.data();
    std::size_t inLeft = utf8.size(), outLeft = out.size();
    const std::size_t done = iconv(cd, &in, &inLeft, &to, &outLeft);
    iconv_close(cd);
    if (done == static_cast<std::size_t>(-1)) fail("iconv", -1);
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: rpt_engine_page FORM.tfm OUT.png\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    char pattern[] = "/tmp/rpt_engine_page_XXXXXX";
    if (!::mkdtemp(pattern)) fail("mkdtemp", -1);
    const std::string scratch = pattern;
    const int ctx = zevInitMemAlloc();
    if (ctx <= 0) fail("zevInitMemAlloc", ctx);
    const std::string work = scratch + "/w.work", temp = scratch + "/t.temp";
    // Report printing: data fields show the values set below.
    long r = zevPutGlbInfo(ctx, 1, 0, 0, 276, 1, 96, 0, work.c_str(), temp.c_str(), "", "", "", nullptr, nullptr, nullptr);
    if (r != 0) fail("zevPutGlbInfo", r);
    std::int32_t readOnly = 0;
    if ((r = zevFormFileRead(ctx, argv[1], &readOnly)) < 0) fail("zevFormFileRead", r);  // else: fonts it added

    const char* fields[][2] = {{"customer", "株式会社テスト商会 御中"},
                               {"address", "大阪府大阪市北区梅田1-1-1"},
                               {"invoice_no", "INV-2026-0001"},
                               {"date", "2026/12/01"}};
    for (const auto& f : fields)
        if ((r = tbSetFieldText(ctx, f[0], toSjis(f[1]).c_str())) != 0) fail(f[0], r);

    std::int32_t v[20] = {};
    char pageText[1024] = {}, queryText[4096] = {};
    if ((r = zevGetFormInfo(ctx, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10],
                            &v[11], pageText, &v[12], &v[13], &v[14], &v[15], &v[16], &v[17], &v[18], queryText,
                            &v[19])) != 0)
        fail("zevGetFormInfo", r);
    const long width = static_cast<long>(v[2]) * kDpi / 1440, height = static_cast<long>(v[3]) * kDpi / 1440;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) fail("page size", width);

    QImage page(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    page.fill(Qt::white);
    const std::int32_t dc = rpt::platform::gdi::createImageDC(&page, kDpi);
    QImage measuring(8, 8, QImage::Format_RGB32);  // the reference DC texts are measured on
    const std::int32_t reference = rpt::platform::gdi::createImageDC(&measuring, kDpi);
    if (dc == 0 || reference == 0) fail("createImageDC", 0);
    if ((r = zevPutVbInfo(ctx, 1, 0, dc, reference, kDpi, 100, 1, v[2], v[3], 0, 0, 0, 0, 0, 0, 1, 0, 0xFFFFFF, 0, 0, 0, 0,
                          0)) != 0)
        fail("zevPutVbInfo", r);
    if ((r = zevDrawAllObj(ctx)) != 0) fail("zevDrawAllObj", r);
    rpt::platform::gdi::flush(dc);
    rpt::platform::gdi::deleteDC(dc);
    rpt::platform::gdi::deleteDC(reference);
    zevTermMemFree(ctx);
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    if (!page.save(QString::fromLocal8Bit(argv[2]), "PNG")) fail("saving the picture", 0);
    return 0;
}
