// Packed-decimal numbers: reading, edit-mask writing, sums and products on digit arrays, and
// division on binary integers that keeps the digits the text round trip of the quotient gives.
#include "engine/text/packed_decimal.h"

#include <algorithm>
#include <cstring>

namespace rpt::engine::text {

namespace {

constexpr int kPos = DecDigitArray::kSize;
constexpr int kUnits = DecDigitArray::kUnits;

void setDigit(PackedDecimal& v, int i, int digit) {
    std::uint8_t& byte = v.bytes[1 + i / 2];
    if (i % 2 == 0) {
        byte = static_cast<std::uint8_t>((byte & 0x0F) | (digit << 4));
    } else {
        byte = static_cast<std::uint8_t>((byte & 0xF0) | digit);
    }
}

void setHeader(PackedDecimal& v, int scale, bool negative) {
    v.bytes[0] = static_cast<std::uint8_t>((scale << 4) | (negative ? 0x0F : 0x00));
}

bool digitsAreZero(const PackedDecimal& v) {
    for (int i = 1; i < 8; ++i) {
        if (v.bytes[i] != 0) return false;
    }
    return true;
}

bool arrayIsZero(const DecDigitArray& a) {
    for (std::uint8_t d : a.d) {
        if (d != 0) return false;
    }
    return true;
}

// Packs a result array: its scale is set by its last non-zero fraction digit, and the positions in
// front of the fourteen packed digits must be zero. A zero result is positive.
int packResult(const DecDigitArray& sum, bool negative, int maxScale, PackedDecimal& result) {
    if (arrayIsZero(sum)) negative = false;
    if (sum.d[0] != 0) {
        DecSetError(result, negative);
        return -1;
    }
    int scale = 0;
    for (int p = kPos - 1; p > kUnits; --p) {
        if (sum.d[p] != 0) {
            scale = p - kUnits;
            break;
        }
    }
    if (scale > maxScale) {
        DecSetError(result, negative);
        return -1;
    }
    for (int p = 0; p <= scale; ++p) {
        if (sum.d[p] != 0) {
            DecSetError(result, negative);
            return -1;
        }
    }
    DecTakeDigits(sum, scale, negative, result);
    return 0;
}

// a + b with the signs given apart, so that subtraction is addition of the negated b.
int addSigned(const PackedDecimal& a, bool aNegative, const PackedDecimal& b, bool bNegative,
              PackedDecimal& result) {
    if (!DecIsValid(a) || !DecIsValid(b)) {
        DecSetError(result);
        return -1;
    }
    DecDigitArray x;
    DecDigitArray y;
    DecAlign(a, x);
    DecAlign(b, y);
    DecDigitArray sum;
    bool negative = false;
    if (aNegative == bNegative) {
        negative = aNegative;
        if (!DecAddDigits(x, y, sum)) {
            DecSetError(result, negative);
            return -1;
        }
    } else if (aNegative) {
        negative = DecSubDigits(y, x, sum);
    } else {
        negative = DecSubDigits(x, y, sum);
    }
    return packResult(sum, negative, kDecMaxScale, result);
}

bool isDigitMask(char c) { return c == '9' || c == 'z' || c == 'Z'; }

// One character of a formatted text with the mask position it stands under ('9', 'z', ',', '.'
// or 0 for the sign).
struct Cell {
    char ch;
    char under;
};

constexpr int kCells = 64;


// ---- Division on binary integers ----------------------------------------------------------------

constexpr std::uint64_t kPow10[20] = {1ULL,
                                      10ULL,
                                      100ULL,
                                      1000ULL,
                                      10000ULL,
                                      100000ULL,
                                      1000000ULL,
                                      10000000ULL,
                                      100000000ULL,
                                      1000000000ULL,
                                      10000000000ULL,
                                      100000000000ULL,
                                      1000000000000ULL,
                                      10000000000000ULL,
                                      100000000000000ULL,
                                      1000000000000000ULL,
                                      10000000000000000ULL,
                                      100000000000000000ULL,
                                      1000000000000000000ULL,
                                      10000000000000000000ULL};
constexpr std::uint64_t kDecLimit = kPow10[kDecDigits];

// The fourteen digits as one integer.
std::uint64_t coefficientOf(const PackedDecimal& v) {
    std::uint64_t n = 0;
    for (int i = 1; i < 8; ++i) n = n * 100 + (v.bytes[i] >> 4) * 10 + (v.bytes[i] & 0x0F);
    return n;
}

PackedDecimal packCoefficient(std::uint64_t n, int scale, bool negative) {
    PackedDecimal v;
    setHeader(v, scale, negative);
    for (int i = 7; i >= 1; --i) {
        const auto pair = static_cast<unsigned>(n % 100);
        n /= 100;
        v.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((pair / 10) << 4 | pair % 10);
    }
    return v;
}

int digitCount(std::uint64_t n) {
    int count = 0;
    while (count < 20 && n >= kPow10[count]) ++count;
    return count;
}

// Continues a long division by `divisor` whose quotient so far is n with remainder `rest` by e
// more places (n becomes floor(dividend x 10^e / divisor)); false once n reaches 10^14. Five
// places at a time keep n x 10^5 and rest x 10^5 below 2^64.
bool extendQuotient(std::uint64_t& n, std::uint64_t& rest, std::uint64_t divisor, int e) {
    while (e > 0) {
        if (n >= kDecLimit) return false;
        const int k = e < 5 ? e : 5;
        const std::uint64_t widened = rest * kPow10[k];
        n = n * kPow10[k] + widened / divisor;
        rest = widened % divisor;
        e -= k;
    }
    return n < kDecLimit;
}

// A magnitude below 10^28 as two base-10^14 limbs: hi x 10^14 + lo.
struct Wide {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;

    bool isZero() const { return hi == 0 && lo == 0; }
    bool operator<(const Wide& o) const { return hi != o.hi ? hi < o.hi : lo < o.lo; }
};

// x y for x, y below 10^14, through 7-digit halves.
Wide multiplyWide(std::uint64_t x, std::uint64_t y) {
    constexpr std::uint64_t kHalf = 10000000ULL;
    const std::uint64_t x1 = x / kHalf, x0 = x % kHalf, y1 = y / kHalf, y0 = y % kHalf;
    const std::uint64_t middle = x1 * y0 + x0 * y1;  // below 2 x 10^14
    Wide w;
    w.lo = x0 * y0 + (middle % kHalf) * kHalf;
    w.hi = x1 * y1 + middle / kHalf + w.lo / kDecLimit;
    w.lo %= kDecLimit;
    return w;
}

// floor(w / 10^k) for k from 0 to 14.
Wide shiftDown(const Wide& w, int k) {
    if (k == 0) return w;
    return {w.hi / kPow10[k], w.lo / kPow10[k] + (w.hi % kPow10[k]) * kPow10[kDecDigits - k]};
}

// x 10^k for x below 10^14 and k from 0 to 13.
Wide shiftUp(std::uint64_t x, int k) {
    return {x / kPow10[kDecDigits - k], (x % kPow10[kDecDigits - k]) * kPow10[k]};
}

Wide addWide(const Wide& x, const Wide& y) {
    Wide w{x.hi + y.hi, x.lo + y.lo};
    if (w.lo >= kDecLimit) {
        w.lo -= kDecLimit;
        ++w.hi;
    }
    return w;
}

// x - y for y not above x.
Wide subtractWide(const Wide& x, const Wide& y) {
    if (x.lo >= y.lo) return {x.hi - y.hi, x.lo - y.lo};
    return {x.hi - y.hi - 1, x.lo + kDecLimit - y.lo};
}

// Drops trailing zeros while scale stays positive; a zero gets scale 0. True when the digits
// left fit fourteen places.
bool stripToFourteen(Wide& w, int& scale) {
    if (w.isZero()) {
        scale = 0;
        return true;
    }
    while (scale > 0 && w.lo % 10 == 0) {
        w = shiftDown(w, 1);
        --scale;
    }
    return w.hi == 0;
}

// r = a - b x q as DecMul and DecSub form it: the product cut after fifteen fraction digits must
// be a proper value (its scale at most 13, its digits fourteen at most) and so must the
// difference. False where either operation would refuse.
bool remainderAfter(const PackedDecimal& a, const PackedDecimal& b, const PackedDecimal& q, PackedDecimal& r) {
    Wide product = multiplyWide(coefficientOf(b), coefficientOf(q));
    int productScale = b.scale() + q.scale();
    if (productScale > kDecMaxScale + 2) {
        product = shiftDown(product, productScale - kDecMaxScale - 2);
        productScale = kDecMaxScale + 2;
    }
    if (!stripToFourteen(product, productScale) || productScale > kDecMaxScale) return false;
    const bool productNegative = b.negative() != q.negative() && !product.isZero();

    const int scale = std::max(a.scale(), productScale);
    const Wide x = shiftUp(coefficientOf(a), scale - a.scale());
    const Wide y = shiftUp(product.lo, scale - productScale);
    Wide difference;
    bool negative = a.negative();
    if (a.negative() != productNegative) {
        difference = addWide(x, y);
    } else if (x < y) {
        difference = subtractWide(y, x);
        negative = !negative;
    } else {
        difference = subtractWide(x, y);
    }
    int differenceScale = scale;
    if (!stripToFourteen(difference, differenceScale)) return false;
    r = packCoefficient(difference.lo, differenceScale, negative && !difference.isZero());
    return true;
}

// The text DecDiv's quotient takes on its way (the calculation mask's writing, cut after the
// fraction digits asked for) held as its parts: "-", the integer digits, ".", the fraction digits.
// Reading it back gives these digits with the fraction count as scale.
struct QuotientText {
    std::uint64_t digits = 0;  // every digit of the text as one integer
    int integerChars = 0;
    bool point = false;
    int fractionChars = 0;
    bool minus = false;

    int length() const { return (minus ? 1 : 0) + integerChars + (point ? 1 : 0) + fractionChars; }
    // False where reading refuses the text: more than fourteen digits.
    bool read(PackedDecimal& out) const {
        if (integerChars + fractionChars > kDecDigits) return false;
        out = packCoefficient(digits, fractionChars, minus);
        return true;
    }
    void dropLast() {
        if (fractionChars > 0) {
            digits /= 10;
            --fractionChars;
        } else if (point) {
            point = false;
        } else if (integerChars > 0) {
            digits /= 10;
            --integerChars;
        } else {
            minus = false;
        }
    }
};

// The mask writes the integer part with one digit at least and the fraction without trailing
// zeros but with one digit at least; the cut keeps `fractionDigits` of them (none and no point
// for 0).
QuotientText quotientText(std::uint64_t digits, int scale, bool minus, int fractionDigits) {
    const std::uint64_t integer = digits / kPow10[scale];
    std::uint64_t fraction = digits % kPow10[scale];
    int fractionCount = scale;
    while (fractionCount > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --fractionCount;
    }
    if (fractionCount == 0) fractionCount = 1;  // "6.0"
    QuotientText t;
    t.minus = minus;
    t.integerChars = std::max(1, digitCount(integer));
    if (fractionDigits == 0) {
        t.digits = integer;
        return t;
    }
    const int keep = std::min(fractionCount, fractionDigits);
    t.point = true;
    t.fractionChars = keep;
    t.digits = integer * kPow10[keep] + fraction / kPow10[fractionCount - keep];
    return t;
}

}  // namespace

int PackedDecimal::digit(int i) const {
    const std::uint8_t byte = bytes[1 + i / 2];
    return i % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

bool DecIsValid(const PackedDecimal& v) {
    if (v.scale() > kDecMaxScale) return false;
    const int sign = v.bytes[0] & 0x0F;
    if (sign != 0 && sign != 0x0F) return false;
    for (int i = 0; i < kDecDigits; ++i) {
        if (v.digit(i) > 9) return false;
    }
    return true;
}

void DecSetError(PackedDecimal& v, bool negative) {
    v.bytes = {};
    v.bytes[0] = negative ? kDecErrorNegative : kDecError;
}

void DecAlign(const PackedDecimal& v, DecDigitArray& out) {
    out = {};
    const int shift = v.scale() + 1;
    for (int i = 0; i < kDecDigits; ++i) {
        const int p = i + shift;
        if (p < kPos) out.d[p] = static_cast<std::uint8_t>(v.digit(i));
    }
}

void DecTakeDigits(const DecDigitArray& a, int scale, bool negative, PackedDecimal& out) {
    out.bytes = {};
    setHeader(out, scale, negative);
    for (int i = 0; i < kDecDigits; ++i) {
        const int p = scale + 1 + i;
        setDigit(out, i, p < kPos ? a.d[p] : 0);
    }
}

int DecCompare(const DecDigitArray& a, const DecDigitArray& b) {
    for (int p = 0; p < kPos; ++p) {
        if (a.d[p] > b.d[p]) return 1;
        if (a.d[p] < b.d[p]) return 2;
    }
    return 0;
}

bool DecAddDigits(const DecDigitArray& a, const DecDigitArray& b, DecDigitArray& out) {
    int carry = 0;
    for (int p = kPos - 1; p >= 0; --p) {
        const int s = a.d[p] + b.d[p] + carry;
        out.d[p] = static_cast<std::uint8_t>(s % 10);
        carry = s / 10;
    }
    return carry == 0 && out.d[0] == 0;
}

bool DecSubDigits(const DecDigitArray& a, const DecDigitArray& b, DecDigitArray& out) {
    int borrow = 0;
    for (int p = kPos - 1; p >= 0; --p) {
        int s = a.d[p] - b.d[p] - borrow;
        borrow = s < 0 ? 1 : 0;
        out.d[p] = static_cast<std::uint8_t>(s + 10 * borrow);
    }
    if (borrow == 0) return false;
    // The borrow ran out of the top: take the ten's complement, the magnitude of a - b.
    int carry = 1;
    for (int p = kPos - 1; p >= 0; --p) {
        const int s = 9 - out.d[p] + carry;
        out.d[p] = static_cast<std::uint8_t>(s % 10);
        carry = s / 10;
    }
    return true;
}

bool DecMulDigits(const DecDigitArray& a, const DecDigitArray& b, DecDigitArray& out) {
    // Exact product first, indexed by i + j (place 10^(14 - i - j)) down to 10^-30, then cut after
    // position 29, so the cut digits still pass their carries on. Only the spans between each
    // operand's first and last non-zero digit are multiplied.
    constexpr int kWide = 2 * kPos - 1;
    auto span = [](const DecDigitArray& x, int& first, int& last) {
        first = 0;
        while (first < kPos && x.d[first] == 0) ++first;
        last = kPos - 1;
        while (last > first && x.d[last] == 0) --last;
        return first < kPos;
    };
    int aFirst, aLast, bFirst, bLast;
    if (!span(a, aFirst, aLast) || !span(b, bFirst, bLast)) {
        out.d.fill(0);
        return true;
    }
    std::uint32_t acc[kWide] = {};
    for (int i = aFirst; i <= aLast; ++i) {
        const std::uint32_t ai = a.d[i];
        for (int j = bFirst; j <= bLast; ++j) acc[i + j] += ai * b.d[j];
    }
    // Carries run from the product's last digit up, as far as they reach.
    std::uint32_t carry = 0;
    int k = aLast + bLast;
    for (; k >= 0 && (k >= aFirst + bFirst || carry != 0); --k) {
        const std::uint32_t s = acc[k] + carry;
        acc[k] = s % 10;
        carry = s / 10;
    }
    // Position 0 (10^14) and everything above it must stay empty.
    bool overflow = carry != 0;
    for (int k = 0; k <= kUnits; ++k) overflow = overflow || acc[k] != 0;
    for (int p = 0; p < kPos; ++p) out.d[p] = static_cast<std::uint8_t>(acc[p + kUnits]);
    return !overflow;
}

int DecParse(const char* text, PackedDecimal& out) {
    out.bytes = {};
    if (text == nullptr) return -1;
    PackedDecimal value;
    int count = 0;
    int scale = 0;
    bool negative = false;
    bool pointSeen = false;
    for (std::size_t i = std::strlen(text); i > 0; --i) {
        const char c = text[i - 1];
        if (c >= '0' && c <= '9') {
            if (count == kDecDigits) return -1;
            setDigit(value, kDecDigits - 1 - count, c - '0');
            ++count;
        } else if (c == '-') {
            if (negative) return -1;
            negative = true;
        } else if (c == '.') {
            if ((pointSeen && scale > 0) || count > kDecMaxScale) return -1;
            pointSeen = true;
            scale = count;
        }
    }
    setHeader(value, scale, negative);
    out = value;
    return 0;
}

int DecFormat(const PackedDecimal& v, const char* mask, char* out, std::size_t outSize) {
    if (out == nullptr || outSize == 0) return -1;
    out[0] = '\0';
    const int sign = v.bytes[0] & 0x0F;
    if (mask == nullptr || (sign != 0 && sign != 0x0F)) return -1;
    for (int i = 0; i < kDecDigits; ++i) {
        if (v.digit(i) > 9) return -1;
    }
    const int scale = v.scale();
    // Scales 14 and 15 are the improper products; with zero digits they are the error values.
    if (scale > kDecMaxScale && digitsAreZero(v)) return -1;

    // Integer digits, least significant last, and fraction digits, most significant first.
    const int intCount = scale <= kDecDigits ? kDecDigits - scale : 0;
    const int leadZeros = scale > kDecDigits ? scale - kDecDigits : 0;
    auto fractionDigit = [&](int k) {
        if (k < leadZeros) return 0;
        const int i = intCount + k - leadZeros;
        return i < kDecDigits ? v.digit(i) : 0;
    };

    const std::size_t maskLen = std::strlen(mask);
    const char* pointInMask = std::strchr(mask, '.');
    const std::size_t intMaskLen = pointInMask ? static_cast<std::size_t>(pointInMask - mask) : maskLen;

    Cell cells[kCells];
    int n = 0;
    // Integer part, from the mask's right end of it towards its left.
    int intCells = 0;
    int nextInt = intCount - 1;
    for (std::size_t m = intMaskLen; m > 0; --m) {
        const char c = mask[m - 1];
        if (!isDigitMask(c) && c != ',') continue;
        if (intCells == kCells - 2) return -1;
        ++intCells;
    }
    n = intCells;
    int slot = n - 1;
    for (std::size_t m = intMaskLen; m > 0; --m) {
        const char c = mask[m - 1];
        if (isDigitMask(c)) {
            const int d = nextInt >= 0 ? v.digit(nextInt--) : 0;
            cells[slot--] = {static_cast<char>('0' + d), c == '9' ? '9' : 'z'};
        } else if (c == ',') {
            cells[slot--] = {',', ','};
        }
    }
    // Fraction part, only when the point is not the mask's first character.
    if (pointInMask != nullptr && pointInMask != mask) {
        if (n == kCells - 2) return -1;
        cells[n++] = {'.', '.'};
        int nextFraction = 0;
        for (const char* m = pointInMask + 1; *m != '\0'; ++m) {
            if (!isDigitMask(*m)) continue;
            if (n == kCells - 2) return -1;
            cells[n++] = {static_cast<char>('0' + fractionDigit(nextFraction++)), *m == '9' ? '9' : 'z'};
        }
    }

    // Zero suppression up to the first significant digit or "9" position.
    for (int i = 0; i < n; ++i) {
        Cell& c = cells[i];
        if ((c.ch >= '1' && c.ch <= '9') || c.under == '9') break;
        if (c.ch == '0' && c.under == 'z') {
            c.ch = ' ';
        } else if (c.ch == ',' && i > 0 && cells[i - 1].ch == ' ') {
            c.ch = ' ';
        }
    }

    if (v.negative() && n > 0) {
        int first = 0;
        while (first < n && cells[first].ch == ' ') ++first;
        if (mask[0] == '9') {
            cells[0] = {'-', 0};
        } else if (first > 0 && first < n) {
            cells[first - 1] = {'-', 0};
        } else if (first == 0) {
            for (int i = n; i > 0; --i) cells[i] = cells[i - 1];
            cells[0] = {'-', 0};
            ++n;
        }
    }

    // Blanks after the first non-blank character, except in the last position, become zeros.
    bool seenNonBlank = false;
    for (int i = 0; i < n; ++i) {
        if (cells[i].ch != ' ') {
            seenNonBlank = true;
        } else if (seenNonBlank && i != n - 1) {
            cells[i].ch = '0';
        }
    }
    if (pointInMask != nullptr) {
        while (n > 0 && cells[n - 1].ch == '0' && cells[n - 1].under == 'z') --n;
    }
    int start = 0;
    while (start < n && cells[start].ch == ' ') ++start;

    if (static_cast<std::size_t>(n - start) >= outSize) return -1;
    for (int i = start; i < n; ++i) out[i - start] = cells[i].ch;
    out[n - start] = '\0';
    return 0;
}

int DecAdd(const PackedDecimal& a, const PackedDecimal& b, PackedDecimal& result) {
    return addSigned(a, a.negative(), b, b.negative(), result);
}

int DecSub(const PackedDecimal& a, const PackedDecimal& b, PackedDecimal& result) {
    return addSigned(a, a.negative(), b, !b.negative(), result);
}

int DecMul(const PackedDecimal& a, const PackedDecimal& b, PackedDecimal& result) {
    if (!DecIsValid(a) || !DecIsValid(b)) {
        DecSetError(result);
        return -1;
    }
    const bool negative = a.negative() != b.negative();
    DecDigitArray x;
    DecDigitArray y;
    DecAlign(a, x);
    DecAlign(b, y);
    DecDigitArray product;
    if (!DecMulDigits(x, y, product)) {
        DecSetError(result, negative);
        return -1;
    }
    return packResult(product, negative, kDecMaxScale + 2, result);
}

int DecDiv(const PackedDecimal& a0, const PackedDecimal& b0, PackedDecimal& q, PackedDecimal& r,
           int fractionDigits) {
    const PackedDecimal a = a0;  // q or r may be the same object as an operand
    const PackedDecimal b = b0;
    auto fail = [&](bool negative) {
        DecSetError(q, negative);
        DecSetError(r);
        return -1;
    };
    if (fractionDigits < 0 || fractionDigits > kDecMaxScale || !DecIsValid(a) || !DecIsValid(b)) {
        return fail(false);
    }
    const std::uint64_t divisor = coefficientOf(b);
    if (divisor == 0) return fail(false);
    const std::uint64_t dividend = coefficientOf(a);
    const bool negative = a.negative() != b.negative();

    // a / b = A / B x 10^(sb - sa) for the digit integers A and B: the integer part may have at
    // most fourteen digits, and the quotient keeps fourteen digits, thirteen of them fraction
    // digits at most, cut.
    const int shift = b.scale() - a.scale();
    const std::uint64_t whole = dividend / divisor;
    const std::uint64_t rest = dividend % divisor;
    auto quotientAt = [&](int places, std::uint64_t& out) {  // floor(a / b x 10^places)
        const int e = shift + places;
        if (e <= 0) {
            out = whole / kPow10[-e];
            return true;
        }
        out = whole;
        std::uint64_t remainder = rest;
        return extendQuotient(out, remainder, divisor, e);
    };
    std::uint64_t integerPart = 0;
    if (!quotientAt(0, integerPart)) return fail(negative);
    const int scale = std::min(kDecDigits - digitCount(integerPart), kDecMaxScale);
    std::uint64_t digits = 0;
    quotientAt(scale, digits);

    QuotientText text = quotientText(digits, scale, negative && digits != 0, fractionDigits);
    // The quotient is kept only when a - b x q can be formed; else its text loses its last character.
    for (;;) {
        PackedDecimal candidate;
        if (text.read(candidate) && remainderAfter(a, b, candidate, r)) {
            q = candidate;
            return 0;
        }
        if (text.length() <= 1) return fail(false);
        text.dropLast();
    }
}

}  // namespace rpt::engine::text
