// Whether a typed edit format is one the field setters can read: number pictures of "#", "0", ","
// and ".", text pictures of "&" or "@" (with "!" after "&"), or a string free of picture characters
// such as a date code. Carriage return and line feed may stand anywhere.
#pragma once

#include <QStringView>

namespace rpt::designer {

bool CheckEditFormat(QStringView format);

// Whether the format holds any of . , 0 # & @ ! CR LF: a picture of numbers or text rather than
// free text such as a date code.
bool HasPictureCharacters(QStringView format);

// Whether a format holds a TAB or NUL, either of which would split the info string that stores it.
bool BreaksInfoString(QStringView format);

}  // namespace rpt::designer
