// Character drawing: every character is placed by a text matrix that positions, scales, slants
// and turns it (or, for whole strings, one text object per pass). Upright characters of an
// embedded face that follow one another in one text object, font and baseline share a positioned
// string instead, each placed by its gap to the previous glyph's advance.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "pdf/tbfont.h"
#include "pdf/tbpdflib.h"
#include "text/sj2uni.h"

namespace rpt::pdf {

namespace {

constexpr double kSlant = 0.33;

bool isHatch(int fill) { return fill >= kHatchRising && fill <= kHatchDiagonalCross; }

int normaliseAngle(int a) {
    a %= 360;
    return a < 0 ? a + 360 : a;
}

// The value of a number text the writer made ("-12.345"): digits n with k decimals are n / 10^k,
// which division rounds exactly as strtod would. Anything else goes to strtod.
double numberOf(const char* text) {
    static constexpr double kPowers[] = {1, 10, 100, 1000};
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    long long n = 0;
    int digits = 0, decimals = -1;
    for (; *p; ++p) {
        if (*p == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (*p < '0' || *p > '9' || ++digits > 15) return std::strtod(text, nullptr);
        n = n * 10 + (*p - '0');
        if (decimals >= 0) ++decimals;
    }
    if (digits == 0 || decimals > 3) return std::strtod(text, nullptr);
    const double v = static_cast<double>(n) / kPowers[decimals < 0 ? 0 : decimals];
    return negative ? -v : v;
}

// The value of the number text decimalHalves makes of `halves`: half the count where the text
// holds it exactly (up to a million points), else whatever the text says.
double halvesValue(long long halves) {
    constexpr long long kExact = 2000000;
    if (halves > -kExact && halves < kExact) return static_cast<double>(halves) / 2;
    char text[kNumTextSize];
    decimalHalves(halves, text);
    return numberOf(text);
}

// k thousandths as decimal3 writes k / 1000 (|k| < 10^7): "-0.003", "12.5", "0".
void thousandthsText(long long k, char* out) {
    if (k < 0) *out++ = '-';
    unsigned long long n = k < 0 ? 0ULL - static_cast<unsigned long long>(k) : static_cast<unsigned long long>(k);
    char digits[24];
    char* const end = digits + sizeof digits;
    char* p = end;
    unsigned fraction = static_cast<unsigned>(n % 1000);
    int kept = 3;
    while (kept > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --kept;
    }
    for (int i = 0; i < kept; ++i) {
        *--p = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    if (kept > 0) *--p = '.';
    n /= 1000;
    do {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    const std::size_t length = static_cast<std::size_t>(end - p);
    std::memcpy(out, p, length);
    out[length] = 0;
}

// Matrix values as number texts; a value that rounds to zero (cos 270° with the writer's pi)
// is written as 0 rather than "-0".
void matrixText(double v, char* out, int decimals) {
    if (std::fabs(v) * (decimals == 3 ? 1000 : 100) < 0.5) v = 0;
    if (decimals == 3) decimal3(v, out);
    else decimal2(v, out);
}

std::string hexOperand(const unsigned char* bytes, int count) {
    char buf[16];
    if (count == 2)
        std::snprintf(buf, sizeof buf, "<%02x%02x>", bytes[0], bytes[1]);
    else
        std::snprintf(buf, sizeof buf, "<%02x>", bytes[0]);
    return buf;
}

}  // namespace

int CTbPdfFonts::IsTextUnicodeKanji(char16_t u) {
    if (u >= 1 && u <= 0x7E) return 0;
    if (u >= 0xFF61 && u <= 0xFF9F) return 0;
    return 1;
}

int CTbPdfFonts::checkVerticalChar(char16_t u) {
    return (u == 0xFF08 || u == 0xFF09 || u == 0xFF1A || u == 0xFF3B || u == 0xFF3D || u == 0xFF3F ||
            (u >= 0xFF5B && u <= 0xFF60))
               ? 1
               : 0;
}

int CTbPdfFonts::checkVerticalChar2(char16_t u) { return (u == 0x3001 || u == 0xFF0E) ? 1 : 0; }

void CTbPdfFonts::m_subVectCal3(const double* a, const double* b, double* out) {
    double r[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i * 3 + j] = a[i * 3] * b[j] + a[i * 3 + 1] * b[3 + j] + a[i * 3 + 2] * b[6 + j];
    std::memcpy(out, r, sizeof r);
}

std::string CTbPdfFonts::embeddedOperand(char16_t unit) {
    CTbFontEmbedCtl& face = *embedded_[std::size_t(embedIndex_)];
    int object = 0, isNew = 0;
    int code = face.get_CID(unit, object, w_.objectCount(), isNew);
    if (code == 0) return {};
    if (isNew)
        for (int i = 0; i < 4; ++i) w_.AddObj();
    if (object != w_.currentFontObject) {
        w_.currentFontObject = object;
        int effective = effectiveSize();
        writeTf(object, effective);
        w_.effectiveFontSize = effective;
        if (CTbPage* page = w_.currentPage()) page->AddFontNo(object);
    }
    // Parentheses, the quote and the backslash are escaped in a literal string.
    const char c = static_cast<char>(code);
    if (c == '(' || c == ')' || c == '\'' || c == '\\') return {'(', '\\', c, ')'};
    return {'(', c, ')'};
}

// The baseline lies the em times the face's ascent share below the cell's top, where the engine
// draws it too; the size is in tenths of a point, y in half points. A font without metrics keeps
// its baseline at the top.
long long CTbPdfFonts::baselineOf(long long y) const {
    const long long ascent = tmAscent_, line = ascent + std::llabs(tmDescent_);
    if (ascent <= 0) return y;
    return (5 * y + (long long)w_.fontSize * ascent / line) / 5;
}

// X and the baseline Y of a character whose cell starts at device point (x, y).
// The same as number texts, as the page has them.
void CTbPdfFonts::baselineText(long long x, long long y, char* xs, char* ys) const {
    w_.Pt10ToPtX(x, xs);
    w_.Pt10ToPtY(baselineOf(y), ys);
}

void CTbPdfFonts::baselinePosition(long long x, long long y, double& X, double& Y) const {
    char xs[kNumTextSize], ys[kNumTextSize];
    baselineText(x, y, xs, ys);
    X = numberOf(xs);
    Y = numberOf(ys);
}

int CTbPdfFonts::DrawTextSub(int x, int y, const std::string& operand, int widthClass, char16_t unit) {
    int a = w_.fontAngle;
    if (w_.verticalFont && widthClass == 2) {
        a -= 270;
        if (a < 0) a += 360;
        else if (a > 359) a -= 360;
    }
    if (w_.verticalFont && fontEmbedded_ && checkVerticalChar(unit)) {
        a += 270;
        if (a > 359) a -= 360;
    }
    const long long baseline = baselineOf(y);
    // The six numbers of the character's matrix as texts, made when a pass writes the matrix (an
    // upright character of an embedded face usually joins a positioned string instead).
    char v[6][kNumTextSize];
    bool matrixMade = false;
    auto makeMatrix = [&] {
        if (matrixMade) return;
        matrixMade = true;
        char* const xs = v[4];
        char* const ys = v[5];
        w_.Pt10ToPtX(x, xs);
        w_.Pt10ToPtY(baseline, ys);
        if (!w_.fontItalic && a == 0) {
            // The matrix only scales: the position is written as it came (a number text read and
            // written again with three decimals is the same text, but for a negative zero).
            for (char* p : {xs, ys})
                if (std::strcmp(p, "-0") == 0) std::strcpy(p, "0");
            matrixText(w_.fontPitch / 100.0, v[0], 3);
            std::strcpy(v[1], "0");
            std::strcpy(v[2], "0");
            std::strcpy(v[3], "1");
        } else {
            double m[9] = {w_.fontPitch / 100.0, 0, 0, 0, 1, 0, numberOf(xs), numberOf(ys), 1};
            if (w_.fontItalic) {
                const double s[9] = {1, 0, 0, kSlant, 1, 0, 0, 0, 1};
                m_subVectCal3(s, m, m);
            }
            if (a != 0) {
                double t = CTbPdfLib::m_dblfunGetRadian(a);
                const double r[9] = {std::cos(t), std::sin(t), 0, -std::sin(t), std::cos(t), 0, 0, 0, 1};
                m_subVectCal3(r, m, m);
            }
            const double values[6] = {m[0], m[1], m[3], m[4], m[6], m[7]};
            for (int i = 0; i < 6; ++i) matrixText(values[i], v[i], 3);
        }
    };
    // An upright character of an embedded face joins a positioned string in its fill pass.
    const bool positioned = fontEmbedded_ && !w_.fontItalic && a == 0 && w_.textObjectsJoined();
    // The character with its own matrix, put together only when a pass writes it that way.
    std::string& op = textOperator_;  // reused: one per character drawn
    op.clear();
    auto matrixOperator = [&]() -> const char* {
        if (op.empty()) {
            makeMatrix();
            for (const char* value : v) {
                op += value;
                op += ' ';
            }
            op += "Tm\r\n";
            op += operand;
            op += "Tj\r\n";
        }
        return op.c_str();
    };

    const int fill = w_.get_FillPattern();
    if (w_.backMode() == 2 && isHatch(fill)) {
        PdfRgb back = w_.backColor();
        w_.AddObjText("BT\r\n");
        w_.set_NstColor(back.r, back.g, back.b, 1);
        w_.AddObjText(matrixOperator());
        w_.AddObjText("ET\r\n");
    }
    if (fill != kFillNone) {
        if (isHatch(fill)) w_.AddObjText("BT\r\n");
        else w_.beginTextObject();
        if (isHatch(fill)) {
            PdfRgb fore = w_.foreColor();
            char r[kNumTextSize], g[kNumTextSize], b[kNumTextSize], buf[96];
            CTbPdfLib::colorConv(fore.r, r);
            CTbPdfLib::colorConv(fore.g, g);
            CTbPdfLib::colorConv(fore.b, b);
            std::snprintf(buf, sizeof buf, "/Cs5 cs\r\n%s %s %s /P%d scn\r\n", r, g, b, fill);
            w_.AddObjText(buf);
            w_.forgetWrittenFill();  // no q...Q around this text: the pattern stays the fill
        } else {
            static const int kGrey[] = {0, 0, 64, 128, 192, 255};
            PdfRgb c = w_.textColor();
            if (fill >= kFillDarkGrey && fill <= kFillWhite) c = {kGrey[fill], kGrey[fill], kGrey[fill]};
            w_.setTextFill(c);
        }
        if (positioned && !isHatch(fill)) writePositioned(x, baseline, operand, unit);
        else w_.AddObjText(matrixOperator());
        if (isHatch(fill)) w_.AddObjText("ET\r\n");
        else w_.endTextObject();
    }
    const bool outline = w_.outlinedText() != 0;
    if (outline || w_.fontBold) {
        int base = outline ? w_.lineWidth() : 0;
        if (base < 0) base = 0;
        PdfRgb c = outline ? w_.textOutlineColor() : w_.textColor();
        char width[kNumTextSize];
        if (outline && w_.fontBold)
            CTbPdfLib::Pt10ToPt(base + w_.fontSize / 390, width);
        else if (w_.fontBold)
            decimal3((base + w_.fontSize / 150.0) / 5, width);
        else
            CTbPdfLib::Pt10ToPt(base, width);
        w_.AddObjText("q\r\nBT\r\n");
        if (!outline) w_.AddObjText("[] 0 d\r\n");
        char r[kNumTextSize], g[kNumTextSize], b[kNumTextSize], buf[96];
        CTbPdfLib::colorConv(c.r, r);
        CTbPdfLib::colorConv(c.g, g);
        CTbPdfLib::colorConv(c.b, b);
        std::snprintf(buf, sizeof buf, "%s w\r\n1 Tr\r\n%s %s %s RG\r\n", width, r, g, b);
        w_.AddObjText(buf);
        w_.AddObjText(matrixOperator());
        w_.AddObjText("ET\r\nQ\r\n");
    }
    return 0;
}

void CTbPdfFonts::writePositioned(long long x, long long baseline, const std::string& operand, char16_t unit) {
    static constexpr std::string_view kRunEnd = "]TJ\r\n";
    const double X = halvesValue(x);
    const int width = embedded_[std::size_t(embedIndex_)]->widthOf(unit);
    TextRun& run = textRun_;
    const bool continues = run.stream == w_.contentStream() && run.end == w_.contentSize() &&
                           run.font == w_.currentFontObject && run.size == w_.effectiveFontSize &&
                           run.pitch == w_.fontPitch && run.baseline == baseline && run.fontPoints > 0;
    if (continues) {
        // The gap between the pen and X in thousandths of the font size, as the viewer reads it
        // back, so that rounding never adds up along the run. It is cut so that the glyph lands a
        // hair (under 0.0002 pt) right of X, never left: positions on the page grid often fall
        // exactly on a renderer's sub-pixel boundary, where a glyph placed a rounding error short
        // of X would be drawn a quarter pixel further left than one placed at X by a matrix.
        constexpr double kNudge = 0.00003;
        const double unitLength = run.fontPoints * run.scaleValue / 1000;
        // The gap in whole thousandths: written as decimal3 would write k / 1000, and read back
        // as the viewer reads that text (k / 1000 is the same double either way).
        double k = std::floor((run.penX - X - kNudge) / unitLength * 1000);
        if (!std::isfinite(k)) k = 0;
        if (std::fabs(k) < 1e7) {  // the gap stays under 10,000
            const double gap = k / 1000;
            const std::string& content = w_.content();
            const bool afterString = content.size() > kRunEnd.size() && content[content.size() - kRunEnd.size() - 1] == ')';
            // The tail that replaces the run's end: the gap, the string and the end again.
            char tail[2 * kNumTextSize + 16];
            std::size_t n = 0;
            std::size_t drop = kRunEnd.size();
            std::string_view string = operand;
            if (gap == 0 && afterString) {
                // No gap: the character goes into the string before it.
                drop += 1;
                string.remove_prefix(1);
            } else if (gap != 0) {
                thousandthsText(static_cast<long long>(k), tail);
                n = std::strlen(tail);
            }
            if (n + string.size() + kRunEnd.size() <= sizeof tail) {
                std::memcpy(tail + n, string.data(), string.size());
                n += string.size();
                std::memcpy(tail + n, kRunEnd.data(), kRunEnd.size());
                n += kRunEnd.size();
                w_.dropContentTail(drop);
                w_.AddObjText(tail, int(n));
            } else {
                w_.dropContentTail(drop);
                w_.AddObjText(tail, int(n));
                w_.AddObjText(string.data(), int(string.size()));
                w_.AddObjText(kRunEnd.data(), int(kRunEnd.size()));
            }
            run.penX = run.penX - gap * unitLength + width * unitLength;
            run.end = w_.contentSize();
            return;
        }
    }
    char xs[kNumTextSize], ys[kNumTextSize], scale[kNumTextSize];
    w_.Pt10ToPtX(x, xs);
    w_.Pt10ToPtY(baseline, ys);
    for (char* p : {xs, ys})
        if (std::strcmp(p, "-0") == 0) std::strcpy(p, "0");
    // The size and scale of the run before are taken again while they hold (runs start at
    // every line and font change, mostly in the same size and scale).
    if (!run.started || run.pitch != w_.fontPitch) {
        matrixText(w_.fontPitch / 100.0, scale, 3);
        static_assert(sizeof run.scale >= kNumTextSize);
        std::memcpy(run.scale, scale, sizeof scale);
        run.scaleValue = numberOf(scale);
        run.pitch = w_.fontPitch;
    }
    if (!run.started || run.size != w_.effectiveFontSize) {
        char points[kNumTextSize];
        CTbPdfLib::Pt10ToPt1(w_.effectiveFontSize, points);
        run.fontPoints = numberOf(points);
        run.size = w_.effectiveFontSize;
    }
    run.started = true;
    std::string& op = runText_;
    op.clear();
    ((((op += run.scale) += " 0 0 1 ") += xs) += ' ') += ys;
    (((op += " Tm\r\n[") += operand) += kRunEnd);
    w_.AddObjText(op.c_str());
    run.stream = w_.contentStream();
    run.end = w_.contentSize();
    run.font = w_.currentFontObject;
    run.baseline = baseline;
    run.penX = X + width * run.fontPoints * run.scaleValue / 1000;
}

int CTbPdfFonts::DrawPdfText(int x, int y, int, int, const char* bytes, int count, std::uint16_t* failing) {
    if (!bytes || (count != 1 && count != 2)) return -1;
    if (set_PdfShiftjisFont() != 0) return -1;  // no font: nothing written, no failing character
    char16_t unit = 0;
    std::string operand;
    if (fontEmbedded_) {
        unit = text::sjisShownUnit(bytes, count);
        operand = embeddedOperand(unit);
        if (operand.empty()) {
            if (failing) *failing = unit;
            return -1;
        }
    } else {
        operand = hexOperand(reinterpret_cast<const unsigned char*>(bytes), count);
    }
    return DrawTextSub(x, y, operand, count, unit);
}

int CTbPdfFonts::DrawPdfTextW(int x, int y, char16_t* text, int count, std::uint16_t* failing) {
    if (!text || count != 1) return -1;
    if (set_PdfUnicodeFont() != 0) {
        if (failing) *failing = text[0];
        return -1;
    }
    if (text[0] == u'\\') text[0] = u'\u00A5';
    const char16_t unit = text[0];
    std::string operand;
    if (fontEmbedded_) {
        operand = embeddedOperand(unit);
        if (operand.empty()) {
            if (failing) *failing = unit;
            return -1;
        }
    } else {
        char buf[8];
        std::snprintf(buf, sizeof buf, "<%04x>", unsigned(unit));
        operand = buf;
    }
    return DrawTextSub(x, y, operand, IsTextUnicodeKanji(unit) ? 2 : 1, unit);
}

int CTbPdfFonts::DrawPdfString(int x, int y, int v1, int v2, const char* bytes, int count, const int* advances) {
    w_.set_FillPattern(kFillSolid);
    w_.set_OutLine(0);
    w_.fontBold = 0;
    w_.fontItalic = 0;
    w_.fontAngle = 0;
    w_.verticalFont = 0;
    if (!bytes || count <= 0) return 0;
    if (set_PdfShiftjisFont() != 0) return -1;
    long long pos = x;
    for (int i = 0; i < count;) {
        int n = (text::g_intfunIsDBCSLeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < count) ? 2 : 1;
        std::uint16_t failing = 0;
        DrawPdfText(int(pos), y, v1, v2, bytes + i, n, &failing);
        if (advances) pos += advances[i];
        i += n;
    }
    return 0;
}

// ---- whole strings, one text object per pass ----

void CTbPdfFonts::passSetup2(int pass) {
    const int fill = w_.get_FillPattern();
    char r[kNumTextSize], g[kNumTextSize], b[kNumTextSize], buf[128];
    if (pass == 1) {
        PdfRgb back = w_.backColor();
        w_.AddObjText("BT ");
        w_.set_NstColor(back.r, back.g, back.b, 1);
    } else if (pass == 2) {
        if (isHatch(fill)) w_.AddObjText("q ");
        w_.AddObjText("BT ");
        PdfRgb c = w_.textColor();
        if (isHatch(fill)) {
            CTbPdfLib::colorConv(c.r, r);
            CTbPdfLib::colorConv(c.g, g);
            CTbPdfLib::colorConv(c.b, b);
            std::snprintf(buf, sizeof buf, "/Cs5 cs\r\n%s %s %s /P%d scn\r\n", r, g, b, fill);
            w_.AddObjText(buf);
        } else {
            static const int kGrey[] = {0, 0, 64, 128, 192, 255};
            if (fill >= kFillDarkGrey && fill <= kFillWhite) c = {kGrey[fill], kGrey[fill], kGrey[fill]};
            else if (fill != kFillSolid) c = {0, 0, 0};
            w_.set_NstColor(c.r, c.g, c.b, 1);
        }
    } else {
        w_.AddObjText("q BT ");
        const bool outline = w_.outlinedText() != 0;
        const bool bold = w_.fontBold != 0;
        int base = 0;
        if (outline) base = w_.lineWidth() > 0 ? w_.lineWidth() : 1;
        PdfRgb c = outline ? w_.textOutlineColor() : w_.textColor();
        const double size = w_.fontSize;
        char width[kNumTextSize];
        if (w_.outlineWidthMode() != 0) {
            if (outline && bold) decimal3((base + size / 150) / 4, width);
            else if (bold) CTbPdfLib::Pt10ToPt(base + w_.fontSize / 100 + 1, width);
            else decimal3(base / 3.0, width);
        } else {
            if (outline && bold) decimal3((base + size / 150) / 4 * 1.7, width);
            else if (bold) decimal3((base + size / 150) / 5 * 1.7, width);
            else decimal3(base / 3.0 * 1.7, width);
        }
        if (!outline) w_.AddObjText("[] 0 d\r\n");
        CTbPdfLib::colorConv(c.r, r);
        CTbPdfLib::colorConv(c.g, g);
        CTbPdfLib::colorConv(c.b, b);
        std::snprintf(buf, sizeof buf, "%s w\r\n1 Tr\r\n%s %s %s RG\r\n", width, r, g, b);
        w_.AddObjText(buf);
    }
}

void CTbPdfFonts::passClose2(int pass) {
    w_.AddObjText("ET\r\n");
    if ((pass == 2 && isHatch(w_.get_FillPattern())) || pass == 3) {
        w_.AddObjText("Q\r\n");
        // The restore takes back any subset font the pass selected: the next text selects again.
        w_.currentFontObject = -1;
    }
}

// One pass over the string; the Shift-JIS form when bytes is given, else the UTF-16 form.
int CTbPdfFonts::text2Pass(const int* xs, const int* ys, const char* bytes, int count, const char16_t* units,
                           int pass, std::uint16_t* failing) {
    passSetup2(pass);
    const double p = w_.fontPitch / 100.0;
    const int s = w_.fontSize;
    const bool name2Byte = w_.currentFontName.rfind("\x82\x6c\x82\x72", 0) == 0;  // full-width "ＭＳ"
    const bool vertical = w_.verticalFont != 0;
    for (int i = 0; i < count;) {
        int n = 1;
        char16_t u;
        std::string operand;
        if (bytes) {
            if (text::g_intfunIsDBCSLeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < count) n = 2;
            u = text::sjisShownUnit(bytes + i, n);
        } else {
            u = units[i];
        }
        if (fontEmbedded_) {
            operand = embeddedOperand(u);
            if (operand.empty()) {
                if (failing) *failing = u;
                passClose2(pass);
                return -1;
            }
        } else if (!bytes) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "<%04x>", unsigned(u));
            operand = buf;
        } else if (n == 2) {
            operand = hexOperand(reinterpret_cast<const unsigned char*>(bytes + i), 2);
        } else {
            unsigned char c = static_cast<unsigned char>(bytes[i]);
            if (std::isalnum(c) || std::strchr(",.-* ", c))
                operand = std::string("(") + char(c) + ")";
            else
                operand = hexOperand(&c, 1);
        }
        long long x = xs[i], y = ys[i];
        const bool full = bytes ? n == 2 : IsTextUnicodeKanji(u) == 1;
        int a = w_.fontAngle;
        if (vertical && full) a = normaliseAngle(a - 270);
        if (bytes) {
            if (vertical && checkVerticalChar(u)) {
                a = w_.fontAngle;
                if (!fontEmbedded_) {
                    switch (w_.fontAngle) {
                        case 0: x += s * 9 / 100, y -= s * 10 / 100; break;
                        case 90: x -= s * 9 / 100, y -= s * 7 / 100; break;
                        case 180: x -= s * 10 / 100, y += s * 8 / 100; break;
                        case 270: x += s * 7 / 100, y += s * 8 / 100; break;
                        default: break;
                    }
                }
            }
            if (vertical && checkVerticalChar2(u) && !fontEmbedded_ && w_.fontAngle == 180)
                x -= s * 4 / 100, y -= s * 2 / 100;
        } else if (vertical && fontEmbedded_ && checkVerticalChar(u)) {
            a = normaliseAngle(a + 270);
        }
        double X, Y;
        baselinePosition(x, y, X, Y);
        double m[9] = {1, 0, 0, 0, 1, 0, X, Y, 1};
        auto rotate = [&] {
            if (a == 0) return;
            double t = CTbPdfLib::m_dblfunGetRadian(a);
            const double r[9] = {std::cos(t), std::sin(t), 0, -std::sin(t), std::cos(t), 0, 0, 0, 1};
            m_subVectCal3(r, m, m);
        };
        auto slant = [&] {
            if (!w_.fontItalic) return;
            const double sl[9] = {1, 0, 0, kSlant, 1, 0, 0, 0, 1};
            m_subVectCal3(sl, m, m);
        };
        if (bytes) {
            rotate();
            double h = p;
            if (!w_.currentFontName.empty() && w_.currentFontName[0] == '@' && full) {
                const double d[9] = {1, 0, 0, 0, p, 0, 0, 0, 1};
                m_subVectCal3(d, m, m);
            } else {
                if (!fixedPitch_) {
                    if (name2Byte) h = p + p * 0.2;
                    else if (w_.currentFontName.rfind("Takao", 0) == 0) h = p + p * 0.07;
                    else if (w_.currentFontName.rfind("IPA", 0) == 0) h = p + p * 0.05;
                }
                const double d[9] = {h, 0, 0, 0, 1, 0, 0, 0, 1};
                m_subVectCal3(d, m, m);
            }
            slant();
        } else {
            m[0] = p;
            slant();
            rotate();
        }
        char v[6][kNumTextSize];
        const double values[6] = {m[0], m[1], m[3], m[4], m[6], m[7]};
        for (int k = 0; k < 6; ++k) matrixText(values[k], v[k], 2);
        std::string out;
        if (!bytes && i % 8 != 0 && !vertical) {
            char dx[kNumTextSize], dy[kNumTextSize];
            decimal2(w_.fontPitch ? (X - lastTextX_) * 100 / w_.fontPitch : 0, dx);
            decimal2(Y - lastTextY_, dy);
            out = std::string(dx) + " " + dy + " Td ";
            if (operand != "( )") out += operand + " Tj ";
        } else {
            out = std::string(v[0]) + " " + v[1] + " " + v[2] + " " + v[3] + " " + v[4] + " " + v[5] + " Tm ";
            if (operand != "( )") out += operand + "Tj ";
        }
        w_.AddObjText(out.c_str());
        lastTextX_ = bytes ? m[6] : X;
        lastTextY_ = bytes ? m[7] : Y;
        i += n;
    }
    passClose2(pass);
    return 0;
}

int CTbPdfFonts::DrawPdfText2(const int* xs, const int* ys, const int*, const int*, const char* bytes, int count,
                              std::uint16_t* failing) {
    if (!xs || !ys || !bytes || count <= 0) return -1;
    if (set_PdfShiftjisFont() != 0) return -1;
    int result = 0;
    const int fill = w_.get_FillPattern();
    if (w_.backMode() == 2 && isHatch(fill))
        if (text2Pass(xs, ys, bytes, count, nullptr, 1, failing) != 0) return -1;
    if (fill != kFillNone) result = text2Pass(xs, ys, bytes, count, nullptr, 2, failing);
    if (result != 0) return result;
    if (w_.outlinedText() || w_.fontBold) return text2Pass(xs, ys, bytes, count, nullptr, 3, failing);
    return result;
}

int CTbPdfFonts::DrawPdfTextW2(const int* xs, const int* ys, char16_t* text, int count, std::uint16_t* failing) {
    if (!xs || !ys || !text || count <= 0) return -1;
    if (set_PdfUnicodeFont() != 0) {
        if (failing) *failing = text[0];
        return -1;
    }
    if (!fontEmbedded_)
        for (int i = 0; i < count; ++i)
            if (text[i] == u'\\') text[i] = u'\u00A5';
    int result = 0;
    const int fill = w_.get_FillPattern();
    if (w_.backMode() == 2 && isHatch(fill))
        if (text2Pass(xs, ys, nullptr, count, text, 1, failing) != 0) return -1;
    if (fill != kFillNone) result = text2Pass(xs, ys, nullptr, count, text, 2, failing);
    if (result != 0) return result;
    if (w_.outlinedText() || w_.fontBold) return text2Pass(xs, ys, nullptr, count, text, 3, failing);
    return result;
}

}  // namespace rpt::pdf
