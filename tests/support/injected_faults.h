// Faults of the disk, injected into the file layer's system calls where the
// machine cannot make them.  A fault is named by what it means, and each
// system reports it with its own error: the same test then runs against the
// POSIX calls and against the Win32 calls.  The injections change
// SystemFileCalls(); the test puts the saved calls back.
#pragma once

#include <optional>

namespace vektoria::test {

enum class DiskFault {
    NotFound,       // the name's folder is missing
    NotADirectory,  // a part of the path is a file
    NameTooLong,
    TooManyFiles,        // the program's open files
    SystemTooManyFiles,  // the whole system's
    AccessDenied,
    InUse,  // not permitted, or another program holds the file
    ReadOnly,
    Other,
    NoSpace,
};

// Every file fails to be opened or created.
void FailOpening(DiskFault fault);
// Reads fail with `fault`.
void FailReading(DiskFault fault);
// The `nth` write (counted from 1) takes half its text and the writes from
// then on fail with `fault`; without a fault, the `nth` write and those
// after it take nothing.  The writes before it go to the disk.
void FailWriting(int nth, std::optional<DiskFault> fault);
// How many writes were tried since FailWriting.
int WritesTried();
// The flush to the disk fails: the stick was pulled.
void FailFlushing();
// Another program puts "other" under the name the Save is about to take,
// just before the Save puts its file there.
void TakeTheNameFirst();

}  // namespace vektoria::test
