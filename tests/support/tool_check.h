// Running the external checkers from tests. A missing tool fails the test: the checks are part
// of what the tests prove.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

// Runs a shell command; returns its exit status and appends its standard output and error to out.
inline int runTool(const std::string& command, std::string* out = nullptr) {
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
        if (out) out->append(buf.data(), n);
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string toolOutput(const std::string& command) {
    std::string out;
    const int status = runTool(command, &out);
    EXPECT_NE(status, 127) << "tool missing: " << command;
    return out;
}

#define EXPECT_TOOL_OK(command)                                                    \
    do {                                                                           \
        std::string toolOut_;                                                      \
        const int toolStatus_ = runTool(command, &toolOut_);                       \
        EXPECT_EQ(toolStatus_, 0) << (command) << "\n" << toolOut_;                \
    } while (0)
