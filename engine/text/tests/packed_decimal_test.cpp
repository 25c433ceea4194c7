// Packed decimals through their text forms: operands are read with DecParse and results written
// with the calculation mask, so each case reads as the numbers a person would write.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/text/packed_decimal.h"

using namespace rpt::engine::text;

namespace {

// Reads an operand for the tests below. EXPECT rather than ASSERT, since gtest's fatal assertions
// need a function returning void: a malformed operand is reported with its text, and the case
// still runs on with whatever DecParse left in the value.
PackedDecimal parse(const char* text) {
    PackedDecimal v;
    EXPECT_EQ(DecParse(text, v), 0) << text;
    return v;
}

std::string format(const PackedDecimal& v, const char* mask = kDecCalcMask) {
    char out[kDecTextSize];
    EXPECT_EQ(DecFormat(v, mask, out, sizeof out), 0);
    // The buffer is copied into the returned string, so nothing refers to the local array
    // afterwards.
    return out;
}

enum class Op { Add, Sub, Mul, Div };

// The scale is checked apart from the text because the calculation mask shows at least one
// fraction digit: 1 - 1 and 0 / -5 both print "0.0", yet their scales are 0 and 1.
struct Case {
    Op op;
    const char* a;
    const char* b;
    const char* expected;  // nullptr: the operation fails
    int scale;             // of the result, when it succeeds
};

// Gives the four operations one signature for the table. Division asks for the largest scale and
// its remainder is dropped here; the remainder has its own test.
int apply(Op op, const PackedDecimal& a, const PackedDecimal& b, PackedDecimal& result) {
    PackedDecimal remainder;
    switch (op) {
    case Op::Add: return DecAdd(a, b, result);
    case Op::Sub: return DecSub(a, b, result);
    case Op::Mul: return DecMul(a, b, result);
    case Op::Div: return DecDiv(a, b, result, remainder, kDecMaxScale);
    }
    return -1;
}

TEST(PackedDecimalTest, OperationsGiveExactDigitsOrFail) {
    const Case cases[] = {
        {Op::Add, "0.1", "0.2", "0.3", 1},
        {Op::Sub, "1", "1", "0.0", 0},
        {Op::Add, "-5", "5", "0.0", 0},
        {Op::Add, "-1.25", "-2.5", "-3.75", 2},
        {Op::Sub, "-2", "-7", "5.0", 0},
        {Op::Sub, "2", "7", "-5.0", 0},
        {Op::Add, "99999999999999", "1", nullptr, 0},
        {Op::Add, "9999999999999.9", "0.1", "10000000000000.0", 0},
        {Op::Add, "12345678901234", "0.5", nullptr, 0},
        {Op::Mul, "-2", "3.5", "-7.0", 0},
        {Op::Mul, "-2", "0", "0.0", 0},
        {Op::Mul, "10000000", "10000000", nullptr, 0},
        {Op::Mul, "9999999", "10000000", "99999990000000.0", 0},
        {Op::Mul, "0.5", "0.25", "0.125", 3},
        {Op::Div, "10", "4", "2.5", 1},
        {Op::Div, "1", "8", "0.125", 3},
        {Op::Div, "1", "3", "0.3333333333333", 13},
        {Op::Div, "2", "3", "0.6666666666666", 13},
        {Op::Div, "1", "0.03", "33.33333333333", 11},
        {Op::Div, "0", "-5", "0.0", 1},  // the quotient is read back from "0.0"
        {Op::Div, "5", "0", nullptr, 0},
        {Op::Div, "-7", "2", "-3.5", 1},
        {Op::Div, "10000000000000", "0.1", nullptr, 0},
        {Op::Div, "99999999999999", "1", "99999999999999.0", 0},
    };
    // Trailing fraction zeros are dropped before the digits must fit: 9999999999999.9 + 0.1 has 15
    // digits at scale 1 but fits 14 at scale 0, whereas 12345678901234 + 0.5 ends in a 5 and
    // fails.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " op" + std::to_string(static_cast<int>(c.op)) + " " + c.b);
        PackedDecimal result;
        const int rc = apply(c.op, parse(c.a), parse(c.b), result);
        if (c.expected == nullptr) {
            EXPECT_EQ(rc, -1);
            EXPECT_FALSE(DecIsValid(result));
            // A failed result holds an error value, which DecFormat refuses, so the text and scale
            // checks are skipped.
            continue;
        }
        ASSERT_EQ(rc, 0);
        EXPECT_EQ(format(result), c.expected);
        EXPECT_EQ(result.scale(), c.scale);
        // Zero must not keep a sign, even where the operands' signs differ, as in -2 * 0.
        if (std::strcmp(c.expected, "0.0") == 0) {
            EXPECT_FALSE(result.negative());
        }
    }
}

TEST(PackedDecimalTest, ErrorValuesCarryTheOverflowSignAndPropagate) {
    PackedDecimal result;
    EXPECT_EQ(DecAdd(parse("99999999999999"), parse("1"), result), -1);
    EXPECT_EQ(result.bytes[0], kDecError);
    EXPECT_EQ(DecSub(parse("-99999999999999"), parse("1"), result), -1);
    EXPECT_EQ(result.bytes[0], kDecErrorNegative);
    // An error value is told by byte 0 alone; the digit bytes are zero.
    for (int i = 1; i < 8; ++i) EXPECT_EQ(result.bytes[i], 0);

    PackedDecimal next;
    // An error value as operand makes the next operation fail too, so a chain of calculations
    // cannot turn it back into a number.
    EXPECT_EQ(DecAdd(result, parse("1"), next), -1);
    PackedDecimal q;
    PackedDecimal r;
    // The fraction count must lie in 0 to 13; one step beyond either end is refused.
    EXPECT_EQ(DecDiv(parse("1"), parse("3"), q, r, 14), -1);
    EXPECT_EQ(DecDiv(parse("1"), parse("3"), q, r, -1), -1);
    PackedDecimal badDigit = parse("1");
    // The low half of the last byte becomes 10, which is no decimal digit.
    badDigit.bytes[7] = 0x0A;
    EXPECT_EQ(DecMul(badDigit, parse("1"), next), -1);
    PackedDecimal badSign = parse("1");
    // The low half of byte 0 is the sign; 5 is neither plus (0) nor minus (F).
    badSign.bytes[0] = 0x05;
    EXPECT_EQ(DecAdd(badSign, parse("1"), next), -1);
}

TEST(PackedDecimalTest, ImproperProductsFormatButOtherOperationsRefuseThem) {
    PackedDecimal third;
    PackedDecimal r;
    ASSERT_EQ(DecDiv(parse("1"), parse("3"), third, r, kDecMaxScale), 0);
    PackedDecimal product;
    // 3333333333333 * 15 = 49999999999995 fills the fourteen digits exactly, at scale 13 + 1 = 14.
    // The call succeeds although the scale is above the largest proper one, and the calculation
    // mask cuts the last digit.
    ASSERT_EQ(DecMul(third, parse("1.5"), product), 0);
    EXPECT_EQ(product.scale(), 14);
    EXPECT_EQ(format(product), "0.4999999999999");
    PackedDecimal next;
    // Even adding zero is refused: an improper product can be formatted but not calculated with.
    EXPECT_EQ(DecAdd(product, parse("0"), next), -1);
    EXPECT_EQ(DecMul(product, parse("1"), next), -1);

    // Fifteen fraction digits fit only with a zero first fraction digit.
    ASSERT_EQ(DecMul(parse("0.0000001"), parse("0.00000001"), product), 0);
    EXPECT_EQ(product.scale(), 15);
    EXPECT_EQ(format(product, "9.999999999999999"), "0.000000000000001");

    PackedDecimal fourThirds;
    ASSERT_EQ(DecDiv(parse("4"), parse("3"), fourThirds, r, kDecMaxScale), 0);
    // 13333333333333 * 15 = 199999999999995 needs fifteen digits, so this product fails outright
    // instead of becoming improper.
    EXPECT_EQ(DecMul(fourThirds, parse("1.5"), product), -1);
}

TEST(PackedDecimalTest, DivisionGivesTheRemainderAndTheRequestedFraction) {
    PackedDecimal q;
    PackedDecimal r;
    ASSERT_EQ(DecDiv(parse("10"), parse("3"), q, r, 2), 0);
    EXPECT_EQ(format(q), "3.33");
    EXPECT_EQ(format(r), "0.01");
    // The quotient is cut towards zero and the remainder takes the dividend's sign: -10 = 3 * -3 +
    // -1.
    ASSERT_EQ(DecDiv(parse("-10"), parse("3"), q, r, 0), 0);
    EXPECT_EQ(format(q), "-3.0");
    EXPECT_EQ(format(r), "-1.0");
    // The result may be one of the operands.
    PackedDecimal a = parse("9");
    ASSERT_EQ(DecDiv(a, parse("4"), a, r, 13), 0);
    EXPECT_EQ(format(a), "2.25");
}

TEST(PackedDecimalTest, ParseReadsFromTheRightAndRefusesMalformedNumbers) {
    struct Parse {
        const char* text;
        const char* shown;  // nullptr: refused
    };
    const Parse cases[] = {
        {"1,234.5", "1234.5"},
        {"5-", "-5.0"},
        {"+7", "7.0"},
        {"", "0.0"},
        {"12345678901234", "12345678901234.0"},
        {"0.1234567890123", "0.1234567890123"},
        {"1.2.3", nullptr},
        {"0.12345678901234", nullptr},
        {"123456789012345", nullptr},
        {"--5", nullptr},
    };
    for (const Parse& c : cases) {
        SCOPED_TRACE(c.text);
        PackedDecimal v;
        // Filled with junk so that a parse leaving old bytes behind shows up, both on success and
        // on refusal.
        v.bytes.fill(0x77);
        const int rc = DecParse(c.text, v);
        if (c.shown == nullptr) {
            EXPECT_EQ(rc, -1);
            EXPECT_EQ(v.bytes, PackedDecimal{}.bytes);
        } else {
            ASSERT_EQ(rc, 0);
            EXPECT_EQ(format(v), c.shown);
        }
    }
}

TEST(PackedDecimalTest, EditMasksSuppressZerosPlaceTheSignAndCut) {
    struct Mask {
        const char* value;
        const char* mask;
        const char* shown;
    };
    const Mask cases[] = {
        {"6", kDecCalcMask, "6.0"},
        {"-2.5", kDecCalcMask, "-2.5"},
        {"0.125", kDecCalcMask, "0.125"},
        {"-12345678901234", kDecCalcMask, "-12345678901234.0"},
        {"1234567", "zz,zzz,zz9", "1,234,567"},
        {"1234", "zz,zzz,zz9", "1,234"},
        {"-1234", "zz,zzz,zz9", "-1,234"},
        {"5", "99999", "00005"},
        {"-5", "99999", "-0005"},
        {"123456", "zz9", "456"},
        {"1.987", "z9.99", "1.98"},
        {"0.05", "zz.zz", ".05"},
        {"3.1", "zz9.9zz", "3.1"},
        {"0", "zzz", ""},
    };
    // A 9 forces a digit and a z blanks a needless zero, on either side of the point. A minus
    // takes the place of a leading zero ("-0005"). Digits beyond the mask are dropped without an
    // error, high ones too: 123456 through "zz9" gives "456", and 1.987 is cut to 1.98, not
    // rounded.
    for (const Mask& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " through " + c.mask);
        EXPECT_EQ(format(parse(c.value), c.mask), c.shown);
    }

    char small[4];
    // Five digits and the terminator need six bytes; with four the call fails and leaves an empty
    // string, not a shortened number.
    EXPECT_EQ(DecFormat(parse("12345"), "99999", small, sizeof small), -1);
    EXPECT_STREQ(small, "");
    PackedDecimal error;
    DecSetError(error);
    char out[kDecTextSize];
    EXPECT_EQ(DecFormat(error, kDecCalcMask, out, sizeof out), -1);
}

}  // namespace
