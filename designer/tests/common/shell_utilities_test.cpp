// The shell utilities: unit conversions, window placement on injected screens, key filters, number
// texts and colour texts.
#include <gtest/gtest.h>

#include <limits>

#include "designer/core/common/change_guard.h"
#include "designer/core/common/key_filters.h"
#include "designer/core/common/numbers.h"
#include "designer/core/common/placement.h"
#include "designer/core/common/units.h"

using namespace rpt::designer;

// Feeds tables of values to free functions that keep no state and need no window, and compares
// each result exactly or as a double. Screen sizes and key codes are passed in as arguments, so
// nothing depends on the machine. Rounding differs between the functions (truncation, half to
// even, decimal half up), and the tables pin down which one each uses. The last test covers the
// one object with state, a guard whose nested scopes mute handlers.
TEST(UnitConversions, TableOfVectors) {
    // Inches are cut to hundredths towards zero: 1439 × 100 / 1440 = 99.93 gives 0.99, and the
    // negative gives -0.99.
    struct { std::int32_t in; double inch; } inches[] = {{1439, 0.99}, {-1439, -0.99}, {144, 0.1}, {1440, 1.0}, {0, 0.0}};
    for (const auto& c : inches) EXPECT_DOUBLE_EQ(TwipsToInch(c.in), c.inch) << c.in;
    // Millimetres are rounded instead: 720 twips are 12.7 mm and give 13.
    struct { std::int32_t in, out; } mm[] = {{1440, 25}, {2835, 50}, {720, 13}, {-720, -13}, {0, 0}};
    for (const auto& c : mm) EXPECT_EQ(TwipsToMm(c.in), c.out) << c.in;
    // Halves go to the even neighbour: 63.5 -> 64, 190.5 -> 190.
    struct { std::int32_t in, out; } tenth[] = {{360, 64}, {1080, 190}, {1440, 254}, {-360, -64}};
    for (const auto& c : tenth) EXPECT_EQ(TwipsToTenthMm(c.in), c.out) << c.in;
    // The result is a double but holds whole twips: 100 × 1440 / 2540 = 56.7 gives 57, and 1 gives
    // 0.57, rounded to 1.
    struct { std::int32_t in; double out; } back[] = {{2540, 1440}, {100, 57}, {1, 1}, {-2540, -1440}};
    for (const auto& c : back) EXPECT_DOUBLE_EQ(HundredthMmToTwips(c.in), c.out) << c.in;
}

TEST(UnitConversions, ProductsBeyond32BitsStayExact) {
    // Multiplying this by 100 or 254 overflows 32 bits, so the product has to be formed in a wider
    // type before the division.
    constexpr std::int32_t big = std::numeric_limits<std::int32_t>::max();
    // 2147483647 × 100 / 1440 = 149130808 (truncated), / 100.
    EXPECT_DOUBLE_EQ(TwipsToInch(big), 1491308.08);
    // The minimum lies one further from zero, but 149130808.9 is truncated to the same hundredths.
    EXPECT_DOUBLE_EQ(TwipsToInch(std::numeric_limits<std::int32_t>::min()), -1491308.08);
    // 2147483647 × 254 / 1440 = 378792254.4; the minimum gives -378792254.58.
    EXPECT_EQ(TwipsToTenthMm(big), 378792254);
    EXPECT_EQ(TwipsToTenthMm(std::numeric_limits<std::int32_t>::min()), -378792255);
}

TEST(Placement, CentresAndKeepsWindowsOnInjectedScreens) {
    const ScreenMetrics screen{19200, 14400, 15, 15};  // 1280 × 960 pixels
    // Half the space left over goes on each side: (19200 - 4800) / 2 = 7200 and (14400 - 2400) / 2
    // = 6000. For the larger window below, -800 is 19200 - 20000, where plain centring would give
    // -400.
    EXPECT_EQ(CenterForm({0, 0, 4800, 2400}, screen), (WindowRect{7200, 6000, 4800, 2400}));
    // A window larger than the screen sticks to the far edges.
    EXPECT_EQ(CenterForm({0, 0, 20000, 15000}, screen), (WindowRect{-800, -600, 20000, 15000}));

    // The dialog's centre is put on the owner's, then pulled back onto the screen. In the second
    // row 17000 + 3000 - 2000 = 18000 would end at 22000, so the left edge becomes 19200 - 4000 =
    // 15200.
    struct Case {
        const char* what;
        WindowRect owner, dialog, expected;
    } cases[] = {
        {"centred over the owner", {3000, 3000, 6000, 4000}, {0, 0, 2000, 1000}, {5000, 4500, 2000, 1000}},
        {"owner far right: right edge on the screen's", {17000, 3000, 6000, 4000}, {0, 0, 4000, 1000},
         {15200, 4500, 4000, 1000}},
        {"owner off the left: left edge at 0", {-5000, 3000, 2000, 4000}, {0, 0, 4000, 1000}, {0, 4500, 4000, 1000}},
        {"owner below the screen: bottom on the screen's", {3000, 14000, 6000, 4000}, {0, 0, 2000, 1000},
         {5000, 13400, 2000, 1000}},
    };
    for (const Case& c : cases) EXPECT_EQ(CenterFormOnOwner(c.owner, c.dialog, screen), c.expected) << c.what;

    // Bottom 10 pixels above the screen's edge: it moves up to leave 25 pixels.
    const WindowRect low{1000, 14400 - 150 - 3000, 3000, 3000};
    // The margin is 25 pixels × 15 twips = 375.
    EXPECT_EQ(KeepFormOnScreen(low, screen), (WindowRect{1000, 14400 - 375 - 3000, 3000, 3000}));
    // Both axes are corrected in one call: 19200 - 3000 = 16200 on the right, and the negative top
    // becomes 0.
    EXPECT_EQ(KeepFormOnScreen({18000, -50, 3000, 3000}, screen), (WindowRect{16200, 0, 3000, 3000}));
    EXPECT_EQ(KeepFormOnScreen({-100, 100, 3000, 3000}, screen), (WindowRect{0, 100, 3000, 3000}));
    // Another pixel size moves the bottom margin with it.
    const ScreenMetrics coarse{19200, 14400, 20, 20};
    // At 20 twips a pixel the same 25 pixels are 500 twips.
    EXPECT_EQ(KeepFormOnScreen({0, 14000, 1000, 1000}, coarse).top, 14400 - 500 - 1000);
}

TEST(KeyFilters, NumericKeys) {
    const QString ten = QStringLiteral("1234567890");
    // The text already has the 10 characters allowed, so a digit is refused while Backspace still
    // passes.
    EXPECT_FALSE(IsNumericKey(ten, '5', 10));
    EXPECT_TRUE(IsNumericKey(ten, 8, 10));
    // The codes of Ctrl+C, Ctrl+V and Ctrl+X.
    for (std::int16_t control : {std::int16_t(3), std::int16_t(22), std::int16_t(24)}) EXPECT_TRUE(IsNumericKey(ten, control, 10));
    // Sign and point pass although the text has both already: the filter judges the key, not the
    // number that would result.
    for (std::int16_t key : {std::int16_t('0'), std::int16_t('9'), std::int16_t('-'), std::int16_t('.')}) EXPECT_TRUE(IsNumericKey(QStringLiteral("-1.5"), key, 10)) << key;
    for (std::int16_t key : {std::int16_t('a'), std::int16_t(' '), std::int16_t('+'), std::int16_t(','), std::int16_t(-32000)}) EXPECT_FALSE(IsNumericKey(QString(), key, 10)) << key;
}

// Keys are signed 16-bit codes, so a double-byte character arrives negative, as -32000 does here.
// The key is passed by reference and set to 0 when refused. A double-byte key needs two free
// bytes: 9 + 2 exceeds 10, while 8 + 2 just fits.
TEST(KeyFilters, LimitKeyLengthCountsCp932Bytes) {
    struct Case {
        const char* what;
        QString text;
        std::int32_t limit;
        std::int16_t key, expected;
    } cases[] = {
        {"10 bytes, letter refused", QStringLiteral("abcdefghij"), 10, 'k', 0},
        {"10 bytes, Backspace passes", QStringLiteral("abcdefghij"), 10, 8, 8},
        {"9 bytes, letter passes", QStringLiteral("abcdefghi"), 10, 'k', 'k'},
        {"9 bytes, double-byte refused", QStringLiteral("abcdefghi"), 10, -32000, 0},
        {"8 bytes, double-byte passes", QStringLiteral("あいうえ"), 10, -32000, -32000},
        {"10 bytes of kana, letter refused", QStringLiteral("あいうえお"), 10, 'x', 0},
        {"half-width kana count 1", QStringLiteral("ｱｲｳｴｵｶｷｸｹ"), 10, 'x', 'x'},
        {"limit 0: no limit", QStringLiteral("abcdefghijklmnop"), 0, 'x', 'x'},
    };
    for (const Case& c : cases) {
        std::int16_t key = c.key;
        LimitKeyLength(c.text, c.limit, key);
        EXPECT_EQ(key, c.expected) << c.what;
    }
}

TEST(Numbers, ValReadsTheLeadingNumber) {
    // Reading stops at the first character that does not continue a number, so 1.2.3 gives 1.2. D
    // works as an exponent letter like e, an exponent without digits is dropped, and a value too
    // large for a double gives 0, not infinity.
    struct { const char* text; double value; } cases[] = {
        {"12.5", 12.5}, {"  -3abc", -3}, {"\t7", 7}, {"abc", 0}, {"", 0}, {".5", 0.5}, {"1.2.3", 1.2},
        {"1e3", 1000}, {"1D2", 100}, {"2e", 2}, {"2e+", 2}, {"+4", 4}, {"-", 0}, {"99999999999", 99999999999.0},
        {"1e999", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(Numbers, RoundingTiesToEven) {
    struct { double in; std::int32_t out; } cases[] = {{12.5, 12}, {13.5, 14}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {2.4999, 2}};
    for (const auto& c : cases) EXPECT_EQ(roundHalfEven(c.in), c.out) << c.in;
    // The tie goes to the even neighbour 2147483648, one above the 32-bit maximum, so there is no
    // value to return.
    EXPECT_FALSE(roundHalfEven(2147483647.5));  // rounds to 2^31
    EXPECT_FALSE(roundHalfEven(std::numeric_limits<double>::quiet_NaN()));
    // The Or form returns the given fallback where the plain one has no result.
    EXPECT_EQ(roundHalfEvenOr(1e12, 10000), 10000);
}

TEST(Numbers, FormatPatterns) {
    // A 0 forces a digit and a # shows one only if needed, but the point always stays, hence 50.
    // with a bare point. Halves go away from zero on the decimal value: 2.675 gives 2.68 although
    // the stored double is slightly below it. A value that rounds to zero loses its minus sign,
    // and letters such as mm are copied.
    struct { double value; const char* pattern; const char* text; } cases[] = {
        {50, "##0.#", "50."},          {50.25, "##0.#", "50.3"},     {0.04, "##0.#", "0."},
        {0.05, "##0.#", "0.1"},         {12.345, "##0.##", "12.35"},  {12.344, "##0.##", "12.34"},
        {2.675, "0.00", "2.68"},        {-2.675, "0.00", "-2.68"},    {0.96, "0.0", "1.0"},
        {9.99, "##0.0", "10.0"},        {999.96, "##0.0", "1000.0"},  {25, "##0.00mm", "25.00mm"},
        {1.5, "#0.0#", "1.5"},          {1.505, "#0.0#", "1.51"},     {0, "##0.#", "0."},
        {-0.04, "0.0", "0.0"},          {1234567, "##0", "1234567"},  {7, "###0.0", "7.0"},
        {0.001, "0.00", "0.00"},        {1e-9, "##0.##", "0."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.text))
            << c.value << " " << c.pattern;
}

TEST(Numbers, ShortestDecimalAndColourText) {
    // At most 15 significant digits are kept, which hides binary noise: 0.05 × 3 is stored as
    // 0.15000000000000002 and prints as 0.15.
    struct { double value; const char* text; } cases[] = {
        {0.1, "0.1"}, {12, "12"}, {10.5, "10.5"}, {-3.25, "-3.25"}, {0.05 * 3, "0.15"}, {1e20, "1E+20"},
        {600, "600"}, {0, "0"}, {1.0 / 3, "0.333333333333333"}, {123456789012345678.0, "1.23456789012346E+17"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortestDecimal(c.value), QString::fromLatin1(c.text)) << c.value;
    EXPECT_EQ(ColorText(255), QStringLiteral("&H000000FF&"));
    EXPECT_EQ(ColorText(0xFFFFFF), QStringLiteral("&H00FFFFFF&"));
    EXPECT_EQ(ColorText(0), QStringLiteral("&H00000000&"));
    // The top bit is set here, so the value must be handled as 32 unsigned bits to print its eight
    // digits.
    EXPECT_EQ(ColorText(0x8000000C), QStringLiteral("&H8000000C&"));
}

TEST(ChangeGuard, ProgrammaticChangesSkipUserHandlers) {
    ChangeGuard guard;
    int userRuns = 0;
    auto handler = [&] {
        if (guard.userChange()) ++userRuns;
    };
    handler();
    {
        auto outer = guard.programmatic();
        handler();
        {
            auto inner = guard.programmatic();
            handler();
        }
        // Ending the inner scope must not lift the outer one, which a plain flag cleared by each
        // scope would do.
        handler();  // still inside the outer scope
    }
    handler();
    // Only the first and the last of the five calls happen outside a programmatic scope.
    EXPECT_EQ(userRuns, 2);
}
