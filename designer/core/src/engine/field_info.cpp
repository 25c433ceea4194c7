/*
 * Splits tab-separated field texts into items, remembers the last field name per kind in the
 * shared DesignerState, and turns grid steps into pitches-per-inch text.
 */
#include "designer/core/engine/field_info.h"

#include <algorithm>

#include "designer/core/canvas/view_geometry.h"
#include "designer/core/common/ansi_text.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {
namespace {

constexpr qsizetype kNameSearchBytes = 40;
constexpr std::int32_t kKindDataField = 20, kKindSelectButton = 21;
constexpr std::int16_t kSelectButtonField = 2;

}  // namespace

// Items come in the fixed order of outputs and stop at the first NUL: "a\tb" fills name and format
// and leaves the rest as constructed. Whatever follows a fifth tab is dropped.
DataFieldItems ParseDataFieldInfo(QStringView text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0) text = text.first(nul);
    DataFieldItems items;
    QString* const outputs[] = {&items.name, &items.format, &items.calculation, &items.query, &items.keywordFlag};
    std::size_t item = 0;
    qsizetype start = 0;
    while (item < std::size(outputs)) {
        const qsizetype tab = text.indexOf(QLatin1Char('\t'), start);
        *outputs[item++] = text.mid(start, tab < 0 ? -1 : tab - start).toString();
        if (tab < 0) break;
        start = tab + 1;
    }
    return items;
}

FieldNameSplit SplitAtTab(std::int32_t length, QByteArrayView text) {
    const qsizetype end = std::clamp<qsizetype>(length, 0, text.size());
    // The tab is sought in the raw bytes, which works because a CP932 trail byte is never below
    // 0x40. A tab past the first 40 bytes counts as absent, and an empty result comes back.
    const qsizetype tab = text.first(std::min(end, kNameSearchBytes)).indexOf('\t');
    if (tab < 0) return {};
    return {fromCp932(text.first(tab)), fromCp932(text.sliced(tab + 1, end - tab - 1))};
}

void StoreLastFieldName(DesignerState& s, std::int32_t kind) {
    if (kind == kKindDataField && s.g_intFieldKind == kSelectButtonField) kind = kKindSelectButton;
    if (s.g_strFieldName.isEmpty() || kind < 0 || kind >= static_cast<std::int32_t>(s.g_strLastFieldNames.size()))
        return;
    s.g_strLastFieldNames[static_cast<std::size_t>(kind)] = s.g_strFieldName;
}

QString GetPitchText(std::int32_t step) {
    if (step <= kLastMetricGridStep || step > kGridSteps) return {};
    // Pitches are hundredths of a twip; an inch is 1440 twips.
    return QString::number(144000.0 / GetGridPitch(step), 'g', 6);
}

}  // namespace rpt::designer
