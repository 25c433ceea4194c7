// Shared set-up of the resource-file tests: the application object fonts need, the fixture fonts
// made with fontTools, a temporary folder, and file helpers.
#pragma once

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QFontDatabase>
#include <QGuiApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services.h"
#include "tool_check.h"

namespace resource_test {

inline void ensureApplication() {
    if (!QGuiApplication::instance()) {
        static int argc = 1;
        static char name[] = "engine_resource_files_tests";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
}

inline std::string makeTempDir(const char* prefix) {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/" + prefix + "XXXXXX";
    const char* made = ::mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

// The fixture fonts, made once per process and known to the application's font database.
inline const std::string& fixtureFontDir() {
    static const std::string dir = [] {
        ensureApplication();
        const std::string d = makeTempDir("rpt_fonts_");
        const std::string out = toolOutput("/usr/bin/python3 " RPT_SOURCE_DIR "/engine/text/tests/make_test_fonts.py " + d);
        EXPECT_EQ(out, "") << "fontTools must make the fixture fonts";
        for (const auto& e : std::filesystem::directory_iterator(d))
            QFontDatabase::addApplicationFont(QString::fromStdString(e.path().string()));
        return d;
    }();
    return dir;
}

// The installed file of a family, as fontconfig finds it.
inline std::string fontFileOf(const std::string& family) {
    return toolOutput("fc-match '" + family + "' --format=%{file}");
}

inline std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline bool exists(const std::string& path) { return std::filesystem::exists(path); }

inline std::size_t filesIn(const std::string& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

// Numbers printed by a command, separated by white space.
inline std::vector<long> numbersFrom(const std::string& command) {
    std::istringstream in(toolOutput(command));
    std::vector<long> out;
    for (long v; in >> v;) out.push_back(v);
    return out;
}

// Writes past `bytes` bytes fail as on a full disk, for as long as it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

}  // namespace resource_test
