// Test fixtures made at test time with ImageMagick, and views of decoded DIBs as plain RGB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/dib.h"

namespace rpt::image::testing {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under /tmp, removed with everything in it at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

private:
    std::string dir_;
};

// Runs a shell command; the exit status (0 on success).
int runCommand(const std::string& command);

// Runs ImageMagick's convert with the arguments; throws with the command when it fails, so that
// a missing tool fails the test.
void convert(const std::string& args);

// The standard output of a command; throws when it fails.
Bytes commandOutput(const std::string& command);

Bytes readFile(const std::string& path);

// ImageMagick's own decoding of a file as 8-bit RGB samples, top row first.
Bytes magickRgb(const std::string& path, const std::string& options = "");

// Width and height as ImageMagick sees them.
std::pair<int, int> magickSize(const std::string& path);

// A decoded DIB as 8-bit RGB samples, top row first (through the 24-bit expansion). For bitmaps
// whose rows are stored top row first with a positive height (PNG), pass topRowFirst.
Bytes dibRgb(const Dib& dib, bool topRowFirst = false);

// Largest difference between two equally long sample sequences (255 + 1 when their sizes differ).
int maxSampleDifference(const Bytes& a, const Bytes& b);

}  // namespace rpt::image::testing
