/*
 * Writes and reads the parts file, a text of comma-separated numbers and quoted strings. A first
 * line with the magic number and the part count is followed by three strings for each part
 * (caption, line count, clip), then by the font count and one string of font information. The
 * writer and the parser must keep to the same order, as nothing in the file labels an item. The
 * parser checks each item before it keeps it and returns either the whole content or one error, so
 * a caller never gets half a file.
 */
#include "designer/core/parts/parts_file.h"

#include <optional>

#include <QFile>
#include <QSaveFile>

#include "designer/core/common/ansi_text.h"
#include "designer/core/parts/parts_scan.h"

namespace rpt::designer::parts {

namespace {

// Turns a"b into "a""b" and a line end, the form that ItemReader::string undoes. The four extra
// bytes reserved are the two outer quotes, CR and LF.
QByteArray quoted(QByteArrayView item) {
    QByteArray out;
    out.reserve(item.size() + 4);
    out += '"';
    for (const char c : item) {
        if (c == '"') out += '"';  // doubled, so the item does not end here
        out += c;
    }
    out += "\"\r\n";
    return out;
}

// Reads items off the file's bytes as the layout lays them down.
class ItemReader {
public:
    explicit ItemReader(QByteArrayView bytes) : b_(bytes) {}
    bool atEnd() const { return i_ >= b_.size(); }

    // A number item, ended by a comma or the end of its line (which are taken).
    std::optional<std::int32_t> number() {
        // With no bytes left the item is empty, and wordNumber turns that into no value. Text that
        // is no number is still passed over, so the reader moves on either way.
        const qsizetype from = i_;
        while (i_ < b_.size() && b_[i_] != ',' && b_[i_] != '\r' && b_[i_] != '\n') ++i_;
        const auto value = wordNumber(b_.sliced(from, i_ - from));
        if (i_ < b_.size() && b_[i_] == ',') ++i_;
        else skipLineEnd();
        return value;
    }

    // A string item: from its opening quote to the closing one ("" inside is one quote); then
    // reading goes on after the end of that line.
    enum class Str { Ok, End, Bad };
    // Line breaks and commas inside the quotes belong to the item; only a single quote ends it.
    // End means the bytes ran out, Bad that something other than a quote came first.
    Str string(QByteArray& out) {
        out.clear();
        while (i_ < b_.size() && b_[i_] == ' ') ++i_;
        if (i_ >= b_.size()) return Str::End;
        if (b_[i_] != '"') return Str::Bad;
        for (++i_; i_ < b_.size(); ++i_) {
            if (b_[i_] != '"') {
                out += b_[i_];
            } else if (i_ + 1 < b_.size() && b_[i_ + 1] == '"') {
                out += '"';
                ++i_;
            } else {
                // Whatever stands between the closing quote and the line feed is dropped, so the
                // next item starts on a fresh line.
                ++i_;
                while (i_ < b_.size() && b_[i_] != '\n') ++i_;
                if (i_ < b_.size()) ++i_;
                return Str::Ok;
            }
        }
        return Str::End;  // no closing quote: the file was cut
    }

private:
    void skipLineEnd() {
        if (i_ < b_.size() && b_[i_] == '\r') ++i_;
        if (i_ < b_.size() && b_[i_] == '\n') ++i_;
    }
    QByteArrayView b_;
    qsizetype i_ = 0;
};

// An empty line count is accepted, while text that is there must be a number of zero or more.
bool validLineCount(QByteArrayView text) {
    if (text.isEmpty()) return true;
    const auto n = wordNumber(text);
    return n && *n >= 0;
}

bool validPart(QByteArrayView clip) {
    if (clip.isEmpty()) return true;  // a slot with only a caption
    return GetClipboardParts(clip).has_value() && partFontsReadable(clip);
}

}  // namespace

QByteArray writePartsFile(const PartsTable& table, std::int32_t fontCount, QByteArrayView fontInfo) {
    // The count covers only the slots that the loop below writes. The parser reads exactly this
    // many groups of three, so the two must agree.
    QByteArray out = QByteArray::number(kPartsFileMagic) + ',' + QByteArray::number(table.nonEmptyCount()) + "\r\n";
    for (std::int32_t slot = 0; slot < table.g_lngPartsCount; ++slot) {
        if (table.isEmptySlot(slot)) continue;
        const auto i = static_cast<std::size_t>(slot);
        out += quoted(TrimAnsiBlanks(toCp932Lenient(table.g_strPartsCaption[i])));
        out += quoted(TrimAnsiBlanks(table.g_strPartsLineCount[i]));
        out += quoted(TrimAnsiBlanks(table.g_strPartsClip[i]));
    }
    out += QByteArray::number(fontCount) + "\r\n";
    // The font string ends with a NUL inside its quotes, which the parser cuts off again. Without
    // fonts an empty string is still written, because the parser expects one.
    out += fontCount > 0 ? quoted(TrimAnsiBlanks(fontInfo) + '\0') : quoted({});
    return out;
}

// Each font takes five fields, and each field ends with a comma, the last one too:
// "0,Face,-12,0,1," is valid for a count of 1. The second field is a name of limited length, the
// others are numbers within their ranges.
bool validFontInfo(QByteArrayView info, std::int32_t count) {
    qsizetype from = 0;
    for (std::int32_t font = 0; font < count; ++font) {
        for (int item = 0; item < 5; ++item) {
            const qsizetype comma = info.indexOf(',', from);
            if (comma < 0) return false;
            const auto field = info.sliced(from, comma - from);
            from = comma + 1;
            if (item == 1) {
                if (field.isEmpty() || field.size() > kMaxFaceBytes) return false;
                continue;
            }
            const auto n = wordNumber(field);
            const std::int32_t high = item == 0 ? kMaxFontCount - 1 : 255;
            if (!n || *n < (item == 2 ? -32768 : 0) || *n > (item == 2 ? 32767 : high)) return false;
        }
    }
    // Nothing may follow the last font; with a count of zero the string must therefore be empty.
    return from == info.size();
}

std::variant<PartsFileContent, PartsFileError> parsePartsFile(QByteArrayView bytes) {
    if (bytes.size() > kMaxPartsFileBytes) return PartsFileError::Unreadable;
    ItemReader in(bytes);
    const auto magic = in.number();
    const auto count = in.number();
    // A missing or unreadable magic number has no value and so differs from the constant as well.
    if (magic != kPartsFileMagic || !count) return PartsFileError::NotPartsFile;
    if (*count < 1) return PartsFileError::NoParts;
    PartsFileContent content;
    QByteArray caption, lines, clip;
    // The count is only a claim: the parts are collected as they are read, never sized from it.
    for (std::int32_t i = 0; i < *count; ++i) {
        for (QByteArray* item : {&caption, &lines, &clip}) {
            const auto r = in.string(*item);
            if (r == ItemReader::Str::End) return PartsFileError::Truncated;
            if (r == ItemReader::Str::Bad) return PartsFileError::BadItem;
        }
        if (!validLineCount(lines) || !validPart(clip)) return PartsFileError::BadPart;
        content.captions.push_back(fromCp932(caption));
        content.lineCounts.push_back(lines);
        content.clips.push_back(clip);
    }
    // Tells a file that stops after its parts from one whose font count is malformed, which
    // number() alone would report alike.
    if (in.atEnd()) return PartsFileError::Truncated;
    const auto fonts = in.number();
    if (!fonts || *fonts < 0 || *fonts > kMaxFontCount) return PartsFileError::BadItem;
    QByteArray info;
    const auto r = in.string(info);
    if (r == ItemReader::Str::End) return PartsFileError::Truncated;
    if (r == ItemReader::Str::Bad) return PartsFileError::BadItem;
    const qsizetype nul = info.indexOf('\0');
    if (nul >= 0) info.truncate(nul);
    if (!validFontInfo(info, *fonts)) return PartsFileError::BadFontInfo;
    content.fontCount = *fonts;
    content.fontInfo = info;
    return content;
}

std::variant<PartsFileContent, PartsFileError> readPartsFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return PartsFileError::Unreadable;
    if (file.size() > kMaxPartsFileBytes) return PartsFileError::Unreadable;
    // One byte more than the limit is asked for, so a file that grew after the size check is still
    // noticed. A failed read gives no bytes, which the parser reports as NotPartsFile.
    const QByteArray bytes = file.read(kMaxPartsFileBytes + 1);
    if (bytes.size() > kMaxPartsFileBytes) return PartsFileError::Unreadable;
    return parsePartsFile(bytes);
}

bool saveFileAtomically(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failure before
    // that leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace rpt::designer::parts
