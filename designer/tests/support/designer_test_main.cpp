// The main of every designer test program: each test process gets its own temporary
// XDG_CONFIG_HOME and XDG_CACHE_HOME (removed at the end), so no test touches the user's settings
// or sees another test's; widget tests get their QApplication first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#ifdef RPT_TEST_WIDGETS
#include <QApplication>
#endif

int main(int argc, char** argv) {
    std::string root = (std::filesystem::temp_directory_path() / "rptdesign-test-XXXXXX").string();
    if (!::mkdtemp(root.data())) return 2;
    const std::string config = root + "/config", cache = root + "/cache";
    std::filesystem::create_directories(config);
    std::filesystem::create_directories(cache);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    ::setenv("RPT_TEST_ROOT", root.c_str(), 1);
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
#ifdef RPT_TEST_WIDGETS
        QApplication app(argc, argv);
#endif
        result = RUN_ALL_TESTS();
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return result;
}
