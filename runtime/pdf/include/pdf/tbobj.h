// One indirect object of a PDF document, held as its raw bytes.
#pragma once

#include <string>

namespace rpt::pdf {

class CTbObj {
public:
    // Starts the object's text with its header line "n 0 obj".
    explicit CTbObj(int number);

    // Appends exactly `length` bytes (any values); nothing when length is 0 or less. Returns 0.
    int AddData(int length, const char* bytes);
    int AddData(int length, const unsigned char* bytes);
    // Appends "endobj" and the blank line after it. Returns 0.
    int EndObj();

    int number() const { return number_; }
    bool closed() const { return closed_; }
    const std::string& bytes() const { return bytes_; }
    int length() const { return static_cast<int>(bytes_.size()); }

private:
    std::string bytes_;
    int number_;
    bool closed_ = false;
};

}  // namespace rpt::pdf
