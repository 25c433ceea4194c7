// PostScript writer: document header and procedure set, page set-up, pens, fills, shapes, text,
// fonts and pictures, written as PostScript text through the job's PostScript output.
#include "device/printps.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "text/errorfile.h"
#include "text/sj2uni.h"
#include "text/textcodes.h"

namespace rpt::device {
namespace {

// Output longer than 511 characters is cut without notice, and a formatting error gives an empty
// string. Pass only short pieces through here; text of open length, such as a font family, is
// joined with + instead.
std::string fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) return {};
    return std::string(text, static_cast<std::size_t>(std::min<int>(n, sizeof text - 1)));
}

// Goes straight to the output, past any BlockWriter. While a BlockWriter still holds text, a call
// to put would land ahead of it, so a drawing routine uses one or the other.
void put(DeviceState& d, const std::string& s) { text::g_subWriteString(d.postScriptOutput, s); }

// Collects a long piece of output and hands it on in blocks, so that a large picture never needs
// one buffer of its whole size.
class BlockWriter {
public:
    // The 64 spare bytes leave room for the short piece that carries the buffer past kBlock, so it
    // seldom has to grow before it is handed on.
    explicit BlockWriter(DeviceState& d) : d_(d) { buffer_.reserve(kBlock + 64); }
    // The routines that use the writer never flush by hand; the last block goes out when the local
    // object leaves scope. It keeps a reference to the device state, so the state must outlive it.
    ~BlockWriter() { flush(); }
    BlockWriter& operator<<(const std::string& s) {
        buffer_ += s;
        if (buffer_.size() >= kBlock) flush();
        return *this;
    }
    BlockWriter& operator<<(char c) {
        buffer_.push_back(c);
        if (buffer_.size() >= kBlock) flush();
        return *this;
    }
    // High digit first, as a PostScript hex string wants it: 0x3F gives "3f". Both digits pass
    // through operator<<, so a block may end between them, which does no harm because the blocks
    // are written back to back.
    void hex(unsigned char byte) {
        static const char kDigits[] = "0123456789abcdef";
        *this << kDigits[byte >> 4] << kDigits[byte & 15];
    }
    void flush() {
        // An empty buffer writes nothing, so the flush in the destructor adds nothing when the
        // last append has just emptied it.
        if (!buffer_.empty()) text::g_subWriteData(d_.postScriptOutput, buffer_.data(), buffer_.size());
        buffer_.clear();
    }

private:
    static constexpr std::size_t kBlock = 64 * 1024;
    DeviceState& d_;
    std::string buffer_;
};

// Keeps later divisions such as 7200 / res away from zero: an unset or negative resolution counts
// as 144.
int resolutionOf(const DeviceState& d) { return d.resolution > 0 ? d.resolution : 144; }

// A value outside the 32-bit range ends at the nearest limit instead of wrapping round to the
// other sign.
std::int32_t clampToInt(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// ---- Paper ---------------------------------------------------------------------------------------

struct Paper {
    // The key that findPaper compares with the device's paper code. Codes absent from the table
    // get their size from the ranges in portraitSize.
    int code;
    int width, height;            // points, portrait
    const char* name;             // page-size feature name; null: no feature
    const char* lowerName;
    // Written into the PageSize request, while width and height above set the page box. The two
    // pairs are separate because they differ for some papers: A3 is 1190 high here but asks for
    // 1191.
    int featureWidth, featureHeight;
    const char* portraitOrigin;   // set-up matrix origin
    const char* landscapeOrigin;
    int rectWidth, rectHeight;    // page rectangle in 600-dpi units, portrait
};

// An entry may be partly empty: codes 45 and 46 carry nothing but a size. Each reader therefore
// tests its own field: pageSizeFeature the name, setupMatrix the origin and pageRectangle the
// rectangle width.
constexpr Paper kPapers[] = {
    {1, 612, 792, "LETTER", "letter", 612, 792, "18.000 780.000", "18.000 13.000", 5098, 6597},
    {4, 1224, 792, "LEDGER", "ledger", 1224, 792, "18.000 780.000", "18.000 13.000", 10196, 6597},
    {5, 612, 1008, "LEGAL", "legal", 612, 1008, "18.000 996.000", "18.000 13.000", 5098, 8397},
    {7, 522, 756, "EXECUTIVE", "executive", 522, 756, "18.000 744.000", "18.000 13.000", 4348, 6297},
    {8, 842, 1190, "A3", "a3", 842, 1191, "18.000 1178.000", "18.000 13.000", 7016, 9925},
    {9, 595, 842, "A4", "a4", 595, 842, "18.000 819.000", "18.000 22.000", 4958, 7016},
    {11, 421, 595, "A5", "a5", 421, 595, "19.000 582.000", "19.000 13.000", 3500, 4958},
    {12, 729, 1032, "B4", "b4", 728, 1031, "15.000 1018.000", "15.000 13.000", 6075, 8600},
    {13, 516, 729, "B5", "b5", 516, 729, "19.000 721.000", "19.000 16.000", 4300, 6075},
    {43, 283, 421, "A6", "a6", 298, 421, "18.000 405.000", "18.000 14.000", 2475, 3500},
    {45, 792, 720, nullptr, nullptr, 0, 0, nullptr, nullptr, 0, 0},
    {46, 1080, 792, nullptr, nullptr, 0, 0, nullptr, nullptr, 0, 0},
};
// Must be tested before the ranges in portraitSize, since 256 would also match the branch for
// codes above 43.
constexpr int kUserPaper = 256;

const Paper* findPaper(int code) {
    // Returns a pointer into the constant table, or null for a code without an entry; the caller
    // must handle null.
    for (const Paper& p : kPapers)
        if (p.code == code) return &p;
    return nullptr;
}

// Portrait page size in points of any paper code.
void portraitSize(const DeviceState& d, int& width, int& height) {
    if (d.paperCode == kUserPaper) {
        // The ratio turns tenths of a millimetre into points: 2100 * 720 / 2540 gives 595 and 2970
        // gives 841, with the fraction dropped. The product is formed in 64 bits so that a large
        // width cannot overflow before the division.
        width = clampToInt(std::int64_t{d.paperWidth} * 720 / 2540);
        height = clampToInt(std::int64_t{d.paperLength} * 720 / 2540);
    } else if (const Paper* p = findPaper(d.paperCode)) {
        width = p->width;
        height = p->height;
    } else if (d.paperCode == 6 || d.paperCode == 10) {
        // From here on come codes without a table entry. They still need a size, so each range
        // borrows one: 6 and 10 take that of A3, 14 to 42 that of B4, codes above 43 that of entry
        // 46, and the rest, zero and negative codes included, that of LETTER.
        width = 842, height = 1190;
    } else if (d.paperCode >= 14 && d.paperCode <= 42) {
        width = 729, height = 1032;
    } else if (d.paperCode > 43) {
        width = 1080, height = 792;
    } else {
        width = 612, height = 792;
    }
}

// Any value but 1 means landscape, an unset 0 included. The page box, the set-up matrix and the
// page rectangle all ask here, so they agree on the orientation.
bool landscape(const DeviceState& d) { return d.orientation != 1; }

// The page rectangle that each page after the first is cleared with; false when the paper has none.
bool pageRectangle(const DeviceState& d, std::int64_t& width, std::int64_t& height) {
    const int res = resolutionOf(d);
    if (d.paperCode == kUserPaper) {
        int w = 0, h = 0;
        portraitSize(d, w, h);
        // 833 / 100 stands for the 600 / 72 units per point of the 600-dpi table, and the result
        // is then scaled to the device. A width of 595 points gives 4956, or 2478 at 300 dpi; each
        // division drops its fraction.
        width = std::int64_t{w} * 833 / 100 * res / 600;
        height = std::int64_t{h} * 833 / 100 * res / 600;
    } else {
        const Paper* p = findPaper(d.paperCode);
        if (!p || !p->rectWidth) return false;
        width = std::int64_t{p->rectWidth} * res / 600;
        height = std::int64_t{p->rectHeight} * res / 600;
    }
    // Both branches above work in portrait, so the swap is made once, here.
    if (landscape(d)) std::swap(width, height);
    return true;
}

// ---- Procedure set -------------------------------------------------------------------------------

constexpr const char kHeader[] =
    "%!PS-Adobe-3.0\n"
    "%%Title: \n"
    "%%Creator: TAMBER REPORT\n"
    "%%Pages: (atend)\n"
    "%%PageOrder: Special\n"
    "%%Requirements: \n"
    "%%DocumentNeededFonts: (atend)\n"
    "%%DocumentSuppliedFonts: (atend)\n"
    "%%DocumentData: Clean7Bit\n"
    "%%LanguageLevel: 1\n"
    "%%EndComments\n";

// The abbreviations that the page content uses, the set-up procedures and the bold show. The
// default bold offset lives here, before any save, so that a page restore never leaves xsB
// without it.
constexpr const char kProlog[] =
    "%%BeginProlog\n"
    "%%BeginResource: procset PS_WINDI 1.0 0\n"
    "/PS_WINDI where {pop} {\n"
    " vmstatus exch sub exch pop 60000 lt {(%%[ PS_WINDI: printer memory is low ]%%) = flush} if\n"
    " /PS_WINDI 200 dict def} ifelse\n"
    "PS_WINDI begin\n"
    "/bd {bind def} bind def\n"
    "/| {def} bd\n"
    "/M {moveto} bd /I {lineto} bd /N {newpath} bd /C {closepath} bd\n"
    "/K {stroke} bd /O {eofill} bd /L {fill} bd\n"
    "/: {gsave} bd /; {grestore} bd /F {false} bd /S {show} bd\n"
    "/sco {setrgbcolor} bd /LW {setlinewidth} bd /Lj {setlinejoin} bd /Lc {setlinecap} bd\n"
    "/LH {showpage} bd /colspRefresh {} bd\n"
    "% matrix bool PS_WINDI initialize: opens the dictionary for the set-up\n"
    "/initialize {begin pop /orientation exch def} bd\n"
    "% PS_WINDI terminate: closes it at the end of the job\n"
    "/terminate {pop end} bd\n"
    "% string widths xsB: shows the string twice, the second time sBdx further right\n"
    "/sBdx 600 300 div def\n"
    "/xsB {pop dup currentpoint 3 -1 roll show currentpoint 5 2 roll moveto sBdx 0 rmoveto show moveto} bd\n"
    "end\n"
    "userdict /reinitialize {PS_WINDI begin} put\n"
    "%%EndResource\n"
    "%%BeginResource: procset PS_WINUTL 1.0 0\n"
    "PS_WINDI begin\n"
    "/setdsh {0 setdash} bd\n"
    "/solid {[] 0 setdash} bd\n"
    "% x y w h rf: fills the rectangle\n"
    "/rf {newpath 4 -2 roll moveto 1 index 0 rlineto 0 exch rlineto neg 0 rlineto closepath fill} bd\n"
    "% cx cy rx ry a1 a2 ellipse: elliptical arc from a1 to a2 degrees\n"
    "/ellipse {matrix currentmatrix 7 1 roll 6 -2 roll translate 4 -2 roll scale 0 0 1 5 -2 roll arc "
    "setmatrix} bd\n"
    "/LETTER {} def /LEDGER {} def /LEGAL {} def /EXECUTIVE {} def /A3 {} def /A4 {} def /A5 {} def\n"
    "/B4 {} def /B5 {} def /A6 {} def /USER {} def\n"
    "end\n"
    "%%EndResource\n"
    "%%EndProlog\n";

// Hatches h0 to h5 (horizontal, vertical, forward and backward diagonal, cross, diagonal cross) on
// an 8-pixel cell; "r g b hatch bool hf" makes the hatch in that colour the paint of the next fill.
constexpr const char kHatchResources[] =
    "%%BeginResource: procset PS_WINHATCH 1.0 0\n"
    "/h0 0 def /h1 1 def /h2 2 def /h3 3 def /h4 4 def /h5 5 def\n"
    "/hatchPaths [\n"
    " {0 4 moveto 8 4 lineto}\n"
    " {4 0 moveto 4 8 lineto}\n"
    " {0 0 moveto 8 8 lineto}\n"
    " {0 8 moveto 8 0 lineto}\n"
    " {0 4 moveto 8 4 lineto 4 0 moveto 4 8 lineto}\n"
    " {0 0 moveto 8 8 lineto 0 8 moveto 8 0 lineto}\n"
    "] def\n"
    "/hf {pop /makepattern where {pop\n"
    "  hatchPaths exch get /hpath exch def /hb exch def /hg exch def /hr exch def\n"
    "  << /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 8 8] /XStep 8 /YStep 8\n"
    "     /PaintProc [/pop cvx hr hg hb /setrgbcolor cvx 0 /setlinewidth cvx /newpath cvx\n"
    "                 /hpath load /exec cvx /stroke cvx] cvx >> matrix makepattern setpattern\n"
    " } {pop setrgbcolor} ifelse} bd\n"
    "%%EndResource\n";

std::string pageSetupHead(const DeviceState& d) {
    // The doubled percent signs are for fmt and come out as "%%Page: 1 1". The literals below are
    // appended as they are, so there two signs already mean two.
    std::string s = fmt("%%%%Page: %d %d\n", d.psPageCounter, d.psPageCounter);
    s += "%%BeginPageSetup\n[{\n%%BeginFeature: *Resolution ";
    s += fmt("%ddpi\n", resolutionOf(d));
    // The frame "[{ ... } stopped cleartomark" recurs throughout the set-up. An error inside the
    // braces is caught, and whatever it left on the operand stack is removed down to the mark, so
    // a printer that rejects a feature goes on with the job.
    s += "%%EndFeature\n} stopped cleartomark\n";
    s += "[{\n%%BeginFeature: *Duplex None\n%%EndFeature\n} stopped cleartomark\n";
    return s;
}

// Gives the six numbers that take device pixels to points. The paper code may be user-defined or
// unknown, in which case the portrait origin comes from d.pageHeight; g_intfunPsStartDoc must have
// set that before.
std::string setupMatrix(const DeviceState& d) {
    const int res = resolutionOf(d);
    // Hundredths of a point per pixel: 300 dpi gives 24, written " .24", and the fallback of 144
    // dpi gives 50, written " .50".
    const std::string scale = nDiv100(7200 / res);
    const std::string flipped = nDiv100(-(7200 / res));
    const Paper* p = findPaper(d.paperCode);
    std::string origin;
    if (d.paperCode == kUserPaper) {
        origin = landscape(d) ? "18.000 13.000" : fmt("18.000 %d.000", d.pageHeight);
    } else if (p && p->portraitOrigin) {
        origin = landscape(d) ? p->landscapeOrigin : p->portraitOrigin;
    } else {
        // A paper without a stored origin: the device's top left corner is the paper's.
        origin = landscape(d) ? "0 0" : fmt("0 %d", d.pageHeight);
    }
    // In landscape the two axes change places: device x runs up the sheet and device y across it,
    // which is why the origins for this case lie near the lower left corner.
    if (landscape(d)) return " 0 " + scale + " " + scale + " 0 " + origin + " ";
    // In portrait the negative y scale makes device y run downwards from an origin near the top of
    // the sheet, as the drawing calls expect.
    return " " + scale + " 0 0 " + flipped + " " + origin + " ";
}

// Opens a "[{" group and a feature that it does not close. The caller has to append "%%EndFeature"
// and "} stopped cleartomark", as g_intfunPsStartDoc does; otherwise the rest of the set-up would
// be swallowed by the open brace.
std::string pageSizeFeature(const DeviceState& d) {
    std::string s = "[{\n%%BeginFeature: *PageSize";
    if (d.paperCode == kUserPaper) {
        int w = 0, h = 0;
        portraitSize(d, w, h);
        s += " USER\n";
        s += fmt(" USER << /PageSize [%d %d] /ImagingBBox null >> {setpagedevice} stopped{user}if\n", w, h);
    } else if (const Paper* p = findPaper(d.paperCode); p && p->name) {
        s += fmt(" %s\n", p->name);
        // The upper-case name runs an empty procedure from the prolog. If setpagedevice fails, the
        // lower-case name is run as the older way to choose the size, and the leftover dictionary
        // goes with the closing cleartomark.
        s += fmt(" %s << /PageSize [%d %d] /ImagingBBox null >> {setpagedevice} stopped{%s}if\n", p->name,
                 p->featureWidth, p->featureHeight, p->lowerName);
    } else {
        s += "\n";
    }
    return s;
}

// ---- Pens and fills ------------------------------------------------------------------------------

bool styledOnOpaque(const DeviceState& d) { return d.penStyle != 0 && d.backMode == 2; }

// "r g b " as the fill routine uses it.
std::string fillTriple(int color) { return psColorTriple(color) + " "; }

// Dash lengths of the stroke part of a fill; never 0, which a dash array may not be made of.
int dashUnit(int v) { return std::max(1, v); }

// Writes width, dash and colour outside any gsave, so these settings stay in force after the shape
// and replace what g_intfunPsCreatePen set, until something sets them again.
std::string strokePart(const DeviceState& d) {
    const int r = resolutionOf(d);
    // The lengths grow with the resolution so that the pattern keeps its size on paper: 300 dpi
    // gives dash 37, gap 25 and dot 6, and 600 dpi gives 74, 50 and 12. Below 50 dpi the dot would
    // come to 0, which dashUnit lifts to 1.
    const int dash = dashUnit(r * 37 / 300), gap = dashUnit(r / 12), dot = dashUnit(r / 50);
    std::string s = fmt(" %d LW \n", d.penWidth);
    std::string pattern;
    // Every line strokes in the fore colour, which the pen shares with the fill pattern.
    switch (d.penStyle) {
        case 0: return s + " solid " + fillTriple(d.foreColor) + "sco K ";
        case 1: pattern = fmt(" [ %d %d ] setdsh", dash, gap); break;
        case 2: pattern = fmt(" [ %d %d ] setdsh", dot, gap); break;
        case 3: pattern = fmt(" [ %d %d %d %d ] setdsh", dash, gap, dot, gap); break;
        case 4: pattern = fmt(" [ %d %d %d %d %d %d ] setdsh", dash, gap, dot, gap, dot, gap); break;
        // The width is written but no K follows, so the path is left without an outline.
        default: return s;  // no line
    }
    return s + pattern + " " + fillTriple(d.foreColor) + "sco K ";
}

// Fills the current path by the fill code, then strokes it with the pen.
std::string fillPath(const DeviceState& d, int fillCode) {
    const std::string fore = fillTriple(d.foreColor);
    std::string s;
    // Each fill sits between ":" and ";" (gsave and grestore). eofill uses up the path, and the
    // restore brings it back for the stroke that follows.
    switch (fillCode) {
        case 1: s = ": " + fore + " sco O ; "; break;
        case 2: s = " : 0.251 0.251 0.251 sco O ; "; break;
        case 3: s = " : 0.502 0.502 0.502 sco O ; "; break;
        case 4: s = " : 0.753 0.753 0.753 sco O ; "; break;
        case 5: s = " : 1.000 1.000 1.000 sco O ; "; break;
        case 6: case 7: case 8: case 9: case 10: case 11: {
            static const char* const kHatch[] = {"h3", " h2", " h0", " h1", " h4", " h5"};
            s = " :";
            // A hatch paints just its lines. With an opaque background the area is therefore
            // filled with the back colour first, in a gsave of its own so that the path is still
            // there for the hatch.
            if (d.backMode == 2) s += " : " + fillTriple(d.backColor) + " sco O ;";
            // The table reorders the codes: 6 takes h3, 7 takes h2, 8 takes h0 and 9 takes h1. On
            // an interpreter without makepattern, hf sets the plain fore colour instead and the
            // area comes out solid.
            s += " " + fore + kHatch[fillCode - 6] + " F hf O ; ";
            break;
        }
        // Code 0 and unknown codes fill nothing and leave just the outline. Arcs and polylines
        // pass 0 for this purpose.
        default: break;
    }
    return s + strokePart(d);
}

// ---- Shapes ----------------------------------------------------------------------------------------

struct EllipseBox {
    std::int64_t cx, cy, rx, ry;
};

// Accepts the corners in any order. Corners 10,20 and 110,70 give centre 60,45 and radii 50 and
// 25. An odd width loses half a unit: 0 to 5 gives radius 2 and centre 2.
EllipseBox ellipseOf(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // Widened before subtracting, because the distance between two int coordinates may not fit in
    // an int.
    const std::int64_t rx = (std::int64_t{right} - left) / 2, ry = (std::int64_t{bottom} - top) / 2;
    return {left + rx, top + ry, rx, ry};
}

// Leaves the arc as the current path, unpainted and open; the callers decide whether to close it
// with a chord, with two radii or not at all.
std::string arcPath(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    const EllipseBox e = ellipseOf(l, t, r, b);
    const int start = m_subGetRadian(l, t, r, b, xs, ys);
    const int end = m_subGetRadian(l, t, r, b, xe, ye);
    // The end angle goes first. In the y-down space angles grow clockwise on the page, so drawing
    // from end to start gives the counterclockwise arc from start to end. A start at the right (0)
    // and an end at the top (270) write "270 0", the upper right quarter.
    return fmt("N %lld %lld %lld %lld %d %d ellipse ", static_cast<long long>(e.cx), static_cast<long long>(e.cy),
               static_cast<long long>(e.rx), static_cast<long long>(e.ry), end, start);
}

// ---- Text ------------------------------------------------------------------------------------------

// A byte inside a PostScript string: parentheses and the backslash escaped, bytes outside printable
// ASCII as octal so that the output stays 7-bit and no line end changes inside a string.
void putStringByte(std::string& out, unsigned char b) {
    if (b == '(' || b == ')' || b == '\\') {
        out.push_back('\\');
        out.push_back(static_cast<char>(b));
    } else if (b < 0x20 || b > 0x7E) {
        // Three digits in every case, so that a digit following in the text is not read as part of
        // the code: byte 0x83 becomes \203.
        out += fmt("\\%03o", b);
    } else {
        out.push_back(static_cast<char>(b));
    }
}

// A font name as PostScript source: "/Name", or "(Name) cvn" when the name holds characters that
// would end or break a literal name.
std::string psFontName(const std::string& family) {
    // An empty family counts as not plain and comes out as "() cvn". "Courier" gives "/Courier",
    // while "My Font" has a space and gives "(My Font) cvn".
    bool plain = !family.empty();
    for (unsigned char c : family)
        if (c <= 0x20 || c >= 0x7F || std::strchr("()<>[]{}/%", c)) plain = false;
    if (plain) return "/" + family;
    std::string s = "(";
    for (unsigned char c : family) putStringByte(s, c);
    return s + ") cvn";
}

// The six entries of a font matrix built from the scale, the italic shear, the flip to the y-down
// device space and the rotation by the escapement.
void fontMatrix(double height, double pitch, int escapement, int italic, double out[6]) {
    // Matrices are held row by row and multiplied from the left, so the steps apply in the order
    // written: scale, slant, flip, rotate. Slanting before the rotation keeps the slant relative
    // to the letters and not to the page.
    double m[9] = {pitch * height / 100, 0, 0, 0, height, 0, 0, 0, 1};
    if (italic) {
        const double shear[9] = {1, 0, 0, 0.33, 1, 0, 0, 0, 1};
        g_subVectCal3(m, shear, m);
    }
    const double flip[9] = {1, 0, 0, 0, -1, 0, 0, 0, 1};
    g_subVectCal3(m, flip, m);
    // The escapement is in tenths of a degree and loses its last digit: 905 turns by 90 degrees.
    // Subtracting from 360 makes a positive value turn the text counterclockwise in the y-down
    // space; 900 makes it run up the page.
    const double a = g_dblfunGetRadian(360 - escapement / 10);
    const double rotation[9] = {std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a), 0, 0, 0, 1};
    double result[9];
    g_subVectCal3(m, rotation, result);
    g_subVectCopy3(result, m);
    // Takes the first two columns and drops the third, which stays 0, 0, 1. Adding the height
    // moves the baseline down, so the y given to a text call is the top of upright text. Height
    // 40, pitch 100 and no turn give 40 0 0 -40 0 40.
    out[0] = m[0], out[1] = m[1], out[2] = m[3], out[3] = m[4], out[4] = m[6], out[5] = m[7] + height;
}

// Rounds to hundredths, which also removes the tiny remainders of sine and cosine: -0.0002 becomes
// "0". Infinities and NaN become "0" too, and the clamp comes before the cast because converting
// an out-of-range double to an integer is undefined.
std::string matrixEntry(double v) {
    const double h = std::nearbyint(v * 100);
    if (!std::isfinite(h)) return "0";
    return nDiv100(static_cast<std::int64_t>(std::clamp(h, -1e15, 1e15)));
}

std::string fontDefinition(const char* name, const std::string& family, const double e[6]) {
    // Defines a procedure, not a font: each time the name is run, the font is looked up, scaled
    // and made current. That lets the text output switch between kfont and afont by writing just
    // the name.
    return fmt("/%s {", name) + psFontName(family) + " findfont{" + matrixEntry(e[0]) + " " + matrixEntry(e[1]) +
           " " + matrixEntry(e[2]) + " " + matrixEntry(e[3]) + " " + matrixEntry(e[4]) + " " + matrixEntry(e[5]) +
           "} makefont setfont } def\n";
}

}  // namespace

// ---- Helpers -----------------------------------------------------------------------------------------

double g_dblfunGetRadian(double degrees) { return degrees * 3.14159 / 180; }

// Computes first times second. The product is built in a local array, so result may be the same
// array as either input, which fontMatrix relies on when it updates m in place.
const double* g_subVectCal3(const double* first, const double* second, double* result) {
    double r[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i * 3 + j] = first[i * 3] * second[j] + first[i * 3 + 1] * second[3 + j] + first[i * 3 + 2] * second[6 + j];
    std::memcpy(result, r, sizeof r);
    return second;
}

int g_subVectCopy3(const double* source, double* target) {
    // memmove, so that source and target may overlap.
    std::memmove(target, source, 9 * sizeof(double));
    return 9;
}

// Writes a count of hundredths as a decimal, without a zero before the point: 24 gives " .24", 5
// gives " .05" and -1234 gives "-12.34". Just 0 and 100 take the short forms "0" and "1", which
// have no leading space.
std::string nDiv100(std::int64_t v) {
    if (v == 0) return "0";
    if (v == 100) return "1";
    // The sign is removed in unsigned arithmetic, because the lowest 64-bit value has no positive
    // counterpart and negating it would overflow.
    const std::uint64_t a = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    std::string s(1, v < 0 ? '-' : ' ');
    if (a >= 100) s += std::to_string(a / 100);
    s += fmt(".%02u", static_cast<unsigned>(a % 100));
    return s;
}

std::string psColorTriple(int color) {
    // Scales 0 to 255 onto whole hundredths and drops the fraction, so 255 gives "1" and 128 gives
    // " .50". Red is the lowest byte: colour 0x0080FF becomes "1  .50 0". Bits above the third
    // byte are ignored.
    const auto component = [](int c) { return nDiv100(c * 100 / 255); };
    return component(color & 0xFF) + " " + component((color >> 8) & 0xFF) + " " + component((color >> 16) & 0xFF);
}

// Returns whole degrees, despite the name. They are measured from the centre of the rectangle,
// with 0 at the right and 90 below, since y grows downwards; a point on the centre gives 0.
int m_subGetRadian(int left, int top, int right, int bottom, int x, int y) {
    const double cx = left + (static_cast<double>(right) - left) / 2;
    const double cy = top + (static_cast<double>(bottom) - top) / 2;
    const double dx = x - cx, dy = y - cy;
    // Points straight above or below the centre are settled here, before the division by dx.
    if (dx == 0) return dy > 0 ? 90 : dy < 0 ? 270 : 0;
    if (dy == 0) return dx > 0 ? 0 : 180;
    double a = std::atan(dy / dx) * 180 / 3.141593;
    // atan cannot tell opposite quadrants apart. Left of the centre half a turn is added; right of
    // it and above, a full turn makes the angle positive. In a 100 by 100 box at 0,0 the point
    // 0,100 gives -45, then 135.
    if (dx < 0) a += 180;
    else if (dy < 0) a += 360;
    return static_cast<int>(a);
}

// ---- Document and page ---------------------------------------------------------------------------------

void paperSizeInPoints(const DeviceState& d, int& width, int& height) {
    portraitSize(d, width, height);
    if (landscape(d)) std::swap(width, height);
}

// Opens the job and also sets up page 1. The page size, the counter and the font flag are stored
// first because the text built below and the later calls read them.
int g_intfunPsStartDoc(DeviceState& d) {
    int w = 0, h = 0;
    portraitSize(d, w, h);
    if (landscape(d)) std::swap(w, h);
    d.pageWidth = w;
    d.pageHeight = h;
    // The number of the page now being made. g_intfunPsStartPage writes nothing while it is below
    // 2, and g_intfunPsEndPage raises it.
    d.psPageCounter = 1;
    d.psKanjiFontActive = 1;

    std::string s = kHeader;
    s += kProlog;
    s += "%%BeginSetup \n";
    s += landscape(d) ? "[ 0 1.000 -1.000 0 0 0 ]" : "[ 1.000 0 0 1.000 0 0 ]";
    // Runs initialize from the prolog, which opens the PS_WINDI dictionary. The short names used
    // from here on are found through it.
    s += " false PS_WINDI dup /initialize get exec\n";
    // The level test picks between the level 2 operator and the older statusdict entry, so the
    // same text runs on both kinds of interpreter.
    s += "[{0 /languagelevel where{pop languagelevel 2 ge}{false}ifelse"
         "{1 dict dup /JobTimeout 4 -1 roll put setuserparams}{statusdict /setjobtimeout get exec}ifelse"
         "} stopped cleartomark\n";
    s += "[{240 /languagelevel where{pop languagelevel 2 ge}{false}ifelse"
         "{1 dict dup /WaitTimeout 4 -1 roll put setuserparams}{statusdict /waittimeout 3 -1 roll put}ifelse"
         "} stopped cleartomark\n";
    if (d.copies > 1) {
        s += fmt("[{%d", d.copies);
        s += "\n%%BeginFeature: *NumCopies\n/languagelevel where{pop languagelevel 2 ge}{false}ifelse"
             "{1 dict dup /NumCopies 4 -1 roll put setpagedevice}{userdict /#copies 3 -1 roll put}ifelse\n"
             "%%EndFeature\n} stopped cleartomark\n";
    }
    s += "[{\n%%BeginFeature: *ManualFeed False\n1 dict dup /ManualFeed false put setpagedevice\n"
         "%%EndFeature\n} stopped cleartomark\n";
    s += "[{\n%%BeginFeature: *InputSlot OnlyOne\n%%EndFeature\n} stopped cleartomark\n";
    s += pageSizeFeature(d);
    // The first words close the group that pageSizeFeature left open. The matrix is stored as
    // mysetup because it has to be applied again on every page.
    s += "%%EndFeature\n} stopped cleartomark\n1 setlinecap 1 setlinejoin \n/mysetup [";
    s += setupMatrix(d);
    // savelevel0 records the state before any page content; the trailer restores it at the end of
    // the job.
    s += "] | \n%%EndSetup\nuserdict begin /savelevel0 save def end\n";
    s += pageSetupHead(d);
    s += "%%EndPageSetup\n";
    // Defined before pagesave is taken, so the restore at the end of a page leaves the hatches in
    // place for the next one.
    s += kHatchResources;
    // The save comes before the concat, so ending the page undoes the matrix as well, and the next
    // page can apply mysetup without scaling twice.
    s += "end reinitialize\nuserdict begin /pagesave save def end mysetup concat colspRefresh \n";
    put(d, s);
    return 0;
}

int g_intfunPsStartPage(DeviceState& d) {
    if (d.psPageCounter < 2) return 0;  // the document start set the first page up
    std::string s = pageSetupHead(d);
    // Takes a new pagesave and applies the matrix, as the document start did for page 1. Fonts,
    // pens and colours set on the page before are gone by now, so callers must set them again
    // before drawing.
    s += "userdict begin /pagesave save def end mysetup concat colspRefresh : 1.000 1.000 1.000 sco 0 0 ";
    std::int64_t w = 0, h = 0;
    if (pageRectangle(d, w, h)) s += fmt("%lld %lld rf ; \n", static_cast<long long>(w), static_cast<long long>(h));
    else s += "\n";
    s += "%%EndPageSetup\n";
    put(d, s);
    d.psKanjiFontActive = 1;
    return 0;
}

int g_intfunPsEndPage(DeviceState& d) {
    // LH must come before the restore, which brings back the state saved when the page started and
    // so drops the fonts and graphics settings made on it.
    put(d, "LH\npagesave restore\n%%PageTrailer\n");
    if (d.psPageCounter < INT32_MAX) ++d.psPageCounter;
    return 0;
}

int g_intfunPsEndDoc(DeviceState& d) {
    // Supplies the values that the header promised with "(atend)".
    std::string s = "%%Trailer\n%%DocumentNeededFonts: \n%%DocumentSuppliedFonts: \n";
    // terminate closes the dictionary that reinitialize opened; after that the state from before
    // the first page is restored.
    s += "PS_WINDI dup /terminate get exec\nsavelevel0 restore \n%%Pages: ";
    // The counter already stands at the page after the last finished one: three finished pages
    // leave it at 4, and 3 is written.
    s += fmt("%d\n", d.psPageCounter - 1);
    s += "%%EOF\n";
    put(d, s);
    if (d.postScriptOutput) std::fflush(d.postScriptOutput);
    else std::fflush(stdout);
    return 0;
}

int g_intfunPsAbortDoc(DeviceState&) { return 0; }

// ---- State ---------------------------------------------------------------------------------------------

int g_intfunPsSetBkMode(DeviceState&, int) { return 0; }
// PostScript has no background colour to set. The drawing routines read backMode and backColor
// from the device state at the moment they paint.
int g_intfunPsSetBkColor(DeviceState&, int) { return 0; }
// Likewise nothing to write: fillPath picks the pattern from d.fillCode for each shape.
int g_intfunPsPatternSet(DeviceState&, int, int, int) { return 0; }

int g_intfunPsSetTextColor(DeviceState& d, int color) {
    // PostScript keeps one current colour for text and lines alike. A shape stroked afterwards
    // sets it to the fore colour, so text that follows the shape needs its colour set again.
    put(d, psColorTriple(color) + " setrgbcolor\n");
    return 0;
}

int g_intfunPsCreatePen(DeviceState& d, int style, int width, int color, int join, int cap) {
    std::string s = psColorTriple(color) + " setrgbcolor\n";
    // The join and cap codes are numbered differently from PostScript's: 0 is round in both and
    // maps to 1, join 1 is a mitre (0), cap 1 is a projecting square (2), and other values give a
    // bevel or a flat end.
    s += join == 0 ? "1 Lj\n" : join == 1 ? "0 Lj\n" : "2 Lj\n";
    s += cap == 0 ? "1 Lc\n" : cap == 1 ? "2 Lc\n" : "0 Lc\n";
    // Dash lengths follow the pen's width; with round or square caps the caps grow every dash by
    // the width, so the dashes are shortened and the gaps widened by as much.
    const bool flat = cap == 2;
    // At 300 dpi a width of 4 gives a unit of 4. Flat caps then write dash 12 and gap 4; round
    // caps write dash 8 and gap 8, which the caps turn back into 12 and 4. A dot is 0 long there
    // and consists of its caps alone.
    const std::int64_t unit = std::max<std::int64_t>(1, std::int64_t{width} * std::max(1, resolutionOf(d) / 300));
    const long long on = static_cast<long long>(flat ? 3 * unit : 2 * unit);
    const long long dot = static_cast<long long>(flat ? unit : 0);
    const long long off = static_cast<long long>(flat ? unit : 2 * unit);
    // Multiples of a width of 0 or 1 would be too fine to tell apart, so thin pens use fixed
    // lengths.
    const bool thin = width < 2;
    switch (style) {
        case 0: s += "[] 0 setdash\n"; break;
        case 1: s += thin ? fmt("[ %d  %d ] 0 setdash\n", 24, 12) : fmt("[ %lld  %lld ] 0 setdash\n", on, off); break;
        case 2: s += thin ? fmt("[ %d  %d ] 0 setdash\n", 4, 8) : fmt("[ %lld  %lld ] 0 setdash\n", dot, off); break;
        case 3:
            s += thin ? fmt("[ %d %d %d %d ] 0 setdash\n", 24, 12, 4, 12)
                      : fmt("[ %lld %lld %lld %lld ] 0 setdash\n", on, off, dot, off);
            break;
        case 4:
            s += thin ? fmt("[ %d %d %d %d %d %d] 0 setdash\n", 24, 12, 4, 12, 4, 12)
                      : fmt("[ %lld %lld %lld %lld %lld %lld] 0 setdash\n", on, off, dot, off, dot, off);
            break;
        default: break;
    }
    // The style without a line: colour, join and cap are written, but the dash and width in force
    // are left as they were.
    if (style == 5) {
        put(d, s);
        return 0;
    }
    s += fmt("%d LW\n", width);
    put(d, s);
    return 0;
}

int g_intfunPsCreateFont(DeviceState& d, int height, int, int escapement, int, int italic, const std::string& family,
                         int pitch) {
    if (pitch <= 0) pitch = 100;  // no width scale rather than a division by zero
    double h = height, p = pitch;
    if (d.verticalFace) {
        // In a vertical face the width scale belongs to the other axis. Height 40 and pitch 50
        // give h = 20 and p = 200, so fontMatrix scales x by 200 * 20 / 100 = 40 and y by 20.
        h = static_cast<double>(std::int64_t{height} * pitch / 100);
        p = 10000 / pitch;
    }
    double kfont[6];
    fontMatrix(h, p, escapement, italic, kfont);
    std::string s = fontDefinition("kfont", family, kfont);
    if (d.verticalFace) {
        // Single-byte characters lie on their side in a vertical line, a quarter turn clockwise
        // from the others: 0 becomes 2700 and 900 becomes 0. The two branches keep the result from
        // going negative.
        const int turned = escapement < 900 ? escapement + 2700 : escapement - 900;
        double afont[6];
        fontMatrix(height, pitch, turned, italic, afont);
        // Both fonts take the same offset, so a change of font within a line does not move the
        // origin of the characters.
        afont[4] = kfont[4];
        afont[5] = kfont[5];
        s += fontDefinition("afont", family, afont);
    }
    // Makes kfont current, in step with the flag set below; the text output relies on that flag to
    // know which font is in force.
    s += "kfont\n";
    put(d, s);
    d.psKanjiFontActive = 1;
    return 0;
}

// ---- Drawing ---------------------------------------------------------------------------------------------

int g_intfunPsMoveToEx(DeviceState& d, int x, int y) {
    put(d, fmt("%d %d M ", x, y));
    return 1;
}

int g_intfunPsLineTo(DeviceState& d, int x, int y) {
    put(d, fmt("%d %d I ", x, y));
    return 1;
}

// Starts a path that spans several calls: moves, lines and curves follow, then g_intfunPsEndPath,
// then one of the stroke or fill calls. Shapes such as g_intfunPsRectangle begin a new path
// themselves, so drawing one in between discards it.
int g_intfunPsBeginPath(DeviceState& d) {
    put(d, "N ");
    return 1;
}

int g_intfunPsEndPath(DeviceState& d) {
    // closepath adds a straight side back to the start of the figure, so an open run of lines gets
    // a closing edge before it is painted.
    put(d, "C ");
    return 1;
}

int g_intfunPsDrawLine(DeviceState& d, int x1, int y1, int x2, int y2) {
    // No colour, width or dash is written with the line; it takes those last set by
    // g_intfunPsCreatePen or by the outline of a shape.
    std::string s = fmt("N %d %d M %d %d I ", x1, y1, x2, y2);
    // A solid white line goes beneath a dashed one so that the gaps show white on an opaque
    // background. The gsave around it keeps the path for the second stroke.
    if (styledOnOpaque(d)) s += " : 1.000 1.000 1.000 sco solid K ;";
    s += "  K\n";
    put(d, s);
    return 1;
}

int g_intfunPsStroke(DeviceState& d) {
    std::string s;
    if (styledOnOpaque(d)) s += " : 1.000 1.000 1.000 sco solid K ;";
    // In the pen's colour, as the PDF device strokes a path.
    s += "  " + fillTriple(d.foreColor) + "sco K\n";
    put(d, s);
    return 1;
}

int g_intfunPsStrokeAndFillPath(DeviceState& d) {
    put(d, fillPath(d, d.fillCode) + "\n");
    return 1;
}

int g_intfunPsRectangle(DeviceState& d, int left, int top, int right, int bottom) {
    put(d, fmt("N %d %d M %d %d I %d %d I %d %d I C ", left, top, right, top, right, bottom, left, bottom) +
               fillPath(d, d.fillCode) + "\n");
    return 1;
}

int g_intfunPsEllipse(DeviceState& d, int left, int top, int right, int bottom) {
    const EllipseBox e = ellipseOf(left, top, right, bottom);
    put(d, fmt("N %lld %lld %lld %lld 0 360 ellipse ", static_cast<long long>(e.cx), static_cast<long long>(e.cy),
               static_cast<long long>(e.rx), static_cast<long long>(e.ry)) +
               fillPath(d, d.fillCode) + "\n");
    return 1;
}

int g_intfunPsArc(DeviceState& d, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    put(d, arcPath(l, t, r, b, xs, ys, xe, ye) + "\n" + fillPath(d, 0) + "\n");
    return 1;
}

int g_intfunPsChord(DeviceState& d, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    // The C joins the two ends of the arc with a straight line, which makes the chord, before the
    // area is filled.
    put(d, arcPath(l, t, r, b, xs, ys, xe, ye) + "C " + fillPath(d, d.fillCode) + "\n");
    return 1;
}

int g_intfunPsPie(DeviceState& d, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    const EllipseBox e = ellipseOf(l, t, r, b);
    put(d, arcPath(l, t, r, b, xs, ys, xe, ye) +
               fmt("%lld %lld I C ", static_cast<long long>(e.cx), static_cast<long long>(e.cy)) +
               fillPath(d, d.fillCode) + "\n");
    return 1;
}

int g_intfunPsPolyline(DeviceState& d, const tagPPoint* points, int count) {
    if (!points || count <= 0) return 1;
    BlockWriter out(d);
    // The writer sends long point lists in blocks, so their length is not bound by the buffer in
    // fmt, which holds one point at a time.
    out << fmt("N %d %d M ", points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) out << fmt("%d %d I ", points[i].x, points[i].y);
    out << fillPath(d, 0) << "\n";
    return 1;
}

int g_intfunPsPolygon(DeviceState& d, const tagPPoint* points, int count) {
    if (!points || count <= 0) return 1;
    BlockWriter out(d);
    out << fmt("N %d %d M ", points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) out << fmt("%d %d I ", points[i].x, points[i].y);
    // Returns to the first point with a line instead of closing the path, so the stroke has two
    // capped ends there and no join.
    out << fmt("%d %d I ", points[0].x, points[0].y) << fillPath(d, d.fillCode) << "\n";
    return 1;
}

// Only whole curves are written: points that do not complete one would be left on the operand stack.
int g_intfunPsPolyBezier(DeviceState& d, const tagPPoint* points, int count) {
    if (!points || count <= 0) return 1;
    BlockWriter out(d);
    out << fmt("%d %d M ", points[0].x, points[0].y);
    // After the starting point each curve takes three points: 7 points make two curves, while 6
    // make one and the last two are ignored. Nothing is painted here; the curves join the current
    // path.
    for (int i = 1; i + 2 < count; i += 3) {
        for (int k = i; k < i + 3; ++k) out << fmt("%d %d ", points[k].x, points[k].y);
        out << "curveto \n";
    }
    return 1;
}

int g_intfunPsPolyBezierTo(DeviceState& d, const tagPPoint* points, int count) {
    if (!points || count <= 0) return 1;
    BlockWriter out(d);
    // All the points belong to curves, and the first curve starts at the current point. A move or
    // line must therefore have been written before, since curveto fails without one.
    for (int i = 0; i + 2 < count; i += 3) {
        for (int k = i; k < i + 3; ++k) out << fmt("%d %d ", points[k].x, points[k].y);
        out << "curveto \n";
    }
    return 1;
}

int g_intfunPsTextOut(DeviceState& d, int x, int y, const char* sjis, int count) {
    if (!sjis || count <= 0) return 1;
    // A lone space leaves no mark, so the whole call is skipped.
    if (count == 1 && sjis[0] == ' ') return 1;
    std::string s = fmt("%d %d M ", x, y);
    const bool bold = d.weight == 700;
    const long long c = static_cast<long long>(std::int64_t{d.size} * 168 / 400);
    const auto suffix = [&]() -> std::string {
        if (!bold) return "S ";
        if (!d.psBoldScaleDefined) {
            d.psBoldScaleDefined = 1;
            // xsB discards the array before it shows anything, so the numbers in it do not affect
            // the print. It shows the string twice, 600 / 300 = 2 units apart, and goes back to
            // the end of the first pass, so bold text advances like plain text.
            return fmt("[%lld %lld %lld %lld %lld 0]/sBdx 600 300 div def xsB ", c, c, c, c, c);
        }
        return fmt("[%lld %lld %lld %lld %lld 0] xsB ", c, c, c, c, c);
    };
    for (int i = 0; i < count;) {
        const unsigned char lead = static_cast<unsigned char>(sjis[i]);
        // A lead byte at the very end has no partner within count. It is written as a single byte,
        // so nothing past the end of the text is read.
        const bool pair = text::g_intfunIsDBCSLeadByte(lead) && i + 1 < count;
        if (d.verticalFace) {
            // A font name is written just where the kind of character changes, so a run of the
            // same kind needs no further switches.
            if (!pair && d.psKanjiFontActive) {
                s += "afont\n";
                d.psKanjiFontActive = 0;
            } else if (pair && !d.psKanjiFontActive) {
                s += "kfont\n";
                d.psKanjiFontActive = 1;
            }
        }
        s += "(";
        if (pair) {
            s += text::sto8(sjis + i);
        } else {
            putStringByte(s, lead);
        }
        s += ")" + suffix();
        i += pair ? 2 : 1;
        // Long text leaves in pieces of about 16 KB. The cut falls after a complete show, so no
        // string or character pair is split between two writes.
        if (s.size() >= 16 * 1024) {
            put(d, s);
            s.clear();
        }
    }
    s += "\n";
    if (d.verticalFace && !d.psKanjiFontActive) {
        // Back to the double-byte font, which is what the next text expects to start with.
        s += "kfont\n";
        d.psKanjiFontActive = 1;
    }
    put(d, s);
    return 1;
}

namespace {

// Wants the stride to cover a whole row, so that reading rowBytes from a row stays within it. Zero
// or negative sizes and a null picture are refused before anything is written.
bool pictureFits(int columns, int rows, int stride, std::int64_t rowBytes, const unsigned char* bits) {
    return bits && columns > 0 && rows > 0 && stride > 0 && stride >= rowBytes;
}

}  // namespace

int g_intfunPsDrawImage(DeviceState& d, int x, int y, int width, int height, int columns, int rows, int stride,
                        const unsigned char* bits) {
    // One bit per pixel, rounded up to whole bytes: 10 columns need 2.
    const std::int64_t rowBytes = (std::int64_t{columns} + 7) / 8;
    if (!pictureFits(columns, rows, stride, rowBytes, bits)) return -2;
    const bool opaque = d.backMode == 2;
    BlockWriter out(d);
    // Moves the origin to y + height and scales a unit square to the picture's size. With the
    // negative height in the image matrix the first row of the data lands on the lower edge, so
    // the bits are expected bottom row first.
    out << fmt(": %d %lld translate %d %d scale ", x, static_cast<long long>(std::int64_t{y} + height), width,
               height);
    // An opaque picture is a 1-bit image in which 0 is black and 1 is white. Otherwise it is a
    // mask: false makes the 0 bits paint in the current colour and leaves what lies under the 1
    // bits untouched.
    out << fmt("%d %d", columns, rows) << (opaque ? " 1 " : " false ") << fmt(" [%d 0 0 -%d 0 0] {<", columns, rows);
    for (int r = 0; r < rows; ++r) {
        // Both factors are widened first, because the offset into a large picture may exceed the
        // range of int.
        const unsigned char* row = bits + static_cast<std::size_t>(r) * static_cast<std::size_t>(stride);
        for (std::int64_t i = 0; i < rowBytes; ++i) out.hex(row[i]);
        out << '\n';
    }
    out << (opaque ? ">} image ; \n" : ">} imagemask ; \n");
    return 0;
}

int g_intfunPsDrawColorImage(DeviceState& d, int x, int y, int width, int height, int columns, int rows, int stride,
                             const unsigned char* bits) {
    // Three bytes per pixel without padding; a padded row is allowed for by a larger stride.
    const std::int64_t rowBytes = std::int64_t{columns} * 3;
    if (!pictureFits(columns, rows, stride, rowBytes, bits)) return -2;
    BlockWriter out(d);
    out << fmt("\r\n: %d %lld translate %d %d scale ", x, static_cast<long long>(std::int64_t{y} + height), width,
               height);
    out << fmt("%d %d 8", columns, rows) << fmt(" [%d 0 0 -%d 0 0] {<", columns, rows);
    for (int r = 0; r < rows; ++r) {
        const unsigned char* row = bits + static_cast<std::size_t>(r) * static_cast<std::size_t>(stride);
        for (int i = 0; i < columns; ++i) {
            // A break after 40 pixels keeps a line at 240 hex digits. White space inside a hex
            // string is ignored, so the data does not change.
            if (i > 0 && i % 40 == 0) out << '\n';
            const unsigned char* px = row + static_cast<std::size_t>(i) * 3;
            // The bytes are stored blue, green, red, and colorimage wants red first.
            out.hex(px[2]);
            out.hex(px[1]);
            out.hex(px[0]);
        }
        out << '\n';
    }
    // The operands after the data say that one source carries all three components interleaved,
    // which matches the order of the digits above.
    out << ">} false 3 colorimage ; \n";
    return 0;
}

}  // namespace rpt::device
