// The settings backend: an INI file read line by line (a line it cannot read costs only its own
// key and is written back as it was), written as a whole through a temporary file that replaces
// the old one only when everything was written.
#pragma once

#include "designer/core/common/ports.h"
#include "designer/core/shell/ini_document.h"

namespace rpt::designer::ui {

// The designer's folder in the user's XDG config folder ("TamberReportRev20").
QString configFolder();
// "TamberReportRev20/TamberReportRev20.ini" in the user's XDG config folder.
QString defaultSettingsPath();
// The user's toolbar layout "rptedcore.Atb" in the same folder; the installation's copy (in the
// install folder) is the layout a user starts from.
QString toolbarLayoutPath();
QString installedToolbarLayoutPath(const QString& installDir);

class IniSettings final : public SettingsBackend {
public:
    // Larger files are not settings the designer wrote: they read as empty and are not replaced.
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

    explicit IniSettings(QString path);
    std::optional<QString> read(const QString& section, const QString& key) const override;
    void write(const QString& section, const QString& key, const QString& value) override;
    void remove(const QString& section, const QString& key) override;
    void removeSection(const QString& section) override;
    bool commit() override;
    const QString& path() const { return path_; }

private:
    void load();

    QString path_;
    IniDocument document_;
    bool tooLarge_ = false;
};

}  // namespace rpt::designer::ui
