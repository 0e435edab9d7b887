// A share as some network and cloud drivers make it: the files of a
// backing folder, without hard links and without rename.  libfuse hides a
// file that is removed while open by renaming it, which such a share
// cannot do: removing an open file fails there.
//   no_rename_fs BACKING_FOLDER MOUNT_POINT [FUSE OPTIONS]
#define FUSE_USE_VERSION 31
#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace {

std::string gBacking;

std::string Backed(const char* path) { return gBacking + path; }

int Result(int rc) { return rc < 0 ? -errno : rc; }

int GetAttr(const char* path, struct stat* info, fuse_file_info*) {
    return Result(::lstat(Backed(path).c_str(), info));
}

int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
            fuse_readdir_flags) {
    DIR* dir = ::opendir(Backed(path).c_str());
    if (!dir) return -errno;
    while (const dirent* entry = ::readdir(dir))
        fill(buffer, entry->d_name, nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    ::closedir(dir);
    return 0;
}

int Create(const char* path, mode_t mode, fuse_file_info* fi) {
    const int fd = ::open(Backed(path).c_str(), fi->flags, mode);
    if (fd < 0) return -errno;
    fi->fh = static_cast<uint64_t>(fd);
    return 0;
}

int Open(const char* path, fuse_file_info* fi) {
    const int fd = ::open(Backed(path).c_str(), fi->flags);
    if (fd < 0) return -errno;
    fi->fh = static_cast<uint64_t>(fd);
    return 0;
}

int Read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
    const ssize_t n = ::pread(static_cast<int>(fi->fh), buffer, size, offset);
    return n < 0 ? -errno : static_cast<int>(n);
}

int Write(const char*, const char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
    const ssize_t n = ::pwrite(static_cast<int>(fi->fh), buffer, size, offset);
    return n < 0 ? -errno : static_cast<int>(n);
}

int Release(const char*, fuse_file_info* fi) { return Result(::close(static_cast<int>(fi->fh))); }

int Fsync(const char*, int, fuse_file_info* fi) {
    return Result(::fsync(static_cast<int>(fi->fh)));
}

int Unlink(const char* path) { return Result(::unlink(Backed(path).c_str())); }

int Truncate(const char* path, off_t size, fuse_file_info*) {
    return Result(::truncate(Backed(path).c_str(), size));
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) return 2;
    char real[PATH_MAX];
    if (!::realpath(argv[1], real)) return 2;
    gBacking = real;
    fuse_operations ops{};
    ops.getattr = GetAttr;
    ops.readdir = ReadDir;
    ops.create = Create;
    ops.open = Open;
    ops.read = Read;
    ops.write = Write;
    ops.release = Release;
    ops.fsync = Fsync;
    ops.unlink = Unlink;
    ops.truncate = Truncate;
    argv[1] = argv[0];
    return fuse_main(argc - 1, argv + 1, &ops, nullptr);
}
