// The platform's text files: open an existing file for reading, read its
// bytes, create a file for writing, write a text, end a line, close.  The
// line rules of reading lie above this layer.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <optional>
#include <string_view>

#include "app/toolkit/file_fault.h"

namespace vektoria {

// The system calls the layer makes; tests replace them to inject faults.
struct FileCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*read)(int fd, void* buffer, size_t count);
    ssize_t (*pread)(int fd, void* buffer, size_t count, off_t offset);
    ssize_t (*write)(int fd, const void* buffer, size_t count);
    int (*close)(int fd);
    int (*fstat)(int fd, struct stat* info);
    int (*lstat)(const char* path, struct stat* info);
    int (*access)(const char* path, int mode);
    int (*fsync)(int fd);
    int (*linkat)(int fromDir, const char* from, int toDir, const char* to, int flags);
    int (*renameat2)(int fromDir, const char* from, int toDir, const char* to, unsigned flags);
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
    // an unnamed file in the same folder (where the file system has them
    // and /proc can link them), else into a hidden temporary beside it,
    // which only Commit() puts under the name, so that a fault never leaves
    // a partial file there.
    [[nodiscard]] bool CreateNew(const QString& name);
    // How Commit() put the last file under its name; read by the tests.
    enum class Placed { Linked, Renamed, Copied };
    // Flushes the new file to the disk and puts it under its name if that
    // is still free; false when the name was taken meanwhile (the new file
    // is then discarded).  Faults when the disk reports an error.  Where
    // the file system has neither hard links nor a rename that keeps an
    // existing name, the name itself is created and the text copied into
    // it; a fault then removes it again.
    [[nodiscard]] bool Commit();
    Placed LastPlaced() const { return placed_; }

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
    // Flushes the folder of a name just placed; faults (and removes the
    // name) when the disk reports an error.
    static void FlushFolder(const QByteArray& target);
    // What one way of putting the new file under its name came to.
    enum class Placing { Placed, NotOffered, NameTaken };
    [[nodiscard]] Placing LinkUnnamedFile();
    [[nodiscard]] Placing LinkTemporary();
    [[nodiscard]] Placing RenameKeepingNames();
    [[nodiscard]] Placing CopyUnderTheName();
    // A step failed with `error`: the name was taken meanwhile, or a fault.
    [[nodiscard]] Placing Refused(int error);
    void MoveToHiddenTemporary();
    // A new hidden temporary in `folder`, opened for reading and writing.
    [[nodiscard]] int OpenHiddenTemporary(const QByteArray& folder);
    static void CopyText(int from, int to);

    int fd_ = -1;
    Placed placed_ = Placed::Linked;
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
