#include "designer/core/shell/work_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <QFile>

namespace rpt::designer {
namespace {

constexpr int kMaxPathBytes = 260;
constexpr int kMaxBaseBytes = 20;

QString folderPrefix(const QString& dir) {
    return dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\')) ? dir : dir + QLatin1Char('/');
}

// The date of a time as the number yymmdd, in local time.
long yymmdd(std::time_t t) {
    std::tm tm{};
    if (!::localtime_r(&t, &tm)) return 0;
    return (tm.tm_year % 100) * 10000L + (tm.tm_mon + 1) * 100L + tm.tm_mday;
}

// base + "." + exactly three digits.
bool isWorkFileName(const QByteArray& name, const QByteArray& base) {
    if (name.size() != base.size() + 4 || !name.startsWith(base) || name[base.size()] != '.') return false;
    for (qsizetype i = base.size() + 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

}  // namespace

bool isValidWorkFileBase(const QString& base) {
    const QByteArray bytes = QFile::encodeName(base);
    if (bytes.isEmpty() || bytes.size() > kMaxBaseBytes || base == QLatin1String(".") || base == QLatin1String(".."))
        return false;
    if (QFile::decodeName(bytes) != base) return false;
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == '*' || c == '?')
            return false;
    return true;
}

QString MakeWorkFileName(const QString& workDirectory, const QString& baseName) {
    if (workDirectory.isEmpty() || !isValidWorkFileBase(baseName)) return QString();
    const QString prefix = folderPrefix(workDirectory) + baseName + QLatin1Char('.');
    if (QFile::encodeName(prefix).size() + 3 > kMaxPathBytes) return QString();
    struct stat folder {};
    if (::stat(QFile::encodeName(workDirectory).constData(), &folder) != 0) {
        // A missing folder fails every number alike.
        return QString();
    }
    if (!S_ISDIR(folder.st_mode)) return QString();
    for (int n = 0; n < 1000; ++n) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%03d", n);
        const QString candidate = prefix + QLatin1String(digits);
        const QByteArray path = QFile::encodeName(candidate);
        // Made exclusively: a number another designer claims at the same moment is simply taken.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return QString();  // drive not ready, or the file cannot be made
        }
        return ::close(fd) == 0 ? candidate : QString();
    }
    return QString();
}

void DeleteAllTmpFile(const QString& workDirectory, const QString& baseName, std::time_t now) {
    if (workDirectory.isEmpty() || !isValidWorkFileBase(baseName)) return;
    const int dirFd = ::open(QFile::encodeName(workDirectory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return;
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    const QByteArray base = QFile::encodeName(baseName);
    const long today = yymmdd(now);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!isWorkFileName(name, base)) continue;
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (yymmdd(st.st_mtime) + 2 >= today) continue;
        // A running designer holds its files locked: only a file whose lock can be taken goes.
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

WorkFileLock::WorkFileLock(const QString& path) {
    if (path.isEmpty()) return;
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) release();
}

WorkFileLock::~WorkFileLock() { release(); }

WorkFileLock& WorkFileLock::operator=(WorkFileLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void WorkFileLock::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace rpt::designer
