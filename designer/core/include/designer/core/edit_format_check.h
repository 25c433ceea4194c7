// Whether a typed edit format is one the field setters can read: number pictures of "#", "0", ","
// and ".", text pictures of "&" or "@" (with "!" after "&"), or a string free of picture characters
// such as a date code. Carriage return and line feed may stand anywhere.
#pragma once

#include <QStringView>

namespace rpt::designer {

bool CheckEditFormat(QStringView format);

}  // namespace rpt::designer
