// The engine's gaiji reader of the count over arbitrary file bytes: bounded, and consistent with
// the header it accepted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/text/gaiji_file.h"
#include "model/gaiji_file.h"

using namespace rpt::engine::text;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const GaijiInput in(std::span<const std::uint8_t>(data, size));
    const std::int32_t n = gaijiCount(in);
    if (n < 0 || n > rpt::model::kGaijiMaxCount) std::abort();
    return 0;
}
