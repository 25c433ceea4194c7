// The barcode info string: the TAB-terminated text that carries a barcode's kind, its symbology
// settings and its fixed data or query, and the values of the barcode dialog read from it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include <QString>

#include "designer/core/state/designer_settings.h"

namespace rpt::designer {

class DialogRegistry;
class EngineApi;
class MessagesPort;

// Barcode kinds the dialog offers; 10 is an earlier QR kind, read and written as 11.
enum BarcodeType : std::int32_t {
    kBarcodeEan13 = 1,
    kBarcodeEan8 = 2,
    kBarcodeCode39 = 3,
    kBarcodeNw7 = 4,
    kBarcodeItf = 5,
    kBarcodeCode128 = 7,
    kBarcodeCustomer = 8,
    kBarcodeUpc = 9,
    kBarcodeOldQr = 10,
    kBarcodeQr = 11,
    kBarcodeMicroQr = 12,
    kBarcodePdf417 = 13,
    kBarcodeMicroPdf417 = 14,
};
inline constexpr std::int32_t kBarcodeFirstKind = 1, kBarcodeLastKind = 14;
// Kinds 11 to 14 are two-dimensional, every other kind linear.
constexpr bool isLinearBarcode(std::int32_t kind) { return kind < kBarcodeQr || kind > kBarcodeMicroPdf417; }

// What travels beside the attributes: the field name, the fixed flag of the big record (1 fixed
// data, 0 data from a field) and the query of a variable barcode.
struct BarcodeSource {
    QString g_strFieldName;
    std::int32_t g_lngBigFlag = 0;
    QString g_strQueryText;
};

// The string of the attributes, every item followed by a TAB; the data item is the fixed data of a
// fixed barcode and the query otherwise. nullopt when the kind is outside 1..14 or the field name
// or data item holds a TAB (it would shift every later item).
std::optional<QString> BarcodeInfoToString(const BarcodeAttributes& attr, const BarcodeSource& source);

// The values the barcode dialog shows, under its controls' names. List values are list indexes.
struct BarFormValues {
    bool CheckDigit = false;
    std::int32_t OptionQrLevel = 0, cmbQrKataban = 0, cmbQrMask = 0, HScrollQRSize = 30;
    std::int32_t OptionMQrLevel = 0, cmbMQrKataban = 0, cmbMQrMask = 0, HScrollMQRSize = 10;
    std::int32_t cmbPDFErrLevel = 0, cmbPDFCols = 0, cmbPDFRows = 0, HScrollPDFAspect = 10, HScrollPDFHeight = 30;
    std::int32_t cmbMPDFColRows = 0, HScrollMPDFAspect = 10, HScrollMPDFHeight = 30;
    std::int32_t OptionShubetu = 0;  // 0 variable, 1 fixed
    bool TextBarcodeEnabled = false, LabelCodeEnabled = false;
    std::int32_t OptionBar = 1, OptionAngle = 0;
    std::int32_t HScrollBarLength = 30;
    std::array<std::int32_t, 4> HScrollBarWidth{10, 10, 10, 10}, HScrollSpaceWidth{10, 10, 10, 10};
    std::int32_t HScrollGap = 0;
    QString TextBarcode;
    bool operator==(const BarFormValues&) const = default;
};

// The text shown when a stored barcode string cannot be shown in the dialog.
inline constexpr char16_t kBarcodeInvalidMessage[] = u"ﾊﾞｰｺｰﾄﾞのﾌﾟﾛﾊﾟﾃｨが不正です。";

// Reads `text` into the attributes and the field name, then fills the dialog's values from them.
// Kind 10 reads as 11; the data item always goes to the fixed data; a linear check digit other than
// 0 reads as 1. Two-dimensional settings outside their lists or scroll ranges leave the previous
// value of their control. Returns false, and changes neither attributes, field name nor values,
// when a number does not fit 32 bits, the kind is outside 1..14, the rotation outside 0..3, or a
// linear barcode's height, a width or the gap is outside its scroll bar's range: the caller shows
// kBarcodeInvalidMessage and no dialog.
bool LoadBarFormValues(const QString& text, BarcodeAttributes& attr, BarcodeSource& source, BarFormValues& values);

// Measuring a new barcode with the kind's sample data (model::barcodeSampleData).
// The options text: linear kinds the bar widths 1 to 4 and space widths 1 to 4 joined by commas;
// the customer barcode bar and space widths 1 and 2, QR and Micro QR level, version and mask,
// PDF417 error level, columns, rows and aspect, MicroPDF417 size and aspect, each followed by a comma.
QString BarcodeSampleOptions(const BarcodeAttributes& attr);
// The height to measure with, in 0.01 mm: the side length of QR and Micro QR, else the bar height.
std::int32_t BarcodeSampleHeight(const BarcodeAttributes& attr);
// Sets the width and height of `box` (x, y, width, height in twips) for the measured width: QR and
// Micro QR a square of their side length; other kinds the measured width along the bars' run (the
// height for rotations 1 and 3) and the bar height across it. A failed measurement (a result of 0
// or less, or a width of 0) keeps the box's size: a barcode of width 0 could not be seen or picked.
void SizeBarcodeSampleBox(const BarcodeAttributes& attr, int measureResult, std::int32_t measuredWidth,
                          std::array<std::int32_t, 4>& box);

// What the barcode drawer measured: its result (above 0 when it drew) and the width in twips.
struct BarcodeMeasure {
    std::int32_t result = 0, width = 0;
};
using BarcodeMeasurer = std::function<BarcodeMeasure(const BarcodeAttributes&)>;

// Measures a barcode of the attributes with its kind's sample data through the engine's drawer,
// at 100 % and 300 dpi without drawing; kind 10 as QR. A kind without sample data measures nothing.
BarcodeMeasure MeasureBarcodeSample(EngineApi& engine, const BarcodeAttributes& attr);

// DrawBarcodeSample: the string of a new barcode of the attributes (data from the field, the data
// item empty) and its box (x, y, width, height in twips) sized by SizeBarcodeSampleBox from what
// `measure` reports; without a measurer a linear kind keeps the box. nullopt, nothing measured and
// the box unchanged, when the attributes cannot be written.
std::optional<QString> DrawBarcodeSample(const BarcodeAttributes& attr, const QString& fieldName,
                                         const BarcodeMeasurer& measure, std::array<std::int32_t, 4>& box);

// What the barcode dialog's opener shows: the values and where to place it (right and top in
// screen twips; both 0 keeps the dialog's own place).
struct BarFormRequest {
    BarFormValues values;
    std::int32_t right = 0, top = 0;
};

// SetBarFormValues: reads `text` into the attributes, the field name and the request's values, then
// opens the barcode dialog ("barForm") through the registry; it returns when the dialog has closed.
// A string the dialog cannot show gives kBarcodeInvalidMessage (error icon) and opens nothing. True
// when the dialog was asked to open.
bool SetBarFormValues(const QString& text, std::int32_t right, std::int32_t top, BarcodeAttributes& attr,
                      BarcodeSource& source, BarFormRequest& request, MessagesPort* messages, DialogRegistry& registry);

}  // namespace rpt::designer
