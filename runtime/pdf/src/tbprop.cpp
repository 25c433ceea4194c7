// The cached graphics state of the writer: pen, colours, background mode, arc direction.
#include <cstdio>
#include <string>
#include <utility>

#include "pdf/tbpdflib.h"

namespace rpt::pdf {
namespace {

int clampComponent(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Red sits in the lowest byte, then green, then blue, and the top byte is ignored: 0x0080FF gives
// 255, 128, 0.
PdfRgb fromColorRef(int colour) {
    const unsigned c = static_cast<unsigned>(colour);
    return {static_cast<int>(c & 0xFF), static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c >> 16 & 0xFF)};
}

}  // namespace

// Belongs before set_LineStyle, which computes the dash from lineWidth_ and is not run again when
// the width changes. While content_ is empty the width is dropped, not stored. The number written
// is made from the width less one, so the smallest width, 1, comes out as 0.
int CTbPdfLib::set_LineWidth(int width) {
    if (width <= 0) width = 1;
    if (content_.empty()) return 0;
    lineWidth_ = width;
    if (width == writtenLineWidth_) return 0;
    writtenLineWidth_ = width;
    char w[kNumTextSize];
    Pt10ToPt(static_cast<long long>(width) - 1, w);
    AddObjText(w);
    AddObjText(" w\r\n");
    return 0;
}

// Compares dash texts rather than styles, so the same style is written again when a new width
// changes its lengths. Style 5 has no pattern: it is stored, and the dash already in force stays.
int CTbPdfLib::set_LineStyle(int style) {
    if (style < 0 || style > 5) style = 0;
    if (content_.empty()) return 0;
    lineStyle_ = style;
    std::string dash = pdfLinePattern();
    if (dash.empty() || dash == writtenDash_) return 0;
    AddObjText(dash.c_str());
    writtenDash_ = std::move(dash);
    return 0;
}

// Cap 2 is the one written as a butt end. With width 10, style 1 gives 15 and 5 for it, otherwise
// 10 and 10; style 2 gives 5 and 5, otherwise 0 and 9. The small-width branches set fixed lengths
// and also catch the -1 that creaProp leaves in lineWidth_.
std::string CTbPdfLib::pdfLinePattern() const {
    // Dash lengths are in device units, used unscaled; products are cut toward zero.
    const long long w = lineWidth_;
    const bool flat = lineCap_ == 2;
    const auto cut = [](double v) { return static_cast<long long>(v); };
    char text[160];
    int n = 0;
    switch (lineStyle_) {
        case 0:
            n = std::snprintf(text, sizeof text, "[] 0 d\r\n");
            break;
        case 1: {
            long long dash = w, gap = w;
            if (w <= 1) dash = gap = 4;
            else if (flat) dash = cut(1.5 * w), gap = cut(0.5 * w);
            n = std::snprintf(text, sizeof text, "[ %lld  %lld ] 0 d\r\n", dash, gap);
            break;
        }
        case 2: {
            long long dash = flat ? cut(0.5 * w) : cut(0.01 * w);
            long long gap = flat ? cut(0.5 * w) : cut(0.95 * w);
            if (gap <= 2) dash = 0, gap = 3;
            n = std::snprintf(text, sizeof text, "[ %lld  %lld ] 0 d\r\n", dash, gap);
            break;
        }
        case 3:
        case 4: {
            long long dash = flat ? cut(1.5 * w) : w;
            long long gap = flat ? cut(0.5 * w) : w;
            long long dot = flat ? cut(0.5 * w) : cut(0.1 * w);
            if (dash <= 2) dash = 3, gap = 1, dot = 1;
            n = lineStyle_ == 3
                    ? std::snprintf(text, sizeof text, "[ %lld %lld %lld %lld ] 0 d\r\n", dash, gap, dot, gap)
                    : std::snprintf(text, sizeof text, "[ %lld %lld %lld %lld %lld %lld] 0 d\r\n", dash, gap, dot,
                                    gap, dot, gap);
            break;
        }
        default:
            return {};
    }
    if (n <= 0 || n > 99) return {};
    return std::string(text, static_cast<std::size_t>(n));
}

// The table maps to PDF's own numbering: cap 0 is written as 1 J (round), 1 as 2 J (projecting
// square), 2 as 0 J (butt). Other values are remembered but write nothing.
int CTbPdfLib::set_LineCap(int cap) {
    if (cap == lineCap_) return 0;
    lineCap_ = cap;
    static const char* const kOperators[] = {"1 J\r\n", "2 J\r\n", "0 J\r\n"};
    if (cap >= 0 && cap <= 2) AddObjText(kOperators[cap]);
    return 0;
}

// Works like set_LineCap with another order: 0 is round, 1 miter, 2 bevel.
int CTbPdfLib::set_LineJoin(int join) {
    if (join == lineJoin_) return 0;
    lineJoin_ = join;
    static const char* const kOperators[] = {"1 j\r\n", "0 j\r\n", "2 j\r\n"};
    if (join >= 0 && join <= 2) AddObjText(kOperators[join]);
    return 0;
}

int CTbPdfLib::set_ForeColor(int colour) {
    const PdfRgb c = fromColorRef(colour);
    return set_ForeColor(c.r, c.g, c.b);
}

// The clamped colour is kept even while content_ is empty; the stroke and fill operators need
// content to go into.
int CTbPdfLib::set_ForeColor(int red, int green, int blue) {
    foreColor_ = {clampComponent(red), clampComponent(green), clampComponent(blue)};
    if (!content_.empty()) {
        set_StColor(foreColor_.r, foreColor_.g, foreColor_.b);
        set_NstColor(foreColor_.r, foreColor_.g, foreColor_.b, 1);
    }
    return 0;
}

int CTbPdfLib::set_BackColor(int colour) {
    const PdfRgb c = fromColorRef(colour);
    return set_BackColor(c.r, c.g, c.b);
}

int CTbPdfLib::set_BackColor(int red, int green, int blue) {
    backColor_ = {clampComponent(red), clampComponent(green), clampComponent(blue)};
    return 0;
}

int CTbPdfLib::set_LineColor(int colour) {
    lineColor_ = fromColorRef(colour);
    return set_StColor(lineColor_.r, lineColor_.g, lineColor_.b);
}

int CTbPdfLib::set_TextColor(int colour) {
    textColor_ = fromColorRef(colour);
    return set_NstColor(textColor_.r, textColor_.g, textColor_.b, 1);
}

int CTbPdfLib::set_TextOutlineColor(int colour) {
    textOutlineColor_ = fromColorRef(colour);
    return 0;
}

int CTbPdfLib::set_FillColor(int colour) {
    const PdfRgb c = fromColorRef(colour);
    return set_NstColor(c.r, c.g, c.b, 1);
}

// Mode 2 makes the text code paint the background colour under hatched characters. A value other
// than 1 or 2 leaves the mode unchanged.
int CTbPdfLib::set_BackMode(int mode) {
    if (mode != 1 && mode != 2) return -1;
    backMode_ = mode;
    return 0;
}

// writtenFill_ is the fill in force in the stream and decides whether an operator is needed;
// lastFillColor_ follows the request when remember is 1, even if nothing is written.
int CTbPdfLib::set_NstColor(int red, int green, int blue, int remember) {
    const PdfRgb c{red, green, blue};
    if (remember == 1) lastFillColor_ = c;
    if (writtenFill_.known && c == writtenFill_.colour) return 0;
    writtenFill_ = {true, c};
    // The operator text outlives a reset of writtenFill_, so the same colour on a new page is not
    // formatted again.
    if (fillOperator_.empty() || !(c == fillOperatorColor_)) {
        char r[kNumTextSize], g[kNumTextSize], b[kNumTextSize];
        colorConv(red, r);
        colorConv(green, g);
        colorConv(blue, b);
        fillOperator_.clear();
        ((fillOperator_ += r) += ' ') += g;
        ((fillOperator_ += ' ') += b) += " rg\r\n";
        fillOperatorColor_ = c;
    }
    content_ += fillOperator_;
    return 0;
}

// Outlined and bold text writes its own RG between q and Q without coming here; the restore brings
// back the colour lastStrokeColor_ stands for.
int CTbPdfLib::set_StColor(int red, int green, int blue) {
    const PdfRgb c{red, green, blue};
    if (c == lastStrokeColor_) return 0;
    lastStrokeColor_ = c;
    char r[kNumTextSize], g[kNumTextSize], b[kNumTextSize];
    colorConv(red, r);
    colorConv(green, g);
    colorConv(blue, b);
    addObjTextf("%s %s %s RG\r\n", r, g, b);
    return 0;
}

int CTbPdfLib::set_ArcDirection(int direction) {
    arcDirection_ = direction;
    return 0;
}

}  // namespace rpt::pdf
