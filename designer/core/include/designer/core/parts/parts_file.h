// The parts library file (extension tpt): code page 932 text in CR LF lines.
//   20239,N                      the magic and the number of parts
//   "caption" / "line count" / "part text"   N times, each item on its own line, trimmed of blanks
//   F                            the number of fonts described
//   "font info<NUL>"             their descriptions (empty, without the NUL, when F is 0)
// A string item runs from its opening double quote to the next one, line breaks and commas
// included; a double quote inside an item is written twice. A file is outside input: the reader
// checks every item against the layout and the limits below and refuses it whole.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "designer/core/parts/parts_table.h"

namespace rpt::designer::parts {

inline constexpr std::int32_t kPartsFileMagic = 20239;
inline constexpr qint64 kMaxPartsFileBytes = 64 * 1024 * 1024;
inline constexpr std::int32_t kMaxFontCount = 32767;  // font numbers are 16-bit
inline constexpr qsizetype kMaxFaceBytes = 33;        // the engine's font entry holds 33 bytes

// The parts of a file in file order, with its font descriptions (up to their NUL).
struct PartsFileContent {
    std::vector<QString> captions;
    std::vector<QByteArray> lineCounts, clips;
    std::int32_t fontCount = 0;
    QByteArray fontInfo;
};

enum class PartsFileError {
    Unreadable,    // missing, unreadable or over kMaxPartsFileBytes
    NotPartsFile,  // line 1 is not the magic and a count
    NoParts,       // fewer than one part announced
    Truncated,     // ends before the font descriptions
    BadItem,       // an item that does not fit the layout (a number that is not one, an unquoted string)
    BadPart,       // a part text whose header, kinds or font words cannot be read
    BadFontInfo,   // descriptions that are not F fonts of five items, or a face too long
};

// The file's bytes for the non-empty slots of the table, in slot order, and the fonts described.
QByteArray writePartsFile(const PartsTable& table, std::int32_t fontCount, QByteArrayView fontInfo);
std::variant<PartsFileContent, PartsFileError> parsePartsFile(QByteArrayView bytes);
std::variant<PartsFileContent, PartsFileError> readPartsFile(const QString& path);
// Writes to a temporary file beside the path and renames it over the path: a failed write leaves
// the former file whole.
bool saveFileAtomically(const QString& path, const QByteArray& bytes);

// Whether a font description text holds exactly `count` fonts of five comma-terminated items:
// number, face (1 to kMaxFaceBytes bytes), TrueType flag, pitch and family, charset.
bool validFontInfo(QByteArrayView info, std::int32_t count);

}  // namespace rpt::designer::parts
