// A temporary folder with a font configuration for printing test forms: every face of the form
// maps to IPA Gothic with fixed metrics, so texts on the page can be read back.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fixed_metrics.h"
#include "rptc.h"

class PrintFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("rpt_bigcalc_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        writeFixedMetrics(path("fixed.fmi"));
        std::ofstream cfg(path("fonts.cfg"));
        cfg << "Gothic,fixed.fmi,IPAGothic,ipag.ttf,embed\n"
            << "DEFAULT,fixed.fmi,IPAGothic,ipag.ttf\n";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // The job's fonts: configuration file, metrics and TrueType folders, IPA Gothic embedded.
    void configureFonts(int job) {
        ASSERT_EQ(tbSetString(job, 16, path("fonts.cfg").c_str()), 0);
        ASSERT_EQ(tbSetString(job, 17, (dir_.string() + "/").c_str()), 0);
        ASSERT_EQ(tbSetString(job, 30, "/usr/share/fonts/opentype/ipafont-gothic/"), 0);
        ASSERT_EQ(tbSetString(job, 29, "IPAGothic,ipag.ttf"), 0);
    }

    std::filesystem::path dir_;
};
