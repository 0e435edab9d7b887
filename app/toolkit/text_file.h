// The platform's text files: open an existing file for reading, read its
// bytes, create a file for writing, write a text, end a line, close.  The
// line rules of reading lie above this layer.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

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

class TextFile {
  public:
    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();

    // Opens an existing regular file for reading, without ever blocking.
    // False when it cannot be opened for whatever reason.
    [[nodiscard]] bool OpenRead(const QString& name);
    // Starts a new file for `name`: false when the name exists already
    // (nothing is emptied).  Other failures are faults.  The text goes into
    // an unnamed file in the same folder (or a hidden temporary where the
    // file system has no unnamed files), which only Commit() puts under the
    // name, so that a fault never leaves a partial file there.
    [[nodiscard]] bool CreateNew(const QString& name);
    // Flushes the new file to the disk and links it under its name if that
    // is still free; false when the name was taken meanwhile (the new file
    // is then discarded).  Faults when the disk reports an error.
    [[nodiscard]] bool Commit();

    // Reads up to `capacity` bytes of a file opened for reading; 0 at its
    // end.  Faults when the system reports an error.
    [[nodiscard]] size_t Read(char* buffer, size_t capacity);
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
    QByteArray target_;     // the name a new file goes under
    QByteArray temporary_;  // its hidden temporary name, if it has one
};

// Closes a file when a command leaves early through a fault.
class CloseOnFault {
  public:
    explicit CloseOnFault(TextFile& file) : file_(file) {}
    CloseOnFault(const CloseOnFault&) = delete;
    CloseOnFault& operator=(const CloseOnFault&) = delete;
    ~CloseOnFault() { file_.CloseQuietly(); }

  private:
    TextFile& file_;
};

}  // namespace vektoria
