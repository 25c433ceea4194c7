// Whole-file reads and writes with a size bound, for readers of outside input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rpt {

// Reads a whole file; nullopt when it cannot be opened or read, or is larger than maxBytes.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path, std::size_t maxBytes);

// What tells one version of a file from the next: size, modification time and inode.
struct FileIdentity {
    long long size = 0, modified = 0, modifiedNs = 0;
    unsigned long long inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at path; nullopt when it cannot be looked at.
std::optional<FileIdentity> fileIdentity(const std::string& path);

// Writes the bytes to path through a temporary file in the same folder and renames it over the
// destination only when everything was written. False on any failure; the destination is then untouched.
bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// The same for a file written in parts, one after another, for writers that report which part
// failed. On failure the destination is untouched and no temporary file is left.
struct AtomicWrite {
    enum Step { kDone, kNotCreated, kPartShort, kNotReplaced } step = kDone;
    std::size_t part = 0;  // the part that came short (kPartShort)
    explicit operator bool() const { return step == kDone; }
};
AtomicWrite writeFileAtomically(const std::string& path, std::span<const std::span<const std::uint8_t>> parts);

}  // namespace rpt
