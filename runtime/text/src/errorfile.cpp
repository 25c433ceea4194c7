// The error file and file opening by Shift-JIS names.
#include "text/errorfile.h"

#include "text/textcodes.h"

namespace rpt::text {

// Opens files by Shift-JIS names and writes error lines and output bytes to streams. A name that
// does not convert completely to UTF-8 gives null, as an empty one does. Error lines are converted
// as charCode asks and end in CR LF. A null stream sends error lines to standard error and output
// bytes to standard output, so writing goes on after a failed open. Closing sets the caller's
// pointers to null, which makes a second close harmless.
std::FILE* fopenutf8(const char* sjisName, const char* mode) {
    if (!sjisName || !*sjisName || !mode) return nullptr;
    std::string name = fileNameToUtf8(sjisName);
    if (name.empty()) return nullptr;
    return std::fopen(name.c_str(), mode);
}

void g_subOpenErrorFile(std::FILE*& errorFile, const std::string& sjisName) {
    errorFile = fopenutf8(sjisName.c_str(), "w+");
}

int g_subWriteError(std::FILE* errorFile, int charCode, std::string_view message) {
    std::string line;
    switch (charCode) {
        case kCharCodeEucJp: line = stoe(message); break;
        case kCharCodeUtf8: sjisToUtf8(message, line); break;  // partial on an invalid byte
        // Without a zero byte find gives npos, and substr then takes the whole message.
        default: line.assign(message.substr(0, message.find('\0'))); break;
    }
    line += "\r\n";
    // Not flushed: the lines reach the file at the latest when it is closed.
    std::fwrite(line.data(), 1, line.size(), errorFile ? errorFile : stderr);
    return 1;
}

int g_subCloseErrorFile(std::FILE*& errorFile, std::FILE*& postScriptOutput) {
    if (postScriptOutput) {
        std::fclose(postScriptOutput);
        postScriptOutput = nullptr;
    }
    if (!errorFile) return 0;
    int result = std::fclose(errorFile);
    errorFile = nullptr;
    return result;
}

int g_subCloseErrorFile(std::FILE*& errorFile) {
    std::FILE* noPostScript = nullptr;
    return g_subCloseErrorFile(errorFile, noPostScript);
}

int g_subWriteString(std::FILE* postScriptOutput, std::string_view text) {
    return g_subWriteData(postScriptOutput, text.data(), text.size());
}

int g_subWriteData(std::FILE* postScriptOutput, const void* bytes, std::size_t count) {
    if (bytes && count > 0) std::fwrite(bytes, count, 1, postScriptOutput ? postScriptOutput : stdout);
    return 1;
}

}  // namespace rpt::text
