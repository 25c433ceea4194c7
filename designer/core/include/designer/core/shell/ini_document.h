// The settings file as text: "[section]" headers and "key=value" lines in the escaping that
// QSettings' INI format uses (quoted values, backslash escapes, %XX and %UXXXX in names). A line
// that cannot be read (a NUL or a byte that is no UTF-8, an unclosed quote, a typed "@" value, no
// "=") costs only its own key: it is kept as it was and written back unchanged, like comments,
// blank lines and keys the designer does not know. Changed entries are written in place; new
// ones go to the end of their section.
#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace rpt::designer {

// Keys before the first header belong to this section, as in QSettings.
inline const QString kGeneralSection = QStringLiteral("General");

class IniDocument {
public:
    explicit IniDocument(QByteArrayView text = {});

    std::optional<QString> value(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    void remove(const QString& section, const QString& key);
    // Drops the section's readable entries; the lines it cannot read stay.
    void removeSection(const QString& section);
    // The (section, key) of every readable entry, in the file's order (later duplicates win).
    std::vector<std::pair<QString, QString>> keys() const;

    QByteArray text() const;

    // The value as the file holds it: escaped, and quoted where needed.
    static QByteArray escapedValue(const QString& value);
    // The value of a line's right-hand side; nullopt when it cannot be read.
    static std::optional<QString> unescapedValue(QByteArrayView text);

private:
    struct Line {
        QByteArray raw;  // as read or as rendered after a change
        QString key;     // empty for lines that are no readable entry
        QString value;
        bool dropped = false;
    };
    struct Section {
        QString name;      // kGeneralSection for the lines before the first header
        QByteArray header; // empty for the lines before the first header and for a new section
        std::vector<Line> lines;
        bool added = false;  // made for a new key: written after a blank line
    };
    using Where = std::pair<std::size_t, std::size_t>;  // section, line

    void index(std::size_t section, std::size_t line);
    Section& sectionForNewKey(const QString& name);

    std::vector<Section> sections_;
    std::map<std::pair<QString, QString>, std::vector<Where>> entries_;  // readable, in file order
};

}  // namespace rpt::designer
