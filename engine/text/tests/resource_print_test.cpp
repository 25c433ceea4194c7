// The resource files as the runtime uses them: librptc, loaded at run time, prints with a metrics
// file and a gaiji file the engine wrote, and the PDF is read back with mutool, poppler and qpdf.
#include <dlfcn.h>

#include <QImage>
#include <regex>

#include "base/fileio.h"
#include "engine/text/fontmetrics_writer.h"
#include "engine/text/gaiji_file.h"
#include "engine/zev_core.h"
#include "form_builder.h"
#include "model/fontinfo.h"
#include "platform/gdi.h"
#include "platform/sjis.h"
#include "resource_fixture.h"

#ifdef RPT_RPTC_PATH

namespace {

using namespace resource_test;
using rpt::model::FormBuilder;
using rpt::model::Text2Record;

constexpr const char* kMsPGothic = "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";

// The runtime's C interface, from the library loaded with its own symbols.
struct Runtime {
    void* lib = ::dlopen(RPT_RPTC_PATH, RTLD_NOW | RTLD_LOCAL);
    template <typename F>
    F* fn(const char* name) { return reinterpret_cast<F*>(lib ? ::dlsym(lib, name) : nullptr); }
    ~Runtime() {
        if (lib) ::dlclose(lib);
    }
};

// Prints page 1 of the form in a job of the given text code; settings are (item, text) pairs.
std::string print(const std::string& form, const std::string& pdf, const std::string& dir, int charCode,
                  const std::vector<std::pair<int, std::string>>& settings) {
    Runtime rt;
    if (!rt.lib) return ::dlerror();
    auto create = rt.fn<int(int, int, const char*, const char*)>("tbCreate");
    auto setString = rt.fn<int(int, int, const char*)>("tbSetString");
    auto setForm = rt.fn<int(int, const char*, int, const char*, int, int, int)>("tbSetForm");
    auto startDoc = rt.fn<int(int, const char*)>("tbStartDoc");
    auto draw = rt.fn<int(int, int)>("tbDrawForm");
    auto endPage = rt.fn<int(int)>("tbEndPage");
    auto endDoc = rt.fn<int(int)>("tbEndDoc");
    auto close = rt.fn<int(int)>("tbClose");
    const int job = create(9, charCode, pdf.c_str(), (dir + "/errors.txt").c_str());
    if (job <= 0) return "tbCreate " + std::to_string(job);
    std::string failed;
    const auto check = [&](const std::string& what, int r) {
        if (r != 0 && failed.empty()) failed = what + " " + std::to_string(r);
    };
    for (const auto& [item, value] : settings) check("tbSetString " + std::to_string(item), setString(job, item, value.c_str()));
    check("tbSetForm", setForm(job, form.c_str(), 1, nullptr, 100, 0, 0));
    check("tbStartDoc", startDoc(job, "resource files"));
    check("tbDrawForm", draw(job, 1));
    check("tbEndPage", endPage(job));
    check("tbEndDoc", endDoc(job));
    check("tbClose", close(job));
    if (!failed.empty()) {
        const auto errors = readBytes(dir + "/errors.txt");
        failed += "\n" + std::string(errors.begin(), errors.end());
    }
    return failed;
}

std::string sjis(const char* utf8) { return rpt::platform::utf8ToSjis(utf8).value_or(""); }

// The characters mutool finds on the page, line by line: each character's origin x (points).
struct Char {
    double x;
    std::string text;
};
std::vector<std::vector<Char>> textLines(const std::string& pdf) {
    const std::string xml = toolOutput("mutool draw -F stext -o - '" + pdf + "' 2>/dev/null");
    std::vector<std::vector<Char>> lines;
    const std::regex lineStart("<line "), charRe("<char [^>]*?x=\"([-0-9.]+)\"[^>]*?c=\"([^\"]*)\"");
    std::size_t at = 0;
    while ((at = xml.find("<line ", at)) != std::string::npos) {
        const std::size_t end = xml.find("</line>", at);
        const std::string body = xml.substr(at, end - at);
        std::vector<Char> line;
        for (auto it = std::sregex_iterator(body.begin(), body.end(), charRe); it != std::sregex_iterator(); ++it)
            line.push_back({std::stod((*it)[1]), (*it)[2]});
        if (!line.empty()) lines.push_back(line);
        at = end;
    }
    return lines;
}

class ResourcePrint : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fixtureFontDir(); }
    void SetUp() override {
        dir = makeTempDir("rpt_resprint_");
        handle = zevInitMemAlloc();
        ASSERT_GT(handle, 0);
    }
    void TearDown() override {
        zevTermMemFree(handle);
        rpt::platform::resetServices();
        std::filesystem::remove_all(dir);
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    std::string dir;
    std::int32_t handle = 0;
};

TEST_F(ResourcePrint, TheRuntimeBreaksLinesWhereTheWrittenAdvancesSay) {
    const std::string metrics = path("pgothic.fif");
    ASSERT_EQ(zevMakeFontInfoW(handle, metrics.c_str(), kMsPGothic), 1);
    const auto file = readBytes(metrics);
    rpt::model::FontInfoHeader h{};
    std::memcpy(&h, file.data(), sizeof h);
    const int f = rpt::model::fontInfoRecordAdvances(h);
    const auto advance = [&](char16_t u) {
        return rpt::loadLE<std::uint16_t>(file.data() + 96 + 2 * (static_cast<std::size_t>(u - 1) * f));
    };

    // Proportional kana and kanji, no character that kinsoku would move, no spaces.
    const std::u16string text = u"漢字とかなとカナを混ぜた文章を組み上げて行の幅を確かめる試験ですIPAPゴシックの幅で折り返します";
    constexpr int kBoxTwips = 2700, kSizeTenths = 105;
    FormBuilder b;
    b.addFont("PGothic");
    b.addPage("P");
    b.text(1440, 1440, kBoxTwips, 2000, sjis(reinterpret_cast<const char*>(u8"漢字とかなとカナを混ぜた文章を組み上げて行の幅を確かめる試験ですIPAPゴシックの幅で折り返します")), 0, kSizeTenths);
    b.textUtf16(1440, 5040, kBoxTwips, 2000, text, 0, kSizeTenths);
    const std::string form = path("lines.tfm");
    ASSERT_TRUE(rpt::writeFileAtomically(form, b.bytes()));
    std::ofstream(path("fonts.cfg")) << "PGothic,pgothic.fif,IPAPGothic,ipagp.ttf,embed\n"
                                     << "DEFAULT,pgothic.fif,IPAPGothic,ipagp.ttf,embed\n";
    const std::string pdf = path("lines.pdf");
    ASSERT_EQ(print(form, pdf, dir, 0,
                    {{16, path("fonts.cfg")}, {17, dir + "/"}, {30, "/usr/share/fonts/opentype/ipafont-gothic/"}}),
              "");
    EXPECT_PDF_VALID(pdf);
    EXPECT_NE(toolOutput("pdffonts '" + pdf + "'").find("IPAPGothic"), std::string::npos);

    // Both texts come out as the same lines.
    const auto lines = textLines(pdf);
    ASSERT_EQ(lines.size() % 2, 0u);
    const std::size_t perText = lines.size() / 2;
    ASSERT_GE(perText, 3u) << "the paragraph must wrap";
    const double pointsPerUnit = kSizeTenths / 10.0 / 16000.0;
    const double box = kBoxTwips / 20.0;
    std::size_t next = 0;  // the text's unit at which each line starts
    for (std::size_t l = 0; l < lines.size(); ++l) {
        if (l == perText) next = 0;
        SCOPED_TRACE("line " + std::to_string(l));
        const auto& line = lines[l];
        double width = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const double a = advance(text[next + i]) * pointsPerUnit;
            // Each character sits where the advances before it put it (positions are kept on
            // the half-point device grid).
            if (i + 1 < line.size()) {
                EXPECT_NEAR(line[i + 1].x - line[i].x, a, 0.55) << i;
            }
            width += a;
        }
        next += line.size();
        ASSERT_LE(next, text.size());
        EXPECT_LE(width, box + 0.5) << "the line fits its box";
        if (next < text.size()) {
            EXPECT_GT(width + advance(text[next]) * pointsPerUnit, box - 0.5) << "the next character would not fit";
        }
        if (l + 1 == perText) {
            EXPECT_EQ(next, text.size()) << "the Shift-JIS text's lines hold all of it";
        }
    }
    EXPECT_EQ(next, text.size());
}

// The runtime checks each metrics file against the font file it draws with: files the engine wrote
// for faces of the platform's face map and for installed families named as they are print without
// an error line, whatever cell the face's own ascent and descent span; a face paired with another
// font's widths is reported.
TEST_F(ResourcePrint, WrittenMetricsMatchTheirFontFilesAndAWrongPairIsReported) {
    struct Face {
        const char* face;    // as the form and the engine name it
        const char* family;  // the installed family the runtime draws with
        const char* metrics;
        bool wrong;  // paired with another face's file
    };
    const Face faces[] = {
        {"Arial", "Liberation Sans", "arial.fif", false},
        {kMsPGothic, "IPAPGothic", "mspgothic.fif", false},
        {"Liberation Sans", "Liberation Sans", "libsans.fif", false},
        {"IPAPGothic", "IPAPGothic", "ipapgothic.fif", false},
        {"Liberation Serif", "Liberation Sans", "libserif.fif", true},
    };
    std::ofstream config(path("fonts.cfg"));
    FormBuilder b;
    b.addPage("P");
    for (std::size_t i = 0; i < std::size(faces); ++i) {
        const Face& f = faces[i];
        SCOPED_TRACE(f.metrics);
        ASSERT_EQ(zevMakeFontInfoW(handle, path(f.metrics).c_str(), f.face), 1);
        rpt::model::FontInfoHeader h{};
        const auto file = readBytes(path(f.metrics));
        ASSERT_GE(file.size(), sizeof h);
        std::memcpy(&h, file.data(), sizeof h);
        EXPECT_EQ(h.cellHeight, 16000);
        config << f.face << "," << f.metrics << "," << f.family << "," << fontFileOf(f.family) << ",embed\n";
        b.addFont(f.face);
        b.text(1440, 1440 + 1440 * static_cast<int>(i), 8000, 1000, std::string("Invoice 42, 0123456789 AMW"),
               static_cast<int>(i), 105);
    }
    config << "DEFAULT,arial.fif,Liberation Sans," << fontFileOf("Liberation Sans") << ",embed\n";
    config.close();
    const std::string form = path("faces.tfm"), pdf = path("faces.pdf");
    ASSERT_TRUE(rpt::writeFileAtomically(form, b.bytes()));
    ASSERT_EQ(print(form, pdf, dir, 0, {{16, path("fonts.cfg")}, {17, dir + "/"}}), "");
    EXPECT_PDF_VALID(pdf);
    const auto bytes = readBytes(path("errors.txt"));
    const std::string errors(bytes.begin(), bytes.end());
    for (const Face& f : faces) {
        const bool reported = errors.find(path(f.metrics) + " does not match") != std::string::npos;
        EXPECT_EQ(reported, f.wrong) << f.metrics << "\n" << errors;
    }
}

TEST_F(ResourcePrint, GaijiPrintAsPicturesInTheTextsColour) {
    rpt::platform::services().userCharacterFont = fixtureFontDir() + "/RptUserChars.ttf";
    QImage screen(10, 10, QImage::Format_RGB32);
    const auto dc = rpt::platform::gdi::createImageDC(&screen);
    const std::string gaiji = path("gaiji.dat");
    ASSERT_EQ(zevMakeGaijiFile(dc, gaiji.c_str()), 1);
    rpt::platform::gdi::deleteDC(dc);

    // The user character alone, in two UTF-16 texts, one red and one blue. (The runtime's
    // Shift-JIS text layout records user codes as not shown instead of drawing their pictures.)
    FormBuilder b;
    b.addFont("Gothic");
    b.addPage("P");
    const auto red = b.textUtf16(1440, 1440, 2880, 720, u"\uE000", 0, 240);
    const auto blue = b.textUtf16(1440, 4320, 2880, 720, u"\uE000", 0, 240);
    b.page().record<Text2Record>(red.kind, red.index)->textColor = 0x0000FF;
    b.page().record<Text2Record>(blue.kind, blue.index)->textColor = 0xFF0000;
    const std::string form = path("gaiji.tfm");
    ASSERT_TRUE(rpt::writeFileAtomically(form, b.bytes()));
    std::ofstream(path("fonts.cfg")) << "Gothic,gothic.fif,IPAGothic,ipag.ttf,embed\n"
                                     << "DEFAULT,gothic.fif,IPAGothic,ipag.ttf,embed\n";
    ASSERT_EQ(zevMakeFontInfoW(handle, path("gothic.fif").c_str(), "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E"), 1);
    const std::string pdf = path("gaiji.pdf");
    ASSERT_EQ(print(form, pdf, dir, 0,
                    {{16, path("fonts.cfg")}, {17, dir + "/"}, {30, "/usr/share/fonts/opentype/ipafont-gothic/"},
                     {31, gaiji}}),
              "");
    EXPECT_PDF_VALID(pdf);
    std::istringstream images(toolOutput("pdfimages -list '" + pdf + "'"));
    int squares = 0;
    for (std::string row; std::getline(images, row);) {
        std::istringstream cols(row);
        std::string page, num, type;
        int width = 0, height = 0;
        if (cols >> page >> num >> type >> width >> height && type == "image" && width == 100 && height == 100) ++squares;
    }
    EXPECT_EQ(squares, 2) << "one picture per text";

    // Rasterised at 144 dpi: each text's square in its own colour, 60 % of the 24-point cell.
    toolOutput("pdftoppm -r 144 -png -f 1 -l 1 '" + pdf + "' '" + path("page") + "'");
    QImage page(QString::fromStdString(path("page-1.png")));
    ASSERT_FALSE(page.isNull());
    struct Probe {
        const char* what;
        int top;  // twips
        bool (*colour)(QRgb);
    };
    const Probe probes[] = {
        {"red", 1440, [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }},
        {"blue", 4320, [](QRgb c) { return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60; }},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        int left = page.width(), right = -1, top = page.height(), bottom = -1, count = 0;
        const int y0 = p.top / 10, y1 = (p.top + 720) / 10;  // 144 dpi: 10 twips a pixel
        for (int y = y0; y < y1 && y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (p.colour(page.pixel(x, y))) {
                    ++count;
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        // 24 points at 144 dpi is a 48-pixel cell; the square is 60 % of it.
        ASSERT_GT(count, 0);
        EXPECT_NEAR(right - left + 1, 29, 3);
        EXPECT_NEAR(bottom - top + 1, 29, 3);
        EXPECT_GT(count, 25 * 25);
    }
}

}  // namespace

#endif
