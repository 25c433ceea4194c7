// The image dialog model on the fake engine: filling from the current image, the resolution
// option, the file chooser, the check results and their messages, the box sized from the pixels,
// field names of an image turned variable, and the image info string it sends.
#include <gtest/gtest.h>

#include "designer/core/common/ansi_text.h"
#include "designer/core/object_dialogs/image_form.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

// Holds an image object of type 12 with a 3000 by 2000 box, and the dialog model working on fakes.
// The form is built before the constructor body fills the state, so a test must call open before
// it uses the controls.
struct ImageFormFixture {
    ImageFormFixture() {
        s.g_lngBigType = 12;
        s.g_lngFieldNo = 7;
        s.g_lngSelX = {500, 600, 3000, 2000};
        s.g_strFieldName = QStringLiteral("IMAGE1");
    }
    // Sets the state of the selected image and then loads the form. The order matters, because
    // load copies the state into the controls; field name and query have to be set before this
    // call if a test needs others.
    void open(std::int32_t fixed, const QString& file, std::int32_t dpi, std::int32_t backMode) {
        s.g_lngBigFixed = fixed;
        s.g_strImageFile = file;
        s.g_lngImageDpi = dpi;
        s.BackMode = backMode;
        form.load();
    }

    // The form is declared last because members are built in declaration order and it is given the
    // state, the engine and the other fakes. The callback captures this, so a fixture must not be
    // copied or moved.
    DesignerState s;
    FakeEngineApi engine;
    FakePorts ports;
    FakeNeighbours n;
    QStringList added;
    ImageForm form{s, ObjectDialogContext{engine, ports.ports(), n.neighbours(), [this](const QString& a) { added << a; }}};
};

}  // namespace

TEST(ImageInfo, FourItemsWithoutATrailingTabAndTwipsHalvesToEven) {
    EXPECT_EQ(ImageInfoString(QStringLiteral("IMG"), 1, 300, QStringLiteral("/a/b.png")),
              QStringLiteral("IMG\t1\t300\t/a/b.png"));
    // Empty items keep their TABs, so a string always has three of them and the position of each
    // item stays fixed.
    EXPECT_EQ(ImageInfoString(QString(), 2, 0, QString()), QStringLiteral("\t2\t0\t"));
    // Twips are pixels * 1440 / dpi: 600 * 1440 / 300 = 2880. The sign of the pixel count is
    // dropped, as the next case shows.
    EXPECT_EQ(ImageTwips(600, 300), 2880);
    EXPECT_EQ(ImageTwips(-300, 300), 1440);  // top-down bitmap
    EXPECT_EQ(ImageTwips(1, 960), 2);        // 1.5
    EXPECT_EQ(ImageTwips(5, 2880), 2);       // 2.5
    // Without a resolution there is nothing to divide by, so the result is empty.
    EXPECT_EQ(ImageTwips(1, 0), std::nullopt);
    // 2147483647 * 1440 / 10 does not fit in 32 bits, so there is no result. The case below does
    // the same with the smallest 32-bit number: even divided by 1200 its size is about 2.58
    // billion. It is written as a subtraction because 2147483648 is no int literal.
    EXPECT_EQ(ImageTwips(2147483647, 10), std::nullopt);
    EXPECT_EQ(ImageTwips(-2147483647 - 1, 1200), std::nullopt);
}

TEST(ImageFormLoad, FixedAndVariableImagesFillTheirControls) {
    ImageFormFixture f;
    f.open(1, QStringLiteral("/img/logo.png"), 150, 1);
    // A reference to the live controls, not a snapshot, so checks after later clicks see the new
    // values.
    const ImageFormControls& c = f.form.controls();
    EXPECT_EQ(c.OptionShubetu, 1);
    EXPECT_TRUE(c.fileEnabled);
    EXPECT_EQ(c.TextImageFileName, QStringLiteral("/img/logo.png"));
    // The option index is one less than the stored mode: 1 shows as 0, and 2 shows as 1 further
    // down.
    EXPECT_EQ(c.OptionBackMode, 0);
    EXPECT_EQ(c.OptionDpi, 1);
    EXPECT_TRUE(c.dpiEnabled);
    EXPECT_EQ(c.HScrollDpi, 150);
    EXPECT_EQ(c.LabelDpi, QStringLiteral("150dpi"));

    ImageFormFixture g;
    // The state still holds a path from an earlier fixed image; for a variable image the file box
    // must be empty and disabled all the same.
    g.open(0, QStringLiteral("/stale.png"), 0, 2);
    const ImageFormControls& d = g.form.controls();
    EXPECT_EQ(d.OptionShubetu, 0);
    EXPECT_FALSE(d.fileEnabled);
    EXPECT_TRUE(d.TextImageFileName.isEmpty());
    EXPECT_EQ(d.OptionBackMode, 1);
    EXPECT_EQ(d.OptionDpi, 0);
    EXPECT_FALSE(d.dpiEnabled);
    EXPECT_TRUE(d.LabelDpi.isEmpty());
    // Resolution chosen for an image fitted to its frame: the bar keeps its opening 300.
    g.form.clickDpi(1);
    EXPECT_EQ(d.HScrollDpi, 300);
    EXPECT_EQ(d.LabelDpi, QStringLiteral("300dpi"));
    // 9 and 1201 fall outside the range and are refused; 1200 is still accepted and changes the
    // label.
    EXPECT_FALSE(g.form.changeDpi(1201));
    EXPECT_FALSE(g.form.changeDpi(9));
    EXPECT_TRUE(g.form.changeDpi(1200));
    EXPECT_EQ(d.LabelDpi, QStringLiteral("1200dpi"));
}

TEST(ImageFormApply, AFixedImageAtAResolutionGetsTheBoxOfItsPixels) {
    ImageFormFixture f;
    f.open(1, QString(), 0, 2);
    // The blanks around the path are cut off; the check, the info string and the stored state
    // below all expect the trimmed path.
    f.form.setFileName(QStringLiteral("  /img/wide.png "));
    // The image was opened with resolution 0, so switching the option on uses the bar's 300, which
    // appears in the info string and in g_lngImageDpi.
    f.form.clickDpi(1);
    f.form.clickBackMode(0);
    // The size the fake engine reports for the file: at 300 dpi 600 by 300 pixels become 2880 by
    // 1440 twips.
    f.engine.imageWidth = 600;
    f.engine.imageHeight = 300;
    ASSERT_TRUE(f.form.ApplyImageProps());
    const auto* check = f.engine.firstCall("zevCheckImageFile");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->bytes[0], QByteArray("/img/wide.png"));
    const auto* change = f.engine.firstCall("zevBigChangeInfo2");
    ASSERT_NE(change, nullptr);
    const QByteArray info("IMAGE1\t1\t300\t/img/wide.png");
    EXPECT_EQ(change->bytes[0], info);
    // The new box is already in the call, with x and y unchanged; the state must then hold the
    // same box, so that the selection matches the object.
    EXPECT_EQ(change->numbers,
              (std::vector<std::int32_t>{f.engine.handle(), 500, 600, 2880, 1440, 1, 12, static_cast<std::int32_t>(info.size()), 7}));
    EXPECT_EQ(f.s.g_lngSelX, (std::array<std::int32_t, 4>{500, 600, 2880, 1440}));
    EXPECT_EQ(f.s.g_strImageFile, QStringLiteral("/img/wide.png"));
    EXPECT_EQ(f.s.g_lngImageDpi, 300);
    EXPECT_EQ(f.s.BackMode, 1);
    EXPECT_EQ(f.s.g_lngBigType, 12);
    EXPECT_EQ(f.s.g_lngTextLength, info.size());
    // A fixed image does not record its name as the last field name; the variable images in a
    // later test do.
    EXPECT_FALSE(f.n.log.calls.contains(QStringLiteral("StoreLastFieldName(12)")));
}

TEST(ImageFormApply, BoxesWithoutPixelSizesOrResolutionStay) {
    struct Case {
        const char* name;
        std::int32_t width, height, option;
        std::array<std::int32_t, 4> box;
    };
    // The object is opened at 300 dpi with a 3000 by 2000 box. Only a resolution together with a
    // real pixel size replaces that box; a negative height counts by its size, so -300 gives 1440.
    const Case cases[] = {
        {"metafile: no pixel sizes", 0, 0, 1, {500, 600, 3000, 2000}},
        {"fitted to the frame", 600, 300, 0, {500, 600, 3000, 2000}},
        {"top-down bitmap", 600, -300, 1, {500, 600, 2880, 1440}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageFormFixture f;
        f.open(1, QStringLiteral("/img/a.emf"), 300, 2);
        f.form.clickDpi(c.option);
        f.engine.imageWidth = c.width;
        f.engine.imageHeight = c.height;
        ASSERT_TRUE(f.form.ApplyImageProps());
        EXPECT_EQ(f.s.g_lngSelX, c.box);
    }
}

TEST(ImageFormApply, EveryRefusedCheckShowsItsMessageAndStoresNothing) {
    const struct {
        std::int32_t result;
        QString text;
    } cases[] = {
        {-5, QStringLiteral("ファイル /x.bmp は、未対応のイメージ形式です。")},
        {-4, QStringLiteral("ファイル /x.bmp は、有効なイメージ形式ではありません。")},
        {-3, QStringLiteral("ファイル /x.bmp は、有効なイメージ形式ではありません。")},
        {-2, QStringLiteral("ファイル /x.bmp が読み込めません。")},
        {-1, QStringLiteral("ファイル /x.bmp が読み込めません。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        ImageFormFixture f;
        // Opened as a variable image and then switched to fixed, so that g_lngBigFixed staying 0
        // proves the refusal stored nothing.
        f.open(0, QString(), 0, 2);
        f.form.clickShubetu(1);
        f.form.setFileName(QStringLiteral("/x.bmp"));
        // Makes the check return the case's code. The five codes share three texts: -3 and -4 mean
        // an invalid format, -1 and -2 an unreadable file, and -5 an unsupported format.
        f.engine.scriptResult("zevCheckImageFile", c.result);
        EXPECT_FALSE(f.form.ApplyImageProps());
        ASSERT_EQ(f.ports.messages.shown.size(), 1u);
        EXPECT_EQ(f.ports.messages.shown[0],
                  (MessageRequest{c.text, kImageTitle, MessageIcon::Exclamation, MessageButtons::Ok}));
        EXPECT_EQ(f.engine.firstCall("zevBigChangeInfo2"), nullptr);
        EXPECT_EQ(f.s.g_lngBigFixed, 0);
        EXPECT_EQ(f.s.g_lngModified, 0);
    }
    ImageFormFixture blank;
    // A path of blanks counts as empty and is refused with its own message before the engine is
    // asked to check a file.
    blank.open(1, QStringLiteral("   "), 0, 2);
    EXPECT_FALSE(blank.form.ApplyImageProps());
    EXPECT_EQ(blank.ports.messages.shown.at(0).text, QStringLiteral("ファイルを指定して下さい。"));
    EXPECT_EQ(blank.engine.firstCall("zevCheckImageFile"), nullptr);
    // 適用 refreshes the panel even after a refusal.
    blank.form.update();
    EXPECT_TRUE(blank.n.log.calls.contains(QStringLiteral("g_subSetParamWindow()")));
}

TEST(ImageFormApply, VariableImagesNameThemselvesOnlyWhenTurnedFromFixed) {
    struct Case {
        const char* name;
        std::int32_t fixedBefore;
        QString fieldName;
        QList<QByteArray> listed;
        QString expected;
    };
    // A name is replaced by IMAGE only if the image was fixed before and the name is empty or in
    // the list of field names. An image that was already variable keeps a listed name.
    const Case cases[] = {
        {"fixed, empty name", 1, QStringLiteral(" "), {}, QStringLiteral("IMAGE")},
        {"fixed, listed name", 1, QStringLiteral("PHOTO"), {"PHOTO"}, QStringLiteral("IMAGE")},
        {"variable, listed name", 0, QStringLiteral("PHOTO"), {"PHOTO"}, QStringLiteral("PHOTO")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageFormFixture f;
        f.s.g_strFieldName = c.fieldName;
        f.s.g_strQuery = QStringLiteral("SELECT x");
        f.open(c.fixedBefore, QStringLiteral("/img/a.png"), 0, 2);
        // Fills the list of field names against which the form compares the current name when
        // applying.
        f.n.panels.comboFieldNames = c.listed;
        f.form.clickShubetu(0);
        ASSERT_TRUE(f.form.ApplyImageProps());
        EXPECT_EQ(f.s.g_strFieldName, c.expected);
        EXPECT_EQ(f.engine.firstCall("zevCheckImageFile"), nullptr);
        // A variable image is written with kind 2, resolution 0 and an empty file item, although
        // the state held /img/a.png. Its file is not checked either, as the line above shows.
        EXPECT_EQ(f.engine.firstCall("zevBigChangeInfo2")->bytes[0], (c.expected + QStringLiteral("\t2\t0\t")).toLatin1());
        EXPECT_EQ(f.s.g_strQuery, QString());
        EXPECT_TRUE(f.n.log.calls.contains(QStringLiteral("StoreLastFieldName(12)")));
    }
}

TEST(ImageFormApply, AChangeTheEngineRefusesIsReportedAndTheObjectReadBack) {
    ImageFormFixture f;
    f.open(0, QString(), 0, 2);
    // Lets the engine refuse the change itself, after the form's own checks have passed. The form
    // must then report it and load the object's properties again, so that the state does not keep
    // values the engine never took.
    f.engine.scriptResult("zevBigChangeInfo2", -1);
    EXPECT_FALSE(f.form.ApplyImageProps());
    EXPECT_EQ(f.ports.messages.shown.at(0).text, kImageUpdateFailed);
    EXPECT_EQ(f.ports.messages.shown.at(0).icon, MessageIcon::Critical);
    EXPECT_TRUE(f.n.log.calls.contains(QStringLiteral("ShowObjectProperties(10)")));
}

TEST(ImageFormChooser, TheChooserStartsBesideTheTypedPathAndACancelKeepsIt) {
    ImageFormFixture f;
    f.s.g_strSelectedDirectory = QStringLiteral("/picked");
    f.open(1, QString(), 0, 2);
    f.form.setFileName(QStringLiteral("/typed/dir/old.bmp"));
    // No answer is set in the fake dialog, which stands for a cancel, so the typed path must
    // survive. The request is recorded all the same, and its start folder comes from the typed
    // path, not from the last picked directory.
    f.form.chooseFile();
    ASSERT_EQ(f.ports.fileDialog.opened.size(), 1u);
    const FileDialogRequest& r = f.ports.fileDialog.opened[0];
    EXPECT_EQ(r.title, QStringLiteral("イメージファイルの選択"));
    EXPECT_EQ(r.filter, kImageChooserFilter);
    EXPECT_EQ(r.defaultExtension, QStringLiteral("bmp"));
    EXPECT_EQ(r.initialFolder, QStringLiteral("/typed/dir"));
    EXPECT_EQ(r.fileName, QStringLiteral("/typed/dir/old.bmp"));
    EXPECT_EQ(f.form.controls().TextImageFileName, QStringLiteral("/typed/dir/old.bmp"));

    // With no path typed, the chooser falls back to g_strSelectedDirectory, and the chosen file
    // replaces the empty text.
    f.form.setFileName(QString());
    f.ports.fileDialog.answer = QStringLiteral("/picked/new.png");
    f.form.chooseFile();
    EXPECT_EQ(f.ports.fileDialog.opened[1].initialFolder, QStringLiteral("/picked"));
    EXPECT_EQ(f.form.controls().TextImageFileName, QStringLiteral("/picked/new.png"));
}
