// The label definition file reader: any bytes give sheets whose lines come back unchanged through a
// rewrite, and a line whose values are accepted is rebuilt from them to the same values.
#include <cstdint>
#include <cstdlib>

#include "designer/core/dialogs/label_sheets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rpt::designer;
    const QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::vector<LabelSheet> sheets = splitLabelDefinitionFile(input);
    if (splitLabelDefinitionFile(joinLabelDefinitionFile(sheets)) != sheets) std::abort();  // a rewrite lost a line
    for (const LabelSheet& sheet : sheets) {
        if (sheet.name.isEmpty() || sheet.line.contains('\r') || sheet.line.contains('\n')) std::abort();
        const auto values = parseLabelSheetLine(sheet.line, 30);
        if (!values) continue;
        const auto rebuilt = formatLabelSheetLine(sheet.name, *values);
        if (!rebuilt) continue;  // a name with no exact CP932 form
        if (parseLabelSheetLine(*rebuilt, 30) != values) std::abort();
    }
    return 0;
}
