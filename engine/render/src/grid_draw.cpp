// The two grid drawers: the single-font layout (the record's font for every cell) and the
// per-column layout (fonts, line feeds, margins, vertical writing and 3-D rules per column).
// Each lays its cells out through the text engines, then draws the frame and rules.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "engine/field_text.h"
#include "engine/field_data.h"
#include "engine/page_reader.h"
#include "engine/render/backend.h"
#include "engine/render/draw_services.h"
#include "engine/render/fill.h"
#include "engine/render/grid.h"
#include "engine/render/page_walk.h"
#include "engine/text/device_measurer.h"
#include "engine/text/multiline.h"
#include "engine/text/text_fonts.h"
#include "engine/text/utf16_text.h"

namespace rpt::engine::render {

namespace {

using model::GridRecord;
using model::Text2Record;
namespace text = engine::text;

// The same value serves both text forms. Shift-JIS trail bytes start at 0x40, so a byte search for
// it never splits a two-byte character.
constexpr char kCellSeparator = 0x07;

// The three narrowing helpers saturate instead of wrapping, so an oversized value stays at the
// nearest limit: 70000 becomes 32767 in narrow16, and in narrow8 300 becomes 255 and -5 becomes 0.
i32 narrow(std::int64_t v) { return static_cast<i32>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }
i16 narrow16(std::int64_t v) { return static_cast<i16>(std::clamp<std::int64_t>(v, SHRT_MIN, SHRT_MAX)); }
u8 narrow8(std::int64_t v) { return static_cast<u8>(std::clamp<std::int64_t>(v, 0, 255)); }

// For these two output kinds no cell font is made and no cell text is drawn, but GridDrawer::draw
// still goes on to the rules.
bool layoutSkipped(const EngineContext& ctx) {
    return ctx.outputKind == kOutputNoShapes5 || ctx.outputKind == kOutputNoShapes7;
}
// On these outputs the measuring font itself is selected into the target device context; elsewhere
// the target context gets a font of its own.
bool paged(const EngineContext& ctx) {
    return ctx.outputKind == kOutputPrinter || ctx.outputKind == kOutputPageBitmap;
}

// A number outside the font table counts as not TrueType rather than as an error.
bool trueTypeFont(const EngineContext& ctx, i32 fontNumber) {
    return fontNumber >= 0 && static_cast<std::size_t>(fontNumber) < ctx.fonts.size() &&
           ctx.fonts[static_cast<std::size_t>(fontNumber)].trueType == 1;
}

// The special barcode face draws a whole cell in one call, without layout.
bool specialFont(const EngineContext& ctx, const Text2Record& cell) {
    return text::textFontSpec(ctx.fonts, text::textFontFieldsOf(cell), 1000, 100, false).specialFace;
}

// The pieces of a row text split at the cell separator; a missing piece reads empty.
template <class Char>
class RowCells {
public:
    // The pieces are views into the row, so its text must outlive this object. N separators give N
    // + 1 pieces: "a", separator, separator, "b" reads as "a", "" and "b", and an empty row gives
    // one empty piece.
    explicit RowCells(std::basic_string_view<Char> row) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = row.find(static_cast<Char>(kCellSeparator), start);
            cells_.push_back(row.substr(start, end == row.npos ? row.npos : end - start));
            if (end == row.npos) return;
            start = end + 1;
        }
    }
    // Returns a copy because drawCell passes c_str() on: a view into the row has no terminator at
    // its own end, and the text would run on through the separator into the next cells.
    std::basic_string<Char> at(std::size_t i) const {
        return i < cells_.size() ? std::basic_string<Char>(cells_[i]) : std::basic_string<Char>();
    }

private:
    std::vector<std::basic_string_view<Char>> cells_;
};

template <class Char>
bool blankRow(std::basic_string_view<Char> row) {
    // An empty row counts as blank too. Only the ASCII space is tested, so a row of full-width
    // spaces has content.
    return std::all_of(row.begin(), row.end(), [](Char c) { return c == Char(kCellSeparator) || c == Char(' '); });
}

// A data row as drawn: its UTF-16 text when it has one, else its Shift-JIS text.
struct GridRow {
    // With present false the row has neither text, and both layouts skip it.
    bool present = false, wide = false;
    RowCells<char> sjis{std::string_view()};
    RowCells<char16_t> utf16{std::u16string_view()};
    // Read by the per-column layout only; the single-font layout goes by present alone.
    bool blank = true;
};
// Both lists in data are indexed up to rows - 1, so each must have that many entries. The result
// holds views into data's texts and must not outlive them.
std::vector<GridRow> dataRows(const model::GridFieldData& data, i32 rows) {
    std::vector<GridRow> out(static_cast<std::size_t>(rows));
    for (i32 j = 0; j < rows; ++j) {
        GridRow& r = out[static_cast<std::size_t>(j)];
        if (const auto& w = data.rows16[static_cast<std::size_t>(j)]) {
            r.present = r.wide = true;
            r.utf16 = RowCells<char16_t>(*w);
            r.blank = blankRow<char16_t>(*w);
        } else if (const auto& s = data.rows[static_cast<std::size_t>(j)]) {
            r.present = true;
            r.sjis = RowCells<char>(*s);
            r.blank = blankRow<char>(*s);
        }
    }
    return out;
}

}  // namespace

// Makes the cell's fonts current: the measuring font and the target font are remade only when the
// cached font key differs from the cell's font.
void CreateGridFont(EngineContext& ctx, const Text2Record& cell) {
    // Leaving here keeps the cached key and fonts untouched, so they still match each other.
    if (layoutSkipped(ctx)) return;
    TextDrawEnv& env = ctx.textEnv;
    const text::TextFontFields f = text::textFontFieldsOf(cell);
    // A matching key is not enough: with both handles zero there is no font to reuse. Zoom, scales
    // and resolution are not compared, so a change in them alone does not remake the fonts.
    const bool same = env.fontNumber == f.fontNumber && env.fontSize == f.fontSize && env.fontWidth == f.widthRatio &&
                      env.fontAngle == f.rotation && env.fontBold == f.bold && env.fontItalic == f.italic &&
                      (env.measureFont != 0 || env.targetFont != 0);
    if (same) {
        // Paged output gets the font selected again even on a hit; the other outputs return with
        // their selections as they are.
        if (paged(ctx)) g_intfunSelectObjectAll(ctx, ctx.targetDc, env.measureFont);
        return;
    }
    // Larger sizes are measured at a half or a quarter of the percentage. With a measureDpi of
    // 600, size 500 gives 3840, size 600 gives 1920 and size 1200 gives 960; a resolution of zero
    // gives 0 instead of a division by zero.
    const i32 scale = cell.fontSize > 1000 ? 4 : cell.fontSize > 500 ? 2 : 1;
    const i32 measurePercent = env.measureDpi > 0 ? 2304000 / scale / env.measureDpi : 0;
    Handle measure = 0, target = 0;
    int vertical = 0;
    text::SetFont(ctx, &measure, f, env.measureScale, measurePercent, &vertical);
    text::SetFont(ctx, &target, f, env.targetScale, env.zoom, &vertical);
    if (paged(ctx)) {
        if (measure) g_intfunSelectObjectAll(ctx, ctx.targetDc, measure);
    } else {
        // Two contexts, two fonts: the text is drawn through the target context, while the
        // measuring context serves as the layout's reference.
        if (target && ctx.targetDc) surface().selectObject(ctx.targetDc, target);
        if (measure && env.measureDc) surface().selectObject(env.measureDc, measure);
    }
    // The old fonts are deleted only after the new ones have been selected, since a GDI object
    // should not be deleted while a device context still holds it.
    if (env.measureFont) DeleteGdiObject(ctx, env.measureFont);
    // Both fields may hold the same handle, which must be deleted once only.
    if (env.targetFont && env.targetFont != env.measureFont) DeleteGdiObject(ctx, env.targetFont);
    env.measureFont = measure;
    env.targetFont = target;
    // The key names the font actually made, its angle included, so that a turned cell font is
    // never taken for an upright text's.
    env.fontNumber = f.fontNumber;
    env.fontSize = f.fontSize;
    env.fontWidth = f.widthRatio;
    env.fontAngle = f.rotation;
    env.fontBold = f.bold;
    env.fontItalic = f.italic;
}

namespace {

// One grid on its way through a drawer.
class GridDrawer {
public:
    // The setups hold the addresses of this object's own measurers, so a copied or moved drawer
    // would point into the old one. The record is kept by reference and must outlive the drawer.
    GridDrawer(EngineContext& ctx, const GridRecord& rec, bool perColumn)
        : ctx_(ctx), rec_(rec), perColumn_(perColumn), target_(ctx.targetDc), reference_(ctx.textEnv.measureDc) {
        setup_.target = &target_;
        setup_.reference = &reference_;
        wideSetup_.target = &wideTarget_;
        wideSetup_.reference = &wideReference_;
        std::memset(&ext_, 0, sizeof ext_);
    }

    // Returns -1 only for a broken chain; 0 covers both a drawn grid and one with nothing to draw.
    // Outside report printing values_ stays null, which makes both layouts draw the column formats
    // in place of data.
    int draw(const PageData& page, i32 index) {
        const bool report = ctx_.printing == 1;
        if (report) {
            // Comes before the lookup of the values, so the area is drawn even for a grid that has
            // none.
            if (ctx_.dataDisplay == 1) DrawFieldArea(ctx_, rec_.x, rec_.y, rec_.width, rec_.height);
            const FieldValueTable* values = currentFieldValues(ctx_);
            if (!values || index < 0 || static_cast<std::size_t>(index) >= values->grids.size()) return 0;
            values_ = &values->grids[static_cast<std::size_t>(index)];
        }
        // A chain that claims records past its array is a damaged form: nothing is drawn.
        if (!chainAt(page, model::kKindGrid, index)) return -1;
        const std::string gridText = chainText(page, model::kKindGrid, index);

        const ColorRef color = ctx_.header.colorFlag == 0 ? 0 : static_cast<ColorRef>(rec_.textColor);
        if (ctx_.attrs.bkMode != kTransparent) g_intfunSetBkMode(ctx_, ctx_.targetDc, kTransparent);
        g_intfunSetTextColor(ctx_, ctx_.targetDc, color);

        def_ = readGridDefinition(gridText, perColumn_);
        // Besides skipping an empty grid, this test protects the division by the row count in
        // drawSingleFont.
        if (def_.columns > 0 && def_.rows > 0) {
            TextDrawEnv& env = ctx_.textEnv;
            // The text environment belongs to the context and is shared, so the clip setting is
            // switched off for the cells only and put back before the rules are drawn.
            const i32 clip = env.textClip;
            env.textClip = 0;
            // The cells go first because the layout finds how many rows the rules have to reach;
            // the rules then lie over the text.
            const i32 ruled = perColumn_ ? drawColumns() : drawSingleFont();
            env.textClip = clip;
            GridRuleRequest req;
            req.x = rec_.x;
            req.y = rec_.y;
            req.w = rec_.width;
            req.h = rec_.height;
            req.color = static_cast<ColorRef>(rec_.textColor);
            req.perColumn = perColumn_;
            req.ruledRows = ruled;
            drawGridRules(ctx_, def_, req, gridText);
        }
        // The next grid compares attrs.bkMode before setting the mode, so the record here decides
        // whether that call is skipped.
        ctx_.attrs.textColor = static_cast<i32>(color);
        ctx_.attrs.bkMode = kTransparent;
        return 0;
    }

private:
    // Starts from zeros, so a field a layout does not set, such as the rotation in the single-font
    // layout, is 0 and not left over.
    Text2Record baseCell() const {
        Text2Record c;
        std::memset(&c, 0, sizeof c);
        c.fill = 1;
        c.textColor = rec_.textColor;
        c.backColor = rec_.backColor;
        return c;
    }

    // The rows the rules reach: all of them unless the data-rows-only bit stops them at the
    // last data row in report printing.
    i32 ruledRows(i32 lastDataRow) const {
        // The index becomes a count: a last data row of 4 gives 5 rows, and -1, when no row had
        // data, gives 0.
        if (ctx_.printing == 1 && (def_.mode & kGridModeDataRowsOnly) != 0) return lastDataRow + 1;
        return def_.rows;
    }

    // Draws one cell from one of three sources: the column's format when row is null, else the
    // row's UTF-16 or Shift-JIS piece. The caller must have made the font current and set the
    // column fields and the box in cell beforehand; only textLength is filled in here.
    void drawCell(Text2Record& cell, const GridRow* row, std::size_t column, bool trueType, Handle outlinePen) {
        if (layoutSkipped(ctx_)) return;
        TextDrawEnv& env = ctx_.textEnv;
        if (paged(ctx_)) g_intfunSelectObjectAll(ctx_, ctx_.targetDc, env.measureFont);
        if (!row) {
            const std::string format(def_.cols[column].format);
            cell.textLength = narrow16(static_cast<std::int64_t>(format.size()));
            setup_.trueType = trueType;
            text::DrawMultiLine(ctx_, env, text::textAttributesOf(cell), format.c_str(), setup_);
        } else if (row->wide) {
            const std::u16string s = row->utf16.at(column);
            if (s.empty()) return;
            // Counted in UTF-16 units, while the Shift-JIS branch counts bytes, so a two-byte
            // character counts as two there.
            cell.textLength = narrow16(static_cast<std::int64_t>(s.size()));
            wideSetup_.trueType = trueType;
            wideSetup_.outlinePen = outlinePen;
            text::DrawMultiLine2W(ctx_, env, cell, ext_, s.c_str(), cell.align, wideSetup_);
        } else {
            const std::string s = row->sjis.at(column);
            if (s.empty()) return;
            cell.textLength = narrow16(static_cast<std::int64_t>(s.size()));
            setup_.trueType = trueType;
            setup_.specialFace = specialFont(ctx_, cell);
            setup_.outlinePen = outlinePen;
            text::DrawMultiLine2(ctx_, env, cell, ext_, s.c_str(), cell.align, setup_);
        }
    }

    i32 drawSingleFont() {
        Text2Record cell = baseCell();
        cell.widthRatio = rec_.widthRatio;
        cell.fontNumber = rec_.fontNumber;
        cell.fontSize = rec_.fontSize;
        cell.charPitch = rec_.charPitch;
        cell.bold = rec_.bold;
        cell.italic = rec_.italic;
        cell.lineFeed = 2;
        cell.outline = 1;
        // Once is enough for the whole grid, because setColumn and setBox change no font field.
        CreateGridFont(ctx_, cell);
        const bool trueType = trueTypeFont(ctx_, rec_.fontNumber);
        const std::int64_t m = def_.rows, x = rec_.x, y = rec_.y, h = rec_.height;
        const i32 rowHeight = narrow(h / m);
        if (!values_) {
            // Without data only the first row is drawn, one format per column.
            std::int64_t left = x;
            for (std::size_t i = 0; i < def_.cols.size(); ++i) {
                setColumn(cell, def_.cols[i]);
                setBox(cell, left, y, def_.cols[i].width, rowHeight);
                drawCell(cell, nullptr, i, trueType, 0);
                left += def_.cols[i].width;
            }
            return def_.rows;
        }
        // Outlined characters of a TrueType face are stroked with the text's pen and filled with
        // its colour.
        const bool blackOnly = ctx_.header.colorFlag == 0;
        // When layout is skipped both handles stay 0, and the tests below then leave out
        // selecting, restoring and deleting.
        const Handle pen = layoutSkipped(ctx_) ? 0 : text::CreateTextPen(ctx_, cell, blackOnly, ctx_.dpi, ctx_.zoom);
        const Handle brush = layoutSkipped(ctx_) ? 0
                                                 : surface().createSolidBrush(blackOnly ? 0 : static_cast<ColorRef>(rec_.textColor));
        Handle old1 = 0, old2 = 0;
        if (brush) g_intfunSelectObjectSave(ctx_, ctx_.targetDc, brush, &old1, &old2);
        const std::vector<GridRow> rows = dataRows(*values_, def_.rows);
        for (i32 j = 0; j < def_.rows; ++j) {
            const GridRow& row = rows[static_cast<std::size_t>(j)];
            if (!row.present) continue;
            std::int64_t left = x;
            for (std::size_t i = 0; i < def_.cols.size(); ++i) {
                setColumn(cell, def_.cols[i]);
                // Multiplying before dividing spreads the remainder over the rows: a height of 101
                // in 3 rows puts the tops at 0, 33 and 67, where adding up the row height of 33
                // would give 66. The product is formed in 64 bits and so does not overflow.
                setBox(cell, left, y + h * j / m, def_.cols[i].width, rowHeight);
                drawCell(cell, &row, i, trueType, pen);
                left += def_.cols[i].width;
            }
        }
        if (brush) g_intfunRestoreObjectDelete(ctx_, ctx_.targetDc, old1, old2);
        // The pen was only handed to the text engine, not selected here, so it needs its own
        // delete.
        if (pen) DeleteGdiObject(ctx_, pen);
        // The data-rows-only bit has no effect in this layout: every row is ruled.
        return def_.rows;
    }

    // Columns are the outer loop so that each column's font is made once and then serves all its
    // rows.
    i32 drawColumns() {
        const bool vertical = def_.vertical;
        i32 edge = 0, band = 0;
        if ((def_.mode & kGridMode3d) != 0) {
            const Grid3dWidths w = grid3dWidths(ctx_, def_.frameKind);
            edge = mmtotp(w.edgeMm);
            band = mmtotp(w.bandMm);
        }
        const GridBox grid{rec_.x, rec_.y, rec_.width, rec_.height};
        const std::vector<GridRow> rows = values_ ? dataRows(*values_, def_.rows) : std::vector<GridRow>();
        i32 lastDataRow = -1;
        // Declared outside the loop because a placement without a case keeps the preceding
        // column's mode; for a first column that is 2.
        u8 lineFeed = 2;
        // Runs along the axis the columns follow, downwards for a vertical grid, and grows by each
        // column's width.
        std::int64_t start = vertical ? grid.y : grid.x;
        Text2Record cell = baseCell();
        for (std::size_t i = 0; i < def_.cols.size(); ++i) {
            const GridColumnDef& c = def_.cols[i];
            setColumn(cell, c);
            cell.widthRatio = narrow16(c.widthRatio);
            cell.fontNumber = narrow16(c.fontNumber);
            cell.fontSize = narrow16(c.fontSize);
            cell.rotation = vertical ? 270 : 0;
            cell.direction = vertical ? 1 : 0;
            cell.linePitch = narrow8(c.linePitch);
            cell.charPitch = narrow8(c.charPitch);
            cell.bold = narrow8(c.bold);
            cell.italic = narrow8(c.italic);
            switch (c.placement) {
                case 0: lineFeed = 2; break;
                case 1: lineFeed = 0; break;
                case 3: lineFeed = 3; break;
                case 4: lineFeed = 4; break;
                default: break;  // the previous column's mode
            }
            cell.lineFeed = lineFeed;
            cell.outline = 0;
            cell.lineDistance = 50;
            // Must follow the font fields and the rotation set above, since they form the key that
            // decides whether the fonts are remade.
            CreateGridFont(ctx_, cell);
            const bool trueType = trueTypeFont(ctx_, c.fontNumber);
            const auto place = [&](i32 j) {
                const GridBox b = gridCellBox(def_, grid, start, i, j, edge, band);
                setBox(cell, b.x, b.y, b.w, b.h);
            };
            if (!values_) {
                place(0);
                drawCell(cell, nullptr, i, trueType, 0);
            } else {
                for (i32 j = 0; j < def_.rows; ++j) {
                    const GridRow& row = rows[static_cast<std::size_t>(j)];
                    // A blank row does not move lastDataRow either. With data in rows 0 and 2 and
                    // blanks in 1 and 3, the last data row is 2, so the data-rows-only bit gives 3
                    // ruled rows, the blank one between included.
                    if (!row.present || row.blank) continue;
                    lastDataRow = std::max(lastDataRow, j);
                    place(j);
                    drawCell(cell, &row, i, trueType, 0);
                }
            }
            start += c.width;
        }
        return ruledRows(lastDataRow);
    }

    static void setColumn(Text2Record& cell, const GridColumnDef& c) {
        cell.align = narrow16(c.align);
        cell.fineX = narrow16(c.fineX);
        cell.fineY = narrow16(c.fineY);
    }
    // Positions are added up in 64 bits and narrowed only here, so a sum past the 32-bit range
    // stops at the limit instead of changing sign.
    static void setBox(Text2Record& cell, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
        cell.x = narrow(x);
        cell.y = narrow(y);
        cell.width = narrow(w);
        cell.height = narrow(h);
    }

    // Must stay declared before the wide measurers, whose initialisers read the device contexts
    // through it; members are initialised in declaration order.
    EngineContext& ctx_;
    const GridRecord& rec_;
    bool perColumn_;
    const model::GridFieldData* values_ = nullptr;  // report printing only
    GridDefinition def_;
    model::ExtAttrBlock ext_;
    text::DeviceCharMeasurer target_, reference_;
    text::DeviceWideCharMeasurer wideTarget_{ctx_.targetDc}, wideReference_{ctx_.textEnv.measureDc};
    text::SjisSetup setup_;
    text::WideSetup wideSetup_;
};

// A missing page, a missing record and a culled grid all return 0, the same as a drawn one. The
// record is copied out of the page's bytes, and the local copy lives until draw returns.
int drawGrid(EngineContext& ctx, i32 index, bool perColumn) {
    const PageData* page = currentPageData(ctx);
    if (!page) return 0;
    const u8* r = recordAt(*page, model::kKindGrid, index);
    if (!r) return 0;
    GridRecord rec;
    std::memcpy(&rec, r, sizeof rec);
    if (culled(ctx, rec.x, rec.y, rec.width, rec.height)) return 0;
    return GridDrawer(ctx, rec, perColumn).draw(*page, index);
}

}  // namespace

int DrawGrid(EngineContext& ctx, i32 index) { return drawGrid(ctx, index, false); }
int DrawGrid_Ver5(EngineContext& ctx, i32 index) { return drawGrid(ctx, index, true); }

}  // namespace rpt::engine::render
