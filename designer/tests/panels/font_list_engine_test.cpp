// The font list from the real engine, and a text whose font number is the list's "ＭＳ 明朝": saved by
// the engine and printed by the runtime with the face mapped to IPA Mincho, embedded. Fonts a form
// names that the system lacks follow the listed ones with a star, numbered as the engine numbers them.
#include <gtest/gtest.h>

#include <fstream>

#include <QImage>

#include "designer/core/panels/font_list.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_list_controls.h"
#include "designer/fakes/fake_ports.h"
#include "engine_forms.h"
#include "form_builder.h"
#include "linked_engine_api.h"
#include "platform/gdi.h"
#include "platform/services.h"
#include "print_road.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;

namespace {

// The engine of an A4 page form with the screen's device context, through which it lists the fonts.
class FontListThroughEngine : public ::testing::Test {
protected:
    // The engine must be running before it is handed the device context. A failed assertion here
    // skips the test body but still runs TearDown, which is why the context is checked for zero
    // there. One context serves as both dc and dc2.
    void SetUp() override {
        ASSERT_TRUE(startA4Engine(engine));
        dc = rpt::platform::gdi::createImageDC(&canvas, 96);
        ASSERT_NE(dc, 0);
        VbInfo display;
        display.dc = display.dc2 = dc;
        display.dpi = 96;
        ASSERT_EQ(engine.putVbInfo(display), 0);
    }
    // The engine goes first because it was given the context that is deleted next. The print test
    // has already released the engine by then, so release must bear a second call. The services
    // are reset because the first test replaces the font families and empties the face map.
    void TearDown() override {
        engine.release();
        if (dc) rpt::platform::gdi::deleteDC(dc);
        rpt::platform::resetServices();
    }

    LinkedEngineApi engine;
    // The context draws on this image through its address, so the image is a member and outlives
    // TearDown, where the context is deleted.
    QImage canvas{64, 64, QImage::Format_RGB32};
    std::int32_t dc = 0;
    DesignerState s;
    RecordingMessages messages;
    MemoryListControl fonts, sizes, ratios;
};

}  // namespace

TEST_F(FontListThroughEngine, FontsAFormNamesThatTheSystemLacksFollowTheListInTableOrder) {
    // The system has two families; the form names one of them and two others.
    rpt::platform::services().fontFamilies = [] {
        // The order counts: these two families become list entries 0 and 1, so the first appended
        // face gets number 2.
        return std::vector<rpt::platform::FontFamily>{{"IPAGothic", true, 0x31, 128}, {"DejaVu Sans", true, 0x02, 0}};
    };
    rpt::platform::services().faceMap.clear();
    rpt::model::FormBuilder b;
    // Added in this order, the form's own table numbers the faces 0, 1 and 2, and the two texts
    // use 1 and 2. Number 1 is "Ghost Sans" in the form but "DejaVu Sans" in the system list, so
    // the two numberings differ.
    b.addFont("DejaVu Sans");
    b.addFont("Ghost Sans");
    b.addFont("Phantom Serif");
    b.addPage("P1");
    b.text(1440, 1440, 6000, 600, "ghost", 1);
    b.text(1440, 2880, 6000, 600, "phantom", 2);
    const QString form = testRoot() + QStringLiteral("/file_fonts.tfm");
    {
        // The inner scope closes the stream, which flushes the form to disk before the engine
        // reads it.
        const std::vector<rpt::model::u8> bytes = b.bytes();
        std::ofstream out(form.toStdString(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    MemoryListControl dialogFonts;
    // The list is filled before the form is read, so it holds the system's families alone. The
    // second list starts as a copy and must end up the same.
    SetFontList(s, engine, messages, {&fonts, &sizes, &ratios});
    ASSERT_EQ(fonts.items, (QStringList{"IPAGothic", "DejaVu Sans"}));
    dialogFonts.items = fonts.items;

    std::int32_t readOnly = 0;
    const std::int32_t added = engine.formFileRead(form, &readOnly);
    // Of the form's three faces only two are new, since "DejaVu Sans" is already listed.
    ASSERT_EQ(added, 2);
    AddFileFonts(engine, added, {&fonts, &dialogFonts});
    const QStringList expected{"IPAGothic", "DejaVu Sans", "*Ghost Sans", "*Phantom Serif"};
    EXPECT_EQ(fonts.items, expected);
    EXPECT_EQ(dialogFonts.items, expected);
    // A list index must be the engine's font number, starred entries included. For index 2 the
    // item "*Ghost Sans" loses its star, and the engine's answer must begin with "2,Ghost Sans,".
    for (int index : {2, 3}) {
        QByteArray info;
        ASSERT_EQ(engine.getFontInfo(QByteArray::number(index) + ',', info), 1);
        EXPECT_TRUE(info.startsWith(QByteArray::number(index) + ',' + fonts.items[index].mid(1).toLatin1() + ','))
            << info.toStdString();
    }
}

#ifdef RPT_RPTC_PATH
TEST_F(FontListThroughEngine, ATextInTheListedMinchoFacePrintsWithItEmbedded) {
    SetFontList(s, engine, messages, {&fonts, &sizes, &ratios});
    ASSERT_TRUE(messages.shown.empty());
    const qsizetype gothic = fonts.items.indexOf(QStringLiteral("ＭＳ ゴシック"));
    const qsizetype mincho = fonts.items.indexOf(QStringLiteral("ＭＳ 明朝"));
    ASSERT_GE(gothic, 0) << fonts.items.join(QLatin1Char(',')).toStdString();
    ASSERT_GE(mincho, 0) << fonts.items.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(s.g_lngTextAttr.FontNo, gothic);
    EXPECT_EQ(fonts.index, gothic);

    // The list position is stored directly as the text's font number. Sizes are held in tenths, so
    // 240 is size 24.
    s.g_lngTextAttr.FontNo = static_cast<std::int32_t>(mincho);
    s.g_lngTextAttr.FontSize = 240;
    s.g_lngSelX = {1440, 1440, 7200, 720};
    TextInfo text{};
    ASSERT_EQ(GetTextInfo(s, text), AttributeResult::Ok);
    ASSERT_EQ(engine.textPut(text, s.g_udtEffectInfo, QStringLiteral("明朝の見本")), 0);
    const QString form = testRoot() + QStringLiteral("/font_list.tfm");
    ASSERT_EQ(engine.formFileWrite(form), 0);
    engine.release();

    const std::string pdf = testRootStd() + "/font_list.pdf";
    print_road::Options options;
    // The DEFAULT line names another family and has no embed, so a text that fell back to it would
    // not give an embedded IPAMincho.
    options.fontConfig =
        "ＭＳ 明朝,fixed.fmi,IPAMincho,/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf,embed\n"
        "DEFAULT,fixed.fmi,IPAGothic,ipag.ttf\n";
    const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, form.toStdString(), pdf, testRootStd(), {}, options);
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_PDF_VALID(pdf);
    std::string shown = print_road::pdfText(pdf, 1);
    // Extracted text can have spaces between the glyphs, so they are dropped before the search.
    std::erase(shown, ' ');
    EXPECT_NE(shown.find("明朝の見本"), std::string::npos) << shown;
    // pdffonts: name, type, encoding, then the columns emb, sub and uni.
    const std::string listing = toolOutput("pdffonts '" + pdf + "'");
    bool embedded = false;
    std::size_t at = 0;
    // The name is searched for anywhere in a line because an embedded subset carries a prefix
    // before it. Each hit is cut from the name to the end of its line, or to the end of the
    // listing if no newline follows, and the search resumes there, so the loop always moves on.
    while ((at = listing.find("IPAMincho", at)) != std::string::npos) {
        const std::size_t end = listing.find('\n', at);
        const std::string line = listing.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.find(" yes ") != std::string::npos) embedded = true;
        at = end == std::string::npos ? listing.size() : end;
    }
    EXPECT_TRUE(embedded) << listing;
}
#endif
