// The font-metrics file tool on the real engine: the files it writes carry the header the runtime
// reads, sized by the face's widths, and a second run rewrites them.
#include <gtest/gtest.h>

#include <cstring>

#include <QDir>
#include <QFile>

#include "designer/core/font_metrics_tool.h"
#include "linked_engine_api.h"
#include "model/fontinfo.h"
#include "test_paths.h"

using namespace rpt::designer;
using rpt::model::FontInfoHeader;

namespace {

QByteArray readAll(const QString& path) {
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
    const QByteArray mono = readAll(run.written.value(1));
    const QByteArray sans = readAll(run.written.value(0));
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
    EXPECT_EQ(readAll(run.written.value(0)), sans);
    engine.release();
}

}  // namespace
