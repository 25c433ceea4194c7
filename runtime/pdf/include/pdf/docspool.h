// Where a document's bytes go while it is written: a temporary file (beside the file the
// document will become, so that it can be renamed into place, or in the temporary folder), or
// memory when no file can be made. The writer appends finished objects as pages end, so a long
// report is not held in memory; reading the bytes back gives them in the order appended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace rpt::pdf {

class DocumentSpool {
public:
    DocumentSpool() = default;
    ~DocumentSpool();
    DocumentSpool(const DocumentSpool&) = delete;
    DocumentSpool& operator=(const DocumentSpool&) = delete;

    // Starts empty, discarding what was spooled. With a destination the bytes go to a new file
    // in the destination's folder; without one, to a nameless file in the temporary folder
    // ($TMPDIR or /tmp); in memory when neither can be created, or when `inMemory` is set.
    void open(const std::string& destination, bool inMemory = false);
    // Appends bytes; false when they could not be written (the spool is then failed).
    bool append(const void* bytes, std::size_t length);
    std::uint64_t size() const { return size_; }
    bool failed() const { return failed_; }
    bool inFile() const { return fd_ >= 0; }
    // Hands the spooled bytes over in pieces; false when a read or the sink fails.
    bool copyTo(const std::function<bool(const void*, std::size_t)>& sink);
    // Copies the spooled bytes into `out` (size() bytes); false when they cannot be read.
    bool readAll(unsigned char* out);
    // Makes `destination` hold the spooled bytes, replacing it atomically: the spool file is
    // renamed over it when it lies beside it, else the bytes go through a sibling temporary file.
    // A failure leaves the destination as it was and no temporary file behind.
    bool commit(const std::string& destination);
    // Forgets the bytes and removes the spool file.
    void discard();

private:
    bool flushBuffer();

    int fd_ = -1;
    std::string filePath_;        // the named spool file beside a destination, else empty
    std::string spoolDestination_;  // the destination the spool file was made for
    std::string memory_;          // the bytes when there is no file
    std::string buffer_;          // bytes not yet written to the file
    std::uint64_t size_ = 0;
    bool failed_ = false;
};

// Creates a new file beside `destination` with a name no other file has, open for reading and
// writing with the permissions a plain new file gets; its descriptor (or -1) and its name.
int createSiblingFile(const std::string& destination, std::string& name);

}  // namespace rpt::pdf
