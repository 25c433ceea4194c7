// The small scanners the parts library reads object clip texts with. Texts are code page 932
// bytes; positions are 1-based, as the clip-text tools count them. A CR, LF, comma, TAB or double
// quote never occurs inside a double-byte character, so scanning bytes is safe.
#pragma once

#include <cstdint>
#include <optional>

#include <QByteArray>
#include <QByteArrayView>

namespace rpt::designer::parts {

// The position after the first CR LF at or after `start`; -1 when no further line begins in the
// text (no CR LF follows, or it ends the text). A CR not followed by LF is passed over together
// with the character after it.
std::int32_t nextLine(QByteArrayView text, std::int32_t start);

// Word `wordNo` (from 0) of the comma-separated line that begins at `start`, scanning up to
// `textLen` and stopping at a CR, LF or NUL. A double quote toggles a state in which commas belong
// to the word; the quotes themselves belong to no word. `stopPos` is where the scan ended (the
// comma after the word, the CR, LF or NUL, or textLen + 1). Answers the word's length (0 when the
// line has no such word), -1 for a negative wordNo.
std::int32_t getWord(std::int32_t wordNo, std::int32_t start, std::int32_t textLen, QByteArrayView text,
                     QByteArray& word, std::int32_t& stopPos);
// The same with TAB as the separator; a double quote is an ordinary character.
std::int32_t getWordTab(std::int32_t wordNo, std::int32_t start, std::int32_t textLen, QByteArrayView text,
                        QByteArray& word, std::int32_t& stopPos);

// A word read as a whole decimal number: optional blanks, an optional sign, digits, optional
// blanks, and within 32 bits; nullopt for anything else (an empty word included).
std::optional<std::int32_t> wordNumber(QByteArrayView word);

}  // namespace rpt::designer::parts
