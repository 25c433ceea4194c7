// The form-creation wizard's road on the real engine: opened from the main window's ID_FileWiz, it
// sets up the open form's paper, margins, grid or label sheet; the form is saved and printed by the
// runtime, which reports the page and label values the wizard set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>

#include "designer/core/shell/global_defaults.h"
#include "designer/core/shell/window_layout.h"
#include "designer/ui/dialogs/wizard_form_view.h"
#include "print_road.h"
#include "test_paths.h"
#include "tool_check.h"
#include "typed_keys.h"
#include "widget_lookup.h"
#include "window_canvas_fixture.h"

using namespace rpt::designer;

namespace {

void click(QWidget* form, const QString& name) { child<QAbstractButton>(form, name)->click(); }

// The x of the highlight-coloured pixels of a picture, left to right: where its frame of the
// chosen item stands.
std::pair<int, int> highlightSpan(const QImage& image, const QColor& highlight) {
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == highlight.rgb()) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

class WizardRoad : public WindowCanvasTest {
protected:
    void prepareAttributes() override {
        dir = testRoot() + QStringLiteral("/wizard_road");
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        // The default print areas: 576-twip margins, the paper less both margins.
        for (std::size_t c = 0; c < PaperSizeTable().size(); ++c) {
            const std::array<std::int32_t, 2> portrait{PaperSizeTable()[c].width, PaperSizeTable()[c].height};
            for (std::size_t i = 0; i < 2; ++i) {
                s.PrintAreaMargin[c][i] = {576, 576};
                s.PrintAreaSize[c][i] = {portrait[i] - 1152, portrait[1 - i] - 1152};
            }
        }
        s.LabelDefineFile = dir + QStringLiteral("/labels.txt");
        QFile labels(s.LabelDefineFile);
        if (labels.open(QIODevice::WriteOnly))
            labels.write("A4 12\x96\xca,5,0,1,0,11906,16838,11339,16271,283,283,5669,2710,0,0,2,6,-1\r\n");
    }

    // Clicks ID_FileWiz (or runs `open`) and runs `user` on the wizard it shows; false when none showed.
    bool onWizard(const std::function<void(QWidget&)>& user, const std::function<void()>& open = {}) {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<ui::WizFormCreate*>(QApplication::activeModalWidget());
            if (!form) return;
            shown = true;
            user(*form);
            if (form->isVisible()) form->reject();
        });
        if (open)
            open();
        else
            tools.userClick(QStringLiteral("ID_FileWiz"));
        return shown;
    }

    // A new form on page 3 of the wizard, the paper and orientation chosen.
    static void toMarginPage(QWidget& form, int paper, int orientation) {
        click(&form, QStringLiteral("optFile0"));
        click(&form, QStringLiteral("btnNext"));
        click(&form, QStringLiteral("OptionPaperOrient%1").arg(orientation));
        click(&form, QStringLiteral("OptPaperSize%1").arg(paper));
        click(&form, QStringLiteral("btnNext"));
    }

    print_road::Printed saveAndPrint(const QString& name, std::vector<int> longs) {
        const QString form = dir + QLatin1Char('/') + name + QStringLiteral(".tfm");
        EXPECT_EQ(engine.formFileWrite(form), 0);
        pdf = (dir + QLatin1Char('/') + name + QStringLiteral(".pdf")).toStdString();
        print_road::Options options;
        options.longs = std::move(longs);
        return print_road::printForm(RPT_RPTC_PATH, form.toStdString(), pdf, dir.toStdString(), {}, options);
    }

    QString dir;
    std::string pdf;
};

}  // namespace

// The wizard stands centred over the main window and keeps its size from page to page; Enter goes
// on to the next page, and the paper page's picture frames the chosen orientation.
TEST_F(WizardRoad, TheWizardKeepsItsSizeOverTheWindowAndEnterGoesOn) {
    ASSERT_TRUE(onWizard([this](QWidget& form) {
        const QSize first = form.size();
        const QPoint offCentre = form.frameGeometry().center() - window->frameGeometry().center();
        EXPECT_LE(offCentre.manhattanLength(), 4) << offCentre.x() << "," << offCentre.y();
        auto* pages = child<QStackedWidget>(&form, QStringLiteral("SSActiveTabs1"));
        auto* newForm = child<QRadioButton>(&form, QStringLiteral("optFile0"));
        newForm->click();
        QTest::keyClick(newForm, Qt::Key_Return);
        ASSERT_EQ(pages->currentIndex(), 1) << "Enter went on to the paper page";
        EXPECT_EQ(form.size(), first);

        auto* picture = child<QLabel>(&form, QStringLiteral("picPage2"));
        const QColor highlight = form.palette().color(QPalette::Highlight);
        click(&form, QStringLiteral("OptionPaperOrient1"));
        const auto [uprightLeft, uprightRight] = highlightSpan(picture->pixmap().toImage(), highlight);
        click(&form, QStringLiteral("OptionPaperOrient2"));
        const auto [lyingLeft, lyingRight] = highlightSpan(picture->pixmap().toImage(), highlight);
        EXPECT_TRUE(uprightRight >= 0 && uprightRight < 40) << uprightLeft << ".." << uprightRight;
        EXPECT_TRUE(lyingLeft >= 40 && lyingRight >= lyingLeft) << lyingLeft << ".." << lyingRight;
        click(&form, QStringLiteral("OptPaperSize5"));

        for (int page = 3; page <= 5; ++page) {
            click(&form, QStringLiteral("btnNext"));
            ASSERT_EQ(pages->currentIndex(), page - 1);
            EXPECT_EQ(form.size(), first) << "page " << page;
        }
    }));
}

// A5 landscape with 12-mm margins and a 5-mm grid; a box drawn on it prints inside the margins.
TEST_F(WizardRoad, ANewFormOnA5LandscapeWithTwelveMillimetreMarginsPrints) {
    s.g_lngModified = 0;
    ASSERT_TRUE(onWizard([](QWidget& form) {
        toMarginPage(form, 7, 2);
        for (int i = 0; i < 4; ++i)
            retype(child<QLineEdit>(&form, QStringLiteral("TextMargin%1").arg(i)), QStringLiteral("12"));
        click(&form, QStringLiteral("btnNext"));
        click(&form, QStringLiteral("btnNext"));  // no labels
        click(&form, QStringLiteral("optWGrid1"));
        click(&form, QStringLiteral("optHGrid1"));
        click(&form, QStringLiteral("btnOk"));
        EXPECT_FALSE(form.isVisible());
    }));
    EXPECT_TRUE(ports.messages.shown.empty());
    EXPECT_EQ(s.g_lngModified, 1);
    EXPECT_EQ((std::array{s.g_lngPaperAttr.PaperSize, s.g_lngPaperAttr.PaperOrient}), (std::array{7, 2}));
    EXPECT_EQ((std::array{s.g_lngPaperAttr.DrawMarginX, s.g_lngPaperAttr.DrawMarginY}), (std::array{680, 680}));
    EXPECT_EQ(s.g_lngGridWidthIndex, (std::array<std::int32_t, 2>{2, 2}));
    EXPECT_EQ(tools.tool(QStringLiteral("ID_Orient2")).state, 1);

    s.g_lngGridAttachMode = 1;
    tools.userClick(QStringLiteral("ID_Rect"));
    drag({100, 100}, {180, 140});
    const std::array<std::int32_t, 4> box{formX(100), formY(100), 80 * tpp, 40 * tpp};
    EXPECT_EQ(s.g_lngSelX, box);

    const print_road::Printed printed = saveAndPrint(QStringLiteral("a5"), {8});
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_PDF_VALID(pdf);
    const auto [width, height] = pdfPageSizePoints(pdf);
    // The runtime writes the page box in whole points: 595.3 x 419.5 pt cut to 595 x 419.
    EXPECT_NEAR(width, 595.3, 0.5);
    EXPECT_NEAR(height, 419.5, 0.6);
    EXPECT_EQ(printed.longs.at(8), 119);

    // At 144 dots per inch (10 twips a dot) the box's left edge lies 680 twips in from its form position.
    const std::string png = print_road::renderPng(pdf, 1, 144, dir.toStdString() + "/a5");
    const QImage page(QString::fromStdString(png));
    ASSERT_FALSE(page.isNull());
    const auto inkNear = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (page.valid(x + dx, y + dy) && qGray(page.pixel(x + dx, y + dy)) < 128) return true;
        return false;
    };
    const int left = (680 + box[0]) / 10, midY = (680 + box[1] + box[3] / 2) / 10;
    EXPECT_TRUE(inkNear(left, midY));
    EXPECT_FALSE(inkNear(left - 6, midY));
    std::remove(png.c_str());
}

// The sheet "A4 12面" applied in the wizard makes the printed form a label form of 2 x 6 labels.
TEST_F(WizardRoad, ALabelSheetAppliedInTheWizardIsPrintedAsLabels) {
    ASSERT_TRUE(onWizard([](QWidget& form) {
        toMarginPage(form, 5, 1);
        click(&form, QStringLiteral("btnNext"));
        click(&form, QStringLiteral("chkLabel"));
        auto* names = child<QComboBox>(&form, QStringLiteral("cmbLabelName"));
        ASSERT_EQ(names->count(), 1);
        names->setCurrentIndex(0);
        Q_EMIT names->activated(0);
        EXPECT_EQ(child<QLineEdit>(&form, QStringLiteral("txtLabelSize1"))->text(), QStringLiteral("47.8"));
        click(&form, QStringLiteral("btnNext"));
        click(&form, QStringLiteral("optWGrid0"));
        click(&form, QStringLiteral("optHGrid0"));
        click(&form, QStringLiteral("btnOk"));
        EXPECT_FALSE(form.isVisible());
    }));
    EXPECT_TRUE(ports.messages.shown.empty());
    EXPECT_EQ(s.LabelPrint, -1);

    const print_road::Printed printed = saveAndPrint(QStringLiteral("labels"), {15, 16});
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_PDF_VALID(pdf);
    EXPECT_EQ(printed.longs, (std::map<int, int>{{15, 2}, {16, 6}}));
}

// At start-up the main window's form-creation timer shows the wizard over it; "do not show it next
// time" is written to the settings, and the fresh form is set up on B5 and printed on it.
TEST_F(WizardRoad, TheStartUpTimerShowsTheWizardThatSetsUpTheFreshForm) {
    s.DispFormWizard = -1;
    window->windowLayout().armFormCreate();
    ASSERT_TRUE(onWizard(
        [](QWidget& form) {
            EXPECT_TRUE(child<QCheckBox>(&form, QStringLiteral("chkDispInit"))->isChecked());
            click(&form, QStringLiteral("chkDispDialog"));
            toMarginPage(form, 6, 1);
            click(&form, QStringLiteral("btnNext"));
            click(&form, QStringLiteral("btnNext"));
            click(&form, QStringLiteral("optWGrid0"));
            click(&form, QStringLiteral("optHGrid0"));
            click(&form, QStringLiteral("btnOk"));
            EXPECT_FALSE(form.isVisible());
        },
        [this] { ASSERT_TRUE(ports.timers.fire(kFormCreateTimer)); }));
    EXPECT_EQ(s.DispFormWizard, 0);
    EXPECT_EQ((std::array{s.g_lngPaperAttr.PaperSize, s.g_lngPaperAttr.PaperOrient}), (std::array{6, 1}));

    const print_road::Printed printed = saveAndPrint(QStringLiteral("startup_b5"), {});
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_PDF_VALID(pdf);
    // B5 portrait, 182 x 257 mm: 515.9 x 728.5 pt, written in whole points.
    const auto [width, height] = pdfPageSizePoints(pdf);
    EXPECT_NEAR(width, 515.9, 1.0);
    EXPECT_NEAR(height, 728.5, 1.0);
}
