// A chart field's data for printing: tbSetFieldGraph stores the data list of the current page's
// chart field of that name, which the big-object drawer draws in place of the sample data.
#include <cstring>
#include <new>

#include "base/bytes.h"
#include "engine/export_guard.h"
#include "engine/field_data.h"
#include "engine/page_reader.h"
#include "engine/text/chart.h"
#include "model/field_values.h"
#include "model/records.h"

namespace rpt::engine::chart {

int setFieldGraph(EngineContext& ctx, const char* name, const char* data) {
    if (!data) data = "";
    if (!name || ::strnlen(data, kMaxGraphListBytes + 1) > kMaxGraphListBytes) return kGraphBadArgs;
    const std::size_t nameLength = ::strnlen(name, kGraphNameLimit + 1);
    if (nameLength < 1 || nameLength > static_cast<std::size_t>(kGraphNameLimit)) return kGraphBadArgs;
    const PageData* page = currentPageData(ctx);
    if (!page) return kGraphNoField;
    // The first chart in use, not holding fixed data, whose name matches.
    const i32 index = findFieldNamed(*page, model::kKindBig, std::string_view(name, nameLength), [&](i32 i) {
        const u8* r = recordAt(*page, model::kKindBig, i);
        return r && loadLE<i16>(r + offsetof(model::BigRecord, type)) == model::kBigChart &&
               loadLE<i16>(r + offsetof(model::BigRecord, fixed)) != 1;
    });
    if (index < 0) return kGraphNoField;
    if (!fieldTablesMatchPage(ctx) && allocFieldMemory(ctx) != 0) return kGraphNoMemory;
    auto& bigs = currentFieldValues(ctx)->bigs;
    if (static_cast<std::size_t>(index) >= bigs.size()) return kGraphNoMemory;
    model::BigFieldData& big = bigs[static_cast<std::size_t>(index)];
    try {
        model::storeBigValue(big, data, true);
    } catch (const std::bad_alloc&) {
        big = model::BigFieldData{};
        return kGraphNoMemory;
    }
    return kGraphOk;
}

}  // namespace rpt::engine::chart

RPT_EXPORT std::int32_t tbSetFieldGraph(std::int32_t handle, const char* field, const char* data) {
    return rpt::engine::withContext(handle,
                                    [&](rpt::engine::EngineContext& ctx) { return rpt::engine::chart::setFieldGraph(ctx, field, data); });
}
