// The disk's faults as the Win32 calls report them.
#include <windows.h>

#include "app/toolkit/text_file.h"
#include "tests/support/injected_faults.h"

namespace vektoria::test {
namespace {

// Filled by FailWriting and TakeTheNameFirst; the lambdas capture nothing, so they reach the real
// calls through this global.
FileCalls gReal;  // the calls before the injection
// The last error the injected calls set, from ErrorOf; 0 in FailWriting means no fault was given.
DWORD gError = 0;
// Writes tried since FailWriting, counted before the check, so the first write is 1.
int gWrites = 0;
int gFailAtWrite = 0;

// The Win32 error for each fault; the value after the switch covers numbers outside the enum.
DWORD ErrorOf(DiskFault fault) {
    switch (fault) {
        case DiskFault::NotFound:
            return ERROR_PATH_NOT_FOUND;
        case DiskFault::NotADirectory:
            return ERROR_DIRECTORY;
        case DiskFault::NameTooLong:
            return ERROR_FILENAME_EXCED_RANGE;
        // Windows has one error for the program's and the system's limit.
        case DiskFault::TooManyFiles:
        case DiskFault::SystemTooManyFiles:
            return ERROR_TOO_MANY_OPEN_FILES;
        case DiskFault::AccessDenied:
            return ERROR_ACCESS_DENIED;
        case DiskFault::InUse:
            return ERROR_SHARING_VIOLATION;
        case DiskFault::ReadOnly:
            return ERROR_WRITE_PROTECT;
        case DiskFault::Other:
            return ERROR_GEN_FAILURE;
        case DiskFault::NoSpace:
            return ERROR_DISK_FULL;
    }
    return ERROR_GEN_FAILURE;
}

}  // namespace

void FailOpening(DiskFault fault) {
    gError = ErrorOf(fault);
    SystemFileCalls().create = [](const wchar_t*, DWORD, DWORD, DWORD, DWORD) -> HANDLE {
        SetLastError(gError);
        return INVALID_HANDLE_VALUE;
    };
}

void FailReading(DiskFault fault) {
    gError = ErrorOf(fault);
    SystemFileCalls().read = [](HANDLE, void*, DWORD, DWORD*) -> BOOL {
        SetLastError(gError);
        return FALSE;
    };
}

void FailWriting(int nth, std::optional<DiskFault> fault) {
    gWrites = 0;
    gFailAtWrite = nth;
    gError = fault ? ErrorOf(*fault) : 0;
    gReal = SystemFileCalls();
    // With nth 3 and NoSpace, writes 1 and 2 go whole, write 3 of 10 bytes puts 5 there, and write
    // 4 fails with ERROR_DISK_FULL. Without a fault, write nth and later report success with 0
    // bytes done.
    SystemFileCalls().write = [](HANDLE file, const void* buffer, DWORD count,
                                 DWORD* done) -> BOOL {
        if (++gWrites < gFailAtWrite) return gReal.write(file, buffer, count, done);
        *done = 0;
        if (gError == 0) return TRUE;
        // The real write sets the count of bytes done itself, over the 0 set just above.
        if (gWrites == gFailAtWrite && count > 1) return gReal.write(file, buffer, count / 2, done);
        SetLastError(gError);
        return FALSE;
    };
}

int WritesTried() { return gWrites; }

void FailFlushing() {
    SystemFileCalls().flush = [](HANDLE) -> BOOL {
        // Here the pulled stick is reported as a lost device, where the POSIX side reports EIO.
        SetLastError(ERROR_DEVICE_NOT_CONNECTED);
        return FALSE;
    };
}

void TakeTheNameFirst() {
    gReal = SystemFileCalls();
    // On Windows only the move is replaced: the file is placed by it, and the name is taken just
    // before.
    SystemFileCalls().move = [](const wchar_t* from, const wchar_t* to, DWORD flags) -> BOOL {
        // CREATE_NEW with no sharing makes the name a file of its own, which is closed before the
        // real move runs.
        HANDLE other = CreateFileW(to, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        DWORD written = 0;
        WriteFile(other, "other", 5, &written, nullptr);
        CloseHandle(other);
        return gReal.move(from, to, flags);
    };
}

}  // namespace vektoria::test
