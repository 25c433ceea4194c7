// Running the external checkers from tests. A missing tool fails the test: the checks are part
// of what the tests prove.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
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

// The size of the PDF's first page in points as pdfinfo reports it ("841.89 x 595.276"), {0, 0} when
// it reports none.
inline std::pair<double, double> pdfPageSizePoints(const std::string& pdf) {
    const std::string info = toolOutput("pdfinfo '" + pdf + "'");
    const std::size_t at = info.find("Page size:");
    double w = 0, h = 0;
    if (at != std::string::npos) std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &w, &h);
    return {w, h};
}

// What `mutool draw` warns about while drawing every page of the PDF: each "warning:" or "error:"
// line, except the one every document gets from a build without colour management.
inline std::string mutoolDrawWarnings(const std::string& pdf) {
    std::string out;
    const int status = runTool("mutool draw -o /dev/null '" + pdf + "'", &out);
    if (status == 127) return "mutool missing\n";
    std::istringstream lines(out);
    std::string line, warnings;
    while (std::getline(lines, line)) {
        if (line.rfind("warning:", 0) != 0 && line.rfind("error:", 0) != 0) continue;
        if (line.find("ICC support is not available") != std::string::npos) continue;
        warnings += line + "\n";
    }
    if (status != 0) warnings += "mutool exit status " + std::to_string(status) + "\n";
    return warnings;
}

// A PDF the tests check: qpdf finds no fault and mutool draws every page without a warning.
#define EXPECT_PDF_VALID(pdf)                                                       \
    do {                                                                            \
        const std::string pdfPath_ = (pdf);                                         \
        EXPECT_TOOL_OK("qpdf --check '" + pdfPath_ + "'");                          \
        EXPECT_EQ(mutoolDrawWarnings(pdfPath_), "") << pdfPath_;                    \
    } while (0)
