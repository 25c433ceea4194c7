// The program's place on a Linux desktop: the installation folder found from the program's own
// folder (so that a moved prefix still works), and Qt's own dialogs in Japanese.
#pragma once

#include <QString>

class QCoreApplication;

namespace rpt::designer::ui {

// The installation folder: `dataFromProgram` (the share folder of the program, relative to its bin
// folder) under the program's folder when that is a folder, else the program's folder itself.
QString installFolder(const QString& programFolder, const QString& dataFromProgram);

// Loads Qt's Japanese translations (qtbase_ja from Qt's translations folder) into the application
// and makes Japanese the default locale, so that the standard buttons, the file dialogs and their
// dates speak Japanese. False, changing nothing, when the translations are not installed.
bool loadJapaneseQtTranslations(QCoreApplication& app);

}  // namespace rpt::designer::ui
