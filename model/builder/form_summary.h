// A readable summary of a form file: header, pages, fonts and objects.
#pragma once

#include <span>
#include <string>

#include "model/formfile.h"

namespace rpt::model {

// Reads the form with the designer's rules and describes it; on a refused file the text names the error.
std::string summarizeForm(std::span<const u8> file);

const char* kindName(int kind);

}  // namespace rpt::model
