// The edit-format page: its handlers, count boxes and spins, and the checked free-text box.
#include <gtest/gtest.h>

#include <vector>

#include "designer/core/formats/edit_format_check.h"
#include "designer/core/formats/format_page.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

constexpr FormatVariant kFormatPageText = FormatVariant::kTextDialog;
constexpr FormatVariant kFormatPageGrid = FormatVariant::kGridDialog;

struct Page {
    explicit Page(FormatVariant variant) : page(variant, beep, &clipboard) {
        page.storeColumnFormat = [this](const QString& s) { stored.push_back(s); };
    }
    // Types the characters at the end of the box, as the box would take each accepted one.
    bool type(const QString& keys) {
        bool all = true;
        for (const QChar c : keys) {
            const qsizetype end = page.formatText().size();
            if (page.formatKeyPress(c.unicode(), {end, 0}))
                page.formatTextChanged(page.formatText());
            else
                all = false;
        }
        return all;
    }
    rpt::designer::RecordingBeep beep;
    rpt::designer::FakeClipboard clipboard;
    FormatPage page;
    std::vector<QString> stored;
};

}  // namespace

TEST(EditFormatCheck, PicturesAndFreeStrings) {
    const char* accepted[] = {"#,##0.00", "0.0#", "&&&&", "@@@", "&!", "&!&", "YYYY/MM/DD", "", "\n", "&&&\r\n",
                              "##0", "#0", ".00", ",##0", "!", "HH時NN分"};
    const char* refused[] = {"0#", "##.#.", "&@", "@&", "@!", "&.", "YYYY/MM/DD 0", "##0&", "##0a", "0,#",
                             "#0 ", "0.0.", "&0", "@,"};
    for (const char* s : accepted) EXPECT_TRUE(CheckEditFormat(QString::fromUtf8(s))) << s;
    for (const char* s : refused) EXPECT_FALSE(CheckEditFormat(QString::fromUtf8(s))) << s;
}

TEST(FormatPage, HandlersRebuildAndEnableEachOther) {
    Page p(kFormatPageText);
    // A new data field: kind 0, nothing built until a control changes; choosing numbers builds 2 and 2.
    EXPECT_EQ(p.page.formatText(), QString());
    p.page.chooseKind(kFormatNumber);
    EXPECT_EQ(p.page.formatText(), QStringLiteral("#0.00"));
    p.page.setLeadingZeros(true);
    EXPECT_FALSE(p.page.values().zeroHideEnabled);
    EXPECT_EQ(p.page.formatText(), QStringLiteral("00.00"));
    p.page.setLeadingZeros(false);
    EXPECT_TRUE(p.page.values().zeroHideEnabled);
    p.page.setZeroHide(true);
    EXPECT_EQ(p.page.formatText(), QStringLiteral("##.##"));
    // The other kinds keep their values while the kind switches.
    p.page.chooseKind(kFormatDateTime);
    p.page.setDatePart(true);
    EXPECT_TRUE(p.page.values().dateChoicesEnabled);
    p.page.chooseDate(2);
    p.page.setTimePart(true);
    p.page.chooseTime(3);
    EXPECT_EQ(p.page.formatText(), QStringLiteral("YYYY年MM月DD日 HH時NN分"));
    p.page.setDatePart(false);
    EXPECT_FALSE(p.page.values().dateChoicesEnabled);
    EXPECT_EQ(p.page.formatText(), QStringLiteral("HH時NN分"));
    p.page.chooseKind(kFormatNumber);
    EXPECT_EQ(p.page.formatText(), QStringLiteral("##.##"));
    EXPECT_EQ(p.page.shownKind(), kFormatNumber);
    p.page.chooseKind(kNoKind);
    EXPECT_EQ(p.page.shownKind(), kFormatDateTime);
    // With the switch off nothing rebuilds.
    p.page.m_blnBuildFormat = false;
    p.page.chooseKind(kFormatText);
    p.page.setCountText(CountBox::kTextColumns, QStringLiteral("3"));
    EXPECT_EQ(p.page.formatText(), QStringLiteral("HH時NN分"));
    EXPECT_TRUE(p.stored.empty());  // the text dialog stores no column format
}

TEST(FormatPage, SpinsAndCountKeys) {
    struct Case {
        FormatVariant variant;
        CountBox box;
        const char* before;
        SpinArrow arrow;
        const char* after;
    } cases[] = {
        {kFormatPageText, CountBox::kIntegerDigits, "20", SpinArrow::kUp, "20"},
        {kFormatPageText, CountBox::kIntegerDigits, "99", SpinArrow::kUp, "20"},
        {kFormatPageText, CountBox::kIntegerDigits, "1", SpinArrow::kDown, "1"},
        {kFormatPageText, CountBox::kIntegerDigits, "2.5", SpinArrow::kUp, "3"},
        {kFormatPageGrid, CountBox::kDecimals, "", SpinArrow::kDown, "0"},
        {kFormatPageGrid, CountBox::kDecimals, "", SpinArrow::kUp, "1"},
        {kFormatPageText, CountBox::kDecimals, "9", SpinArrow::kUp, "9"},
        {kFormatPageText, CountBox::kTextColumns, "9999", SpinArrow::kUp, "9999"},
        {kFormatPageGrid, CountBox::kTextColumns, "256", SpinArrow::kUp, "256"},
        {kFormatPageGrid, CountBox::kTextColumns, "4000", SpinArrow::kDown, "3999"},
        {kFormatPageText, CountBox::kTextColumns, "", SpinArrow::kDown, "1"},
        {kFormatPageText, CountBox::kTextColumns, "-7", SpinArrow::kUp, "-6"},
        // A count beyond 32 bits reads as 1.
        {kFormatPageText, CountBox::kTextColumns, "99999999999", SpinArrow::kUp, "2"},
    };
    for (const auto& c : cases) {
        Page p(c.variant);
        p.page.setCountText(c.box, QString::fromLatin1(c.before));
        p.page.spin(c.box, c.arrow);
        EXPECT_EQ(p.page.countText(c.box), QString::fromLatin1(c.after)) << c.before;
    }
    // Typing "99" digits is admitted and builds 99 digits; a third digit is dropped even over a selection.
    Page p(kFormatPageText);
    p.page.chooseKind(kFormatNumber);
    p.page.setCountText(CountBox::kDecimals, QString());
    EXPECT_TRUE(p.page.countKeyPress(CountBox::kIntegerDigits, '9'));
    p.page.setCountText(CountBox::kIntegerDigits, QStringLiteral("99"));
    EXPECT_EQ(p.page.formatText(), QString(98, u'#') + u'0');
    p.page.setCountText(CountBox::kIntegerDigits, QStringLiteral("12"));
    EXPECT_FALSE(p.page.countKeyPress(CountBox::kIntegerDigits, '3'));
    EXPECT_TRUE(p.page.countKeyPress(CountBox::kIntegerDigits, 8));
    EXPECT_FALSE(p.page.countKeyPress(CountBox::kDecimals, 'a'));
    p.page.setCountText(CountBox::kDecimals, QStringLiteral("2"));
    EXPECT_FALSE(p.page.countKeyPress(CountBox::kDecimals, '3'));
    EXPECT_TRUE(p.page.countKeyPress(CountBox::kTextColumns, '-'));
    EXPECT_EQ(p.beep.count, 0);  // count boxes drop keys silently
}

TEST(FormatPage, TypedKeysAreCheckedAndReadBack) {
    for (FormatVariant variant : {kFormatPageText, kFormatPageGrid}) {
        Page p(variant);
        ASSERT_TRUE(p.type(QStringLiteral("#")));
        EXPECT_EQ(p.page.values().kind, kFormatNumber);
        EXPECT_EQ(p.page.values().integerDigits, QStringLiteral("1"));
        EXPECT_TRUE(p.page.values().zeroHide);
        ASSERT_TRUE(p.type(QStringLiteral("0")));
        EXPECT_EQ(p.page.formatText(), QStringLiteral("#0"));
        EXPECT_EQ(p.page.values().integerDigits, QStringLiteral("2"));
        EXPECT_FALSE(p.page.values().zeroHide);
        // "#" after "0", a second ".", "&" or a letter after a number: refused with a beep, box unchanged.
        for (const char* refused : {"#", ".0.", "&", "a"}) {
            Page q(variant);
            q.type(QStringLiteral("0"));
            const int beeps = q.beep.count;
            EXPECT_FALSE(q.type(QString::fromLatin1(refused))) << refused;
            EXPECT_GT(q.beep.count, beeps) << refused;
        }
        Page letters(variant);
        ASSERT_TRUE(letters.type(QStringLiteral("Y")));
        EXPECT_EQ(letters.page.values().kind, kFormatDateTime);
        EXPECT_TRUE(letters.page.values().datePart);
        EXPECT_EQ(letters.page.values().dateChoice, kNoChoice);
        // A read-back never rebuilds the typed text.
        EXPECT_EQ(letters.page.formatText(), QStringLiteral("Y"));
        // TAB and NUL would split the stored info string.
        EXPECT_FALSE(letters.type(QStringLiteral("\t")));
        EXPECT_FALSE(letters.page.formatKeyPress(0, {1, 0}));
        EXPECT_EQ(letters.beep.count, 2);
        EXPECT_EQ(letters.page.formatText(), QStringLiteral("Y"));
    }
    // Enter starts a new line after a text picture and is refused after a date code.
    Page text(kFormatPageText);
    ASSERT_TRUE(text.type(QStringLiteral("&&&")));
    EXPECT_TRUE(text.type(QStringLiteral("\r")));
    Page date(kFormatPageText);
    ASSERT_TRUE(date.type(QStringLiteral("YYYY/MM/DD")));
    EXPECT_FALSE(date.type(QStringLiteral("\r")));
    EXPECT_EQ(date.page.values().dateChoice, 0);
}

TEST(FormatPage, DeletingAndPastingAreCheckedToo) {
    for (FormatVariant variant : {kFormatPageText, kFormatPageGrid}) {
        Page p(variant);
        p.type(QStringLiteral("##0"));
        // Paste of "abc" after "##0" refused; the clipboard's "00" over the selected "#0" accepted.
        p.clipboard.content = QStringLiteral("abc");
        EXPECT_FALSE(p.page.formatKeyPress(kKeyPaste, {3, 0}));
        p.clipboard.content = QStringLiteral(".00");
        EXPECT_TRUE(p.page.formatKeyPress(kKeyPaste, {3, 0}));
        EXPECT_EQ(p.page.values().decimals, QStringLiteral("2"));
        p.page.showFormat(QStringLiteral("##0"));
        // Backspace at the end reads "##" back; at the start it passes and changes nothing.
        EXPECT_TRUE(p.page.formatKeyPress(kKeyBackspace, {3, 0}));
        EXPECT_EQ(p.page.formatText(), QStringLiteral("##"));
        EXPECT_EQ(p.page.values().integerDigits, QStringLiteral("2"));
        EXPECT_TRUE(p.page.values().zeroHide);
        EXPECT_TRUE(p.page.formatKeyPress(kKeyBackspace, {0, 0}));
        EXPECT_EQ(p.page.formatText(), QStringLiteral("##"));
        // Cut that would leave "0#" is refused.
        p.page.showFormat(QStringLiteral("0.#"));
        EXPECT_FALSE(p.page.formatKeyPress(kKeyCut, {1, 1}));
        EXPECT_EQ(p.beep.count, 2);
        // Copy passes untouched.
        EXPECT_TRUE(p.page.formatKeyPress(kKeyCopy, {0, 3}));
        EXPECT_EQ(p.page.formatText(), QStringLiteral("0.#"));
    }
}

TEST(FormatPage, GridStoresItsColumnFormatAndReadsDelete) {
    Page p(kFormatPageGrid);
    p.page.showFormat(QStringLiteral(" ##0 "));
    EXPECT_EQ(p.stored.back(), QStringLiteral("##0"));
    EXPECT_EQ(p.page.values().kind, kFormatNumber);
    EXPECT_FALSE(p.page.values().decimals.size());
    p.page.formatTextChanged(QStringLiteral("##0"));
    // Delete at the end does nothing; before the last character it reads "##" back, unchecked.
    const auto storedBefore = p.stored.size();
    p.page.formatKeyDown(kKeyCodeDelete, {3, 0});
    EXPECT_EQ(p.page.formatText(), QStringLiteral("##0"));
    EXPECT_EQ(p.stored.size(), storedBefore);
    p.page.formatKeyDown(kKeyCodeDelete, {2, 0});
    EXPECT_EQ(p.page.formatText(), QStringLiteral("##"));
    EXPECT_TRUE(p.page.values().zeroHide);
    p.page.formatKeyDown(kKeyCodeDelete, {0, 2});
    EXPECT_EQ(p.page.values().kind, kFormatDateTime);
    // Every change of the built text and every key release stores the trimmed text.
    p.page.chooseKind(kFormatText);
    p.page.setCountText(CountBox::kTextColumns, QStringLiteral("3"));
    EXPECT_EQ(p.stored.back(), QStringLiteral("&&&"));
    p.page.formatTextChanged(QStringLiteral("  @@ "));
    p.stored.clear();
    p.page.formatKeyUp();
    ASSERT_EQ(p.stored.size(), 1u);
    EXPECT_EQ(p.stored.back(), QStringLiteral("@@"));
    // A date part on without a recognised code leaves the grid's list disabled.
    p.page.showFormat(QStringLiteral("YYYY-MM-DD"));
    EXPECT_TRUE(p.page.values().datePart);
    EXPECT_FALSE(p.page.values().dateChoicesEnabled);
    EXPECT_EQ(p.page.formatText(), QStringLiteral("YYYY-MM-DD"));
    // Text dialog: Delete is the box's own business.
    Page t(kFormatPageText);
    t.page.showFormat(QStringLiteral("##0"));
    t.page.formatKeyDown(kKeyCodeDelete, {0, 0});
    EXPECT_EQ(t.page.formatText(), QStringLiteral("##0"));
}
