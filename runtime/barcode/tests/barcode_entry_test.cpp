// The barcode entry: argument and option checks, scaling, page and pen handling, and the text
// handed back to callers.
#include <gtest/gtest.h>

#include <barcode/barcode.h>

#include "support/test_job.h"

namespace rpt::barcode {
namespace {

using page_testing::TestJob;

struct RefusalCase {
    const char* name;
    std::int32_t x, y, height;
    const char* options;
    std::int32_t gap, type, checkDigit, rotation;
    const char* data;
    // False passes a null pointer for the text output.
    bool withOut;
    int expected;
};

// Each row breaks one argument rule and keeps the rest acceptable. The last one shows that a type
// that draws nothing still needs a text output, and the PDF417 row that a two-dimensional type
// still needs a height.
const RefusalCase kRefusals[] = {
    {"NegativeY", 0, -1, 1000, "", 0, kEan13, 0, 0, "490123456789", true, kBarcodeBadArgument},
    {"NegativeX", -1, 0, 1000, "", 0, kEan13, 0, 0, "490123456789", true, kBarcodeBadArgument},
    {"TypeZero", 0, 0, 1000, "", 0, 0, 0, 0, "1", true, kBarcodeBadArgument},
    {"TypeFifteen", 0, 0, 1000, "", 0, 15, 0, 0, "1", true, kBarcodeBadArgument},
    {"HeightZero", 0, 0, 0, "", 0, kEan13, 0, 0, "490123456789", true, kBarcodeBadArgument},
    {"HeightZeroPdf417", 0, 0, 0, "", 0, kPdf417, 0, 0, "abc", true, kBarcodeBadArgument},
    {"RotationFour", 0, 0, 1000, "", 0, kEan13, 0, 4, "490123456789", true, kBarcodeBadArgument},
    {"RotationNegative", 0, 0, 1000, "", 0, kEan13, 0, -1, "490123456789", true, kBarcodeBadArgument},
    {"Code39CheckTwo", 0, 0, 1000, "", 0, kCode39, 2, 0, "A", true, kBarcodeBadArgument},
    {"Nw7NegativeGap", 0, 0, 1000, "", -1, kNw7, 0, 0, "A1B", true, kBarcodeBadArgument},
    {"Code39NegativeGap", 0, 0, 1000, "", -1, kCode39, 0, 0, "A", true, kBarcodeBadArgument},
    {"Code128CheckTwo", 0, 0, 1000, "", 0, kCode128, 2, 0, "104", true, kBarcodeBadArgument},
    {"NullData", 0, 0, 1000, "", 0, kEan13, 0, 0, nullptr, true, kBarcodeBadArgument},
    {"NullOutLinear", 0, 0, 1000, "", 0, kNoSymbology, 0, 0, "1", false, kBarcodeBadArgument},
};

class EntryRefusal : public ::testing::TestWithParam<RefusalCase> {};

// The preset "kept" and -7 reveal any write to the outputs. A refused argument must leave even the
// width alone, unlike an error found later by the drawer, which sets it to 0.
TEST_P(EntryRefusal, RefusesBeforeTouchingPageOrPen) {
    const RefusalCase& c = GetParam();
    TestJob job;
    std::string out = "kept";
    std::int32_t width = -7;
    int result = zevDrawBarcode(&job.ctx, c.x, c.y, c.height, c.options, c.gap, c.type, c.checkDigit, c.rotation,
                                c.data, c.withOut ? &out : nullptr, &width, 1);
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(job.pageStarts, 0);
    EXPECT_EQ(job.penSelects, 0);
    EXPECT_TRUE(job.canvas.rects.empty());
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(width, -7);
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Arguments, EntryRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BarcodeEntry, NullJobAndAcceptedEdges) {
    std::string out;
    EXPECT_EQ(zevDrawBarcode(nullptr, 0, 0, 1000, "", 0, kEan13, 0, 0, "490123456789", &out, nullptr, 1), kBarcodeNoJob);

    TestJob job;
    // Position 0 is on the page; check flags other than 0 and 1 matter only to Code39, NW7, Code128.
    EXPECT_EQ(zevDrawBarcode(&job.ctx, 0, 0, 1000, "", 0, kEan13, 5, 0, "490123456789", &out, nullptr, 1), 190);
    // The customer barcode takes its height from the options: height 0 is fine. Its 67 bars at a
    // 1.2 mm pitch are 79.8 mm long: 452 units at 144 dpi.
    EXPECT_EQ(zevDrawBarcode(&job.ctx, 0, 0, 0, "360,120,60,60", 0, kCustomer, 0, 0, "1234567", &out, nullptr, 1),
              452);
}

TEST(BarcodeEntry, TwoDimensionalTypesReachTheirDrawers) {
    // They hand back no text and may go without an output; each leaves rectangles or a picture.
    for (int type : {kQr, kMicroQr, kPdf417, kMicroPdf417}) {
        SCOPED_TRACE(type);
        TestJob job;
        // Only a non-negative result is required here, as the size depends on the symbol chosen
        // for the data.
        EXPECT_GE(zevDrawBarcode(&job.ctx, 0, 0, 1000, "", 0, type, 0, 0, "abc", nullptr, nullptr, 1), 0);
        EXPECT_TRUE(!job.canvas.rects.empty() || job.canvas.pictures > 0);
        EXPECT_EQ(job.penRestores, 1);
    }
}

// Empty data is a success without effect, whereas null data is refused as a bad argument. Neither
// the page nor the outputs are touched.
TEST(BarcodeEntry, EmptyDataDoesNothing) {
    TestJob job;
    std::string out = "kept";
    std::int32_t width = -7;
    EXPECT_EQ(zevDrawBarcode(&job.ctx, 0, 0, 1000, "", 0, kEan13, 0, 0, "", &out, &width, 1), 0);
    EXPECT_EQ(job.pageStarts, 0);
    EXPECT_EQ(job.penSelects, 0);
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(width, -7);

    std::string text = "stale";
    // The caller's variant clears its text even when nothing is drawn, so an old value cannot be
    // taken for a result.
    EXPECT_EQ(drawBarcodeForCaller(&job.ctx, 0, 0, 1000, "", 0, kEan13, 0, 0, "", text), 0);
    EXPECT_EQ(text, "");
}

// The rows sit on both sides of each limit. For QR the fields run to 3, 40 and 8. For Micro QR a
// first field of 2 passes with a second field of 4 but not with 2 or 3, and the third field takes
// 8 although 4 is refused. For PDF417 the third field may be 0 or 3 to 90, and the fourth starts
// at 10, yet empty options pass.
TEST(BarcodeEntry, OptionRangesPerType) {
    struct Case {
        int type;
        const char* options;
        bool accepted;
    };
    const Case cases[] = {
        {kQr, "3,40,8", true},        {kQr, "4,0,0", false},       {kQr, "0,41,0", false},
        {kQr, "0,0,9", false},        {kQr, "-1", false},          {kMicroQr, "2,4,3", true},
        {kMicroQr, "1,3,8", true},    {kMicroQr, "2,2,0", false},  {kMicroQr, "2,3,0", false},
        {kMicroQr, "0,5,0", false},   {kMicroQr, "0,0,4", false},  {kPdf417, "9,30,90,1000", true},
        {kPdf417, "0,0,0,10", true},  {kPdf417, "0,0,2,10", false}, {kPdf417, "0,0,91,10", false},
        {kPdf417, "10,0,0,10", false}, {kPdf417, "0,31,0,10", false}, {kPdf417, "0,0,0,9", false},
        {kPdf417, "", true},          {kMicroPdf417, "34,1000", true}, {kMicroPdf417, "35,10", false},
        {kMicroPdf417, "0,1001", false},
        // Linear widths are not range-checked.
        {kEan13, "-5,99999999", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.options);
        TestJob job;
        std::string out;
        // EAN-13 needs twelve digits here; the short data serves the other types, so that the
        // options decide the outcome.
        const char* data = c.type == kEan13 ? "490123456789" : "12";
        int result = zevDrawBarcode(&job.ctx, 0, 0, 1000, c.options, 0, c.type, 0, 0, data, &out, nullptr, 1);
        // A refused option ends the call after the page is opened and before the pen is selected.
        EXPECT_EQ(job.pageStarts, 1);
        // Accepted rows check the pen and not the result, since the test is about the options and
        // not about whether the data fits the requested symbol.
        if (c.accepted) {
            EXPECT_EQ(job.penSelects, 1);
            EXPECT_EQ(job.penRestores, 1);
        } else {
            EXPECT_EQ(result, kBarcodeBadArgument);
            EXPECT_EQ(job.penSelects, 0);
        }
    }
}

// The page's own error code must come back unchanged, and the call must end before the pen is
// selected, so there is nothing to restore.
TEST(BarcodeEntry, PageStartFailurePassesThrough) {
    TestJob job;
    job.pageStartResult = -32;
    std::string out;
    EXPECT_EQ(zevDrawBarcode(&job.ctx, 0, 0, 1000, "", 0, kEan13, 0, 0, "490123456789", &out, nullptr, 1), -32);
    EXPECT_EQ(job.penSelects, 0);
    EXPECT_TRUE(job.canvas.rects.empty());
}

TEST(BarcodeEntry, MeasureOnlyAtOwnScale) {
    TestJob job;
    std::string out;
    std::int32_t width = 0;
    // 95 modules of 0.44 mm at 300 dpi: 5 units each.
    EXPECT_EQ(zevDrawBarcode(&job.ctx, 1000, 2000, 1000, "", 0, kEan13, 0, 0, "490123456789", &out, &width, 0), 475);
    EXPECT_EQ(width, 2280);
    EXPECT_EQ(out, "4901234567894");
    EXPECT_TRUE(job.canvas.rects.empty());
}

// The label and section offsets are added and the origin is subtracted, which is why -50 moves the
// symbol to the right. The sums, 71.7 and 133.4 units, are cut off and not rounded.
TEST(BarcodeEntry, PlacesThroughLabelSectionAndOrigin) {
    TestJob job;
    job.ctx.labelOffsetX = 100;
    job.ctx.offsetY = 200;
    job.ctx.originX = -50;
    std::string out;
    // The height of 988 is in 0.01 mm: 988 * 144 / 2540 gives 56 units. The first bar is one
    // module, 2 units, wide.
    ASSERT_EQ(zevDrawBarcode(&job.ctx, 1000, 2000, 988, "", 0, kEan13, 0, 0, "490123456789", &out, nullptr, 1), 190);
    // x: (567 + 100 twips + 50) * 144 / 1440 = 71; y: (1134 + 200) * 144 / 1440 = 133.
    EXPECT_EQ(job.canvas.rects.front(), (page_testing::Rect{71, 133, 2, 56}));
}

TEST(BarcodeEntry, DrawerErrorRestoresPenAndZeroesWidth) {
    TestJob job;
    std::string out = "kept";
    std::int32_t width = -7;
    // The length is right and the last character is wrong, so the refusal comes from the drawer,
    // after the pen has been selected. It must still restore the pen.
    EXPECT_EQ(zevDrawBarcode(&job.ctx, 0, 0, 1000, "", 0, kEan13, 0, 0, "49012345678X", &out, &width, 1),
              kBarcodeBadCharacter);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(job.penSelects, 1);
    EXPECT_EQ(job.penRestores, 1);
    EXPECT_EQ(out, "kept");
    EXPECT_TRUE(job.canvas.rects.empty());

    std::string text = "stale";
    // The text output of the inner call stays as it was on an error; the caller's variant must
    // hand back an empty string.
    EXPECT_EQ(drawBarcodeForCaller(&job.ctx, 0, 0, 1000, "", 0, kEan13, 0, 0, "49012345678X", text),
              kBarcodeBadCharacter);
    EXPECT_EQ(text, "");
}

// These types pass the argument checks and go through the page and pen steps like the others, but
// end with length and width 0.
TEST(BarcodeEntry, TypesWithoutSymbologyOpenPageAndDrawNothing) {
    for (int type : {kCheckOnly, kNoSymbology}) {
        TestJob job;
        std::string out = "kept";
        std::int32_t width = -7;
        EXPECT_EQ(zevDrawBarcode(&job.ctx, 0, 0, 1000, "", 0, type, 0, 0, "1234567", &out, &width, 1), 0);
        EXPECT_EQ(width, 0);
        EXPECT_EQ(job.pageStarts, 1);
        EXPECT_EQ(job.penRestores, 1);
        EXPECT_TRUE(job.canvas.rects.empty());
    }
}

TEST(BarcodeEntry, CallerGetsZeroAndTextCutToItsBuffer) {
    TestJob job;
    std::string text;
    // Success is reported as 0 here, where zevDrawBarcode would return the length of 190.
    EXPECT_EQ(drawBarcodeForCaller(&job.ctx, 0, 0, 1000, "", 0, kEan13, 0, 0, "490123456789", text), 0);
    EXPECT_EQ(text, "4901234567894");

    // The customer barcode hands back the converted address, which may be long.
    std::string data = "1234567";
    // The data grows to 7 + 400 = 407 bytes, long enough for the converted address to exceed the
    // caller's limit.
    for (int i = 0; i < 200; ++i) data += "1-";
    EXPECT_EQ(drawBarcodeForCaller(&job.ctx, 0, 0, 1000, "300,100,60,60", 0, kCustomer, 0, 0, data.c_str(), text), 0);
    EXPECT_EQ(text.size(), kCallerTextLimit);
    EXPECT_EQ(text.substr(0, 6), "1-1-1-");
}

// Fields count from 1. A missing, empty or non-numeric field gives 0, as do field number 0 and
// null text. Digits are read up to the first other character, so " 12abc" gives 12, and values
// beyond 32 bits stop at the nearest limit.
TEST(PickUpNum, Fields) {
    struct Case {
        const char* text;
        int n;
        std::int32_t expected;
    };
    // The literal with the double-byte character is split because a hexadecimal escape would
    // otherwise take in the digit after it. That character is skipped, leaving the value 2.
    const Case cases[] = {
        {"10,20,30", 1, 10},   {"10,20,30", 3, 30},     {"1,2", 3, 0},       {"1,,3", 2, 0},
        {"1,,3", 3, 3},        {"\x82\x50" "2", 1, 2},  {" 12abc", 1, 12},   {"abc", 1, 0},
        {"-5,7", 1, -5},       {"+7", 1, 7},            {"", 1, 0},          {nullptr, 1, 0},
        {"5", 0, 0},           {"99999999999", 1, INT32_MAX}, {"-99999999999", 1, INT32_MIN},
        // A comma that is the second byte of a double-byte character does not separate fields.
        {"\x81,4,5", 2, 5},   {"7,\x81", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_EQ(pickUpNum_B(c.text, c.n), c.expected);
    }
}

// On refusal, and for types or flags that produce no text, the output must keep its old value. The
// length code is also returned for data that is too short, such as eleven digits for EAN-13.
TEST(CheckBarcodeCharacter, CompletesOrRefuses) {
    struct Case {
        int type, checkDigit;
        const char* data;
        int expected;
        const char* out;   // "kept" when out must not be written
    };
    // For Code128 the output is the check value alone: 104 + 1 * 33 + 2 * 34 + 3 * 35 = 310, and
    // 310 modulo 103 is 1. For UPC, "1234567" gives 3 * (1 + 3 + 5 + 7) + 2 + 4 + 6 = 60, so its
    // check digit is 0. A customer code without an address writes an empty string, which differs
    // from "kept".
    const Case cases[] = {
        {kEan13, 0, "490123456789", 0, "4901234567894"},
        {kEan13, 0, "4901234567890", 0, "4901234567890"},   // a given check digit is not verified
        {kEan13, 0, "49012345678", kBarcodeTooLong, "kept"},
        {kEan13, 0, "49012345678X", kBarcodeBadCharacter, "kept"},
        {kEan8, 0, "9638507", 0, "96385074"},
        {kEan8, 0, "963850", kBarcodeTooLong, "kept"},
        {kCode39, 1, "A1", 0, "*A1B*"},
        {kCode39, 0, "A*", kBarcodeBadCharacter, "kept"},
        {kCode39, 0, "a", kBarcodeBadCharacter, "kept"},
        {kNw7, 1, "A12B", 0, "A12:B"},
        {kNw7, 0, "A1E", kBarcodeBadCharacter, "kept"},
        {kItf, 0, "123", 0, "1236"},
        {kItf, 1, "1234", 0, "1234"},
        {kCheckOnly, 0, "9638507", 0, "96385074"},
        {kCheckOnly, 0, "96385074", 0, "96385074"},
        {kCheckOnly, 0, "963850745", kBarcodeTooLong, "kept"},
        {kCode128, 1, "104,33,34,35", 0, "1"},
        {kCode128, 0, "104,33,34,35", 0, "kept"},
        {kCode128, 0, "104,106", kBarcodeBadCharacter, "kept"},
        {kUpc, 0, "03600029145", 0, "036000291452"},
        {kUpc, 0, "0123456", 0, "01234565"},
        {kUpc, 0, "1234567", 0, "12345670"},
        {kUpc, 0, "123456789", kBarcodeTooLong, "kept"},
        {kCustomer, 0, "263-0023", 0, ""},
        {kCustomer, 0, "263002", kBarcodeTooLong, "kept"},
        {kCustomer, 0, "\x81\xa7" "2630023", -1, "kept"},
        {kQr, 0, "anything", 0, "kept"},
        {kNoSymbology, 0, "x", 0, "kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.data);
        std::string out = "kept";
        EXPECT_EQ(checkBarcodeCharacter(c.type, c.checkDigit, c.data, &out), c.expected);
        EXPECT_EQ(out, c.out);
    }
    // Start value plus 99 more makes 100 values, the longest list accepted; one more is refused.
    // The null output shows that the check can run without returning text.
    std::string values = "104";
    for (int i = 0; i < 99; ++i) values += ",1";
    EXPECT_EQ(checkBarcodeCharacter(kCode128, 0, values.c_str(), nullptr), 0);
    EXPECT_EQ(checkBarcodeCharacter(kCode128, 0, (values + ",1").c_str(), nullptr), kBarcodeTooLong);
    EXPECT_EQ(checkBarcodeCharacter(kEan13, 0, nullptr, nullptr), kBarcodeBadArgument);
}

}  // namespace
}  // namespace rpt::barcode
