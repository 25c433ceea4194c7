// The run's work files: the work folder, the base name, a dot and three digits ("$TBRTMP$.000").
// Each file is made empty and claimed at once; the run keeps an advisory lock on its own files so
// that another designer's clean-up of stale files leaves them alone.
#pragma once

#include <ctime>

#include <QString>

namespace rpt::designer {

// The default base name, also what a base name that is not a plain file name falls back to.
inline const QString kDefaultWorkFileBase = QStringLiteral("$TBRTMP$");

// A base name the options dialog would accept: 1 to 20 bytes, no "/", "\", "*", "?", NUL or
// control character, not "." or "..".
bool isValidWorkFileBase(const QString& base);

// Makes a new empty work file with the first free number and returns its path; "" when the folder
// is empty or missing, the base name is not valid, the drive is not ready, the file cannot be made,
// all 1000 numbers are taken or the path would be longer than 260 bytes.
QString MakeWorkFileName(const QString& workDirectory, const QString& baseName);

// Deletes the stale work files of the folder: ordinary files named base + "." + three digits whose
// modification date (yymmdd, a six-digit number) plus 2 is below today's, unless another process
// holds the lock of a running designer on them. Every failure is ignored.
void DeleteAllTmpFile(const QString& workDirectory, const QString& baseName, std::time_t now);

// The advisory lock a run keeps on one of its work files while it runs.
class WorkFileLock {
public:
    WorkFileLock() = default;
    explicit WorkFileLock(const QString& path);
    ~WorkFileLock();
    WorkFileLock(WorkFileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    WorkFileLock& operator=(WorkFileLock&& other) noexcept;
    WorkFileLock(const WorkFileLock&) = delete;
    WorkFileLock& operator=(const WorkFileLock&) = delete;
    bool held() const { return fd_ >= 0; }
    void release();

private:
    int fd_ = -1;
};

}  // namespace rpt::designer
