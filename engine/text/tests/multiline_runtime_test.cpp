// The engine's layout against the runtime's: the same paragraph in the same box, laid out by the
// engine on the platform's fonts and printed from a form file by the runtime library (loaded at run
// time, never linked), breaks into the same lines. The PDF's lines come from pdftotext -bbox.
//
// The two layouts differ where their rules differ: the runtime lays a text out in the box less its
// fine offsets on both sides (they are 0 here), on its 144-dpi device grid, measuring with the
// metrics files that rpt_fontmetrics writes from the same fonts (advances rounded to 1/16000 em,
// the engine's to 1/3200 em). The boxes below are whole device pixels wide, where the grids agree.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "../../render/tests/recording_surface.h"
#include "engine/text/device_measurer.h"
#include "engine/text/multiline.h"
#include "form_builder.h"
#include "pdf_words.h"
#include "platform/sjis.h"
#include "print_road.h"

namespace rpt::engine::text {
namespace {

namespace gdi = platform::gdi;

std::string shell(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    return ::pclose(pipe) == 0 ? out : std::string();
}

std::string withoutBlanks(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

std::string utf8(const std::string& sjis) { return platform::sjisToUtf8(sjis).value_or("?"); }

struct Paragraph {
    const char* name;
    const char* family;  // as the platform and the configuration name it
    const char* fontFile;
    std::string sjis;
    bool kinsoku, wordWrap;
    i32 width;  // twips, a multiple of 360 (whole pixels on both grids)
};

class MultiLineAgainstRuntime : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "engine_text_runtime_tests";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
    }
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("d36_layout_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The engine's lines: the characters drawn on each row, as UTF-8.
    std::vector<std::string> engineLines(const Paragraph& p, const model::Text2Record& record,
                                         const model::FormHeader& header) {
        QImage scratch(4, 4, QImage::Format_RGB32);
        const gdi::Handle reference = gdi::createImageDC(&scratch, 144);
        gdi::LogFont lf;
        lf.height = -3200;  // the measuring size of 10 points
        std::strncpy(lf.faceName, p.family, sizeof lf.faceName - 1);
        const gdi::Handle font = gdi::createFontIndirect(lf);
        gdi::selectObject(reference, font);
        auto ctx = createContext();
        ctx->outputKind = 1;
        ctx->targetDc = 5;
        TextDrawEnv env;
        env.targetDc = 5;
        env.targetDpi = env.measureDpi = 144;
        env.targetScale = env.measureScale = 1000;
        env.zoom = 100;
        env.outputKind = 1;
        env.lineStartLength = static_cast<i32>(strnlen(header.kinsokuLineStart, sizeof header.kinsokuLineStart - 1));
        env.lineEndLength = static_cast<i32>(strnlen(header.kinsokuLineEnd, sizeof header.kinsokuLineEnd - 1));
        std::memcpy(env.lineStartList.data(), header.kinsokuLineStart, static_cast<std::size_t>(env.lineStartLength));
        std::memcpy(env.lineEndList.data(), header.kinsokuLineEnd, static_cast<std::size_t>(env.lineEndLength));
        DeviceCharMeasurer measurer(reference);
        SjisSetup setup;
        setup.target = setup.reference = &measurer;
        render::testing::RecordingSurface recorder;
        render::SurfaceOverride use{recorder};
        EXPECT_EQ(DrawMultiLine2(*ctx, env, record, record.ext, p.sjis.c_str(), record.align, setup), 0);
        std::map<int, std::string> rows;
        for (const std::string& c : recorder.named("text")) {
            std::istringstream in(c);
            std::string word, text;
            int handle = 0, x = 0, y = 0;
            char comma = 0;
            in >> word >> handle >> x >> comma >> y;
            std::getline(in, text);
            rows[y] += text.substr(1);
        }
        gdi::deleteDC(reference);
        gdi::deleteObject(font);
        std::vector<std::string> out;
        for (const auto& [y, text] : rows) out.push_back(withoutBlanks(utf8(text)));
        return out;
    }

    // The runtime's lines: the PDF's words grouped by their baseline row.
    std::vector<std::string> runtimeLines(const Paragraph& p, const model::FormBuilder& form) {
        const std::string formPath = (dir / "paragraph.tfm").string(), pdf = (dir / "paragraph.pdf").string();
        const auto bytes = form.bytes();
        std::ofstream(formPath, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
        const std::string file = shell(std::string("fc-match '") + p.family + "' --format=%{file}");
        EXPECT_FALSE(file.empty());
        EXPECT_EQ(shell(std::string(RPT_FONTMETRICS_PATH) + " '" + file + "' '" + (dir / "face.fmi").string() +
                        "' '" + p.family + "' && echo ok"),
                  "ok\n");
        print_road::Options options;
        options.textCode = 0;
        options.fontConfig = std::string(p.family) + ",face.fmi," + p.family + "," + file + ",embed\n" +
                             "DEFAULT,fixed.fmi,IPAGothic,ipag.ttf\n";
        const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, formPath, pdf, dir.string(), {},
                                                                  options);
        EXPECT_TRUE(printed.ok) << printed.error;
        std::vector<Word> words = pdfWords(pdf);
        std::stable_sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
            return a.yMax + 1 < b.yMax || (std::abs(a.yMax - b.yMax) <= 1 && a.xMin < b.xMin);
        });
        std::vector<std::string> out;
        double row = -100;
        for (const Word& w : words) {
            if (std::abs(w.yMax - row) > 1) {
                out.emplace_back();
                row = w.yMax;
            }
            out.back() += w.text;
        }
        for (std::string& line : out) line = withoutBlanks(line);
        return out;
    }

    std::filesystem::path dir;
};

TEST_F(MultiLineAgainstRuntime, ParagraphsBreakIntoTheSameLines) {
    const std::string japanese = platform::utf8ToSjis(
        "日本語の文章を、行の先頭と末尾の禁則を守って（改行）する。これは試験です。"
        "次の行も同じように「文字」を並べる。").value_or("");
    const std::string english =
        "The report designer lays out every paragraph of a text box, breaks its lines between words and "
        "justifies each line but the last; a long-winded sentence shows where the words wrap.";
    const Paragraph cases[] = {
        {"Japanese with kinsoku", "IPAGothic", "ipag.ttf", japanese, true, false, 2520},
        {"English with word wrap", "Liberation Serif", "LiberationSerif-Regular.ttf", english, false, true, 3600},
    };
    for (const Paragraph& p : cases) {
        SCOPED_TRACE(p.name);
        model::FormBuilder form;
        const int font = form.addFont(p.family);
        // Kinsoku lists: no line begins with 、 。 ） 」 and none ends with （ 「.
        std::strcpy(form.header().kinsokuLineStart, "\x81\x41\x81\x42\x81\x6A\x81\x76");
        std::strcpy(form.header().kinsokuLineEnd, "\x81\x69\x81\x75");
        form.addPage("P1");
        const model::ObjectRef ref = form.text(1440, 1440, p.width, 7200, p.sjis, font, 100);
        model::Text2Record& record = *form.page().record<model::Text2Record>(model::kKindText2, ref.index);
        record.kinsoku = p.kinsoku;
        record.wordWrap = p.wordWrap;
        const std::vector<std::string> engine = engineLines(p, record, form.header());
        const std::vector<std::string> runtime = runtimeLines(p, form);
        ASSERT_GE(engine.size(), 3u) << "the paragraph takes several lines";
        EXPECT_EQ(engine, runtime);
    }
}

}  // namespace
}  // namespace rpt::engine::text
