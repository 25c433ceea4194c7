// The job's error file, where problems that do not stop a job are written as lines, and the opening
// of files by Shift-JIS names.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace rpt::text {

// Opens a file by its Shift-JIS name, converted to UTF-8 with every ASCII byte unchanged. Null when
// the name is empty, does not convert completely, or the file does not open.
std::FILE* fopenutf8(const char* sjisName, const char* mode);

// Creates (or empties) the error file named in Shift-JIS and keeps its handle in errorFile; leaves
// it null when the name is empty or the file does not open, so that messages go to standard error.
void g_subOpenErrorFile(std::FILE*& errorFile, const std::string& sjisName);

// Writes a Shift-JIS message converted to the job's text code (0 Shift-JIS, 1 EUC-JP, 2 UTF-8; any
// other value as it is) and CR LF, to errorFile or to standard error when it is null. The message
// is written as far as it converts. Returns 1.
int g_subWriteError(std::FILE* errorFile, int charCode, std::string_view message);

// Closes the PostScript output when set, then the error file when set, forgetting each. Returns
// fclose's result for the error file, or 0 when there was none.
int g_subCloseErrorFile(std::FILE*& errorFile, std::FILE*& postScriptOutput);
int g_subCloseErrorFile(std::FILE*& errorFile);

// Writes text, or count bytes as one block, to the PostScript output, or to standard output when it
// is null. Return 1.
int g_subWriteString(std::FILE* postScriptOutput, std::string_view text);
int g_subWriteData(std::FILE* postScriptOutput, const void* bytes, std::size_t count);

}  // namespace rpt::text
