// The colour chooser model on fakes: which colour a click applies to which attribute and panel row,
// stored colours with a high byte, user colours defined through the colour dialog, and swatches
// recoloured from outside.
#include <gtest/gtest.h>

#include "designer/core/object_dialogs/color_chooser.h"
#include "designer/core/state/color_palette.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

// Keeps each row update as one string of item, decimal colour and text, so a single list
// comparison checks the values, their order and that no extra row was written.
class RecordingRows final : public PropertyColorRows {
public:
    void setColorRow(int item, std::uint32_t color, const QString& text) override {
        rows << QStringLiteral("%1 %2 %3").arg(item).arg(color).arg(text);
    }
    QStringList rows;
};

// Member order matters: panels takes log, and chooser takes the state, panels, rows and dialog, so
// they are declared before it. The palette is filled last, in the constructor body.
struct ColorChooserFixture {
    DesignerState s;
    CallLog log;
    FakeSidePanelServices panels{log};
    RecordingRows rows;
    FakeColorDialog colorDialog;
    ColorChooser chooser{s, panels, rows, colorDialog};
    ColorChooserFixture() { InitColorPalette(s); }
};

TEST(ColorChooser, ClickAppliesToTheTargetAttributeAndRow) {
    // Target -1 sends code 2 and writes row 1 (foreground); targets 0 and 1 both send code 3 and
    // write row 2 (background). The colour of the other attribute must stay as it was.
    struct Case {
        std::int16_t target;
        bool userColor;
        int index;
        std::int32_t stored;  // written into the palette entry or user colour first; -1 keeps it
        std::int32_t fore, back;
        QString call, row;
    };
    // The last two cases store a high byte that must be dropped everywhere: 0x7F102030 is applied
    // as 0x102030, which is 1056816, and 0xFF00FF00 as 0x00FF00, which is 65280.
    const Case cases[] = {
        {-1, false, 6, -1, 255, 0xFFFFFF, "ChangeSelectedAttributes(2, 255)", "1 255 &H000000FF&"},
        {0, false, 6, -1, 0, 255, "ChangeSelectedAttributes(3, 255)", "2 255 &H000000FF&"},
        {1, false, 0, -1, 0, 0xFFFFFF, "ChangeSelectedAttributes(3, 16777215)", "2 16777215 &H00FFFFFF&"},
        {-1, false, 5, -1, 0, 0xFFFFFF, "ChangeSelectedAttributes(2, 0)", "1 0 &H00000000&"},
        {-1, false, 29, static_cast<std::int32_t>(0x7F102030), 0x102030, 0xFFFFFF,
         "ChangeSelectedAttributes(2, 1056816)", "1 1056816 &H00102030&"},
        {0, true, 5, static_cast<std::int32_t>(0xFF00FF00), 0, 0x00FF00, "ChangeSelectedAttributes(3, 65280)",
         "2 65280 &H0000FF00&"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.row.toStdString());
        ColorChooserFixture f;
        f.s.g_intColorTarget = k.target;
        if (k.stored != -1) {
            // Swatch numbers lag the palette by two entries, so swatch 29 reads entry 31. User
            // colours are indexed directly.
            if (k.userColor) f.s.g_lngUserColor[static_cast<std::size_t>(k.index)] = k.stored;
            else f.s.g_lngColorPalette[static_cast<std::size_t>(k.index + 2)] = k.stored;
        }
        EXPECT_TRUE(k.userColor ? f.chooser.clickUserColor(k.index) : f.chooser.clickSwatch(k.index));
        EXPECT_EQ(f.s.g_lngForeColor.ForeColor, k.fore);
        EXPECT_EQ(f.s.g_lngForeColor.BackColor, k.back);
        EXPECT_EQ(f.s.g_lngModified, 1);
        // Comparing whole lists also proves that one click makes exactly one engine change.
        EXPECT_EQ(f.log.calls, QStringList{k.call});
        EXPECT_EQ(f.rows.rows, QStringList{k.row});
    }
}

// Valid swatches run from 0 to 29 and user colours from 0 to 5, so 30 and 6 are the first indexes
// past each end.
TEST(ColorChooser, IndexesOutsideThePanelsApplyNothing) {
    ColorChooserFixture f;
    EXPECT_FALSE(f.chooser.clickSwatch(30));
    EXPECT_FALSE(f.chooser.clickSwatch(-1));
    EXPECT_FALSE(f.chooser.clickUserColor(6));
    EXPECT_FALSE(f.chooser.defineUserColor(6));
    EXPECT_TRUE(f.log.calls.isEmpty());
    EXPECT_EQ(f.s.g_lngModified, 0);
}

TEST(ColorChooser, RightClickDefinesAUserColourWithoutApplyingIt) {
    ColorChooserFixture f;
    f.s.g_intColorTarget = -1;
    f.s.g_lngUserColor[2] = 0x123456;
    // Cancelled: nothing changes.
    EXPECT_FALSE(f.chooser.defineUserColor(2));
    EXPECT_EQ(f.s.g_lngUserColor[2], 0x123456);
    // OK: the user colour changes, nothing is applied until a left click.
    f.colorDialog.answer = 0x00AA00;
    EXPECT_EQ(f.chooser.defineUserColor(2), std::optional<std::uint32_t>(0x00AA00));
    // The dialog was opened both times, the cancelled one included, and each time started from the
    // colour still stored.
    EXPECT_EQ(f.colorDialog.asked, (std::vector<std::uint32_t>{0x123456, 0x123456}));
    EXPECT_EQ(f.s.g_lngUserColor[2], 0x00AA00);
    EXPECT_EQ(f.chooser.userColor(2), 0x00AA00u);
    EXPECT_TRUE(f.log.calls.isEmpty());
    EXPECT_EQ(f.s.g_lngModified, 0);
    EXPECT_TRUE(f.chooser.clickUserColor(2));
    EXPECT_EQ(f.s.g_lngForeColor.ForeColor, 0x00AA00);
}

TEST(ColorChooser, ChoosePaletteColorRecoloursASwatch) {
    ColorChooserFixture f;
    EXPECT_FALSE(ChoosePaletteColor(f.s, f.colorDialog, 3));  // cancelled
    EXPECT_EQ(f.chooser.swatchColor(3), 0x808080u);
    f.colorDialog.answer = 0xFF123456;  // a dialog's high byte is not a colour
    EXPECT_EQ(ChoosePaletteColor(f.s, f.colorDialog, 3), std::optional<std::uint32_t>(0x123456));
    EXPECT_EQ(f.s.g_lngColorPalette[5], 0x123456);
    EXPECT_EQ(f.chooser.swatchColor(3), 0x123456u);
    // The dialog would still answer with a colour here, so the empty result comes from the index
    // check and not from a cancel.
    EXPECT_FALSE(ChoosePaletteColor(f.s, f.colorDialog, 30));
}

}  // namespace
