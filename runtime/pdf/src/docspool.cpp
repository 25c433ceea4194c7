/*
 * Collects a document's bytes in a temporary file, or in memory when asked to or when no file can
 * be made, then copies them out or puts them in place at a destination. Appended bytes gather in a
 * buffer written in chunks, and reading or committing flushes it first. A spool made beside its
 * destination is committed by renaming, so others see the old file or the complete new one. A
 * failed write or allocation blocks further work until the spool is discarded.
 */
#include "pdf/docspool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace rpt::pdf {
namespace {

// Bytes gathered before one write to the spool file, and the piece size of reading it back.
constexpr std::size_t kChunk = 256 * 1024;

// write may take fewer bytes than asked, so the loop goes on from where it stopped.
bool writeAll(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

// End of file before length bytes counts as failure. pread leaves the descriptor's own position
// alone, so appending can go on after a read.
bool readAt(int fd, std::uint64_t offset, char* out, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::pread(fd, out, length, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        out += n;
        offset += static_cast<std::uint64_t>(n);
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

// report.pdf gives ., /report.pdf gives / and /out/report.pdf gives /out.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A nameless file in the temporary folder: removed from the folder at once, so nothing stays
// behind whatever happens to the process.
int createNamelessFile() {
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/rptpdf-XXXXXX";
    // mkostemp writes the chosen name into pattern, which unlink then needs.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(pattern.c_str());
    return fd;
}

// What stands at the destination: nothing, a regular file, or something else (a device, a pipe,
// a link), which is written into in place rather than replaced.
enum class Destination { kMissing, kRegular, kOther };

// lstat looks at a link itself, not its target. An error other than a missing entry counts as
// kOther, so no replacement by rename is tried.
Destination destinationKind(const std::string& path, struct stat& st) {
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? Destination::kMissing : Destination::kOther;
    return S_ISREG(st.st_mode) ? Destination::kRegular : Destination::kOther;
}

}  // namespace

// Uses the destination's own folder because rename cannot cross file systems. Process id and
// counter vary the name, O_EXCL refuses one already there, and only that clash is retried, up to
// 64 attempts. On failure name is empty.
int createSiblingFile(const std::string& destination, std::string& name) {
    static std::atomic<unsigned> counter{0};
    const std::string folder = folderOf(destination);
    for (int attempt = 0; attempt < 64; ++attempt) {
        char leaf[64];
        std::snprintf(leaf, sizeof leaf, "/.rptpdf-%ld-%u.tmp", static_cast<long>(::getpid()), counter++);
        name = folder + leaf;
        // 0666 so that the finished file gets the permissions the user's umask gives new files.
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    name.clear();
    return -1;
}

DocumentSpool::~DocumentSpool() { discard(); }

void DocumentSpool::open(const std::string& destination, bool inMemory) {
    discard();
    if (inMemory) return;
    struct stat st {};
    if (!destination.empty() && destinationKind(destination, st) != Destination::kOther) {
        fd_ = createSiblingFile(destination, filePath_);
        if (fd_ >= 0) spoolDestination_ = destination;
    }
    // If this fails as well, fd_ stays -1 and append gathers everything in memory_.
    if (fd_ < 0) fd_ = createNamelessFile();
}

bool DocumentSpool::append(const void* bytes, std::size_t length) {
    if (failed_) return false;
    try {
        std::string& target = fd_ >= 0 ? buffer_ : memory_;
        target.append(static_cast<const char*>(bytes), length);
    } catch (const std::bad_alloc&) {
        failed_ = true;
        return false;
    }
    size_ += length;
    if (buffer_.size() >= kChunk && !flushBuffer()) return false;
    return true;
}

bool DocumentSpool::flushBuffer() {
    if (failed_) return false;
    if (fd_ < 0 || buffer_.empty()) return true;
    if (!writeAll(fd_, buffer_.data(), buffer_.size())) {
        failed_ = true;
        return false;
    }
    buffer_.clear();
    return true;
}

bool DocumentSpool::copyTo(const std::function<bool(const void*, std::size_t)>& sink) {
    if (!flushBuffer()) return false;
    if (fd_ < 0) return memory_.empty() || sink(memory_.data(), memory_.size());
    std::vector<char> piece(kChunk);
    for (std::uint64_t at = 0; at < size_;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, size_ - at));
        if (!readAt(fd_, at, piece.data(), n) || !sink(piece.data(), n)) return false;
        at += n;
    }
    return true;
}

bool DocumentSpool::readAll(unsigned char* out) {
    if (!flushBuffer()) return false;
    if (fd_ < 0) {
        std::copy(memory_.begin(), memory_.end(), out);
        return true;
    }
    return readAt(fd_, 0, reinterpret_cast<char*>(out), static_cast<std::size_t>(size_));
}

// An empty destination or a failed flush returns with the spool kept; every later way out discards
// it, whether the commit worked or not.
bool DocumentSpool::commit(const std::string& destination) {
    if (destination.empty() || !flushBuffer()) return false;
    struct stat st {};
    const Destination kind = destinationKind(destination, st);
    auto writeTo = [this](int fd) {
        return copyTo([fd](const void* bytes, std::size_t n) { return writeAll(fd, static_cast<const char*>(bytes), n); });
    };
    bool ok = false;
    if (kind == Destination::kOther) {
        // A device, pipe or link is written into as it is: renaming would replace the node itself.
        const int fd = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        ok = fd >= 0 && writeTo(fd);
        if (fd >= 0) ok = ::close(fd) == 0 && ok;
    } else if (fd_ >= 0 && !filePath_.empty() && spoolDestination_ == destination) {
        // A replaced file keeps its permissions.
        ok = kind == Destination::kMissing || ::fchmod(fd_, st.st_mode & 07777) == 0;
        // The data must reach the disk before the rename, or a crash could leave the destination's
        // name on an incomplete file.
        ok = ok && ::fsync(fd_) == 0;
        ok = ::close(fd_) == 0 && ok;
        // Reset here, as filePath_ is below, so that discard neither closes the descriptor twice
        // nor unlinks the name again.
        fd_ = -1;
        if (ok) ok = std::rename(filePath_.c_str(), destination.c_str()) == 0;
        if (!ok) ::unlink(filePath_.c_str());
        filePath_.clear();
    } else {
        // No named spool file belongs to this destination, so the bytes are copied into a new
        // sibling first. The mask below keeps the mode bits without the file type: 0100644 & 07777
        // is 0644.
        std::string sibling;
        const int fd = createSiblingFile(destination, sibling);
        if (fd < 0) {
            discard();
            return false;
        }
        ok = kind == Destination::kMissing || ::fchmod(fd, st.st_mode & 07777) == 0;
        ok = ok && writeTo(fd) && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        if (ok) ok = std::rename(sibling.c_str(), destination.c_str()) == 0;
        if (!ok) ::unlink(sibling.c_str());
    }
    discard();
    return ok;
}

// Leaves an empty memory spool that append can use at once. Swapping with a fresh string releases
// the storage, which clear need not do.
void DocumentSpool::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!filePath_.empty()) ::unlink(filePath_.c_str());
    filePath_.clear();
    spoolDestination_.clear();
    std::string().swap(memory_);
    std::string().swap(buffer_);
    size_ = 0;
    failed_ = false;
}

}  // namespace rpt::pdf
