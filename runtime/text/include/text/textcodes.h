// The interface text codes (Shift-JIS, EUC-JP, UTF-8) and conversions between them and Shift-JIS,
// the Shift-JIS character classes, and the 7-bit JIS and octal forms used in PostScript strings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/sj2uni.h"
#include "text/uni2sj.h"

namespace rpt::text {

// The text code of a job at its interface.
enum CharCode : std::int32_t { kCharCodeShiftJis = 0, kCharCodeEucJp = 1, kCharCodeUtf8 = 2 };

// Character classes of jcode_tbl, one byte per byte value.
inline constexpr std::uint8_t kClassEucLead = 0x01;  // 0x80-0x9F, 0xE0-0xEE: lead bytes as stoe/stoj see them
inline constexpr std::uint8_t kClassJis7 = 0x02;     // 0x21-0x7E
inline constexpr std::uint8_t kClassEuc = 0x04;      // 0xA1-0xFE

// Builds the process-wide character-class table (once; later calls change nothing) and returns it.
const std::uint8_t* init_kanji();
// The character-class table.
inline const std::uint8_t* jcode_tbl() { return init_kanji(); }

// EUC-JP user-defined rows 85-94 to the Shift-JIS user-defined area: the two-byte codes
// 0xF5A1-0xFEFE give 0xF040-0xF4FC, the three-byte codes 0x8FF5A1-0x8FFEFE give 0xF540-0xF9FC.
// 0 for any other code.
std::uint32_t eucUserAreaToSjis(std::uint32_t eucCode);

// EUC-JP to Shift-JIS, up to the first zero byte. A user-defined code outside rows 85-94 ends the
// text there. The result is never longer than the input.
std::string etos(std::string_view euc);

// Shift-JIS to EUC-JP, up to the first zero byte. Half-width katakana get the 0x8E prefix; codes
// with a lead byte 0xEF-0xFC (the user-defined area) are copied as they are.
std::string stoe(std::string_view sjis);

// UTF-8 (byteCount bytes) to Shift-JIS (JIS X 0213 code set) in out, which is first cleared; one or
// two line-end bytes (CR, LF) at the end of the input are dropped. At most outSize - 1 bytes are
// written, so the output is always terminated. Returns the number of characters converted in a
// non-reversible way (U+00A5 to 0x5C, ...), or -1 when it stopped at an invalid or unconvertible
// character or at the end of the output (out then holds what was converted before).
int UTF8ToSJIS(const char* utf8, int byteCount, char* out, int outSize);

// Shift-JIS (byteCount bytes) to UTF-8 in out, cleared first, at most outSize - 1 bytes. Every ASCII
// byte is kept as it is (0x5C stays the backslash, 0x7E the tilde); two-byte codes and half-width
// katakana are read in the JIS X 0213 code set, the one UTF8ToSJIS writes. Returns 0, or -1 when it
// stopped at an invalid byte or at the end of the output.
int SJISToUTF8(const char* sjis, int byteCount, char* out, int outSize);

// The same conversion into a string; false when it stopped early (out holds the converted part).
bool sjisToUtf8(std::string_view sjis, std::string& out);

// String forms used across the runtime. Each stops at the first zero byte of its input.
inline std::string eucToShiftJis(std::string_view euc) { return etos(euc); }
inline std::string shiftJisToEuc(std::string_view sjis) { return stoe(sjis); }
// UTF-8 to Shift-JIS by UTF8ToSJIS (trailing line ends dropped; what converted before an invalid
// character is kept).
std::string utf8ToShiftJis(std::string_view utf8);
// Shift-JIS to UTF-8 by sjisToUtf8 (what converted before an invalid byte is kept).
std::string shiftJisToUtf8(std::string_view sjis);
// The largest length up to maxBytes at which a UTF-8 text can be cut without splitting a character.
std::size_t utf8CutPoint(std::string_view utf8, std::size_t maxBytes);
// A Shift-JIS file name in UTF-8 for the file system, every ASCII byte unchanged; empty when the
// name does not convert completely (a part of a name would name another file).
std::string fileNameToUtf8(std::string_view sjisName);

// Shift-JIS to 7-bit JIS for PostScript strings, two bytes at a time: a pair whose first byte has
// kClassEucLead becomes its JIS pair, any other pair is copied; a converted byte that is '(' ')' or
// '\' is escaped with a backslash.
std::string stoj(std::string_view sjis);
// EUC-JP to 7-bit JIS, two bytes at a time, top bits cleared and escaped as in stoj.
std::string etoj(std::string_view euc);
// One EUC-JP pair to JIS (each byte minus 0x80); writes two bytes and a zero byte.
void EuctoJis(const char* pair, char* out);
// One Shift-JIS pair to JIS; writes two bytes and a zero byte.
void SjistoJis(const char* pair, char* out);
// A byte pair as two PostScript octal escapes ("\202\240").
std::string sto8(const char* pair);
// Copies count bytes, replacing the two-byte codes with lead 0x81 that a LIPS printer draws
// differently (see the table in the source).
void m_subLipsCodeConvert(int count, const char* in, char* out);

}  // namespace rpt::text
