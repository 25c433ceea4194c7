// The shared library as the designer loads it: only its entry points are visible.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::string> exportedSymbols(const std::string& lib) {
    std::vector<std::string> names;
    // The -D switch lists the dynamic symbols and --defined-only leaves out those the library
    // merely imports, so the result is what a program loading it can look up.
    FILE* p = ::popen(("nm -D --defined-only " + lib).c_str(), "r");
    // An empty list stands for a failed start, so the caller has to check for it before looping; a
    // loop over nothing would pass.
    if (!p) return names;
    char line[512];
    while (std::fgets(line, sizeof line, p)) {
        std::string s(line);
        const auto last = s.find_last_of(' ');
        // The name is the last field of the line. In "0000000000001139 T dllTest" the last space
        // is at 18 and the last character before the line end at 25, so 25 - 18 = 7 characters are
        // taken from position 19.
        names.push_back(s.substr(last + 1, s.find_last_not_of("\r\n") - last));
    }
    EXPECT_EQ(::pclose(p), 0) << "nm failed on " << lib;
    return names;
}

}  // namespace

TEST(SharedLibrary, ExportsOnlyEntryPoints) {
    const auto names = exportedSymbols(RPT_EDCORE_PATH);
    ASSERT_FALSE(names.empty());
    bool sawInit = false;
    int sawFillExports = 0;
    // The engine's own field API, under the runtime's names.
    const std::set<std::string> kFieldApi = {"tbSetFieldText",   "tbSetFieldGrid",   "tbSetFieldImage",
                                             "tbSetFieldBarcode", "tbGetFieldString", "tbGetGridColName",
                                             "tbGetLabelInfo",   "tbSetFieldGraph",  "tbGetPrinterDevMode",
                                             "tbGetString"};
    std::size_t fieldApi = 0;
    for (const auto& n : names) {
        // rfind with position 0 can match only at the start, which makes it a prefix test. A new
        // export without that prefix must be added here by name, or this test fails.
        EXPECT_TRUE(n.rfind("zev", 0) == 0 || n == "dllTest" || n == "GabageCollection" || n == "bilSetHdc" ||
                    n == "bilGetHdc" || n == "drawPattern" || n == "makeBitmap" || n == "makeBitmapOld" ||
                    n == "g_intfunDrawGrdSample" || kFieldApi.count(n))
            << n;
        // Each name adds 0 or 1, so the sum can be compared with the size of the set at the end to
        // find a missing export.
        fieldApi += kFieldApi.count(n);
        sawInit = sawInit || n == "zevInitMemAlloc";
        sawFillExports += n == "drawPattern" || n == "makeBitmap" || n == "makeBitmapOld" || n == "g_intfunDrawGrdSample";
    }
    EXPECT_TRUE(sawInit);
    EXPECT_EQ(sawFillExports, 4);
    EXPECT_EQ(fieldApi, kFieldApi.size());
}

TEST(SharedLibrary, LoadsAndRunsAContext) {
    // RTLD_NOW resolves the library's symbols while loading, so an unresolved one fails here and
    // not at a later call.
    void* lib = ::dlopen(RPT_EDCORE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << ::dlerror();
    using I = int (*)();
    using II = int (*)(int);
    auto probe = reinterpret_cast<II>(::dlsym(lib, "dllTest"));
    auto init = reinterpret_cast<I>(::dlsym(lib, "zevInitMemAlloc"));
    auto version = reinterpret_cast<II>(::dlsym(lib, "zevGetVersion"));
    auto term = reinterpret_cast<II>(::dlsym(lib, "zevTermMemFree"));
    // dlsym gives a null pointer for an unknown name, so all four are checked before the first is
    // called.
    ASSERT_TRUE(probe && init && version && term);
    EXPECT_EQ(probe(7), 7);
    const int h = init();
    ASSERT_GT(h, 0);
    EXPECT_EQ(version(h), 801);
    EXPECT_EQ(term(h), 0);
    EXPECT_EQ(version(h), -1);  // released handles are refused
    ::dlclose(lib);
}

// The chart field's setter is the engine's own export; the chart drawer stays inside.
TEST(SharedLibrary, ChartFieldSetterIsExportedButNotTheChartDrawer) {
    void* lib = ::dlopen(RPT_EDCORE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << ::dlerror();
    // A null result is the pass here: the name must not be found from outside.
    EXPECT_EQ(::dlsym(lib, "tbDrawGraph"), nullptr);
    using Set = int (*)(int, const char*, const char*);
    auto set = reinterpret_cast<Set>(::dlsym(lib, "tbSetFieldGraph"));
    auto init = reinterpret_cast<int (*)()>(::dlsym(lib, "zevInitMemAlloc"));
    auto term = reinterpret_cast<int (*)(int)>(::dlsym(lib, "zevTermMemFree"));
    ASSERT_TRUE(set && init && term);
    const int h = init();
    ASSERT_GT(h, 0);
    EXPECT_EQ(set(h, nullptr, "1"), -2);
    EXPECT_EQ(set(h, "Chart", "1,2"), -70);  // the new form has no chart
    // An offset of 1000 gives a handle that init did not return, and it is refused with another
    // code than the null field name above.
    EXPECT_EQ(set(h + 1000, "Chart", "1"), -1);
    EXPECT_EQ(term(h), 0);
    ::dlclose(lib);
}
