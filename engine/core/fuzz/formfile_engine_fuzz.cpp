// Feeds arbitrary bytes as a form file to the engine: the read (with font renumbering against a
// context that already knows some fonts), page changes, a save and a second read, and the
// converter of old versions followed by a read of its result.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/context.h"
#include "engine/formfile_io.h"
#include "engine/pages.h"
#include "platform/services.h"

namespace {

const std::string& scratchDir() {
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("rpt_fuzz_formfile_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

std::unique_ptr<rpt::engine::EngineContext> freshContext() {
    using namespace rpt::engine;
    auto ctx = createContext();
    setPath(ctx->workFilePath, (scratchDir() + "/work").c_str());
    setPath(ctx->tempFilePath, (scratchDir() + "/temp").c_str());
    // Fonts under numbers that files are likely to use for other faces, so that reads renumber.
    for (const char* face : {"Courier", "Arial", "Gothic"}) {
        FontEntry e{};
        e.number = static_cast<rpt::i16>(ctx->fonts.size());
        std::strcpy(e.faceName, face);
        e.nameLength = static_cast<rpt::i16>(std::strlen(face));
        ctx->fonts.push_back(e);
    }
    return ctx;
}

void readAndWalk(const std::string& path) {
    using namespace rpt::engine;
    auto ctx = freshContext();
    rpt::i32 readOnly = 0;
    if (readFormFile(*ctx, path.c_str(), &readOnly) < 0) return;
    const int pages = static_cast<int>(std::min<std::size_t>(ctx->pages.size(), 8));
    for (int n = 2; n <= pages; ++n) pageChange(*ctx, n);
    const std::string saved = scratchDir() + "/saved";
    if (writeFormFile(*ctx, saved.c_str()) >= 0) {
        auto again = freshContext();
        readFormFile(*again, saved.c_str(), &readOnly);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        rpt::platform::services().message = [](const std::string&, const std::string&, int) { return 1; };
        return true;
    }();
    (void)quiet;
    const std::string input = scratchDir() + "/input";
    if (FILE* f = std::fopen(input.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    readAndWalk(input);
    const std::string converted = scratchDir() + "/converted";
    if (rpt::engine::convertOldForm(input.c_str(), converted.c_str()) == 0) readAndWalk(converted);
    return 0;
}
