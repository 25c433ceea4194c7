// Display state, global settings and page settings pushed into a context and read back.
#include <cstring>

#include "objects_fixture.h"

using namespace rpt::engine;
using namespace rpt::engine::testing;
using namespace rpt::model;

namespace {

// Arbitrary handle numbers. The resolution test's callback tells them apart, answering 600 for the
// printer and 96 for anything else.
constexpr std::int32_t kScreenDc = 11;
constexpr std::int32_t kPrinterDc = 77;

// Passes fixed window sizes and colours and leaves open what the tests vary. A dpi of 0 makes the
// call ask the device for its resolution.
int putVb(std::int32_t h, int kind, std::int32_t dc, std::int32_t dc2, int dpi, int zoom, int originX, int originY,
          int printMode = 0) {
    return zevPutVbInfo(h, kind, 5, dc, dc2, dpi, zoom, 1, 800, 600, originX, originY, 0, 0, 800, 600, 1, 0xC0C0C0,
                        0xFFFFFF, 0, 1, 0, 0, printMode);
}

// The fixed numbers here come back in the expected list of PageSettingsRoundTripOnAPageForm, so a
// change to one needs the same change there.
int putFormInfo(std::int32_t h, int marginX, int marginY, const char* key = "P1", const char* text = "page text",
                int labelHeight = 3000, const char* query = "select 1") {
    return zevPutFormInfo(h, 9, 1, 11906, 16838, 11000, 16000, marginX, marginY, 14400, 14400, 2, 3, key, text, 1, 2,
                          5, 5000, labelHeight, 100, 200, query);
}

}  // namespace

// The origin is the window origin minus the margin scaled by the zoom: x = 1000 - 300 * 200 / 100
// = 400 and y = 500 - 200 * 200 / 100 = 100. On a section form the y margin is not subtracted, so
// y stays 500.
TEST_F(ObjectsTest, ViewOriginFollowsWindowOriginZoomAndMargins) {
    struct Case {
        const char* name;
        int version;
        int expectedX, expectedY;
    };
    // Zoom 200, window origin (1000, 500), margins (300, 200).
    const Case cases[] = {{"page form", 801, 400, 100}, {"section form: only the form's x margin", 901, 400, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The version decides between page form and section form, so it has to be set before the
        // settings are pushed.
        ASSERT_EQ(zevSetVersion(handle, c.version), 0);
        // The margins must be in place before the display state arrives, since putVb computes the
        // origin from them.
        ASSERT_EQ(putFormInfo(handle, 300, 200), 0);
        ASSERT_EQ(putVb(handle, 1, kScreenDc, 0, 96, 200, 1000, 500), 0);
        EXPECT_EQ(ctx->viewOriginX, c.expectedX);
        EXPECT_EQ(ctx->viewOriginY, c.expectedY);
        // Pushing the display state leaves the displacement at 0 for both kinds of form; it is the
        // page settings call below that sets it for a section.
        EXPECT_EQ(ctx->viewDisplacementX, 0);
        // The page settings computed afterwards give the same origin; a section is displaced by it.
        ASSERT_EQ(putFormInfo(handle, 300, 200), 0);
        EXPECT_EQ(ctx->viewOriginX, c.expectedX);
        EXPECT_EQ(ctx->viewOriginY, c.expectedY);
        EXPECT_EQ(ctx->viewDisplacementX, c.version == 901 ? c.expectedX : 0);
        EXPECT_EQ(ctx->viewDisplacementY, c.version == 901 ? c.expectedY : 0);
    }
}

// At zoom 100 the scale is 144000 divided by the resolution: 144000 / 96 = 1500 for the screen and
// 144000 / 600 = 240 for the printer.
TEST_F(ObjectsTest, DisplayDpiComesFromTheTargetDevice) {
    rpt::platform::services().devicePixelsPerInch = [](std::int32_t dc) { return dc == kPrinterDc ? 600 : 96; };
    ASSERT_EQ(putVb(handle, 1, kScreenDc, 12, 0, 100, 0, 0), 0);
    EXPECT_EQ(ctx->dpi, 96);
    EXPECT_EQ(ctx->scale, 1500);
    // Outside printing the first handle is the target and the second only the reference. When
    // printing, the second becomes the target, the first is kept as the canvas and the reference
    // is cleared.
    EXPECT_EQ(ctx->targetDc, kScreenDc);
    EXPECT_EQ(ctx->referenceDc, 12);

    // Set to the screen's value first, so that the 600 expected below must come from the printing
    // call.
    ctx->lineWidthDpi = 96;
    ASSERT_EQ(putVb(handle, 2, kScreenDc, kPrinterDc, 300, 100, 0, 0, 1), 0);  // printing: the argument is ignored
    EXPECT_EQ(ctx->dpi, 600);
    EXPECT_EQ(ctx->scale, 240);
    EXPECT_EQ(ctx->lineWidthDpi, 600);
    EXPECT_EQ(ctx->deviceScale, 240);
    EXPECT_EQ(ctx->targetDc, kPrinterDc);
    EXPECT_EQ(ctx->canvasDc, kScreenDc);
    EXPECT_EQ(ctx->referenceDc, 0);
    EXPECT_EQ(ctx->header.printMode, 1);
    EXPECT_EQ(ctx->fastPrint, 1);

    // A device that reports no resolution leaves the scales at 0 instead of dividing by it.
    rpt::platform::services().devicePixelsPerInch = [](std::int32_t) { return 0; };
    ASSERT_EQ(putVb(handle, 1, kScreenDc, 0, 0, 100, 0, 0), 0);
    EXPECT_EQ(ctx->scale, 0);
}

TEST_F(ObjectsTest, GlobalSettingsReachTheContextAndTheHeader) {
    // Eight characters longer than the 32 the header keeps, to show that the name is cut and still
    // terminated.
    const std::string longName(40, 'N');
    ASSERT_EQ(zevPutGlbInfo(handle, 1, 3, 4, 276, 3, 96, 12345, "/tmp/w.tfm", nullptr, longName.c_str(), "me",
                            "a form", "\x81\x41", ")", nullptr), 0);
    EXPECT_EQ(ctx->workFilePath, "/tmp/w.tfm");
    EXPECT_EQ(ctx->tempFilePath, "");  // null leaves it empty
    EXPECT_EQ(ctx->imageDir, "");
    EXPECT_EQ(ctx->renderCacheSwitch, 0);  // printing
    EXPECT_EQ(ctx->header.passwordDigest, 12345);
    EXPECT_EQ(ctx->gridAttachMode, 3);
    EXPECT_EQ(std::string(ctx->header.formName), longName.substr(0, 32));

    std::int32_t pages = 0, fonts = 0, pattern = 0, drawing = 0, color = 0, print = 0;
    char name[33], creator[33], description[257], start[193], end[65];
    ctx->fonts.resize(3);  // the context's table, not the file's count
    ASSERT_EQ(zevGetFileInfo(handle, &pages, &fonts, &pattern, &drawing, &color, &print, name, creator, description,
                             start, end), 0);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(fonts, 3);
    EXPECT_EQ(ctx->header.fontCount, 0);
    EXPECT_EQ(std::string(name), longName.substr(0, 32));
    EXPECT_STREQ(creator, "me");
    EXPECT_STREQ(description, "a form");
    // The two bytes must come back unchanged, although the first lies outside ASCII.
    EXPECT_STREQ(start, "\x81\x41");
    EXPECT_STREQ(end, ")");

    // Now the work file is null and the temporary file is given. The path left by the first call
    // has to be cleared, not kept.
    ASSERT_EQ(zevPutGlbInfo(handle, 0, 0, 0, 276, 1, 96, 0, nullptr, "/tmp/t", "", "", "", "", "", "/img"), 0);
    EXPECT_EQ(ctx->workFilePath, "");
    EXPECT_EQ(ctx->tempFilePath, "/tmp/t");
    EXPECT_EQ(ctx->imageDir, "/img");
    EXPECT_EQ(ctx->renderCacheSwitch, 1);
}

TEST_F(ObjectsTest, PageSettingsRoundTripOnAPageForm) {
    const std::string key(40, 'K');
    ASSERT_EQ(putFormInfo(handle, 300, 200, key.c_str(), std::string(40, 'T').c_str()), 0);
    char keyOut[33] = {};
    ASSERT_EQ(zevGetPageKey(handle, 1, keyOut), 0);
    EXPECT_EQ(std::string(keyOut), key.substr(0, 32));

    // Takes the integer outputs in parameter order. The page text stands between v[11] and v[12],
    // the query between v[18] and v[19]; the key is not among them and is read with zevGetPageKey.
    std::int32_t v[20] = {};
    char text[33], query[1025];
    ASSERT_EQ(zevGetFormInfo(handle, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10],
                             &v[11], text, &v[12], &v[13], &v[14], &v[15], &v[16], &v[17], &v[18], query, &v[19]), 0);
    EXPECT_EQ(std::vector<std::int32_t>(v, v + 20),
              std::vector<std::int32_t>({9, 1, 11906, 16838, 11000, 16000, 300, 200, 14400, 14400, 2, 3, 1, 2, 5,
                                         5000, 3000, 100, 200, 0}));
    EXPECT_EQ(std::string(text), std::string(32, 'T'));
    EXPECT_STREQ(query, "select 1");

    // With this slot current, both the setter and the getter have to refuse.
    ctx->currentSlot = 2;
    EXPECT_EQ(putFormInfo(handle, 0, 0), -1);
    EXPECT_EQ(zevGetFormInfo(handle, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10],
                             &v[11], text, &v[12], &v[13], &v[14], &v[15], &v[16], &v[17], &v[18], query, &v[19]), -1);
    ctx->currentSlot = 0;
}

// On a section form the paper sizes and margins belong to the whole form and go into the header.
// The page's own block takes only the height, and the label columns and the page text are dropped.
TEST_F(ObjectsTest, SectionFormKeepsPageSettingsInTheHeader) {
    ASSERT_EQ(zevSetVersion(handle, 901), 0);
    ASSERT_EQ(putFormInfo(handle, 300, 200, "S1", "ignored", 4321, "ignored too"), 0);
    EXPECT_EQ(ctx->header.pageSettings[kSetDrawMarginX], 300);
    const FormInfo& info = page().block.info;
    EXPECT_EQ(info.labelHeight, 4321);
    EXPECT_EQ(info.labelColumns, 0);
    EXPECT_EQ(info.settings[kSetDrawMarginX], 0);
    EXPECT_EQ(info.pageText[0], 0);

    std::int32_t v[20];
    // The fill value marks outputs that the getter does not write: v[12] still holds -5
    // afterwards, while v[19] has been set to 0. The two strings serve the same purpose.
    std::fill(std::begin(v), std::end(v), -5);
    char text[33] = "untouched", query[1025] = "untouched";
    ASSERT_EQ(zevGetFormInfo(handle, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10],
                             &v[11], text, &v[12], &v[13], &v[14], &v[15], &v[16], &v[17], &v[18], query, &v[19]), 0);
    EXPECT_EQ(v[2], 11906);
    EXPECT_EQ(v[6], 300);
    EXPECT_EQ(v[16], 4321);  // the section height
    EXPECT_EQ(v[12], -5);
    EXPECT_EQ(v[19], 0);
    EXPECT_STREQ(text, "untouched");
    EXPECT_STREQ(query, "untouched");
}

TEST_F(ObjectsTest, PageSettingsWithoutAPageTableMakeOneEntry) {
    ctx->pages.clear();
    // Brings the header's page count into line with the emptied table before the call.
    syncPageCount(*ctx);
    // Has to exist before the call below so that it catches the message.
    rpt::platform::MessageRecorder messages;
    // The missing table is reported to the user, yet the call succeeds, because it adds the entry
    // itself and stores the key there.
    ASSERT_EQ(putFormInfo(handle, 0, 0, "again"), 0);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "FormInfo Error");
    EXPECT_EQ(messages.messages()[0].caption, "TamberReport");
    ASSERT_EQ(ctx->pages.size(), 1u);
    EXPECT_EQ(ctx->header.pageCount, 1);
    EXPECT_STREQ(ctx->pages[0].key, "again");
    EXPECT_EQ(ctx->pages[0].length, 0);
}
