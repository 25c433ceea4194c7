/*
 * Loads whole files, replaces files through a temporary one, and takes a stat-based fingerprint of
 * a file. The single-span writer wraps its bytes as a one-element part list and hands over to the
 * multi-part writer, which does all the writing. Failures come back in the return value.
 */
#include "base/fileio.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace rpt {

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path, std::size_t maxBytes) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f) return std::nullopt;
    if (std::fseek(f.get(), 0, SEEK_END) != 0) return std::nullopt;
    long size = std::ftell(f.get());
    // A negative size is ftell's failure and is turned away before the cast to unsigned.
    if (size < 0 || static_cast<unsigned long>(size) > maxBytes) return std::nullopt;
    std::rewind(f.get());
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // An empty file skips the read and gives an empty vector, not nullopt; a file that shrank
    // since it was measured reads short and fails.
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) return std::nullopt;
    return bytes;
}

bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::span<const std::uint8_t> parts[] = {bytes};
    return static_cast<bool>(writeFileAtomically(path, parts));
}

AtomicWrite writeFileAtomically(const std::string& path, std::span<const std::span<const std::uint8_t>> parts) {
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return {AtomicWrite::kNotCreated};
    AtomicWrite result;
    for (std::size_t i = 0; i < parts.size() && result; ++i) {
        // Flushed part by part, so that a full disk is reported at the part it cut short.
        const auto& part = parts[i];
        if ((!part.empty() && std::fwrite(part.data(), 1, part.size(), f) != part.size()) || std::fflush(f) != 0)
            result = {AtomicWrite::kPartShort, i};
    }
    // The file is closed even after a failed part, whose result is kept. A failing close is
    // charged to the last part: index 2 of three.
    if (std::fclose(f) != 0 && result) result = {AtomicWrite::kPartShort, parts.empty() ? 0 : parts.size() - 1};
    if (result && std::rename(tmp.c_str(), path.c_str()) != 0) result = {AtomicWrite::kNotReplaced};
    if (!result) std::remove(tmp.c_str());
    return result;
}

std::optional<FileIdentity> fileIdentity(const std::string& path) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileIdentity{st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_ino};
}

}  // namespace rpt
