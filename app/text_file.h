// The program's text files: open an existing file for reading, create a
// file for writing, end test, read a line, write a text, end a line, close.
// One module-level file variable serves reader and writer, so at most one
// equation file is open, and none between commands.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "line_reader.h"

namespace vektoria {

// A file fault that ends the command; what() is its text in UTF-8.
class FileFault : public std::exception {
  public:
    explicit FileFault(int error);
    const char* what() const noexcept override { return text_.c_str(); }

  private:
    std::string text_;
};

// The system calls the layer makes; tests replace them to inject faults.
struct FileCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*read)(int fd, void* buffer, size_t count);
    ssize_t (*write)(int fd, const void* buffer, size_t count);
    int (*close)(int fd);
    int (*fstat)(int fd, struct stat* info);
    int (*fsync)(int fd);
    int (*linkat)(int fromDir, const char* from, int toDir, const char* to, int flags);
    int (*unlink)(const char* path);
};
FileCalls& SystemFileCalls();

class TextFile : public LineSource {
  public:
    ~TextFile() override;

    // Opens an existing regular file for reading, without ever blocking.
    // False when it cannot be opened for whatever reason.
    bool OpenRead(const QString& name);
    // Starts a new file for `name`: false when the name exists already
    // (nothing is emptied).  Other failures are faults.  The text goes into
    // an unnamed file in the same folder (or a hidden temporary where the
    // file system has no unnamed files), which only Commit() puts under the
    // name, so that a fault never leaves a partial file there.
    bool CreateNew(const QString& name);
    // Flushes the new file to the disk and links it under its name if that
    // is still free; false when the name was taken meanwhile (the new file
    // is then discarded).  Faults when the disk reports an error.
    bool Commit();

    bool AtEnd() override;
    bool NextPiece(std::string_view& piece) override;
    void Write(std::string_view text);
    void WriteLineEnd();
    // Faults when the system reports an error on closing.
    void Close();
    // Closes without reporting, for a command that already ends in a fault;
    // a new file that was not committed is discarded.
    void CloseQuietly() noexcept;
    bool IsOpen() const { return fd_ >= 0; }

  private:
    // Forgets the open file and hands back its descriptor for closing.
    int Release() noexcept;

    // Removes a hidden temporary, if one was made.
    void DiscardTemporary() noexcept;

    int fd_ = -1;
    std::unique_ptr<LineReader> reader_;
    QByteArray target_;     // the name a new file goes under
    QByteArray temporary_;  // its hidden temporary name, if it has one
};

// The module-level file variable.
extern TextFile EquationFile;

// Closes EquationFile when a command leaves early through a fault.
class CloseOnFault {
  public:
    CloseOnFault() = default;
    CloseOnFault(const CloseOnFault&) = delete;
    CloseOnFault& operator=(const CloseOnFault&) = delete;
    ~CloseOnFault() { EquationFile.CloseQuietly(); }
};

}  // namespace vektoria
