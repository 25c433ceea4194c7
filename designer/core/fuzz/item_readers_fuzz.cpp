// The report list file and the item readers over any bytes: no line holds a CR, every line's report
// name is a prefix without a TAB, and the readers walk each line to its end in at most one item per
// character, returning only text of the line.
#include <cstdint>
#include <cstdlib>

#include "designer/core/common/item_readers.h"
#include "designer/core/shell/edit_tools.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rpt::designer;
    const QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& line : SplitReportListLines(input)) {
        if (line.contains(QLatin1Char('\r'))) std::abort();
        const QString name = ReportNameOfLine(line);
        if (!line.startsWith(name) || name.contains(QLatin1Char('\t'))) std::abort();

        const std::int32_t length = static_cast<std::int32_t>(line.size());
        std::int32_t position = 1;
        for (std::int32_t calls = 0; position != kItemsEnd; ++calls) {
            if (calls > length + 1) std::abort();  // the reader does not advance
            const QString item = GetNextItem(position, length, line, QLatin1Char('\t'));
            if (item.size() > length || item.contains(QLatin1Char('\t'))) std::abort();
            if (length == 0) break;
        }
        position = 1;
        for (std::int32_t calls = 0; position <= length; ++calls) {
            if (calls > length + 1) std::abort();
            const QString item = GetNextCsvItem(position, line);
            if (item.contains(QLatin1Char(',')) || item.contains(QLatin1Char('"'))) std::abort();
            if (length == 0) break;
        }
    }
    return 0;
}
