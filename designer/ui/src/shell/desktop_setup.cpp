/*
 * Resolves the data folder relative to the program and installs the Japanese translation of Qt's
 * own texts.
 */
#include "designer/ui/shell/desktop_setup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace rpt::designer::ui {

QString installFolder(const QString& programFolder, const QString& dataFromProgram) {
    if (dataFromProgram.isEmpty()) return programFolder;
    const QString folder = QDir::cleanPath(programFolder + QLatin1Char('/') + dataFromProgram);
    // A folder that does not exist gives the program folder instead of an error.
    return QFileInfo(folder).isDir() ? folder : programFolder;
}

bool loadJapaneseQtTranslations(QCoreApplication& app) {
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    // Owned by the application, which keeps it installed for the whole run.
    auto* translator = new QTranslator(&app);
    if (!translator->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    // The default locale changes only after the translation has loaded, so a failed load leaves it
    // as it was.
    QLocale::setDefault(japanese);
    return true;
}

}  // namespace rpt::designer::ui
