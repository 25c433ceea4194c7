// Big objects: the info string of a barcode, image or chart turned into the arguments of its
// drawer, with sample data and placeholders on the canvas and field values in report printing.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "barcode/barcode.h"
#include "base/bytes.h"
#include "engine/export_guard.h"
#include "engine/field_data.h"
#include "engine/field_setters.h"
#include "engine/page_reader.h"
#include "engine/render/backend.h"
#include "engine/render/big_objects.h"
#include "engine/render/draw_services.h"
#include "engine/render/images.h"
#include "engine/render/page_walk.h"
#include "engine/text/chart.h"
#include "model/barcode_samples.h"
#include "model/field_values.h"
#include "model/records.h"

namespace rpt::engine::render {

namespace {

// The TAB-separated parts of an info string, split once (a TAB that is the second byte of a
// double-byte character does not split). Parts past the end are empty.
class InfoParts {
public:
    // Splits in one pass and keeps offsets only, so the string behind info must outlive this
    // object. "2<TAB>10<TAB>abc" gives the bounds {0,1}, {2,4} and {5,8}.
    explicit InfoParts(std::string_view info) : info_(info) {
        std::size_t start = 0;
        bool trail = false;
        for (std::size_t i = 0; i < info.size(); ++i) {
            const auto c = static_cast<unsigned char>(info[i]);
            // A byte is tested as a lead byte only when it is not itself a second byte. Without
            // the trail check, a second byte in the lead range would swallow the byte after it,
            // and a real TAB there would be missed.
            const bool lead = !trail && isSjisLeadByte(c);
            if (!lead && !trail && c == '\t') {
                bounds_.push_back({start, i});
                start = i + 1;
            }
            trail = lead;
        }
        // The last part has no TAB after it and is added here. An empty string therefore counts as
        // one empty part, and a string ending in a TAB has an empty last part.
        bounds_.push_back({start, info.size()});
    }
    std::size_t count() const { return bounds_.size(); }
    std::string_view text(std::size_t n) const {
        // The parsers below index fixed part numbers without looking at count(), and rely on this
        // for short strings.
        if (n >= bounds_.size()) return {};
        return info_.substr(bounds_[n].first, bounds_[n].second - bounds_[n].first);
    }
    std::string str(std::size_t n) const { return std::string(text(n)); }
    // A part as a decimal integer (leading digits; 0 when none), clamped to 32 bits.
    i32 number(std::size_t n) const {
        // The copy ends the text at the part's own end. On the view itself strtoll would skip the
        // TAB after an empty part as white space and read the number of the next part.
        const std::string s = str(n);
        errno = 0;
        // strtoll saturates on overflow and the clamp then narrows the result: "99999999999" gives
        // 2147483647, "12abc" gives 12 and "abc" gives 0.
        const long long v = std::strtoll(s.c_str(), nullptr, 10);
        return static_cast<i32>(std::clamp<long long>(v, std::numeric_limits<i32>::min(), std::numeric_limits<i32>::max()));
    }
    // The text after the delimiter that ends part n (empty when it is the last).
    std::string_view after(std::size_t n) const {
        if (n + 1 >= bounds_.size()) return {};
        // The bound of part n is the position of its TAB, so one more byte steps over it. The rest
        // is returned unsplit with its own TABs: after part 0 of "1<TAB>a<TAB>b" comes "a<TAB>b".
        return info_.substr(bounds_[n].second + 1);
    }

private:
    std::string_view info_;
    std::vector<std::pair<std::size_t, std::size_t>> bounds_;
};

// Every other value of ctx.printing is handled as the canvas, with samples and placeholders.
bool reportPrinting(const EngineContext& ctx) { return ctx.printing == 1; }

// Barcodes and charts are variable when their fixed flag is 0; images when it is not 1, as the
// image field's setter finds them.
bool isVariable(i16 type, i16 fixed) { return type == model::kBigImage ? fixed != 1 : fixed == 0; }

// Position and size stay in the record's units. Drawing code converts them with pixelX and pixelY
// for device pixels, or with tp2mm for the barcode and chart drawers.
struct BigBox {
    i32 x = 0, y = 0, width = 0, height = 0;
    i16 fixed = 0, type = 0;
};

// Each field is loaded by its offset from the raw bytes, so the record needs no alignment. r must
// not be null; callers test the result of recordAt first.
BigBox boxOf(const u8* r) {
    using model::BigRecord;
    return BigBox{loadLE<i32>(r + offsetof(BigRecord, x)), loadLE<i32>(r + offsetof(BigRecord, y)),
                  loadLE<i32>(r + offsetof(BigRecord, width)), loadLE<i32>(r + offsetof(BigRecord, height)),
                  loadLE<i16>(r + offsetof(BigRecord, fixed)), loadLE<i16>(r + offsetof(BigRecord, type))};
}

// The result is null both when the context has no current values and when the lookup finds none,
// so callers test it before use.
const model::BigFieldData* bigValue(const EngineContext& ctx, i32 index) {
    const FieldValueTable* values = currentFieldValues(ctx);
    return values ? model::readBigValue(*values, index) : nullptr;
}

// A value set as text (size 0 or less): the string up to its terminator.
std::string valueText(const model::BigFieldData* v) {
    // A positive size marks binary image data, which DrawBigImage passes on as bytes. It must not
    // be read as text, so it gives an empty string here.
    if (!v || !v->data || v->size > 0) return {};
    const auto& bytes = *v->data;
    // When the data holds no zero byte, find returns the end and the whole buffer becomes the
    // text.
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    return std::string(bytes.begin(), end);
}

// ---- The barcode canvas over the back end ------------------------------------------------

constexpr int kStockBlackBrush = 4, kStockNullPen = 8;
constexpr int kColorOnColor = 3;

// Turns the barcode drawer's calls into back-end calls on one device context. It holds a reference
// to the engine context, so it must not outlive the call that made it.
class EngineBarcodeCanvas final : public barcode::BarcodeCanvas {
public:
    EngineBarcodeCanvas(EngineContext& ctx, Handle dc) : ctx_(ctx), dc_(dc) {}

    void fillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override {
        // The sums are made in 64 bits so that x + w cannot overflow, and min and max put the
        // edges in order for a negative size: x = 100 and w = -30 give the edges 70 and 100.
        const std::int64_t l = std::min<std::int64_t>(x, std::int64_t{x} + w), r = std::max<std::int64_t>(x, std::int64_t{x} + w);
        const std::int64_t t = std::min<std::int64_t>(y, std::int64_t{y} + h), b = std::max<std::int64_t>(y, std::int64_t{y} + h);
        // A null pen leaves out the last row and column.
        g_intfunRectangle(ctx_, dc_, clamp(l), clamp(t), clamp(r + 1), clamp(b + 1));
    }
    void drawMonoPicture(std::string_view, std::span<const std::uint8_t> rows, std::int32_t columns, std::int32_t rowCount,
                         std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override {
        const auto inStride = image::dibRowStride(columns, 1);
        const auto outStride = image::dibRowStride(columns, 24);
        const auto total = image::dibImageBytes(columns, rowCount, 24);
        // Rows shorter than the stated size would be read past their end below, so such a picture
        // is not drawn at all.
        if (!inStride || !outStride || !total || rows.size() < *inStride * static_cast<std::size_t>(rowCount)) return;
        // The picture starts white and only set bits turn black. Under the SRCAND copy white
        // leaves the target as it is, so just the dark modules show.
        std::vector<std::uint8_t> bits(*total, 0xFF);
        for (std::int32_t r = 0; r < rowCount; ++r)
            for (std::int32_t c = 0; c < columns; ++c)
                if (rows[static_cast<std::size_t>(r) * *inStride + static_cast<std::size_t>(c) / 8] & (0x80 >> (c % 8))) {
                    // Source bits run from the high bit down: column 10 is mask 0x20 of byte 1.
                    // The target takes three bytes per pixel, with its own row stride.
                    std::uint8_t* p = bits.data() + static_cast<std::size_t>(r) * *outStride + static_cast<std::size_t>(c) * 3;
                    p[0] = p[1] = p[2] = 0;
                }
        // Modules stay sharp: each target pixel takes one module.
        const int mode = g_intfunSetStretchBltMode(ctx_, dc_, kColorOnColor);
        g_intfunStretchDIBits(ctx_, dc_, x, y, width, height, bits, columns, rowCount, kRopSrcAnd);
        // The previous mode goes back only when the first call returned one; 0 or less is no mode
        // to restore.
        if (mode > 0) g_intfunSetStretchBltMode(ctx_, dc_, mode);
    }

private:
    // Needed because the edges are computed in 64 bits and then widened by one: 2147483647 + 1
    // comes back as 2147483647 instead of wrapping.
    static int clamp(std::int64_t v) {
        return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    EngineContext& ctx_;
    Handle dc_;
};

}  // namespace

// Fills a BarcodeContext with the view's zoom, resolution and offsets and lets the barcode module
// draw through the canvas above. text may be null, otherwise it must have room for
// kCallerTextLimit + 1 bytes; width may be null too. The module's result code is returned
// unchanged.
int zevDrawBarcode(EngineContext& ctx, i32 x, i32 y, i32 height, const char* options, i32 narrow, i32 type,
                   i32 checkDigit, i32 rotation, const char* data, char* text, i32* width, i32 final) {
    const Handle dc = ctx.targetDc;
    EngineBarcodeCanvas canvas(ctx, dc);
    barcode::BarcodeContext bc;
    bc.zoom = ctx.zoom;
    bc.dpi = ctx.dpi;
    bc.offsetX = ctx.viewDisplacementX;
    bc.offsetY = ctx.viewDisplacementY;
    bc.originX = ctx.viewOriginX;
    bc.originY = ctx.viewOriginY;
    // The context points to a canvas on this stack frame, and the two callbacks capture locals by
    // reference, so none of it may be kept after the call returns.
    bc.canvas = &canvas;
    Surface& s = surface();
    // These live outside the callbacks because selectBarcodePen writes them and restorePen reads
    // them later.
    Handle oldPen[2] = {}, oldBrush[2] = {};
    // fillRect draws with whatever is selected: it counts on the null pen for its extra row and
    // column and on the black brush for the bars.
    bc.selectBarcodePen = [&] {
        g_intfunSelectObjectSave(ctx, dc, s.getStockObject(kStockNullPen), &oldPen[0], &oldPen[1]);
        g_intfunSelectObjectSave(ctx, dc, s.getStockObject(kStockBlackBrush), &oldBrush[0], &oldBrush[1]);
    };
    // Both objects are stock objects, so they are only deselected here and not deleted.
    bc.restorePen = [&] {
        g_intfunRestoreObject(ctx, dc, oldPen[0], oldPen[1]);
        g_intfunRestoreObject(ctx, dc, oldBrush[0], oldBrush[1]);
    };
    // A barcode reaches the printer straight, never through the page's back buffer.
    SetDirectDrawFlag(ctx, model::kBigBarcode, 0, 0, nullptr);
    std::string out;
    i32 twips = 0;
    const int rc = barcode::zevDrawBarcode(&bc, x, y, height, options, narrow, type, checkDigit, rotation, data, &out,
                                           &twips, final);
    if (text) {
        // Longer text is cut to the limit, which leaves the last byte of the caller's buffer for
        // the terminator.
        const std::size_t n = std::min(out.size(), barcode::kCallerTextLimit);
        std::memcpy(text, out.data(), n);
        text[n] = 0;
    }
    if (width) *width = twips;
    return rc;
}

// ---- Barcodes ------------------------------------------------------------------------------

namespace {

// The defaults matter: a type outside 1 to 14 leaves everything empty or zero, and types 10 to 14
// never set checkDigit or narrow.
struct BarcodeArgs {
    std::string options;
    i32 height = 0, rotation = 0, checkDigit = 0, narrow = 0;
    std::string data;
};

// Each group of types stores its fields at other part numbers, so the type decides which parts
// become options, sizes and data. Part 1, the type itself, is read by the caller.
BarcodeArgs barcodeArgs(const InfoParts& p, i32 type) {
    BarcodeArgs a;
    // With trailing set a comma follows each part, otherwise commas stand between parts: "1", "0"
    // and "2" give "1,0,2," or "1,0,2".
    auto joined = [&](std::initializer_list<std::size_t> parts, bool trailing) {
        std::string s;
        for (std::size_t n : parts) {
            if (!s.empty() && !trailing) s += ',';
            s += p.text(n);
            if (trailing) s += ',';
        }
        return s;
    };
    if (type >= 1 && type <= 9) {
        // Both forms yield eight comma-ended fields. Type 8 takes four of them from the string and
        // fills the last four with zeros.
        a.options = type == 8 ? joined({4, 5, 8, 9}, true) + "0,0,0,0," : joined({4, 5, 6, 7, 8, 9, 10, 11}, true);
        a.height = p.number(3), a.rotation = p.number(2), a.checkDigit = p.number(13), a.narrow = p.number(12);
        a.data = p.str(14);
    } else if (type >= 10 && type <= 12) {
        // In this layout the rotation comes after the data, in part 7, unlike the other groups,
        // where the data is the highest part read.
        a.options = joined({2, 3, 4}, false);
        a.height = p.number(5), a.rotation = p.text(7).empty() ? 0 : p.number(7);
        a.data = p.str(6);
    } else if (type == 13) {
        // One option more than types 10 to 12, so height, rotation and data sit further along, in
        // parts 6, 7 and 8.
        a.options = joined({2, 3, 4, 5}, false);
        a.height = p.number(6), a.rotation = p.number(7);
        a.data = p.str(8);
    } else if (type == 14) {
        a.options = joined({2, 3}, false);
        a.height = p.number(4), a.rotation = p.number(5);
        a.data = p.str(6);
    }
    return a;
}

}  // namespace

int DrawBigBarcode(EngineContext& ctx, i32 index, std::string_view info) {
    // The page is dereferenced unchecked, so there must be a current page; DrawBig tests for one
    // before it calls this.
    const u8* r = recordAt(*currentPageData(ctx), model::kKindBig, index);
    if (!r) return 0;
    const BigBox box = boxOf(r);
    const InfoParts parts(info);
    const i32 type = parts.number(1);
    BarcodeArgs a = barcodeArgs(parts, type);
    const bool variable = isVariable(box.type, box.fixed);
    // In report printing a variable barcode takes its field value even when that is empty. On the
    // canvas it takes the sample for its type, and keeps the data from the info string if there is
    // none. A fixed barcode keeps its own data in both cases.
    if (reportPrinting(ctx) && variable) {
        a.data = valueText(bigValue(ctx, index));
    } else if (!reportPrinting(ctx) && variable) {
        if (const char* sample = model::barcodeSampleData(type)) a.data = sample;
    }
    // Heights are tenths of a millimetre in the info string.
    const i32 height = static_cast<i32>(std::clamp<std::int64_t>(std::int64_t{a.height} * 10, 0, std::numeric_limits<i32>::max()));
    char text[barcode::kCallerTextLimit + 1];
    i32 width = 0;
    zevDrawBarcode(ctx, tp2mm(box.x), tp2mm(box.y), height, a.options.c_str(), a.narrow, type, a.checkDigit, a.rotation,
                   a.data.c_str(), text, &width, 1);
    return 0;
}

// ---- Images --------------------------------------------------------------------------------

namespace {

constexpr int kHatchDiagCross = 5;

// Hatches the box over a white background colour. bkMode is part 1 of the info string: 1 is the
// transparent mode, which lets the page show between the lines, and the same value makes the
// printed picture use SRCAND.
void drawImagePlaceholder(EngineContext& ctx, int bkMode, int l, int t, int r, int b) {
    Surface& s = surface();
    const Handle dc = ctx.targetDc;
    const Handle brush = s.createHatchBrush(kHatchDiagCross, 0x000000);
    // Leaves before any device state has changed, so there is nothing to restore.
    if (!brush) return;
    const ColorRef back = static_cast<ColorRef>(g_intfunSetBkColor(ctx, dc, 0xFFFFFF));
    const int mode = g_intfunSetBkMode(ctx, dc, bkMode);
    Handle oldPen[2] = {}, oldBrush[2] = {};
    g_intfunSelectObjectSave(ctx, dc, s.getStockObject(kStockNullPen), &oldPen[0], &oldPen[1]);
    g_intfunSelectObjectSave(ctx, dc, brush, &oldBrush[0], &oldBrush[1]);
    // Anchors the hatch to the box's corner, so the pattern moves with the object instead of
    // staying fixed to the surface.
    g_intfunSetBrushOrgEx(ctx, dc, l, t);
    g_intfunRectangle(ctx, dc, l, t, r + 1, b + 1);
    g_intfunRestoreObject(ctx, dc, oldPen[0], oldPen[1]);
    // The hatch brush was created above and has to be deleted once it is deselected. The pen is a
    // stock object and is only restored.
    g_intfunRestoreObjectDelete(ctx, dc, oldBrush[0], oldBrush[1]);
    if (mode > 0) g_intfunSetBkMode(ctx, dc, mode);
    g_intfunSetBkColor(ctx, dc, back);
}

}  // namespace

// A variable image on the canvas ends in the placeholder. Otherwise the picture comes from the
// field's bytes, from a path in the field's text, or for a fixed image from the path in part 3.
int DrawBigImage(EngineContext& ctx, i32 index, std::string_view info) {
    const u8* r = recordAt(*currentPageData(ctx), model::kKindBig, index);
    if (!r) return 0;
    const BigBox box = boxOf(r);
    const InfoParts parts(info);
    const bool variable = isVariable(box.type, box.fixed);
    const bool report = reportPrinting(ctx);
    const model::BigFieldData* value = bigValue(ctx, index);
    // A positive size means the value holds the image itself; with 0 or less it is text and is
    // used as a file path below.
    const bool fromMemory = variable && value && value->size > 0 && value->data;
    const int l = pixelX(ctx, box.x), t = pixelY(ctx, box.y);
    // The far edge is summed in record units and then converted, so the pixel size is the
    // difference of two converted edges. The sum is made in 64 bits and clamped because position
    // plus size may pass the 32-bit range.
    const int rgt = pixelX(ctx, static_cast<i32>(std::clamp<std::int64_t>(std::int64_t{box.x} + box.width, INT32_MIN, INT32_MAX)));
    const int btm = pixelY(ctx, static_cast<i32>(std::clamp<std::int64_t>(std::int64_t{box.y} + box.height, INT32_MIN, INT32_MAX)));
    if (!report && variable) {
        drawImagePlaceholder(ctx, parts.number(1), l, t, rgt, btm);
        return 0;
    }
    const std::uint32_t rop = parts.number(1) == 1 ? kRopSrcAnd : kRopSrcCopy;
    const i32 imageDpi = parts.number(2);
    // Stays ahead of the printer test below, so that on a printer the assignment to ctx.directDraw
    // has the last word.
    SetDirectDrawFlag(ctx, model::kBigImage, 0, 0, nullptr);
    // A printer has no page bitmap to read back: pictures paint straight onto it, where SRCAND keys
    // their white out.
    if (ctx.outputKind == kOutputPrinter) ctx.directDraw = 1;
    if (fromMemory) {
        g_intfunDrawImageData(ctx, ctx.targetDc, ctx.zoom, ctx.dpi, value->size, value->data->data(), imageDpi, l, t,
                              rgt - l, btm - t, rop);
        return 0;
    }
    // A variable image on the canvas has already returned, so a variable one here is in report
    // printing and takes its path from the value.
    const std::string stored = !variable || !report ? parts.str(3) : valueText(value);
    if (stored.empty()) return 0;
    auto draw = [&](const std::string& path) {
        return g_intfunDrawImageFile(ctx, ctx.targetDc, ctx.zoom, ctx.dpi, path.c_str(), imageDpi, l, t, rgt - l, btm - t, rop);
    };
    std::string joined;
    // When a new name can be built it is tried first, and the stored path is used only if that
    // file does not exist. Any other result of the first draw ends the attempt, so the picture is
    // not drawn twice.
    if (getNewFileName(ctx, 1, stored, joined) != 0) {
        draw(stored);
    } else if (draw(joined) == kImageNoFile) {
        draw(stored);
    }
    return 0;
}

// ---- Charts --------------------------------------------------------------------------------

int GetGraphFontName(int index, std::string& out) {
    static const char* const kFaces[] = {kFaceGothic, kFaceMincho, "Arial", "Courier New", "Times New Roman", "System"};
    // An index outside the table leaves the name empty while the return value is still 0, so
    // callers must test the string and not the result.
    out.clear();
    if (index < 0 || index >= static_cast<int>(std::size(kFaces))) return 0;
    out = kFaces[index];
    return 0;
}
// The index is an offset from 5, so index 5 gives size 10; the range is not checked.
int GetGraphFontSize(int index) { return index + 5; }
int GetGraphColor(int index) {
    static const int kColours[] = {0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0xC0C0C0, 0x808080, 0x404040};
    // Indexes count from 1, and anything else gives 0, black. An empty part reads as 0 and so
    // comes out black.
    return index >= 1 && index <= 10 ? kColours[index - 1] : 0;
}
// Codes 1 and 2 trade places and 3 and 4 pass unchanged. Everything else, an empty part included,
// gives 0.
int GetGraphLineStyle(int index) {
    switch (index) {
        case 1: return 2;
        case 2: return 1;
        case 3: return 3;
        case 4: return 4;
        default: return 0;
    }
}
int GetGraphFillCode(int index) {
    switch (index) {
        case 1: return 8;
        case 2: return 9;
        case 3: return 6;
        case 4: return 7;
        case 5: return 10;
        case 6: return 11;
        default: return 1;
    }
}

// Reads the parts from left to right and writes the comma-separated lists that the chart drawer
// takes. Parts 1 to 12 have fixed places; from there on next is a cursor, because the V7 block and
// the counted lists vary in length.
GraphInfoLists readGraphInfo(std::string_view info) {
    const InfoParts p(info);
    GraphInfoLists g;
    g.type = p.number(1);
    // Three pairs of face and size, in parts 2 and 3, 4 and 5, 6 and 7. A pair of "2" and "5" adds
    // "Arial,10,".
    for (std::size_t n = 2; n <= 6; n += 2) {
        std::string face;
        GetGraphFontName(p.number(n), face);
        // A number outside the face table is passed on as it stands in the string.
        g.fonts += face.empty() ? p.str(n) : face;
        g.fonts += ',' + std::to_string(GetGraphFontSize(p.number(n + 1))) + ',';
    }
    // Replaces a colour index with its value in decimal: "2" becomes "255".
    auto colour = [&](std::size_t n) { return std::to_string(GetGraphColor(p.number(n))); };
    g.settings = p.str(8) + ',' + p.str(9) + ',' + p.str(10) + ',' + colour(11) + ',' + p.str(12);
    std::size_t next;
    if (p.text(13) == "V7") {
        // The flag is turned round: "1" in part 14 becomes 0 and anything else 1. A string without
        // the marker gets 1 as well.
        g.settings += p.text(14) == "1" ? ",0" : ",1";
        for (std::size_t n = 15; n <= 36; ++n) g.settings += ',' + p.str(n);
        next = 37;
    } else {
        g.settings += ",1";
        // Without the marker, part 13 already belongs to the series section, so the cursor starts
        // on it.
        next = 13;
    }
    // Counts are bounded by the parts the string holds.
    const std::size_t remaining = p.count() > next ? p.count() - next : 0;
    if (g.type == 6) {
        // Type 6 has one series of five parts with no count in front, unlike the other types.
        g.series = p.str(next) + ',' + p.str(next + 1) + ',' + p.str(next + 2) + ',' + colour(next + 3) + ',' + p.str(next + 4);
        next += 5;
        // Widened to 64 bits before adding 1, since the part may already be clamped to the largest
        // 32-bit value.
        g.items = std::to_string(std::int64_t{p.number(next)} + 1) + ',' + colour(next + 1) + ",1000";
        next += 3;  // the item part, its colour and one more part passed over
    } else {
        // A negative count becomes 0 and a huge one is cut to what the string can hold. With 15
        // parts left at most 15 / 7 + 1 = 3 series are read; the extra one allows for an
        // incomplete last group, whose missing parts are empty.
        const std::size_t series = std::min<std::size_t>(static_cast<std::size_t>(std::max(p.number(next), 0)), remaining / 7 + 1);
        ++next;
        for (std::size_t s = 0; s < series; ++s, next += 7) {
            if (s) g.series += ',';
            g.series += p.str(next) + ',' + colour(next + 1) + ',' + colour(next + 2) + ',' + colour(next + 3) + ',' +
                        std::to_string(GetGraphFillCode(p.number(next + 4))) + ',' +
                        std::to_string(GetGraphLineStyle(p.number(next + 5))) + ',' + p.str(next + 6);
        }
        // Counted afresh because the series loop has moved the cursor, possibly past the last
        // part.
        const std::size_t left = p.count() > next ? p.count() - next : 0;
        const std::size_t items = std::min<std::size_t>(static_cast<std::size_t>(std::max(p.number(next), 0)), left / 2 + 1);
        ++next;
        for (std::size_t i = 0; i < items; ++i, next += 2) {
            if (i) g.items += ',';
            g.items += p.str(next) + ',' + colour(next + 1);
        }
    }
    // What follows the lists is the chart's data, handed on unsplit with its TABs. It is empty
    // when the lists use up the string.
    g.rest = std::string(next == 0 ? info : p.after(next - 1));
    return g;
}

int DrawBigGraph(EngineContext& ctx, i32 index, std::string_view info) {
    const u8* r = recordAt(*currentPageData(ctx), model::kKindBig, index);
    if (!r) return 0;
    const BigBox box = boxOf(r);
    const GraphInfoLists g = readGraphInfo(info);
    const bool variable = isVariable(box.type, box.fixed);
    std::string data;
    if (reportPrinting(ctx)) {
        data = variable ? valueText(bigValue(ctx, index)) : g.rest;
    } else {
        // On the canvas a variable chart of type 6 is drawn from two zeros, while other variable
        // charts use the data stored in the info string as their sample.
        data = variable && g.type == 6 ? std::string("0\t0") : g.rest;
    }
    chart::tbDrawGraph(ctx, g.type, tp2mm(box.x), tp2mm(box.y), tp2mm(box.width), tp2mm(box.height), data.c_str(),
                       g.fonts.c_str(), g.settings.c_str(), g.series.c_str(), g.items.c_str());
    if (!reportPrinting(ctx) && ctx.clip[2] > 0) {
        // The chart drawer changes the clip region; the canvas's own comes back.
        const Rect clip{pixelX(ctx, ctx.clip[0]), pixelY(ctx, ctx.clip[1]), pixelX(ctx, ctx.clip[0] + ctx.clip[2]),
                        pixelY(ctx, ctx.clip[1] + ctx.clip[3])};
        g_intfunSelectClipRect(ctx, ctx.targetDc, &clip);
    }
    return 0;
}

// ---- The object ----------------------------------------------------------------------------

int DrawBig(EngineContext& ctx, i32 index) {
    const PageData* page = currentPageData(ctx);
    if (!page) return 0;
    const u8* r = recordAt(*page, model::kKindBig, index);
    if (!r) return 0;
    const BigBox box = boxOf(r);
    // Charts are drawn even when their box lies outside the view; barcodes and images are skipped
    // here, along with their field name.
    if (box.type != model::kBigChart && culled(ctx, box.x, box.y, box.width, box.height)) return 0;
    const bool variable = isVariable(box.type, box.fixed);
    bool draw = true;
    if (reportPrinting(ctx)) {
        // Painted before the object so that the object lies on top. It is painted even when the
        // missing value then stops the object itself.
        if (variable && ctx.dataDisplay == 1) DrawFieldArea(ctx, box.x, box.y, box.width, box.height);
        // A fixed object prints whether or not the page has values; a variable one only with its own.
        const model::BigFieldData* v = bigValue(ctx, index);
        if (variable && (!v || !v->data)) draw = false;
    }
    std::string info;
    // The text is fetched even if nothing will be drawn, because the field name below needs it.
    // Running out of memory here is the one case that returns -1.
    try {
        info = GetBigText(*page, index);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    if (draw) {
        // In report printing, output kinds for which skipsDeviceSetup holds get no barcodes or
        // charts; images are still drawn.
        const bool plainKinds = reportPrinting(ctx) && skipsDeviceSetup(ctx.outputKind);
        switch (box.type) {
            case model::kBigBarcode:
                if (!plainKinds) DrawBigBarcode(ctx, index, info);
                break;
            case model::kBigChart:
                if (!plainKinds) DrawBigGraph(ctx, index, info);
                break;
            case model::kBigImage: DrawBigImage(ctx, index, info); break;
            default: break;
        }
    }
    // Comes last so that the name lies over the object, and also runs for a variable object that
    // had no value to draw.
    if (variable && ctx.fieldNameDisplay == 1) DrawFieldName(ctx, box.x, box.y, info);
    return 0;
}

}  // namespace rpt::engine::render

// Finds the engine context for the handle and forwards all arguments. The qualified name is needed
// to reach the drawer in the render namespace instead of this export of the same name.
RPT_EXPORT std::int32_t zevDrawBarcode(std::int32_t handle, std::int32_t x, std::int32_t y, std::int32_t height,
                                       const char* options, std::int32_t narrow, std::int32_t type,
                                       std::int32_t checkDigit, std::int32_t rotation, const char* data, char* text,
                                       std::int32_t* width, std::int32_t final) {
    return rpt::engine::withContext(handle, [&](rpt::engine::EngineContext& ctx) {
        return rpt::engine::render::zevDrawBarcode(ctx, x, y, height, options, narrow, type, checkDigit, rotation,
                                                   data, text, width, final);
    });
}
