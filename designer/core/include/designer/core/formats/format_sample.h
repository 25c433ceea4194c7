// The sample test of a data field's edit format: a picture of number or text characters is kept
// valid by the key filter and passes at once; any other picture is a date and time picture, and it
// passes when the date formatter can lay the sample date out with it.
#pragma once

#include <optional>

#include <QDateTime>
#include <QString>
#include <QStringView>

namespace rpt::designer {

// The sample the edit formats are tried on: 2001/10/10 10:23:45.
QDateTime FormatSampleDateTime();

// Lays a date and time out by a picture. Codes (either case): YYYY or YY the year, M or MM the
// month, D or DD the day, E or EE the year of the Japanese era, G, GG and GGG the era's Latin
// initial, first character and full name, H or HH the hour, N or NN the minute, S or SS the second.
// Other characters are copied. nullopt for another ASCII letter, a code run of another length, or
// an era code for a date before the first era.
std::optional<QString> FormatDatePicture(QStringView picture, const QDateTime& when);

// True for a picture holding any of . , 0 # & @ ! CR LF, or one the date formatter accepts.
bool CheckFormatWithSample(QStringView format);

}  // namespace rpt::designer
