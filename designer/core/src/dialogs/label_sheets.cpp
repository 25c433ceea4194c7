/*
 * Reads, checks, edits and writes the label definition file, a CP932 text with one sheet per line:
 * a name followed by 17 integers. LabelSheetTable loads the lines with splitLabelDefinitionFile
 * and keeps each one as raw bytes beside its decoded name. The numbers are parsed only when a
 * sheet is applied, so a line with bad values stays listed and is written back unchanged. Adding
 * and removing work in memory and set a changed mark; the file is touched only by write, which
 * relies on what the last read found out about it.
 */
#include "designer/core/dialogs/label_sheets.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <span>

#include <QFile>
#include <QFileInfo>

#include "base/fileio.h"
#include "designer/core/common/ansi_text.h"
#include "designer/core/common/key_filters.h"
#include "designer/core/common/numbers.h"
#include "designer/core/common/units.h"
#include "designer/core/state/designer_settings.h"

namespace rpt::designer {

namespace {

// Comma, double quote, CR and LF are below 0x40, so none of them is ever the second byte of a
// CP932 double-byte character: the file can be cut into lines and fields byte by byte.
constexpr char kComma = ',';

// Strict on purpose of the format: an empty field, trailing text as in "12x" or a number beyond 32
// bits gives no value. "+5" is read as 5, while "+-5" is refused by the digit test.
std::optional<std::int32_t> parseIntegerField(QByteArrayView field) {
    const QByteArray trimmed = TrimAnsiBlanks(field);
    const char* first = trimmed.constData();
    const char* last = first + trimmed.size();
    if (first != last && *first == '+') {  // from_chars takes "-" but not "+"
        ++first;
        if (first == last || *first < '0' || *first > '9') return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last) return std::nullopt;
    return value;
}

bool within(std::int32_t value, std::int32_t low, std::int32_t high) { return value >= low && value <= high; }

bool isUserSizeCode(std::int32_t code) { return code == 11 || code == 12; }

// Checks every field except labelPrint, for which any integer passes. userSizeCount is the number
// of user sizes listed at present, so a sheet can become invalid when that list shrinks.
bool valuesFitTheDialog(const LabelSheetValues& v, std::int32_t userSizeCount) {
    if (!within(v.paperSize, 3, 12) || !within(v.paperOrient, 1, 2) || !within(v.unit, 0, 1)) return false;
    if (!within(v.labelNo[0], 1, kMaxLabelsAcross) || !within(v.labelNo[1], 1, kMaxLabelsDown)) return false;
    // A user size must name a listed one; a standard paper only carries the index along (it is used
    // with the user sizes alone), so any value the setting can hold will do.
    if (isUserSizeCode(v.paperSize) ? !within(v.userSizeIndex, 0, userSizeCount - 1)
                                    : !within(v.userSizeIndex, -1, kMaxUserPaperSizes - 1))
        return false;
    for (std::int32_t length : {v.paperWidth, v.paperHeight, v.drawWidth, v.drawHeight, v.drawMarginX, v.drawMarginY,
                                v.labelSize[0], v.labelSize[1], v.labelGap[0], v.labelGap[1]})
        if (length < 0) return false;
    return true;
}

}  // namespace

// Gives the path to read and the path to write. An explicit setting serves for both. Otherwise
// writing goes to the user's own copy, and reading uses the installed file until that copy exists.
// With neither folder known both paths are empty, which read and write report as not set.
LabelDefinitionFiles labelDefinitionFiles(const QString& setting, const QString& userFolder, const QString& installDir) {
    if (!setting.isEmpty()) return {setting, setting};
    const QString installed = installDir.isEmpty() ? QString() : installDir + QLatin1Char('/') + kInstalledLabelFileName;
    if (userFolder.isEmpty()) return {installed, installed};
    const QString own = userFolder + QLatin1Char('/') + kInstalledLabelFileName;
    return {QFileInfo::exists(own) || installed.isEmpty() ? own : installed, own};
}

QString labelSheetName(QByteArrayView line) {
    const qsizetype comma = line.indexOf(kComma);
    QByteArray name = (comma < 0 ? line : line.first(comma)).toByteArray();
    // Quotes go before the blanks are trimmed, so blanks just inside the quotes are removed as
    // well.
    name.replace("\"", "");
    return fromCp932(TrimAnsiBlanks(name));
}

// Walks from comma to comma. For "A,3,-1,..." start is 1 and next is 3, so the first field is the
// single byte "3". Anything after the 18th field is ignored.
std::optional<LabelSheetValues> parseLabelSheetLine(QByteArrayView line, std::int32_t userSizeCount) {
    std::array<std::int32_t, kLabelSheetFieldCount - 1> fields{};
    qsizetype start = line.indexOf(kComma);  // the name is passed over
    for (std::int32_t& field : fields) {
        if (start < 0) return std::nullopt;  // fewer than 18 fields
        const qsizetype next = line.indexOf(kComma, start + 1);
        const QByteArrayView text = line.sliced(start + 1, (next < 0 ? line.size() : next) - start - 1);
        const auto value = parseIntegerField(text);
        if (!value) return std::nullopt;
        field = *value;
        start = next;
    }
    LabelSheetValues v;
    std::size_t i = 0;
    // This is the field order of the file and has to match the list in formatLabelSheetLine.
    for (std::int32_t* target : {&v.paperSize, &v.userSizeIndex, &v.paperOrient, &v.unit, &v.paperWidth,
                                 &v.paperHeight, &v.drawWidth, &v.drawHeight, &v.drawMarginX, &v.drawMarginY,
                                 &v.labelSize[0], &v.labelSize[1], &v.labelGap[0], &v.labelGap[1], &v.labelNo[0],
                                 &v.labelNo[1], &v.labelPrint})
        *target = fields[i++];
    if (!valuesFitTheDialog(v, userSizeCount)) return std::nullopt;
    return v;
}

// Yields nothing when the name cannot be expressed in CP932. The name is written without quotes,
// so a comma in it would shift all later fields; checkNewName has to pass it first.
std::optional<QByteArray> formatLabelSheetLine(const QString& name, const LabelSheetValues& v) {
    auto line = toCp932Lossless(name);
    if (!line) return std::nullopt;
    for (std::int32_t value : {v.paperSize, v.userSizeIndex, v.paperOrient, v.unit, v.paperWidth, v.paperHeight,
                               v.drawWidth, v.drawHeight, v.drawMarginX, v.drawMarginY, v.labelSize[0], v.labelSize[1],
                               v.labelGap[0], v.labelGap[1], v.labelNo[0], v.labelNo[1], v.labelPrint}) {
        line->append(kComma);
        line->append(QByteArray::number(value));
    }
    return line;
}

LabelSheetTexts labelSheetTexts(const LabelSheetValues& v) {
    const auto text = [&v](std::int64_t twips) {
        const std::int32_t length = clampToInt32(twips);
        if (v.unit == kUnitInch) return Format(length / 1440.0, u"##0.##");
        return Format(TwipsToTenthMm(length) / 10.0, u"##0.#");
    };
    LabelSheetTexts texts;
    texts.paperWidth = text(v.paperWidth);
    texts.paperHeight = text(v.paperHeight);
    // The right and bottom margins are derived in 64 bits. In inches, a width of 12240 with a
    // print width of 10800 and a left margin of 720 leaves 720, shown as 0.5.
    texts.margins = {text(v.drawMarginX), text(v.drawMarginY),
                     text(std::int64_t{v.paperWidth} - v.drawWidth - v.drawMarginX),
                     text(std::int64_t{v.paperHeight} - v.drawHeight - v.drawMarginY)};
    texts.labelSize = {text(v.labelSize[0]), text(v.labelSize[1])};
    texts.labelGap = {text(v.labelGap[0]), text(v.labelGap[1])};
    return texts;
}

bool isAllowedLabelNameCharacter(QChar c) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    for (char16_t refused : kRefusedLabelNameCharacters)
        if (refused != 0 && c.unicode() == refused) return false;
    return true;
}

std::int16_t filterLabelNameKey(const QString& text, std::int16_t key) {
    // Key 8 is backspace and must get through. A result of 0 drops the key.
    if (key > 0 && key != 8 && !isAllowedLabelNameCharacter(QChar(static_cast<char16_t>(key)))) return 0;
    LimitKeyLength(text, kMaxLabelNameBytes, key);
    return key;
}

QString filterPastedLabelName(const QString& text, const QString& pasted) {
    QString kept;
    for (QChar c : pasted)
        if (isAllowedLabelNameCharacter(c)) kept += c;
    // Cut after filtering, so refused characters use up none of the room left. The limit counts
    // bytes, and a text already at the limit leaves room for nothing.
    return LeftAnsi(kept, std::max(0, kMaxLabelNameBytes - LenAnsi(text)));
}

bool acceptsLabelLengthKey(const QString& text, std::int16_t key) {
    // Minus is refused because valuesFitTheDialog rejects negative lengths.
    return key != '-' && IsNumericKey(text, key, 6);
}

// Accepts CR, LF or CR LF as a line end, and a last line without one. Lines without a name are
// dropped, so they are also missing from the next write.
std::vector<LabelSheet> splitLabelDefinitionFile(QByteArrayView bytes) {
    std::vector<LabelSheet> sheets;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
        const QByteArrayView line = bytes.sliced(start, end - start);
        QString name = labelSheetName(line);
        if (!name.isEmpty()) sheets.push_back({line.toByteArray(), std::move(name)});
        // Steps over the LF of a pair: in "A,1\r\nB,2" end moves from 3 to 4 and the next line
        // starts at 5.
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return sheets;
}

QByteArray joinLabelDefinitionFile(const std::vector<LabelSheet>& sheets) {
    QByteArray bytes;
    for (const LabelSheet& sheet : sheets) {
        bytes += sheet.line;
        bytes += "\r\n";
    }
    return bytes;
}

// Starts from an empty table whatever happens. A missing file is no error, as write can create it.
LabelSheetTable::ReadResult LabelSheetTable::read(const QString& path, MessagesPort& messages, const QString& title) {
    sheets_.clear();
    changed_ = false;
    fileUnseen_ = false;
    if (path.isEmpty()) {
        messages.show({kLabelFileNotSetMessage, title, MessageIcon::Exclamation, MessageButtons::Ok});
        return ReadResult::NotSet;
    }
    const auto bytes = readWholeFile(QFile::encodeName(path).toStdString(), kMaxLabelDefinitionFileBytes);
    if (!bytes) {
        if (!QFileInfo::exists(path)) return ReadResult::Missing;
        // The file exists but its sheets are unknown; this mark makes write refuse, since saving
        // would replace them with the list in memory.
        fileUnseen_ = true;
        return ReadResult::Unreadable;
    }
    sheets_ = splitLabelDefinitionFile(
        QByteArrayView(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size())));
    return ReadResult::Read;
}

LabelSheetTable::WriteResult LabelSheetTable::write(const QString& path, MessagesPort& messages) const {
    if (path.isEmpty()) {
        messages.show({kLabelFileNotSetMessage, kFormInfoTitle, MessageIcon::Exclamation, MessageButtons::Ok});
        return WriteResult::NotSet;
    }
    const QByteArray bytes = joinLabelDefinitionFile(sheets_);
    const auto span = std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
    // The mark is tested first, so an unread file is not touched.
    if (fileUnseen_ || !writeFileAtomically(QFile::encodeName(path).toStdString(), span)) {
        messages.show({kLabelFileWriteFailedMessage, kFormInfoTitle, MessageIcon::Critical, MessageButtons::Ok});
        return WriteResult::Failed;
    }
    return WriteResult::Written;
}

// Returns the trimmed name, which is the one to store. The length is counted in bytes, not
// characters, and the name must survive the conversion to CP932.
std::optional<QString> LabelSheetTable::checkNewName(const QString& typed, MessagesPort& messages) const {
    const QString name = TrimBlanks(typed);
    bool acceptable = !name.isEmpty() && LenAnsi(name) <= kMaxLabelNameBytes && toCp932Lossless(name).has_value();
    for (QChar c : name) acceptable = acceptable && isAllowedLabelNameCharacter(c);
    if (!acceptable) {
        messages.show({kLabelNameMissingMessage, kFormInfoTitle, MessageIcon::Exclamation, MessageButtons::Ok});
        return std::nullopt;
    }
    for (const LabelSheet& sheet : sheets_) {
        // An exact comparison, so names differing only in case count as different.
        if (sheet.name == name) {
            messages.show({kLabelNameDuplicateMessage, kFormInfoTitle, MessageIcon::Exclamation, MessageButtons::Ok});
            return std::nullopt;
        }
    }
    return name;
}

bool LabelSheetTable::append(const QString& name, const LabelSheetValues& values) {
    auto line = formatLabelSheetLine(name, values);
    // A name that cannot be encoded leaves the table and its changed mark as they were.
    if (!line) return false;
    sheets_.push_back({std::move(*line), name});
    changed_ = true;
    return true;
}

bool LabelSheetTable::remove(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= sheets_.size()) return false;
    sheets_.erase(sheets_.begin() + index);
    changed_ = true;
    return true;
}

std::optional<LabelSheetValues> LabelSheetTable::valuesToApply(int index, std::int32_t userSizeCount,
                                                               MessagesPort& messages,
                                                               const QString& title) const {
    // No selection, such as index -1, returns without a message; only a line that fails to parse
    // or check shows one.
    if (index < 0 || static_cast<std::size_t>(index) >= sheets_.size()) return std::nullopt;
    auto values = parseLabelSheetLine(sheets_[static_cast<std::size_t>(index)].line, userSizeCount);
    if (!values)
        messages.show({kLabelSheetInvalidMessage, title, MessageIcon::Exclamation, MessageButtons::Ok});
    return values;
}

QStringList LabelSheetTable::names() const {
    QStringList names;
    for (const LabelSheet& sheet : sheets_) names << sheet.name;
    return names;
}

}  // namespace rpt::designer
