// The disk's faults as the POSIX calls report them.
#include <cerrno>
#include <fstream>

#include "app/toolkit/text_file.h"
#include "tests/support/injected_faults.h"

namespace vektoria::test {
namespace {

// Filled by FailWriting and TakeTheNameFirst; the lambdas capture nothing, so they reach the real
// calls through this global.
FileCalls gReal;  // the calls before the injection
// The errno the injected calls set, from ErrorOf; 0 in FailWriting means no fault was given.
int gError = 0;
// Writes tried since FailWriting, counted before the check, so the first write is 1.
int gWrites = 0;
int gFailAtWrite = 0;

// Each fault has its own errno here, EMFILE and ENFILE included; the value after the switch covers
// numbers outside the enum.
int ErrorOf(DiskFault fault) {
    switch (fault) {
        case DiskFault::NotFound:
            return ENOENT;
        case DiskFault::NotADirectory:
            return ENOTDIR;
        case DiskFault::NameTooLong:
            return ENAMETOOLONG;
        case DiskFault::TooManyFiles:
            return EMFILE;
        case DiskFault::SystemTooManyFiles:
            return ENFILE;
        case DiskFault::AccessDenied:
            return EACCES;
        case DiskFault::InUse:
            return EPERM;
        case DiskFault::ReadOnly:
            return EROFS;
        case DiskFault::Other:
            return EIO;
        case DiskFault::NoSpace:
            return ENOSPC;
    }
    return EIO;
}

}  // namespace

void FailOpening(DiskFault fault) {
    gError = ErrorOf(fault);
    SystemFileCalls().open = [](const char*, int, mode_t) {
        errno = gError;
        return -1;
    };
}

void FailReading(DiskFault fault) {
    gError = ErrorOf(fault);
    SystemFileCalls().read = [](int, void*, size_t) -> ssize_t {
        errno = gError;
        return -1;
    };
}

// With nth 3 and NoSpace, writes 1 and 2 go to the disk whole, write 3 of 10 bytes puts 5 there,
// and write 4 fails with ENOSPC. A 1-byte write at nth fails outright, since half of it is
// nothing.
void FailWriting(int nth, std::optional<DiskFault> fault) {
    gWrites = 0;
    gFailAtWrite = nth;
    gError = fault ? ErrorOf(*fault) : 0;
    // Saved before the write is replaced, so the first nth-1 writes and the half write reach the
    // disk.
    gReal = SystemFileCalls();
    SystemFileCalls().write = [](int fd, const void* buffer, size_t count) -> ssize_t {
        if (++gWrites < gFailAtWrite) return gReal.write(fd, buffer, count);
        if (gError == 0) return 0;
        if (gWrites == gFailAtWrite && count > 1) return gReal.write(fd, buffer, count / 2);
        errno = gError;
        return -1;
    };
}

int WritesTried() { return gWrites; }

void FailFlushing() {
    SystemFileCalls().fsync = [](int) {
        errno = EIO;
        return -1;
    };
}

void TakeTheNameFirst() {
    // The file is placed by a link, or by a rename that keeps names.
    gReal = SystemFileCalls();
    SystemFileCalls().linkat = [](int fromDir, const char* from, int toDir, const char* to,
                                  int flags) {
        // The stream closes at the end of this statement, so "other" stands under the name before
        // the real call meets it.
        std::ofstream(to) << "other";
        return gReal.linkat(fromDir, from, toDir, to, flags);
    };
    SystemFileCalls().renameat2 = [](int fromDir, const char* from, int toDir, const char* to,
                                     unsigned flags) {
        std::ofstream(to) << "other";
        return gReal.renameat2(fromDir, from, toDir, to, flags);
    };
}

}  // namespace vektoria::test
