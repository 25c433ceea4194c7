// Successors of page keys and field names: "P001" is followed by "P002", "Page" by "Page_2". Both
// work on the code page 932 bytes the engine keeps, and cut their result to the engine's field on a
// character boundary before any caller tests it for uniqueness.
#pragma once

#include <cstdint>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace rpt::designer {

// The longest page key and field name, in CP932 bytes.
inline constexpr int kPageKeyBytes = 32;
inline constexpr int kFieldNameBytes = 30;

// The next name of a sequence: the trailing run of digits (at most the last seven) raised by one,
// written with leading zeros to at least its old width; "_2" appended when the name ends in no
// digit; the result cut to maxBytes on a character boundary. An empty name gives "".
QByteArray NextInSequence(QByteArrayView name, int maxBytes);

// The number of bytes before the first half-width blank, or the whole length without one. (A
// blank is never the second byte of a double-byte character, so the count is a character
// boundary.)
std::int32_t TextBeforeBlank(QByteArrayView text);

// The successor of a page key: the part before the first blank, continued (32 bytes at most).
QByteArray NextPageKey(QByteArrayView text);

// The successor of a field name: the trimmed name continued (30 bytes at most). A name that has no
// CP932 form cannot be a field name of the engine and gives "".
QString NextFieldName(const QString& name);

}  // namespace rpt::designer
