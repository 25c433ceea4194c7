// Values set into a data field whose definition is "V", TAB, the picture: what the text setters of
// the runtime and of the designer engine store and return. Both libraries' tests run this table.
#pragma once

#include <string>
#include <vector>

namespace rpt::format::testing {

struct SetterVector {
    std::string picture;
    std::string value;
    int cut;         // cut flag
    char overflow;   // overflow character, 0 none
    bool check;      // a check field (word-wrap code 11)
    int result;
    const char* stored;  // null: nothing stored, the earlier value stays
};

inline const std::string kKanjiA = "\x88\x9f";  // a full-width character in Shift-JIS

inline std::vector<SetterVector> setterVectors() {
    const std::string nen = "\x94\x4e", tsuki = "\x8c\x8e", hi = "\x93\xfa";
    static const std::string showa64 = "\x8f\xba\x98\x61" "64\x94\x4e" "01\x8c\x8e" "07\x93\xfa";
    return {
        {"@@@@", "12", 0, 0, false, 0, "  12"},
        {"&&&&", "12", 0, 0, false, 0, "12"},
        {"@@@@", "123456", 0, 0, false, -72, nullptr},
        {"@@@@", "123456", 1, 0, false, -72, "1234"},
        {"@@@@", "123" + kKanjiA, 1, 0, false, -72, "123"},  // a character is never split
        {"@@&", "1", 0, 0, false, -71, nullptr},
        {"#,##0", "12345", 0, 0, false, -72, nullptr},
        {"#,##0", "12345", 0, '*', false, -72, "*****"},
        {"#,##0", "1234", 0, 0, false, 0, "1,234"},
        {"#,##0", "12", 0, 0, false, 0, "   12"},
        {"#,##0", "1.2.3", 0, 0, false, -71, nullptr},
        {"#,##0.00", "1234.5", 0, 0, false, 0, "1,234.50"},
        {"###", "0", 0, 0, false, 0, ""},
        {"##0", "0", 0, 0, false, 0, "  0"},
        {"0#", "1", 0, 0, false, -71, nullptr},
        {"YYYY/MM/DD", "2024/1/5", 0, 0, false, 0, "2024/01/05"},
        {"YY/MM/DD", "2024/1/5", 0, 0, false, 0, "2024/01/05"},
        {"HH:NN", "2024/01/05 13:45", 0, 0, false, 0, "13:45"},
        {"GGGE" + nen + "MM" + tsuki + "DD" + hi, "1989/01/07", 0, 0, false, 0, showa64.c_str()},
        // A date longer than the field's one value record is refused, not spilled.
        {"Y/M/D H:N:S", "123456789/123456789/123456789 123456789:123456789:123456789", 0, 0, false, -72, nullptr},
        {"!", "anything", 0, 0, false, 0, nullptr},
        {"#,##0", "1", 0, 0, true, 0, "1"},  // a check field takes "&"
        {"#,##0", "10", 0, 0, true, -72, nullptr},
    };
}

}  // namespace rpt::format::testing
