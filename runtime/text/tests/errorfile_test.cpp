// The error file: lines in each text code, standard error without a file, and files opened by
// Shift-JIS names.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "text/errorfile.h"
#include "text/textcodes.h"

using namespace rpt::text;
namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A fresh folder under the test's working directory.
fs::path scratchFolder(const std::string& name) {
    fs::path folder = fs::current_path() / ("errorfile_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Runs body with standard error sent to a file and returns what was written.
template <typename F>
std::string captureStderr(const fs::path& file, F&& body) {
    std::fflush(stderr);
    int saved = dup(2);
    std::FILE* sink = std::fopen(file.c_str(), "wb");
    dup2(fileno(sink), 2);
    body();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(sink);
    return readAll(file);
}

// "Error : font ＭＳ 明朝 not found" in Shift-JIS, EUC-JP and UTF-8.
const std::string kSjisMessage = "Error : font \x82\x6C\x82\x72 \x96\xBE\x92\xA9 not found";
const std::string kEucMessage = "Error : font \xA3\xCD\xA3\xD3 \xCC\xC0\xC4\xAB not found";
const std::string kUtf8Message = "Error : font \uFF2D\uFF33 \u660E\u671D not found";

}  // namespace

TEST(ErrorFile, WritesEachLineInTheJobsTextCode) {
    fs::path folder = scratchFolder("codes");
    struct Case { int charCode; std::string message; std::string expected; };
    const Case cases[] = {
        {kCharCodeShiftJis, kSjisMessage, kSjisMessage + "\r\n"},
        {kCharCodeEucJp, kSjisMessage, kEucMessage + "\r\n"},
        {kCharCodeUtf8, kSjisMessage, kUtf8Message + "\r\n"},
        {7, kSjisMessage, kSjisMessage + "\r\n"},                            // unknown code: as it is
        {kCharCodeUtf8, "", "\r\n"},
        {kCharCodeUtf8, "Error : path C:\\a~b", "Error : path C:\\a~b\r\n"},  // ASCII unchanged
        {kCharCodeUtf8, "Error : bad \x80 byte", "Error : bad \r\n"},         // written as far as it converts
    };
    for (const Case& c : cases) {
        std::string name = (folder / "errors.txt").string();
        std::FILE* file = nullptr;
        g_subOpenErrorFile(file, name);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(g_subWriteError(file, c.charCode, c.message), 1);
        EXPECT_EQ(g_subWriteError(file, c.charCode, c.message), 1);
        EXPECT_EQ(g_subCloseErrorFile(file), 0);
        EXPECT_EQ(file, nullptr);
        // Reopening the same name empties the file, so each case sees only its two lines.
        EXPECT_EQ(readAll(name), c.expected + c.expected) << c.charCode << " " << c.message;
    }
}

TEST(ErrorFile, WithoutAFileLinesGoToStandardError) {
    fs::path folder = scratchFolder("stderr");
    std::FILE* file = reinterpret_cast<std::FILE*>(1);
    g_subOpenErrorFile(file, "");
    EXPECT_EQ(file, nullptr);
    g_subOpenErrorFile(file, (folder / "missing" / "errors.txt").string());  // folder does not exist
    EXPECT_EQ(file, nullptr);
    std::string written = captureStderr(folder / "stderr.txt", [&] {
        g_subWriteError(file, kCharCodeShiftJis, "Error : config file is not found. /etc/rpt/none.ini");
        g_subWriteError(file, kCharCodeEucJp, kSjisMessage);
    });
    EXPECT_EQ(written, "Error : config file is not found. /etc/rpt/none.ini\r\n" + kEucMessage + "\r\n");
    EXPECT_EQ(g_subCloseErrorFile(file), 0);
}

TEST(ErrorFile, CloseAlsoClosesThePostScriptOutput) {
    fs::path folder = scratchFolder("close");
    std::FILE* errors = std::fopen((folder / "e.txt").c_str(), "w+");
    std::FILE* postScript = std::fopen((folder / "p.ps").c_str(), "w+b");
    ASSERT_TRUE(errors && postScript);
    EXPECT_EQ(g_subWriteString(postScript, "%!PS\n"), 1);
    EXPECT_EQ(g_subWriteData(postScript, "\x00\x01", 2), 1);
    EXPECT_EQ(g_subCloseErrorFile(errors, postScript), 0);
    EXPECT_EQ(errors, nullptr);
    EXPECT_EQ(postScript, nullptr);
    EXPECT_EQ(readAll(folder / "p.ps"), std::string("%!PS\n\x00\x01", 7));
}

// File names with '~' and '\' (which a plain Shift-JIS reading turns into an overline and a yen sign)
// and with 0x5C as the trail byte of a kanji reach the right file.
TEST(OpenByShiftJisName, FindsTheFileWhateverTheJobsTextCode) {
    fs::path folder = scratchFolder("names");
    struct Case { std::string utf8OnDisk; std::string sjisName; };
    const Case cases[] = {
        {"a~b\\c.txt", "a~b\\c.txt"},
        {"\u8868~.txt", "\x95\x5C~.txt"},                       // 表: trail byte 0x5C
        {"\u8ACB\u6C42\\\uFF71.txt", "\x90\xBF\x8B\x81\\\xB1.txt"},  // 請求\ｱ
    };
    for (const Case& c : cases) {
        fs::path onDisk = folder / c.utf8OnDisk;
        std::ofstream(onDisk, std::ios::binary) << c.utf8OnDisk;
        // A Shift-JIS job hands the name as it is; a UTF-8 job's name is converted on the way in.
        std::string viaUtf8Job = utf8ToShiftJis((folder / c.utf8OnDisk).string());
        for (const std::string& name : {(folder / "").string() + c.sjisName, viaUtf8Job}) {
            std::FILE* f = fopenutf8(name.c_str(), "rb");
            ASSERT_NE(f, nullptr) << name;
            char buffer[64] = {};
            std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
            std::fclose(f);
            EXPECT_EQ(std::string(buffer, n), c.utf8OnDisk);
        }
    }
    EXPECT_EQ(fopenutf8("", "rb"), nullptr);
    EXPECT_EQ(fopenutf8(nullptr, "rb"), nullptr);
    // A name that does not convert completely is refused rather than cut to another file's name.
    std::ofstream(folder / "cut", std::ios::binary) << "x";
    EXPECT_EQ(fopenutf8(((folder / "cut").string() + "\x80").c_str(), "rb"), nullptr);
    EXPECT_EQ(fileNameToUtf8((folder / "cut").string() + "\x82"), "");
}
