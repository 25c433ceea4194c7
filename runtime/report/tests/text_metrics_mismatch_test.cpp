// A metrics file that does not belong to the TrueType face it is paired with: the job lays text
// out with other widths than the PDF draws, and says so in its error file once, however often the
// face is chosen; a matching pair says nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/fileio.h"
#include "device/metricsfile.h"
#include "form_builder.h"
#include "pdf/tbfontfile.h"
#include "rptc.h"

using namespace rpt::model;
namespace fs = std::filesystem;

namespace {

const char kSans[] = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
const char kMono[] = "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf";

void writeMetrics(const std::string& ttf, const std::string& faceName, const std::string& out) {
    rpt::pdf::FontFile file;
    rpt::pdf::TrueTypeFace face;
    ASSERT_EQ(file.openPath(ttf.c_str(), 0), 0);
    ASSERT_EQ(face.read(file), 0);
    const auto bytes = rpt::device::trueTypeMetricsFile(face, faceName);
    std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(MetricsMismatch, ReportedOncePerJobForTheWrongPairOnly) {
    const fs::path dir = fs::temp_directory_path() / ("rptmetrics_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto path = [&dir](const std::string& n) { return (dir / n).string(); };
    writeMetrics(kSans, "Sans", path("sans.fmi"));
    writeMetrics(kMono, "Mono", path("mono.fmi"));
    // The layout reads advances as units of a 16,000-unit em whatever height the header names: a
    // file of the face's own advances whose header gives the face's cell is right too.
    writeMetrics(kSans, "Sans", path("tall.fmi"));
    {
        std::fstream tall(path("tall.fmi"), std::ios::in | std::ios::out | std::ios::binary);
        const std::int32_t cell = 17875;  // Liberation Sans's ascent and descent at that em
        tall.write(reinterpret_cast<const char*>(&cell), sizeof cell);
    }
    // "Right": Sans metrics with the Sans face. "Wrong": the Mono metrics with the Sans face, whose
    // proportional letters are far from Mono's one advance.
    std::ofstream(path("fonts.cfg")) << "Right,sans.fmi,Liberation Sans," << kSans << ",embed\n"
                                     << "Wrong,mono.fmi,Liberation Sans," << kSans << ",embed\n"
                                     << "Tall,tall.fmi,Liberation Sans," << kSans << ",embed\n";

    FormBuilder b;
    b.addFont("Right");
    b.addFont("Wrong");
    b.addFont("Tall");
    b.addPage("p");
    // The faces in turn, so that each is chosen again and again.
    for (int i = 0; i < 9; ++i) b.text(1000, 1000 + 1500 * i, 40000, 1200, "Invoice 42", i % 3, 100);
    const std::string form = path("form.tfm"), pdf = path("out.pdf"), errors = path("errors.txt");
    ASSERT_TRUE(rpt::writeFileAtomically(form, b.bytes()));

    const int job = tbCreate(9, 0, pdf.c_str(), errors.c_str());
    ASSERT_GT(job, 0);
    ASSERT_EQ(tbSetString(job, 16, path("fonts.cfg").c_str()), 0);
    ASSERT_EQ(tbSetString(job, 17, (dir.string() + "/").c_str()), 0);
    ASSERT_EQ(tbStartDoc(job, "metrics"), 0);
    for (int page = 0; page < 2; ++page) {
        ASSERT_EQ(tbSetForm(job, form.c_str(), 1, nullptr, 100, 0, 0), 0);
        EXPECT_EQ(tbDrawForm(job, 1), 0);
        EXPECT_EQ(tbEndPage(job), 0);
    }
    EXPECT_EQ(tbEndDoc(job), 0);
    EXPECT_EQ(tbClose(job), 0);

    std::stringstream text;
    text << std::ifstream(errors).rdbuf();
    const std::string log = text.str();
    EXPECT_EQ(countOf(log, "does not match"), 1) << log;
    EXPECT_EQ(countOf(log, "Error : Font Info File " + path("mono.fmi") + " does not match Font File " +
                               std::string(kSans) + "."),
              1)
        << log;
    EXPECT_EQ(countOf(log, "sans.fmi"), 0) << log;
    EXPECT_EQ(countOf(log, "tall.fmi"), 0) << log;
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
