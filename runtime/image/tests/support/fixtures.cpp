/*
 * Implements the test helpers around three jobs: a temporary folder, shell commands that run
 * ImageMagick, and conversion of DIBs to plain RGB. magickRgb and dibRgb deliver the same layout,
 * top row first without padding, so that maxSampleDifference can compare them byte by byte. Most
 * failures are thrown, which ends the test that asked.
 */
#include "support/fixtures.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace rpt::image::testing {

TempDir::TempDir() {
    // mkdtemp replaces the six X characters in place, so the string must be writable and holds the
    // real name afterwards.
    std::string pattern = "/tmp/rpt_image_XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload reports a failed removal instead of throwing, which would end the
    // process from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

int runCommand(const std::string& command) {
    const int status = std::system(command.c_str());
    // std::system returns a wait status, from which the exit code must be extracted; -1 means no
    // child was started.
    return status == -1 ? -1 : WEXITSTATUS(status);
}

void convert(const std::string& args) {
    // The text goes through the shell, so callers must quote characters such as # and parentheses.
    const std::string command = "convert " + args;
    if (runCommand(command) != 0) throw std::runtime_error("failed: " + command);
}

Bytes commandOutput(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run: " + command);
    Bytes out;
    std::array<std::uint8_t, 65536> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.insert(out.end(), buf.data(), buf.data() + n);
    // The output is read to its end first, and the exit status is known only once the pipe is
    // closed.
    const int status = pclose(pipe);
    if (status != 0) throw std::runtime_error("failed: " + command);
    return out;
}

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Bytes magickRgb(const std::string& path, const std::string& options) {
    // The options follow the path so that they act on the loaded picture; rgb:- writes bare
    // samples to standard output.
    return commandOutput("convert '" + path + "' " + options + " -depth 8 rgb:-");
}

std::pair<int, int> magickSize(const std::string& path) {
    const Bytes text = commandOutput("identify -format '%w %h' '" + path + "'");
    std::istringstream in(std::string(text.begin(), text.end()));
    int w = 0, h = 0;
    in >> w >> h;
    return {w, h};
}

Bytes dibRgb(const Dib& dib, bool topRowFirst) {
    const auto wide = expandDibTo24(dib);
    if (!wide) throw std::runtime_error("bitmap cannot be expanded");
    const std::int64_t width = wide->header().biWidth;
    // Widened before taking the absolute value, since the smallest int has no positive
    // counterpart.
    const std::int64_t rows = std::llabs(static_cast<long long>(wide->header().biHeight));
    const std::size_t stride = *dibRowStride(width, 24);
    const bool storedTopDown = topRowFirst || wide->header().biHeight < 0;
    Bytes out;
    out.reserve(width * rows * 3);
    for (std::int64_t r = 0; r < rows; ++r) {
        // With three rows stored bottom-up, output row 0 comes from stored row 2.
        const std::int64_t stored = storedTopDown ? r : rows - 1 - r;
        const std::uint8_t* p = wide->bits.data() + stored * stride;
        for (std::int64_t x = 0; x < width; ++x, p += 3) {
            // DIB pixels are stored blue, green, red, so they are read backwards.
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
        }
    }
    return out;
}

int maxSampleDifference(const Bytes& a, const Bytes& b) {
    // 256 exceeds any real difference, so unequal sizes fail every tolerance.
    if (a.size() != b.size()) return 256;
    int worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}

}  // namespace rpt::image::testing
