/*
 * Has the engine create one .fif file in a chosen folder for each selected font name, in list
 * order. Successes are collected as paths and failures as the names listed, and after a failure
 * the user decides whether the run goes on.
 */
#include "designer/core/tools/font_metrics_tool.h"

#include <QFileInfo>

#include "designer/core/engine/engine_api.h"

namespace rpt::designer {

// At most one leading mark is removed. The face given to the engine keeps its other characters,
// while the file name has "/" and NUL replaced: "*A/B" gives the face "A/B" and the file
// "A_B.fif".
MetricsTarget metricsTarget(const QString& listedName) {
    QString face = listedName;
    // "-" marks a face that is not TrueType, "*" one a parts file added: neither is part of the name.
    if (face.startsWith(u'-') || face.startsWith(u'*')) face.remove(0, 1);
    QString file = face;
    file.replace(u'/', u'_');
    file.replace(QChar(u'\0'), u'_');
    return {face, file + QStringLiteral(".fif")};
}

MetricsRunResult writeMetricsFiles(EngineApi& engine, const QString& folder, const QStringList& selectedFonts,
                                   const MetricsToolPorts& ports) {
    MetricsRunResult result;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        ports.inform(QStringLiteral("保存ディレクトリを選択して下さい。"));
        result.end = MetricsRunEnd::NoFolder;
        return result;
    }
    for (qsizetype i = 0; i < selectedFonts.size(); ++i) {
        const QString& listed = selectedFonts[i];
        const MetricsTarget target = metricsTarget(listed);
        const QString path = folder + u'/' + target.fileName;
        if (engine.makeFontInfoW(path, target.face) == 1) {
            result.written.push_back(path);
        } else {
            result.failed.push_back(listed);
            const QString question = QStringLiteral("ﾌｫﾝﾄ情報ﾌｧｲﾙ作成ｴﾗｰ！ : ") + listed + QStringLiteral(" : 続行しますか？");
            // Stopping keeps the files already made, and the result still lists them.
            if (!ports.askContinue(question)) {
                result.end = MetricsRunEnd::Stopped;
                return result;
            }
        }
        if (i + 1 < selectedFonts.size()) ports.processEvents();
    }
    return result;
}

}  // namespace rpt::designer
