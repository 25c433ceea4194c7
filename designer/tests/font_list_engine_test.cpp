// The font list from the real engine, and a text whose font number is the list's "ＭＳ 明朝": saved by
// the engine and printed by the runtime with the face mapped to IPA Mincho, embedded.
#include <gtest/gtest.h>

#include <QImage>

#include "designer/core/designer_state.h"
#include "designer/core/font_list.h"
#include "designer/fakes/fake_list_controls.h"
#include "designer/fakes/fake_ports.h"
#include "engine_forms.h"
#include "linked_engine_api.h"
#include "platform/gdi.h"
#include "print_road.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;

#ifdef RPT_RPTC_PATH
// Takes one text from the font list to a finished PDF. The engine gets its work files, a page and
// a device context, and SetFontList then fills the list controls and the designer state. The test
// picks the Mincho entry in that state, from which GetTextInfo makes the text record that the
// engine stores and writes to a form file. After the engine is released, the form is printed and
// the PDF is checked with outside tools. Each step needs the one before it, so most checks are
// assertions that end the test.
TEST(FontListThroughEngine, ATextInTheListedMinchoFacePrintsWithItEmbedded) {
    LinkedEngineApi engine;
    ASSERT_GT(engine.create(), 0);
    GlobalInfo global;
    global.workFile = testRoot() + QStringLiteral("/font_list.work");
    global.tempFile = testRoot() + QStringLiteral("/font_list.temp");
    ASSERT_EQ(engine.putGlbInfo(global), 0);
    ASSERT_EQ(engine.putFormInfo(a4FormInfo(QStringLiteral("P1"))), 0);
    // The screen's device context, through which the engine lists the fonts.
    QImage canvas(64, 64, QImage::Format_RGB32);
    // The context draws into canvas, so the image has to outlive it; deleteDC comes before the end
    // of the test.
    const std::int32_t dc = rpt::platform::gdi::createImageDC(&canvas, 96);
    ASSERT_NE(dc, 0);
    VbInfo display;
    display.dc = display.dc2 = dc;
    display.dpi = 96;
    ASSERT_EQ(engine.putVbInfo(display), 0);

    DesignerState s;
    RecordingMessages messages;
    MemoryListControl fonts, sizes, ratios;
    SetFontList(s, engine, messages, {&fonts, &sizes, &ratios});
    ASSERT_TRUE(messages.shown.empty());
    const qsizetype gothic = fonts.items.indexOf(QStringLiteral("ＭＳ ゴシック"));
    const qsizetype mincho = fonts.items.indexOf(QStringLiteral("ＭＳ 明朝"));
    // indexOf gives -1 for a face that is not listed; the message then prints the names that were
    // found.
    ASSERT_GE(gothic, 0) << fonts.items.join(QLatin1Char(',')).toStdString();
    ASSERT_GE(mincho, 0) << fonts.items.join(QLatin1Char(',')).toStdString();
    // SetFontList preselects the Gothic face, in the state and in the list control alike. Mincho
    // below is therefore a real change and not the default.
    EXPECT_EQ(s.g_lngTextAttr.FontNo, gothic);
    EXPECT_EQ(fonts.index, gothic);

    // A font number is the position in the filled list, so it is looked up by name and not written
    // as a constant.
    s.g_lngTextAttr.FontNo = static_cast<std::int32_t>(mincho);
    s.g_lngTextAttr.FontSize = 240;
    s.g_lngSelX = {1440, 1440, 7200, 720};
    TextInfo text{};
    // GetTextInfo reads the font and the selection from the state, so both are set before it runs.
    ASSERT_EQ(GetTextInfo(s, text), AttributeResult::Ok);
    ASSERT_EQ(engine.textPut(text, s.g_udtEffectInfo, QStringLiteral("明朝の見本")), 0);
    const QString form = testRoot() + QStringLiteral("/font_list.tfm");
    ASSERT_EQ(engine.formFileWrite(form), 0);
    // The engine was given dc through putVbInfo, so it is released before the context is deleted.
    engine.release();
    rpt::platform::gdi::deleteDC(dc);

    const std::string pdf = testRootStd() + "/font_list.pdf";
    print_road::Options options;
    // Only the Mincho line maps to IPAMincho. Had the face name been lost on the way, the DEFAULT
    // line would give IPAGothic and the search below would find nothing.
    options.fontConfig =
        "ＭＳ 明朝,fixed.fmi,IPAMincho,/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf,embed\n"
        "DEFAULT,fixed.fmi,IPAGothic,ipag.ttf\n";
    const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, form.toStdString(), pdf, testRootStd(), {}, options);
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_PDF_VALID(pdf);
    std::string shown = print_road::pdfText(pdf, 1);
    // Text extraction can put spaces between the glyphs, so they are dropped before the search.
    std::erase(shown, ' ');
    EXPECT_NE(shown.find("明朝の見本"), std::string::npos) << shown;
    // pdffonts: name, type, encoding, then the columns emb, sub and uni.
    const std::string listing = toolOutput("pdffonts '" + pdf + "'");
    bool embedded = false;
    std::size_t at = 0;
    while ((at = listing.find("IPAMincho", at)) != std::string::npos) {
        const std::size_t end = listing.find('\n', at);
        const std::string line = listing.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.find(" yes ") != std::string::npos) embedded = true;
        // Continues behind the line just read, so a line is looked at once. On a last line without
        // a newline the search starts at the end of the listing and stops the loop.
        at = end == std::string::npos ? listing.size() : end;
    }
    EXPECT_TRUE(embedded) << listing;
}
#endif
