// The shared helpers: the edit-state writer, key filters, canvas extents, window and dialog
// placement, printer offsets, the list lookups and the dialog registry.
#include <gtest/gtest.h>

#include <map>

#include "designer/core/common/key_filters.h"
#include "designer/core/common/list_controls.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/ui_helpers.h"
#include "designer/fakes/fake_list_controls.h"

using namespace rpt::designer;

namespace {

// Exercises small helpers that work on plain values, a DesignerState or a port, so no window,
// printer or real list is needed. Most tests run a table of inputs through one helper and compare
// the whole result, with the failing row named in the message. Several helpers report through the
// state or a reference argument: the key filters set the key to 0 to swallow it, and the placement
// and extent helpers clamp to the screen or page. The list tests also check a flag that is raised
// while a selection is made and must be lowered again, even after an exception.
constexpr std::int16_t kBackspace = 8;
// A 16-bit character code above 0x7FFF turns negative in a signed key value: -31166 + 65536 is
// 34370, or 0x8642. The filters must treat it as a character of two bytes.
constexpr std::int16_t kDoubleByte = -31166;  // a double-byte character as the key event hands it over

// Stands in for a printer with one known device context, 7. Another context, or a capability
// missing from the map, yields 0, which is how the tests produce a resolution of 0.
class FakePrinterMetrics final : public PrinterMetricsPort {
public:
    std::map<int, std::int32_t> caps;
    std::int32_t deviceCaps(std::int32_t dc, int index) const override {
        if (dc != 7) return 0;
        const auto it = caps.find(index);
        return it == caps.end() ? 0 : it->second;
    }
};

}  // namespace

TEST(SetObjectKind, NegativeCodesBecomeZero) {
    DesignerState s;
    for (const auto& [code, stored] : {std::pair{-5, 0}, {0, 0}, {215, 215}, {142, 142}}) {
        // Starting from 99 proves that the 0 for a negative code was really written and is not a
        // leftover.
        s.g_lngEditState = 99;
        SetObjectKind(s, code);
        EXPECT_EQ(s.g_lngEditState, stored) << code;
    }
}

TEST(KeyFilters, LimitKeyLengthAndPasswordKeys) {
    // The length is counted in double-byte terms. With a limit of 10, nine letters leave room for
    // 'k' (9 + 1) but not for a double-byte key (9 + 2), and five kana already fill all 10.
    // Backspace passes at the limit, and a limit of 0 means none.
    struct { const char* text; std::int32_t limit; std::int16_t key; std::int16_t after; } limits[] = {
        {"abcdefghij", 10, 'k', 0}, {"abcdefghij", 10, kBackspace, kBackspace}, {"abcdefghi", 10, 'k', 'k'},
        {"abcdefghi", 10, kDoubleByte, 0}, {"abcdefgh", 10, kDoubleByte, kDoubleByte}, {"あいうえお", 10, 'a', 0},
        {"abcdefghijklmnop", 0, 'x', 'x'}, {"abcdefghijklmnop", 0, kDoubleByte, kDoubleByte},
    };
    for (const auto& c : limits) {
        std::int16_t key = c.key;
        LimitKeyLength(QString::fromUtf8(c.text), c.limit, key);
        EXPECT_EQ(key, c.after) << c.text << " " << c.key;
    }

    // Just ASCII letters, digits and backspace get through. '@' and '[' are the neighbours of 'A'
    // and 'Z' and test the range's ends; the half-width kana is tried both as its Unicode value
    // and as the single byte 0xB1.
    struct { const char* text; std::int32_t limit; std::int16_t key; std::int16_t after; } passwords[] = {
        {"", 8, '-', 0},          {"", 8, ' ', 0},          {"", 8, static_cast<std::int16_t>(u'ｱ'), 0},
        {"", 8, static_cast<std::int16_t>(0xB1), 0},          {"", 8, kDoubleByte, 0},
        {"", 8, static_cast<std::int16_t>(u'あ'), 0},         {"abc", 8, 'Z', 'Z'},
        {"abc", 8, 'z', 'z'},     {"abc", 8, '0', '0'},     {"abc", 8, '9', '9'},      {"abc", 8, 'A', 'A'},
        {"abc", 8, '@', 0},       {"abc", 8, '[', 0},       {"abcdefgh", 8, 'a', 0},   {"abcdefgh", 8, kBackspace, kBackspace},
        {"abcdefg", 8, 'a', 'a'}, {"abcdefghijk", 0, 'a', 'a'},
    };
    for (const auto& c : passwords) {
        // The filter changes the key in place, so each row works on a copy and the table keeps the
        // original for the message.
        std::int16_t key = c.key;
        FilterPasswordKey(QString::fromUtf8(c.text), c.limit, key);
        EXPECT_EQ(key, c.after) << c.text << " " << c.key;
    }
}

TEST(KeyFilters, PastedTextIsJudgedWhole) {
    // Nine characters fit a limit of 9 exactly. Pasted text is accepted or refused as a whole and
    // is not cut to fit.
    EXPECT_TRUE(AcceptsPasswordText(QStringLiteral("abc123XYZ"), 9));
    EXPECT_FALSE(AcceptsPasswordText(QStringLiteral("abc123XYZ0"), 9));   // one byte over
    EXPECT_FALSE(AcceptsPasswordText(QStringLiteral("abc-123"), 0));      // a minus sign
    EXPECT_FALSE(AcceptsPasswordText(QStringLiteral("abcｱ"), 0));         // half-width katakana
    EXPECT_TRUE(AcceptsPasswordText(QStringLiteral("anylength0123456789"), 0));
    EXPECT_TRUE(AcceptsLimitedText(QStringLiteral("あいうえお"), 10));
    EXPECT_FALSE(AcceptsLimitedText(QStringLiteral("あいうえおa"), 10));
    // With a limit of 0 the same 11 bytes that were refused above are accepted.
    EXPECT_TRUE(AcceptsLimitedText(QStringLiteral("あいうえおa"), 0));
}

TEST(CanvasExtents, SetPageExtentByLabelPrintAndMode) {
    DesignerState s;
    s.g_lngPaperAttr.PaperWidth = 11906;
    s.g_lngPaperAttr.PaperHeight = 16838;
    s.g_lngPaperAttr.DrawWidth = 11338;
    s.g_lngPaperAttr.DrawHeight = 16270;
    s.g_lngPaperAttr.DrawMarginX = 200;
    s.g_lngPaperAttr.DrawMarginY = 100;
    s.LabelSize0 = 5000;
    s.LabelSize1 = 3000;
    using E = std::array<std::int32_t, 2>;
    // The label size counts only when label print is on and the mode is 0. The page then adds the
    // margin on both sides: 5000 + 2 * 200 = 5400 and 3000 + 2 * 100 = 3200. Otherwise the paper's
    // own sizes are used.
    struct { std::int32_t labelPrint, mode; E page, draw; } cases[] = {
        {1, 0, {5400, 3200}, {5000, 3000}},
        {-1, 0, {5400, 3200}, {5000, 3000}},  // any value but 0 is on
        {1, 1, {11906, 16838}, {11338, 16270}},
        {1, 2, {11906, 16838}, {11338, 16270}},
        {0, 0, {11906, 16838}, {11338, 16270}},
    };
    for (const auto& c : cases) {
        s.LabelPrint = c.labelPrint;
        s.g_lngReportPrintMode = c.mode;
        SetPageExtent(s);
        EXPECT_EQ(s.g_lngPageExtent, c.page) << c.labelPrint << " " << c.mode;
        EXPECT_EQ(s.g_lngDrawExtent, c.draw) << c.labelPrint << " " << c.mode;
    }
}

TEST(CanvasExtents, ClampScrollPullsTheBoxIntoTheArea) {
    DesignerState s;
    s.g_lngDrawExtent = {10000, 8000};
    s.LabelSize1 = 2000;
    using B = std::array<std::int32_t, 4>;
    // A box is left, top, width, height. For 9500 + 1000 = 10500 against a width of 10000, the
    // left moves back to 9000. The lower limit is the draw height of 8000 for a static form and
    // LabelSize1, here 2000, otherwise.
    struct { std::int32_t staticForm; B in, out; } cases[] = {
        {1, {500, 600, 12000, 100}, {0, 600, 10000, 100}},     // too wide: the area's width at 0
        {1, {9500, 600, 1000, 100}, {9000, 600, 1000, 100}},   // past the right edge
        {1, {-300, -40, 1000, 100}, {0, 0, 1000, 100}},        // before the start
        {1, {100, 7950, 1000, 100}, {100, 7900, 1000, 100}},   // past the page's bottom
        {0, {100, 1950, 1000, 100}, {100, 1900, 1000, 100}},   // past the section's bottom
        {0, {100, 100, 1000, 5000}, {100, 0, 1000, 2000}},     // taller than the section
        {1, {2147483000, 5, 1000, 10}, {9000, 5, 1000, 10}},   // no overflow near the limit
    };
    for (const auto& c : cases) {
        s.g_lngStaticForm = c.staticForm;
        // ClampScroll changes its four arguments in place, so it gets a copy and c.in stays intact
        // for the failure message. In the last row, left plus width would not fit in 32 bits.
        B b = c.in;
        ClampScroll(s, b[0], b[1], b[2], b[3]);
        EXPECT_EQ(b, c.out) << c.in[0] << "," << c.in[1];
    }
}

TEST(WindowPlacement, SetFormPositionInsideTheScreen) {
    const ScreenMetrics screen{19200, 14400, 15, 15};
    // Rectangles are left, top, width, height. An all-zero one counts as nothing saved and gets
    // 8000 by 5000. A window reaching past the right edge goes to left 0 and is not merely
    // shifted: 15000 + 6000 exceeds 19200, and the result is 0, not 13200.
    struct { WindowRect saved, placed; } cases[] = {
        {{0, 0, 0, 0}, {0, 0, 8000, 5000}},
        {{3000, 500, 25000, 6000}, {0, 500, 19200, 6000}},      // wider than the screen
        {{15000, 500, 6000, 6000}, {0, 500, 6000, 6000}},       // reaching past the right edge
        {{100, -300, 6000, 6000}, {100, 0, 6000, 6000}},        // negative top
        {{100, 200, 50, -10}, {100, 200, 100, 100}},            // sizes at least 100
        {{2000, 9000, 6000, 20000}, {2000, 0, 6000, 14400}},    // taller than the screen
    };
    for (const auto& c : cases) EXPECT_EQ(SetFormPosition(c.saved, screen), c.placed) << c.saved.left;
}

TEST(WindowPlacement, DialogBesideTheCanvasStaysOnTheScreen) {
    DesignerState s;
    const ScreenMetrics screen{19200, 14400, 15, 15};
    const WindowRect main{1000, 500, 15000, 12000};
    const FramePosition frame{120.4, 600.5};  // rounded to 120 and 600 (halves to even)
    s.g_lngClickX = 2000;
    s.g_lngClickY = 3000;
    // The position adds the main window, the frame and the click point: 1000 + 120 + 2000 = 3120
    // and 500 + 600 + 3000 = 4100. The dialog's own size is kept.
    EXPECT_EQ(PlaceDialogBesideCanvas(s, main, frame, {0, 0, 4000, 3000}, screen), (WindowRect{3120, 4100, 4000, 3000}));
    s.g_lngClickX = 16000;  // near the right edge: it ends at the edge
    s.g_lngClickY = 12000;  // near the bottom edge
    // Unlike SetFormPosition, this pulls the dialog back just far enough: 17120 + 4000 passes
    // 19200, so the left is 15200, and 13100 + 3000 passes 14400, so the top is 11400.
    EXPECT_EQ(PlaceDialogBesideCanvas(s, main, frame, {0, 0, 4000, 3000}, screen),
              (WindowRect{15200, 11400, 4000, 3000}));
    // Larger than the screen: left and top 0.
    EXPECT_EQ(PlaceDialogBesideCanvas(s, main, frame, {5, 5, 20000, 15000}, screen), (WindowRect{0, 0, 20000, 15000}));
    // No frame to go beside: the dialog stays.
    EXPECT_EQ(PlaceDialogBesideCanvas(s, main, std::nullopt, {5, 6, 100, 100}, screen), (WindowRect{5, 6, 100, 100}));

    s.g_lngStaticForm = 1;
    // A static form has no frame of its own in the list, shown by -1; otherwise the page number,
    // counted from 1, becomes an index counted from 0.
    EXPECT_EQ(CanvasFrameIndex(s), -1);
    s.g_lngStaticForm = 0;
    s.g_lngCurPage = 3;
    EXPECT_EQ(CanvasFrameIndex(s), 2);
}

TEST(PrinterOffset, OffsetsInTwipsHalvesToEven) {
    DesignerState s;
    FakePrinterMetrics printer;
    // An offset in twips is pixels * 1440 / resolution. At 960 that gives 1.5 and 4.5, which round
    // to the even neighbours 2 and 4; rounding halves up would give 5 for the second.
    printer.caps = {{PrinterMetricsPort::kLogPixelsX, 960}, {PrinterMetricsPort::kLogPixelsY, 960},
                    {PrinterMetricsPort::kPhysicalOffsetX, 1}, {PrinterMetricsPort::kPhysicalOffsetY, 3}};
    GetPrinterOffset(s, printer, 7);
    EXPECT_EQ(s.g_lngPrinterOffset, (std::array<std::int32_t, 2>{2, 4}));

    printer.caps = {{PrinterMetricsPort::kLogPixelsX, 600}, {PrinterMetricsPort::kLogPixelsY, 300},
                    {PrinterMetricsPort::kPhysicalOffsetX, 100}, {PrinterMetricsPort::kPhysicalOffsetY, 50}};
    GetPrinterOffset(s, printer, 7);
    // 100 * 1440 / 600 and 50 * 1440 / 300 both give 240, so each axis has to use its own
    // resolution.
    EXPECT_EQ(s.g_lngPrinterOffset, (std::array<std::int32_t, 2>{240, 240}));

    // A resolution of 0 (here an unknown context) leaves the offsets at 0.
    GetPrinterOffset(s, printer, 8);
    // The state held 240 from the call above, so the zeros show that old offsets are cleared and
    // not kept.
    EXPECT_EQ(s.g_lngPrinterOffset, (std::array<std::int32_t, 2>{0, 0}));
    printer.caps[PrinterMetricsPort::kLogPixelsY] = 0;
    GetPrinterOffset(s, printer, 7);
    // The axes are handled apart: a vertical resolution of 0 does not spoil the horizontal offset.
    EXPECT_EQ(s.g_lngPrinterOffset, (std::array<std::int32_t, 2>{240, 0}));
}

TEST(ListLookups, SelectComboTextMarksTheChangeAsTheProgramsOwn) {
    DesignerState s;
    MemoryListControl list;
    list.items = {"TEXT1", "GRID1", "TEXT1", "text2"};
    std::vector<std::int16_t> seen;
    // Notes the flag at the moment of the click, because that is when a handler needs it to tell
    // the program's selection from the user's.
    list.onClick = [&] { seen.push_back(s.g_intComboSuppress); };

    SelectComboText(s, list, QStringLiteral("TEXT1"));
    EXPECT_EQ(list.index, 0);  // the first of two equal entries
    SelectComboText(s, list, QStringLiteral("text2"));
    EXPECT_EQ(list.index, 3);
    // Two selections gave two clicks, each with the flag at -1, and by the time the call returns
    // it is 0 again.
    EXPECT_EQ(seen, (std::vector<std::int16_t>{-1, -1}));
    EXPECT_EQ(s.g_intComboSuppress, 0);

    SelectComboText(s, list, QStringLiteral("TEXT2"));  // case-sensitive: no match, a list keeps its choice
    EXPECT_EQ(list.index, 3);
    SelectComboText(s, list, QString());
    // An empty name clears the choice, whereas a name that is not found leaves it as it was.
    EXPECT_EQ(list.index, -1);

    MemoryListControl combo(true);
    combo.items = {"A", "B"};
    combo.index = 1;
    SelectComboText(s, combo, QStringLiteral("C"));
    // The control built with true accepts free text, so a name missing from its items is put in
    // the text instead of being dropped.
    EXPECT_EQ(combo.text, QStringLiteral("C"));

    // A click handler that throws still leaves the flag at 0.
    list.onClick = [] { throw std::runtime_error("handler"); };
    // The exception must reach the caller, yet the flag has to be lowered on the way out; left at
    // -1, it would mark later clicks by the user as the program's own.
    EXPECT_THROW(SelectComboText(s, list, QStringLiteral("GRID1")), std::runtime_error);
    EXPECT_EQ(s.g_intComboSuppress, 0);
}

TEST(ListLookups, FieldSpreadSelectAndRename) {
    MemoryFieldSpread spread;
    spread.names = {"TEXT1", "GRID1", "TEXT1", "IMAGE1"};
    SelectFieldInSpread(spread, QStringLiteral("TEXT1"));
    // Names stand in column 2 and rows count from 1. TEXT1 is in rows 1 and 3, and the first match
    // wins.
    EXPECT_EQ(spread.activeCell, (std::pair{2, 1}));
    SelectFieldInSpread(spread, QStringLiteral("IMAGE1"));
    EXPECT_EQ(spread.activeCell, (std::pair{2, 4}));
    SelectFieldInSpread(spread, QStringLiteral("NONE"));
    EXPECT_EQ(spread.activations, 2);  // no match changes nothing
    SelectFieldInSpread(spread, QString());
    // An empty name moves the active cell to (0, 0), so it is not treated like a name without a
    // match.
    EXPECT_EQ(spread.activeCell, (std::pair{0, 0}));

    RenameFieldInSpread(spread, QStringLiteral("TEXT1"), QStringLiteral("TOTAL"));
    // Just the first of the two equal names is renamed; row 3 keeps TEXT1.
    EXPECT_EQ(spread.names, (QStringList{"TOTAL", "GRID1", "TEXT1", "IMAGE1"}));
    RenameFieldInSpread(spread, QStringLiteral("NONE"), QStringLiteral("X"));
    EXPECT_EQ(spread.names, (QStringList{"TOTAL", "GRID1", "TEXT1", "IMAGE1"}));

    // The walk stops at a row that cannot be read.
    spread.unreadableRow = 2;
    spread.activations = 0;
    SelectFieldInSpread(spread, QStringLiteral("IMAGE1"));
    EXPECT_EQ(spread.activations, 0);
    RenameFieldInSpread(spread, QStringLiteral("IMAGE1"), QStringLiteral("X"));
    EXPECT_EQ(spread.names.back(), QStringLiteral("IMAGE1"));
}

TEST(DialogRegistry, RegisteredNamesRunOthersAreRecorded) {
    DialogRegistry dialogs;
    QStringList ran;
    dialogs.registerOpener(QStringLiteral("textForm"), [&] { ran << "open textForm"; });
    dialogs.registerFiller(QStringLiteral("barForm"), [&] { ran << "fill barForm"; });
    EXPECT_TRUE(dialogs.open(QStringLiteral("textForm")));
    EXPECT_TRUE(dialogs.fill(QStringLiteral("barForm")));
    EXPECT_FALSE(dialogs.open(QStringLiteral("gridForm")));
    // Openers and fillers are kept apart: textForm has an opener, but that does not answer a
    // request to fill it.
    EXPECT_FALSE(dialogs.fill(QStringLiteral("textForm")));
    EXPECT_EQ(ran, (QStringList{"open textForm", "fill barForm"}));
    // Requests without a handler return false and are noted with their verb in front, in the order
    // they came.
    EXPECT_EQ(dialogs.unhandled(), (QStringList{"open gridForm", "fill textForm"}));

    // An opener may replace itself while it runs; an empty action unregisters.
    dialogs.registerOpener(QStringLiteral("lwform"), [&] {
        ran << "first lwform";
        // This runs while the outer action is still executing, so the registry must keep that
        // action alive until it returns. The first open runs the old action and the second the new
        // one.
        dialogs.registerOpener(QStringLiteral("lwform"), [&] { ran << "second lwform"; });
    });
    dialogs.open(QStringLiteral("lwform"));
    dialogs.open(QStringLiteral("lwform"));
    dialogs.registerOpener(QStringLiteral("lwform"), {});
    EXPECT_FALSE(dialogs.hasOpener(QStringLiteral("lwform")));
    // Skips the two entries recorded in the first half of the test.
    EXPECT_EQ(ran.mid(2), (QStringList{"first lwform", "second lwform"}));
}
