// The form-creation wizard on Qt widgets, offscreen: the pages stack without headers, the buttons
// follow the model, a new form is set up through the widgets alone, the label boxes take the page's
// number format when left, and "WizFormCreate" opens by name through the registry.
#include <gtest/gtest.h>

#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>

#include "designer/core/dialogs/form_info_dialog.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/core/shell/global_defaults.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/shell/view_settings.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_dialog_hosts.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/dialogs/wizard_form_view.h"
#include "designer/ui/shell/dialog_openers.h"
#include "test_paths.h"
#include "typed_keys.h"
#include "widget_lookup.h"

using namespace rpt::designer;
using namespace rpt::designer::ui;

namespace {

// A wizard host that records just the calls the tests assert on, the form opened and the two grid
// pitches. The other hooks are empty, so comparing the whole log shows that no further call of
// those three kinds was made.
class LoggingHost final : public WizardHost {
public:
    // Answering true lets the wizard go ahead; no test built on this host is stopped by unsaved
    // changes.
    bool SaveChangesFirst() override { return true; }
    std::int32_t OpenFormFile(const QString& path) override {
        log << QStringLiteral("OpenFormFile ") + path;
        return 0;
    }
    void SetPaperTools(std::int32_t) override {}
    void SetOrientTools(std::int32_t) override {}
    void SetPageExtent() override {}
    void SetParamWindow() override {}
    void ScrollToOrigin() override {}
    void RefreshView() override {}
    void RedrawCanvas() override {}
    void SetMainCaption() override {}
    void SetScrollSteps() override {}
    void ChangeGridPitchX(std::int16_t i) override { log << QStringLiteral("ChangeGridPitchX %1").arg(i); }
    void ChangeGridPitchY(std::int16_t i) override { log << QStringLiteral("ChangeGridPitchY %1").arg(i); }
    QStringList log;
};

// Declaration order matters here: model is built from s, engine, messages and host, so they stand
// before it, and form comes last so that it is destroyed before the model it was built over.
struct ViewFixture {
    DesignerState s;
    FakeEngineApi engine;
    RecordingMessages messages;
    LoggingHost host;
    WizardForm model{s, engine, {messages, host, nullptr, nullptr}};
    std::unique_ptr<WizFormCreate> form;

    ViewFixture() {
        for (std::size_t c = 0; c < PaperSizeTable().size(); ++c) {
            const std::array<std::int32_t, 2> portrait{PaperSizeTable()[c].width, PaperSizeTable()[c].height};
            for (std::size_t i = 0; i < 2; ++i) {
                s.PrintAreaMargin[c][i] = {576, 576};
                // Index i is the orientation, 0 upright and 1 lying, and 1152 is both 576-twip
                // margins together. A sheet of 11906 x 16838 gives 10754 x 15686 for i = 0 and
                // 15686 x 10754 for i = 1.
                s.PrintAreaSize[c][i] = {portrait[i] - 1152, portrait[1 - i] - 1152};
            }
        }
        // Only the folder is made; the fixture itself writes no labels.txt.
        QDir().mkpath(testRoot() + QStringLiteral("/wizard_view"));
        s.LabelDefineFile = testRoot() + QStringLiteral("/wizard_view/labels.txt");
        s.g_lngStaticForm = 1;
        s.g_strLastFiles[0] = QStringLiteral("/forms/last.tfm");
        // The margins, label path and recent file are set before the model opens, and the view is
        // then built over the opened model.
        model.open();
        form = std::make_unique<WizFormCreate>(model, nullptr);
        // Shown without a modal loop, so a test can click on step by step and read isVisible() to
        // learn whether the wizard has closed.
        form->show();
    }
    QPushButton* button(const char* name) { return child<QPushButton>(form.get(), QString::fromLatin1(name)); }
    QRadioButton* radio(const QString& name) { return child<QRadioButton>(form.get(), name); }
    QLineEdit* box(const QString& name) { return child<QLineEdit>(form.get(), name); }
    // The stack counts from 0, the tests count pages from 1.
    int page() { return child<QStackedWidget>(form.get(), QStringLiteral("SSActiveTabs1"))->currentIndex() + 1; }
    // A new form through page 2 with the given orientation and paper options, onto the margin page.
    void toMarginPage(const QString& orientation, const QString& paper) {
        // Must start on page 1. This click is what enables btnNext, and click() on a disabled
        // button does nothing.
        radio(QStringLiteral("optFile0"))->click();
        button("btnNext")->click();
        radio(orientation)->click();
        radio(paper)->click();
        button("btnNext")->click();
    }
    // In the order Prev, Next, OK, to be compared with a Buttons value in one go.
    std::array<bool, 3> buttons() {
        return {button("btnPrev")->isEnabled(), button("btnNext")->isEnabled(), button("btnOk")->isEnabled()};
    }
};

using Buttons = std::array<bool, 3>;

TEST(WizFormCreateView, ANewFormIsSetUpThroughTheWidgets) {
    ViewFixture f;
    EXPECT_EQ(f.page(), 1);
    EXPECT_EQ(f.buttons(), (Buttons{false, false, false}));
    EXPECT_FALSE(f.box(QStringLiteral("txtFormFile"))->isEnabled());

    f.radio(QStringLiteral("optFile0"))->click();
    EXPECT_EQ(f.buttons(), (Buttons{false, true, false}));
    f.button("btnNext")->click();
    EXPECT_EQ(f.page(), 2);
    // Next is enabled although the page is incomplete: the check runs on the click, which reports
    // the missing choice and stays on page 2.
    f.button("btnNext")->click();  // no orientation yet
    EXPECT_EQ(f.page(), 2);
    EXPECT_EQ(f.messages.shown.back().text, kWizardChooseOrientMessage);
    f.radio(QStringLiteral("OptionPaperOrient2"))->click();
    f.radio(QStringLiteral("OptPaperSize7"))->click();  // A5
    f.button("btnNext")->click();
    ASSERT_EQ(f.page(), 3);
    // A5 is 148 x 210 mm upright; orientation 2 swaps the sides, so the width reads 210.
    EXPECT_EQ(f.box(QStringLiteral("TextPaperSize0"))->text(), QStringLiteral("210"));
    EXPECT_EQ(f.box(QStringLiteral("TextPaperSize1"))->text(), QStringLiteral("148"));
    EXPECT_TRUE(f.radio(QStringLiteral("OptScale0"))->isChecked());
    // A typed margin moves the hidden print area with it.
    type(f.box(QStringLiteral("TextMargin0")), QStringLiteral("2"));
    // The default margin of 576 twips is 10.16 mm and shows as 10; the typed 2 is added behind it.
    EXPECT_EQ(f.box(QStringLiteral("TextMargin0"))->text(), QStringLiteral("102"));
    retype(f.box(QStringLiteral("TextMargin0")), QStringLiteral("12"));
    // 210 wide, less the new margin of 12 and the opposite one still at 10, leaves 188.
    EXPECT_EQ(f.box(QStringLiteral("TextPrintArea0"))->text(), QStringLiteral("188"));
    f.button("btnNext")->click();
    ASSERT_EQ(f.page(), 4);
    EXPECT_EQ(child<QLabel>(f.form.get(), QStringLiteral("lblScaleMode"))->text(), QStringLiteral("(単位:ﾐﾘ)"));
    EXPECT_EQ(child<QLabel>(f.form.get(), QStringLiteral("lblMargin0"))->text(), QStringLiteral("12"));

    // Label printing on: a size typed as 55 reads 55.0 once the box loses the focus.
    child<QCheckBox>(f.form.get(), QStringLiteral("chkLabel"))->click();
    QLineEdit* width = f.box(QStringLiteral("txtLabelSize0"));
    ASSERT_TRUE(width->isEnabled());
    type(width, QStringLiteral("-55"));  // "-" is refused
    // The event is sent straight to the box, so the test needs no real focus change, and sendEvent
    // returns only after it is handled, so the text can be read at once.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(width, &leave);
    EXPECT_EQ(width->text(), QStringLiteral("55.0"));
    // click() moves no focus, so Next is pressed here without a focus-out having been sent to this
    // box.
    type(f.box(QStringLiteral("txtLabelSize1")), QStringLiteral("40"));
    f.button("btnNext")->click();
    ASSERT_EQ(f.page(), 5);
    // The grid page is the last one: Next is off and OK takes its place.
    EXPECT_EQ(f.buttons(), (Buttons{true, false, true}));

    f.radio(QStringLiteral("optWGrid0"))->click();
    f.radio(QStringLiteral("optHGrid13"))->click();
    f.button("btnOk")->click();
    EXPECT_FALSE(f.form->isVisible());
    // The radio buttons count from 0 and the host's pitch index from 1, so 0 arrives as 1 and 13
    // as 14.
    EXPECT_EQ(f.host.log, (QStringList{QStringLiteral("ChangeGridPitchX 1"), QStringLiteral("ChangeGridPitchY 14")}));
    // 12 mm at 1440 twips per 25.4 mm is 680.3, stored as 680.
    EXPECT_EQ(f.s.g_lngPaperAttr.DrawMarginX, 680);
    // -1 is the stored form of a ticked box; 55 mm comes to 3118 twips.
    EXPECT_EQ((std::array{f.s.LabelPrint, f.s.LabelSize0}), (std::array{-1, 3118}));
}

TEST(WizFormCreateView, BackKeepsEntriesAndARecentFileOpensByDoubleClick) {
    ViewFixture f;
    f.toMarginPage(QStringLiteral("OptionPaperOrient1"), QStringLiteral("OptPaperSize5"));
    f.button("btnPrev")->click();
    f.button("btnPrev")->click();
    EXPECT_EQ(f.page(), 1);
    EXPECT_TRUE(f.radio(QStringLiteral("OptPaperSize5"))->isChecked());

    f.radio(QStringLiteral("optFile2"))->click();
    // Opening a recent form needs no further pages, so OK is on and Next off while still on page
    // 1.
    EXPECT_EQ(f.buttons(), (Buttons{false, false, true}));
    auto* recent = child<QListWidget>(f.form.get(), QStringLiteral("lstSelForm"));
    // Only the first recent slot was filled, and the empty ones get no row.
    ASSERT_EQ(recent->count(), 1);
    ASSERT_TRUE(recent->isEnabled());
    // Emitting the signal by hand skips the mouse press that would have made the row current, so
    // the wizard still sees no choice.
    Q_EMIT recent->itemDoubleClicked(recent->item(0));  // no entry chosen yet
    EXPECT_EQ(f.messages.shown.back().text, kWizardChooseFormMessage);
    recent->setCurrentRow(0);
    Q_EMIT recent->itemDoubleClicked(recent->item(0));
    // A single entry also proves that the first, refused double click opened nothing.
    EXPECT_EQ(f.host.log, QStringList{QStringLiteral("OpenFormFile /forms/last.tfm")});
    EXPECT_FALSE(f.form->isVisible());
}

TEST(WizFormCreateView, StartUpBoxesWriteTheSettingAndCancelAsks) {
    ViewFixture f;
    auto* dialogBox = child<QCheckBox>(f.form.get(), QStringLiteral("chkDispDialog"));
    dialogBox->click();
    // The setting is written on the click itself, while the wizard is still open; 0 is off and -1
    // is on.
    EXPECT_EQ(f.s.DispFormWizard, 0);
    dialogBox->click();
    EXPECT_EQ(f.s.DispFormWizard, -1);
    // The answers are used up in order: No keeps the wizard open, Yes closes it.
    f.messages.answers = {MessageAnswer::No, MessageAnswer::Yes};
    f.button("btnCancel")->click();
    EXPECT_TRUE(f.form->isVisible());
    f.button("btnCancel")->click();
    EXPECT_FALSE(f.form->isVisible());
    EXPECT_EQ(f.messages.shown.at(0).text, kWizardCancelQuestion);
}

// Typed keys: paper and margin boxes hold six characters, label boxes refuse "-", and the sheet name
// refuses the characters a label definition line cannot carry.
TEST(WizFormCreateView, BoxesFilterTheirKeys) {
    ViewFixture f;
    f.toMarginPage(QStringLiteral("OptionPaperOrient1"), QStringLiteral("OptPaperSize5"));
    QLineEdit* margin = f.box(QStringLiteral("TextMargin1"));
    retype(margin, QStringLiteral("1234567x"));
    EXPECT_EQ(margin->text(), QStringLiteral("123456"));
    f.button("btnNext")->click();  // refused: the print area is negative
    f.button("btnPrev")->click();
    // Page 2 proves the refusal: had Next been accepted, Prev would have led from page 4 back to
    // page 3.
    EXPECT_EQ(f.page(), 2);
    f.button("btnNext")->click();
    retype(margin, QStringLiteral("10"));
    f.button("btnNext")->click();
    ASSERT_EQ(f.page(), 4);
    child<QCheckBox>(f.form.get(), QStringLiteral("chkLabel"))->click();
    QLineEdit* gap = f.box(QStringLiteral("txtLabelGap1"));
    type(gap, QStringLiteral("-2.5"));
    EXPECT_EQ(gap->text(), QStringLiteral("2.5"));
    auto* names = child<QComboBox>(f.form.get(), QStringLiteral("cmbLabelName"));
    type(names->lineEdit(), QStringLiteral("A4,(12)面"));
    // The comma and both brackets are dropped one key at a time, and the rest of the name stays.
    EXPECT_EQ(names->lineEdit()->text(), QStringLiteral("A412面"));
}

// Pages 1, 2 and 5 each show a picture of their own beside the explanation.
TEST(WizFormCreateView, TheFilePaperAndGridPagesShowTheirPictures) {
    ViewFixture f;
    auto* pages = child<QStackedWidget>(f.form.get(), QStringLiteral("SSActiveTabs1"));
    std::vector<QImage> shown;
    for (const int page : {1, 2, 5}) {
        // Looked up inside the page's own widget, so a picture placed on another page would not
        // count.
        auto* picture = child<QLabel>(pages->widget(page - 1), QStringLiteral("picPage%1").arg(page));
        ASSERT_NE(picture, nullptr);
        const QImage image = picture->pixmap().toImage();
        ASSERT_FALSE(image.isNull()) << page;
        // Something is drawn: a sheet's black outline stands on the transparent ground.
        int outline = 0;
        // Adds one for each opaque black pixel. Transparent ones do not match, even with black
        // colour values, because QColor compares alpha too.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) outline += image.pixelColor(x, y) == QColor(Qt::black);
        EXPECT_GT(outline, 100) << page;
        // Each picture is compared with those before it, which covers every pair of the three.
        for (const QImage& other : shown) EXPECT_NE(image, other) << page;
        shown.push_back(image);
    }
}

// The registry opens the wizard by name over the main window's parts.
TEST(WizFormCreateView, OpensByNameThroughTheRegistry) {
    DesignerState s;
    FakeEngineApi engine;
    FakePorts ports;
    NoFormInfoHost paper;
    NoFormInfoView view;
    DialogRegistry registry;
    DialogOpenerParts parts;
    parts.state = &s;
    parts.engine = &engine;
    parts.ports = ports.ports();
    parts.formInfoHost = &paper;
    parts.formInfoView = &view;
    int asked = 0;
    // Counts the calls and always returns true, so the wizard may go on.
    parts.saveChangesFirst = [&asked] { return ++asked > 0; };
    parts.openForm = [](const QString&) { return true; };
    // With everything but viewSettings filled in, registration gives back no opener; the same
    // parts succeed once it is set.
    EXPECT_EQ(registerWizardForm(registry, parts), nullptr);  // without the view settings
    ToolRegistry tools;
    ViewSettings settings(s, tools, {});
    parts.viewSettings = &settings;
    const auto opener = registerWizardForm(registry, parts);
    ASSERT_NE(opener, nullptr);
    bool shown = false;
    // Queued before open(), which blocks while the wizard is up; the timer fires inside that wait
    // and works the dialog from there.
    QTimer::singleShot(0, [&] {
        WizFormCreate* form = opener->form();
        ASSERT_NE(form, nullptr);
        shown = form->isVisible() && form->windowTitle() == kWizardTitle;
        child<QRadioButton>(form, QStringLiteral("optFile1"))->click();
        child<QLineEdit>(form, QStringLiteral("txtFormFile"))->setText(QStringLiteral("/x.tfm"));
        // setText() does not emit textEdited, the signal of a user's typing, so it is sent by hand
        // for the wizard to take up the path.
        Q_EMIT child<QLineEdit>(form, QStringLiteral("txtFormFile"))->textEdited(QStringLiteral("/x.tfm"));
        // OK must close the wizard, or open() below would not return.
        child<QPushButton>(form, QStringLiteral("btnOk"))->click();
    });
    registry.open(kWizFormCreateName);
    EXPECT_TRUE(shown);
    EXPECT_EQ(asked, 1);
    // Once the dialog has closed, the opener no longer hands out a form.
    EXPECT_EQ(opener->form(), nullptr);
}

}  // namespace
