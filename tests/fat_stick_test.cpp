// Save and Load on real file systems through FUSE: a FAT file system, as
// on every USB stick and SD card (no unnamed files, no hard links, no
// rename that keeps an existing name), and a share without links or
// rename that cannot remove an open file.  Need root and /dev/fuse, and
// fusefat and mkfs.vfat or the share's own helper; skipped where they are
// missing.
#include <unistd.h>

#include <QDir>
#include <QStandardPaths>
#include <cstdlib>

#include "tests/file_fixture.h"

namespace vektoria {
namespace {

class FatStick : public FileTest {
  protected:
    void SetUp() override {
        FileTest::SetUp();
        if (::geteuid() != 0 || ::access("/dev/fuse", R_OK | W_OK) != 0 ||
            QStandardPaths::findExecutable("fusefat").isEmpty() ||
            QStandardPaths::findExecutable("mkfs.vfat", {"/usr/sbin", "/sbin"}).isEmpty())
            GTEST_SKIP() << "needs root, /dev/fuse, fusefat and mkfs.vfat";
        ASSERT_TRUE(QDir().mkdir("stick"));
        ASSERT_EQ(std::system("truncate -s 4M stick.img && mkfs.vfat stick.img >/dev/null 2>&1 && "
                              "fusefat -o rw+ stick.img stick >/dev/null 2>&1"),
                  0);
        mounted = true;
    }
    void TearDown() override {
        if (mounted) {
            EXPECT_EQ(std::system("fusermount -u stick"), 0);
        }
        FileTest::TearDown();
    }
    bool mounted = false;
};

TEST_F(FatStick, SaveAndLoadRoundTripTheDemoSystem) {
    Click(form->Button7);
    Save("stick/demo.txt");
    ASSERT_TRUE(dialogs.faults.isEmpty()) << dialogs.faults.join('|').toStdString();
    EXPECT_EQ(Bytes("stick/demo.txt"), Fixture("demo.txt"));
    // The step of the chain that FAT through FUSE allows: neither a link nor
    // a rename that keeps the name, so the name itself took the text.
    EXPECT_EQ(EquationFile.LastPlaced(), TextFile::Placed::Copied);
    EXPECT_EQ(QDir("stick").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"demo.txt"});
    EXPECT_EQ(form->Edit2->text(), "STICK/DEMO.TXT");
    // Never over an existing name.
    Save("stick/demo.txt");
    EXPECT_EQ(dialogs.messages, QStringList{"Datei bereits vorhanden!"});
    Click(form->Button2);
    Load("stick/demo.txt");
    Click(form->Button1);
    EXPECT_EQ(Column(form->StringGrid3, 0, 3), kDemoResults);
}

#ifndef VEKTORIA_NO_RENAME_FS
#define VEKTORIA_NO_RENAME_FS ""
#endif

class NoRenameShare : public FileTest {
  protected:
    void SetUp() override {
        FileTest::SetUp();
        const QString helper = QStringLiteral(VEKTORIA_NO_RENAME_FS);
        if (::geteuid() != 0 || ::access("/dev/fuse", R_OK | W_OK) != 0 || helper.isEmpty())
            GTEST_SKIP() << "needs root, /dev/fuse and the share's helper";
        ASSERT_TRUE(QDir().mkdir("backing"));
        ASSERT_TRUE(QDir().mkdir("share"));
        ASSERT_EQ(std::system((helper + " backing share").toLocal8Bit().constData()), 0);
        mounted = true;
    }
    void TearDown() override {
        if (mounted) {
            EXPECT_EQ(std::system("umount share"), 0);
        }
        FileTest::TearDown();
    }
    bool mounted = false;
};

// The text goes into a hidden temporary and is copied under the name; the
// temporary is closed before it is removed, so that nothing but the saved
// file is left on the share, also after a fault.
TEST_F(NoRenameShare, SaveLeavesNoTemporaryBehind) {
    const auto entries = [] {
        return QDir("backing").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    Click(form->Button7);
    Save("share/demo.txt");
    ASSERT_TRUE(dialogs.faults.isEmpty()) << dialogs.faults.join('|').toStdString();
    EXPECT_EQ(EquationFile.LastPlaced(), TextFile::Placed::Copied);
    EXPECT_EQ(Bytes("share/demo.txt"), Fixture("demo.txt"));
    EXPECT_EQ(entries(), QStringList{"demo.txt"});
    // A text refused by the name being taken meanwhile leaves nothing either.
    Save("share/demo.txt");
    EXPECT_EQ(dialogs.messages, QStringList{"Datei bereits vorhanden!"});
    EXPECT_EQ(entries(), QStringList{"demo.txt"});
    Click(form->Button2);
    Load("share/demo.txt");
    Click(form->Button1);
    EXPECT_EQ(Column(form->StringGrid3, 0, 3), kDemoResults);
}

}  // namespace
}  // namespace vektoria
