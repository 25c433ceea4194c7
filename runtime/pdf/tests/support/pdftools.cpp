/*
 * Gives the PDF tests scratch directories, shell access to external tools, and shortcuts for
 * starting, ending and reading back a document. A typical test opens a page with startOnePage,
 * draws, calls finish, takes the bytes with documentBytes, writes them to a path under scratchDir
 * and hands that path to qpdfCheck, streamOf or renderPage. Those three go through run, which
 * folds a tool's exit status and its messages into one call. The list of scratch directories is
 * shared by the whole process and emptied at each test end.
 */
#include "support/pdftools.h"

#include "tool_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace rpt::pdf::test {
namespace {

// Removes the scratch directories of a test that passed; a failed test keeps them to look at.
class ScratchCleaner : public ::testing::EmptyTestEventListener {
public:
    std::vector<std::string> dirs;
    void OnTestEnd(const ::testing::TestInfo& info) override {
        if (info.result() && info.result()->Passed())
            for (const auto& d : dirs) std::filesystem::remove_all(d);
        // Cleared after a failure too, so a later test that passes does not delete the directories
        // kept for the failed one.
        dirs.clear();
    }
};

// The listener is registered on the first call, so a program that asks for no scratch directory
// gets none.
ScratchCleaner& cleaner() {
    static ScratchCleaner* c = [] {
        auto* listener = new ScratchCleaner;
        ::testing::UnitTest::GetInstance()->listeners().Append(listener);   // owned by gtest
        return listener;
    }();
    return *c;
}

}  // namespace

std::string scratchDir() {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "pdf";
    // Names of parameterized tests contain '/', which would nest directories; the paths are also
    // put between single quotes in shell commands.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    const std::string dir =
        "/tmp/rpt_pdf_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" + name;
    std::filesystem::create_directories(dir);
    cleaner().dirs.push_back(dir);
    return dir;
}

// The redirection comes last, so *out receives standard error as well, and a command ending in
// ">/dev/null" silences both. The result is -1 when the pipe cannot be opened or the shell does
// not exit normally.
int run(const std::string& command, std::string* out) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    std::size_t n;
    // Reads to the end even without *out, so the command cannot block on a full pipe.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        if (out) out->append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ASSERT_EQ returns from this function alone: the caller carries on, with the test already marked
// as failed.
void requireTool(const char* name) {
    ASSERT_EQ(run(std::string("command -v ") + name + " >/dev/null"), 0) << name << " is not installed";
}

std::string documentBytes(CTbPdfLib& writer) {
    const int size = writer.GetPdfData(nullptr);
    EXPECT_GT(size, 1);
    if (size <= 1) return {};
    // The filler is not zero, so the check of the last byte proves that the writer stored it.
    std::string bytes(static_cast<std::size_t>(size), '\x7f');
    EXPECT_EQ(writer.GetPdfData(reinterpret_cast<unsigned char*>(bytes.data())), size);
    EXPECT_EQ(bytes.back(), '\0') << "the document is followed by a zero byte";
    bytes.pop_back();
    return bytes;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int qpdfCheck(const std::string& path, std::string* output) {
    requireTool("qpdf");
    requireTool("mutool");
    const int status = run("qpdf --check '" + path + "'", output);
    if (status != 0) return status;
    // A file qpdf accepts can still be one a viewer cannot draw (text without a font, say).
    const std::string warnings = mutoolDrawWarnings(path);
    if (warnings.empty()) return 0;
    if (output) *output += "mutool draw:\n" + warnings;
    return 1;
}

std::string streamOf(const std::string& path, int number) {
    requireTool("qpdf");
    std::string out;
    const int rc = run("qpdf --show-object=" + std::to_string(number) + " --filtered-stream-data '" + path + "'", &out);
    EXPECT_EQ(rc, 0) << out;
    return out;
}

unsigned Raster::pixel(int x, int y) const {
    // The value for a point outside differs from white, 0xFFFFFF, so isWhite is false there.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return static_cast<unsigned>(rgb[i]) << 16 | static_cast<unsigned>(rgb[i + 1]) << 8 | rgb[i + 2];
}

Raster renderPage(const std::string& path, int page) {
    Raster r;
    requireTool("pdftoppm");
    const std::string prefix = path + ".render";
    std::string log;
    const int rc = run("pdftoppm -r 144 -aa no -aaVector no -f " + std::to_string(page) + " -l " +
                           std::to_string(page) + " -singlefile '" + path + "' '" + prefix + "'",
                       &log);
    EXPECT_EQ(rc, 0) << log;
    std::ifstream in(prefix + ".ppm", std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> r.width >> r.height >> maxval;
    // Exactly one blank separates the header from the pixels; skipping more could swallow pixel
    // bytes that look like blanks.
    in.get();
    EXPECT_EQ(magic, "P6");
    r.rgb.resize(static_cast<std::size_t>(r.width) * r.height * 3);
    in.read(reinterpret_cast<char*>(r.rgb.data()), static_cast<std::streamsize>(r.rgb.size()));
    return r;
}

// At 144 dpi a point is two device units: on a page 200 points high, device (10, 10) becomes 5 195
// in the content stream.
void startOnePage(CTbPdfLib& writer, int widthPt, int heightPt) {
    writer.set_Dpi(144);
    writer.SetFormSize(widthPt, heightPt, 0, 0, 0, 0);
    ASSERT_EQ(writer.StartDoc(nullptr), 0);
    ASSERT_EQ(writer.StartPage(), 0);
    ASSERT_EQ(writer.StartDrawObj(), 0);
}

void finish(CTbPdfLib& writer) {
    writer.EndDrawObj();
    ASSERT_EQ(writer.EndPage(), 0);
    ASSERT_EQ(writer.EndDoc(), 0);
}

}  // namespace rpt::pdf::test
