// Named label sheets and the label definition file that keeps them: one sheet a line, CP932, the
// name and 17 integers separated by commas, no quoting. Lines are kept byte for byte as read, so a
// rewrite gives back every line the user did not delete; a line is only checked when it is applied.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include "designer/core/common/ports.h"
#include "designer/core/dialogs/paper_values.h"

namespace rpt::designer {

// Title of the form information dialog and of its messages.
inline const QString kFormInfoTitle = QStringLiteral("フォーム情報");

inline const QString kLabelFileNotSetMessage = QStringLiteral("環境設定で、ラベル定義ファイルを指定して下さい。");
inline const QString kLabelFileWriteFailedMessage = QStringLiteral("ラベル定義ファイルの書込みに失敗しました。");
inline const QString kLabelNameMissingMessage = QStringLiteral("ラベル名を入力して下さい。");
inline const QString kLabelNameDuplicateMessage = QStringLiteral("ラベル名が重複しています。");
inline const QString kLabelSheetInvalidMessage = QStringLiteral("ラベル定義の内容が正しくありません。");

// The label definition file the installation brings, in the installation folder: common sheets.
inline const QString kInstalledLabelFileName = QStringLiteral("ラベル定義.txt");

// The files of the sheets while the setting `LabelDefineFile` is empty: the user's own copy
// ("ラベル定義.txt" in the user's settings folder) once the user has changed the sheets, else the
// installation's file for reading; changes go into the user's copy, so that an installation nobody
// may write keeps its file. With the setting, both are the setting; empty when nothing is known.
struct LabelDefinitionFiles {
    QString read, write;
};
LabelDefinitionFiles labelDefinitionFiles(const QString& setting, const QString& userFolder, const QString& installDir);

// A file larger than this is not read (it cannot be a list of label sheets typed by a user).
inline constexpr std::size_t kMaxLabelDefinitionFileBytes = std::size_t{4} << 20;
// The name, then the 17 values.
inline constexpr int kLabelSheetFieldCount = 18;
// The longest name the name box takes, in CP932 bytes.
inline constexpr std::int32_t kMaxLabelNameBytes = 32;
// The characters a sheet name may not hold (typed or pasted); a comma would shift the line's fields.
inline constexpr char16_t kRefusedLabelNameCharacters[] = u",:;()'!#$%&=-+*/][{}<>.@\\";

// The label counts a sheet may hold.
inline constexpr std::int32_t kMaxLabelsAcross = 20;
inline constexpr std::int32_t kMaxLabelsDown = 40;

// Fields 2 to 18 of a sheet, in file order: the dialog's working values.
using LabelSheetValues = PaperWorkingValues;

// The listed name of a line: the bytes before the first comma, double quotes dropped, half-width
// blanks trimmed at both ends. Empty for a line that holds no sheet.
QString labelSheetName(QByteArrayView line);

// The values of a line, or nullopt when it has fewer than 18 fields, a value field is not a 32-bit
// decimal integer (blanks around it allowed), or a value lies outside what the dialog can show: paper
// code 3..12, orientation 1..2, unit 0..1, counts 1..20 and 1..40, a negative length, or a user-size
// index outside the `userSizeCount` sizes (-1 allowed except for the user-size codes 11 and 12).
// Fields after the 18th are ignored.
std::optional<LabelSheetValues> parseLabelSheetLine(QByteArrayView line, std::int32_t userSizeCount);

// The line of a new sheet: the name in CP932, then the 17 values in decimal, joined by commas.
// nullopt when the name has no exact CP932 form.
std::optional<QByteArray> formatLabelSheetLine(const QString& name, const LabelSheetValues& values);

// The dialog's texts of a sheet being applied, in the sheet's unit: inches as twips / 1440 through
// "##0.##", millimetres as tenths of a millimetre through "##0.#". The right and bottom margins are
// the paper less the print area and the left or top margin.
struct LabelSheetTexts {
    QString paperWidth, paperHeight;
    std::array<QString, 4> margins;  // left, top, right, bottom
    std::array<QString, 2> labelSize, labelGap;
    bool operator==(const LabelSheetTexts&) const = default;
};
LabelSheetTexts labelSheetTexts(const LabelSheetValues& values);

// Whether a character may stand in a sheet name: none of the refused characters, no control character.
bool isAllowedLabelNameCharacter(QChar c);

// The name box's key filter: the key, or 0 when it is refused (a refused character, or any key but
// Backspace once the name holds 32 CP932 bytes; a negative key is a double-byte character).
std::int16_t filterLabelNameKey(const QString& text, std::int16_t key);
// Pasted text as the name box takes it: refused and control characters dropped, then cut at a
// character boundary so that the whole name stays within 32 CP932 bytes.
QString filterPastedLabelName(const QString& text, const QString& pasted);
// The label size and gap texts' key filter: "-" refused, then the numeric filter with 6 characters.
bool acceptsLabelLengthKey(const QString& text, std::int16_t key);

struct LabelSheet {
    QByteArray line;  // exactly as read, or as built when registered
    QString name;
    bool operator==(const LabelSheet&) const = default;
};

// The sheets of a file's bytes, in file order. Lines end with CR LF, a lone CR or a lone LF; the last
// line needs no end. Blank lines and lines with an empty name hold no sheet.
std::vector<LabelSheet> splitLabelDefinitionFile(QByteArrayView bytes);
// The file's bytes: every line followed by CR LF.
QByteArray joinLabelDefinitionFile(const std::vector<LabelSheet>& sheets);

// The dialog's sheet table: read when the dialog loads, changed in memory by registering and
// deleting, written back by OK.
class LabelSheetTable {
public:
    enum class ReadResult { Read, NotSet, Missing, Unreadable };
    // Empties the table, then fills it from the file at `path`. An empty path warns with `title`
    // and leaves the table empty; a missing or unreadable file gives an empty table silently. A file
    // that exists but was not read whole is never overwritten by `write` (its sheets were not seen).
    ReadResult read(const QString& path, MessagesPort& messages, const QString& title = kFormInfoTitle);

    enum class WriteResult { Written, NotSet, Failed };
    // Writes the table to `path` through a temporary file in its folder that replaces it in one
    // step; on failure an error message is shown and the old file stays as it was.
    WriteResult write(const QString& path, MessagesPort& messages) const;

    // The trimmed name for a new sheet, or nullopt after a warning: empty, holding a refused
    // character, without an exact CP932 form, or equal (case-sensitively) to a listed name.
    std::optional<QString> checkNewName(const QString& typed, MessagesPort& messages) const;
    // Appends a sheet built from a checked name and checked values; marks the table changed.
    bool append(const QString& name, const LabelSheetValues& values);
    // Removes sheet `index`; nothing for an index outside the table. Marks the table changed.
    bool remove(int index);

    // The values of sheet `index` to apply, or nullopt after a warning when its line is not valid.
    std::optional<LabelSheetValues> valuesToApply(int index, std::int32_t userSizeCount, MessagesPort& messages,
                                                  const QString& title = kFormInfoTitle) const;

    const std::vector<LabelSheet>& sheets() const { return sheets_; }
    QStringList names() const;
    // Whether a sheet was registered or deleted since the last read.
    bool changed() const { return changed_; }

private:
    std::vector<LabelSheet> sheets_;
    bool changed_ = false;
    bool fileUnseen_ = false;  // the file exists but could not be read whole
};

}  // namespace rpt::designer
