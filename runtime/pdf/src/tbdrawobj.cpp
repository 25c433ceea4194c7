// The page's content stream, the path buffer, the shapes built from straight lines and Bezier
// curves, and the number texts that every operator of the writer uses.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "pdf/tbpdflib.h"
#include "pdf/tbzlibmain.h"

#include <string_view>

namespace rpt::pdf {
namespace {

// Writes a ≥ 0 with `Decimals` (0 to 3) decimals, rounded as printf rounds, trailing zeros and a
// trailing point left out, in integer arithmetic: drawing writes numbers by the million. The
// digits end just before `end` (at least 32 bytes after the buffer's start); returns where they
// begin, or null for values whose rounding is too close to call that way (and for large values):
// printf then writes them.
template <int Decimals>
const char* fixedDecimals(double a, char* end) {
    static_assert(Decimals >= 0 && Decimals <= 3);
    constexpr std::uint32_t kScale = Decimals == 0 ? 1 : Decimals == 1 ? 10 : Decimals == 2 ? 100 : 1000;
    if (!(a < 1e12)) return nullptr;
    const double scaled = a * static_cast<double>(kScale);
    const auto whole = static_cast<std::uint64_t>(scaled);  // a ≥ 0: truncation is the floor
    const double fraction = scaled - static_cast<double>(whole);
    if (std::fabs(fraction - 0.5) < 1e-6) return nullptr;
    const std::uint64_t n = whole + (fraction > 0.5 ? 1 : 0);
    char* p = end;
    auto rest = static_cast<std::uint32_t>(n % kScale);
    int kept = Decimals;
    while (kept > 0 && rest % 10 == 0) {
        rest /= 10;
        --kept;
    }
    if (kept > 0) {
        for (int i = 0; i < kept; ++i) {
            *--p = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
        *--p = '.';
    }
    std::uint64_t integral = n / kScale;
    if (integral <= UINT32_MAX) {
        auto small = static_cast<std::uint32_t>(integral);  // 32-bit division is the cheaper one
        do {
            *--p = static_cast<char>('0' + small % 10);
            small /= 10;
        } while (small > 0);
    } else {
        do {
            *--p = static_cast<char>('0' + integral % 10);
            integral /= 10;
        } while (integral > 0);
    }
    return p;
}

const char* fixedDecimals(double a, int decimals, char* end) {
    switch (decimals) {
        case 0: return fixedDecimals<0>(a, end);
        case 1: return fixedDecimals<1>(a, end);
        case 2: return fixedDecimals<2>(a, end);
        case 3: return fixedDecimals<3>(a, end);
        default: return nullptr;
    }
}

// Prints |value| with `decimals` decimals, drops trailing zeros and a trailing point; a text of
// `limit` characters or more is replaced by `overflow`; the sign is put back in front.
void decimalText(double value, int decimals, std::size_t limit, const char* overflow, char* out) {
    if (!std::isfinite(value)) value = 0;
    if (value == 0) {
        std::strcpy(out, "0");
        return;
    }
    if (value == 1) {
        std::strcpy(out, "1");
        return;
    }
    char text[400];
    char* const end = text + 32;
    const char* digits = fixedDecimals(std::fabs(value), decimals, end);
    std::size_t n = digits ? static_cast<std::size_t>(end - digits) : 0;
    if (!digits) {
        std::snprintf(text, sizeof text, "%2.*f", decimals, std::fabs(value));
        n = std::strlen(text);
        if (std::memchr(text, '.', n)) {
            while (n > 0 && text[n - 1] == '0') --n;
            if (n > 0 && text[n - 1] == '.') --n;
        }
        digits = text;
    }
    if (n >= limit) {   // at most 9 characters either way
        digits = overflow;
        n = std::strlen(overflow);
    }
    if (value < 0) *out++ = '-';
    std::memcpy(out, digits, n);
    out[n] = 0;
}

// Appends format with its arguments. Only %s and %d come up in the writer's operators: they are
// put together byte by byte in a local buffer (the pieces are a few bytes each) and appended at
// once. Any other format is left to vsnprintf.
void appendFormatted(std::string& out, const char* format, va_list args) {
    char buffer[256];
    std::size_t used = 0;
    auto put = [&](char c) {
        if (used == sizeof buffer) {
            out.append(buffer, used);
            used = 0;
        }
        buffer[used++] = c;
    };
    auto putText = [&](const char* text) {
        while (*text) put(*text++);
    };
    const std::size_t start = out.size();
    va_list unused;
    va_copy(unused, args);
    for (const char* p = format; *p;) {
        if (*p != '%') {
            put(*p++);
            continue;
        }
        const char conversion = p[1];
        p += conversion ? 2 : 1;
        if (conversion == 's') {
            const char* text = va_arg(args, const char*);
            putText(text ? text : "(null)");
        } else if (conversion == 'd') {
            char digits[16];
            const int value = va_arg(args, int);
            unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
            char* d = digits + sizeof digits;
            *--d = 0;
            do {
                *--d = static_cast<char>('0' + magnitude % 10);
                magnitude /= 10;
            } while (magnitude > 0);
            if (value < 0) *--d = '-';
            putText(d);
        } else if (conversion == '%') {
            put('%');
        } else {
            // Not one of ours: start again with printf over the whole format.
            out.resize(start);
            char text[512];
            const int n = std::vsnprintf(text, sizeof text, format, unused);
            if (n > 0) out.append(text, static_cast<std::size_t>(n < static_cast<int>(sizeof text) ? n : sizeof text - 1));
            va_end(unused);
            return;
        }
    }
    out.append(buffer, used);
    va_end(unused);
}

}  // namespace

void decimal3(double value, char* out) { decimalText(value, 3, 10, "99999.999", out); }
void decimal2(double value, char* out) { decimalText(value, 2, 10, "99999.99", out); }
void decimal1(double value, char* out) { decimalText(value, 1, 8, "99999.9", out); }

void decimalHalves(long long halves, char* out) {
    // Half units are whole or end in .5: integer digits suffice. Beyond 2^52 the double route
    // (which then rounds) decides.
    constexpr long long kExact = 1LL << 52;
    if (halves <= -kExact || halves >= kExact) {
        decimal3(static_cast<double>(halves) / 2, out);
        return;
    }
    if (halves == 0 || halves == 2) {
        std::strcpy(out, halves == 0 ? "0" : "1");
        return;
    }
    char scratch[32];
    char* const end = scratch + sizeof scratch;
    char* p = end;
    const unsigned long long magnitude = halves < 0 ? 0ULL - static_cast<unsigned long long>(halves)
                                                    : static_cast<unsigned long long>(halves);
    if (magnitude & 1) {
        *--p = '5';
        *--p = '.';
    }
    unsigned long long whole = magnitude / 2;
    do {
        *--p = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    std::size_t n = static_cast<std::size_t>(end - p);
    const char* digits = p;
    if (n >= 10) {  // as decimal3: a text of ten characters or more is replaced
        digits = "99999.999";
        n = 9;
    }
    if (halves < 0) *out++ = '-';
    std::memcpy(out, digits, n);
    out[n] = 0;
}

void CTbPdfLib::Pt10ToPtX(long long x, char* out) const { decimalHalves(x, out); }

void CTbPdfLib::Pt10ToPtY(long long y, char* out) const {
    // formSize_[1] - y / 2 in half units; a y too large for that goes the double route.
    constexpr long long kLimit = 1LL << 60;
    if (y <= -kLimit || y >= kLimit) {
        decimal3(formSize_[1] - static_cast<double>(y) / 2, out);
        return;
    }
    decimalHalves(2LL * formSize_[1] - y, out);
}

void CTbPdfLib::Pt10ToPt(long long length, char* out) { decimalHalves(length, out); }

void CTbPdfLib::Pt10ToPt1(int tenths, char* out) { decimal1(tenths / 10.0, out); }

void CTbPdfLib::mmToPt(int v, char* out) { decimal3(v * 72.0 / 2540.0, out); }
void CTbPdfLib::mmToPtX(int v, char* out) { decimal3(v * 72.0 / 2540.0, out); }
void CTbPdfLib::mmToPtY(int v, char* out) { decimal3(v * 72.0 / 2540.0, out); }

void CTbPdfLib::colorConv(int component, char* out) {
    switch (component) {
        case 128: std::strcpy(out, "0.5"); return;
        case 192: std::strcpy(out, "0.75"); return;
        case 64: std::strcpy(out, "0.25"); return;
        default: break;
    }
    if (component < 0) {
        std::strcpy(out, "0");
        return;
    }
    decimal3(component / 255.0, out);
}

namespace {

constexpr char kTextEnd[] = "ET\r\n";
constexpr std::size_t kTextEndLength = sizeof kTextEnd - 1;
// How a solid box without an outline ends (StrokeAndFillPath), and so where the next one may join it.
constexpr char kBoxRunTail[] = "f\r\nQ\r\n";
constexpr std::size_t kBoxRunTailLength = sizeof kBoxRunTail - 1;

// When `text` holds nothing but font selections ("/F9 10.5 Tf "), which may stand inside a text
// object as well as outside: true, with the last of them (empty when there is none) in `last`.
bool fontOperatorsOnly(std::string_view text, std::string_view& last) {
    std::size_t i = 0;
    int operands = 0;
    std::size_t groupStart = 0;
    last = {};
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\r' || text[i] == '\n') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\r' && text[end] != '\n') ++end;
        const std::string_view token = text.substr(i, end - i);
        if (token == "Tf") {
            if (operands != 2) return false;
            operands = 0;
            last = text.substr(groupStart, end - groupStart);
        } else if (operands == 0 && token[0] == '/') {
            groupStart = i;
            ++operands;
        } else if (operands == 1 && (token[0] == '.' || (token[0] >= '0' && token[0] <= '9'))) {
            ++operands;
        } else {
            return false;
        }
        i = end;
    }
    return operands == 0;
}

}  // namespace

void CTbPdfLib::beginTextObject() {
    const std::size_t end = textEnd_;
    textEnd_ = std::string::npos;
    std::string_view lastFont;
    if (joinTextObjects_ && end != std::string::npos && end >= kTextEndLength && end <= content_.size() &&
        content_.compare(end - kTextEndLength, kTextEndLength, kTextEnd) == 0 &&
        fontOperatorsOnly(std::string_view(content_).substr(end), lastFont)) {
        // The text object goes on. Of the font selections only the last one counts, and not even
        // that one when this text object uses that font already.
        std::string font;
        if (!lastFont.empty() && !(textFontKnown_ && lastFont == textFont_)) {
            font.assign(lastFont);
            textFont_ = font;
            textFontKnown_ = true;
        }
        content_.resize(end - kTextEndLength);
        if (!font.empty()) (content_ += font) += ' ';
        return;
    }
    // The font selected just before the text object begins is the one it starts with.
    textFontKnown_ = fontOperatorStream_ == contentStream_ && fontOperatorEnd_ == content_.size() &&
                     fontOperatorStart_ < fontOperatorEnd_;
    if (textFontKnown_) {
        std::string_view font =
            std::string_view(content_).substr(fontOperatorStart_, fontOperatorEnd_ - fontOperatorStart_);
        while (!font.empty() && font.back() == ' ') font.remove_suffix(1);
        textFont_.assign(font);
    }
    content_ += "BT\r\n";
    textFillKnown_ = false;
}

void CTbPdfLib::endTextObject() {
    content_ += kTextEnd;
    textEnd_ = content_.size();
}

void CTbPdfLib::setTextFill(PdfRgb colour) {
    if (joinTextObjects_ && textFillKnown_ && colour == textFill_) {
        lastFillColor_ = colour;
        return;
    }
    set_NstColor(colour.r, colour.g, colour.b, 1);
    textFill_ = colour;
    textFillKnown_ = true;
}

void CTbPdfLib::AddObjText(const char* text) {
    if (text) content_ += text;
}

void CTbPdfLib::AddObjText(const char* bytes, int length) {
    if (length > 0) content_.append(bytes, static_cast<std::size_t>(length));
}

void CTbPdfLib::addObjTextf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    appendFormatted(content_, format, args);
    va_end(args);
}

void CTbPdfLib::addPathf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    appendFormatted(path_, format, args);
    va_end(args);
}

void CTbPdfLib::addPathPoint(const char* format, long long x, long long y) {
    char xs[kNumTextSize], ys[kNumTextSize];
    Pt10ToPtX(x, xs);
    Pt10ToPtY(y, ys);
    addPathf(format, xs, ys);
}

int CTbPdfLib::StartDrawObj() {
    ++contentStream_;
    CTbPage* page = currentPage();
    if (!page) return kPdfWriterFailed;
    // A stream still open is finished first, so that no object is left without its body.
    if (contentOpen_) EndDrawObj();
    const int n = AddObj();
    if (n < 0 || page->AddObjNo(n) != 0) {
        failed_ = true;
        return kPdfWriterFailed;
    }
    contentObj_ = n;
    contentOpen_ = true;
    textEnd_ = std::string::npos;
    AddObjText("q\r\n0 Tr\r\n");
    writtenFill_.known = false;
    set_StColor(foreColor_.r, foreColor_.g, foreColor_.b);
    set_NstColor(foreColor_.r, foreColor_.g, foreColor_.b, 1);
    AddObjText("0 Ts 0 j 2 J\r\n");
    // The stream starts from the page's initial state: its width and dash are written afresh.
    writtenLineWidth_ = -1;
    writtenDash_.clear();
    set_LineWidth(1);
    set_LineStyle(0);
    return 0;
}

int CTbPdfLib::EndDrawObj() {
    // Without an open stream there is nothing to finish: text that setters wrote meanwhile
    // waits for the next stream.
    if (!contentOpen_ || content_.empty()) return 0;
    ++contentStream_;
    CTbObj* obj = object(contentObj_);
    contentOpen_ = false;
    if (!obj || obj->closed()) {
        content_.clear();
        textEnd_ = std::string::npos;
        failed_ = true;
        return kPdfWriterFailed;
    }
    AddObjText("Q\r\n");
    const std::size_t capacity = flateCapacity(content_.size());
    long packedLength = kFlateDeflateFailed;
    try {
        if (packed_.size() < capacity) packed_.resize(capacity);
        const auto* in = reinterpret_cast<const unsigned char*>(content_.data());
        packedLength = compress_ ? compress_(content_.size(), in, packed_.data(), capacity)
                                 : flate_.compress(content_.size(), in, packed_.data(), capacity);
    } catch (const std::bad_alloc&) {
        packedLength = kFlateDeflateFailed;   // no memory for the compressed stream
    }
    unsigned char* packed = packed_.data();
    int result = 0;
    char head[96];
    if (packedLength >= 0) {
        encryptBytes(contentObj_, packed, static_cast<std::size_t>(packedLength));
        obj->AddData(std::snprintf(head, sizeof head, "<<\r\n/Filter /FlateDecode\r\n/Length %ld\r\n>>\r\nstream\r\n",
                                   packedLength),
                     head);
        obj->AddData(static_cast<int>(packedLength), packed);
    } else {
        // The stream could not be compressed: it is stored as it is, so that the object stays
        // whole, and the failure is reported.
        encryptBytes(contentObj_, reinterpret_cast<unsigned char*>(content_.data()), content_.size());
        obj->AddData(std::snprintf(head, sizeof head, "<<\r\n/Length %zu\r\n>>\r\nstream\r\n", content_.size()), head);
        obj->AddData(static_cast<int>(content_.size()), content_.data());
        failed_ = true;
        result = kPdfWriterFailed;
    }
    obj->AddData(13, "\r\nendstream\r\n");
    closeObject(*obj);
    content_.clear();
    textEnd_ = std::string::npos;
    return result;
}

int CTbPdfLib::BeginPath() {
    path_.clear();
    return 0;
}

void CTbPdfLib::AddPath(const char* text) {
    if (text) path_ += text;
}

int CTbPdfLib::EndPath() { return 0; }

int CTbPdfLib::Stroke() {
    content_ += path_;
    AddObjText(" S\r\n");
    path_.clear();
    return 0;
}

int CTbPdfLib::StrokeAndFillPath() {
    const int p = fillPattern_;
    const bool invisiblePen = lineStyle_ == 5;
    const WrittenFill outside = writtenFill_;  // what the Q below puts back
    AddObjText("q\r\n");
    if (p >= kHatchRising && p <= kHatchDiagonalCross) {
        if (backMode_ == 2) {
            set_NstColor(backColor_.r, backColor_.g, backColor_.b, 0);
            content_ += path_;
            AddObjText("f\r\n");
        }
        char r[kNumTextSize], g[kNumTextSize], b[kNumTextSize];
        colorConv(foreColor_.r, r);
        colorConv(foreColor_.g, g);
        colorConv(foreColor_.b, b);
        addObjTextf("/Cs5 cs\r\n%s %s %s /P%d scn\r\n", r, g, b, p);
        content_ += path_;
        AddObjText(invisiblePen ? "f\r\n" : "B\r\n");
    } else if (p == kFillNone) {
        content_ += path_;
        AddObjText(invisiblePen ? "n\r\n" : "S\r\n");
    } else if (p >= kFillSolid && p <= kFillWhite) {
        static const int kGrey[] = {0, 0, 64, 128, 192, 255};
        if (p != kFillSolid) set_NstColor(kGrey[p], kGrey[p], kGrey[p], 0);
        content_ += path_;
        AddObjText(invisiblePen ? "f\r\n" : "B\r\n");
    }
    AddObjText("Q\r\n");
    writtenFill_ = outside;
    path_.clear();
    return 0;
}

void CTbPdfLib::MoveToEx(int x, int y) { addPathPoint("%s %s m ", x, y); }

void CTbPdfLib::LineTo(int x, int y) { addPathPoint("%s %s l ", x, y); }

int CTbPdfLib::Polygon(const tagPPoint* points, int count) {
    if (!points || count <= 0) return 0;
    BeginPath();
    addPathPoint(" %s %s m ", points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) addPathPoint(" %s %s l ", points[i].x, points[i].y);
    addPathPoint(" %s %s l ", points[0].x, points[0].y);
    StrokeAndFillPath();
    return 1;
}

int CTbPdfLib::Polyline(const tagPPoint* points, int count) {
    if (!points || count <= 0) return 0;
    BeginPath();
    addPathPoint(" %s %s m ", points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) addPathPoint(" %s %s l ", points[i].x, points[i].y);
    Stroke();
    return 1;
}

int CTbPdfLib::PolyBezier(const tagPPoint* points, int count) {
    if (!points || count <= 0) return 0;
    addPathPoint(" %s %s m ", points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) {
        addPathPoint(" %s %s ", points[i].x, points[i].y);
        if (i % 3 == 0) path_ += "c\r\n";
    }
    return 1;
}

int CTbPdfLib::PolyBezierTo(const tagPPoint* points, int count) {
    if (!points || count <= 0) return 0;
    for (int i = 0; i < count; ++i) addPathPoint(" %s %s ", points[i].x, points[i].y);
    path_ += "c\r\n";
    return 1;
}

int CTbPdfLib::DrawLine(int x1, int y1, int x2, int y2) {
    char ax[kNumTextSize], ay[kNumTextSize], bx[kNumTextSize], by[kNumTextSize];
    Pt10ToPtX(x1, ax);
    Pt10ToPtY(y1, ay);
    Pt10ToPtX(x2, bx);
    Pt10ToPtY(y2, by);
    addObjTextf("%s %s m\r\n%s %s l\r\nS\r\n", ax, ay, bx, by);
    return 0;
}

int CTbPdfLib::DrawBox(int left, int top, int right, int bottom, int, int) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    char x[kNumTextSize], y[kNumTextSize], w[kNumTextSize], h[kNumTextSize];
    Pt10ToPtX(left, x);
    Pt10ToPtY(top, y);
    Pt10ToPt(static_cast<long long>(right) - left, w);
    Pt10ToPt(static_cast<long long>(top) - bottom, h);
    // Solid boxes without an outline drawn one after another (the bars of a barcode, the modules
    // of a QR code) are one path with one fill. Their heights all run downwards, so the nonzero
    // rule fills their union, which is what painting them one by one leaves on the page; and
    // viewers draw the path as a whole with smoothed edges instead of rounding every bar to whole
    // pixels on its own, which at low resolutions breaks the ratios of bar widths a reader needs.
    const bool plainFill = fillPattern_ == kFillSolid && lineStyle_ == 5 && joinTextObjects_;
    if (plainFill && boxRunStream_ == contentStream_ && boxRunEnd_ == content_.size() &&
        content_.size() >= kBoxRunTailLength &&
        content_.compare(content_.size() - kBoxRunTailLength, kBoxRunTailLength, kBoxRunTail) == 0) {
        // "x y w h re" and the run's tail again, put together here and appended at once.
        char line[4 * kNumTextSize + sizeof " re\r\n" + kBoxRunTailLength];
        std::size_t n = 0;
        for (const char* number : {x, y, w, h}) {
            const std::size_t length = std::strlen(number);
            std::memcpy(line + n, number, length);
            n += length;
            line[n++] = ' ';
        }
        std::memcpy(line + n, "re\r\n", 4);
        n += 4;
        std::memcpy(line + n, kBoxRunTail, kBoxRunTailLength);
        n += kBoxRunTailLength;
        content_.resize(content_.size() - kBoxRunTailLength);
        content_.append(line, n);
        boxRunEnd_ = content_.size();
        return 0;
    }
    BeginPath();
    addPathf("%s %s %s %s re\r\n", x, y, w, h);
    StrokeAndFillPath();
    boxRunEnd_ = plainFill ? content_.size() : std::string::npos;
    boxRunStream_ = contentStream_;
    return 0;
}

int CTbPdfLib::DrawEllipse(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const long long l = left, t = top, r = right, b = bottom;
    const long long a = (r - l) / 2, cx = l + a;
    const long long bh = (b - t) / 2, cy = t + bh;
    const long long ka = a * 33 / 60, kb = bh * 33 / 60;   // Bezier control offset, about 0.55
    BeginPath();
    addPathPoint("%s %s m\r\n", cx, t);
    const long long segments[4][6] = {
        {cx + ka, t, r, cy - kb, r, cy},
        {r, cy + kb, cx + ka, b, cx, b},
        {cx - ka, b, l, cy + kb, l, cy},
        {l, cy - kb, cx - ka, t, cx, t},
    };
    for (const auto& s : segments) {
        char v[6][kNumTextSize];
        for (int i = 0; i < 6; i += 2) {
            Pt10ToPtX(s[i], v[i]);
            Pt10ToPtY(s[i + 1], v[i + 1]);
        }
        addPathf("%s %s %s %s %s %s c\r\n", v[0], v[1], v[2], v[3], v[4], v[5]);
    }
    StrokeAndFillPath();
    return 0;
}

int CTbPdfLib::Gsave() {
    AddObjText("q\r\n");
    return 0;
}

int CTbPdfLib::Grestore() {
    AddObjText("Q\r\n");
    creaProp();
    return 0;
}

}  // namespace rpt::pdf
