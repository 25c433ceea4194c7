// File services of the engine: copies, sizes, attributes, and reads and writes at an offset.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/export.h"

namespace rpt::platform {

// Copies a file over the destination; false on any failure.
RPT_PLATFORM_API bool copyFile(const std::string& from, const std::string& to);
// Size of a regular file, nullopt when it does not exist or is not a regular file.
RPT_PLATFORM_API std::optional<std::uint64_t> fileSize(const std::string& path);
// Whether the file carries the read-only attribute (no write permission for its owner).
RPT_PLATFORM_API bool isReadOnly(const std::string& path);
// Gives the file normal attributes (owner may write); false on failure.
RPT_PLATFORM_API bool setNormalAttributes(const std::string& path);
// How a replacement of a file's contents ended.
enum class ReplaceResult { kReplaced, kReadOnly, kFailed };
// Puts the bytes of `source` in place of `destination` so that a failure leaves the destination
// byte for byte as it was: through a sibling file renamed over it that takes the destination's
// mode (and owner, where allowed), or, in a folder that takes no new file, over the existing
// file in place (its room reserved first, its old bytes put back on a failure). A symbolic link is
// followed: its target gets the bytes and the link stays. A destination without the owner's write
// permission (the read-only attribute) or that the user may not write gives kReadOnly. The bytes
// are written through writeAt.
RPT_PLATFORM_API ReplaceResult replaceFile(const std::string& source, const std::string& destination);
// Deletes a file; true when it is gone afterwards.
RPT_PLATFORM_API bool removeFile(const std::string& path);
// Reads exactly `length` bytes at `offset`; nullopt on a missing file or a short read.
RPT_PLATFORM_API std::optional<std::vector<std::uint8_t>> readAt(const std::string& path, std::uint64_t offset, std::size_t length);
// Writes through the services table (replaceable by tests), see Services::writeAt.
RPT_PLATFORM_API bool writeAt(const std::string& path, std::uint64_t offset, std::span<const std::uint8_t> bytes);
// The plain implementation behind Services::writeAt.
RPT_PLATFORM_API bool writeAtPosix(const std::string& path, std::uint64_t offset, std::span<const std::uint8_t> bytes);

}  // namespace rpt::platform
