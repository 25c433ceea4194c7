/*
 * Converts RTF by loading a converter library at run time, calling its entry function once and
 * unloading it again. The installed converter is looked for beside the binary that holds this
 * code, whatever the working directory. An empty result means no converter was called; otherwise
 * the number is the converter's own answer.
 */
#include "platform/rtf.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace rpt::platform {

std::string installDirectory() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&installDirectory), &info) == 0 || !info.dli_fname) return {};
    std::string path = info.dli_fname;
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    return path.substr(0, slash);
}

std::optional<int> convertRtfWithConverterAt(const std::string& libraryPath, const char* rtf,
                                             std::span<std::uint8_t> out) {
    if (libraryPath.empty() || libraryPath[0] != '/') return std::nullopt;  // never a search
    void* lib = ::dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) return std::nullopt;
    auto convert = reinterpret_cast<RtfConvertFunction>(::dlsym(lib, kRtfConverterEntry));
    if (!convert) {
        ::dlclose(lib);
        return std::nullopt;
    }
    std::array<std::uint8_t, kRtfOptionsSize> options{};
    // The options block begins with its own size, followed by the flags at offset 4; the rest
    // stays zero.
    std::memcpy(options.data(), &kRtfOptionsSize, 4);
    std::memcpy(options.data() + 4, &kRtfOptionsFlags, 4);
    // The converter takes an int, so a larger buffer is reported as the greatest int.
    const int size = static_cast<int>(std::min<std::size_t>(out.size(), std::numeric_limits<int>::max()));
    const int result = convert(rtf, out.data(), 0, kRtfCodePageUtf16, options.data(), size);
    ::dlclose(lib);
    return result;
}

std::optional<int> convertRtfWithInstalledConverter(const char* rtf, std::span<std::uint8_t> out) {
    const std::string dir = installDirectory();
    if (dir.empty()) return std::nullopt;
    return convertRtfWithConverterAt(dir + "/" + kRtfConverterFile, rtf, out);
}

}  // namespace rpt::platform
