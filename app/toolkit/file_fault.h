// The faults of file operations and the German text each one shows.
#pragma once

#include <exception>
#include <string>

namespace vektoria {

// What a failing call was doing: finding or making a name (opening,
// creating, linking, renaming), or moving data (reading, writing, flushing,
// closing).  The same error number reads differently: a missing folder is
// "path not found" for a name, EINVAL a bad name there but an I/O fault in
// data.
enum class FileOp { Name, Data };

// A file fault that ends the command; what() is its text in UTF-8.
class FileFault : public std::exception {
  public:
    FileFault(int error, FileOp op);
    const char* what() const noexcept override { return text_.c_str(); }

  private:
    std::string text_;
};

}  // namespace vektoria
