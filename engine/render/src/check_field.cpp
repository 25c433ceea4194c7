// Check fields: a built-in picture (marks 11 to 16, checked or not) or an ellipse drawn only when
// checked (marks 17 to 19), sized and placed in the field's box by the record's check codes.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "engine/field_data.h"
#include "engine/page_reader.h"
#include "engine/render/backend.h"
#include "engine/render/dib.h"
#include "engine/render/draw_services.h"
#include "engine/render/text_drawers.h"
#include "image/dib_rle.h"
#include "model/records.h"

namespace rpt::engine::render {

using namespace rpt::model;

namespace {

#include "check_pictures.inc"

constexpr int kFirstPicture = 11, kLastPicture = 16, kLastEllipse = 19;
constexpr int kMarginMm = 100;                                     // 1 mm in from the near or far edge
constexpr std::array<i32, 5> kMarkSizes = {350, 400, 450, 500, 600};  // codes 11 to 15, 0.01 mm
constexpr std::array<i32, 5> kLineWidths = {20, 40, 60, 80, 100};    // codes 11 to 15, 0.01 mm
constexpr int kMaxBitmapSide = 4096;

// The value of a code 11 to 15 in its table, 0 outside.
i32 byCode(const std::array<i32, 5>& table, u8 code) {
    return code >= 11 && code <= 15 ? table[static_cast<std::size_t>(code - 11)] : 0;
}

// The offset of a mark of `mark` in a side of `side` (0.01 mm) by its placement code; false for a
// code outside 11 to 13.
bool placement(u8 code, i32 side, i32 mark, i32& offset) {
    if (code < 11 || code > 13) return false;
    offset = 0;
    const std::int64_t room = std::int64_t{side} - mark;
    if (room + kMarginMm < 0) return true;  // no room: at the box's edge
    offset = static_cast<i32>(code == 11 ? kMarginMm : code == 12 ? room / 2 : room - kMarginMm);
    return true;
}

// The field's check state: in report printing its value is exactly "1"; in the designer always on.
bool checkedState(const EngineContext& ctx, i32 index) {
    if (ctx.printing != 1) return true;
    const FieldValueTable* values = currentFieldValues(ctx);
    if (!values) return false;
    const auto& table = values->data2;
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return false;
    const FieldDataRecord& v = table[static_cast<std::size_t>(index)];
    return v.length == 1 && v.chunk[0] == '1';
}

// The pictures decoded once, as 24-bit rows top first.
struct DecodedPictures {
    std::array<std::vector<std::uint8_t>, std::size(kCheckPictureFiles)> pixels;
    DecodedPictures() {
        for (std::size_t k = 0; k < pixels.size(); ++k) {
            int w = 0, h = 0;
            if (!decodeBitmap4(kCheckPictureFiles[k], pixels[k], w, h) || w != kCheckPictureSide ||
                h != kCheckPictureSide)
                pixels[k].clear();
        }
    }
};
const std::vector<std::uint8_t>& decodedPicture(int mark, bool checked) {
    static const DecodedPictures pictures;
    return pictures.pixels[static_cast<std::size_t>((mark - kFirstPicture) * 2 + (checked ? 0 : 1))];
}

i32 scaled(const EngineContext& ctx, i32 hundredthsMm) {
    const std::int64_t v = std::int64_t{mmtotp(hundredthsMm)} * ctx.zoom / 100 * ctx.dpi / 1440;
    return static_cast<i32>(std::clamp<std::int64_t>(v, 0, INT32_MAX));
}


}  // namespace

std::span<const std::uint8_t> checkPictureFile(int mark, bool checked) {
    if (mark < kFirstPicture || mark > kLastPicture) return {};
    return kCheckPictureFiles[static_cast<std::size_t>((mark - kFirstPicture) * 2 + (checked ? 0 : 1))];
}

bool decodeBitmap4(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& pixels, int& width, int& height) {
    const std::size_t n = file.size();
    const std::uint8_t* f = file.data();
    if (n < kDibFileHeaderBytes + kDibHeaderBytes || f[0] != 'B' || f[1] != 'M') return false;
    const std::uint32_t dataAt = loadLE<std::uint32_t>(f + 10);
    const std::uint32_t infoSize = loadLE<std::uint32_t>(f + 14);
    const i32 w = loadLE<i32>(f + 18), h = loadLE<i32>(f + 22);
    const i16 planes = loadLE<i16>(f + 26), bits = loadLE<i16>(f + 28);
    const std::uint32_t compression = loadLE<std::uint32_t>(f + 30);
    std::uint32_t colours = loadLE<std::uint32_t>(f + 46);
    if (infoSize < kDibHeaderBytes || infoSize > n || planes != 1 || bits != 4) return false;
    if (compression != 0 && compression != 2) return false;
    if (colours == 0) colours = 16;
    const bool topDown = h < 0;
    const std::int64_t rows = topDown ? -std::int64_t{h} : h;
    if (w <= 0 || w > kMaxBitmapSide || rows <= 0 || rows > kMaxBitmapSide || colours > 16) return false;
    if (compression == 2 && topDown) return false;  // compressed bitmaps are stored bottom row first
    const std::size_t paletteAt = kDibFileHeaderBytes + infoSize;
    if (paletteAt + std::size_t{colours} * 4 > n || dataAt > n || dataAt < paletteAt + colours * 4) return false;
    std::array<std::array<std::uint8_t, 3>, 16> palette{};
    for (std::uint32_t k = 0; k < colours; ++k)
        palette[k] = {f[paletteAt + 4 * k], f[paletteAt + 4 * k + 1], f[paletteAt + 4 * k + 2]};

    const std::int64_t stride = dibStride(w, 24);
    pixels.assign(static_cast<std::size_t>(stride * rows), 0);
    // Indexes past the palette come out black, as they do for other readers.
    auto put = [&](std::int64_t col, std::int64_t storedRow, unsigned index) {
        if (col >= w) return;
        const std::int64_t top = topDown ? storedRow : rows - 1 - storedRow;
        std::uint8_t* px = pixels.data() + top * stride + col * 3;
        if (index < colours) std::memcpy(px, palette[index].data(), 3);
    };
    const std::uint8_t* data = f + dataAt;
    const std::size_t size = n - dataAt;
    if (compression == 2) {
        image::walkDibRle(data, size, true, rows, put);
    } else {
        const std::int64_t srcStride = dibStride(w, 4);
        if (static_cast<std::uint64_t>(srcStride * rows) > size) return false;
        for (std::int64_t r = 0; r < rows; ++r)
            for (std::int64_t c = 0; c < w; ++c) {
                const std::uint8_t byte = data[r * srcStride + c / 2];
                put(c, r, c % 2 == 0 ? byte >> 4 : byte & 0x0F);
            }
    }
    width = w;
    height = static_cast<int>(rows);
    return true;
}

int DrawCheckField2(EngineContext& ctx, i32 index) {
    const PageData* page = currentPageData(ctx);
    const u8* raw = page ? recordAt(*page, kKindData2, index) : nullptr;
    if (!raw) return 0;
    Text2Record r;
    std::memcpy(&r, raw, sizeof r);
    // In a check field the underline to outline bytes hold the check codes.
    const u8 placeX = r.strikeOut, placeY = r.kinsoku, mark = r.wordWrap, sizeCode = r.lineFeed, widthCode = r.outline;
    const bool on = checkedState(ctx, index);
    if (mark < kFirstPicture || mark > kLastEllipse) return 0;
    if (mark > kLastPicture && !on) return 0;
    const i32 s = byCode(kMarkSizes, sizeCode);
    if (s == 0) return 0;
    const i32 markW = mark == 18 ? s * 3 / 2 : s, markH = mark == 19 ? s * 3 / 2 : s;
    i32 dx = 0, dy = 0;
    if (!placement(placeX, tp2mm(r.width), markW, dx) || !placement(placeY, tp2mm(r.height), markH, dy)) return 0;
    const int left = pixelX(ctx, clampedSum(r.x, mmtotp(dx))), top = pixelY(ctx, clampedSum(r.y, mmtotp(dy)));
    const int w = scaled(ctx, markW), h = scaled(ctx, markH);
    const Handle main = ctx.targetDc;
    if (mark <= kLastPicture) {
        const std::vector<std::uint8_t>& bits = decodedPicture(mark, on);
        if (!bits.empty()) {
            g_intfunSetStretchBltMode(ctx, main, kHalftone);
            g_intfunStretchDIBits(ctx, main, left, top, w, h, bits, kCheckPictureSide, kCheckPictureSide, kSrcCopy);
        }
    } else {
        const i32 lineWidth = byCode(kLineWidths, widthCode);
        if (lineWidth == 0) return 0;
        const std::int64_t penWidth = std::int64_t{mm2px(lineWidth, ctx.dpi)} * ctx.zoom / 100;
        // The ellipse keeps the field's own colour, also in black and white.
        const Handle pen = surface().createPen(0, static_cast<int>(std::clamp<std::int64_t>(penWidth, 0, 1 << 20)),
                                               static_cast<ColorRef>(r.textColor));
        if (!pen) return -1;
        Handle oldPen1 = 0, oldPen2 = 0, oldBrush1 = 0, oldBrush2 = 0;
        g_intfunSelectObjectSave(ctx, main, pen, &oldPen1, &oldPen2);
        g_intfunSelectObjectSave(ctx, main, surface().getStockObject(kNullBrush), &oldBrush1, &oldBrush2);
        g_intfunEllipse(ctx, main, left, top, clampedSum(left, w), clampedSum(top, h));
        g_intfunRestoreObject(ctx, main, oldBrush1, oldBrush2);
        g_intfunRestoreObjectDelete(ctx, main, oldPen1, oldPen2);
    }
    if (ctx.fieldNameDisplay == 1) DrawFieldName(ctx, r.x, r.y, std::string_view(r.text, strnlen(r.text, sizeof r.text)));
    return 0;
}

}  // namespace rpt::engine::render
