/*
 * Gives tests throwaway folders, whole-file byte access and a way to run Python scripts. Each
 * script is written to its own new folder and run through the shell, with its output collected
 * until it ends. The folders stay on disk afterwards.
 */
#include "support/fonttest.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace rpt::pdf::test {

std::string scratchDir(const std::string& name) {
    static int counter = 0;
    auto dir = std::filesystem::current_path() /
               ("fonttest-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" + name);
    // Clears what an earlier process with the same number may have left.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

std::string runPython(const std::string& script, const std::vector<std::string>& args, int& exitCode) {
    std::string dir = scratchDir("py");
    std::string path = dir + "/check.py";
    // The unnamed stream closes at the end of this statement, so the script is complete before
    // Python starts.
    std::ofstream(path) << script;
    std::string cmd = "/usr/bin/python3 '" + path + "'";
    for (const auto& a : args) cmd += " '" + a + "'";
    cmd += " 2>&1";
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) {
        exitCode = -1;
        return out;
    }
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    exitCode = ::pclose(p);
    return out;
}

std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace rpt::pdf::test
