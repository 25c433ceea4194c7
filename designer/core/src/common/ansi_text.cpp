/*
 * Converts between QString text and CP932 bytes, and measures, cuts and trims text. Encoding rests
 * on one strict conversion: the lossless form refuses text that would not come back the same,
 * while the lenient form puts "?" for what cannot be encoded. Lengths and cuts count the bytes of
 * the lenient form, so they agree with what ConvertString produces.
 */
#include "designer/core/common/ansi_text.h"

#include <string_view>

#include "platform/sjis.h"

namespace rpt::designer {
namespace {

std::string_view view(const QByteArray& b) { return {b.constData(), static_cast<std::size_t>(b.size())}; }

std::optional<QByteArray> encodeStrict(const QString& text) {
    // Kept in a variable because the view passed on borrows its bytes.
    const QByteArray utf8 = text.toUtf8();
    auto sjis = platform::utf8ToSjis(view(utf8));
    if (!sjis) return std::nullopt;
    return QByteArray(sjis->data(), static_cast<qsizetype>(sjis->size()));
}

// Calls f(code point text, UTF-16 units) for each code point; a lone surrogate is one point.
template <typename F>
void forEachCodePoint(const QString& text, F&& f) {
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units =
            (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
        f(text.mid(i, units), units);
        i += units;
    }
}

}  // namespace

std::optional<QByteArray> toCp932Lossless(const QString& text) {
    auto bytes = encodeStrict(text);
    if (!bytes) return std::nullopt;
    if (fromCp932(*bytes) != text) return std::nullopt;  // e.g. U+00A5 would come back as "\"
    return bytes;
}

QByteArray toCp932Lenient(const QString& text) {
    // Text is split into code points just when the whole fails; a surrogate pair without a CP932
    // form then gives one "?", not two.
    if (auto whole = encodeStrict(text)) return *whole;
    QByteArray out;
    forEachCodePoint(text, [&](const QString& point, qsizetype) {
        if (auto one = encodeStrict(point))
            out += *one;
        else
            out += '?';
    });
    return out;
}

QString fromCp932(QByteArrayView bytes) {
    const std::string_view in(bytes.data(), static_cast<std::size_t>(bytes.size()));
    if (auto utf8 = platform::sjisToUtf8(in)) return QString::fromUtf8(utf8->data(), static_cast<qsizetype>(utf8->size()));
    QString out;
    for (std::size_t i = 0; i < in.size();) {
        // A lead byte at the very end counts alone. An undecodable pair gives one replacement
        // character for both bytes.
        const std::size_t len = platform::isSjisLeadByte(static_cast<unsigned char>(in[i])) && i + 1 < in.size() ? 2 : 1;
        if (auto one = platform::sjisToUtf8(in.substr(i, len)))
            out += QString::fromUtf8(one->data(), static_cast<qsizetype>(one->size()));
        else
            out += QChar(QChar::ReplacementCharacter);
        i += len;
    }
    return out;
}

QByteArray ConvertString(const QString& text, AnsiConversion) { return toCp932Lenient(text); }
QString ConvertString(QByteArrayView bytes, AnsiConversion) { return fromCp932(bytes); }

std::int32_t LenAnsi(const QString& text) { return static_cast<std::int32_t>(toCp932Lenient(text).size()); }

// The end can be scanned byte by byte because a CP932 trail byte is 0x40 or higher and so cannot
// be mistaken for a blank, 0x20.
QByteArray TrimAnsiBlanks(QByteArrayView bytes) {
    qsizetype from = 0, to = bytes.size();
    while (from < to && bytes[from] == ' ') ++from;
    while (to > from && bytes[to - 1] == ' ') --to;
    return bytes.sliced(from, to - from).toByteArray();
}

QString TrimBlanks(const QString& text) {
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == u' ') ++from;
    while (to > from && text[to - 1] == u' ') --to;
    return text.mid(from, to - from);
}

// Walks from the front, since a trail byte can have the value of a lead byte. For the bytes 82 A0
// 82 A2 and n = 3 the result is 2; n beyond the end gives the size.
std::size_t cp932BoundaryAtOrBefore(QByteArrayView bytes, std::size_t n) {
    const std::size_t size = static_cast<std::size_t>(bytes.size());
    std::size_t i = 0;
    while (i < size) {
        const std::size_t len = platform::isSjisLeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < size ? 2 : 1;
        if (i + len > n) break;
        i += len;
    }
    return i;
}

// For "Aあ", three bytes long, n = 2 gives "A": the second character would end at byte 3 and is
// left out whole.
QString LeftAnsi(const QString& text, std::int32_t n) {
    if (n <= 0) return {};
    const QByteArray bytes = toCp932Lenient(text);
    if (n >= bytes.size()) return text;
    // Every code point is one CP932 character (an unconvertible one the single byte "?"), so the
    // bytes and the code points are walked side by side and the original characters are kept.
    qsizetype units = 0;
    std::size_t at = 0;
    bool done = false;
    // forEachCodePoint cannot be left early, so once the limit is met the remaining calls return
    // at once.
    forEachCodePoint(text, [&](const QString&, qsizetype pointUnits) {
        if (done) return;
        const std::size_t len = platform::isSjisLeadByte(static_cast<unsigned char>(bytes[static_cast<qsizetype>(at)])) &&
                                        at + 1 < static_cast<std::size_t>(bytes.size())
                                    ? 2
                                    : 1;
        if (at + len > static_cast<std::size_t>(n)) {
            done = true;
            return;
        }
        at += len;
        units += pointUnits;
    });
    return text.left(units);
}

}  // namespace rpt::designer
