// What users and files can throw at the window: each case ends in its
// expected outcome within seconds, loses nothing, and the next command works.
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <QDir>
#include <QElapsedTimer>
#include <functional>

#include "tests/file_fixture.h"
#include "tests/support/cases.h"

namespace vektoria {
namespace {

using test::PrintTo;

// One case of the parameterised test, used in order: prepare sets the scene untimed, command runs
// under the clock, its dialogs must match messages and faults exactly, and check, when not null,
// looks at what is left.
struct HostileCase {
    const char* name;
    // Sets the scene: files to load, cells to fill.
    std::function<void(FileTest&)> prepare;
    // The command under test, timed.
    std::function<void(FileTest&)> command;
    // The exact texts, in order, that the command must leave in dialogs.messages; an empty list
    // demands that none appear.
    QStringList messages;
    // The same rule for dialogs.faults.
    QStringList faults;
    // Further checks of what the command left.
    std::function<void(FileTest&)> check;
};

// The using declarations put FileTest's Load, Put and Save in this class's public section.
class Hostile : public FileTest, public testing::WithParamInterface<HostileCase> {
  public:
    using FileTest::Load;
    using FileTest::Put;
    using FileTest::Save;
    TForm1& Window() { return *form; }
};

TEST_P(Hostile, EndsQuicklyInItsOutcomeAndTheWindowGoesOn) {
    const HostileCase& c = GetParam();
    // Preparation runs before the timer starts, so writing a 100-megabyte file or loading demo
    // data does not count against kCommandLimitMs.
    c.prepare(*this);
    QElapsedTimer timer;
    timer.start();
    c.command(*this);
    EXPECT_LT(timer.elapsed(), kCommandLimitMs) << "ms for the command";
    // QStringList equality compares count and order, so a message shown twice, or in another
    // order, fails the case.
    EXPECT_EQ(dialogs.messages, c.messages);
    EXPECT_EQ(dialogs.faults, c.faults);
    // Whatever the input, the last row and column must stay within -1 to 9; -1 is the value the
    // wide-line case below expects when no line was counted.
    EXPECT_GE(Store.LastRow, -1);
    EXPECT_LE(Store.LastRow, 9);
    EXPECT_GE(Store.LastCol, -1);
    EXPECT_LE(Store.LastCol, 9);
    // Cases with nothing further to check pass nullptr here.
    if (c.check) c.check(*this);
    // The next command works normally.
    Click(form->Button7);
    // Clicking Button7 and then Button1 must still give kDemoResults in StringGrid3, showing the
    // case left no state that spoils the next command.
    Click(form->Button1);
    EXPECT_EQ(Column(form->StringGrid3, 0, 3), kDemoResults);
}

// Joins times copies of piece; reserve sizes the array once. With "1 " and 50'000'000 copies that
// is 100'000'000 bytes, still within QByteArray's int size.
QByteArray Repeat(const QByteArray& piece, int times) {
    QByteArray bytes;
    bytes.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i) bytes += piece;
    return bytes;
}

// Reproducible bytes of every value but Ctrl-Z, which would end the file.
QByteArray Noise(int size) {
    // A linear congruential sequence with a fixed seed of 12345, so every run writes the same
    // bytes and a failure can be repeated.
    QByteArray bytes(size, 0);
    uint32_t x = 12345;
    for (char& b : bytes) {
        x = x * 1103515245u + 12345u;
        // Each byte is the top eight bits of the 32-bit state; 26 is moved to 27, so 26 never
        // appears and 27 comes up about twice as often.
        b = static_cast<char>(x >> 24);
        if (b == 26) b = 27;
    }
    return bytes;
}

// 1 << 20 gives 1'048'576 sevens; the case expects a fault, and the cell text afterwards must be
// unchanged.
const QString kMegaDigits(1 << 20, u'7');

INSTANTIATE_TEST_SUITE_P(
    Cases, Hostile,
    testing::Values(
        HostileCase{"MegabyteOfDigitsInACell",
                    [](FileTest&) { Form1->StringGrid1->SetCell(0, 0, kMegaDigits); },
                    [](FileTest& t) { t.Click(Form1->Button1); },
                    {},
                    {"Gleitkommaüberlauf."},
                    [](FileTest&) { EXPECT_EQ(Form1->StringGrid1->Cell(0, 0), kMegaDigits); }},
        HostileCase{"MegabyteOfBlanksBeforeANumber",
                    [](FileTest&) {
                        LoadDemoData();
                        // A million blanks before the 1 must be passed over: the check expects the
                        // same 6.0000 in StringGrid3 as with a plain number.
                        Form1->StringGrid1->SetCell(0, 0, QString(1 << 20, u' ') + "1");
                    },
                    [](FileTest& t) { t.Click(Form1->Button1); },
                    {},
                    {},
                    [](FileTest&) { EXPECT_EQ(Form1->StringGrid3->Cell(0, 0), "6.0000"); }},
        HostileCase{"FiveThousandDigitMantissa",
                    [](FileTest&) {
                        LoadDemoData();
                        // 5000 threes after the point; the case expects this mantissa to end in a
                        // fault.
                        Form1->StringGrid2->SetCell(0, 1, "0." + QString(5000, u'3'));
                    },
                    [](FileTest& t) { t.Click(Form1->Button1); },
                    {},
                    {"Gleitkommaüberlauf."},
                    nullptr},
        HostileCase{"NulAndControlBytesInAFile",
                    [](FileTest& t) {
                        // The literal is split after \0 so that the 2 is not read as part of an
                        // octal escape; the length 12 is given because a NUL would otherwise end
                        // the array after one byte.
                        t.Put("ctl.txt", QByteArray("1\0"
                                                    "2 3\x01\x7f=4\x1b\r\n",
                                                    12));
                    },
                    [](FileTest& t) { t.Load("ctl.txt"); },
                    {},
                    {},
                    [](FileTest& t) {
                        // The cell keeps all three characters, the NUL included, so fromLatin1 is
                        // given the length 3.
                        EXPECT_EQ(Form1->StringGrid1->Cell(0, 0), QString::fromLatin1("1\0"
                                                                                      "2",
                                                                                      3));
                        EXPECT_EQ(Store.Factors[0][0], 1.0) << "a NUL ends the number";
                        EXPECT_EQ(Store.Factors[0][1], 3.0);
                        // Saving must write the twelve bytes back unchanged, control bytes and
                        // all.
                        t.Save("ctl2.txt");
                        EXPECT_EQ(Bytes("ctl2.txt"), Bytes("ctl.txt")) << "nothing lost";
                    }},
        HostileCase{"BinaryFile",
                    [](FileTest& t) { t.Put("bin.dat", Noise(1 << 16)); },
                    [](FileTest& t) { t.Load("bin.dat"); },
                    {"Datei zu groß!"},
                    {},
                    nullptr},
        HostileCase{"FiftyMegabytesInOneLine",
                    [](FileTest& t) { t.Put("wide.txt", Repeat("1 ", 25'000'000)); },
                    [](FileTest& t) { t.Load("wide.txt"); },
                    {"Datei zu groß!"},
                    {},
                    [](FileTest&) {
                        // A 50'000'000-byte line is still read: one row, cut at the tenth
                        // position, with the size message shown.
                        EXPECT_EQ(Store.LastRow, 0);
                        EXPECT_EQ(Store.LastCol, 9);
                        EXPECT_EQ(Form1->StringGrid1->Cell(9, 0), "1");
                    }},
        // Past the longest line scanned: cut there, the line not counted.
        HostileCase{"HundredMegabytesInOneLine",
                    [](FileTest& t) { t.Put("wide.txt", Repeat("1 ", 50'000'000)); },
                    [](FileTest& t) { t.Load("wide.txt"); },
                    {"Datei zu groß!"},
                    {},
                    [](FileTest&) {
                        EXPECT_EQ(Store.LastRow, -1);
                        EXPECT_EQ(Store.LastCol, -1);
                        EXPECT_EQ(Form1->StringGrid1->Cell(9, 0), "1");
                    }},
        HostileCase{"TwentyMegabyteToken",
                    [](FileTest& t) { t.Put("long.txt", Repeat("x", 20'000'000) + "=1\r\n"); },
                    [](FileTest& t) { t.Load("long.txt"); },
                    {},
                    {},
                    [](FileTest& t) {
                        // The whole 20'000'000-character token stays in one cell and must save
                        // back byte for byte.
                        EXPECT_EQ(Form1->StringGrid1->Cell(0, 0).size(), 20'000'000);
                        t.Save("long2.txt");
                        EXPECT_EQ(Bytes("long2.txt"), Bytes("long.txt")) << "nothing lost";
                    }},
        HostileCase{"HundredThousandLines",
                    [](FileTest& t) { t.Put("tall.txt", Repeat("1 2=3\r\n", 100'000)); },
                    [](FileTest& t) { t.Load("tall.txt"); },
                    {"Datei zu groß!"},
                    {},
                    [](FileTest&) { EXPECT_EQ(Store.LastRow, 9); }},
        HostileCase{"ThousandPositionsInALine",
                    [](FileTest& t) { t.Put("many.txt", Repeat("5 ", 1000) + "=1\r\n"); },
                    [](FileTest& t) { t.Load("many.txt"); },
                    {"Datei zu groß!"},
                    {},
                    [](FileTest&) {
                        // The thousand positions are cut to ten columns, yet the value after =
                        // still lands in StringGrid2.
                        EXPECT_EQ(Store.LastCol, 9);
                        EXPECT_EQ(Form1->StringGrid2->Cell(0, 0), "1");
                    }},
        HostileCase{"NameOf255Characters",
                    [](FileTest&) { LoadDemoData(); },
                    [](FileTest& t) {
                        // 251 characters plus .txt make a name of 255 characters.
                        t.Save(QString(251, u'n') + ".txt");
                        t.Load(QString(251, u'n') + ".txt");
                    },
                    {},
                    {},
                    [](FileTest&) {
                        EXPECT_EQ(Store.LastRow, 2);
                        // Edit2 shows the name in upper case.
                        EXPECT_EQ(Form1->Edit2->text(), QString(251, u'N') + ".TXT");
                    }},
        HostileCase{"NameInAMissingDirectory",
                    [](FileTest&) {},
                    [](FileTest& t) {
                        // With the folder missing, loading gives a message and saving a fault, so
                        // each case expects one of each.
                        t.Load("missing/x.txt");
                        t.Save("missing/x.txt");
                    },
                    {"Datei nicht vorhanden!"},
                    {"Ungültiger Dateiname."},  // path not found
                    nullptr},
#ifndef _WIN32  // Windows has no FIFOs in its folders
        HostileCase{"Fifo",
                    [](FileTest&) { ASSERT_EQ(mkfifo("pipe", 0644), 0); },
                    [](FileTest& t) {
                        // A FIFO is neither loaded nor overwritten: loading reports it missing and
                        // saving reports it present.
                        t.Load("pipe");
                        t.Save("pipe");
                    },
                    {"Datei nicht vorhanden!", "Datei bereits vorhanden!"},
                    {},
                    nullptr},
#endif
        HostileCase{"Directory",
                    [](FileTest&) { ASSERT_TRUE(QDir().mkdir(QStringLiteral("folder"))); },
                    [](FileTest& t) {
                        // A directory is met with the same two messages as the FIFO.
                        t.Load("folder");
                        t.Save("folder");
                    },
                    {"Datei nicht vorhanden!", "Datei bereits vorhanden!"},
                    {},
                    nullptr}),
    test::CaseName{});

}  // namespace
}  // namespace vektoria
