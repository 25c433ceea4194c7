// Feeds arbitrary page bytes to the field listings and the definition lookup: every listing is
// written into a heap buffer of exactly its documented size, so a write past it is caught.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/context.h"
#include "engine/field_data.h"
#include "engine/field_lists.h"
#include "engine/field_text.h"

namespace {

using namespace rpt::engine;

// Listings above this are skipped: the caller would have to provide that much memory.
constexpr std::int64_t kLargestListing = 1 << 22;

void runListings(EngineContext& ctx) {
    const int names = fieldNameLength(ctx);
    std::vector<char> plain(static_cast<std::size_t>(names) + 1);
    fieldNameGetString(ctx, plain.data());
    fieldNameGetSorted(ctx, plain.data(), 0);
    std::vector<char> typed(static_cast<std::size_t>(names / kNameSlot) * kTypedNameSlot + 1);
    fieldNameGetSorted(ctx, typed.data() + 1, 1);  // the typed list has no terminator: its size is 31 × n

    std::int32_t count = 0;
    const std::int64_t ss = ssFieldNameLength(ctx, &count);
    if (ss >= 0 && ss < kLargestListing) {
        for (int sep : {9, 13})
            for (int flag : {0, 1}) {
                std::vector<char> out(static_cast<std::size_t>(ss) + 1);
                ssFieldNameGetString(ctx, out.data(), sep, flag);
            }
    }
    const std::int64_t text = ssTextFieldNameLength(ctx, &count);
    std::vector<char> textOut(static_cast<std::size_t>(text) + 1);
    ssTextFieldNameGetString(ctx, textOut.data(), 13);

    const std::int64_t info = fieldInfoLength(ctx);
    if (info < kLargestListing) {
        std::vector<char> out(static_cast<std::size_t>(2 * info) + 1);
        fieldInfoGetString(ctx, out.data());
    }
}

void runLookups(EngineContext& ctx) {
    const PageData* page = currentPageData(ctx);
    std::string list;
    for (const FieldObject& f : fieldObjects(*page)) {
        const std::string name = fieldName(*page, f.kind, f.index);
        list += name + "\t";
        if (name.empty()) continue;
        for (int kind : {0, 8, 9, 11, 13, 20})
            for (int item : {1, 2, 3, 11, 13, 21, 22, 23}) {
                std::vector<char> word(8);
                fieldDataGetInfo(ctx, 2, kind, item, 1, static_cast<int>(word.size()), name.c_str(), word.data());
            }
        char unique[kFieldNameMax + 1];
        nextFieldName(ctx, name.c_str(), unique);
    }
    fieldNameSetSorted(ctx, list.c_str());
    nextFieldNo(ctx);
    allocFieldMemory(ctx);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rpt::model;
    PageData page;
    if (parsePage(std::span<const uint8_t>(data, size), kVersionPage, page) != kReadOk) return 0;
    auto ctx = createContext();
    if (!ctx) return 0;
    ctx->slots[0].page = std::move(page);
    ctx->slots[0].inUse = true;
    ctx->currentSlot = 0;
    runListings(*ctx);
    runLookups(*ctx);
    runListings(*ctx);  // again after renumbering and the new numbers
    return 0;
}
