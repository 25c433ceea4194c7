// Big objects: barcodes, images and charts of a form page, drawn from their definition texts.
#include "report/bigobj.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "image/dib.h"
#include "model/records.h"
#include "report/barcodes.h"
#include "report/draw.h"
#include "report/fieldvalues.h"
#include "report/files.h"
#include "report/images.h"
#include "report/tbgraph.h"
#include "report/units.h"
#include "text/errorfile.h"
#include "text/sj2uni.h"

namespace rpt::report {
namespace {

using namespace rpt::model;

// Barcode types whose table rows differ from the linear codes'.
enum BarcodeLayout : int { kCustomerCode = 8, kQr = 11, kMicroQr = 12, kPdf417 = 13, kMicroPdf417 = 14 };

// The words of a definition text, read by getWordByCode.
class InfoWords {
public:
    explicit InfoWords(std::string_view text) : text_(text) {}

    // Words count from 0, so at(1) is the text after the first TAB. getWordByCode's return value
    // is dropped: an absent word and an empty one both come back as an empty string.
    std::string at(int n) const {
        std::string out;
        getWordByCode(n, static_cast<int>(std::min<std::size_t>(text_.size(), INT32_MAX)), text_.data(), out, '\t');
        return out;
    }
    // A word as a decimal number: leading blanks and a sign, digits up to the first other byte;
    // empty or not numeric is 0. Saturates at 32 bits.
    std::int32_t num(int n) const {
        const std::string w = at(n);
        std::size_t i = 0;
        while (i < w.size() && w[i] == ' ') ++i;
        bool negative = false;
        // At most one sign is taken; in "--5" the second "-" stops the digit loop and the result
        // is 0.
        if (i < w.size() && (w[i] == '-' || w[i] == '+')) negative = w[i++] == '-';
        std::int64_t v = 0;
        // Clamping after each digit keeps v * 10 far inside 64 bits however long the word is. The
        // lowest result is therefore -2147483647, not INT32_MIN.
        for (; i < w.size() && w[i] >= '0' && w[i] <= '9'; ++i) v = std::min<std::int64_t>(v * 10 + (w[i] - '0'), INT32_MAX);
        return static_cast<std::int32_t>(negative ? -v : v);
    }

private:
    std::string_view text_;
};

// Dereferences the record pointer without a check, so the index has to be validated first; DrawBig
// does this before it calls the drawers.
const BigRecord& bigRecord(const RuntimeJob& job, std::int32_t index) {
    return *job.slot().page.record<BigRecord>(kKindBig, index);
}

// A record with fixed 0 takes its content from the page's value table; with another value the
// content comes from the definition text.
bool dataDriven(const BigRecord& r) { return r.fixed == 0; }

// The text value set for the page (barcode data, chart data or an image file name): the bytes up
// to their terminator.
std::string valueText(const RuntimeJob& job, std::int32_t index) {
    const BigFieldData* v = readBigValue(job, index);
    if (!v || !v->data) return {};
    const auto& bytes = *v->data;
    // If the bytes hold no terminator, find returns the end and the whole value is used.
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    return std::string(bytes.begin(), end);
}

std::int32_t clampToInt(std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

// The barcode call's arguments that the definition text gives, by barcode type.
struct BarcodeArguments {
    std::string options;
    std::int32_t height = 0, rotation = 0, narrowBar = 0, checkDigit = 0;
    // Number of the definition word that holds the barcode's data; DrawBigBarcode reads it only
    // for records that are not data driven.
    int dataWord = 14;
};

// The word positions depend on the type: QR data is word 6, PDF417 data word 8, linear data word
// 14. Only the default branch fills narrowBar and checkDigit; the two-dimensional types leave them
// at 0.
BarcodeArguments barcodeArguments(const InfoWords& w, int type) {
    BarcodeArguments a;
    auto joined = [&](std::initializer_list<int> words) {
        std::string s;
        for (int k : words) s += (s.empty() ? "" : ",") + w.at(k);
        return s;
    };
    // The product is formed in 64 bits and then clamped, since num can return values up to
    // INT32_MAX: a word "150" gives 1500, while "2147483647" saturates instead of wrapping.
    auto height = [&](int k) { return clampToInt(std::int64_t{10} * w.num(k)); };
    switch (type) {
        case kQr:
        case kMicroQr:
            a.options = joined({2, 3, 4});
            a.height = height(5);
            a.rotation = w.num(7);
            a.dataWord = 6;
            break;
        case kPdf417:
            a.options = joined({2, 3, 4, 5});
            a.height = height(6);
            a.rotation = w.num(7);
            a.dataWord = 8;
            break;
        case kMicroPdf417:
            a.options = joined({2, 3});
            a.height = height(4);
            a.rotation = w.num(5);
            a.dataWord = 6;
            break;
        default:
            if (type == kCustomerCode) {
                // The four words and the fixed zeros together make eight fields with a closing
                // comma, the same shape as the linear branch builds from words 4 to 11.
                a.options = joined({4, 5, 8, 9}) + ",0,0,0,0,";
            } else {
                for (int k = 4; k <= 11; ++k) a.options += w.at(k) + ",";
            }
            a.height = height(3);
            a.rotation = w.num(2);
            a.narrowBar = w.num(12);
            a.checkDigit = w.num(13);
            a.dataWord = 14;
            break;
    }
    return a;
}

}  // namespace

// Copies word n, counted from 0, and returns the offset just past its delimiter, or length + 1
// when the text ends first. For "ab", TAB, "cd", word 0 returns 3 and word 1 returns 6. A word
// beyond the last also returns length + 1, with out empty; a negative n gives -1 and an empty text
// 1.
int getWordByCode(int n, int length, const char* text, std::string& out, char delimiter) {
    out.clear();
    if (n < 0) return -1;
    if (length <= 0 || !text) return 1;
    int word = 0;
    for (int i = 0; i < length;) {
        const char c = text[i];
        // A lead byte in the last position has no partner inside length, so it is handled below as
        // a single byte and nothing past the end is read.
        if (text::g_intfunIsDBCSLeadByte(static_cast<unsigned char>(c)) && i + 1 < length) {
            // A lead byte and the byte after it are one character, never a delimiter.
            if (word == n) out.append(text + i, 2);
            i += 2;
            continue;
        }
        if (c == delimiter) {
            if (word == n) return i + 1;
            ++word;
        } else if (word == n) {
            out.push_back(c);
        }
        ++i;
    }
    return length + 1;
}

// A definition longer than one record continues in the data of the records that follow. The total
// length stands in the first one, and the last piece is cut to what remains. If the table ends
// early, the text is shorter than dataLength.
std::string GetBigText(const RuntimeJob& job, std::int32_t index) {
    const FormSlot& slot = job.slot();
    const std::int32_t count = slot.count(kKindBig);
    if (index < 0 || index >= count) return {};
    const std::int32_t length = bigRecord(job, index).dataLength;
    if (length <= 0) return {};
    std::string text;
    text.reserve(static_cast<std::size_t>(length));
    for (std::int32_t r = index; r < count && static_cast<std::int32_t>(text.size()) < length; ++r) {
        const std::size_t take = std::min<std::size_t>(kBigDataBytesPerRecord, static_cast<std::size_t>(length) - text.size());
        text.append(bigRecord(job, r).data, take);
    }
    return text;
}

int DrawBig(RuntimeJob& job, std::int32_t index) {
    const FormSlot& slot = job.slot();
    if (index < 0 || index >= slot.count(kKindBig)) return 0;
    // The count alone does not prove that the bytes are there; the table must also reach the end
    // of this record before bigRecord may dereference it.
    if (slot.page.records[kKindBig].size() < (static_cast<std::size_t>(index) + 1) * sizeof(BigRecord)) return 0;
    // Without a value table the page holds no big-object values at all.
    if (slot.fields.bigs.size() <= static_cast<std::size_t>(index)) return 0;
    const BigRecord& r = bigRecord(job, index);
    // A data-driven object without a value for this page draws nothing.
    if (dataDriven(r)) {
        const BigFieldData* v = readBigValue(job, index);
        if (!v || !v->data) return 0;
    }
    const std::string definition = GetBigText(job, index);
    switch (r.type) {
        case kBigImage: DrawBigImage(job, index, definition); break;
        case kBigChart: DrawBigGraph(job, index, definition); break;
        case kBigBarcode: DrawBigBarcode(job, index, definition); break;
        default: break;
    }
    return 0;
}

int DrawBigGraph(RuntimeJob& job, std::int32_t index, std::string_view definition) {
    const BigRecord& r = bigRecord(job, index);
    const GraphCall call = buildGraphCall(definition);
    const std::string data = dataDriven(r) ? valueText(job, index) : call.data;
    // The box goes from twips to the 0.01 mm that tbDrawGraph expects: 1440 twips become 2540. Its
    // result is dropped, so a refused chart does not stop the page.
    tbDrawGraph(job, call.type, tp2mm(r.x), tp2mm(r.y), tp2mm(r.width), tp2mm(r.height), data.c_str(),
                call.fonts.c_str(), call.axis.c_str(), call.series.c_str(), call.items.c_str());
    // The chart selected fonts of its own: the next text creates its font again.
    job.fontMemo.fontNumber = -1;
    return 0;
}

int DrawBigImage(RuntimeJob& job, std::int32_t index, std::string_view definition) {
    const BigRecord& r = bigRecord(job, index);
    const InfoWords w(definition);
    ImagePlacement p;
    p.zoom = job.zoom;
    p.resolution = job.resolutionX;
    // SRCAND combines the picture with what is already drawn, so white areas let the page show
    // through; SRCCOPY replaces it.
    p.rasterOp = w.num(1) == 1 ? image::SRCAND : image::SRCCOPY;
    p.imageDpi = w.num(2);
    p.x = transformX(job, r.x);
    p.y = transformY(job, r.y);
    // Width and height are differences of transformed edges, not transformed lengths, so pictures
    // that meet in twips also meet in device units. The edge is summed in 64 bits to avoid
    // overflow.
    p.width = clampToInt(std::int64_t{transformX(job, std::int64_t{r.x} + r.width)} - p.x);
    p.height = clampToInt(std::int64_t{transformY(job, std::int64_t{r.y} + r.height)} - p.y);
    p.stretch = dataDriven(r) ? job.direct.imageFit : 1;

    const BigFieldData* value = dataDriven(r) ? readBigValue(job, index) : nullptr;
    // A positive size marks the value as picture bytes; otherwise the same bytes are read further
    // down as a file name.
    if (value && value->data && value->size > 0) {
        // Pictures given as bytes are numbered so that no two share a name in the document.
        job.imageCount = job.imageCount == INT32_MAX ? 1 : job.imageCount + 1;
        // The declared size may exceed the bytes held, so the smaller of the two bounds the span.
        const std::size_t size = std::min(value->data->size(), static_cast<std::size_t>(value->size));
        drawImageOnJob(job, "@$" + std::to_string(job.imageCount), std::span(value->data->data(), size), p);
        return 0;
    }
    const std::string name = value ? valueText(job, index) : w.at(3);
    if (name.size() > kImageFileNameMax) return 0;
    std::string path;
    if (getNewFileName(job, 1, name, path) != 0) path = name;
    int rc = drawImageFileOnJob(job, path, p);
    // Only -1 leads to a second try, with the name as it was given, and only if the resolved path
    // differs from it. Other results end without a log entry.
    if (rc == -1 && path != name) rc = drawImageFileOnJob(job, name, p);
    if (rc == -1) text::g_subWriteError(job.device.errorFile, job.charCode, "Error : " + path + " : Image File is not fined.");
    return 0;
}

int DrawBigBarcode(RuntimeJob& job, std::int32_t index, std::string_view definition) {
    const BigRecord& r = bigRecord(job, index);
    const InfoWords w(definition);
    const std::int32_t type = w.num(1);
    const BarcodeArguments a = barcodeArguments(w, type);
    const std::string data = dataDriven(r) ? valueText(job, index) : w.at(a.dataWord);
    // Options or data over the limits leave the barcode undrawn, and the return value is still 0.
    if (a.options.size() > kBarcodeOptionMax || data.size() > kBarcodeDataMax) return 0;
    std::string withCheckDigit;
    std::int32_t drawnWidth = 0;
    // The record supplies only the position; the height comes from the definition text. The two
    // output arguments are required by the call but not used afterwards.
    drawBarcodeOnJob(job, tp2mm(r.x), tp2mm(r.y), a.height, a.options.c_str(), a.narrowBar, type, a.checkDigit,
                     a.rotation, data.c_str(), &withCheckDigit, &drawnWidth);
    return 0;
}

}  // namespace rpt::report
