// Forms with fields, read into a context, for the field list and field data tests.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "engine/field_text.h"
#include "engine/zev_fields.h"
#include "engine/zev_formfile.h"
#include "form_builder.h"
#include "formfile_fixture.h"

namespace rpt::engine::testing {

using namespace rpt::model;

// Words joined with TAB.
inline std::string tabbed(const std::vector<std::string>& words) {
    std::string s;
    for (std::size_t i = 0; i < words.size(); ++i) s += (i ? "\t" : "") + words[i];
    return s;
}

// A definition of `count` words "w0", "w1", ... with the given words replaced.
inline std::string wordsWith(std::size_t count, const std::vector<std::pair<std::size_t, std::string>>& set) {
    std::vector<std::string> w(count);
    for (std::size_t i = 0; i < count; ++i) w[i] = "w" + std::to_string(i);
    for (const auto& [at, word] : set) w[at] = word;
    return tabbed(w);
}

// A data field definition: name, edit format, calculation, query, keyword flag.
inline std::string dataInfo(const std::string& name, const std::string& format = "", const std::string& calc = "") {
    return tabbed({name, format, calc, "", "0"});
}

// A grid definition of c columns and r rows: column i's edit format "F<i>" at word 3 + 5i.
inline std::string gridInfo(const std::string& name, int columns, int rows) {
    std::vector<std::pair<std::size_t, std::string>> set{{0, name}, {1, std::to_string(columns)}, {2, std::to_string(rows)}};
    for (int i = 0; i < columns; ++i) set.push_back({static_cast<std::size_t>(3 + 5 * i), "F" + std::to_string(i)});
    return wordsWith(static_cast<std::size_t>(5 * columns + 10 * columns + 10), set);
}

// First-generation data field records: the definition spread over the chain.
inline std::vector<DataRecord> firstGenerationField(const std::string& info, i16 number) {
    std::vector<DataRecord> recs(static_cast<std::size_t>(textRecordCount(static_cast<i32>(info.size()))));
    std::memset(recs.data(), 0, recs.size() * sizeof(DataRecord));
    recs[0].head.valid = 1;
    recs[0].textLength = static_cast<i16>(info.size());
    recs[0].fieldNumber = number;
    for (std::size_t i = 0; i < info.size(); ++i) recs[i / kTextBytesPerRecord].text[i % kTextBytesPerRecord] = info[i];
    return recs;
}

class FieldsTest : public FormFileTest {
protected:
    // Reads the builder's form into the context; page 1 becomes current.
    void load(const FormBuilder& b) {
        std::int32_t readOnly = 0;
        ASSERT_GE(zevFormFileRead(handle, file("fields.tfm", b.bytes()).c_str(), &readOnly), 0);
        page = currentPageData(*ctx);
        ASSERT_NE(page, nullptr);
    }

    i16 number(int kind, i32 index) const { return fieldNumber(*page, {kind, index}); }

    PageData* page = nullptr;
};

}  // namespace rpt::engine::testing
