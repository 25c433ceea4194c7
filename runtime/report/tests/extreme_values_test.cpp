// Values a damaged form or a careless caller can hold, at the ends of the int range: refused with
// -2 (arguments) or -40 (form), never wrapped (the sanitizers stop the test at any wrap).
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>

#include "base/fileio.h"
#include "form_builder.h"
#include "rptc.h"
#include "tool_check.h"

using namespace rpt::model;
namespace fs = std::filesystem;

namespace {

class ExtremeValues : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("rptext_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        pdf_ = (dir_ / "out.pdf").string();
        job_ = tbCreate(9, 0, pdf_.c_str(), nullptr);
        ASSERT_GT(job_, 0);
    }
    void TearDown() override {
        if (job_ > 0) tbClose(job_);
        fs::remove_all(dir_);
    }

    // A one-page form, changed by `edit` before it is written.
    std::string form(const std::function<void(PageData&)>& edit = {}) {
        FormBuilder b;
        PageData& page = b.addPage("p");
        if (edit) edit(page);
        const std::string path = (dir_ / ("f" + std::to_string(++forms_) + ".tfm")).string();
        EXPECT_TRUE(rpt::writeFileAtomically(path, b.bytes()));
        return path;
    }

    fs::path dir_;
    std::string pdf_;
    int job_ = 0;
    int forms_ = 0;
};

}  // namespace

TEST_F(ExtremeValues, PrintOffsetsAndPageGeometryBeyondAnyPageAreRefused) {
    const std::string plain = form();
    for (const auto& [x, y] : {std::pair{INT_MAX, 0}, {0, INT_MIN}, {INT_MIN, INT_MAX}})
        EXPECT_EQ(tbSetForm(job_, plain.c_str(), 1, nullptr, 100, x, y), -2) << x << "," << y;

    const std::string margin = form([](PageData& p) { p.block.info.settings[kSetDrawMarginX] = INT_MAX - 5; });
    EXPECT_EQ(tbSetForm(job_, margin.c_str(), 1, nullptr, 100, 0, 0), -40);
    const std::string labels = form([](PageData& p) {
        auto& info = p.block.info;
        info.labelLayout = 1;
        info.labelColumns = 60000;
        info.labelRows = 2;
        info.labelWidth = 500000;
        info.labelHeight = 1000;
    });
    EXPECT_EQ(tbSetForm(job_, labels.c_str(), 1, nullptr, 100, 0, 0), -40);

    // The job stays usable, and the section offset is an argument like the others.
    ASSERT_EQ(tbSetForm(job_, plain.c_str(), 1, nullptr, 100, 5000, -5000), 0);
    EXPECT_EQ(tbSetLong(job_, 25, INT_MAX), -2);
    EXPECT_EQ(tbSetLong(job_, 25, INT_MIN), -2);
    EXPECT_GT(tbGetLong(job_, 3), 0);
    EXPECT_GT(tbGetLong(job_, 4), 0);
}

TEST_F(ExtremeValues, DirectTextAndBarcodesBeyondAnyPageAreRefused) {
    ASSERT_EQ(tbSetForm(job_, form().c_str(), 1, nullptr, 100, 0, 0), 0);
    ASSERT_EQ(tbStartDoc(job_, "extreme"), 0);
    EXPECT_EQ(tbDrawText(job_, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 0, 0, 0, 0, 0, "x"), -2);
    EXPECT_EQ(tbDrawText(job_, 0, 0, 1000, 1000, INT_MAX, 0, 0, 0, 0, 0, 0, "x"), -2);
    char out[200];
    EXPECT_EQ(tbDrawBarcode(job_, INT_MAX - 10, 1000, 1500, "", 0, 1, 0, 0, "490123456789", out), -2);
    EXPECT_EQ(tbDrawBarcode(job_, 1000, 1000, INT_MAX, "", 0, 1, 0, 0, "490123456789", out), -2);
    // Widths in the option text far beyond a page: the bars that cannot lie on one are left out.
    EXPECT_EQ(tbDrawBarcode(job_, 1000, 1000, 1500, "2147483647,2147483647,2147483647,2147483647", 0, 3, 0, 0,
                            "ABC", out),
              0);
    EXPECT_EQ(tbEndPage(job_), 0);
    EXPECT_EQ(tbEndDoc(job_), 0);
    EXPECT_EQ(tbClose(job_), 0);
    job_ = 0;
    EXPECT_PDF_VALID(pdf_);
}
