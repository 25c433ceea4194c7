/*
 * Keeps an ini file's values in memory, in a map keyed by section and key, and supplies the
 * standard paths of the settings and toolbar layout files. The constructor loads the file;
 * reading, writing and removing then touch the map alone. Disk changes wait for commit(), which
 * rebuilds the whole file from the map and reports whether that worked.
 */
#include "designer/ui/ini_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>

#include "base/fileio.h"

namespace rpt::designer::ui {
namespace {

const QString kApplication = QStringLiteral("TamberReportRev20");
// QSettings keeps keys outside any section in its "General" group.
const QString kGeneral = QStringLiteral("General");

// Whether the bytes can be settings text at all: UTF-8 without NUL bytes.
bool plausibleText(const QByteArray& bytes) {
    if (bytes.contains('\0')) return false;
    // decode() is lazy: converting its result to a QString is what runs the decoder, so that
    // hasError() has something to report.
    QStringDecoder decoder(QStringDecoder::Utf8);
    (void)decoder.decode(bytes).operator QString();
    return !decoder.hasError();
}

}  // namespace

QString configFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + kApplication;
}

QString defaultSettingsPath() { return configFolder() + QLatin1Char('/') + kApplication + QStringLiteral(".ini"); }

QString toolbarLayoutPath() { return configFolder() + QStringLiteral("/rptedcore.Atb"); }

QString installedToolbarLayoutPath(const QString& installDir) { return installDir + QStringLiteral("/rptedcore.Atb"); }

IniSettings::IniSettings(QString path) : path_(std::move(path)) { load(); }

void IniSettings::load() {
    // Cleared before the early returns, so a missing or rejected file leaves an empty map and
    // read() then gives nullopt.
    values_.clear();
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes) return;
    // One byte past the limit is requested, so a file that grew after the size check is caught by
    // the next test instead of being cut short.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes || !plausibleText(bytes)) return;
    QSettings ini(path_, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) return;
    for (const QString& key : ini.childKeys()) values_[{kGeneral, key}] = ini.value(key).toString();
    for (const QString& group : ini.childGroups()) {
        ini.beginGroup(group);
        for (const QString& key : ini.childKeys()) values_[{group, key}] = ini.value(key).toString();
        ini.endGroup();
    }
}

std::optional<QString> IniSettings::read(const QString& section, const QString& key) const {
    auto it = values_.find({section, key});
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void IniSettings::write(const QString& section, const QString& key, const QString& value) {
    values_[{section, key}] = value;
}

void IniSettings::remove(const QString& section, const QString& key) { values_.erase({section, key}); }

void IniSettings::removeSection(const QString& section) {
    std::erase_if(values_, [&](const auto& entry) { return entry.first.first == section; });
}

bool IniSettings::commit() {
    // QSettings writes the text into a private folder; the bytes then replace the file in one rename.
    QTemporaryDir scratch;
    if (!scratch.isValid()) return false;
    const QString draft = scratch.filePath(QStringLiteral("draft.ini"));
    {
        QSettings ini(draft, QSettings::IniFormat);
        for (const auto& [where, value] : values_) {
            const auto& [section, key] = where;
            // A bare key lands in the [General] section on disk. Prefixing it with the section
            // name would make QSettings write a separate section, escaped as %General.
            ini.setValue(section == kGeneral ? key : section + QLatin1Char('/') + key, value);
        }
        ini.sync();
        if (ini.status() != QSettings::NoError) return false;
    }
    QByteArray bytes;
    if (QFile in(draft); in.open(QIODevice::ReadOnly)) bytes = in.readAll();
    // An empty map may rightly give an empty file. With values present, no bytes means the draft
    // could not be read back, and the target stays untouched.
    if (!values_.empty() && bytes.isEmpty()) return false;
    const QFileInfo target(path_);
    if (!QDir().mkpath(target.absolutePath())) return false;
    const QByteArray file = QFile::encodeName(path_);
    return rpt::writeFileAtomically(std::string(file.constData(), static_cast<std::size_t>(file.size())),
                                    {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                     static_cast<std::size_t>(bytes.size())});
}

}  // namespace rpt::designer::ui
