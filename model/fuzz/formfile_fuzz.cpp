// Feeds arbitrary bytes to the form-file reader and walks every page it accepts.
#include <cstddef>
#include <cstdint>
#include <span>

#include "model/formfile.h"
#include "model/pagecheck.h"

// Reads the input's tables, then each page they list, and runs the chain check on the pages that
// parse.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rpt::model;
    std::span<const uint8_t> file(data, size);
    // A check word of exactly 100 is read as version 100 under kAccept but refused under kRefuse.
    for (auto policy : {Version100Policy::kAccept, Version100Policy::kRefuse}) {
        FormFileInfo info;
        if (readFormInfo(file, info, policy) != kReadOk) continue;
        for (int i = 0; i < static_cast<int>(info.pages.size()); ++i) {
            PageData page;
            if (readPage(file, info, i, page) == kReadOk) (void)checkPageChains(page);
        }
    }
    return 0;
}
