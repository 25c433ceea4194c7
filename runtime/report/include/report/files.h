// Files named by forms and callers: looked up in the job's folders, opened by their Shift-JIS
// names converted to UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/fileio.h"
#include "report/job.h"

namespace rpt::report {

// Joins the form folder (which 0) or the image folder (which 1) with the name's last part (after
// the last ':' or '\' that is not the second byte of a double-byte character). -2 for a name over
// 256 bytes, -1 when the image folder is asked for and none is set, else 0.
int getNewFileName(const RuntimeJob& job, int which, const std::string& sjisName, std::string& out);

// Reads a whole file named in Shift-JIS; nullopt when it cannot be read or is larger than maxBytes.
std::optional<std::vector<std::uint8_t>> readFileUtf8(const std::string& sjisName, std::size_t maxBytes);

// The identity of a file named in Shift-JIS; nullopt when it cannot be looked at.
std::optional<FileIdentity> fileIdentityOf(const std::string& sjisName);

// Declared here, defined with the form loader.
int loadForm(RuntimeJob& job, const char* fileName, int pageNumber, const char* pageKey, int zoom, int shiftX,
             int shiftY);

// tbDrawForm on a job, for the section calls.
int drawFormForSections(RuntimeJob& job, int mode);

}  // namespace rpt::report
