// Pictures (edit formats) of data fields and grid columns, and the formatters that shape a value
// by them: right- and left-aligned text ("@", "&"), numbers ("#", "0", ",", "."), and dates and
// times with the Japanese era. The Shift-JIS forms work on bytes; the UTF-16 forms measure by
// display columns. No formatter allocates more than its output.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rpt::format {

// Results shared by the formatters and the field setters.
inline constexpr int kFormatWritten = 1;          // checkFormatAM/AS: output written
inline constexpr int kErrPicture = -71;           // mixed or malformed picture, value not a number
inline constexpr int kErrTooLong = -72;           // value longer than the picture

// tbFormat's own results.
inline constexpr int kNumOverflow = -1;           // the value does not fit
inline constexpr int kNumOrder = -2;              // "#" after "0" before the point, or "#" before "0" after it
inline constexpr int kNumBadChar = -3;            // a character other than "#", "0", ",", "."
inline constexpr int kNumBadPoint = -4;           // two "." or a "," after the "."; picture too long
inline constexpr int kNumBadValue = -5;           // missing argument, or two "." in the value
inline constexpr std::size_t kNumMaxBytes = 128;  // numeric values and pictures are worked on in 128 bytes

enum class PictureKind { kNoInput, kDate, kRightText, kLeftText, kNumber };

// The kind of a Shift-JIS picture by its characters (a lead byte skips its trail byte). "!" as the
// first character is kNoInput; a picture with none of CR, LF, "!", "#", "&", ",", ".", "0", "@" is a
// date picture (the empty picture included).
PictureKind classifyPicture(std::string_view picture);
bool isDatePicture(std::string_view picture);

// 1 when the byte at `position` is the lead byte of a double-byte character, walking characters
// from the start of the text.
int CheckLeadByte(std::string_view text, std::size_t position);

// "@" pictures: the value right-aligned in the picture's width. 0 not an "@" picture (output
// untouched); 1 written; -71 the picture mixes "@" with other characters; -72 the value is longer
// (with the cut flag the output holds the value cut to the width, never splitting a character).
int checkFormatAM(int cutFlag, std::string_view picture, std::string_view value, std::string& out);
// "&" pictures: as checkFormatAM, the value written without padding.
int checkFormatAS(int cutFlag, std::string_view picture, std::string_view value, std::string& out);

// UTF-16 forms: the picture's width is its unit count, the value's its display width.
int checkFormatAMW(int cutFlag, std::u16string_view picture, std::u16string_view value, std::u16string& out);
int checkFormatASW(int cutFlag, std::u16string_view picture, std::u16string_view value, std::u16string& out);

// Display columns of a UTF-16 unit: 1 (result 0) for U+0001-U+007E and half-width katakana
// U+FF61-U+FF9F, 2 (result 1) for every other unit.
int IsTextUnicodeKanji(char16_t unit);
// Display width of a UTF-16 text.
int g_intfunGetUniLen(std::u16string_view text);
// Copies units from the start while the width stays within `limit`; a two-column unit that would
// pass it is not copied. Returns 0.
int g_subUniCpy(std::u16string& out, std::u16string_view text, int limit);

// Counts the integer and decimal positions of a numeric picture (mode 0: "#" and "0"; "," skipped;
// -3 for another character, -4 for a second ".") or the integer and decimal characters of a value
// (mode 1: digits and "-"; "," and other characters skipped; -5 for a second ".").
int DivideDecimal(int mode, std::string_view text, int& integers, int& decimals);

// Lays a number into a numeric picture. 0 with the output (possibly empty; the caller pads it to
// the picture's width); -1 when it does not fit (the output is the overflow character repeated to
// the picture's length when one is given, else empty); -2 to -5 as above. Nothing is rounded.
int tbFormat(std::string_view picture, std::string_view value, std::string& out, char overflowChar);

// Rearranges a date and time value into a date picture (Y M D H N S for the fields, E and G for the
// Japanese era year and name). Never cuts a field: the output can be longer than the picture.
// Empty when the picture or the value is empty.
void m_subSetDateTime(std::string_view picture, std::string_view value, std::string& out);

// ---- The order in which the setters try the formatters ----------------------------------------

// A data field's value shaped by its picture as the text setters store it: "!" stores nothing
// (nullopt, result 0); a date picture its date; otherwise "@", "&" and the numeric picture in
// turn, a number right-aligned in the picture's width. `result` is 0, -71 or -72. nullopt when
// nothing is to be stored; a failing formatter's output (a cut value, an overflow row) is stored
// with its result.
std::optional<std::string> formatFieldValue(std::string_view picture, std::string_view value, int cutFlag,
                                            char overflowChar, int& result);

// One grid cell shaped by its column's picture. Unlike data fields, a picture that "@" refuses
// still reaches "&" and the numeric formatter; -72 without output ends the cell empty. A negative
// result becomes `rowResult`; the cell's text is returned (empty when no formatter wrote one).
std::string formatGridCell(std::string_view picture, std::string_view cell, int cutFlag, char overflowChar,
                           int& rowResult);

// tbFormat's result as the setters report it: -1 (does not fit) is -72, any other error -71.
int numericSetterResult(int tbFormatResult);

}  // namespace rpt::format
