// The barcode info string, written from the attributes and read back into the barcode dialog.
#include "designer/core/object_dialogs/barcode_info.h"

#include <initializer_list>

#include "../common/info_items.h"
#include "designer/core/common/numbers.h"
#include "designer/core/common/ports.h"
#include "designer/core/common/units.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/panels/dialog_dispatch.h"
#include "designer/core/shell/dialog_registry.h"
#include "model/barcode_samples.h"

namespace rpt::designer {

namespace {

// The old QR kind is handled as the current one, so a string written from it carries the current
// QR number.
constexpr std::int32_t normalizedKind(std::int32_t kind) { return kind == kBarcodeOldQr ? kBarcodeQr : kind; }

bool inRange(std::int32_t v, std::int32_t low, std::int32_t high) { return v >= low && v <= high; }

// Scroll and list ranges of the dialog.
constexpr std::int32_t kLinearLengthMin = 30, kLinearLengthMax = 500;
// These limits match the general linear scroll ranges of the form. If they were wider, a value
// could pass here and then be ignored by the form's changeScroll.
constexpr std::int32_t kWidthMin = 10, kWidthMax = 500;
constexpr std::int32_t kGapMin = 0, kGapMax = 500;
// The two automatic values must equal those the form stores, or an automatic choice would not be
// recognised on loading.
constexpr std::int32_t kAutomaticMask = 8;
constexpr std::int32_t kAutomaticPdfLevel = 9;

}  // namespace

// Writes the field name, the kind, and then the items of that kind, each followed by a tab, the
// last one included. Returns nothing for an unknown kind or for text that would break the format.
// The order is a contract with LoadBarFormValues, which reads by position.
std::optional<QString> BarcodeInfoToString(const BarcodeAttributes& attr, const BarcodeSource& source) {
    const std::int32_t kind = normalizedKind(attr.Kind);
    if (!inRange(kind, kBarcodeFirstKind, kBarcodeLastKind)) return std::nullopt;
    // Flag 1 selects the fixed text; any other value selects the query text.
    const QString& data = source.g_lngBigFlag == 1 ? attr.FixedCode : source.g_strQueryText;
    // A tab inside the name or the data would split that item and shift all the items behind it.
    if (source.g_strFieldName.contains(u'\t') || data.contains(u'\t')) return std::nullopt;

    QString out;
    const auto item = [&out](const QString& t) { out += t; out += u'\t'; };
    const auto nums = [&item](std::initializer_list<std::int32_t> values) {
        for (const std::int32_t v : values) item(QString::number(v));
    };
    item(source.g_strFieldName);
    nums({kind});
    switch (kind) {
    case kBarcodeQr:
        // Items 2 to 5; the data follows as item 6 and the direction as item 7.
        nums({attr.QRLevel, attr.QRVersion, attr.QRMaskNo, attr.QRSize});
        item(data);
        nums({attr.Direction});
        break;
    case kBarcodeMicroQr:
        nums({attr.MQRLevel, attr.MQRVersion, attr.MQRMaskNo, attr.MQRSize});
        item(data);
        nums({attr.Direction});
        break;
    case kBarcodePdf417:
        // Here the direction comes before the data: the numbers take items 2 to 7 and the data is
        // item 8.
        nums({attr.PDFLevel, attr.PDFCols, attr.PDFRows, attr.PDFAspect, attr.Length, attr.Direction});
        item(data);
        break;
    case kBarcodeMicroPdf417:
        nums({attr.MPDFSize, attr.MPDFAspect, attr.Length, attr.Direction});
        item(data);
        break;
    default:
        // The linear layout is direction 2, length 3, bars 4 to 7, spaces 8 to 11, gap 12, check
        // digit 13 and data 14.
        nums({attr.Direction, attr.Length});
        for (const std::int32_t w : attr.BarWidth) nums({w});
        for (const std::int32_t w : attr.SpaceWidth) nums({w});
        nums({attr.CharGap, attr.CheckDigit});
        item(data);
        break;
    }
    return out;
}

// Reads an info string back by position. It works on copies of the attributes and form values and
// hands them over at the end, so a false return leaves all the caller's objects unchanged.
bool LoadBarFormValues(const QString& text, BarcodeAttributes& attr, BarcodeSource& source, BarFormValues& values) {
    const InfoItems items(text);
    BarcodeAttributes a = attr;
    // Reads the numbers of consecutive items from `pos` on; false when one does not fit 32 bits.
    const auto read = [&items](std::int64_t pos, std::initializer_list<std::int32_t*> targets) {
        for (std::int32_t* t : targets) {
            const auto v = items.number(pos++);
            if (!v) return false;
            *t = *v;
        }
        return true;
    };
    const auto kind = items.number(1);
    if (!kind || !inRange(*kind, kBarcodeFirstKind, kBarcodeLastKind)) return false;
    a.Kind = normalizedKind(*kind);
    std::int64_t dataPos = 0;
    switch (a.Kind) {
    case kBarcodeQr:
        // Two reads, because the data item 6 stands between the size and the direction.
        if (!read(2, {&a.QRLevel, &a.QRVersion, &a.QRMaskNo, &a.QRSize}) || !read(7, {&a.Direction})) return false;
        dataPos = 6;
        break;
    case kBarcodeMicroQr:
        if (!read(2, {&a.MQRLevel, &a.MQRVersion, &a.MQRMaskNo, &a.MQRSize}) || !read(7, {&a.Direction}))
            return false;
        dataPos = 6;
        break;
    case kBarcodePdf417:
        if (!read(2, {&a.PDFLevel, &a.PDFCols, &a.PDFRows, &a.PDFAspect, &a.Length, &a.Direction})) return false;
        dataPos = 8;
        break;
    case kBarcodeMicroPdf417:
        if (!read(2, {&a.MPDFSize, &a.MPDFAspect, &a.Length, &a.Direction})) return false;
        dataPos = 6;
        break;
    default: {
        auto& b = a.BarWidth;
        auto& s = a.SpaceWidth;
        if (!read(2, {&a.Direction, &a.Length, &b[0], &b[1], &b[2], &b[3], &s[0], &s[1], &s[2], &s[3], &a.CharGap,
                      &a.CheckDigit}))
            return false;
        // Any nonzero number counts as on and is brought to 1, the value that the form's check box
        // is compared with below.
        a.CheckDigit = a.CheckDigit != 0 ? 1 : 0;
        dataPos = 14;
        break;
    }
    }
    // Takes the data item whatever the source is; whether it also appears in the form's text box
    // is decided further down.
    a.FixedCode = items.at(dataPos).toString();
    if (!inRange(a.Direction, 0, 3)) return false;
    const bool linear = isLinearBarcode(a.Kind);
    if (linear) {
        // An out-of-range linear value rejects the whole string, unlike the two-dimensional
        // settings below, which are skipped one by one.
        if (!inRange(a.Length, kLinearLengthMin, kLinearLengthMax) || !inRange(a.CharGap, kGapMin, kGapMax)) return false;
        for (const auto* widths : {&a.BarWidth, &a.SpaceWidth})
            for (const std::int32_t w : *widths)
                if (!inRange(w, kWidthMin, kWidthMax)) return false;
    }

    // The settings of kinds other than the one read come from the attributes passed in, since the
    // working copy started from them.
    BarFormValues v = values;
    v.CheckDigit = a.CheckDigit == 1;
    // Two-dimensional settings out of their ranges leave the control as it was.
    if (inRange(a.QRLevel, 0, 3)) v.OptionQrLevel = a.QRLevel;
    if (inRange(a.QRVersion, 0, 40)) v.cmbQrKataban = a.QRVersion;
    // Reverses the form's conversion: 8 selects entry 0, and mask 2 selects entry 3.
    if (a.QRMaskNo == kAutomaticMask) v.cmbQrMask = 0;
    else if (inRange(a.QRMaskNo, 0, 7)) v.cmbQrMask = a.QRMaskNo + 1;
    if (inRange(a.QRSize, 30, 1000)) v.HScrollQRSize = a.QRSize;
    if (inRange(a.MQRLevel, 0, 2)) v.OptionMQrLevel = a.MQRLevel;
    if (inRange(a.MQRVersion, 0, 4)) v.cmbMQrKataban = a.MQRVersion;
    if (a.MQRMaskNo == kAutomaticMask) v.cmbMQrMask = 0;
    else if (inRange(a.MQRMaskNo, 0, 3)) v.cmbMQrMask = a.MQRMaskNo + 1;
    if (inRange(a.MQRSize, 10, 1000)) v.HScrollMQRSize = a.MQRSize;
    if (a.PDFLevel == kAutomaticPdfLevel) v.cmbPDFErrLevel = 0;
    else if (inRange(a.PDFLevel, 0, 8)) v.cmbPDFErrLevel = a.PDFLevel + 1;
    if (inRange(a.PDFCols, 1, 30)) v.cmbPDFCols = a.PDFCols - 1;
    // The rows list starts at 3, so 3 rows select index 0 and 90 rows select index 87.
    if (inRange(a.PDFRows, 3, 90)) v.cmbPDFRows = a.PDFRows - 3;
    if (inRange(a.PDFAspect, 10, 1000)) v.HScrollPDFAspect = a.PDFAspect;
    // The one Length feeds both this height and the MicroPDF417 height, whichever kind was read.
    if (inRange(a.Length, 30, 1000)) v.HScrollPDFHeight = a.Length;
    // 34 is the last index of the form's size list and must follow that list if it changes.
    if (inRange(a.MPDFSize, 0, 34)) v.cmbMPDFColRows = a.MPDFSize;
    if (inRange(a.MPDFAspect, 10, 1000)) v.HScrollMPDFAspect = a.MPDFAspect;
    if (inRange(a.Length, 30, 1000)) v.HScrollMPDFHeight = a.Length;

    // The string does not say whether its data is fixed, so the caller must set this flag before
    // loading.
    const bool fixed = source.g_lngBigFlag == 1;
    v.OptionShubetu = fixed ? 1 : 0;
    v.TextBarcodeEnabled = v.LabelCodeEnabled = fixed;
    v.OptionBar = a.Kind;
    v.OptionAngle = a.Direction;
    if (linear) {
        v.HScrollBarLength = a.Length;
        v.HScrollBarWidth = a.BarWidth;
        v.HScrollSpaceWidth = a.SpaceWidth;
        v.HScrollGap = a.CharGap;
    }
    v.TextBarcode = fixed ? a.FixedCode : QString();

    source.g_strFieldName = items.at(0).toString();
    // Results are handed over only now, after every check that can fail.
    attr = a;
    values = v;
    return true;
}

// Builds the comma-separated parameters for the engine's drawBarcode. The kinds with a case of
// their own end in a comma, the other linear kinds do not: QR level 1, version 0 and mask 8 give
// "1,0,8,".
QString BarcodeSampleOptions(const BarcodeAttributes& attr) {
    QString out;
    const auto each = [&out](std::initializer_list<std::int32_t> values) {
        for (const std::int32_t v : values) out += QString::number(v) + u',';
    };
    switch (normalizedKind(attr.Kind)) {
    case kBarcodeCustomer:
        // Just the two bars and two spaces that this kind uses, out of the four of each that are
        // stored.
        each({attr.BarWidth[0], attr.BarWidth[1], attr.SpaceWidth[0], attr.SpaceWidth[1]});
        return out;
    case kBarcodeQr:
        each({attr.QRLevel, attr.QRVersion, attr.QRMaskNo});
        return out;
    case kBarcodeMicroQr:
        each({attr.MQRLevel, attr.MQRVersion, attr.MQRMaskNo});
        return out;
    case kBarcodePdf417:
        each({attr.PDFLevel, attr.PDFCols, attr.PDFRows, attr.PDFAspect});
        return out;
    case kBarcodeMicroPdf417:
        each({attr.MPDFSize, attr.MPDFAspect});
        return out;
    default:
        for (const auto* widths : {&attr.BarWidth, &attr.SpaceWidth})
            for (const std::int32_t w : *widths) out += QString::number(w) + u',';
        out.chop(1);  // no comma after the last width
        return out;
    }
}

std::int32_t BarcodeSampleHeight(const BarcodeAttributes& attr) {
    const std::int32_t kind = normalizedKind(attr.Kind);
    const std::int32_t tenths = kind == kBarcodeQr ? attr.QRSize : kind == kBarcodeMicroQr ? attr.MQRSize : attr.Length;
    // Turns tenths of a millimetre into hundredths, so 100 becomes 1000. The product is formed in
    // 64 bits because a large stored size times 10 could overflow 32.
    return clampToInt32(static_cast<std::int64_t>(tenths) * 10);
}

// Changes only the width and height of the box, at indexes 2 and 3; its position stays.
void SizeBarcodeSampleBox(const BarcodeAttributes& attr, int measureResult, std::int32_t measuredWidth,
                          std::array<std::int32_t, 4>& box) {
    const std::int32_t across = roundHalfEvenOr(HundredthMmToTwips(BarcodeSampleHeight(attr)), 0);
    const std::int32_t kind = normalizedKind(attr.Kind);
    if (kind == kBarcodeQr || kind == kBarcodeMicroQr) {
        // QR symbols are square, so the set size serves for both sides and the measured width is
        // not used.
        box[2] = box[3] = across;
        return;
    }
    // Without a usable measurement the box keeps its former size.
    if (measureResult <= 0 || measuredWidth <= 0) return;
    // Directions 1 and 3 swap the sides: a measured width of 3000 with a height of 567 gives a box
    // 567 wide and 3000 high.
    const bool upright = attr.Direction == 1 || attr.Direction == 3;
    box[upright ? 3 : 2] = measuredWidth;
    box[upright ? 2 : 3] = across;
}

BarcodeMeasure MeasureBarcodeSample(EngineApi& engine, const BarcodeAttributes& attr) {
    BarcodeMeasure m;
    const std::int32_t kind = normalizedKind(attr.Kind);
    const char* sample = model::barcodeSampleData(kind);
    // A kind without sample data is not sent to the engine; the caller gets a default measure.
    if (!sample) return m;
    constexpr std::int32_t kMeasureOnly = 0;
    m.result = engine.drawBarcode(0, 0, BarcodeSampleHeight(attr), BarcodeSampleOptions(attr), attr.CharGap, kind,
                                  attr.CheckDigit, attr.Direction, QString::fromLatin1(sample), m.width, kMeasureOnly);
    return m;
}

// Returns the info string of a new barcode and sizes its box. If the string cannot be written, the
// box is left as it was.
std::optional<QString> DrawBarcodeSample(const BarcodeAttributes& attr, const QString& fieldName,
                                         const BarcodeMeasurer& measure, std::array<std::int32_t, 4>& box) {
    // A new barcode takes its data from a field it does not have yet: the data item stays empty.
    std::optional<QString> text = BarcodeInfoToString(attr, BarcodeSource{fieldName, 0, QString()});
    if (!text) return std::nullopt;
    // The measurer is optional; without one the default measure is used.
    const BarcodeMeasure m = measure ? measure(attr) : BarcodeMeasure{};
    SizeBarcodeSampleBox(attr, m.result, m.width, box);
    return text;
}

// Loads the string into the request and opens the dialog. When loading fails, the user gets a
// message if a port is there, and the dialog is not opened.
bool SetBarFormValues(const QString& text, std::int32_t right, std::int32_t top, BarcodeAttributes& attr,
                      BarcodeSource& source, BarFormRequest& request, MessagesPort* messages, DialogRegistry& registry) {
    if (!LoadBarFormValues(text, attr, source, request.values)) {
        if (messages)
            messages->show({QString::fromUtf16(kBarcodeInvalidMessage), kMessageTitle, MessageIcon::Critical,
                            MessageButtons::Ok});
        return false;
    }
    request.right = right;
    request.top = top;
    // Comes last, so the values and the position are already in the request when the dialog opens.
    registry.open(kBarcodeFormName);
    return true;
}

}  // namespace rpt::designer
