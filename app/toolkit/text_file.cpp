#include "app/toolkit/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace vektoria {

namespace {

// Lines of the platform's text files end with carriage return and line feed.
constexpr std::string_view kLineEnd = "\r\n";

std::string FaultText(int error) {
    switch (error) {
        case ENOENT:
            return "Datei nicht gefunden";
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
        case EINVAL:
        case EILSEQ:
            return "Ung\xC3\xBCltiger Dateiname";
        case EMFILE:
        case ENFILE:
            return "Zu viele ge\xC3\xB6"
                   "ffnete Dateien";
        case EACCES:
        case EPERM:
        case EROFS:
            return "Dateizugriff verweigert";
        default:
            return "E/A-Fehler " + std::to_string(error);
    }
}

// The name as the system takes it, or nothing when it cannot name a file
// (empty, or with a NUL character that would cut it short).
std::optional<QByteArray> SystemName(const QString& name) {
    if (name.isEmpty() || name.contains(QChar(0))) return std::nullopt;
    return QFile::encodeName(name);
}

}  // namespace

FileFault::FileFault(int error) : text_(FaultText(error)) {}

FileCalls& SystemFileCalls() {
    static FileCalls calls{
        [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        ::read,
        ::write,
        ::close,
        ::fstat,
        ::fsync,
        ::linkat,
        ::unlink};
    return calls;
}

TextFile::~TextFile() { CloseQuietly(); }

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

constexpr int kNewFileFlags = O_WRONLY | O_NOCTTY | O_CLOEXEC;

}  // namespace

bool TextFile::CreateNew(const QString& name) {
    CloseQuietly();
    const auto path = SystemName(name);
    if (!path) throw FileFault(EINVAL);
    // Any existing name counts, also one that cannot be read: it is never
    // touched.  A name that appears meanwhile is caught when linking.
    struct stat info {};
    if (::lstat(path->constData(), &info) == 0) return false;
    if (errno != ENOENT) throw FileFault(errno);

    FileCalls& sys = SystemFileCalls();
    const QByteArray folder = FolderOf(*path);
    int fd = sys.open(folder.constData(), O_TMPFILE | kNewFileFlags, 0666);
    if (fd < 0 && NoUnnamedFiles(errno)) {
        // A hidden temporary beside the target, under a name no one holds.
        for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
            temporary_ = folder + "/.vektoria-" + QByteArray::number(::getpid()) + "-" +
                         QByteArray::number(attempt) + ".tmp";
            fd = sys.open(temporary_.constData(), O_CREAT | O_EXCL | kNewFileFlags, 0666);
            if (fd < 0 && errno != EEXIST) break;
        }
        if (fd < 0) temporary_.clear();
    }
    if (fd < 0) throw FileFault(errno);
    fd_ = fd;
    target_ = *path;
    return true;
}

bool TextFile::Commit() {
    FileCalls& sys = SystemFileCalls();
    if (sys.fsync(fd_) != 0) throw FileFault(errno);
    int linked = -1;
    if (temporary_.isEmpty()) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
        linked = sys.linkat(AT_FDCWD, self.constData(), AT_FDCWD, target_.constData(),
                            AT_SYMLINK_FOLLOW);
    } else {
        linked = sys.linkat(AT_FDCWD, temporary_.constData(), AT_FDCWD, target_.constData(), 0);
    }
    // link() never replaces an existing name.
    if (linked != 0) {
        const int error = errno;
        CloseQuietly();
        if (error == EEXIST) return false;
        throw FileFault(error);
    }
    DiscardTemporary();  // the file stays under its name
    SystemFileCalls().close(Release());
    return true;
}

void TextFile::DiscardTemporary() noexcept {
    if (temporary_.isEmpty()) return;
    SystemFileCalls().unlink(temporary_.constData());
    temporary_.clear();
}

size_t TextFile::Read(char* buffer, size_t capacity) {
    for (;;) {
        const ssize_t n = SystemFileCalls().read(fd_, buffer, capacity);
        if (n >= 0) return static_cast<size_t>(n);
        if (errno != EINTR) throw FileFault(errno);
    }
}

void TextFile::Write(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = SystemFileCalls().write(fd_, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileFault(errno);
        }
        // A write that takes nothing would be tried for ever.
        if (n == 0) throw FileFault(EIO);
        text.remove_prefix(static_cast<size_t>(n));
    }
}

void TextFile::WriteLineEnd() { Write(kLineEnd); }

int TextFile::Release() noexcept {
    const int fd = fd_;
    fd_ = -1;
    target_.clear();
    return fd;
}

void TextFile::Close() {
    if (fd_ < 0) return;
    if (SystemFileCalls().close(Release()) != 0 && errno != EINTR) throw FileFault(errno);
}

void TextFile::CloseQuietly() noexcept {
    DiscardTemporary();
    if (fd_ >= 0) SystemFileCalls().close(Release());
}

}  // namespace vektoria
