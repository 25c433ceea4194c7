// Readers of delimited texts: the TAB-joined info strings of fields, grids, barcodes and charts,
// the comma-separated definition lines, and the font list the engine hands out. Positions are
// 1-based character indexes that the reader advances; the readers take any text and never read
// past its end or a NUL.
#pragma once

#include <cstdint>

#include <QChar>
#include <QString>

namespace rpt::designer {

// The position GetNextItem leaves once the text is used up.
inline constexpr std::int32_t kItemsEnd = -1;

// The next item of `text` up to `delimiter`, scanning at most `length` characters from `position`:
// - a position below 0 or a length of 0 gives an empty item and leaves the position;
// - past the length, or at a NUL, the position becomes kItemsEnd and what was gathered is the item;
// - at the delimiter the position moves past it and the item (possibly empty) is returned.
// So a text ending in the delimiter gives one empty item after its last one, then the end.
QString GetNextItem(std::int32_t& position, std::int32_t length, const QString& text, QChar delimiter);

// The next comma-separated item from `position`, double quotes dropped wherever they stand (a comma
// inside quotes still ends the item). At the end of the text, or at a NUL, the position becomes
// the text's length + 1 and further calls give empty items. An empty text gives an empty item and
// leaves the position.
QString GetNextCsvItem(std::int32_t& position, const QString& text);

}  // namespace rpt::designer
