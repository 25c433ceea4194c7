/*
 * Reads INI text into sections and lines, answers and changes values by section and key, and
 * writes untouched lines back byte for byte. The constructor keeps a line's raw bytes beside its
 * decoded key and value; a line it cannot read as an entry gets no key but is still written out.
 * entries_ maps a section and key to positions in sections_, so removal marks lines as dropped
 * instead of erasing them, which would shift those positions. Escaping and unescaping form pairs
 * for names and for values, and the two sides of a pair must change together.
 */
#include "designer/core/shell/ini_document.h"

#include <algorithm>
#include <cstring>

#include <QStringDecoder>

namespace rpt::designer {
namespace {

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Expects a character that passed isHex. Setting bit 0x20 folds capitals onto small letters, so
// 'B' (0x42) becomes 'b' (0x62) and gives 11.
int hexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }
// The carriage return counts as blank, so the lines of a CRLF text parse like the others while
// their raw bytes keep it.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

QByteArrayView trimmed(QByteArrayView t) {
    while (!t.isEmpty() && isBlank(t.front())) t = t.sliced(1);
    while (!t.isEmpty() && isBlank(t.back())) t.chop(1);
    return t;
}

// The line as UTF-8 text; nullopt when it holds a NUL or a byte sequence that is no UTF-8.
std::optional<QString> utf8Line(QByteArrayView line) {
    if (line.contains('\0')) return std::nullopt;
    // Stateless makes a sequence cut off at the end of the line an error instead of leaving it
    // waiting for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(line);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

// A section or key name: "\" stands for "/", %XX and %UXXXX for other characters.
QString unescapedName(const QString& text) {
    QString name;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Gives the number in the next digits characters, or -1 when the text ends too early or
        // one of them is no hex digit.
        const auto hexAt = [&](qsizetype from, int digits) -> int {
            if (from + digits > text.size()) return -1;
            int v = 0;
            for (int d = 0; d < digits; ++d) {
                const QChar h = text[from + d];
                if (h.unicode() > 0x7F || !isHex(static_cast<char>(h.unicode()))) return -1;
                v = v * 16 + hexValue(static_cast<char>(h.unicode()));
            }
            return v;
        };
        if (c == u'\\') {
            name += u'/';
        } else if (c == u'%' && i + 1 < text.size() && text[i + 1] == u'U' && hexAt(i + 2, 4) >= 0) {
            name += QChar(static_cast<char16_t>(hexAt(i + 2, 4)));
            // Skips the "U" and four digits; the loop's own step passes the "%".
            i += 5;
        } else if (c == u'%' && hexAt(i + 1, 2) >= 0) {
            name += QChar(static_cast<char16_t>(hexAt(i + 1, 2)));
            i += 2;
        } else {
            name += c;
        }
    }
    return name;
}

// Works on UTF-16 units: a space becomes "%20", U+00E9 "%E9" and U+3042 "%U3042". A backslash must
// become "%5C", because a bare one reads back as "/".
QByteArray escapedName(const QString& name) {
    QByteArray out;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u == u'/') {
            out += '\\';
        } else if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_' ||
                   u == u'-' || u == u'.') {
            out += static_cast<char>(u);
        } else if (u <= 0xFF) {
            out += '%' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
        } else {
            out += "%U" + QByteArray::number(u, 16).toUpper().rightJustified(4, '0');
        }
    }
    return out;
}

// The two tables run in parallel: the letter after a backslash and the character it stands for
// share an index, so an entry must be added to both at the same place.
constexpr char kEscapedFrom[] = "abfnrtv\"?'\\";
constexpr char kEscapedTo[] = "\a\b\f\n\r\t\v\"?'\\";

}  // namespace

QByteArray IniDocument::escapedValue(const QString& value) {
    QByteArray out;
    if (value.startsWith(u'@')) out += '@';  // a leading "@" would announce a typed value
    bool quote = false;
    bool hexMayFollow = false;  // a hex digit after "\xN" would join the escape
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u == u';' || u == u',' || u == u'=') quote = true;
        // The flag stays set after this branch, so a whole run of hex digits is escaped: U+0001
        // followed by "ab" gives "\x1\x61\x62". Written plainly, "\x1ab" would read back as one
        // character.
        if (hexMayFollow && u < 0x80 && isHex(static_cast<char>(u))) {
            out += "\\x" + QByteArray::number(u, 16);
            continue;
        }
        hexMayFollow = false;
        if (u == u'"' || u == u'\\') {
            out += '\\';
            // The test for zero is needed because strchr also finds the terminating NUL of the
            // table; a NUL character goes on to the hex branch and becomes "\x0".
            out += static_cast<char>(u);
        } else if (const char* e = u != 0 && u < 0x20 ? std::strchr(kEscapedTo, static_cast<char>(u)) : nullptr;
                   e && *e != '"' && *e != '?' && *e != '\'' && *e != '\\') {
            out += '\\';
            out += kEscapedFrom[e - kEscapedTo];
        } else if (u < 0x20 || u == 0x7F || c.isSurrogate()) {  // a surrogate has no UTF-8 of its own
            out += "\\x" + QByteArray::number(u, 16);
            hexMayFollow = true;
        } else {
            out += QString(c).toUtf8();
        }
    }
    // Without quotes, the trimming in unescapedValue would take the outer spaces away.
    if (quote || value.startsWith(u' ') || value.endsWith(u' ')) out = '"' + out + '"';
    return out;
}

// Gives nullopt for a value it cannot represent as plain text; the constructor then leaves the
// line without a key. Quotes are dropped wherever they stand, and blanks inside them survive
// because trimming happens before they are removed.
std::optional<QString> IniDocument::unescapedValue(QByteArrayView text) {
    text = trimmed(text);
    QString value;
    QByteArray pending;  // UTF-8 bytes not yet decoded
    const auto flush = [&]() -> bool {
        if (pending.isEmpty()) return true;
        const std::optional<QString> t = utf8Line(pending);
        pending.clear();
        if (!t) return false;
        value += *t;
        return true;
    };
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (c != '\\') {
            pending += c;
            continue;
        }
        if (++i >= text.size()) return std::nullopt;  // a continuation line: not ours to read
        // Bytes gathered so far must reach value before the escaped character does, or the two
        // would change places.
        if (!flush()) return std::nullopt;
        const char e = text[i];
        if (const char* from = std::strchr(kEscapedFrom, e); from && e != 0) {
            value += QChar(static_cast<char16_t>(kEscapedTo[from - kEscapedFrom]));
        } else if (e == 'x') {
            // Takes at most four hex digits, enough for one UTF-16 unit; a surrogate pair is
            // rebuilt from two escapes in a row.
            int v = 0, digits = 0;
            while (digits < 4 && i + 1 < text.size() && isHex(text[i + 1])) v = v * 16 + hexValue(text[++i]), ++digits;
            value += QChar(static_cast<char16_t>(v));
        } else if (e >= '0' && e <= '7') {
            // Takes at most three octal digits, the first being e itself: "\101" gives 1, 8, 65,
            // which is "A".
            int v = e - '0', digits = 1;
            while (digits < 3 && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7')
                v = v * 8 + (text[++i] - '0'), ++digits;
            value += QChar(static_cast<char16_t>(v));
        } else {
            pending += e;  // an escape QSettings does not know: the character itself
        }
    }
    if (quoted || !flush()) return std::nullopt;  // an unclosed quote would swallow later lines
    if (value.startsWith(u'@')) {
        if (!value.startsWith(QStringLiteral("@@"))) return std::nullopt;  // a typed value (@ByteArray ...)
        // Undoes the doubling done by escapedValue: "@@home" becomes "@home".
        value.remove(0, 1);
    }
    return value;
}

IniDocument::IniDocument(QByteArrayView text) {
    // The first section has no header and takes the lines that come before any header, so
    // sections_ is never empty and back() below is valid.
    sections_.push_back({kGeneralSection, {}, {}, false});
    if (text.isEmpty()) return;
    // The final line break ends the last line and does not start another. Without the chop, "a\n"
    // would give an extra empty line, and text() would write "a\n\n".
    if (text.endsWith('\n')) text.chop(1);
    for (qsizetype from = 0; from <= text.size();) {
        qsizetype end = text.indexOf('\n', from);
        if (end < 0) end = text.size();
        const QByteArrayView raw = text.sliced(from, end - from);
        from = end + 1;
        const std::optional<QString> line = utf8Line(raw);
        const QByteArrayView body = trimmed(raw);
        if (line && body.startsWith('[') && body.endsWith(']') && body.size() >= 2) {
            const QString name = unescapedName(QString::fromUtf8(body.sliced(1, body.size() - 2)).trimmed());
            // A repeated header opens a further section of the same name, which keeps the file's
            // order; entries_ brings their keys together by name.
            sections_.push_back({name, raw.toByteArray(), {}, false});
            continue;
        }
        Section& section = sections_.back();
        // The line is stored before it is understood, so that comments, blank lines and unreadable
        // entries are also written back.
        section.lines.push_back({raw.toByteArray(), {}, {}, false});
        const qsizetype equals = body.indexOf('=');
        if (!line || equals <= 0 || body.startsWith(';') || body.startsWith('#')) continue;
        const QString key = unescapedName(QString::fromUtf8(trimmed(body.first(equals))));
        const std::optional<QString> value = unescapedValue(body.sliced(equals + 1));
        if (key.isEmpty() || !value) continue;
        Line& entry = section.lines.back();
        entry.key = key;
        entry.value = *value;
        index(sections_.size() - 1, section.lines.size() - 1);
    }
}

// The line must already carry its key. Positions are appended, so the last one in the list is the
// latest duplicate.
void IniDocument::index(std::size_t section, std::size_t line) {
    entries_[{sections_[section].name, sections_[section].lines[line].key}].push_back({section, line});
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const {
    auto it = entries_.find({section, key});
    if (it == entries_.end() || it->second.empty()) return std::nullopt;
    // Of duplicate keys the last one counts, and setValue changes that same one.
    const auto [s, l] = it->second.back();
    return sections_[s].lines[l].value;
}

// The reference points into sections_ and holds only until the next section is added. The search
// runs backwards, so that a new key lands in the last section of that name.
IniDocument::Section& IniDocument::sectionForNewKey(const QString& name) {
    for (auto it = sections_.rbegin(); it != sections_.rend(); ++it)
        if (it->name == name) return *it;
    sections_.push_back({name, '[' + escapedName(name) + ']', {}, true});
    return sections_.back();
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value) {
    const QByteArray raw = escapedName(key) + '=' + escapedValue(value);
    auto it = entries_.find({section, key});
    if (it != entries_.end() && !it->second.empty()) {
        const auto [s, l] = it->second.back();
        Line& line = sections_[s].lines[l];
        // An equal value leaves the line alone and so keeps its original spacing and escapes; a
        // different one replaces the whole line.
        if (line.value != value) line = {raw, key, value, false};
        return;
    }
    Section& target = sectionForNewKey(section);
    target.lines.push_back({raw, key, value, false});
    // The section's index comes from its place in the vector's storage, so nothing may be added to
    // sections_ between the lookup and this line.
    index(static_cast<std::size_t>(&target - sections_.data()), target.lines.size() - 1);
}

void IniDocument::remove(const QString& section, const QString& key) {
    auto it = entries_.find({section, key});
    if (it == entries_.end()) return;
    // Drops all duplicates; if an earlier one stayed, it would come back as the value when the
    // written text is read again.
    for (const auto& [s, l] : it->second) sections_[s].lines[l].dropped = true;
    entries_.erase(it);
}

void IniDocument::removeSection(const QString& section) {
    // Entries are ordered by section and then key, and an empty key sorts first, so the walk
    // starts at the section's first entry and stops at the next name. Its header and lines without
    // a key stay in the text.
    for (auto it = entries_.lower_bound({section, QString()}); it != entries_.end() && it->first.first == section;) {
        for (const auto& [s, l] : it->second) sections_[s].lines[l].dropped = true;
        it = entries_.erase(it);
    }
}

// Follows the order of the text, and a key that occurs twice is listed twice.
std::vector<std::pair<QString, QString>> IniDocument::keys() const {
    std::vector<std::pair<QString, QString>> out;
    for (const Section& section : sections_)
        for (const Line& line : section.lines)
            if (!line.dropped && !line.key.isEmpty()) out.emplace_back(section.name, line.key);
    return out;
}

QByteArray IniDocument::text() const {
    QByteArray out;
    for (const Section& section : sections_) {
        if (section.added) {
            if (!out.isEmpty() && !out.endsWith("\n\n")) out += '\n';  // as QSettings parts its sections
        }
        if (!section.header.isEmpty()) out += section.header + '\n';
        for (const Line& line : section.lines)
            if (!line.dropped) out += line.raw + '\n';
    }
    return out;
}

}  // namespace rpt::designer
