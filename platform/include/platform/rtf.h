// The RTF converter: an optional library installed beside the engine that turns RTF text into
// UTF-16LE. It is loaded only by its full path in the install folder, never searched for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/export.h"

namespace rpt::platform {

inline constexpr const char* kRtfConverterFile = "librtfconv.so";
inline constexpr const char* kRtfConverterEntry = "RtfconvStringEx";
inline constexpr int kRtfCodePageUtf16 = 1200;
inline constexpr std::uint32_t kRtfOptionsSize = 48;
inline constexpr std::uint32_t kRtfOptionsFlags = 0x20000;

// The converter's entry: (RTF text, output, 0, code page, 48-byte options record, output size)
// -> a positive value on success.
using RtfConvertFunction = int (*)(const char* rtf, void* out, int reserved, int codePage, void* options, int outSize);

// Folder of librptplatform, which is installed beside the engine library; empty when the system
// cannot tell.
RPT_PLATFORM_API std::string installDirectory();

// Loads the converter library at an absolute path, converts `rtf` into `out` (UTF-16LE) and
// releases it. nullopt when the path is not absolute or the library or its entry cannot be loaded;
// else the converter's result.
RPT_PLATFORM_API std::optional<int> convertRtfWithConverterAt(const std::string& libraryPath, const char* rtf,
                                                               std::span<std::uint8_t> out);

// Loads the converter from the install folder, converts `rtf` into `out` (UTF-16LE) and releases
// it. nullopt when the library or its entry cannot be loaded; else the converter's result.
RPT_PLATFORM_API std::optional<int> convertRtfWithInstalledConverter(const char* rtf, std::span<std::uint8_t> out);

}  // namespace rpt::platform
