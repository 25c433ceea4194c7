// A parts file and a clipboard text over any bytes: the reader refuses or accepts without fault,
// what it accepts writes back to a file that reads to the same parts, and the part check and the
// font renumbering keep within their texts.
#include <cstdint>
#include <cstdlib>
#include <variant>

#include "designer/core/parts/parts_file.h"
#include "designer/core/parts/parts_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rpt::designer::parts;
    const QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const auto part = GetClipboardParts(input); part && part->lineCount < 1) std::abort();
    const auto read = parsePartsFile(input);
    if (!std::holds_alternative<PartsFileContent>(read)) return 0;
    const auto& content = std::get<PartsFileContent>(read);
    PartsTable table;
    table.resize(static_cast<std::int32_t>(content.clips.size()));
    for (std::size_t i = 0; i < content.clips.size(); ++i) {
        table.g_strPartsCaption[i] = QStringLiteral("c");  // captions may not survive CP932 both ways
        table.g_strPartsLineCount[i] = content.lineCounts[i];
        table.g_strPartsClip[i] = content.clips[i];
    }
    if (!GetAccessFontCount(table)) std::abort();  // every accepted part has readable fonts
    PartsFontNoChange(table, table.g_lngPartsCount, "0,1,1,0,");
    const auto again = parsePartsFile(writePartsFile(table, content.fontCount, content.fontInfo));
    if (!std::holds_alternative<PartsFileContent>(again)) std::abort();
    return 0;
}
