// A form made only through the engine's exports, saved by the engine and printed by the runtime
// library, which is loaded at run time: every object shows on the printed page.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/zev_formfile.h"
#include "objects_fixture.h"
#include "print_road.h"
#include "tool_check.h"

using namespace rpt::engine;
using namespace rpt::engine::testing;
using namespace rpt::model;

namespace {

// Runs a shell command and returns its standard output. If the command cannot be started the
// result is empty and no failure is recorded here, so the caller's check on the output has to
// catch it; a non-zero exit status is recorded as a failure naming the command.
std::string run(const std::string& command) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    EXPECT_EQ(::pclose(p), 0) << command;
    return out;
}

// A greyscale page rendered by pdftoppm (binary PGM).
struct GreyPage {
    int width = 0, height = 0;
    std::vector<u8> pixels;

    explicit GreyPage(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::string magic;
        int maxValue = 0;
        in >> magic >> width >> height >> maxValue;
        // Exactly one whitespace byte stands between the header and the pixels. Skipping
        // whitespace in general would also swallow leading pixels whose grey value happens to be a
        // whitespace code.
        in.get();
        pixels.resize(static_cast<std::size_t>(width) * height);
        in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
        // A wrong magic number or a short read leaves no pixels, while width and height keep what
        // the header gave.
        if (magic != "P5" || !in) pixels.clear();
    }
    // Darkest pixel within two pixels of (x, y).
    int darkestNear(int x, int y) const {
        // The search starts at white, so a window lying wholly outside the page reads as blank
        // paper.
        int darkest = 255;
        // The 5 by 5 window absorbs rounding in px() and the softened edges of a rendered stroke.
        // For a blank probe it is the stricter test, since no ink may lie within two pixels.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px >= 0 && py >= 0 && px < width && py < height)
                    darkest = std::min<int>(darkest, pixels[static_cast<std::size_t>(py) * width + px]);
            }
        return darkest;
    }
};

// At 72 dots per inch one pixel is 20 twips.
constexpr int px(i32 twips) { return twips / 20; }

constexpr i32 kThick = 65536 + 100;  // 1 mm

// Adds nothing to ObjectsTest but a suite name of its own.
class CreatedFormPrint : public ObjectsTest {};

}  // namespace

// Settings and objects go in through the exports, the form is saved, read back to check its order,
// printed by the runtime library, and the PDF is then examined as text and as a rendered page.
// Most steps use ASSERT because the next one works on their result.
TEST_F(CreatedFormPrint, EveryCreatedObjectShowsInThePrintedPdf) {
    // The designer's settings: display state, global settings with the work and temporary files,
    // the page settings with the page key, and one TrueType font from the font enumeration.
    ASSERT_EQ(zevPutGlbInfo(handle, 0, 0, 0, 276, 1, 96, 0, path("w.work").c_str(), path("t.temp").c_str(),
                            "Created", "tests", "made through the exports", "", "", nullptr), 0);
    ASSERT_EQ(zevPutVbInfo(handle, 1, 0, 1, 0, 96, 100, 1, 800, 600, 0, 0, 0, 0, 800, 600, 1, 0, 0xFFFFFF, 0, 1, 0,
                           0, 0), 0);
    ASSERT_EQ(zevPutFormInfo(handle, 9, 1, 11906, 16838, 11906, 16838, 0, 0, 14400, 14400, 0, 0, "P1", "", 0, 0, 0,
                             0, 0, 0, 0, ""), 0);
    // A fixed font list keeps the test independent of the fonts installed. The name "Gothic" must
    // match the face name expected in the saved form and the first entry of the print font
    // configuration.
    rpt::platform::services().fontFamilies = [] {
        return std::vector<rpt::platform::FontFamily>{{"Gothic", true, 0x31, 128}};
    };
    std::int32_t fonts = 0, names = 0;
    ASSERT_EQ(zevGetEnumFonts(handle, &fonts, &names, ""), 0);
    ASSERT_EQ(fonts, 1);

    const ExtAttrBlock shapeFx = [] { ExtAttrBlock e; InitObjectDefaults(e, 0); return e; }();
    const ExtAttrBlock textFx = [] { ExtAttrBlock e; InitObjectDefaults(e, 1); return e; }();
    LineInfo line{1440, 1440, 4320, 0, kThick, 1, 0, 0xFFFFFF, 0, 0, 0, 1, 0, 1};
    // The line runs level from x 1440 to 5760; its probe looks at the middle, 1440 + 2160 = 3600.
    ASSERT_EQ(zevLinePutInfo(handle, &line, &shapeFx), 0);
    BoxInfo box{1440, 2880, 2880, 1440, kThick, 1, 0, 0, 0, 0, 0xFFFFFF, 0, 0, 0, 0};
    ASSERT_EQ(zevBoxPutInfo(handle, &box, &shapeFx), 0);
    CircleInfo circle{5760, 2880, 2880, 1440, kThick, 1, 0, 0, 0xFFFFFF, 0, 0};
    ASSERT_EQ(zevCirclePutInfo(handle, &circle, &shapeFx), 0);
    // The upper right quarter: from the right end of the middle line to the top, counter-clockwise.
    ArcInfo arc{1440, 5040, 2880, 2880, 2880, 1440, 1440, 0, 1, kThick, 1, 0, 0, 0xFFFFFF, 0, 0, 0, 0};
    // Start (2880, 1440) and end (1440, 0) are offsets from the corner (1440, 5040) of the
    // enclosing box, so on the page the arc runs from (4320, 6480) to (2880, 5040).
    ASSERT_EQ(zevArcPutInfo(handle, &arc, &shapeFx), 0);
    // Point number 0 empties the point buffer and adds no point; the corners then follow as 1, 2
    // and 3.
    ASSERT_EQ(zevPushPolygonPoint(handle, 0, 0, 0, 1, 1), 0);
    ASSERT_EQ(zevPushPolygonPoint(handle, 5760, 5040, 1, 1, 1), 0);
    ASSERT_EQ(zevPushPolygonPoint(handle, 8640, 5040, 2, 1, 1), 0);
    ASSERT_EQ(zevPushPolygonPoint(handle, 7200, 7920, 3, 1, 1), 0);
    PolygonInfo polygon{1, 1, kThick, 1, 0, 0, 0xFFFFFF, 0, 0, 0, 0, 1, 0, 1, 0};
    ASSERT_EQ(zevPolygonPutInfo(handle, &polygon, &shapeFx), 0);

    // Generic so that it fills both TextInfo and DataInfo. The length has to be that of the string
    // handed to the put call.
    auto textInfo = [](auto& t, i32 y, i32 length) {
        t = {};
        t.x = 1440; t.y = y; t.width = 8000; t.height = 500;
        t.backColor = 0xFFFFFF; t.backMode = 1; t.fill = 1; t.widthRatio = 100; t.fontSize = 120;
        t.linePitch = 128; t.charPitch = 128; t.columns = 1; t.lineDistance = 50; t.textLength = length;
    };
    const std::string text = "Created through the engine";
    TextInfo t;
    textInfo(t, 8640, static_cast<i32>(text.size()));
    ASSERT_EQ(zevTextPutInfo(handle, &t, &textFx, text.c_str()), 0);
    // The definition is the field name, a TAB and the picture. Its 24 places have room for the 21
    // characters filled in at print time.
    const std::string field = "CUSTOMER\t" + std::string(24, '&');
    DataInfo d;
    textInfo(d, 9360, static_cast<i32>(field.size()));
    d.fieldNumber = 1;
    ASSERT_EQ(zevDataPutInfo(handle, &d, &textFx, field.c_str()), 0);
    // A fixed barcode goes into the saved form with the rest.
    const std::string qr = "QR\t11\t2\t0\t0\t250\tENGINE-QR-7\t";
    ASSERT_EQ(zevBigPutInfo(handle, 5760, 10080, 2880, 2880, 1, kBigBarcode, static_cast<i32>(qr.size()), 2,
                            qr.c_str()), 0);

    const std::string form = path("created.tfm");
    ASSERT_EQ(zevFormFileWrite(handle, form.c_str()), 0);

    // The saved page holds every object in z order.
    const auto bytes = readBytes(form);
    FormFileInfo info;
    ASSERT_EQ(readFormInfo(bytes, info, Version100Policy::kRefuse), kReadOk);
    ASSERT_EQ(info.fonts.size(), 1u);
    EXPECT_STREQ(info.fonts[0].faceName, "Gothic");
    EXPECT_EQ(pageKey(info.pages.at(0)), "P1");
    PageData saved;
    ASSERT_EQ(readPage(bytes, info, 0, saved), kReadOk);
    // Each new object goes on top, so the z order is the order of the put calls above.
    const int kinds[] = {kKindLine2, kKindBox2, kKindCircle2, kKindArc2, kKindPolygon2, kKindText2, kKindData2, kKindBig};
    ASSERT_EQ(saved.count(kKindSeq), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(saved.record<SeqEntry>(kKindSeq, i)->kind, kinds[i]);
    EXPECT_EQ(std::string(info.header.formName), "Created");

    // Print the saved form with the runtime library: the face maps to IPA Gothic, embedded, with
    // fixed metrics.
    const std::string pdf = path("created.pdf");
    print_road::Options options;
    options.textCode = 0;
    options.fontConfig = "Gothic,fixed.fmi,IPAGothic,ipag.ttf,embed\nDEFAULT,fixed.fmi,IPAGothic,ipag.ttf\n";
    options.strings[29] = "IPAGothic,ipag.ttf";
    const print_road::Printed printed =
        print_road::printForm(RPT_RPTC_PATH, form, pdf, dir, {{{"CUSTOMER", "Filled by the runtime"}}}, options);
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_EQ(printed.pages, 1);

    EXPECT_PDF_VALID(pdf);
    // The "-" sends the extracted text to standard output, where run() collects it.
    const std::string words = run("pdftotext " + pdf + " -");
    EXPECT_NE(words.find(text), std::string::npos) << words;
    EXPECT_NE(words.find("Filled by the runtime"), std::string::npos) << words;
    // pdftoppm adds the page number and the extension to the given stem, so a one-page document
    // gives page-1.pgm.
    run("pdftoppm -r 72 -gray " + pdf + " " + path("page"));
    const GreyPage page(path("page-1.pgm"));
    // 11906 twips / 20 = 595 whole pixels. With another scale the probes would look in the wrong
    // places.
    ASSERT_EQ(page.width, 595);
    struct Probe {
        const char* what;
        i32 x, y;
        bool ink;
    };
    // The shapes are outlines, so their edges must show ink and their insides none. The arc's box
    // ends at 5040 + 2880 = 7920; a blank spot there shows that the quarter was not drawn as a
    // full circle.
    const Probe probes[] = {
        {"line", 1440 + 2160, 1440, true},           {"box left edge", 1440, 3600, true},
        {"box inside", 2880, 3600, false},           {"circle left end", 5760, 3600, true},
        {"circle inside", 7200, 3600, false},        {"arc top", 2880, 5040, true},
        {"arc not drawn below", 2880, 7920, false},  {"polygon top edge", 7200, 5040, true},
        {"polygon inside", 7200, 6000, false},       {"paper", 10000, 1440, false},
    };
    // Ink needs one pixel darker than 128 in the window, while a blank spot needs the whole window
    // lighter than 200. A grey between the two fails either way.
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        if (p.ink)
            EXPECT_LT(page.darkestNear(px(p.x), px(p.y)), 128);
        else
            EXPECT_GT(page.darkestNear(px(p.x), px(p.y)), 200);
    }
}
