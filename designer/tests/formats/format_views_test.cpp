// The edit-format page and frame on widgets, offscreen: which controls each kind shows, the date
// choices following their check box, and typed text kept as typed while the controls read it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "designer/fakes/fake_ports.h"
#include "designer/ui/formats/format_views.h"

using namespace rpt::designer;
using rpt::designer::ui::FormatView;

namespace {

// isVisibleTo answers for the view's own layout: a control counts as shown if nothing between it
// and the view is hidden, whether or not the view itself is on screen.
bool allShown(const FormatView& view, int kind) {
    for (QWidget* w : view.kindControls(kind))
        if (!w->isVisibleTo(&view)) return false;
    return true;
}

// This is not the opposite of allShown: a group with some controls shown and some hidden fails
// both, so a half-switched page is caught either way.
bool noneShown(const FormatView& view, int kind) {
    for (QWidget* w : view.kindControls(kind))
        if (w->isVisibleTo(&view)) return false;
    return true;
}

}  // namespace

// The beep and clipboard are declared before the views that are given them, so they are destroyed
// after them.
TEST(FormatViews, TheChosenKindShowsItsControlsOnly) {
    RecordingBeep beep;
    FakeClipboard clipboard;
    FormatView text(FormatVariant::kTextDialog, beep, &clipboard);
    FormatView grid(FormatVariant::kGridDialog, beep, &clipboard);
    text.show();
    grid.show();
    for (int kind : {kFormatNumber, kFormatDateTime, kFormatText}) {
        // The text dialog picks a kind with an option button, the grid dialog with a list, and the
        // kind value serves as the list index too.
        QTest::mouseClick(text.kindOption(kind), Qt::LeftButton);
        grid.kindList()->setCurrentIndex(kind);
        // QComboBox emits activated for a choice made by the user and not for setCurrentIndex, so
        // the test emits it to stand for the user's pick.
        Q_EMIT grid.kindList()->activated(kind);
        for (const FormatView* view : {&text, &grid}) {
            EXPECT_TRUE(allShown(*view, kind)) << kind;
            for (int other = 0; other < 3; ++other) {
                if (other != kind) {
                    EXPECT_TRUE(noneShown(*view, other)) << kind << " " << other;
                }
            }
        }
    }
    // Choosing numbers on a new field builds two integer digits and two decimals (the grid's empty).
    QTest::mouseClick(text.kindOption(kFormatNumber), Qt::LeftButton);
    // Two integer digits without leading zeros give "#0", and two decimals add ".00".
    EXPECT_EQ(text.formatText(), QStringLiteral("#0.00"));
    // The arrow takes the count from 2 to 3 and rebuilds the text in the same step, which adds one
    // "#" in front.
    QTest::mouseClick(text.spinArrow(CountBox::kIntegerDigits, SpinArrow::kUp), Qt::LeftButton);
    EXPECT_EQ(text.countBox(CountBox::kIntegerDigits)->text(), QStringLiteral("3"));
    EXPECT_EQ(text.formatText(), QStringLiteral("##0.00"));
    // With leading zeros on, the "#" places turn into "0", and hiding zeros is no longer on offer,
    // so its box is disabled.
    QTest::mouseClick(text.leadingZerosBox(), Qt::LeftButton);
    EXPECT_FALSE(text.zeroHideBox()->isEnabled());
    EXPECT_EQ(text.formatText(), QStringLiteral("000.00"));
}

// No clipboard is passed here; the test sends no cut, copy or paste keys.
TEST(FormatViews, DateCheckBoxEnablesTheDateChoices) {
    RecordingBeep beep;
    FormatView text(FormatVariant::kTextDialog, beep, nullptr);
    FormatView grid(FormatVariant::kGridDialog, beep, nullptr);
    text.show();
    grid.show();
    text.showFormat(QStringLiteral("YYYY/MM/DD HH:NN"));
    grid.showFormat(QStringLiteral("YYYY/MM/DD HH:NN"));
    // Reading the text back selects date choice 0 for "YYYY/MM/DD". The other options are enabled
    // as well, because that depends on the date check box and not on which option is chosen.
    EXPECT_TRUE(text.dateOption(0)->isChecked());
    EXPECT_TRUE(text.dateOption(6)->isEnabled());
    EXPECT_EQ(grid.dateList()->currentIndex(), 0);
    EXPECT_TRUE(grid.dateList()->isEnabled());
    // showFormat left the date box checked, so one click clears it. The format is then rebuilt
    // from the time part alone, which drops the date code and the space after it.
    QTest::mouseClick(text.datePartBox(), Qt::LeftButton);
    QTest::mouseClick(grid.datePartBox(), Qt::LeftButton);
    for (int i = 0; i < kDateCodeCount; ++i) EXPECT_FALSE(text.dateOption(i)->isEnabled()) << i;
    EXPECT_FALSE(grid.dateList()->isEnabled());
    EXPECT_EQ(text.formatText(), QStringLiteral("HH:NN"));
    EXPECT_EQ(grid.formatText(), QStringLiteral("HH:NN"));
    // A date code the page does not know leaves the grid's list without an entry, disabled.
    grid.showFormat(QStringLiteral("YYYY-MM-DD"));
    EXPECT_TRUE(grid.datePartBox()->isChecked());
    EXPECT_EQ(grid.dateList()->currentIndex(), -1);
    EXPECT_FALSE(grid.dateList()->isEnabled());
}

TEST(FormatViews, TypedTextStaysAsTypedWhileTheControlsReadIt) {
    for (FormatVariant variant : {FormatVariant::kTextDialog, FormatVariant::kGridDialog}) {
        RecordingBeep beep;
        FakeClipboard clipboard;
        FormatView view(variant, beep, &clipboard);
        std::vector<QString> stored;
        view.page().storeColumnFormat = [&stored](const QString& s) { stored.push_back(s); };
        view.show();
        view.formatBox()->setFocus();
        // The keys arrive one at a time, so "#", "#,", "#,#" and "#,#0" must each pass the check;
        // a refused step would show in the beep count below.
        QTest::keyClicks(view.formatBox(), QStringLiteral("#,#0"));
        // "#,#0" is no string the page builds ("#0" with comma editing): the box keeps it.
        EXPECT_EQ(view.formatText(), QStringLiteral("#,#0"));
        // The comma is not a digit place: "#", "#" and "0" make three.
        EXPECT_EQ(view.countBox(CountBox::kIntegerDigits)->text(), QStringLiteral("3"));
        EXPECT_FALSE(view.leadingZerosBox()->isChecked());
        EXPECT_EQ(beep.count, 0);
        QTest::keyClicks(view.formatBox(), QStringLiteral("#"));  // "#" after "0": refused
        EXPECT_EQ(beep.count, 1);
        EXPECT_EQ(view.formatText(), QStringLiteral("#,#0"));
        // Backspace leaves a text without any "0". The controls read that as hiding zeros, and the
        // integer digits drop from 3 to 2.
        QTest::keyClick(view.formatBox(), Qt::Key_Backspace);
        EXPECT_EQ(view.formatText(), QStringLiteral("#,#"));
        EXPECT_TRUE(view.zeroHideBox()->isChecked());
        // The callback is set for both variants, but just the grid dialog calls it; its last call
        // must carry the text as it stands after the Backspace.
        if (variant == FormatVariant::kGridDialog) {
            ASSERT_FALSE(stored.empty());
            EXPECT_EQ(stored.back(), QStringLiteral("#,#"));
        } else {
            EXPECT_TRUE(stored.empty());
        }
        // Count boxes drop a refused key without a beep.
        QLineEdit* digits = view.countBox(CountBox::kIntegerDigits);
        digits->setFocus();
        // With everything selected, an accepted "x" would replace the "2", so unchanged text shows
        // that the key was dropped. The beep count stays at the 1 left by the refused "#".
        digits->selectAll();
        QTest::keyClicks(digits, QStringLiteral("x"));
        EXPECT_EQ(digits->text(), QStringLiteral("2"));
        EXPECT_EQ(beep.count, 1);
    }
}
