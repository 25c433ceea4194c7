// Storing a chart field's data list: the name rules, the charts that take it, and the bound.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/bytes.h"
#include "engine/context.h"
#include "engine/text/chart.h"
#include "model/field_values.h"
#include "model/records.h"

namespace rpt::engine::chart {
namespace {

using namespace rpt::model;

// Builds an engine context whose page holds hand-made big-object records, then passes chart names
// and data lists to setFieldGraph. Each test appends records with big, calls setFieldGraph, and
// reads the outcome back by record index through stored. The tests share the context, and the
// records must be in place before the call because it searches them by name. Results are checked
// both as return codes and as the text kept in slot 0's field values.
class ChartField : public ::testing::Test {
protected:
    void SetUp() override {
        ctx = createContext();
        ASSERT_TRUE(ctx);
        ctx->slots[0].inUse = true;
        ctx->currentSlot = 0;
    }
    // Appends a big object of the type holding `text` in one record; its index.
    i32 big(i16 type, i16 fixed, const std::string& text) {
        // The name under test is the part of the text before the tab, so "Sales\t1" is found as
        // "Sales".
        auto& bytes = ctx->slots[0].page.records[kKindBig];
        const std::size_t size = sizeof(BigRecord);
        bytes.resize(bytes.size() + size, 0);
        // Taken after the resize, which may move the buffer; an earlier pointer could dangle.
        u8* r = bytes.data() + bytes.size() - size;
        storeLE<i16>(r, 1);
        storeLE<i16>(r + offsetof(BigRecord, fixed), fixed);
        storeLE<i16>(r + offsetof(BigRecord, type), type);
        storeLE<i16>(r + offsetof(BigRecord, dataLength), static_cast<i16>(text.size()));
        std::memcpy(r + offsetof(BigRecord, data), text.data(), std::min<std::size_t>(text.size(), kBigDataBytesPerRecord));
        ctx->slots[0].page.block.counts[kKindBig] = static_cast<i32>(bytes.size() / size);
        return static_cast<i32>(bytes.size() / size) - 1;
    }
    std::string stored(i32 index) const {
        const BigFieldData* v = readBigValue(ctx->slots[0].fieldValues, index);
        // A marker distinct from an empty string, so a chart given an empty list can be told from
        // one given nothing.
        if (!v || !v->data) return "(none)";
        return std::string(reinterpret_cast<const char*>(v->data->data()));
    }
    std::unique_ptr<EngineContext> ctx;
};

TEST_F(ChartField, StoresTheDataOfTheFirstVariableChartOfThatName) {
    // The barcode and the fixed chart carry the same name and come first, so a search that ignored
    // type or the fixed flag would stop at them.
    big(kBigBarcode, 0, "Sales\t1");
    const i32 fixedChart = big(kBigChart, 1, "Sales\t2");
    const i32 chart = big(kBigChart, 0, "Sales\t3");
    const i32 other = big(kBigChart, 0, "Sales2\t3");
    EXPECT_EQ(setFieldGraph(*ctx, "Sales", "10,20,30"), kGraphOk);
    EXPECT_EQ(stored(chart), "10,20,30");
    EXPECT_EQ(stored(fixedChart), "(none)");
    EXPECT_EQ(stored(other), "(none)");
    // A second value replaces the first; a missing list is an empty one.
    EXPECT_EQ(setFieldGraph(*ctx, "Sales", "5"), kGraphOk);
    EXPECT_EQ(stored(chart), "5");
    EXPECT_EQ(setFieldGraph(*ctx, "Sales", nullptr), kGraphOk);
    EXPECT_EQ(stored(chart), "");
}

TEST_F(ChartField, NamesAndListsOutsideTheirBounds) {
    big(kBigChart, 1, "Fixed\t1");
    const i32 chart = big(kBigChart, 0, std::string(30, 'n') + "\t1");
    const std::string longest(kMaxGraphListBytes, '7');
    struct Case {
        const char* name;
        const char* data;
        int result;
    };
    // Named strings, since the cases keep bare pointers from c_str() that must stay valid through
    // the loop.
    const std::string name30(30, 'n'), name31(31, 'n');
    const std::string tooLong = longest + "7";
    const Case cases[] = {
        {nullptr, "1", kGraphBadArgs},
        {"", "1", kGraphBadArgs},
        {name31.c_str(), "1", kGraphBadArgs},
        {name30.c_str(), tooLong.c_str(), kGraphBadArgs},
        {"Fixed", "1", kGraphNoField},   // only a chart holding fixed data
        {"Missing", "1", kGraphNoField},
        {"nnn", "1", kGraphNoField},     // a prefix is no match
        {name30.c_str(), longest.c_str(), kGraphOk},
    };
    for (const Case& c : cases)
        EXPECT_EQ(setFieldGraph(*ctx, c.name, c.data), c.result) << (c.name ? c.name : "(null)");
    // The accepted case runs last, and its full length shows that the longest list is kept uncut.
    EXPECT_EQ(stored(chart).size(), kMaxGraphListBytes);
}

}  // namespace
}  // namespace rpt::engine::chart
