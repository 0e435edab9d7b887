// Faults of the disk in the middle of Save and Load, through the window:
// the user reads what went wrong, no file is left under the name or beside
// it, the name field keeps the last good name, and the next command works.
// The faults are injected into the system's own calls, POSIX or Win32.
#include <QDir>
#include <optional>

#include "tests/file_fixture.h"
#include "tests/support/cases.h"
#include "tests/support/injected_faults.h"

namespace vektoria {
namespace {

using test::DiskFault;
using test::PrintTo;

// Everything in the folder, hidden temporaries included.
QStringList Entries(const QTemporaryDir& dir) {
    return QDir(dir.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

struct CreateFault {
    const char* name;
    DiskFault fault;
    QString report;
};

class CreateFaults : public FileTest, public testing::WithParamInterface<CreateFault> {};

TEST_P(CreateFaults, AreReportedWithTheirTexts) {
    Click(form->Button7);
    test::FailOpening(GetParam().fault);
    Save("new.txt");
    EXPECT_EQ(dialogs.faults, QStringList{GetParam().report});
    EXPECT_EQ(form->Edit2->text(), "DEMO-DATEN!");
    EXPECT_EQ(Entries(dir), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CreateFaults,
    testing::Values(
        CreateFault{"NotFound", DiskFault::NotFound, "Ungültiger Dateiname."},
        CreateFault{"NotDirectory", DiskFault::NotADirectory, "Ungültiger Dateiname."},
        CreateFault{"NameTooLong", DiskFault::NameTooLong, "Ungültiger Dateiname."},
        CreateFault{"TooManyFiles", DiskFault::TooManyFiles, "Zu viele geöffnete Dateien."},
        CreateFault{"SystemTooManyFiles", DiskFault::SystemTooManyFiles,
                    "Zu viele geöffnete Dateien."},
        CreateFault{"AccessDenied", DiskFault::AccessDenied, "Dateizugriff verweigert."},
        CreateFault{"InUse", DiskFault::InUse, "Dateizugriff verweigert."},
        CreateFault{"ReadOnly", DiskFault::ReadOnly, "Dateizugriff verweigert."},
        CreateFault{"Other", DiskFault::Other, "E/A-Fehler 5."},
        CreateFault{"NoSpace", DiskFault::NoSpace, "E/A-Fehler 28."}),
    test::CaseName{});

// The same names, made bad by the real disk.
TEST_F(FileTest, RealPathFaultsOnSave) {
    Put("plain.txt", "x");
    Click(form->Button7);
    Save("nodir/x.txt");
    Save("plain.txt/x.txt");
    Save(QString(300, 'n'));
    EXPECT_EQ(dialogs.faults, (QStringList{"Ungültiger Dateiname.", "Ungültiger Dateiname.",
                                           "Ungültiger Dateiname."}));
    EXPECT_EQ(Entries(dir), QStringList{"plain.txt"});
}

TEST_F(FileTest, ReadFaultKeepsWhatWasReadWithCountingExtents) {
    Put("f.txt", Fixture("demo.txt"));
    test::FailReading(DiskFault::Other);
    Load("f.txt");
    EXPECT_EQ(dialogs.faults, QStringList{"E/A-Fehler 5."});
    EXPECT_EQ(form->Edit2->text(), "F.TXT");
    EXPECT_EQ(Store.LastRow, 0);
    EXPECT_EQ(Store.LastCol, 0);
}

struct SaveFault {
    const char* name;
    int failAtWrite;  // 0: the writes go through
    std::optional<DiskFault> writeFault;
    bool failFlush;
    QString report;
};

class FailingSaves : public FileTest, public testing::WithParamInterface<SaveFault> {};

TEST_P(FailingSaves, LeaveNoFileUnderTheNameAndTheNameUnshown) {
    const SaveFault& c = GetParam();
    Click(form->Button7);
    if (c.failAtWrite > 0) test::FailWriting(c.failAtWrite, c.writeFault);
    if (c.failFlush) test::FailFlushing();
    Save("full.txt");
    EXPECT_EQ(dialogs.faults, QStringList{c.report});
    EXPECT_EQ(Entries(dir), QStringList{});
    EXPECT_EQ(form->Edit2->text(), "DEMO-DATEN!");
    EXPECT_LT(test::WritesTried(), 100) << "a write that takes nothing is not tried for ever";
    // Once the disk works again, the same name is free and takes the file.
    SystemFileCalls() = saved;
    dialogs.faults.clear();
    Save("full.txt");
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.faults.isEmpty());
    EXPECT_EQ(Bytes("full.txt"), Fixture("demo.txt"));
    EXPECT_EQ(form->Edit2->text(), "FULL.TXT");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingSaves,
    testing::Values(
        SaveFault{"DiskFullAtTheFirstWrite", 1, DiskFault::NoSpace, false, "E/A-Fehler 28."},
        SaveFault{"DiskFullAtTheThirdLine", 5, DiskFault::NoSpace, false, "E/A-Fehler 28."},
        SaveFault{"DeniedAtTheSecondWrite", 2, DiskFault::AccessDenied, false,
                  "Dateizugriff verweigert."},
        SaveFault{"WriteTakesNothing", 2, std::nullopt, false, "E/A-Fehler 5."},
        SaveFault{"FlushFails", 0, std::nullopt, true, "E/A-Fehler 5."}),
    test::CaseName{});

// The name is taken between the start of the Save and the moment its file
// goes under it.
TEST_F(FileTest, NameTakenMeanwhileIsNeverTouched) {
    Click(form->Button7);
    test::TakeTheNameFirst();
    Save("race.txt");
    EXPECT_EQ(dialogs.messages, QStringList{"Datei bereits vorhanden!"});
    EXPECT_TRUE(dialogs.faults.isEmpty());
    EXPECT_EQ(Bytes("race.txt"), "other");
    EXPECT_EQ(Entries(dir), QStringList{"race.txt"});
    EXPECT_EQ(form->Edit2->text(), "DEMO-DATEN!");
}

}  // namespace
}  // namespace vektoria
