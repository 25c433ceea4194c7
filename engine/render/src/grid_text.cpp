// The grid text read into bounded numbers.
#include <algorithm>

#include "engine/page_reader.h"
#include "engine/render/draw_services.h"
#include "engine/render/grid.h"

namespace rpt::engine::render {

namespace {

i32 asI32(std::int64_t v) { return static_cast<i32>(v); }  // Words::number is held to the i32 range

}  // namespace

GridDefinition readGridDefinition(std::string_view text, bool perColumn) {
    GridDefinition g;
    const Words words(text);
    // Every later offset is built from these two counts, so a count of zero or less leaves nothing
    // to locate and the default definition goes back.
    const std::int64_t columns = words.number(1), rows = words.number(2);
    if (columns <= 0 || rows <= 0) return g;
    // Every column owns words of the text, so a count beyond them only adds empty columns; the
    // value table holds 100 rows.
    const std::int64_t n = std::min<std::int64_t>(columns, words.size());
    // Offsets below use n, not the declared count. When n was cut to the word count, 3 + 5 * n
    // already lies past the text, as the declared count's offset would.
    g.columns = asI32(n);
    g.rows = asI32(std::min<std::int64_t>(rows, kGridMaxRows));
    g.cols.resize(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) {
        GridColumnDef& c = g.cols[static_cast<std::size_t>(i)];
        c.format = words.at(3 + 5 * i);
        c.width = asI32(words.number(4 + 5 * i));
        c.align = asI32(words.number(5 + 5 * i));
        c.fineX = asI32(words.number(6 + 5 * i));
        c.fineY = asI32(words.number(7 + 5 * i));
        if (!perColumn) continue;
        // Ten words per column start after the shared block. With n = 2 the blocks start at words
        // 20 and 30, the last word read from them is 38, and the margins follow at 39 and 40.
        const std::int64_t b = 10 + 5 * n + 10 * i;
        c.fontNumber = asI32(words.number(b));
        c.fontSize = asI32(words.number(b + 1));
        c.widthRatio = asI32(words.number(b + 2));
        c.italic = asI32(words.number(b + 3));
        c.bold = asI32(words.number(b + 4));
        c.placement = asI32(words.number(b + 5));
        c.charPitch = asI32(words.number(b + 6));
        c.linePitch = asI32(words.number(b + 7));
        c.key = asI32(words.number(b + 8));
        c.margin = std::clamp<i32>(asI32(words.number(9 + 15 * n + i)), 0, 100);
    }
    // The three line kinds are read one after the other until an item is empty.
    i32* kinds[] = {&g.frameKind, &g.rowKind, &g.columnKind};
    for (std::int64_t k = 0; k < 3; ++k) {
        if (words.at(3 + 5 * n + k).empty()) break;
        *kinds[k] = asI32(words.number(3 + 5 * n + k));
    }
    if (perColumn) {
        g.mode = asI32(words.number(7 + 5 * n));
        g.vertical = words.number(8 + 5 * n) == 1;
    }
    return g;
}

// The caller must pass a column within def.cols and a definition with at least one row, because
// rows is a divisor here.
GridBox gridCellBox(const GridDefinition& def, const GridBox& grid, std::int64_t columnStart, std::size_t column,
                    i32 row, i32 edge, i32 band) {
    const GridColumnDef& c = def.cols[column];
    const std::int64_t m = def.rows, I = edge, H = band, G = H - H / 2;
    const std::int64_t P = mmtotp(10 * c.margin);
    // Align 1 puts the whole margin P before the text, 2 and 3 put half of it there, and other
    // values leave it all behind. The extent loses the full P in each case.
    const std::int64_t Q = c.align == 1 ? P + H / 2 + I : c.align == 2 || c.align == 3 ? P / 2 + G + I : G + I;
    if (def.vertical) {
        // Turned grids run rows along x from the right, so row 0 takes the highest x and the
        // column's offset goes to y.
        const std::int64_t pitch = grid.w / m;
        return {grid.x + grid.w * (m - row - 1) / m + G + I, columnStart + Q, pitch - H - 2 * I, c.width - P - H - 2 * I};
    }
    const std::int64_t pitch = grid.h / m;
    // Multiplying before dividing keeps rounding from adding up: a height of 101 with 3 rows
    // starts them at 0, 33 and 67.
    return {columnStart + Q, grid.y + grid.h * row / m + G + I, c.width - P - H - 2 * I, pitch - H - 2 * I};
}

}  // namespace rpt::engine::render
