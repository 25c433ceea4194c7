// The font-metrics file tool without its widgets: which face and file name a listed font gives,
// and the run that writes one metrics file per selected font into a folder through the engine.
#pragma once

#include <functional>

#include <QString>
#include <QStringList>

namespace rpt::designer {

class EngineApi;

// A font of the designer's font list as the tool uses it: the face the engine is asked for (the
// list's "-" or "*" marker dropped) and the file name, where a "/" or NUL of the face becomes "_"
// so that the file stays in the chosen folder.
struct MetricsTarget {
    QString face;
    QString fileName;
};
MetricsTarget metricsTarget(const QString& listedName);

// What the run needs of the dialog: a message, the Yes/No question after a failed font (true:
// go on), and one turn of the event loop between fonts.
struct MetricsToolPorts {
    std::function<void(const QString& message)> inform;
    std::function<bool(const QString& question)> askContinue;
    std::function<void()> processEvents;
};

enum class MetricsRunEnd { NoFolder, Finished, Stopped };

struct MetricsRunResult {
    MetricsRunEnd end = MetricsRunEnd::Finished;
    QStringList written;  // the paths written, in list order
    QStringList failed;   // the listed names whose file was not written
};

// Writes folder + "/" + file name for each selected font, in the given (list) order. The folder
// must be an existing folder, else the tool's message and nothing is written. A failed font asks
// whether to go on; No ends the run at that font.
MetricsRunResult writeMetricsFiles(EngineApi& engine, const QString& folder, const QStringList& selectedFonts,
                                   const MetricsToolPorts& ports);

// The caption of the tool, which also titles its message boxes.
inline const QString kMetricsToolCaption = QStringLiteral("フォント情報ファイルの作成");

}  // namespace rpt::designer
