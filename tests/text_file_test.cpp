// The text files on their own: how a new file gets under its name on file
// systems with and without unnamed files, hard links or a rename that keeps
// an existing name; faults at each step; fault texts by what the call was
// doing; temporaries that never outlive the program; descriptors that are
// given back.
#include "app/toolkit/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/cases.h"

namespace vektoria {
namespace {

using test::PrintTo;

const std::string kText = "1 1 1=3\r\n2 -3 -1=2\r\n4 -5 -1=1\r\n";

// Faults injected into the system calls, one behaviour of a file system
// or disk each.
struct Behaviour {
    int unnamed = 0;     // error of an O_TMPFILE open, 0: works
    int procAccess = 0;  // error of the /proc check
    int procLink = 0;    // error of the link through /proc
    int link = 0;        // error of link(temporary, name)
    int rename = 0;      // error of the rename without replacing
    int createName = 0;  // error of creating the name itself
    int copyWrite = 0;   // error of a write into the created name
    int fsyncFrom = 0;   // the fsync (counted from 1) that fails with EIO
};
Behaviour gBehaviour;
std::vector<std::string> gSeenTemporaries;
int gFsyncs = 0;
int gNameFd = -1;

bool IsTmpfile(int flags) { return (flags & O_TMPFILE) == O_TMPFILE; }

int FakeOpen(const char* path, int flags, mode_t mode) {
    if (IsTmpfile(flags) && gBehaviour.unnamed) {
        errno = gBehaviour.unnamed;
        return -1;
    }
    const bool hidden = std::string(path).find(".vektoria-") != std::string::npos;
    if ((flags & O_CREAT) && !hidden && gBehaviour.createName) {
        errno = gBehaviour.createName;
        return -1;
    }
    const int fd = ::open(path, flags, mode);
    if ((flags & O_CREAT) && !hidden) gNameFd = fd;
    return fd;
}
int FakeAccess(const char* path, int mode) {
    if (gBehaviour.procAccess) {
        errno = gBehaviour.procAccess;
        return -1;
    }
    return ::access(path, mode);
}
int FakeLinkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    const int error =
        std::string(from).rfind("/proc/", 0) == 0 ? gBehaviour.procLink : gBehaviour.link;
    if (error) {
        errno = error;
        return -1;
    }
    return ::linkat(fromDir, from, toDir, to, flags);
}
int FakeRenameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    if (gBehaviour.rename) {
        errno = gBehaviour.rename;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_renameat2, fromDir, from, toDir, to, flags));
}
ssize_t FakeWrite(int fd, const void* buffer, size_t count) {
    if (fd == gNameFd && gBehaviour.copyWrite) {
        errno = gBehaviour.copyWrite;
        return -1;
    }
    return ::write(fd, buffer, count);
}
int FakeFsync(int fd) {
    if (gBehaviour.fsyncFrom && ++gFsyncs >= gBehaviour.fsyncFrom) {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

// Every entry of the working folder, hidden ones included.
QStringList Entries() {
    return QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QByteArray Bytes(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class TextFileTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        gBehaviour = {};
        gFsyncs = 0;
        gNameFd = -1;
        FileCalls& sys = SystemFileCalls();
        sys.open = FakeOpen;
        sys.access = FakeAccess;
        sys.linkat = FakeLinkat;
        sys.renameat2 = FakeRenameat2;
        sys.write = FakeWrite;
        sys.fsync = FakeFsync;
    }
    void TearDown() override {
        SystemFileCalls() = saved;
        QDir::setCurrent(previous);
    }

    // A whole Save of kText: false when the name was taken.
    bool Save(const QString& name) {
        if (!file.CreateNew(name)) return false;
        CloseOnFault closer(file);
        file.Write(kText);
        return file.Commit();
    }

    QTemporaryDir dir;
    QString previous;
    FileCalls saved = SystemFileCalls();
    TextFile file;
};

struct PlaceCase {
    const char* name;
    Behaviour behaviour;
    TextFile::Placed placed;
};

class FileSystems : public TextFileTest, public testing::WithParamInterface<PlaceCase> {};

// The exact bytes stand under the name, nothing else is left in the
// folder, and the step the chain took is the one such a file system allows.
TEST_P(FileSystems, PutTheWholeFileUnderItsName) {
    gBehaviour = GetParam().behaviour;
    ASSERT_TRUE(Save("new.txt"));
    EXPECT_EQ(Bytes("new.txt"), QByteArray::fromStdString(kText));
    EXPECT_EQ(Entries(), QStringList{"new.txt"});
    EXPECT_EQ(file.LastPlaced(), GetParam().placed);
    EXPECT_FALSE(file.IsOpen());
    // The name is never replaced afterwards.
    EXPECT_FALSE(Save("new.txt"));
    EXPECT_EQ(Entries(), QStringList{"new.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Chain, FileSystems,
    testing::Values(
        PlaceCase{"UnnamedFilesAndLinks", {}, TextFile::Placed::Linked},
        PlaceCase{"NoUnnamedFiles", {.unnamed = EOPNOTSUPP}, TextFile::Placed::Linked},
        PlaceCase{"UnnamedRefusedAsDirectory", {.unnamed = EISDIR}, TextFile::Placed::Linked},
        PlaceCase{"UnnamedRefusedAsInvalid", {.unnamed = EINVAL}, TextFile::Placed::Linked},
        PlaceCase{"NoProcMounted", {.procAccess = ENOENT}, TextFile::Placed::Linked},
        PlaceCase{"ProcLinkFails", {.procLink = ENOENT}, TextFile::Placed::Linked},
        PlaceCase{"FatStickLinkRefusedEperm",
                  {.unnamed = EOPNOTSUPP, .link = EPERM},
                  TextFile::Placed::Renamed},
        PlaceCase{"LinkRefusedEnosys",
                  {.unnamed = EOPNOTSUPP, .link = ENOSYS},
                  TextFile::Placed::Renamed},
        PlaceCase{"LinkAcrossDevicesExdev",
                  {.unnamed = EOPNOTSUPP, .link = EXDEV},
                  TextFile::Placed::Renamed},
        PlaceCase{"ProcAndLinkBothRefused",
                  {.procLink = EPERM, .link = EPERM},
                  TextFile::Placed::Renamed},
        PlaceCase{"Fuse2RenameRefusedEinval",
                  {.unnamed = EOPNOTSUPP, .link = EPERM, .rename = EINVAL},
                  TextFile::Placed::Copied},
        PlaceCase{"RenameRefusedEnosys",
                  {.unnamed = EOPNOTSUPP, .link = EOPNOTSUPP, .rename = ENOSYS},
                  TextFile::Placed::Copied}),
    test::CaseName{});

struct StepFault {
    const char* name;
    Behaviour behaviour;
    std::string report;
};

class FaultsOnTheWay : public TextFileTest, public testing::WithParamInterface<StepFault> {};

// Whatever step fails, no file stands under the name and no temporary is
// left; the fault tells the disk's error, never a missing link feature.
TEST_P(FaultsOnTheWay, LeaveNoFile) {
    gBehaviour = GetParam().behaviour;
    try {
        (void)Save("new.txt");
        FAIL() << "no fault";
    } catch (const FileFault& fault) {
        EXPECT_EQ(fault.what(), GetParam().report);
    }
    EXPECT_TRUE(Entries().isEmpty()) << Entries().join(' ').toStdString();
    EXPECT_FALSE(file.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Chain, FaultsOnTheWay,
    testing::Values(
        StepFault{"FlushOfTheText", {.fsyncFrom = 1}, "E/A-Fehler 5"},
        StepFault{"LinkOnAFullDisk", {.unnamed = EOPNOTSUPP, .link = ENOSPC}, "E/A-Fehler 28"},
        StepFault{"ProcLinkOnAReadOnlyDisk", {.procLink = EROFS}, "Dateizugriff verweigert"},
        StepFault{"RenameOnAFullDisk",
                  {.unnamed = EOPNOTSUPP, .link = EPERM, .rename = ENOSPC},
                  "E/A-Fehler 28"},
        StepFault{"CreatingTheNameRefused",
                  {.unnamed = EOPNOTSUPP, .link = EPERM, .rename = EINVAL, .createName = EACCES},
                  "Dateizugriff verweigert"},
        StepFault{"CopyOnAFullDisk",
                  {.unnamed = EOPNOTSUPP, .link = EPERM, .rename = EINVAL, .copyWrite = ENOSPC},
                  "E/A-Fehler 28"},
        StepFault{"FlushOfTheCopy",
                  {.unnamed = EOPNOTSUPP, .link = EPERM, .rename = EINVAL, .fsyncFrom = 2},
                  "E/A-Fehler 5"},
        StepFault{
            "FlushAfterTheProcLinkFailed", {.procLink = ENOENT, .fsyncFrom = 2}, "E/A-Fehler 5"}),
    test::CaseName{});

struct FaultTextCase {
    const char* name;
    int error;
    FileOp op;
    std::string text;
};

class FaultTexts : public testing::TestWithParam<FaultTextCase> {};

TEST_P(FaultTexts, FollowWhatTheCallWasDoing) {
    EXPECT_EQ(FileFault(GetParam().error, GetParam().op).what(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Errno, FaultTexts,
    testing::Values(
        FaultTextCase{"NameMissingFolder", ENOENT, FileOp::Name, "Ungültiger Dateiname"},
        FaultTextCase{"DataFileGone", ENOENT, FileOp::Data, "Datei nicht gefunden"},
        FaultTextCase{"NameNotADirectory", ENOTDIR, FileOp::Name, "Ungültiger Dateiname"},
        FaultTextCase{"NameTooLong", ENAMETOOLONG, FileOp::Name, "Ungültiger Dateiname"},
        FaultTextCase{"NameLoop", ELOOP, FileOp::Name, "Ungültiger Dateiname"},
        FaultTextCase{"NameInvalid", EINVAL, FileOp::Name, "Ungültiger Dateiname"},
        FaultTextCase{"DataInvalid", EINVAL, FileOp::Data, "E/A-Fehler 22"},
        FaultTextCase{"NameTooManyFiles", EMFILE, FileOp::Name, "Zu viele geöffnete Dateien"},
        FaultTextCase{"SystemTooManyFiles", ENFILE, FileOp::Name, "Zu viele geöffnete Dateien"},
        FaultTextCase{"NameAccess", EACCES, FileOp::Name, "Dateizugriff verweigert"},
        FaultTextCase{"DataNotPermitted", EPERM, FileOp::Data, "Dateizugriff verweigert"},
        FaultTextCase{"NameReadOnly", EROFS, FileOp::Name, "Dateizugriff verweigert"},
        FaultTextCase{"DataNoSpace", ENOSPC, FileOp::Data, "E/A-Fehler 28"},
        FaultTextCase{"DataQuota", EDQUOT, FileOp::Data, "E/A-Fehler 122"},
        FaultTextCase{"DataIo", EIO, FileOp::Data, "E/A-Fehler 5"}),
    test::CaseName{});

// A read fault from /proc files and the like: the name was fine.
TEST_F(TextFileTest, ReadFaultEinvalIsAnIoFault) {
    std::FILE* f = std::fopen("some.txt", "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    ASSERT_TRUE(file.OpenRead("some.txt"));
    SystemFileCalls().read = [](int, void*, size_t) -> ssize_t {
        errno = EINVAL;
        return -1;
    };
    char buffer[16];
    try {
        (void)file.Read(buffer, sizeof buffer);
        FAIL() << "no fault";
    } catch (const FileFault& fault) {
        EXPECT_STREQ(fault.what(), "E/A-Fehler 22");
    }
    file.CloseQuietly();
}

int OpenDescriptors() {
    int count = 0;
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds) return -1;
    while (::readdir(fds)) ++count;
    ::closedir(fds);
    return count;
}

// Every Save gives its descriptors back, by every step of the chain:
// otherwise Save and Load fail after about a thousand files.
TEST_F(TextFileTest, SavesGiveTheirDescriptorsBack) {
    const Behaviour behaviours[] = {{},
                                    {.unnamed = EOPNOTSUPP},
                                    {.unnamed = EOPNOTSUPP, .link = EPERM},
                                    {.unnamed = EOPNOTSUPP, .link = EPERM, .rename = EINVAL},
                                    {.procLink = ENOENT}};
    const int before = OpenDescriptors();
    int n = 0;
    for (const Behaviour& b : behaviours) {
        gBehaviour = b;
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(Save(QStringLiteral("f%1.txt").arg(n++)));
        EXPECT_FALSE(Save(QStringLiteral("f0.txt")));
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

int gRaiseAtFsync = 0;
int RaiseTermDuringFsync(int fd) {
    if (++gFsyncs == gRaiseAtFsync) std::raise(SIGTERM);
    return ::fsync(fd);
}

// A logout or kill in the middle of a Save on a file system without
// unnamed files leaves no hidden temporary behind, nor the name that the
// last step was copying into.
TEST_F(TextFileTest, TerminationDuringSaveLeavesNoTemporary) {
    // Forked, so that the child works in this test's folder.
    testing::FLAGS_gtest_death_test_style = "fast";
    struct Case {
        Behaviour behaviour;
        int raiseAt;
    };
    const Case cases[] = {
        {{.unnamed = EOPNOTSUPP}, 1},
        {{.unnamed = EOPNOTSUPP, .link = EPERM, .rename = EINVAL}, 1},
        {{.unnamed = EOPNOTSUPP, .link = EPERM, .rename = EINVAL}, 2},  // copying
        {{.procLink = ENOENT}, 2},  // the unnamed file's text moved to a temporary
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                gBehaviour = c.behaviour;
                gFsyncs = 0;
                gRaiseAtFsync = c.raiseAt;
                SystemFileCalls().fsync = RaiseTermDuringFsync;
                (void)Save("killed.txt");
                std::_Exit(0);
            },
            testing::KilledBySignal(SIGTERM), "");
        EXPECT_TRUE(Entries().isEmpty()) << c.raiseAt << ": " << Entries().join(' ').toStdString();
    }
}

// A program started with SIGHUP ignored (as nohup starts it) keeps it
// ignored: a hangup during a Save and after it ends nothing.
TEST_F(TextFileTest, AnIgnoredHangupStaysIgnoredThroughASave) {
    testing::FLAGS_gtest_death_test_style = "fast";
    for (const Behaviour& b : {Behaviour{}, Behaviour{.unnamed = EOPNOTSUPP},
                               Behaviour{.unnamed = EOPNOTSUPP, .link = EPERM, .rename = EINVAL}}) {
        EXPECT_EXIT(
            {
                std::signal(SIGHUP, SIG_IGN);
                gBehaviour = b;
                gFsyncs = 0;
                SystemFileCalls().fsync = [](int fd) {
                    std::raise(SIGHUP);
                    return ::fsync(fd);
                };
                const bool saved = Save("hup.txt");
                std::raise(SIGHUP);
                std::_Exit(saved && Bytes("hup.txt") == QByteArray::fromStdString(kText) ? 7 : 1);
            },
            testing::ExitedWithCode(7), "");
        ASSERT_TRUE(QFile::remove("hup.txt"));
    }
}

// A Save that is done leaves nothing armed: a later SIGTERM or Ctrl+C ends
// the program and leaves the saved file where it is, by every step.
TEST_F(TextFileTest, ALaterTerminationLeavesTheSavedFile) {
    testing::FLAGS_gtest_death_test_style = "fast";
    const Behaviour behaviours[] = {{},
                                    {.unnamed = EOPNOTSUPP},
                                    {.unnamed = EOPNOTSUPP, .link = EPERM},
                                    {.unnamed = EOPNOTSUPP, .link = EPERM, .rename = EINVAL},
                                    {.procLink = ENOENT}};
    for (const Behaviour& b : behaviours) {
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
            EXPECT_EXIT(
                {
                    gBehaviour = b;
                    if (!Save("kept.txt")) std::_Exit(1);
                    std::raise(signal);
                    std::_Exit(0);
                },
                testing::KilledBySignal(signal), "");
            EXPECT_EQ(Bytes("kept.txt"), QByteArray::fromStdString(kText)) << signal;
            EXPECT_EQ(Entries(), QStringList{"kept.txt"});
            ASSERT_TRUE(QFile::remove("kept.txt"));
        }
    }
}

TEST_F(TextFileTest, TemporaryNamesDifferFromSaveToSave) {
    gBehaviour.unnamed = EOPNOTSUPP;
    gSeenTemporaries.clear();
    SystemFileCalls().fsync = [](int fd) {
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) return ::fsync(fd);  // the folder
        char path[64];
        char name[512] = {};
        std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
        if (::readlink(path, name, sizeof name - 1) > 0)
            gSeenTemporaries.push_back(std::string(name));
        return ::fsync(fd);
    };
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Save(QStringLiteral("n%1.txt").arg(i)));
    ASSERT_EQ(gSeenTemporaries.size(), 3u);
    for (const std::string& name : gSeenTemporaries)
        EXPECT_NE(name.find("/.vektoria-"), std::string::npos) << name;
    EXPECT_NE(gSeenTemporaries[0], gSeenTemporaries[1]);
    EXPECT_NE(gSeenTemporaries[1], gSeenTemporaries[2]);
}

// ------------------------------------------------------- saved means saved

// What the calls did, in order: "flush file", "flush folder", "link",
// "rename", "create name", "unlink".
std::vector<std::string> gCalls;
int gFolderFlushError = 0;

bool IsFolder(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}
int RecordingFsync(int fd) {
    const bool folder = IsFolder(fd);
    gCalls.push_back(folder ? "flush folder" : "flush file");
    if (folder && gFolderFlushError) {
        errno = gFolderFlushError;
        return -1;
    }
    return ::fsync(fd);
}
int RecordingLinkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    const int rc = FakeLinkat(fromDir, from, toDir, to, flags);
    if (rc == 0) gCalls.push_back("link");
    return rc;
}
int RecordingRenameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    const int rc = FakeRenameat2(fromDir, from, toDir, to, flags);
    if (rc == 0) gCalls.push_back("rename");
    return rc;
}
int RecordingOpen(const char* path, int flags, mode_t mode) {
    const int fd = FakeOpen(path, flags, mode);
    const bool hidden = std::string(path).find(".vektoria-") != std::string::npos;
    if (fd >= 0 && (flags & O_CREAT) && !hidden) gCalls.push_back("create name");
    return fd;
}

struct OrderCase {
    const char* name;
    Behaviour behaviour;
    std::vector<std::string> calls;
};

class SaveOrder : public TextFileTest, public testing::WithParamInterface<OrderCase> {
  protected:
    void SetUp() override {
        TextFileTest::SetUp();
        gCalls.clear();
        gFolderFlushError = 0;
        FileCalls& sys = SystemFileCalls();
        sys.fsync = RecordingFsync;
        sys.linkat = RecordingLinkat;
        sys.renameat2 = RecordingRenameat2;
        sys.open = RecordingOpen;
    }
};

// The text reaches the disk before the name appears, and the folder that
// holds the name is flushed before Save reports success.
TEST_P(SaveOrder, DataThenNameThenFolder) {
    gBehaviour = GetParam().behaviour;
    ASSERT_TRUE(Save("new.txt"));
    EXPECT_EQ(gCalls, GetParam().calls);
    EXPECT_EQ(Entries(), QStringList{"new.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SaveOrder,
    testing::Values(OrderCase{"UnnamedFileLinked", {}, {"flush file", "link", "flush folder"}},
                    OrderCase{"TemporaryLinked",
                              {.unnamed = EOPNOTSUPP},
                              {"flush file", "link", "flush folder"}},
                    OrderCase{"TemporaryRenamed",
                              {.unnamed = EOPNOTSUPP, .link = EPERM},
                              {"flush file", "rename", "flush folder"}},
                    OrderCase{"CopiedUnderTheName",
                              {.unnamed = EOPNOTSUPP, .link = EPERM, .rename = EINVAL},
                              {"flush file", "create name", "flush file", "flush folder"}}),
    test::CaseName{});

// A disk that fails to flush the folder may lose the name in a power cut:
// Save says so and leaves no file.  A file system that offers no flush of a
// folder has done what it can: the file stands.
TEST_F(SaveOrder, AFailingFolderFlushIsAFaultUnlessNotOffered) {
    for (const Behaviour& b : {Behaviour{}, Behaviour{.unnamed = EOPNOTSUPP, .link = EPERM},
                               Behaviour{.unnamed = EOPNOTSUPP, .link = EPERM, .rename = EINVAL}}) {
        gBehaviour = b;
        gFolderFlushError = EIO;
        try {
            (void)Save("lost.txt");
            ADD_FAILURE() << "no fault";
        } catch (const FileFault& fault) {
            EXPECT_STREQ(fault.what(), "E/A-Fehler 5");
        }
        EXPECT_TRUE(Entries().isEmpty()) << Entries().join(' ').toStdString();
        EXPECT_FALSE(file.IsOpen());
        gFolderFlushError = EINVAL;
        EXPECT_TRUE(Save("kept.txt"));
        EXPECT_EQ(Bytes("kept.txt"), QByteArray::fromStdString(kText));
        ASSERT_TRUE(QFile::remove("kept.txt"));
    }
}

// A folder that cannot be opened for reading cannot be flushed, but the
// file in it is saved: no fault, and the next Save goes on as usual.
int FolderRefusingOpen(const char* path, int flags, mode_t mode) {
    if ((flags & O_DIRECTORY) && !IsTmpfile(flags)) {
        errno = EACCES;
        return -1;
    }
    return FakeOpen(path, flags, mode);
}

TEST_F(TextFileTest, AFolderThatCannotBeOpenedKeepsTheSavedFile) {
    SystemFileCalls().open = FolderRefusingOpen;
    for (const Behaviour& b : {Behaviour{}, Behaviour{.unnamed = EOPNOTSUPP, .link = EPERM},
                               Behaviour{.unnamed = EOPNOTSUPP, .link = EPERM, .rename = EINVAL}}) {
        gBehaviour = b;
        ASSERT_TRUE(Save("first.txt"));
        EXPECT_EQ(Bytes("first.txt"), QByteArray::fromStdString(kText));
        EXPECT_TRUE(Save("second.txt"));
        EXPECT_EQ(Entries(), (QStringList{"first.txt", "second.txt"}));
        ASSERT_TRUE(QFile::remove("first.txt"));
        ASSERT_TRUE(QFile::remove("second.txt"));
    }
}

// A share that still holds a just-closed temporary refuses its removal for
// a moment: the removal is tried again until it goes.
int gRefusedUnlinks = 0;
int UnlinkRefusedTwice(const char* path) {
    if (std::string(path).find(".vektoria-") != std::string::npos && gRefusedUnlinks < 2) {
        ++gRefusedUnlinks;
        errno = EBUSY;
        return -1;
    }
    return ::unlink(path);
}

TEST_F(TextFileTest, ATemporaryRefusedTwiceIsRemovedOnTheThirdTry) {
    SystemFileCalls().unlink = UnlinkRefusedTwice;
    for (const Behaviour& b : {Behaviour{.unnamed = EOPNOTSUPP},
                               Behaviour{.unnamed = EOPNOTSUPP, .link = EPERM, .rename = EINVAL}}) {
        gBehaviour = b;
        gRefusedUnlinks = 0;
        ASSERT_TRUE(Save("new.txt"));
        EXPECT_EQ(gRefusedUnlinks, 2) << "the temporary was removed at all";
        EXPECT_EQ(Entries(), QStringList{"new.txt"});
        ASSERT_TRUE(QFile::remove("new.txt"));
    }
}

// Some shares cannot remove a file that is still open (libfuse hides such
// a file by renaming it, which they refuse): every temporary is closed
// before it is removed, on every step and every fault.
std::vector<std::pair<int, std::string>> gOpenFiles;
int TrackingOpen(const char* path, int flags, mode_t mode) {
    const int fd = FakeOpen(path, flags, mode);
    if (fd >= 0 && !(flags & O_DIRECTORY) && !IsTmpfile(flags)) gOpenFiles.emplace_back(fd, path);
    return fd;
}
int TrackingClose(int fd) {
    std::erase_if(gOpenFiles, [fd](const auto& open) { return open.first == fd; });
    return ::close(fd);
}
int RefusingUnlinkOfOpenFiles(const char* path) {
    for (const auto& open : gOpenFiles) {
        if (open.second == path) {
            errno = EBUSY;
            return -1;
        }
    }
    return ::unlink(path);
}

TEST_F(TextFileTest, TemporariesAreClosedBeforeTheyAreRemoved) {
    gOpenFiles.clear();
    FileCalls& sys = SystemFileCalls();
    sys.open = TrackingOpen;
    sys.close = TrackingClose;
    sys.unlink = RefusingUnlinkOfOpenFiles;
    const Behaviour saved[] = {{.unnamed = EOPNOTSUPP},
                               {.unnamed = EOPNOTSUPP, .link = EPERM},
                               {.unnamed = EOPNOTSUPP, .link = EPERM, .rename = EINVAL},
                               {.procLink = ENOENT}};
    int n = 0;
    for (const Behaviour& b : saved) {
        gBehaviour = b;
        const QString name = QStringLiteral("f%1.txt").arg(n++);
        ASSERT_TRUE(Save(name));
        EXPECT_EQ(Entries(), QStringList{name});
        ASSERT_TRUE(QFile::remove(name));
    }
    const Behaviour faulted[] = {
        {.unnamed = EOPNOTSUPP, .link = ENOSPC},
        {.unnamed = EOPNOTSUPP, .link = EPERM, .rename = ENOSPC},
        {.unnamed = EOPNOTSUPP, .link = EPERM, .rename = EINVAL, .copyWrite = ENOSPC},
        {.unnamed = EOPNOTSUPP, .link = EPERM, .rename = EINVAL, .fsyncFrom = 2},
        {.procLink = ENOENT, .fsyncFrom = 2}};
    for (const Behaviour& b : faulted) {
        gBehaviour = b;
        gFsyncs = 0;
        EXPECT_THROW((void)Save("faulted.txt"), FileFault);
        EXPECT_TRUE(Entries().isEmpty()) << n++ << ": " << Entries().join(' ').toStdString();
    }
    // The name was taken meanwhile: the temporary goes too.
    gBehaviour = {.unnamed = EOPNOTSUPP, .link = EEXIST};
    EXPECT_FALSE(Save("taken.txt"));
    EXPECT_TRUE(Entries().isEmpty()) << Entries().join(' ').toStdString();
}

}  // namespace
}  // namespace vektoria
