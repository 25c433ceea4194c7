// Texts in the ANSI code page of the engine and the files (code page 932): byte lengths, byte-limited
// prefixes and the two conversions. Unicode text is QString everywhere else in the designer.
#pragma once

#include <cstdint>
#include <optional>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace rpt::designer {

// The conversion codes of ConvertString.
enum AnsiConversion : int { kToAnsi = 128, kFromAnsi = 64 };

// The CP932 bytes of the text, only when every character has a CP932 form that converts back to
// itself; nullopt otherwise (such a text must never reach the engine with "?" in its place).
std::optional<QByteArray> toCp932Lossless(const QString& text);

// The CP932 bytes of the text, each character without a CP932 form written as "?": what lengths and
// byte-limited cuts count with.
QByteArray toCp932Lenient(const QString& text);

// Unicode text of CP932 bytes; a byte sequence without a character becomes U+FFFD.
QString fromCp932(QByteArrayView bytes);

// ConvertString (text, 128) and ConvertString (bytes, 64).
QByteArray ConvertString(const QString& text, AnsiConversion code = kToAnsi);
QString ConvertString(QByteArrayView bytes, AnsiConversion code = kFromAnsi);

// Number of bytes of the text in code page 932 (a double-byte character counts 2).
std::int32_t LenAnsi(const QString& text);

// The text made of the first n bytes of its code page 932 form; a double-byte character that the
// n-th byte would split is left out whole. n at or beyond the byte length gives the whole text.
QString LeftAnsi(const QString& text, std::int32_t n);

// The bytes, or the text, without the half-width blanks at either end (other white space stays).
QByteArray TrimAnsiBlanks(QByteArrayView bytes);
QString TrimBlanks(const QString& text);

// The length of the longest prefix of `bytes` of at most n bytes that ends on a character boundary.
std::size_t cp932BoundaryAtOrBefore(QByteArrayView bytes, std::size_t n);

}  // namespace rpt::designer
