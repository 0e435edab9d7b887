// Save and Load through the Win32 calls: a temporary beside the target,
// flushed, then moved under the name without ever replacing a file; every
// fault removes the temporary and shows the same text as elsewhere.
#include <gtest/gtest.h>
#include <windows.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "app/toolkit/save_leftovers.h"
#include "app/toolkit/text_file.h"

namespace vektoria {
namespace {

class WindowsTextFile : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
    }
    void TearDown() override {
        SystemFileCalls() = saved;
        QDir::setCurrent(previous);
    }
    static QStringList Listing() {
        return QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                QDir::NoDotAndDotDot);
    }
    static QByteArray Bytes(const QString& name) {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    // A Save of one line; the fault's text, or "" when it went through.
    static std::string SaveLine(const QString& name, bool* placed = nullptr) {
        TextFile file;
        CloseOnFault closer(file);
        try {
            if (!file.CreateNew(name)) return "exists";
            file.Write("1.5");
            file.WriteLineEnd();
            const bool done = file.Commit();
            if (placed) *placed = done;
            return "";
        } catch (const FileFault& fault) {
            return fault.what();
        }
    }

    QTemporaryDir folder;
    QString previous;
    FileCalls saved = SystemFileCalls();
};

// The name as typed, umlauts included, holds the bytes as on Linux
// (8-bit, CR LF); nothing else is left in the folder.
TEST_F(WindowsTextFile, PutsTheWholeFileUnderItsName) {
    const QString name = QStringLiteral("Gleichungen f\u00FCr \u00DCbung.txt");
    bool placed = false;
    EXPECT_EQ(SaveLine(name, &placed), "");
    EXPECT_TRUE(placed);
    EXPECT_EQ(Bytes(name), "1.5\r\n");
    EXPECT_EQ(Listing(), QStringList{name});
}

TEST_F(WindowsTextFile, NeverTouchesAnExistingName) {
    QFile existing(QStringLiteral("da.txt"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me\r\n");
    existing.close();
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("ordner")));
    EXPECT_EQ(SaveLine(QStringLiteral("da.txt")), "exists");
    EXPECT_EQ(SaveLine(QStringLiteral("ordner")), "exists");
    EXPECT_EQ(Bytes(QStringLiteral("da.txt")), "keep me\r\n");
    EXPECT_EQ(Listing(), (QStringList{"da.txt", "ordner"}));
}

// Another program takes the name between the check and the move: the move
// refuses, its file stays, the temporary goes.
TEST_F(WindowsTextFile, ANameTakenMeanwhileIsNeverReplaced) {
    SystemFileCalls().move = [](const wchar_t* from, const wchar_t* to, DWORD flags) -> BOOL {
        HANDLE other = CreateFileW(to, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        DWORD written = 0;
        WriteFile(other, "theirs", 6, &written, nullptr);
        CloseHandle(other);
        return MoveFileExW(from, to, flags);
    };
    bool placed = true;
    EXPECT_EQ(SaveLine(QStringLiteral("neu.txt"), &placed), "");
    EXPECT_FALSE(placed);
    EXPECT_EQ(Bytes(QStringLiteral("neu.txt")), "theirs");
    EXPECT_EQ(Listing(), QStringList{"neu.txt"});
}

// What the Save asked of the system, in order.
std::vector<std::string> gCalls;
DWORD gMoveFlags = 0;

TEST_F(WindowsTextFile, FlushesBeforeItMovesAndMovesWrittenThrough) {
    gCalls.clear();
    SystemFileCalls().flush = [](HANDLE file) -> BOOL {
        gCalls.push_back("flush");
        return FlushFileBuffers(file);
    };
    SystemFileCalls().close = [](HANDLE file) -> BOOL {
        gCalls.push_back("close");
        return CloseHandle(file);
    };
    SystemFileCalls().move = [](const wchar_t* from, const wchar_t* to, DWORD flags) -> BOOL {
        gCalls.push_back("move");
        gMoveFlags = flags;
        return MoveFileExW(from, to, flags);
    };
    EXPECT_EQ(SaveLine(QStringLiteral("x.txt")), "");
    EXPECT_EQ(gCalls, (std::vector<std::string>{"flush", "close", "move"}));
    EXPECT_TRUE(gMoveFlags & MOVEFILE_WRITE_THROUGH);
    EXPECT_FALSE(gMoveFlags & MOVEFILE_REPLACE_EXISTING);
    EXPECT_FALSE(gMoveFlags & MOVEFILE_COPY_ALLOWED);
}

// Each call that can fail, failing with a Windows error: the text the user
// reads (the same as on Linux for the same fault), and no file is left,
// neither under the name nor as a temporary.
struct CallFault {
    const char* name;
    void (*inject)(FileCalls&);
    DWORD error;
    const char* text;
};

DWORD gError = 0;

// Every file fails to be created, with the case's error.
void FailCreating(FileCalls& c) {
    c.create = [](const wchar_t*, DWORD, DWORD, DWORD, DWORD) -> HANDLE {
        SetLastError(gError);
        return INVALID_HANDLE_VALUE;
    };
}

class WindowsSaveFaults : public WindowsTextFile, public testing::WithParamInterface<CallFault> {};

TEST_P(WindowsSaveFaults, LeaveNoFileAndSayWhatWentWrong) {
    gError = GetParam().error;
    GetParam().inject(SystemFileCalls());
    EXPECT_EQ(SaveLine(QStringLiteral("neu.txt")), GetParam().text);
    SystemFileCalls() = saved;
    EXPECT_EQ(Listing(), QStringList{});
    // The next Save works.
    EXPECT_EQ(SaveLine(QStringLiteral("neu.txt")), "");
    EXPECT_EQ(Bytes(QStringLiteral("neu.txt")), "1.5\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsSaveFaults,
    testing::Values(CallFault{"CreateDenied", FailCreating, ERROR_ACCESS_DENIED,
                              "Dateizugriff verweigert"},
                    CallFault{"CreateOnAWriteProtectedStick", FailCreating, ERROR_WRITE_PROTECT,
                              "Dateizugriff verweigert"},
                    CallFault{"DiskFullOnWriting",
                              [](FileCalls& c) {
                                  c.write = [](HANDLE, const void*, DWORD, DWORD*) -> BOOL {
                                      SetLastError(gError);
                                      return FALSE;
                                  };
                              },
                              ERROR_DISK_FULL, "E/A-Fehler 28"},
                    CallFault{"WriteTakesNothing",
                              [](FileCalls& c) {
                                  c.write = [](HANDLE, const void*, DWORD, DWORD* done) -> BOOL {
                                      *done = 0;
                                      return TRUE;
                                  };
                              },
                              0, "E/A-Fehler 5"},
                    CallFault{"StickPulledOnFlushing",
                              [](FileCalls& c) {
                                  c.flush = [](HANDLE) -> BOOL {
                                      SetLastError(gError);
                                      return FALSE;
                                  };
                              },
                              ERROR_DEVICE_NOT_CONNECTED, "E/A-Fehler 5"},
                    CallFault{"CloseFails",
                              [](FileCalls& c) {
                                  c.close = [](HANDLE file) -> BOOL {
                                      CloseHandle(file);
                                      SetLastError(gError);
                                      return FALSE;
                                  };
                              },
                              ERROR_HANDLE_DISK_FULL, "E/A-Fehler 28"},
                    CallFault{"MoveDenied",
                              [](FileCalls& c) {
                                  c.move = [](const wchar_t*, const wchar_t*, DWORD) -> BOOL {
                                      SetLastError(gError);
                                      return FALSE;
                                  };
                              },
                              ERROR_ACCESS_DENIED, "Dateizugriff verweigert"}),
    [](const auto& info) { return std::string(info.param.name); });

// Windows shuts down (or the console closes) in the middle of a Save: the
// temporary goes, and no file appears under the name.
TEST_F(WindowsTextFile, TheEndOfTheSessionRemovesAHalfDoneSave) {
    TextFile file;
    ASSERT_TRUE(file.CreateNew(QStringLiteral("halb.txt")));
    file.Write("1.5");
    ASSERT_EQ(Listing().size(), 1);
    RemoveLeftovers();
    file.CloseQuietly();
    EXPECT_EQ(Listing(), QStringList{});
    // After a Save that went through, nothing is armed: the file stays.
    EXPECT_EQ(SaveLine(QStringLiteral("ganz.txt")), "");
    RemoveLeftovers();
    EXPECT_EQ(Listing(), QStringList{"ganz.txt"});
}

// Load reads files on a disk only: neither a folder nor a device.
TEST_F(WindowsTextFile, OpensOnlyFilesOnADisk) {
    ASSERT_EQ(SaveLine(QStringLiteral("da.txt")), "");
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("ordner")));
    TextFile file;
    for (const char* name : {"ordner", "NUL", "CON", "fehlt.txt", ""})
        EXPECT_FALSE(file.OpenRead(QString::fromLatin1(name))) << name;
    ASSERT_TRUE(file.OpenRead(QStringLiteral("da.txt")));
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 5u);
    EXPECT_EQ(std::string(buffer, 5), "1.5\r\n");
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
    file.Close();
}

}  // namespace
}  // namespace vektoria
