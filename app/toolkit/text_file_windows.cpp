// Windows: the text files through the Win32 calls, with names in UTF-16.
// Save writes a temporary beside the target, flushes it to the disk and
// then moves it under its name with a move that never replaces a file.
#include <windows.h>
// bcrypt.h needs the types of windows.h.
#include <bcrypt.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <thread>
#include <type_traits>

#include "app/toolkit/save_leftovers.h"
#include "app/toolkit/text_file.h"

namespace vektoria {

namespace {

static_assert(std::is_same_v<FileCalls::Dword, DWORD> && std::is_same_v<NativeFile, HANDLE> &&
              std::is_same_v<int, BOOL>);

// The faults are told with the same texts as on other systems: the
// Windows error as the error number that means the same.
int ErrorNumber(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return ENOENT;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_DRIVE:
        case ERROR_DIRECTORY:
            return EINVAL;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_TOO_MANY_OPEN_FILES:
            return EMFILE;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        default:
            return EIO;
    }
}

[[noreturn]] void Fail(FileOp op, DWORD error = GetLastError()) {
    throw FileFault(ErrorNumber(error), op);
}

// The name as the system takes it, or nothing when it cannot name a file.
std::optional<std::wstring> SystemName(const QString& name) {
    if (!TextFile::CanNameAFile(name)) return std::nullopt;
    return name.toStdWString();
}

// The folder part of a name, with its separator ("" for none).
std::wstring FolderOf(const std::wstring& name) {
    const size_t cut = name.find_last_of(L"\\/:");
    return cut == std::wstring::npos ? std::wstring() : name.substr(0, cut + 1);
}

// A part of a temporary's name that no leftover of an earlier run holds.
std::wstring RandomPart() {
    std::array<unsigned char, 8> bytes{};
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, bytes.data(), bytes.size(),
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
        static unsigned counter = 0;
        const unsigned long long seed =
            GetCurrentProcessId() * 1000003ULL + GetTickCount64() + ++counter;
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<unsigned char>(seed >> (8 * i));
    }
    static constexpr wchar_t kHex[] = L"0123456789abcdef";
    std::wstring part;
    for (unsigned char b : bytes) {
        part += kHex[b >> 4];
        part += kHex[b & 15];
    }
    return part;
}

}  // namespace

FileCalls& SystemFileCalls() {
    static FileCalls calls{
        [](const wchar_t* name, DWORD access, DWORD share, DWORD disposition, DWORD attributes) {
            return CreateFileW(name, access, share, nullptr, disposition, attributes, nullptr);
        },
        [](HANDLE file, void* buffer, DWORD count, DWORD* done) {
            return ReadFile(file, buffer, count, done, nullptr);
        },
        [](HANDLE file, const void* buffer, DWORD count, DWORD* done) {
            return WriteFile(file, buffer, count, done, nullptr);
        },
        [](HANDLE file) { return FlushFileBuffers(file); },
        [](HANDLE file) { return CloseHandle(file); },
        [](HANDLE file) { return GetFileType(file); },
        [](const wchar_t* name) { return GetFileAttributesW(name); },
        [](const wchar_t* from, const wchar_t* to, DWORD flags) {
            return MoveFileExW(from, to, flags);
        },
        [](const wchar_t* name) { return DeleteFileW(name); }};
    return calls;
}

bool TextFile::OpenRead(const QString& name) {
    CloseQuietly();
    const auto path = SystemName(name);
    if (!path) return false;
    FileCalls& sys = SystemFileCalls();
    // Others may go on reading and writing it; a folder does not open this
    // way, and anything but a file on a disk (a console, a pipe, a port) is
    // refused.
    const HANDLE file = sys.create(path->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (file == INVALID_HANDLE_VALUE) return false;
    if (sys.fileType(file) != FILE_TYPE_DISK) {
        sys.close(file);
        return false;
    }
    fd_ = file;
    return true;
}

bool TextFile::CreateNew(const QString& name) {
    CloseQuietly();
    const auto path = SystemName(name);
    if (!path) throw FileFault(EINVAL, FileOp::Name);
    // Any existing name counts, also one that cannot be read: it is never
    // touched.  A name that appears meanwhile is caught by the move.
    if (SystemFileCalls().attributes(path->c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    if (const DWORD error = GetLastError(); error != ERROR_FILE_NOT_FOUND)
        Fail(FileOp::Name, error);
    target_ = *path;
    fd_ = CreateTemporary();
    return true;
}

NativeFile TextFile::CreateTemporary() {
    FileCalls& sys = SystemFileCalls();
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = FolderOf(target_) + L".vektoria-" + RandomPart() + L".tmp";
        ArmLeftover(kTemporary, temporary_);
        const HANDLE file = sys.create(temporary_.c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                       CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
        if (file != INVALID_HANDLE_VALUE) return file;
        const DWORD error = GetLastError();  // before the name is given up
        DisarmLeftover(kTemporary);
        temporary_.clear();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) Fail(FileOp::Name, error);
    }
    throw FileFault(EEXIST, FileOp::Name);
}

// The text reaches the disk first; then the move, written through, puts it
// under its name.  The move never replaces a file: a name taken meanwhile
// is refused, and the temporary goes.
bool TextFile::Commit() {
    FileCalls& sys = SystemFileCalls();
    if (!sys.flush(fd_)) {
        const DWORD error = GetLastError();
        CloseQuietly();
        Fail(FileOp::Data, error);
    }
    if (!sys.close(Release())) {
        const DWORD error = GetLastError();
        DiscardTemporary();
        Fail(FileOp::Data, error);
    }
    return MoveUnderTheName();
}

bool TextFile::MoveUnderTheName() {
    const bool moved =
        SystemFileCalls().move(temporary_.c_str(), target_.c_str(), MOVEFILE_WRITE_THROUGH);
    const DWORD error = GetLastError();
    if (!moved) {
        DiscardTemporary();
        target_.clear();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return false;
        Fail(FileOp::Name, error);
    }
    // The temporary is the file now: nothing is left to remove.
    DisarmLeftover(kTemporary);
    temporary_.clear();
    target_.clear();
    placed_ = Placed::Renamed;
    return true;
}

void TextFile::DiscardTemporary() noexcept {
    if (temporary_.empty()) return;
    // A virus scanner may hold the closed file open for a moment and refuse
    // to remove it meanwhile: a few tries over a tenth of a second.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (SystemFileCalls().remove(temporary_.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    DisarmLeftover(kTemporary);
    temporary_.clear();
}

size_t TextFile::Read(char* buffer, size_t capacity) {
    DWORD done = 0;
    const auto count = static_cast<DWORD>(std::min<size_t>(capacity, 1u << 30));
    if (!SystemFileCalls().read(fd_, buffer, count, &done)) Fail(FileOp::Data);
    return done;
}

void TextFile::Write(std::string_view text) {
    while (!text.empty()) {
        DWORD done = 0;
        const auto count = static_cast<DWORD>(std::min<size_t>(text.size(), 1u << 30));
        if (!SystemFileCalls().write(fd_, text.data(), count, &done)) Fail(FileOp::Data);
        // A write that takes nothing would be tried for ever.
        if (done == 0) throw FileFault(EIO, FileOp::Data);
        text.remove_prefix(done);
    }
}

NativeFile TextFile::Release() noexcept {
    const HANDLE file = fd_;
    fd_ = kNoFile;
    return file;
}

void TextFile::Close() {
    if (fd_ == kNoFile) return;
    if (!SystemFileCalls().close(Release())) Fail(FileOp::Data);
}

// The file is closed before its temporary name is removed: Windows removes
// an open file only once the last handle is closed.
void TextFile::CloseQuietly() noexcept {
    if (fd_ != kNoFile) SystemFileCalls().close(Release());
    DiscardTemporary();
    target_.clear();
}

}  // namespace vektoria
