// Memory of printing: a page of 2,000 boxes, 200 of them objects that read the page back (each
// over about 3 x 3 of its neighbours), printed through QPrinter's PDF output on A4 and A3 at 300,
// 600 and 1,200 dpi. Each case runs in a process of its own, so that its peak (VmHWM) is its own;
// the figure is the peak above the resident memory of the idle engine with the page loaded and the
// printer made. Prints time per page and PDF size, and fails when a case passes 64 MiB.
// The heavy pages (heavy_pages.h: large shadows, 3-D effects, soft edges, gradients, a full-page
// photograph, effect texts) are printed the same way with the engine's own drawers; besides the
// limit, each fails when its memory at 1,200 dpi passes 1.5 times its memory at 300 dpi.
// Given the sample invoice's form (--form PATH), its page 1 is printed the designer's way as well:
// a printer DC from the engine for a printer registered to write PDF at the resolution, the
// job started by the engine, the page drawn through the engine's exports.
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "base/bytes.h"
#include "engine/context.h"
#include "engine/render/backend.h"
#include "engine/render/draw_services.h"
#include "engine/render/offscreen.h"
#include "engine/render/page_walk.h"
#include "engine/render/printing.h"
#include "engine/zev_core.h"
#include "engine/zev_formfile.h"
#include "engine/zev_settings.h"
#include "heavy_pages.h"
#include "model/records.h"
#include "platform/gdi.h"
#include "platform/printer.h"

using namespace rpt::engine;
using namespace rpt::engine::render;
using namespace rpt::model;
namespace gdi = rpt::platform::gdi;

namespace {

constexpr int kObjects = 2000;
constexpr int kReadBackEvery = 10;  // 200 of the 2,000
constexpr int kColumns = 40, kRows = 50;
constexpr long long kLimitKiB = 64 * 1024;

struct Box {
    rpt::i32 x, y, w, h;
};

Box boxOf(const EngineContext& ctx, int kind, rpt::i32 index) {
    const rpt::u8* r = ctx.slots[0].page.records[kind].data() + static_cast<std::size_t>(index) * GetStructureSize(kind);
    return {rpt::loadLE<rpt::i32>(r + 20), rpt::loadLE<rpt::i32>(r + 24), rpt::loadLE<rpt::i32>(r + 28), rpt::loadLE<rpt::i32>(r + 32)};
}

// A box drawn straight on the page with its own pen and brush.
int drawDirectBox(EngineContext& ctx, rpt::i32 index) {
    SetDirectDrawFlag(ctx, kKindBox2, 1, 0, nullptr);
    const Box b = boxOf(ctx, kKindBox2, index);
    if (culled(ctx, b.x, b.y, b.w, b.h)) return 0;
    const Handle dc = ctx.targetDc;
    g_intfunSelectObjectDelete(ctx, dc, surface().createPen(0, 1, 0x202020));
    g_intfunSelectObjectDelete(ctx, dc, surface().createSolidBrush(0x40A0F0 + (index % 7) * 0x101));
    g_intfunRectangle(ctx, dc, pixelX(ctx, b.x), pixelY(ctx, b.y), pixelX(ctx, b.x + b.w), pixelY(ctx, b.y + b.h));
    return 0;
}

// An object that reads the page back: the page under its box, inverted (a stand-in for shadows,
// frames and turned text, which compose over what is already printed). As the engine's drawers
// do, it works on the part of its box the band holds.
int drawReadBackBox(EngineContext& ctx, rpt::i32 index) {
    SetDirectDrawFlag(ctx, kKindBox2, 101, 0, nullptr);
    const Box b = boxOf(ctx, kKindCircle2, index);
    if (culled(ctx, b.x, b.y, b.w, b.h)) return 0;
    const int x = pixelX(ctx, b.x), y = pixelY(ctx, b.y);
    const int w = pixelX(ctx, b.x + b.w) - x, h = pixelY(ctx, b.y + b.h) - y;
    const PixelBox part = drawnPart(ctx, x, y, w, h);
    if (!part.empty()) {
        Handle bitmap = 0, replaced = 0;
        const Handle mem = CreateMemoryDC(ctx, part.width, part.height, &bitmap, &replaced);
        if (!mem) return -1;
        g_intfunBitBltFrom(ctx, mem, 0, 0, part.width, part.height, part.x, part.y, kSrcCopy);
        g_intfunBitBlt(ctx, ctx.targetDc, part.x, part.y, part.width, part.height, mem, 0, 0, gdi::kNotSrcCopy);
        DeleteMemoryDC(mem, bitmap, replaced);
    }
    UpdateDirtyRect(ctx, x, y, w, h, 0);
    FlushDirtyRect(ctx);
    return 0;
}

void appendRecord(PageData& page, int kind, const Box& b) {
    auto& bytes = page.records[kind];
    const std::size_t size = static_cast<std::size_t>(GetStructureSize(kind));
    bytes.resize(bytes.size() + size, 0);
    rpt::u8* r = bytes.data() + bytes.size() - size;
    rpt::storeLE<rpt::i16>(r, 1);
    rpt::storeLE<rpt::i32>(r + 20, b.x);
    rpt::storeLE<rpt::i32>(r + 24, b.y);
    rpt::storeLE<rpt::i32>(r + 28, b.w);
    rpt::storeLE<rpt::i32>(r + 32, b.h);
    SeqEntry e{1, static_cast<rpt::i16>(kind), 0, 0, 0, static_cast<rpt::i32>(bytes.size() / size) - 1};
    const auto* p = reinterpret_cast<const rpt::u8*>(&e);
    page.records[kKindSeq].insert(page.records[kKindSeq].end(), p, p + sizeof e);
}

// The page: a grid of 40 x 50 cells over the paper; every tenth object reads the page back and
// covers its cell and the two after it across and down.
std::unique_ptr<EngineContext> makePage(rpt::i32 paperWidth, rpt::i32 paperHeight, int dpi) {
    auto ctx = createContext();
    PageSlot& slot = ctx->slots[0];
    slot.inUse = true;
    ctx->currentSlot = 0;
    slot.page.block.info.settings[kSetPaperWidth] = paperWidth;
    slot.page.block.info.settings[kSetPaperHeight] = paperHeight;
    const rpt::i32 cellW = paperWidth / kColumns, cellH = paperHeight / kRows;
    for (int i = 0; i < kObjects; ++i) {
        const rpt::i32 x = (i % kColumns) * cellW, y = (i / kColumns) * cellH;
        if (i % kReadBackEvery == kReadBackEvery - 1)
            appendRecord(slot.page, kKindCircle2, {x, y, cellW * 3 - cellW / 4, cellH * 3 - cellH / 4});
        else
            appendRecord(slot.page, kKindBox2, {x + cellW / 8, y + cellH / 8, cellW * 3 / 4, cellH * 3 / 4});
    }
    slot.seqLength = kObjects;
    ctx->outputKind = kOutputPrinter;
    ctx->dpi = ctx->deviceDpi = ctx->lineWidthDpi = dpi;
    ctx->zoom = 100;
    ctx->clip = {0, 0, paperWidth, paperHeight};
    return ctx;
}

// Processor seconds of this process so far (user and system): a figure the other work on a busy
// machine does not inflate as it does the wall-clock time.
double cpuSeconds() {
    rusage use{};
    ::getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// A field of /proc/self/status in KiB.
long long statusKiB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') return std::stoll(line.substr(n + 1));
    return -1;
}

// The context's page printed on a QPrinter writing PDF at the dpi; prints "seconds pdfBytes idleKiB
// peakKiB". `name` names the PDF kept under RPT_PRINT_BENCH_KEEP.
int printPage(EngineContext& ctx, bool a3, int dpi, const std::string& name) {
    QTemporaryDir dir;
    const QString pdf = dir.path() + "/page.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(a3 ? QPageSize::A3 : QPageSize::A4));
    printer.setFullPage(true);
    printer.setResolution(dpi);
    const Handle dc = gdi::createPaintDeviceDC(&printer);
    if (!dc) return 2;
    ctx.targetDc = dc;
    const long long idle = statusKiB("VmRSS");

    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = cpuSeconds();
    if (startPage(ctx) != 1) return 3;
    drawAllObjects(ctx);
    if (endPage(ctx) != 1) return 4;
    gdi::deleteDC(dc);  // ends the painter: the PDF is written
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = cpuSeconds() - cpuStart;
    const long long peak = statusKiB("VmHWM");
    std::ifstream file(pdf.toStdString(), std::ios::binary | std::ios::ate);
    // RPT_PRINT_BENCH_KEEP names a folder that keeps each case's PDF for a look.
    if (const char* keep = std::getenv("RPT_PRINT_BENCH_KEEP"))
        QFile::copy(pdf, QString::fromUtf8(keep) + "/" + QString::fromStdString(name) + "_" + QString::number(dpi) + ".pdf");
    std::printf("%.3f %.3f %lld %lld %lld\n", seconds, cpu, static_cast<long long>(file.tellg()), idle, peak);
    return 0;
}

constexpr rpt::i32 kA4Width = 11906, kA4Height = 16838, kA3Width = 16838, kA3Height = 23811;  // twips

// One case of the grid of boxes.
int runCase(const std::string& paper, int dpi) {
    const bool a3 = paper == "A3";
    DrawerTable t;
    t.byKind[kKindBox2] = drawDirectBox;
    t.byKind[kKindCircle2] = drawReadBackBox;
    DrawerOverride drawers(t);
    auto ctx = makePage(a3 ? kA3Width : kA4Width, a3 ? kA3Height : kA4Height, dpi);
    return printPage(*ctx, a3, dpi, paper);
}

// One case of a heavy page, drawn by the engine's own drawers.
int runHeavyCase(const std::string& name, const std::string& paper, int dpi) {
    const bool a3 = paper == "A3";
    heavy::Page page = heavy::Page::Shadow;
    if (name == "mixed") page = heavy::Page::Mixed;
    else if (name == "texts") page = heavy::Page::Texts;
    else if (name != "shadow") return 2;
    QTemporaryDir dir;
    const std::string photo = (dir.path() + "/photo.jpg").toStdString();
    if (page == heavy::Page::Mixed && !heavy::writePhoto(photo, 2400, 1700)) return 2;
    auto ctx = createContext();
    heavy::build(*ctx, page, a3 ? kA3Width : kA4Width, a3 ? kA3Height : kA4Height, photo);
    ctx->outputKind = kOutputPrinter;
    ctx->dpi = ctx->deviceDpi = ctx->lineWidthDpi = dpi;
    ctx->clip = {0, 0, a3 ? kA3Width : kA4Width, a3 ? kA3Height : kA4Height};
    return printPage(*ctx, a3, dpi, name + "_" + paper);
}

// One case of the sample invoice through the engine's printer exports: prints the same figures.
int runInvoiceCase(const std::string& form, const std::string& paper, int dpi) {
    const bool a3 = paper == "A3";
    QTemporaryDir dir;
    const std::string pdf = (dir.path() + "/invoice.pdf").toStdString();
    const std::string work = (dir.path() + "/w.work").toStdString(), temp = (dir.path() + "/t.temp").toStdString();
    if (!rpt::platform::printing::registerPdfPrinter("BenchPdf", pdf, dpi)) return 2;
    const std::int32_t h = zevInitMemAlloc();
    if (h <= 0 || zevPutGlbInfo(h, 0, 0, 0, 276, 1, 96, 0, work.c_str(), temp.c_str(), "", "", "", "", "", nullptr) != 0)
        return 2;
    std::int32_t readOnly = 0;
    if (zevFormFileRead(h, form.c_str(), &readOnly) < 0 || zevPageChange(h, 1) < 0) return 2;
    const std::int32_t dc = zevGetPrinterDC(h, "BenchPdf", 1, a3 ? 8 : 9, 0, 0);
    if (!dc) return 2;
    const long long idle = statusKiB("VmRSS");

    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = cpuSeconds();
    if (zevStartDoc(dc, "invoice") <= 0) return 3;
    if (zevPutVbInfo(h, kOutputPrinter, 0, 0, dc, 0, 100, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0xC0C0C0, 0xFFFFFF, 0, 0, 0,
                     0, 0) != 0)
        return 3;
    if (zevStartPage(h) != 1) return 3;
    zevDrawAllObj(h);
    if (zevEndPage(h, 0) != 1) return 4;
    rpt::platform::printing::endDoc(dc);
    gdi::deleteDC(dc);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = cpuSeconds() - cpuStart;
    const long long peak = statusKiB("VmHWM");
    std::ifstream file(pdf, std::ios::binary | std::ios::ate);
    if (const char* keep = std::getenv("RPT_PRINT_BENCH_KEEP"))
        QFile::copy(QString::fromStdString(pdf),
                    QString::fromUtf8(keep) + "/invoice_" + QString::fromStdString(paper) + "_" + QString::number(dpi) + ".pdf");
    zevTermMemFree(h);
    std::printf("%.3f %.3f %lld %lld %lld\n", seconds, cpu, static_cast<long long>(file.tellg()), idle, peak);
    return 0;
}

// Runs each case in a child process of this program and reports it; false when one failed or
// passed the limit, or (with `growth`) when a paper's memory at 1,200 dpi passes 1.5 times its
// memory at 300 dpi.
bool runCases(const char* self, const std::string& title, const std::string& prefix, const std::string& extra,
              bool growth) {
    bool ok = true;
    std::printf("%s (limit 64 MiB above idle%s)\n", title.c_str(), growth ? ", 1.5 x from 300 to 1,200 dpi" : "");
    for (const char* paper : {"A4", "A3"}) {
        long long at300 = 0;
        for (int dpi : {300, 600, 1200}) {
            std::string command = "'";
            command.append(self).append("' ").append(prefix).append(" ").append(paper).append(" ")
                .append(std::to_string(dpi)).append(extra);
            FILE* child = ::popen(command.c_str(), "r");
            double seconds = 0, cpu = 0;
            long long bytes = 0, idle = 0, peak = 0;
            const int read =
                child ? std::fscanf(child, "%lf %lf %lld %lld %lld", &seconds, &cpu, &bytes, &idle, &peak) : 0;
            const int rc = child ? ::pclose(child) : -1;
            if (read != 5 || rc != 0) {
                std::printf("  %s %4d dpi: failed (%d)\n", paper, dpi, rc);
                ok = false;
                continue;
            }
            const long long above = std::max(peak - idle, 1LL);
            if (dpi == 300) at300 = above;
            const bool grew = growth && dpi == 1200 && at300 > 0 && above * 2 > at300 * 3;
            std::printf("  %s %4d dpi: %6.2f s per page (%.2f pages/s, %6.2f s processor), PDF %7.1f KiB, idle %6.1f MiB, "
                        "peak %6.1f MiB, %5.1f MiB above idle%s%s\n",
                        paper, dpi, seconds, seconds > 0 ? 1 / seconds : 0.0, cpu, bytes / 1024.0, idle / 1024.0,
                        peak / 1024.0, above / 1024.0, above > kLimitKiB ? "  OVER" : "",
                        grew ? "  GREW more than 1.5 x from 300 dpi" : "");
            if (above > kLimitKiB || grew) ok = false;
        }
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--case") == 0) return runCase(argv[2], std::atoi(argv[3]));
    if (argc == 5 && std::strcmp(argv[1], "--heavy") == 0) return runHeavyCase(argv[2], argv[3], std::atoi(argv[4]));
    if (argc == 6 && std::strcmp(argv[1], "--case") == 0 && std::strcmp(argv[4], "--form") == 0)
        return runInvoiceCase(argv[5], argv[2], std::atoi(argv[3]));

    // The children run this program again; popen's shell would be /proc/self/exe itself.
    char self[4096] = {};
    if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return 1;
    int status = 0;
    if (!runCases(self, "print memory: a page of 2,000 boxes, 200 reading the page back, QPrinter PDF", "--case", "",
                  false))
        status = 1;
    for (heavy::Page page : {heavy::Page::Shadow, heavy::Page::Mixed, heavy::Page::Texts}) {
        const std::string name = heavy::pageName(page);
        if (!runCases(self, "print memory: the heavy page '" + name + "', engine drawers, QPrinter PDF",
                      "--heavy " + name, "", true))
            status = 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--form") == 0 &&
        !runCases(self, "print memory: the sample invoice through the engine's printer DC, PDF printer", "--case",
                  std::string(" --form '").append(argv[2]).append("'"), false))
        status = 1;
    return status;
}
