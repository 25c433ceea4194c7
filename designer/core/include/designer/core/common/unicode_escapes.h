// The stored form of a Unicode text as the engine hands it out and the text boxes write it: "{",
// then "\u", the decimal value and "?" for every UTF-16 unit, then "}".
#pragma once

#include <optional>

#include <QString>
#include <QStringView>

namespace rpt::designer {

// The escape form of a text; each unit's value is written with at least four digits, as the engine
// writes it.
QString EscapeUnicodeText(QStringView text);

// The text of an escape form. Units are "\u" and 1 to 5 decimal digits (a value up to 65535, or a
// negative value down to -32768 for the unit plus 65536), each followed by an optional "?". nullopt
// for anything else: a missing brace, another character or control word, an out-of-range value.
std::optional<QString> UnescapeUnicodeText(QStringView escaped);

}  // namespace rpt::designer
