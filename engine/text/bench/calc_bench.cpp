// Time of the calculated-field pass: a page of n calculated fields, each an expression of five
// operands over input fields and an earlier result ("I+I*C-(I/I)"), evaluated by zevCalcDataField2
// for n = 250 to 2,000. Prints the time of each size and fails when the page of 1,000 fields takes
// longer than 50 ms, when twice the fields take more than three times as long, or when a field did
// not get its result.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/context_table.h"
#include "engine/field_data.h"
#include "engine/page_reader.h"
#include "engine/text/calc_fields.h"
#include "engine/zev_core.h"
#include "form_builder.h"

using namespace rpt;
using namespace rpt::engine;

namespace {

constexpr int kInputs = 50;
// Divisors whose quotients end, so that no result runs out of its fourteen digits.
const char* const kInputValues[] = {"1.25", "2", "0.5", "4", "2.5", "1.6", "0.8"};

std::string tabbed(const std::vector<std::string>& words) {
    std::string s;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) s.push_back('\t');
        s.append(words[i]);
    }
    return s;
}

// "I7", "C12": names written with snprintf, which keeps GCC 12's -Wrestrict false alarm on
// "I" + std::to_string() away.
std::string named(char prefix, int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%c%d", prefix, n);
    return buffer;
}

std::string input(int i) { return named('I', i % kInputs); }

struct Page {
    std::int32_t handle = 0;
    std::vector<i32> results;  // indexes of the calculated fields
};

// A context whose current page holds the inputs with their values and n calculated fields.
Page makePage(int n) {
    model::FormBuilder b;
    b.addPage("P");
    std::vector<i32> inputs;
    for (int i = 0; i < kInputs; ++i)
        inputs.push_back(b.dataField(0, 0, 1000, 300, tabbed({input(i), "#,##0.00", "", "", "0"}), 1).index);
    Page page;
    for (int k = 1; k <= n; ++k) {
        std::string expression = input(k);
        expression.append("+").append(input(k * 7)).append("*").append(k > 1 ? named('C', k / 2) : input(k + 3));
        expression.append("-(").append(input(k * 3 + 1)).append("/").append(input(k * 11 + 2)).append(")");
        const std::string definition = tabbed({named('C', k), "#,##0.00", expression, "", "0"});
        page.results.push_back(b.dataField(0, 0, 1000, 300, definition, static_cast<i16>(kInputs + k)).index);
    }
    page.handle = zevInitMemAlloc();
    EngineContext& ctx = *findContext(page.handle);
    ctx.slots[0].page = b.page();
    ctx.slots[0].inUse = true;
    ctx.currentSlot = 0;
    allocFieldMemory(ctx);
    for (int i = 0; i < kInputs; ++i)
        model::storeSjisValue(ctx.slots[0].fieldValues.data2, inputs[static_cast<std::size_t>(i)], 2,
                              kInputValues[i % 7]);
    return page;
}

// The best of a few passes, in milliseconds (the machine is shared); -1 when a pass failed or left
// a field without its result.
double passMilliseconds(int n) {
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        const Page page = makePage(n);
        const auto start = std::chrono::steady_clock::now();
        const int r = zevCalcDataField2(page.handle);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        const EngineContext& ctx = *findContext(page.handle);
        const auto missing = std::count_if(page.results.begin(), page.results.end(), [&](i32 index) {
            return !model::readDataFieldValue(ctx.slots[0].fieldValues, model::kKindData2, index).present;
        });
        zevTermMemFree(page.handle);
        if (r != 0 || missing != 0) {
            std::printf("  %d fields: pass %d, %ld fields without a result\n", n, r, static_cast<long>(missing));
            return -1;
        }
        best = std::min(best, took.count());
    }
    return best;
}

}  // namespace

int main() {
    std::printf("calculated fields: one zevCalcDataField2 pass, five operands a field (best of 5)\n");
    const int sizes[] = {250, 500, 1000, 2000};
    double times[4] = {};
    for (int i = 0; i < 4; ++i) {
        times[i] = passMilliseconds(sizes[i]);
        if (times[i] < 0) return 1;
        std::printf("  %5d fields  %8.2f ms  (%.1f us a field)\n", sizes[i], times[i], 1000.0 * times[i] / sizes[i]);
    }
    const double growth = times[3] / times[2];
    std::printf("  2,000 against 1,000 fields: x %.2f\n", growth);
    if (times[2] > 50.0) {
        std::printf("  the page of 1,000 fields takes longer than 50 ms\n");
        return 1;
    }
    if (growth > 3.0) {
        std::printf("  the pass grows faster than the number of fields\n");
        return 1;
    }
    return 0;
}
