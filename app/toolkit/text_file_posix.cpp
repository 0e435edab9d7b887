#include <fcntl.h>
#include <linux/fs.h>
#include <sys/random.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "app/toolkit/save_leftovers.h"
#include "app/toolkit/text_file.h"

namespace vektoria {

namespace {

// The name as the system takes it, or nothing when it cannot name a file.
std::optional<QByteArray> SystemName(const QString& name) {
    if (!TextFile::CanNameAFile(name)) return std::nullopt;
    return QFile::encodeName(name);
}

int Renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    return static_cast<int>(::syscall(SYS_renameat2, fromDir, from, toDir, to, flags));
}

// A part of a temporary's name that no leftover of an earlier run holds.
QByteArray RandomPart() {
    std::array<unsigned char, 8> bytes{};
    if (::getrandom(bytes.data(), bytes.size(), GRND_NONBLOCK) !=
        static_cast<ssize_t>(bytes.size())) {
        static unsigned counter = 0;
        const auto seed = static_cast<unsigned long long>(::getpid()) * 1000003ULL +
                          static_cast<unsigned long long>(::time(nullptr)) + ++counter;
        std::memcpy(bytes.data(), &seed, bytes.size());
    }
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), bytes.size()).toHex();
}

}  // namespace

FileCalls& SystemFileCalls() {
    static FileCalls calls{
        [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        ::read,
        ::pread,
        ::write,
        ::close,
        ::fstat,
        ::lstat,
        ::access,
        ::fsync,
        ::linkat,
        Renameat2,
        ::unlink};
    return calls;
}

bool TextFile::OpenRead(const QString& name) {
    CloseQuietly();
    const auto path = SystemName(name);
    if (!path) return false;
    FileCalls& sys = SystemFileCalls();
    // Non-blocking, so that a FIFO without a writer cannot freeze the window;
    // anything but a regular file is refused.
    const int fd = sys.open(path->constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0) return false;
    struct stat info {};
    if (sys.fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        sys.close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

namespace {

// The folder part of a path, as the system takes it.
QByteArray FolderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return QByteArrayLiteral(".");
    if (slash == 0) return QByteArrayLiteral("/");
    return path.left(slash);
}

// Whether the file system lacks unnamed files (O_TMPFILE).
bool NoUnnamedFiles(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// Whether a link failed because the file system has no hard links.
bool NoHardLinks(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EXDEV ||
           error == EMLINK;
}

// Whether a rename that keeps an existing name is not offered.
bool NoKeepingRename(int error) { return error == EINVAL || error == ENOSYS; }

// Whether linking through /proc failed for want of /proc or of links,
// rather than for a fault of the disk.
bool LinkPathUnusable(int error) {
    return error == ENOENT || error == EACCES || error == EINVAL || NoHardLinks(error);
}

// Whether fsync on a folder is not offered here, rather than failed.
bool FolderFlushNotOffered(int error) {
    return error == EINVAL || error == EROFS || error == ENOSYS || error == EBADF ||
           error == EOPNOTSUPP;
}

// An unnamed file is only of use where it can be linked through /proc.
bool UnnamedFilesLinkable() { return SystemFileCalls().access("/proc/self/fd", X_OK) == 0; }

constexpr int kNewFileFlags = O_RDWR | O_NOCTTY | O_CLOEXEC;

// All of `text` to `fd`, however many writes it takes.
void WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = SystemFileCalls().write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileFault(errno, FileOp::Data);
        }
        // A write that takes nothing would be tried for ever.
        if (n == 0) throw FileFault(EIO, FileOp::Data);
        text.remove_prefix(static_cast<size_t>(n));
    }
}

}  // namespace

bool TextFile::CreateNew(const QString& name) {
    CloseQuietly();
    const auto path = SystemName(name);
    if (!path) throw FileFault(EINVAL, FileOp::Name);
    FileCalls& sys = SystemFileCalls();
    // Any existing name counts, also one that cannot be read: it is never
    // touched.  A name that appears meanwhile is caught when linking.
    struct stat info {};
    if (sys.lstat(path->constData(), &info) == 0) return false;
    if (errno != ENOENT) throw FileFault(errno, FileOp::Name);

    const QByteArray folder = FolderOf(*path);
    int fd = -1;
    if (UnnamedFilesLinkable()) {
        fd = sys.open(folder.constData(), O_TMPFILE | kNewFileFlags, 0666);
        if (fd < 0 && !NoUnnamedFiles(errno)) throw FileFault(errno, FileOp::Name);
    }
    // Else a hidden temporary beside the target, under a name no one holds.
    if (fd < 0) fd = OpenHiddenTemporary(folder);
    fd_ = fd;
    target_ = *path;
    return true;
}

// The ways of putting the new file under its name, tried in turn until
// one is offered here.  None of them replaces an existing name, which is
// also why QSaveFile does not serve: it replaces the file it saves.
bool TextFile::Commit() {
    if (SystemFileCalls().fsync(fd_) != 0) throw FileFault(errno, FileOp::Data);
    const QByteArray target = target_;  // a step that places the file lets go of it
    for (const auto step : {&TextFile::LinkUnnamedFile, &TextFile::LinkTemporary,
                            &TextFile::RenameKeepingNames, &TextFile::CopyUnderTheName}) {
        switch ((this->*step)()) {
            case Placing::NotOffered:
                continue;
            case Placing::NameTaken:
                return false;
            case Placing::Placed:
                FlushFolder(target);
                return true;
        }
    }
    // The copy is offered everywhere: it is never passed over.
    throw FileFault(ENOTSUP, FileOp::Name);
}

// An unnamed file gets its name through /proc.  Where that cannot be
// done after all, its text moves to a hidden temporary for the next steps.
TextFile::Placing TextFile::LinkUnnamedFile() {
    if (!temporary_.isEmpty()) return Placing::NotOffered;
    FileCalls& sys = SystemFileCalls();
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
    const int linked =
        sys.linkat(AT_FDCWD, self.constData(), AT_FDCWD, target_.constData(), AT_SYMLINK_FOLLOW);
    const int error = errno;
    if (linked == 0) {
        placed_ = Placed::Linked;
        sys.close(Release());
        return Placing::Placed;
    }
    if (!LinkPathUnusable(error)) return Refused(error);
    MoveToHiddenTemporary();
    return Placing::NotOffered;
}

// A second name for the hidden temporary, which then goes.
TextFile::Placing TextFile::LinkTemporary() {
    const int linked = SystemFileCalls().linkat(AT_FDCWD, temporary_.constData(), AT_FDCWD,
                                                target_.constData(), 0);
    const int error = errno;
    if (linked != 0) return NoHardLinks(error) ? Placing::NotOffered : Refused(error);
    placed_ = Placed::Linked;
    CloseQuietly();  // the file stays under its name; the temporary beside it goes
    return Placing::Placed;
}

// Without hard links: a rename that keeps an existing name.
TextFile::Placing TextFile::RenameKeepingNames() {
    const int renamed = SystemFileCalls().renameat2(AT_FDCWD, temporary_.constData(), AT_FDCWD,
                                                    target_.constData(), RENAME_NOREPLACE);
    const int error = errno;
    if (renamed != 0) return NoKeepingRename(error) ? Placing::NotOffered : Refused(error);
    // The temporary is the file now: nothing is left to remove.
    DisarmLeftover(kTemporary);
    temporary_.clear();
    placed_ = Placed::Renamed;
    CloseQuietly();
    return Placing::Placed;
}

// The folder's entry for the new name reaches the disk as well, so that a
// power cut right after the Save keeps the name, not only the text.  A
// file system that offers no flush of a folder (or a folder that cannot be
// opened for reading) has done what it can; a disk that reports an error
// may lose the name, so the file is taken away again and the fault shown.
void TextFile::FlushFolder(const QByteArray& target) {
    FileCalls& sys = SystemFileCalls();
    const int folder =
        sys.open(FolderOf(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (folder < 0) return;
    const int flushed = sys.fsync(folder);
    const int error = errno;
    sys.close(folder);
    if (flushed == 0 || FolderFlushNotOffered(error)) return;
    sys.unlink(target.constData());
    throw FileFault(error, FileOp::Data);
}

// Neither link() nor the rename ever replaces an existing name: EEXIST
// means the name was taken meanwhile.
TextFile::Placing TextFile::Refused(int error) {
    CloseQuietly();
    if (error == EEXIST) return Placing::NameTaken;
    throw FileFault(error, FileOp::Name);
}

void TextFile::MoveToHiddenTemporary() {
    const int unnamed = fd_;
    fd_ = -1;
    try {
        fd_ = OpenHiddenTemporary(FolderOf(target_));
        CopyText(unnamed, fd_);
        if (SystemFileCalls().fsync(fd_) != 0) throw FileFault(errno, FileOp::Data);
    } catch (...) {
        SystemFileCalls().close(unnamed);
        CloseQuietly();
        throw;
    }
    SystemFileCalls().close(unnamed);
}

int TextFile::OpenHiddenTemporary(const QByteArray& folder) {
    FileCalls& sys = SystemFileCalls();
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = folder + "/.vektoria-" + RandomPart() + ".tmp";
        ArmLeftover(kTemporary, temporary_);
        const int fd = sys.open(temporary_.constData(), O_CREAT | O_EXCL | kNewFileFlags, 0666);
        if (fd >= 0) return fd;
        const int error = errno;  // before the name is given up
        DisarmLeftover(kTemporary);
        temporary_.clear();
        if (error != EEXIST) throw FileFault(error, FileOp::Name);
    }
    throw FileFault(EEXIST, FileOp::Name);
}

// The text written so far, from the start of `from` to the end of `to`.
void TextFile::CopyText(int from, int to) {
    FileCalls& sys = SystemFileCalls();
    std::array<char, size_t{64} << 10> buffer{};
    off_t offset = 0;
    for (;;) {
        const ssize_t n = sys.pread(from, buffer.data(), buffer.size(), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw FileFault(errno, FileOp::Data);
        if (n == 0) return;
        offset += n;
        WriteAll(to, std::string_view(buffer.data(), static_cast<size_t>(n)));
    }
}

// Where neither links nor a keeping rename are offered: the name itself is
// created, the text copied into it from the temporary and flushed; any
// fault removes the name again, so no partial file stays.
TextFile::Placing TextFile::CopyUnderTheName() {
    FileCalls& sys = SystemFileCalls();
    const int out =
        sys.open(target_.constData(), O_CREAT | O_EXCL | O_WRONLY | O_NOCTTY | O_CLOEXEC, 0666);
    if (out < 0) return Refused(errno);
    ArmLeftover(kCopy, target_);
    bool open = true;
    // Read through a descriptor of its own: some FUSE file systems (fusefat)
    // hand zeros to a read on the descriptor that wrote the text.
    int in = -1;
    try {
        in = sys.open(temporary_.constData(), O_RDONLY | O_NOCTTY | O_CLOEXEC, 0);
        if (in < 0) throw FileFault(errno, FileOp::Data);
        CopyText(in, out);
        sys.close(std::exchange(in, -1));
        if (sys.fsync(out) != 0) throw FileFault(errno, FileOp::Data);
        open = false;
        if (sys.close(out) != 0 && errno != EINTR) throw FileFault(errno, FileOp::Data);
    } catch (const FileFault&) {
        if (in >= 0) sys.close(in);
        if (open) sys.close(out);
        sys.unlink(target_.constData());
        DisarmLeftover(kCopy);
        CloseQuietly();
        throw;
    }
    DisarmLeftover(kCopy);
    placed_ = Placed::Copied;
    CloseQuietly();  // the temporary goes
    return Placing::Placed;
}

void TextFile::DiscardTemporary() noexcept {
    if (temporary_.isEmpty()) return;
    // A share may still hold the closed file open for a moment (FUSE lets
    // go of a file after close returns) and refuse to remove it meanwhile:
    // a few tries over a tenth of a second.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (SystemFileCalls().unlink(temporary_.constData()) == 0 || errno == ENOENT) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    DisarmLeftover(kTemporary);
    temporary_.clear();
}

size_t TextFile::Read(char* buffer, size_t capacity) {
    for (;;) {
        const ssize_t n = SystemFileCalls().read(fd_, buffer, capacity);
        if (n >= 0) return static_cast<size_t>(n);
        if (errno != EINTR) throw FileFault(errno, FileOp::Data);
    }
}

void TextFile::Write(std::string_view text) { WriteAll(fd_, text); }

int TextFile::Release() noexcept {
    const int fd = fd_;
    fd_ = -1;
    target_.clear();
    return fd;
}

void TextFile::Close() {
    if (fd_ < 0) return;
    if (SystemFileCalls().close(Release()) != 0 && errno != EINTR)
        throw FileFault(errno, FileOp::Data);
}

// The file is closed before its temporary name is removed: a file system
// that hides a removed open file by renaming it cannot do that everywhere.
void TextFile::CloseQuietly() noexcept {
    if (fd_ >= 0) SystemFileCalls().close(Release());
    DiscardTemporary();
}

}  // namespace vektoria
