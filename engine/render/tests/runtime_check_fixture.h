// The engine's side of the engine-against-runtime checks: a context with an A4 page, the global
// settings with work files in a temporary folder, and the page drawn on a 144-dpi canvas, the
// runtime's device resolution.
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/render/page_walk.h"
#include "engine/zev_core.h"
#include "engine/zev_objects.h"
#include "engine/zev_settings.h"
#include "platform/gdi.h"

namespace runtime_check {

constexpr int kPaperW = 11906, kPaperH = 16838;  // A4 in twips
constexpr int kDpi = 144;

class EnginePageFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "runtime_check";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
    }
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / (folderName() + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        handle = ::zevInitMemAlloc();
        ASSERT_GT(handle, 0);
        ASSERT_EQ(globalInfo(0), 0);
        ASSERT_EQ(::zevPutFormInfo(handle, 9, 1, kPaperW, kPaperH, kPaperW, kPaperH, 0, 0, 14400, 14400, 0,
                                              0, "P1", "", 0, 0, 0, 0, 0, 0, 0, ""), 0);
    }
    void TearDown() override {
        ::zevTermMemFree(handle);
        if (!HasFailure()) std::filesystem::remove_all(dir);  // a failure leaves its pictures to look at
    }
    virtual std::string folderName() const = 0;

    // The global settings with report printing on (1) or off (0).
    int globalInfo(int printing) {
        const std::string work = path("w.work"), temp = path("t.temp");
        return ::zevPutGlbInfo(handle, printing, 0, 0, 276, 1, 96, 0, work.c_str(), temp.c_str(), "Checks",
                                          "tests", "engine against runtime", "", "", nullptr);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    void putGrid(const std::string& text, int x, int y, int w, int h, int field = 1) {
        ASSERT_EQ(::zevGridPutInfo(handle, x, y, w, h, static_cast<int>(text.size()), field, 128, 0, 0, -1,
                                              100, 100, 0, 0xFFFFFF, text.c_str()), 0);
    }

    // The engine's canvas of the current page at 144 dpi, of the given size.
    QImage engineCanvas(int width, int height) {
        namespace gdi = rpt::platform::gdi;
        QImage canvas(width, height, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        const std::int32_t dc = gdi::createImageDC(&canvas, kDpi);
        QImage measuring(4, 4, QImage::Format_RGB32);
        const std::int32_t reference = gdi::createImageDC(&measuring, kDpi);
        EXPECT_EQ(::zevPutVbInfo(handle, 1, 0, dc, reference, kDpi, 100, 1, kPaperW, kPaperH, 0, 0, 0, 0, 0,
                                            0, 1, 0, 0xFFFFFF, 0, 0, 0, 0, 0), 0);
        EXPECT_EQ(::zevDrawAllObj(handle), 0);
        gdi::flush(dc);
        gdi::deleteDC(dc);
        gdi::deleteDC(reference);
        return canvas;
    }

    std::filesystem::path dir;
    std::int32_t handle = 0;
};

}  // namespace runtime_check
