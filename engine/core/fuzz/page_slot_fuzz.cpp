// Feeds arbitrary page bytes of a work file to a page slot: compaction and the font scan walk
// every record chain and group of a page read from outside.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/context.h"
#include "engine/page_store.h"
#include "platform/services.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rpt::engine;
    using namespace rpt::model;
    static const bool quiet = [] {
        rpt::platform::services().message = [](const std::string&, const std::string&, int) { return 1; };
        return true;
    }();
    (void)quiet;
    for (int version : {kVersionPage, kVersionSection}) {
        PageData page;
        if (parsePage(std::span<const uint8_t>(data, size), version, page) != kReadOk) continue;
        auto ctx = createContext();
        ctx->header.version = static_cast<rpt::i16>(version);
        collectPageFonts(*ctx, page);
        ctx->slots[0].page = std::move(page);
        ctx->slots[0].seqLength = ctx->slots[0].page.block.counts[kKindSeq];
        compactArrays(*ctx, 0);
        (void)pageBytesForVersion(ctx->slots[0].page, version);
    }
    return 0;
}
