// The font-metrics file tool on the real engine: the files it writes carry the header the runtime
// reads, sized by the face's widths, and a second run rewrites them; the dialog over it.
#include <gtest/gtest.h>

#include <cstring>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "designer/core/dialogs/folder_picker.h"
#include "designer/core/engine/attribute_setter.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/tools/font_metrics_tool.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/tools/resource_tools.h"
#include "engine_forms.h"
#include "linked_engine_api.h"
#include "model/fontinfo.h"
#include "pdf_words.h"
#include "platform/gdi.h"
#include "print_road.h"
#include "test_paths.h"

using namespace rpt::designer;
using namespace rpt::designer::ui;
using rpt::model::FontInfoHeader;

namespace {

QByteArray readFontFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

FontInfoHeader headerOf(const QByteArray& file) {
    FontInfoHeader h{};
    if (file.size() >= static_cast<qsizetype>(sizeof h)) std::memcpy(&h, file.constData(), sizeof h);
    return h;
}

TEST(FontMetricsToolThroughEngine, WritesReadableFilesNamedAfterTheListedFonts) {
    LinkedEngineApi engine;
    ASSERT_GT(engine.create(), 0);
    const QString folder = testRoot() + QStringLiteral("/fif_engine");
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList asked;
    int turns = 0;
    const MetricsToolPorts ports{[](const QString&) {}, [&](const QString& q) { asked.push_back(q); return true; },
                                 [&] { ++turns; }};

    // "Busy.fif" is a folder, so the engine cannot write that font's file.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Busy.fif")));
    const QStringList selected = {QStringLiteral("Liberation Sans"), QStringLiteral("*Liberation Mono"),
                                  QStringLiteral("Busy"), QStringLiteral("a/b")};
    const auto run = writeMetricsFiles(engine, folder, selected, ports);
    EXPECT_EQ(run.written, (QStringList{folder + QStringLiteral("/Liberation Sans.fif"),
                                        folder + QStringLiteral("/Liberation Mono.fif"),
                                        folder + QStringLiteral("/a_b.fif")}));
    EXPECT_EQ(asked, QStringList{QStringLiteral("ﾌｫﾝﾄ情報ﾌｧｲﾙ作成ｴﾗｰ！ : Busy : 続行しますか？")});
    EXPECT_EQ(turns, 3);
    EXPECT_FALSE(QDir(folder + QStringLiteral("/a")).exists()) << "the name's \"/\" made a path outside the file name";

    // Monospaced: the header alone. Proportional single-byte: the header and 190 records of at
    // least one advance each.
    const QByteArray mono = readFontFile(run.written.value(1));
    const QByteArray sans = readFontFile(run.written.value(0));
    ASSERT_EQ(mono.size(), 96);
    const FontInfoHeader monoHeader = headerOf(mono);
    EXPECT_EQ(monoHeader.proportional, 0);
    EXPECT_STREQ(monoHeader.faceName, "Liberation Mono");
    const FontInfoHeader sansHeader = headerOf(sans);
    EXPECT_EQ(sansHeader.proportional, 1);
    EXPECT_EQ(sansHeader.doubleByte, 0);
    EXPECT_STREQ(sansHeader.faceName, "Liberation Sans");
    EXPECT_EQ(sansHeader.singleByteCount, rpt::model::kFontInfoUtf16SingleCount);
    const int variants = 1 + (sansHeader.italicOwn != 0) + (sansHeader.boldOwn != 0) + (sansHeader.boldItalicOwn != 0);
    EXPECT_EQ(sans.size(), 96 + 190 * 2 * variants);

    // Pressed again: the files are written anew, the same bytes.
    ASSERT_TRUE(QFile::remove(run.written.value(0)));
    const auto again = writeMetricsFiles(engine, folder, selected.first(1), ports);
    EXPECT_EQ(again.written, run.written.first(1));
    EXPECT_EQ(readFontFile(run.written.value(0)), sans);
    engine.release();
}

TEST(FontMetricsToolThroughEngine, TheDialogWritesTheSelectedFontsIntoTheShownFolder) {
    LinkedEngineApi engine;
    ASSERT_GT(engine.create(), 0);
    const QString folder = testRoot() + QStringLiteral("/fif_dialog");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Busy.fif")));  // that font's file cannot be written
    DesignerState s;
    s.g_strWorkDirectory = folder;
    const auto panelFonts = [] {
        return QStringList{QStringLiteral("-Liberation Sans"), QStringLiteral("IPAMincho"), QStringLiteral("*Busy"),
                           QStringLiteral("a/b")};
    };
    RecordingMessages messages;
    RecordingEventPump events;
    RecordingCursor cursor;
    FontForm form(s, engine, {messages, events, &cursor, panelFonts}, nullptr);
    form.show();
    EXPECT_EQ(form.windowTitle(), kMetricsToolCaption);
    EXPECT_EQ(form.folderLabel()->text(), folder);
    QStringList listed;
    for (int i = 0; i < form.fontList()->count(); ++i) listed << form.fontList()->item(i)->text();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("IPAMincho"), QStringLiteral("*Busy"),
                                   QStringLiteral("a/b")}));
    const auto files = [&] { return QDir(folder).entryList(QDir::Files, QDir::Name); };
    const auto select = [&](std::initializer_list<int> rows) {
        form.fontList()->clearSelection();
        for (int row : rows) form.fontList()->item(row)->setSelected(true);
    };

    // Nothing selected: nothing written, nothing said.
    form.okButton()->click();
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(messages.shown.empty());

    // A monospaced face is its header alone; a proportional single-byte one adds 190 records.
    cursor.shapes.clear();
    select({1, 0});
    form.okButton()->click();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(files(), (QStringList{QStringLiteral("IPAMincho.fif"), QStringLiteral("Liberation Sans.fif")}));
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("/IPAMincho.fif")).size(), 96);
    EXPECT_GE(QFileInfo(folder + QStringLiteral("/Liberation Sans.fif")).size(), 96 + 190 * 2);
    EXPECT_EQ(cursor.shapes, (std::vector<PointerShape>{PointerShape::Hourglass, PointerShape::Default}));
    EXPECT_EQ(events.count, 1) << "one turn of the event loop between the two fonts";

    // A failed font asks; No stops there, Yes goes on.
    select({2, 3});
    messages.answers = {MessageAnswer::No};
    form.okButton()->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], (MessageRequest{QStringLiteral("ﾌｫﾝﾄ情報ﾌｧｲﾙ作成ｴﾗｰ！ : *Busy : 続行しますか？"),
                                                 kMetricsToolCaption, MessageIcon::None, MessageButtons::YesNo}));
    EXPECT_FALSE(files().contains(QStringLiteral("a_b.fif")));
    messages.answers = {MessageAnswer::Yes};
    form.okButton()->click();
    EXPECT_TRUE(files().contains(QStringLiteral("a_b.fif")));
    EXPECT_TRUE(form.isVisible()) << "the dialog stays open after OK";

    // A folder that cannot be read is not opened; a shown folder that is gone is no folder.
    messages.shown.clear();
    EXPECT_FALSE(form.openFolder(folder + QStringLiteral("/gone")));
    EXPECT_EQ(form.folderLabel()->text(), folder);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], (MessageRequest{kFolderNotReady, kMetricsToolCaption, MessageIcon::Exclamation,
                                                 MessageButtons::Ok}));
    s.g_strWorkDirectory = folder + QStringLiteral("/gone");
    FontForm elsewhere(s, engine, {messages, events, &cursor, panelFonts}, nullptr);
    messages.shown.clear();
    elsewhere.fontList()->item(0)->setSelected(true);
    elsewhere.okButton()->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("保存ディレクトリを選択して下さい。"));
    engine.release();
}

#ifdef RPT_RPTC_PATH
// The runtime spaces a line by the metrics file written here as the TrueType file's own advances
// (read with fontTools) space it, and not as fixed half-em metrics would.
TEST(FontMetricsToolThroughEngine, TheRuntimeSpacesTextByTheWrittenFile) {
    LinkedEngineApi engine;
    ASSERT_TRUE(startA4Engine(engine));
    QImage canvas(64, 64, QImage::Format_RGB32);
    const std::int32_t dc = rpt::platform::gdi::createImageDC(&canvas, 96);
    ASSERT_EQ(engine.putVbInfo(screenVbInfo(dc, 64, 64)), 0);
    const QString dir = testRoot() + QStringLiteral("/fif_road");
    ASSERT_TRUE(QDir().mkpath(dir));
    const MetricsToolPorts ports{[](const QString&) {}, [](const QString&) { return false; }, [] {}};
    ASSERT_EQ(writeMetricsFiles(engine, dir, {QStringLiteral("IPAPGothic")}, ports).written.size(), 1);

    DesignerState s;
    s.g_lngTextAttr.FontSize = 240;
    s.g_lngSelX = {1440, 1440, 9000, 720};
    TextInfo text{};
    ASSERT_EQ(GetTextInfo(s, text), AttributeResult::Ok);
    ASSERT_EQ(engine.textPut(text, s.g_udtEffectInfo, QStringLiteral("AVA WWW iii")), 0);
    const QString form = dir + QStringLiteral("/road.tfm");
    ASSERT_EQ(engine.formFileWrite(form), 0);
    engine.release();
    rpt::platform::gdi::deleteDC(dc);

    // Where the first W and the first i start, as multiples of the advance of "AVA ".
    const auto ratios = [&](const std::string& metricsFile) {
        const std::string pdf = dir.toStdString() + "/" + metricsFile + ".pdf";
        print_road::Options options;
        options.fontConfig = "DEFAULT," + metricsFile + ",IPAPGothic,ipagp.ttf\n";
        const print_road::Printed printed =
            print_road::printForm(RPT_RPTC_PATH, form.toStdString(), pdf, dir.toStdString(), {}, options);
        EXPECT_TRUE(printed.ok) << printed.error;
        // The runtime places every character on its own, so poppler finds one word per character.
        const auto words = pdfWords(pdf);
        EXPECT_EQ(words.size(), 9u);
        if (words.size() != 9u) return std::pair{0.0, 0.0};
        const double unit = words[3].xMin - words[0].xMin;
        return std::pair{unit, (words[6].xMin - words[0].xMin) / unit};
    };
    // fontTools: "AVA " and "AVA WWW " in the face's own units.
    const std::string advances = toolOutput(
        "/usr/bin/python3 -c \"from fontTools.ttLib import TTFont; f=TTFont('/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf'); "
        "c=f.getBestCmap(); h=f['hmtx']; a=lambda t: sum(h[c[ord(x)]][0] for x in t); print(a('AVA WWW ')/a('AVA '))\"");
    const double expected = std::atof(advances.c_str());
    ASSERT_GT(expected, 2.1) << advances;
    const auto written = ratios("IPAPGothic.fif");
    EXPECT_NEAR(written.second, expected, 0.02);
    const auto fixed = ratios("fixed.fmi");
    EXPECT_NEAR(fixed.second, 2.0, 0.02) << "the fixed metrics space every character alike";
}
#endif

}  // namespace
