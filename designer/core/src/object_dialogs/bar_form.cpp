/*
 * Holds the state of the barcode dialog and applies it to the selected barcode object. load and
 * the click, change and select methods update c_, ignoring numbers a control cannot hold.
 * ApplyBarcodeProps then checks the choices, copies them into g_lngBarcodeAttr, builds the info
 * string, has the engine measure the barcode and sends the change. The kind must be set before the
 * widths, because clickKind resets the ranges and the first widths. Bar and space widths count
 * hundredths of a millimetre, while lengths, heights and symbol sizes count tenths.
 */
#include "designer/core/object_dialogs/bar_form.h"

#include <initializer_list>

#include <QStringList>

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/common/ansi_text.h"
#include "designer/core/common/numbers.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/state/designer_state.h"
#include "model/barcode_samples.h"
#include "model/records.h"

namespace rpt::designer {

namespace {

bool inRange(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; }
bool isOneOf(std::int32_t v, std::initializer_list<std::int32_t> set) {
    for (const std::int32_t s : set)
        if (v == s) return true;
    return false;
}

// Kinds with four widths, and with the character gap.
bool fourWidths(std::int32_t kind) {
    return isOneOf(kind, {kBarcodeEan13, kBarcodeEan8, kBarcodeCode128, kBarcodeUpc});
}
bool gapKind(std::int32_t kind) { return kind == kBarcodeCode39 || kind == kBarcodeNw7; }

// Stored for the automatic entry of a list. The numbered masks end at 7 and the numbered PDF
// levels at 8, so these values clash with neither.
constexpr std::int32_t kAutomaticMask = 8, kAutomaticPdfLevel = 9;
constexpr std::int32_t kFirstWidth = 30;  // 0.30 mm, every linear kind's first bar and space

// Designed ranges: min, max, large change.
struct Range {
    std::int32_t min, max, large;
};
// Indexed by the BarScroll value, so the rows must stand in the order of that enum.
constexpr std::array<Range, kBarScrollCount> kRanges{{
    {30, 500, 10},                                                  // length
    {10, 500, 10}, {10, 500, 10}, {10, 500, 10}, {10, 500, 10},     // bars
    {10, 500, 10}, {10, 500, 10}, {10, 500, 10}, {10, 500, 10},     // spaces
    {0, 500, 10},                                                   // gap
    {30, 1000, 10}, {10, 1000, 10}, {30, 1000, 10}, {10, 1000, 10}, {30, 1000, 10}, {10, 1000, 10},
}};

// The customer barcode's long and timing bar, bar and space: ranges and values.
struct CustomerScroll {
    BarScroll scroll;
    std::int32_t min, max, value;
};
// Each value lies inside its own range, and the two bars keep the ratio that deriveWidths uses:
// 360 / 3 = 120.
constexpr std::array<CustomerScroll, 4> kCustomer{{
    {kBarWidth0, 335, 365, 360}, {kBarWidth1, 100, 140, 120}, {kSpaceWidth0, 45, 75, 60}, {kSpaceWidth1, 40, 65, 60}}};

const QString kLengthCaption = QStringLiteral("ﾊﾞｰの長さ");
const QString kGapCaption = QStringLiteral("ｷｬﾗｸﾀ間ｷﾞｬｯﾌﾟ");
const QString kBarWidthCaption = QStringLiteral("ﾊﾞｰの幅(細い順)");
const QString kSpaceWidthCaption = QStringLiteral("ｽﾍﾟｰｽの幅(細い順)");

// Both helpers count on the four bar scrolls, and the four space scrolls, having consecutive enum
// values.
BarScroll barAt(int i) { return static_cast<BarScroll>(kBarWidth0 + i); }
BarScroll spaceAt(int i) { return static_cast<BarScroll>(kSpaceWidth0 + i); }

}  // namespace

// The position of an entry is what the form keeps as the selection, so the order here fixes the
// conversions in storeKindValues. With the automatic entry first, version 5 sits at index 5, but
// mask 5 sits at index 6.
QStringList BarListEntries(BarList list) {
    QStringList out;
    const auto numbers = [&out](int from, int to) {
        for (int n = from; n <= to; ++n) out << QString::number(n);
    };
    switch (list) {
    case kQrVersionList: out << QStringLiteral("自動"); numbers(1, 40); break;
    case kQrMaskList: out << QStringLiteral("自動"); numbers(0, 7); break;
    case kMicroQrVersionList: out << QStringLiteral("自動"); numbers(1, 4); break;
    case kMicroQrMaskList: out << QStringLiteral("自動"); numbers(0, 3); break;
    case kPdfLevelList: out << QStringLiteral("自動"); numbers(0, 8); break;
    case kPdfColumnsList: numbers(1, 30); break;
    case kPdfRowsList: numbers(3, 90); break;
    case kMicroPdfSizeList:
        // The 35 entries give the indexes 0 to 34, and the index itself is stored as MPDFSize.
        // Inserting or reordering an entry would change the meaning of stored barcodes.
        out = QStringList{"自動", "1x11", "1x14", "1x17", "1x20", "1x24", "1x28", "2x 8", "2x11", "2x14", "2x17", "2x20",
                          "2x23", "2x26", "3x 6", "3x 8", "3x10", "3x12", "3x15", "3x20", "3x26", "3x32", "3x38", "3x44",
                          "4x 4", "4x 6", "4x 8", "4x10", "4x12", "4x15", "4x20", "4x26", "4x32", "4x38", "4x44"};
        break;
    case kBarListCount: break;
    }
    return out;
}

QString BarScrollPanelText(BarScroll scroll, std::int32_t value) {
    // The first bar width through the character gap must be consecutive in the enum. They are
    // shown in hundredths of a millimetre, so 30 reads 0.30, while 30 on a length or symbol size
    // reads 3.0.
    if (scroll >= kBarWidth0 && scroll <= kCharGap) return Format(value / 100.0, u"0.00") + QStringLiteral("ﾐﾘ");
    if (scroll == kPdfAspect || scroll == kMicroPdfAspect) return QString::number(value) + u'%';
    return Format(value / 10.0, u"#0.0") + QStringLiteral("ﾐﾘ");
}

// Starts each scroll at its minimum with the panel text to match, so value and text agree before
// the first change.
BarForm::BarForm(DesignerState& state, ObjectDialogContext context) : s_(state), x_(context) {
    for (int i = 0; i < kBarScrollCount; ++i) {
        const Range& r = kRanges[static_cast<std::size_t>(i)];
        auto& sc = c_.scroll[static_cast<std::size_t>(i)];
        sc = {r.min, r.min, r.max, r.large, true, BarScrollPanelText(static_cast<BarScroll>(i), r.min)};
    }
    // -1 means that nothing is selected; storeKindValues refuses to store a kind while one of its
    // lists is in that state.
    c_.list.fill(-1);
    c_.tabOn.fill(true);
    c_.tabOn[0] = false;
    c_.frameBarLength = kLengthCaption;
    c_.frameCharGap = kGapCaption;
    c_.frameBarWidth = kBarWidthCaption;
    c_.frameSpaceWidth = kSpaceWidthCaption;
}

// Fills the controls through the same methods a user's action takes, so a number outside a
// control's range is dropped and the control keeps what it had. The kind is chosen before the
// linear values because it decides which ranges they are checked against.
void BarForm::load(const BarFormValues& v) {
    c_.CheckDigit = v.CheckDigit;
    selectList(kQrVersionList, v.cmbQrKataban);
    selectList(kQrMaskList, v.cmbQrMask);
    selectList(kMicroQrVersionList, v.cmbMQrKataban);
    selectList(kMicroQrMaskList, v.cmbMQrMask);
    selectList(kPdfLevelList, v.cmbPDFErrLevel);
    selectList(kPdfColumnsList, v.cmbPDFCols);
    selectList(kPdfRowsList, v.cmbPDFRows);
    selectList(kMicroPdfSizeList, v.cmbMPDFColRows);
    clickQrLevel(v.OptionQrLevel);
    clickMicroQrLevel(v.OptionMQrLevel);
    changeScroll(kQrSize, v.HScrollQRSize);
    changeScroll(kMicroQrSize, v.HScrollMQRSize);
    changeScroll(kPdfHeight, v.HScrollPDFHeight);
    changeScroll(kPdfAspect, v.HScrollPDFAspect);
    changeScroll(kMicroPdfHeight, v.HScrollMPDFHeight);
    changeScroll(kMicroPdfAspect, v.HScrollMPDFAspect);

    clickShubetu(v.OptionShubetu);
    // The fixed text is shown only for the fixed source; for the other one the box is emptied.
    c_.TextBarcode = v.OptionShubetu == 1 ? v.TextBarcode : QString();
    // The program may choose any member of the kinds, the hidden ones too.
    if (inRange(v.OptionBar, kBarcodeFirstKind, kBarcodeLastKind) && v.OptionBar != c_.OptionBar) {
        c_.OptionBar = v.OptionBar;
        clickKind(v.OptionBar);
    }
    clickAngle(v.OptionAngle);
    if (isLinearBarcode(c_.OptionBar)) {
        // Over the kind's first values; the first widths derive the others, which then take theirs.
        changeScroll(kBarLength, v.HScrollBarLength);
        for (int i = 0; i < 4; ++i) changeScroll(barAt(i), v.HScrollBarWidth[static_cast<std::size_t>(i)]);
        for (int i = 0; i < 4; ++i) changeScroll(spaceAt(i), v.HScrollSpaceWidth[static_cast<std::size_t>(i)]);
        // The gap comes after the bars because the first bar width rewrites it for the kinds that
        // have a gap: a bar of 30 sets it to 45, and the loaded gap must replace that.
        changeScroll(kCharGap, v.HScrollGap);
    }
}

void BarForm::clickShubetu(int index) {
    if (index != 0 && index != 1) return;
    c_.OptionShubetu = index;
    c_.TextBarcodeEnabled = index == 1;
}

// Kept as typed; trimming waits until ApplyBarcodeProps stores the text.
void BarForm::setFixedCode(const QString& text) { c_.TextBarcode = text; }

// Switches tabs, enabled scrolls, ranges and captions to a kind. For linear kinds it also resets
// the bar and space widths, so choosing the same kind again discards widths set by hand.
void BarForm::clickKind(std::int32_t k) {
    if (!inRange(k, kBarcodeFirstKind, kBarcodeLastKind)) return;
    // The hidden members are chosen only by the program (load), which has set the kind already.
    if ((k == 6 || k == kBarcodeOldQr) && c_.OptionBar != k) return;
    // Set before the widths, since deriveWidths reads the kind from here.
    c_.OptionBar = k;
    for (int tab = kBarTabSize; tab <= kBarTabMicroPdf; ++tab) c_.tabOn[static_cast<std::size_t>(tab)] = false;
    c_.CheckDigitEnabled = false;
    if (!isLinearBarcode(k)) {
        // The tab is found by its distance from the QR kind, so the two-dimensional kinds and
        // their tabs must keep the same order.
        c_.tabOn[static_cast<std::size_t>(k - kBarcodeQr + kBarTabQr)] = true;
        return;
    }
    c_.tabOn[kBarTabSize] = true;
    c_.CheckDigitEnabled = true;
    for (int i = 0; i < 4; ++i) {
        // The first two bars and spaces are open for every linear kind, the third and fourth only
        // for kinds with four widths.
        const bool on = i < 2 || fourWidths(k);
        c_.scroll[static_cast<std::size_t>(barAt(i))].enabled = on;
        c_.scroll[static_cast<std::size_t>(spaceAt(i))].enabled = on;
    }
    c_.scroll[kCharGap].enabled = gapKind(k);

    if (k == kBarcodeCustomer) {
        // Ranges come first: a bar of 30 is pulled up to 335 by the new range, and the standard
        // value 360 then replaces it below.
        for (const CustomerScroll& cs : kCustomer) setRange(cs.scroll, cs.min, cs.max, 1);
        c_.frameBarLength.clear();
        c_.frameCharGap.clear();
        c_.frameBarWidth = QStringLiteral("ﾛﾝｸﾞﾊﾞｰ/ﾀｲﾐﾝｸﾞﾊﾞｰの長さ");
        c_.frameSpaceWidth = QStringLiteral("バー/スペースの幅");
        // The length cannot be set here because ApplyBarcodeProps takes it from the long bar.
        c_.scroll[kBarLength].enabled = false;
        for (const CustomerScroll& cs : kCustomer) setScroll(cs.scroll, cs.value);
        // Leaves before the common reset, whose first width of 30 lies outside the customer
        // ranges.
        return;
    }
    // Opens the ranges again after a customer barcode. Without this its narrow limits, such as 335
    // to 365, would stay in force for the next kind.
    for (int i = 0; i < 4; ++i) {
        setRange(barAt(i), kRanges[kBarWidth0].min, kRanges[kBarWidth0].max, kRanges[kBarWidth0].large);
        setRange(spaceAt(i), kRanges[kSpaceWidth0].min, kRanges[kSpaceWidth0].max, kRanges[kSpaceWidth0].large);
    }
    c_.frameBarLength = kLengthCaption;
    c_.frameCharGap = kGapCaption;
    c_.frameBarWidth = kBarWidthCaption;
    c_.frameSpaceWidth = kSpaceWidthCaption;
    c_.scroll[kBarLength].enabled = true;
    // Derived afresh on every choice, also when the first widths already were 0.30 mm.
    setScroll(kBarWidth0, kFirstWidth);
    // From 30, a kind with four widths gets 60, 90 and 120. Code 39 and NW-7 get 75 for the second
    // bar and 45 for the gap.
    deriveWidths(kBarWidth0);
    setScroll(kSpaceWidth0, kFirstWidth);
    deriveWidths(kSpaceWidth0);
}

void BarForm::clickAngle(int direction) {
    if (inRange(direction, 0, 3)) c_.OptionAngle = direction;
}

void BarForm::setCheckDigit(bool on) { c_.CheckDigit = on; }

// Refuses a value outside the current range instead of pulling it in, and returns false with
// nothing changed. Only the first bar and the first space pass their value on to others.
bool BarForm::changeScroll(BarScroll scroll, std::int32_t value) {
    if (scroll < 0 || scroll >= kBarScrollCount) return false;
    const BarScrollControl& sc = c_.scroll[static_cast<std::size_t>(scroll)];
    if (!inRange(value, sc.min, sc.max)) return false;
    setScroll(scroll, value);
    if (scroll == kBarWidth0 || scroll == kSpaceWidth0) deriveWidths(scroll);
    return true;
}

// Writes the value and its text together so they cannot drift apart. It checks no range and
// derives nothing; callers see to both.
void BarForm::setScroll(BarScroll scroll, std::int32_t value) {
    BarScrollControl& sc = c_.scroll[static_cast<std::size_t>(scroll)];
    sc.value = value;
    sc.panel = BarScrollPanelText(scroll, value);
}

// A new range pulls the value inside it, as a scroll bar does.
void BarForm::setRange(BarScroll scroll, std::int32_t min, std::int32_t max, std::int32_t largeChange) {
    BarScrollControl& sc = c_.scroll[static_cast<std::size_t>(scroll)];
    sc.min = min;
    sc.max = max;
    sc.largeChange = largeChange;
    if (sc.value < min || sc.value > max) setScroll(scroll, sc.value < min ? min : max);
}

// Works out the dependent widths from the first bar or the first space, following the current
// kind. Kinds without a rule here keep their other widths.
void BarForm::deriveWidths(BarScroll first) {
    const std::int32_t kind = c_.OptionBar;
    if (!inRange(kind, 1, 9)) return;
    const double v = c_.scroll[static_cast<std::size_t>(first)].value;
    const bool bars = first == kBarWidth0;
    const auto derive = [this](BarScroll target, double value) {
        const auto rounded = roundHalfEven(value);
        const BarScrollControl& sc = c_.scroll[static_cast<std::size_t>(target)];
        // A value the target cannot hold is not applied: it keeps its own.
        if (rounded && inRange(*rounded, sc.min, sc.max)) setScroll(target, *rounded);
    };
    const auto at = [first](int i) { return static_cast<BarScroll>(first + i); };
    if (fourWidths(kind)) {
        // The multiples are 2, 3 and 4. A first width of 200 sets the second to 400, but 600 and
        // 800 exceed the limit of 500, so the third and fourth stay as they were.
        for (int i = 1; i < 4; ++i) derive(at(i), v * (i + 1));
    } else if (gapKind(kind) || kind == kBarcodeItf) {
        derive(at(1), v * 2.5);
        // The gap follows the bar alone; changing the first space leaves it as it is.
        if (bars && gapKind(kind)) derive(kCharGap, v * 1.5);
    } else if (kind == kBarcodeCustomer && bars) {
        // Across the long bar's range of 335 to 365 the third is about 112 to 122, which fits the
        // timing bar's 100 to 140. The spaces of this kind are independent.
        derive(at(1), v / 3);
    }
}

// Accepts -1 to clear the selection. Any other index must exist among the list's entries, so a
// stored index can be converted without a further upper check.
bool BarForm::selectList(BarList list, std::int32_t index) {
    if (list < 0 || list >= kBarListCount) return false;
    if (index != -1 && !inRange(index, 0, static_cast<std::int32_t>(BarListEntries(list).size()) - 1)) return false;
    c_.list[static_cast<std::size_t>(list)] = index;
    return true;
}

void BarForm::clickQrLevel(int level) {
    if (inRange(level, 0, 3)) c_.OptionQrLevel = level;
}
void BarForm::clickMicroQrLevel(int level) {
    if (inRange(level, 0, 2)) c_.OptionMQrLevel = level;
}

// Refuses a tab that the current kind has turned off and keeps the present one.
bool BarForm::selectTab(int tab) {
    if (!inRange(tab, kBarTabWhole, kBarTabMicroPdf) || !c_.tabOn[static_cast<std::size_t>(tab)]) return false;
    c_.selectedTab = tab;
    return true;
}

void BarForm::help() {
    if (x_.ports.help) x_.ports.help->showTopic(kBarcodeHelpTopic);
}

// The ports may be absent, in which case the message is dropped and the caller's result is the
// only sign of failure.
void BarForm::message(const QString& text, MessageIcon icon) {
    if (x_.ports.messages) x_.ports.messages->show({text, kBarcodeTitle, icon, MessageButtons::Ok});
}

// Shows the message, then brings up the tab and names the control to correct. It returns false in
// every case so that a check can end with a single return.
bool BarForm::refuse(const QString& text, int tab, const QString& focus) {
    message(text, MessageIcon::Exclamation);
    c_.selectedTab = tab;
    c_.focus = focus;
    return false;
}

// Copies the controls of one kind into the attributes. Each case makes all its checks before its
// first write, so a refusal leaves the values of that kind as they were.
bool BarForm::storeKindValues(std::int32_t kind) {
    BarcodeAttributes& a = s_.g_lngBarcodeAttr;
    const auto list = [this](BarList l) { return c_.list[static_cast<std::size_t>(l)]; };
    const auto value = [this](BarScroll sc) { return c_.scroll[static_cast<std::size_t>(sc)].value; };
    const QString version = QStringLiteral("型番を選択して下さい。"), mask = QStringLiteral("マスクNoを選択して下さい。");
    const QString level = QStringLiteral("誤り訂正レベルを選択して下さい。");
    switch (kind) {
    case kBarcodeQr:
        if (list(kQrVersionList) < 0) return refuse(version, kBarTabQr, QStringLiteral("cmbQrKataban"));
        if (list(kQrMaskList) < 0) return refuse(mask, kBarTabQr, QStringLiteral("cmbQrMask"));
        if (c_.OptionQrLevel < 0) return refuse(level, kBarTabQr, QStringLiteral("OptionQrLevel(0)"));
        a.QRVersion = list(kQrVersionList);
        // Index 0 is the automatic entry and becomes 8; after it the index is one ahead, so index
        // 3 stores mask 2. LoadBarFormValues makes the reverse step.
        a.QRMaskNo = list(kQrMaskList) == 0 ? kAutomaticMask : list(kQrMaskList) - 1;
        a.QRLevel = c_.OptionQrLevel;
        a.QRSize = value(kQrSize);
        return true;
    case kBarcodeMicroQr:
        if (list(kMicroQrVersionList) < 0) return refuse(version, kBarTabMicroQr, QStringLiteral("cmbMQrKataban"));
        if (list(kMicroQrMaskList) < 0) return refuse(mask, kBarTabMicroQr, QStringLiteral("cmbMQrMask"));
        if (c_.OptionMQrLevel < 0) return refuse(level, kBarTabMicroQr, QStringLiteral("OptionMQrLevel(0)"));
        a.MQRVersion = list(kMicroQrVersionList);
        a.MQRMaskNo = list(kMicroQrMaskList) == 0 ? kAutomaticMask : list(kMicroQrMaskList) - 1;
        a.MQRLevel = c_.OptionMQrLevel;
        a.MQRSize = value(kMicroQrSize);
        return true;
    case kBarcodePdf417:
        if (list(kPdfLevelList) < 0) return refuse(level, kBarTabPdf, QStringLiteral("cmbPDFErrLevel"));
        if (list(kPdfColumnsList) < 0)
            return refuse(QStringLiteral("列数を選択して下さい。"), kBarTabPdf, QStringLiteral("cmbPDFCols"));
        if (list(kPdfRowsList) < 0)
            return refuse(QStringLiteral("行数を選択して下さい。"), kBarTabPdf, QStringLiteral("cmbPDFRows"));
        a.PDFLevel = list(kPdfLevelList) == 0 ? kAutomaticPdfLevel : list(kPdfLevelList) - 1;
        // These lists have no automatic entry and start at 1 and 3, so index 0 stores 1 column or
        // 3 rows.
        a.PDFCols = list(kPdfColumnsList) + 1;
        a.PDFRows = list(kPdfRowsList) + 3;
        // Length is shared: PDF417, MicroPDF417 and the linear kinds each write their own height
        // control into it.
        a.Length = value(kPdfHeight);
        a.PDFAspect = value(kPdfAspect);
        return true;
    case kBarcodeMicroPdf417:
        if (list(kMicroPdfSizeList) < 0)
            return refuse(QStringLiteral("サイズを選択して下さい。"), kBarTabMicroPdf, QStringLiteral("cmbMPDFColRows"));
        a.MPDFSize = list(kMicroPdfSizeList);
        a.Length = value(kMicroPdfHeight);
        a.MPDFAspect = value(kMicroPdfAspect);
        return true;
    // The linear kinds need no selection check, as a scroll always holds a value. Widths and gaps
    // of disabled scrolls are stored too.
    default:
        a.CheckDigit = c_.CheckDigit ? 1 : 0;
        a.Length = value(kBarLength);
        for (int i = 0; i < 4; ++i) {
            a.BarWidth[static_cast<std::size_t>(i)] = value(barAt(i));
            a.SpaceWidth[static_cast<std::size_t>(i)] = value(spaceAt(i));
        }
        a.CharGap = value(kCharGap);
        return true;
    }
}

// Carries out the dialog's choices in a fixed order: source, kind values, info string, measuring,
// then the engine's change. A failing step returns false and skips the rest. The object's box in
// the state is replaced only once the engine has accepted the change.
bool BarForm::ApplyBarcodeProps() {
    BarcodeAttributes& a = s_.g_lngBarcodeAttr;
    s_.g_lngModified = 1;
    SidePanelServices* panels = x_.neighbours.panels;
    if (c_.OptionShubetu == 0) {
        MakeBigObjectVariable(s_, x_, model::kBigBarcode);
    } else if (c_.OptionShubetu == 1) {
        s_.g_lngBigFixed = 1;
        a.FixedCode = TrimBlanks(c_.TextBarcode);
    }
    // An option outside the known kinds leaves the stored kind in force, and the steps below use
    // that one.
    if (inRange(c_.OptionBar, kBarcodeFirstKind, kBarcodeLastKind)) a.Kind = c_.OptionBar;
    const std::int32_t kind = a.Kind;
    if (!storeKindValues(kind)) return false;
    if (c_.OptionAngle >= 0) a.Direction = c_.OptionAngle;

    // Taken from the state and not from the option, which may be neither 0 nor 1; the source
    // chosen earlier then still counts.
    const bool fixed = s_.g_lngBigFixed == 1;
    const auto info = BarcodeInfoToString(a, BarcodeSource{s_.g_strFieldName, s_.g_lngBigFixed, s_.g_strQuery});
    const auto infoBytes = info ? toCp932Lossless(*info) : std::nullopt;
    if (!infoBytes) {
        // A name or data item the string cannot carry: nothing is sent.
        message(kBarcodeUpdateFailed, MessageIcon::Critical);
        return false;
    }
    s_.g_strBarcodeInfo = *info;
    // Counts CP932 bytes, not characters, so a kanji adds two.
    s_.g_lngTextLength = static_cast<std::int32_t>(infoBytes->size());

    const char* sample = model::barcodeSampleData(kind);
    // A barcode with variable data has no text of its own yet, so the sample data of its kind is
    // measured in its place.
    const QString data = fixed ? a.FixedCode : QString::fromLatin1(sample ? sample : "");
    if (fixed && data.isEmpty()) return refuse(kBarcodeNoDataMessage, kBarTabWhole, QStringLiteral("TextBarcode"));
    // The customer barcode's height is its long bar.
    if (kind == kBarcodeCustomer) a.Length = roundHalfEvenOr(a.BarWidth[0] / 10.0, a.Length);

    // A reference, so the assignment near the end writes the state. The old box is marked before
    // the new one is known, which gets both the place left and the place taken repainted.
    auto& box = s_.g_lngSelX;
    ClearDirtyRect(s_);
    AddDirtyRect(s_, box[0], box[1], box[2], box[3]);
    std::int32_t width = 0;
    constexpr std::int32_t kMeasureOnly = 0;
    const std::int32_t measured = x_.engine.drawBarcode(0, 0, BarcodeSampleHeight(a), BarcodeSampleOptions(a), a.CharGap,
                                                        kind, a.CheckDigit, a.Direction, data, width, kMeasureOnly);
    if (measured < 0) {
        message(kBarcodeErrorMessage, MessageIcon::Exclamation);
        return false;
    }
    // The new size goes into a copy, so a refusal by the engine leaves the selection box
    // unchanged.
    std::array<std::int32_t, 4> sized = box;
    SizeBarcodeSampleBox(a, measured, width, sized);
    AddDirtyRect(s_, sized[0], sized[1], sized[2], sized[3]);
    if (panels) panels->ShowDefaultProperties();

    std::int32_t length = s_.g_lngTextLength;
    const std::int32_t r = x_.engine.bigChange2({sized[0], sized[1], sized[2], sized[3]}, s_.g_lngBigFixed,
                                                s_.g_lngBigType, length, s_.g_lngFieldNo, *info);
    if (r < 0) {
        ReportRefusedBigChange(s_, x_, kBarcodeUpdateFailed, kBarcodeTitle);
        return false;
    }
    box = sized;
    RefreshAfterBigChange(s_, x_);
    return true;
}

}  // namespace rpt::designer
