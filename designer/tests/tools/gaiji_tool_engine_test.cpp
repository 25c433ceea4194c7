// The gaiji file tool on the real engine: a user-character font made with fontTools at test time
// (a filled square at U+E000, which is F040, and a blank glyph at U+E001) serves as the engine's
// user font; the dialog writes, lists and previews the file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <sstream>

#include "designer/core/dialogs/password_dialogs.h"
#include "designer/core/engine/attribute_setter.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/tools/resource_tools.h"
#include "engine_forms.h"
#include "linked_engine_api.h"
#include "platform/gdi.h"
#include "platform/services.h"
#include "print_road.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;
using namespace rpt::designer::ui;

namespace {

// The fixture fonts, made once per process.
const QString& fixtureFonts() {
    static const QString dir = [] {
        const QString d = testRoot() + QStringLiteral("/gaiji_fonts");
        QDir().mkpath(d);
        const std::string out =
            toolOutput("/usr/bin/python3 " RPT_SOURCE_DIR "/engine/text/tests/make_test_fonts.py '" + d.toStdString() + "'");
        EXPECT_EQ(out, "") << "fontTools must make the fixture fonts";
        return d;
    }();
    return dir;
}

struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
    bool any() const { return count > 0; }
    bool solid() const { return count == (right - left + 1) * (bottom - top + 1); }
};

Ink inkOf(const QImage& image) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                ++ink.count;
                ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

QStringList lines(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

class GaijiToolThroughEngine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(engine.create(), 0);
        rpt::platform::services().userCharacterFont = (fixtureFonts() + QStringLiteral("/RptUserChars.ttf")).toStdString();
        dir = testRoot() + QStringLiteral("/gaiji_") + QString::fromLatin1(
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_TRUE(QDir().mkpath(dir));
        s.g_strSelectedDirectory = dir;
    }
    void TearDown() override {
        rpt::platform::services().userCharacterFont.clear();
        engine.release();
    }
    std::unique_ptr<GaijiForm> open() {
        return std::make_unique<GaijiForm>(s, engine, messages, files, ScreenMetrics{1920 * 15, 1080 * 15, 15, 15}, nullptr);
    }
    // Writes the file at `path` through the dialog's create button.
    void createAt(GaijiForm& form, const QString& path) {
        form.pathBox()->clear();
        QTest::keyClicks(form.pathBox(), path);
        form.createButton()->click();
    }
    QStringList shownTexts() const {
        QStringList out;
        for (const MessageRequest& m : messages.shown) {
            EXPECT_EQ(m.title, kApplicationTitle);
            EXPECT_EQ(m.buttons, MessageButtons::Ok);
            out << m.text;
        }
        return out;
    }

    LinkedEngineApi engine;
    DesignerState s;
    RecordingMessages messages;
    FakeFileDialog files;
    QString dir;
};

TEST_F(GaijiToolThroughEngine, CreatingListsTheSquareAndPreviewsItCentred) {
    auto form = open();
    EXPECT_TRUE(form->pathBox()->text().isEmpty());
    EXPECT_EQ(form->codeList()->count(), 0);
    EXPECT_TRUE(form->countLabel()->text().isEmpty());
    EXPECT_FALSE(inkOf(form->preview()->image()).any()) << "the preview starts white";

    const QString file = dir + QStringLiteral("/gaiji.dat");
    createAt(*form, file);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("外字ファイルを作成しました。外字の登録数は 1 個です。")});
    EXPECT_EQ(QFileInfo(file).size(), 6 + 2 + 1600);
    EXPECT_EQ(s.GaijiFileName, file);
    EXPECT_EQ(lines(form->codeList()), QStringList{QStringLiteral("F040")});
    EXPECT_EQ(form->codeList()->currentRow(), 0);
    EXPECT_EQ(form->countLabel()->text(), QStringLiteral("1"));

    // 1875 x 1815 twips at 15 twips a pixel: 125 x 121 pixels, the 100-pixel glyph at (12, 10). The
    // square spans 10 to 70 of the glyph's 100 pixels across.
    const QImage& preview = form->preview()->image();
    ASSERT_EQ(preview.size(), QSize(125, 121));
    const Ink ink = inkOf(preview);
    ASSERT_TRUE(ink.any());
    EXPECT_TRUE(ink.solid());
    EXPECT_NEAR(ink.left, 12 + 10, 1);
    EXPECT_NEAR(ink.right + 1, 12 + 70, 1);
    EXPECT_NEAR(ink.bottom - ink.top + 1, 60, 1);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 10 + 99);

    // Opened again on the setting: the same list and picture.
    messages.shown.clear();
    auto again = open();
    EXPECT_EQ(again->pathBox()->text(), file);
    EXPECT_EQ(lines(again->codeList()), QStringList{QStringLiteral("F040")});
    EXPECT_EQ(again->preview()->image(), preview);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(GaijiToolThroughEngine, FailuresAreReportedAndChangeNothing) {
    auto form = open();
    // No user font: nothing registered, no file.
    rpt::platform::services().userCharacterFont.clear();
    createAt(*form, dir + QStringLiteral("/none.dat"));
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("外字が登録されていません。")});
    EXPECT_TRUE(QDir(dir).isEmpty());
    EXPECT_TRUE(s.GaijiFileName.isEmpty());

    // A folder that does not exist: the file cannot be created.
    messages.shown.clear();
    rpt::platform::services().userCharacterFont = (fixtureFonts() + QStringLiteral("/RptUserChars.ttf")).toStdString();
    createAt(*form, dir + QStringLiteral("/missing/g.dat"));
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("外字ファイル作成エラー -11")});
    EXPECT_TRUE(s.GaijiFileName.isEmpty());
    EXPECT_EQ(form->codeList()->count(), 0);
}

TEST_F(GaijiToolThroughEngine, TheListFollowsWritesAndChoicesNotTyping) {
    auto form = open();
    const QString good = dir + QStringLiteral("/good.dat"), other = dir + QStringLiteral("/other.dat");
    createAt(*form, good);
    ASSERT_EQ(form->countLabel()->text(), QStringLiteral("1"));
    const QImage shown = form->preview()->image();
    ASSERT_TRUE(QFile::copy(good, other));

    // Typed, not written: neither the list nor the setting follows.
    form->pathBox()->clear();
    QTest::keyClicks(form->pathBox(), dir + QStringLiteral("/typed.dat"));
    EXPECT_EQ(s.GaijiFileName, good);
    EXPECT_EQ(lines(form->codeList()), QStringList{QStringLiteral("F040")});
    // A line clicked now still previews the listed file.
    form->preview()->clear();
    QTest::mouseClick(form->codeList()->viewport(), Qt::LeftButton, {},
                      form->codeList()->visualItemRect(form->codeList()->item(0)).center());
    EXPECT_EQ(form->preview()->image(), shown);

    // Chosen: the chooser starts in the selected folder at the setting's file.
    files.answer = other;
    form->chooseButton()->click();
    ASSERT_EQ(files.opened.size(), 1u);
    EXPECT_EQ(files.opened[0].title, QStringLiteral("外字ファイルの選択"));
    EXPECT_EQ(files.opened[0].initialFolder, dir);
    EXPECT_EQ(files.opened[0].fileName, good);
    EXPECT_EQ(form->pathBox()->text(), other);
    EXPECT_EQ(s.GaijiFileName, other);
    EXPECT_EQ(lines(form->codeList()), QStringList{QStringLiteral("F040")});

    // A 3-byte file chosen after a good one: no list, no count, a white preview.
    const QString shortFile = dir + QStringLiteral("/short.dat");
    {
        QFile f(shortFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\x01\x00\x01", 3);
    }
    files.answer = shortFile;
    form->chooseButton()->click();
    EXPECT_EQ(s.GaijiFileName, shortFile);
    EXPECT_EQ(form->codeList()->count(), 0);
    EXPECT_TRUE(form->countLabel()->text().isEmpty());
    EXPECT_FALSE(inkOf(form->preview()->image()).any());

    // Cancelling the chooser changes nothing.
    files.answer.reset();
    form->chooseButton()->click();
    EXPECT_EQ(form->pathBox()->text(), shortFile);
    EXPECT_TRUE(messages.shown.size() == 1u);  // the one report of the write
}

#ifdef RPT_RPTC_PATH
// The file written here, given to the runtime, draws F040 of a printed text as its 100 x 100 glyph.
TEST_F(GaijiToolThroughEngine, TheRuntimePrintsTheWrittenGlyph) {
    const QString file = dir + QStringLiteral("/road.dat");
    {
        auto form = open();
        createAt(*form, file);
        ASSERT_EQ(form->countLabel()->text(), QStringLiteral("1"));
    }
    LinkedEngineApi designer;
    ASSERT_TRUE(startA4Engine(designer));
    QImage canvas(64, 64, QImage::Format_RGB32);
    const std::int32_t dc = rpt::platform::gdi::createImageDC(&canvas, 96);
    ASSERT_EQ(designer.putVbInfo(screenVbInfo(dc, 64, 64)), 0);
    s.g_lngTextAttr.FontSize = 240;
    s.g_lngSelX = {1440, 1440, 7200, 720};
    TextInfo text{};
    ASSERT_EQ(GetTextInfo(s, text), AttributeResult::Ok);
    ASSERT_EQ(designer.textPut(text, s.g_udtEffectInfo, QStringLiteral("A\uE000B")), 0);
    const QString formFile = dir + QStringLiteral("/road.tfm");
    ASSERT_EQ(designer.formFileWrite(formFile), 0);
    designer.release();
    rpt::platform::gdi::deleteDC(dc);

    const std::string pdf = (dir + QStringLiteral("/road.pdf")).toStdString();
    print_road::Options options;
    options.strings[2] = dir.toStdString();
    options.strings[31] = "road.dat";  // looked up in the image folder
    const print_road::Printed printed =
        print_road::printForm(RPT_RPTC_PATH, formFile.toStdString(), pdf, dir.toStdString(), {}, options);
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_PDF_VALID(pdf);
    // pdfimages -list: page, num, type, width, height, ...
    const std::string listing = toolOutput("pdfimages -list '" + pdf + "'");
    int glyphImages = 0;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string page, num, type, width, height;
        if (words >> page >> num >> type >> width >> height && type == "image" && width == "100" && height == "100")
            ++glyphImages;
    }
    EXPECT_EQ(glyphImages, 1) << listing << print_road::pdfText(pdf) << toolOutput("cat '" + dir.toStdString() + "/errors.txt'");
}
#endif

}  // namespace
