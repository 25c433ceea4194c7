/*
 * Builds paths for form and image files and reads files named in Shift-JIS. getNewFileName keeps
 * the last part of a name and puts it under the chosen folder; the two read functions convert a
 * Shift-JIS name to UTF-8 just before use and give nullopt for an empty one.
 */
#include "report/files.h"

#include "base/fileio.h"
#include "text/textcodes.h"

namespace rpt::report {

int getNewFileName(const RuntimeJob& job, int which, const std::string& name, std::string& out) {
    if (name.size() > 256) return -2;
    const std::string& folder = which == 0 ? job.formFolder : job.imageFolder;
    if (which == 1 && folder.empty()) return -1;
    std::size_t cut = 0;  // start of the last part
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // The trail byte of a Shift-JIS character can be 0x5C, the value of a backslash, as in the
        // pair 0x95 0x5C. Without this skip the name would be cut inside that character.
        if (text::g_intfunIsDBCSLeadByte(c) && i + 1 < name.size()) {
            ++i;  // the trail byte never separates
            continue;
        }
        if (c == ':' || c == '\\') cut = i + 1;
    }
    out = folder + "/" + name.substr(cut);
    return 0;
}

std::optional<std::vector<std::uint8_t>> readFileUtf8(const std::string& sjisName, std::size_t maxBytes) {
    if (sjisName.empty()) return std::nullopt;
    return readWholeFile(text::fileNameToUtf8(sjisName), maxBytes);
}

std::optional<FileIdentity> fileIdentityOf(const std::string& sjisName) {
    if (sjisName.empty()) return std::nullopt;
    return fileIdentity(text::fileNameToUtf8(sjisName));
}

}  // namespace rpt::report
