/*
 * Keeps the designer's settings in an INI file, by default under the user's configuration folder.
 * The constructor loads the whole file into an IniDocument; reads and edits then work in memory,
 * and nothing reaches the disk until commit. A file above kMaxFileBytes is not parsed and also
 * blocks commit.
 */
#include "designer/ui/shell/ini_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "base/fileio.h"

namespace rpt::designer::ui {
namespace {

const QString kApplication = QStringLiteral("TamberReportRev20");

}  // namespace

QString configFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + kApplication;
}

QString defaultSettingsPath() { return configFolder() + QLatin1Char('/') + kApplication + QStringLiteral(".ini"); }

QString toolbarLayoutPath() { return configFolder() + QStringLiteral("/rptedcore.Atb"); }

QString installedToolbarLayoutPath(const QString& installDir) { return installDir + QStringLiteral("/rptedcore.Atb"); }

IniSettings::IniSettings(QString path) : path_(std::move(path)) { load(); }

void IniSettings::load() {
    document_ = IniDocument();
    tooLarge_ = false;
    QFile file(path_);
    // A missing file leaves an empty document, which commit can write out later.
    if (!file.open(QIODevice::ReadOnly)) return;
    if (file.size() > kMaxFileBytes) {
        tooLarge_ = true;
        return;
    }
    // One byte beyond the limit is asked for, so a file that grew after the size test is still
    // noticed.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes) {
        tooLarge_ = true;
        return;
    }
    document_ = IniDocument(bytes);
}

std::optional<QString> IniSettings::read(const QString& section, const QString& key) const {
    return document_.value(section, key);
}

void IniSettings::write(const QString& section, const QString& key, const QString& value) {
    document_.setValue(section, key, value);
}

void IniSettings::remove(const QString& section, const QString& key) { document_.remove(section, key); }

void IniSettings::removeSection(const QString& section) { document_.removeSection(section); }

// Writes the whole document, not just the edits, so entries another process has saved since the
// load are replaced. False also covers a folder that cannot be made.
bool IniSettings::commit() {
    if (tooLarge_) return false;  // not a file the designer wrote: left as it is
    const QFileInfo target(path_);
    if (!QDir().mkpath(target.absolutePath())) return false;
    const QByteArray bytes = document_.text();
    const QByteArray file = QFile::encodeName(path_);
    return rpt::writeFileAtomically(std::string(file.constData(), static_cast<std::size_t>(file.size())),
                                    {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                     static_cast<std::size_t>(bytes.size())});
}

}  // namespace rpt::designer::ui
