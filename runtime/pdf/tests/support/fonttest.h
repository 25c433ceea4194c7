// Helpers for the font tests: installed fonts, scratch folders and running fontTools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rpt::pdf::test {

inline const char* kLiberationSans = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
inline const char* kLiberationSerif = "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf";
inline const char* kLiberationSerifItalic = "/usr/share/fonts/truetype/liberation/LiberationSerif-Italic.ttf";
inline const char* kLiberationMono = "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf";
inline const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const char* kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// A fresh folder under the working directory, unique to this process and call.
std::string scratchDir(const std::string& name);

// Runs Debian's python3 (which carries fontTools) on the script text with the arguments;
// returns its standard output and sets exitCode. A missing interpreter gives a non-zero code.
std::string runPython(const std::string& script, const std::vector<std::string>& args, int& exitCode);

std::vector<std::uint8_t> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace rpt::pdf::test
