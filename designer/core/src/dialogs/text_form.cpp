/*
 * Formats the numeric settings of a text as captions with their unit, and snaps an angle to a
 * quarter turn.
 */
#include "designer/core/dialogs/text_form.h"

#include "designer/core/numbers.h"

namespace rpt::designer {

QString TextFormPointText(std::int32_t points) { return QString::number(points) + QStringLiteral("ﾎﾟｲﾝﾄ"); }
QString TextFormTenthsText(std::int32_t tenths) { return Format(tenths / 10.0, u"#0.0") + QStringLiteral("ﾐﾘ"); }
// The value is stored with an offset of 50 tenths: 50 shows as 0.0, 65 as 1.5 and 35 as -1.5.
QString TextFormLineDistanceText(std::int32_t value) { return TextFormTenthsText(value - 50); }
QString TextFormOutlineWidthText(std::int32_t hundredths) {
    return Format(hundredths / 100.0, u"0.00") + QStringLiteral("ﾐﾘ");
}
QString TextFormPercentText(std::int32_t percent) { return QString::number(percent) + QLatin1Char('%'); }
QString TextFormAngleText(std::int32_t degrees) { return QString::number(degrees) + QStringLiteral("ﾟ"); }
QString TextFormColumnsText(std::int32_t columns) { return QString::number(columns) + QStringLiteral("段"); }

// The limits lie halfway between quarter turns: 44 gives 0, 45 and 134 give 90, 135 gives 180, 225
// gives 270.
std::int32_t SnapFontAngle(std::int32_t value) {
    if (value <= 44) return 0;
    if (value <= 134) return 90;
    if (value <= 224) return 180;
    return 270;
}

}  // namespace rpt::designer
