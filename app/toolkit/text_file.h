// The platform's text files: open an existing file for reading, read its
// bytes, create a file for writing, write a text, end a line, close.  The
// line rules of reading lie above this layer.
#pragma once

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/types.h>
#endif

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/toolkit/file_fault.h"

namespace vektoria {

// The system calls the layer makes; tests replace them to inject faults.
#ifdef _WIN32
// Windows: wide names, handles, and the error in GetLastError().  The
// types are windows.h's (HANDLE, DWORD, BOOL), spelt out so that its macros
// stay out of every file that saves or loads.
using NativeFile = void*;
struct FileCalls {
    using Dword = unsigned long;
    NativeFile (*create)(const wchar_t* name, Dword access, Dword share, Dword disposition,
                         Dword attributes);
    int (*read)(NativeFile file, void* buffer, Dword count, Dword* done);
    int (*write)(NativeFile file, const void* buffer, Dword count, Dword* done);
    int (*flush)(NativeFile file);
    int (*close)(NativeFile file);
    Dword (*fileType)(NativeFile file);
    Dword (*attributes)(const wchar_t* name);
    int (*move)(const wchar_t* from, const wchar_t* to, Dword flags);
    int (*remove)(const wchar_t* name);
};
#else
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
using NativeFile = int;
#endif
FileCalls& SystemFileCalls();

class TextFile {
  public:
    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();

    // Whether `name` can name a file at all.
    [[nodiscard]] static bool CanNameAFile(const QString& name);

    // Opens an existing regular file for reading, without ever blocking.
    // False when it cannot be opened for whatever reason.
    [[nodiscard]] bool OpenRead(const QString& name);
    // Starts a new file for `name`: false when the name exists already
    // (nothing is emptied).  Other failures are faults.  The text goes into
    // an unnamed file in the same folder (where the file system has them
    // and /proc can link them), else into a hidden temporary beside it,
    // which only Commit() puts under the name, so that a fault never leaves
    // a partial file there.  On Windows always into a temporary beside it.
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
    bool IsOpen() const { return fd_ != kNoFile; }

  private:
#ifdef _WIN32
    // INVALID_HANDLE_VALUE
    static inline NativeFile const kNoFile = reinterpret_cast<NativeFile>(~std::uintptr_t{0});
    // The temporary under the name, never over another file.
    [[nodiscard]] bool MoveUnderTheName();
    // A new temporary beside the target, opened for writing.
    [[nodiscard]] NativeFile CreateTemporary();
    void DiscardTemporary() noexcept;
    NativeFile Release() noexcept;

    NativeFile fd_ = kNoFile;
    Placed placed_ = Placed::Renamed;
    std::wstring target_;
    std::wstring temporary_;
#else
    static constexpr NativeFile kNoFile = -1;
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
#endif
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
