#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/services.h"

namespace rpt::platform {

namespace fs = std::filesystem;

bool copyFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) return false;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    return !ec;
}

std::optional<std::uint64_t> fileSize(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const auto size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return size;
}

bool isReadOnly(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return false;
    return (st.st_mode & S_IWUSR) == 0;
}

bool setNormalAttributes(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return false;
    return ::chmod(path.c_str(), st.st_mode | S_IWUSR) == 0;
}

bool removeFile(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    return !fs::exists(path, ec);
}

std::optional<std::vector<std::uint8_t>> readAt(const std::string& path, std::uint64_t offset, std::size_t length) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::vector<std::uint8_t> bytes(length);
    std::size_t done = 0;
    bool ok = true;
    while (done < length) {
        const ssize_t n = ::pread(fd, bytes.data() + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return bytes;
}

bool writeAtPosix(const std::string& path, std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    std::size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // A full disk may only show at close on some file systems.
    if (::close(fd) != 0) ok = false;
    return ok;
}

bool writeAt(const std::string& path, std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    return services().writeAt(path, offset, bytes);
}

namespace {

// Where a chain of symbolic links ends (the path itself when it is no link).
std::string followLinks(const std::string& path) {
    std::error_code ec;
    fs::path p(path);
    for (int hops = 0; hops < 40 && fs::is_symlink(p, ec); ++hops) {
        const fs::path target = fs::read_symlink(p, ec);
        if (ec) break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return p.string();
}

// Cuts or extends the file to `size`; a failure leaves nothing more that could be done.
void setSize(const std::string& path, std::uint64_t size) {
    if (::truncate(path.c_str(), static_cast<off_t>(size)) != 0) return;
}

// Over the existing file, for a folder that takes no sibling: the room is reserved before a byte
// changes, and a failed write puts the old bytes back.
ReplaceResult overwriteInPlace(const std::string& target, std::uint64_t oldSize, std::span<const std::uint8_t> bytes) {
    const std::optional<std::vector<std::uint8_t>> old = readAt(target, 0, static_cast<std::size_t>(oldSize));
    if (!old) return ReplaceResult::kFailed;
    if (bytes.size() > oldSize) {
        const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return ReplaceResult::kFailed;
        const bool reserved = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size())) == 0;
        ::close(fd);
        if (!reserved) {
            setSize(target, oldSize);  // an emulated reservation may have grown the file
            return ReplaceResult::kFailed;
        }
    }
    if (!writeAt(target, 0, bytes) || ::truncate(target.c_str(), static_cast<off_t>(bytes.size())) != 0) {
        writeAt(target, 0, *old);
        setSize(target, oldSize);
        return ReplaceResult::kFailed;
    }
    return ReplaceResult::kReplaced;
}

}  // namespace

ReplaceResult replaceFile(const std::string& source, const std::string& destination) {
    if (destination.empty()) return ReplaceResult::kFailed;
    const std::optional<std::uint64_t> size = fileSize(source);
    if (!size) return ReplaceResult::kFailed;
    const std::optional<std::vector<std::uint8_t>> bytes = readAt(source, 0, static_cast<std::size_t>(*size));
    if (!bytes) return ReplaceResult::kFailed;

    const std::string target = followLinks(destination);
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return ReplaceResult::kFailed;
    if (exists && ((st.st_mode & S_IWUSR) == 0 || ::access(target.c_str(), W_OK) != 0)) return ReplaceResult::kReadOnly;

    // A new file gets the usual mode; a replaced one is made private until it has its own mode.
    const std::string sibling = target + ".saving";
    const mode_t created = exists ? S_IRUSR | S_IWUSR : 0666;
    int fd = ::open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, created);
    if (fd < 0 && errno == EEXIST && ::unlink(sibling.c_str()) == 0)  // left by an interrupted save
        fd = ::open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, created);
    if (fd < 0) {
        const bool noRoom = errno == ENOSPC || errno == EDQUOT;
        return exists && !noRoom ? overwriteInPlace(target, static_cast<std::uint64_t>(st.st_size), *bytes)
                                 : ReplaceResult::kFailed;
    }
    bool ok = true;
    if (exists) {
        // The owner only where allowed (a user may not give a file away); the mode always.
        const bool ownerKept = ::fchown(fd, st.st_uid, st.st_gid) == 0 || ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) == 0;
        (void)ownerKept;  // else the file stays the user's own, with the old file's mode
        ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    }
    ok = ::close(fd) == 0 && ok;
    if (!ok || !writeAt(sibling, 0, *bytes) || std::rename(sibling.c_str(), target.c_str()) != 0) {
        ::unlink(sibling.c_str());
        return ReplaceResult::kFailed;
    }
    return ReplaceResult::kReplaced;
}

}  // namespace rpt::platform
