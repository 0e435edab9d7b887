/*
 * Tests Save and Load through the window, each run in the fresh working directory that FileTest
 * gives. The fixture's Save and Load queue a name on the scripted dialogs and click the button,
 * and the tests then check the file bytes, the grids, Store, the name field Edit2, and the
 * prompts, messages and faults the dialogs recorded. The cases cover line ends, Ctrl+Z, capacity
 * limits, refused names, existing names and texts a file would split. The last tests switch the
 * scripted dialogs off and answer the real QInputDialog from a zero-delay timer, which retries
 * until the modal dialog is up.
 */
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "numtext/numtext.h"
#include "tests/file_fixture.h"
#include "tests/support/cases.h"

namespace vektoria {
namespace {

using test::PrintTo;

// Button7 gives the demo system; the recorded prompt is caption, label and default joined by '|',
// and the saved bytes must equal the demo fixture.
TEST_F(FileTest, SaveAfterDemoWritesTheWorkedExample) {
    Click(form->Button7);
    Save("gls_demo.txt");
    EXPECT_EQ(dialogs.prompts,
              QStringList{"GLS-Datei speichern|Bitte Dateinamen angeben:|Gls.txt"});
    EXPECT_EQ(Bytes("gls_demo.txt"), Fixture("demo.txt"));
    // Pinning the size also pins the fixture, so a changed fixture cannot make the byte comparison
    // above pass on both sides at once.
    EXPECT_EQ(Bytes("gls_demo.txt").size(), 31);
    EXPECT_EQ(form->Edit2->text(), "GLS_DEMO.TXT");
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// The grids already hold the demo system and its results before the load, so emptying the results
// column and refilling the store can both be seen.
TEST_F(FileTest, LoadGivesBackTextsNumbersNameAndExtents) {
    Put("Demo.txt", Fixture("demo.txt"));
    Click(form->Button7);
    Click(form->Button1);  // results to be emptied by the load
    Load("Demo.txt");
    EXPECT_EQ(dialogs.prompts, QStringList{"GLS-Datei einlesen|Bitte Dateinamen angeben:|Gls.txt"});
    // Four cells are read for three unknowns; the empty fourth shows the load filled nothing
    // beyond the file's last coefficient.
    EXPECT_EQ(Row(0, 4), (QStringList{"1", "1", "1", ""}));
    EXPECT_EQ(Row(1, 4), (QStringList{"2", "-3", "-1", ""}));
    EXPECT_EQ(Row(2, 4), (QStringList{"4", "-5", "-1", ""}));
    EXPECT_EQ(Column(form->StringGrid2, 0, 4), (QStringList{"3", "2", "1", ""}));
    EXPECT_EQ(Column(form->StringGrid3, 0, 3), (QStringList{"", "", ""}));
    EXPECT_EQ(Store.Factors[1][1], -3);
    EXPECT_EQ(Store.Constants[0], 3);
    // LastRow and LastCol are the last filled indices, so a 3×3 system gives 2 and 2.
    EXPECT_EQ(Store.LastRow, 2);
    EXPECT_EQ(Store.LastCol, 2);
    EXPECT_EQ(form->Edit2->text(), "DEMO.TXT");
    Click(form->Button1);
    EXPECT_EQ(Column(form->StringGrid3, 0, 3), kDemoResults);
}

// A loaded text is marked by what the reader read it as, the same mark the
// grid's own check gives it: a malformed coefficient and constant, a long
// one, and well-formed ones unmarked.
TEST_F(FileTest, LoadedTextsCarryTheMarksOfTheirReading) {
    // The 40000 leading zeros make a text far longer than usual; its expected mark "Gelesen als 2"
    // matches "1,5" reading as 1, so the reading stops at the comma however long the text is.
    const QByteArray longText = QByteArray(40000, '0') + "2,5";
    Put("Marks.txt", "1,5 abc 3=4x\r\n" + longText + " 6 7=" + longText + "\r\n");
    Load("Marks.txt");
    struct Expected {
        StringGrid* grid;
        int col, row;
        const char* mark;
    };
    const Expected cells[] = {
        {form->StringGrid1, 0, 0, "Gelesen als 1"},
        {form->StringGrid1, 1, 0, "Gelesen als 0"},
        {form->StringGrid1, 2, 0, ""},
        {form->StringGrid2, 0, 0, "Gelesen als 4"},
        {form->StringGrid1, 0, 1, "Gelesen als 2"},
        {form->StringGrid1, 1, 1, ""},
        {form->StringGrid2, 0, 1, "Gelesen als 2"},
    };
    for (const Expected& e : cells) {
        SCOPED_TRACE(testing::Message()
                     << e.grid->objectName().toStdString() << " " << e.col << "," << e.row);
        const GridCell* editor = e.grid->CellEditor(e.col, e.row);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->Mark(), QString::fromUtf8(e.mark));
        // Tying the editor's mark to CellMark of the cell's Latin-1 bytes makes the mark set by
        // the load and the grid's own check give the same result for every listed cell.
        EXPECT_EQ(editor->Mark(), CellMark(e.grid->CellLatin1(e.col, e.row)));
    }
}

// lastRow and lastCol are the expected extents (−1 when nothing is stored, as empty.txt shows);
// row0 is the first row's texts and constant0 its constant.
struct FixtureCase {
    const char* file;
    int lastRow;
    int lastCol;
    QStringList row0;
    QString constant0;
};

class FixtureLoads : public FileTest, public testing::WithParamInterface<FixtureCase> {};

TEST_P(FixtureLoads, FollowTheLineRules) {
    const FixtureCase& c = GetParam();
    Put("f.txt", Fixture(c.file));
    Load("f.txt");
    EXPECT_EQ(Store.LastRow, c.lastRow);
    EXPECT_EQ(Store.LastCol, c.lastCol);
    // As many cells are read as row0 lists, so its trailing empty entries prove that nothing was
    // filled past the last coefficient.
    EXPECT_EQ(Row(0, static_cast<int>(c.row0.size())), c.row0);
    EXPECT_EQ(form->StringGrid2->Cell(0, 0), c.constant0);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.faults.isEmpty());
}

// A lone CR does not end a line, so cr_only.txt fills one row; Ctrl+Z at a line start or inside a
// line leaves one row of two coefficients; a tab stays inside a cell's text, so only blanks split.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixtureLoads,
    testing::Values(FixtureCase{"lf_only.txt", 2, 2, {"1", "1", "1", ""}, "3"},
                    FixtureCase{"cr_only.txt", 0, 3, {"1", "1", "32", "-1", ""}, "2"},
                    FixtureCase{"ctrlz_line_start.txt", 0, 1, {"1", "1", ""}, "2"},
                    FixtureCase{"ctrlz_in_line.txt", 0, 1, {"1", "1", ""}, "2"},
                    FixtureCase{"trailing_empty_line.txt", 2, 1, {"1", "1"}, "2"},
                    FixtureCase{"tab_and_blanks.txt", 0, 2, {"1\t2", "", "", ""}, "3"},
                    FixtureCase{"empty.txt", -1, -1, {"", ""}, ""}),
    test::CaseName{});

// The load stores extents 1 and 2; the solve refuses a non-square system and resets both extents
// to 0.
TEST_F(FileTest, TwoEquationsInThreeUnknownsAreNotSquare) {
    Put("f.txt", "1 2 3=4\r\n5 6 7=8\r\n");
    Load("f.txt");
    EXPECT_EQ(Store.LastRow, 1);
    EXPECT_EQ(Store.LastCol, 2);
    Click(form->Button1);
    EXPECT_EQ(dialogs.messages, QStringList{"Matrix nicht quadratisch!"});
    EXPECT_EQ(Store.LastRow, 0);
    EXPECT_EQ(Store.LastCol, 0);
}

// A 7×7 system loads to extents 6 and 6, its results show four decimals, and saving it back
// reproduces the fixture byte for byte.
TEST_F(FileTest, SevenBySevenReachesTheHiddenCellsAndSavesBack) {
    Put("seven.txt", Fixture("seven_by_seven.txt"));
    Load("seven.txt");
    EXPECT_EQ(Store.LastRow, 6);
    EXPECT_EQ(Store.LastCol, 6);
    EXPECT_EQ(form->StringGrid1->Cell(6, 6), "2");
    EXPECT_EQ(form->StringGrid2->Cell(0, 6), "14");
    Click(form->Button1);
    EXPECT_EQ(form->StringGrid3->Cell(0, 6), "7.0000");
    EXPECT_EQ(form->StringGrid3->Cell(0, 0), "1.0000");
    Save("copy.txt");
    EXPECT_EQ(Bytes("copy.txt"), Fixture("seven_by_seven.txt"));
}

// The staggered display's texts are padded with blanks: saved without
// them, they load back into the same cells, as the same numbers.
TEST_F(FileTest, StaggeredSaveLoadsBackIntoTheSameCells) {
    Click(form->Button7);
    // With CheckBox1 checked, the solve shows the texts padded with blanks; the saved line starts
    // without that padding.
    form->CheckBox1->setChecked(true);
    Click(form->Button1);
    QStringList shown;
    for (int r = 0; r < 3; ++r) shown << Row(r, 3) << form->StringGrid2->Cell(0, r);
    Save("st.txt");
    EXPECT_TRUE(Bytes("st.txt").startsWith("1.0000 1.0000 1.0000=3.0000\r\n"));
    Load("st.txt");
    EXPECT_TRUE(dialogs.messages.isEmpty());
    QStringList loaded;
    for (int r = 0; r < 3; ++r) loaded << Row(r, 3) << form->StringGrid2->Cell(0, r);
    // The shown texts are trimmed in place here, because the saved file drops the padding and the
    // loaded cells hold the texts without it.
    for (QString& text : shown) text = text.trimmed();
    EXPECT_EQ(loaded, shown);
    EXPECT_EQ(Store.LastRow, 2);
    EXPECT_EQ(Store.LastCol, 2);
    EXPECT_EQ(form->StringGrid1->Cell(1, 1), "-5.0000");
}

struct CapacityCase {
    const char* file;
    int lastRow;
    int lastCol;
};

class CapacityLoads : public FileTest, public testing::WithParamInterface<CapacityCase> {};

// Each fixture has one more line or position than fits; the store keeps the first ten (last index
// 9), reports "Datei zu groß!" and still takes the file's name.
TEST_P(CapacityLoads, StoreWhatFitsAndSaySo) {
    Put("big.txt", Fixture(GetParam().file));
    Load("big.txt");
    EXPECT_EQ(dialogs.messages, QStringList{"Datei zu groß!"});
    EXPECT_EQ(Store.LastRow, GetParam().lastRow);
    EXPECT_EQ(Store.LastCol, GetParam().lastCol);
    EXPECT_EQ(form->Edit2->text(), "BIG.TXT");
}

INSTANTIATE_TEST_SUITE_P(Cases, CapacityLoads,
                         testing::Values(CapacityCase{"eleven_lines.txt", 9, 0},
                                         CapacityCase{"eleven_positions.txt", 0, 9}),
                         test::CaseName{});

// The eleventh position is dropped, but the constant after '=' still reaches StringGrid2 and
// position 9 reaches the store.
TEST_F(FileTest, ElevenPositionsKeepTheirConstant) {
    Put("big.txt", Fixture("eleven_positions.txt"));
    Load("big.txt");
    EXPECT_EQ(form->StringGrid1->Cell(9, 0), "9");
    EXPECT_EQ(form->StringGrid2->Cell(0, 0), "99");
    EXPECT_EQ(Store.Factors[0][9], 9);
}

TEST_F(FileTest, LoadChangesNothingUntilItsFileIsOpen) {
    Click(form->Button7);
    Click(form->Button1);
    const double firstResult = Store.Results[0];
    QStringList seenAtPrompt;
    // onPrompt runs while the prompt is shown; it records the demo texts and result, so nothing is
    // emptied before a name is given.
    dialogs.onPrompt = [&] {
        seenAtPrompt << form->StringGrid1->Cell(0, 0) << form->StringGrid2->Cell(0, 0)
                     << form->StringGrid3->Cell(0, 0);
    };
    Load("missing.txt");
    EXPECT_EQ(seenAtPrompt, (QStringList{"1", "3", "6.0000"}));
    // A missing file leaves the result cell and Store.Results[0] as they were.
    EXPECT_EQ(dialogs.messages, QStringList{"Datei nicht vorhanden!"});
    EXPECT_EQ(form->StringGrid3->Cell(0, 0), "6.0000");
    EXPECT_EQ(Store.Results[0], firstResult);
    // Once the file is open, grids and results are emptied before it is read.
    Put("one.txt", "5 6=7\r\n");
    // A file that opens empties the grids and results first: row 1 and the old result vanish
    // although the file has one line.
    Load("one.txt");
    EXPECT_EQ(Row(0, 3), (QStringList{"5", "6", ""}));
    EXPECT_EQ(Row(1, 3), (QStringList{"", "", ""}));
    EXPECT_EQ(form->StringGrid3->Cell(0, 0), "");
    EXPECT_EQ(Store.Results[0], 0.0);
}

struct RefusedLoad {
    const char* name;
    QString file;
};

class RefusedLoads : public FileTest, public testing::WithParamInterface<RefusedLoad> {};

// Every listed name reports "Datei nicht vorhanden!" and leaves store, grids, results and name
// field unchanged.
TEST_P(RefusedLoads, SayTheFileIsMissingAndChangeNothingElse) {
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("adir")));
#ifdef _WIN32
    // Only the FIFO case is skipped on Windows; mkfifo is POSIX.
    if (QLatin1String(GetParam().name) == QLatin1String("Fifo"))
        GTEST_SKIP() << "Windows has no FIFOs in its folders";
#else
    ASSERT_EQ(mkfifo("afifo", 0644), 0);
#endif
    Click(form->Button7);
    Click(form->Button1);
    // The store is copied after the solve, so extents, a factor and a result can each be compared
    // after the refused load.
    const EquationStore before = Store;
    QElapsedTimer timer;
    timer.start();
    Load(GetParam().file);
    // Opening a FIFO for reading blocks until a writer appears, so the 2 s bound catches a load
    // that opens it that way.
    EXPECT_LT(timer.elapsed(), 2000) << "never blocks";
    EXPECT_EQ(dialogs.messages, QStringList{"Datei nicht vorhanden!"});
    EXPECT_EQ(form->Edit2->text(), "DEMO-DATEN!");
    EXPECT_EQ(Store.LastRow, before.LastRow);
    EXPECT_EQ(Store.LastCol, before.LastCol);
    EXPECT_EQ(Store.Factors[1][1], before.Factors[1][1]);
    EXPECT_EQ(Store.Results[2], before.Results[2]);
    // The typed system and the results stay as they were.
    EXPECT_EQ(form->StringGrid1->Cell(0, 0), "1");
    EXPECT_EQ(form->StringGrid2->Cell(0, 2), "1");
    EXPECT_EQ(Column(form->StringGrid3, 0, 3), kDemoResults);
    EXPECT_TRUE(dialogs.faults.isEmpty());
}

// The last name holds an embedded NUL character between "a" and "b".
INSTANTIATE_TEST_SUITE_P(Cases, RefusedLoads,
                         testing::Values(RefusedLoad{"Missing", "missing.txt"},
                                         RefusedLoad{"Directory", "adir"},
                                         RefusedLoad{"Fifo", "afifo"}, RefusedLoad{"EmptyName", ""},
                                         RefusedLoad{"NoSuchDirectory", "nodir/x.txt"},
                                         RefusedLoad{"NulInName", QString("a") + QChar(0) + "b"}),
                         test::CaseName{});

#ifndef _WIN32  // FIFOs and symbolic links as POSIX has them
// Any name that stands already, whatever it is (a file, a folder, a FIFO,
// a symbolic link to a file, a dangling one, a loop of links), is never
// touched, nor what a link points to; no other file appears.
TEST_F(FileTest, SaveNeverTouchesAnExistingName) {
    // Each entry is a different kind of existing name: plain file, folder, FIFO, dangling link,
    // link to a file, a link to itself, and a link to a file not yet in a folder.
    Put("exists.txt", "keep me\r\n");
    ASSERT_EQ(mkdir("adir", 0755), 0);
    ASSERT_EQ(mkfifo("afifo", 0644), 0);
    ASSERT_EQ(symlink("nowhere.txt", "dangling"), 0);
    ASSERT_EQ(symlink("exists.txt", "linked"), 0);
    ASSERT_EQ(symlink("loop", "loop"), 0);
    ASSERT_EQ(symlink("adir/new.txt", "intofolder"), 0);
    const auto listing = [] {
        return QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                QDir::NoDotAndDotDot);
    };
    // The listing taken before all saves is compared after them, so no temporary or other file may
    // remain.
    const QStringList before = listing();
    Click(form->Button7);
    const char* names[] = {"exists.txt", "adir", "afifo",     "dangling",
                           "linked",     "loop", "intofolder"};
    for (const char* name : names) {
        // Messages are cleared on each pass, so each name must give exactly one message.
        dialogs.messages.clear();
        Save(QString::fromLatin1(name));
        EXPECT_EQ(dialogs.messages, QStringList{"Datei bereits vorhanden!"}) << name;
    }
    EXPECT_TRUE(dialogs.faults.isEmpty());
    EXPECT_EQ(Bytes("exists.txt"), "keep me\r\n");
    // symLinkTarget gives an absolute path, hence the comparison with the absolute path of
    // exists.txt.
    EXPECT_EQ(QFile::symLinkTarget("linked"), QDir::current().absoluteFilePath("exists.txt"));
    EXPECT_FALSE(QFile::exists("nowhere.txt")) << "no file created through the link";
    // Saving through the link must not create its target inside adir.
    EXPECT_FALSE(QFile::exists("adir/new.txt")) << "no file created through the link";
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(form->Edit2->text(), "DEMO-DATEN!");
}

#endif

TEST_F(FileTest, CancelledPromptMeansTheDefaultName) {
    Click(form->Button7);
    // No answer is queued, so the scripted prompt yields its default "Gls.txt"; the later load
    // with no answer finds that same file.
    Click(form->Button3);  // no answer: the prompt gives "Gls.txt"
    EXPECT_EQ(Bytes("Gls.txt"), Fixture("demo.txt"));
    Click(form->Button2);
    Click(form->Button4);
    EXPECT_EQ(form->Edit2->text(), "GLS.TXT");
    EXPECT_EQ(Store.LastRow, 2);
}

TEST_F(FileTest, NameIsUsedAsTypedAndShownInCapitals) {
    Click(form->Button7);
    // The file keeps the typed case, while the name field shows capitals.
    Save("MixedCase.txt");
    // The folder's own listing: a file system that ignores case (Windows,
    // FAT) finds the file under either spelling.
    EXPECT_EQ(QDir().entryList(QDir::Files), QStringList{"MixedCase.txt"});
    EXPECT_EQ(form->Edit2->text(), "MIXEDCASE.TXT");
}

TEST_F(FileTest, EmptyGridsSaveAnEmptyFile) {
    Click(form->Button2);
    Save("nothing.txt");
    // Empty grids give a file of zero bytes, which loads back to extents −1 and −1.
    EXPECT_EQ(Bytes("nothing.txt"), "");
    Load("nothing.txt");
    EXPECT_EQ(Store.LastRow, -1);
    EXPECT_EQ(Store.LastCol, -1);
    EXPECT_EQ(form->Edit2->text(), "NOTHING.TXT");
}

TEST_F(FileTest, CellTextsRoundTripThroughTheFile) {
    Click(form->Button2);
    form->StringGrid1->SetCell(0, 0, "1");
    form->StringGrid1->SetCell(2, 0, "2");                           // an empty cell between
    form->StringGrid2->SetCell(0, 1, "5");                           // a constant alone
    form->StringGrid1->SetCell(0, 3, QString::fromLatin1("x\xe4"));  // row 2 empty
    form->StringGrid1->SetCell(1, 3, QStringLiteral("5€"));          // no 8-bit code: '?'

    Save("rt.txt");
    // Row 0 joins cells with single blanks, so the empty middle cell gives two blanks; row 1 is
    // only "=5"; empty row 2 is a bare CRLF; '€' has no Latin-1 code and becomes '?'.
    EXPECT_EQ(Bytes("rt.txt"), QByteArray("1  2=\r\n=5\r\n\r\nx\xe4 5?=\r\n"));
    Load("rt.txt");
    EXPECT_EQ(Row(0, 4), (QStringList{"1", "", "2", ""}));
    EXPECT_EQ(Row(1, 2), (QStringList{"", ""}));
    EXPECT_EQ(form->StringGrid2->Cell(0, 1), "5");
    EXPECT_EQ(Row(2, 2), (QStringList{"", ""}));
    EXPECT_EQ(Row(3, 3), (QStringList{QString::fromLatin1("x\xe4"), "5?", ""}));
    // LastCol 2 comes from the widest row, row 0, and LastRow 3 from the last line.
    EXPECT_EQ(Store.LastRow, 3);
    EXPECT_EQ(Store.LastCol, 2);
}

// Every kind of text a cell can hold comes back from a saved file into the
// same cell, as the same number: the blanks around it are left out.
TEST_F(FileTest, EveryTextASaveWritesLoadsBackIntoItsCell) {
    struct RoundTrip {
        const char* name;
        QString text;
        QString back;
    };
    // back is what loads again: leading and trailing blanks drop, a tab and a comma stay, and all
    // blanks become empty.
    const RoundTrip cases[] = {
        {"Integer", "12", "12"},
        {"Decimal", "-3.25", "-3.25"},
        {"Staggered", "  2.5000", "2.5000"},
        {"StaggeredNegative", " -5.0000", "-5.0000"},
        {"TrailingBlank", "1.5 ", "1.5"},
        {"Comma", "1,5", "1,5"},
        {"Exponent", "1.5E-2", "1.5E-2"},
        {"Letters", "abc", "abc"},
        {"Tab", "\t5", "\t5"},
        {"Latin1", QString::fromLatin1("\xe4\xdf"), QString::fromLatin1("\xe4\xdf")},
        {"OnlyBlanks", "   ", ""},
        {"Long", QString(200, u'7'), QString(200, u'7')},
    };
    // n gives every case its own file name, because a Save refuses a name that already exists.
    int n = 0;
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        // Button2 empties the grids, so each case starts from only its own cells.
        Click(form->Button2);
        // In a gap of the row and below an empty row, and as a constant.
        form->StringGrid1->SetCell(0, 0, "1");
        form->StringGrid1->SetCell(2, 0, c.text);
        form->StringGrid1->SetCell(1, 2, c.text);
        form->StringGrid2->SetCell(0, 2, c.text);
        const QString name = QStringLiteral("rt%1.txt").arg(n++);
        Save(name);
        ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(' ').toStdString();
        Load(name);
        EXPECT_TRUE(dialogs.messages.isEmpty());
        EXPECT_EQ(Row(0, 4), (QStringList{"1", "", c.back, ""}));
        EXPECT_EQ(Row(1, 3), (QStringList{"", "", ""}));
        EXPECT_EQ(Row(2, 3), (QStringList{"", c.back, ""}));
        EXPECT_EQ(form->StringGrid2->Cell(0, 2), c.back);
        // The stored factor and constant are compared as test::Bits gives them against ReadNumber
        // of the loaded text; the comparison is skipped when the reader reports an overflow.
        const NumberReading reading = ReadNumber(ToBytes(c.back));
        if (!reading.overflow) {
            EXPECT_EQ(test::Bits(Store.Factors[2][1]), test::Bits(reading.value));
            EXPECT_EQ(test::Bits(Store.Constants[2]), test::Bits(reading.value));
        }
    }
}

// A text that overflows is saved as it stands (its Load then reports the
// overflow, as for any file).
TEST_F(FileTest, AnOverflowingTextIsSavedAsItStands) {
    Click(form->Button2);
    form->StringGrid1->SetCell(0, 0, "1");
    form->StringGrid1->SetCell(2, 0, " 1e400 ");
    form->StringGrid2->SetCell(0, 2, "1e400");
    Save("over.txt");
    // The cell's surrounding blanks are dropped, but 1e400 itself is written unchanged; row 1 is
    // an empty line and row 2 holds only the constant.
    EXPECT_EQ(Bytes("over.txt"), QByteArray("1  1e400=\r\n\r\n=1e400\r\n"));
}

// A text that a file would split is not saved: the message names the cell,
// and no file is made.
TEST_F(FileTest, TextsAFileWouldSplitAreRefusedByName) {
    struct Refused {
        // col −1 selects StringGrid2, the constant column.
        int col;  // -1: the constant
        int row;
        const char* text;
        const char* cell;
    };
    // The message counts equations and unknowns from 1: row 1, col 2 is "Gleichung 2, x3", and col
    // 8, row 8 is "Gleichung 9, x9".
    const Refused cases[] = {
        {2, 1, "1 5", "Gleichung 2, x3"},         {0, 0, "1=2", "Gleichung 1, x1"},
        {-1, 3, "4#5", "Gleichung 4, Konstante"}, {8, 8, " 2 3 ", "Gleichung 9, x9"},
        {1, 1, "1\u001A2", "Gleichung 2, x2"},    {2, 2, "1\r2", "Gleichung 3, x3"}};
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.text);
        // Button7 restores the demo system each pass, so only the one bad cell differs between
        // cases.
        Click(form->Button7);
        dialogs.messages.clear();
        if (c.col < 0)
            form->StringGrid2->SetCell(0, c.row, c.text);
        else
            form->StringGrid1->SetCell(c.col, c.row, c.text);
        Save("split.txt");
        EXPECT_EQ(dialogs.messages,
                  QStringList{QStringLiteral("Nicht gespeichert: Der Text in %1 enthält ein "
                                             "Leerzeichen, „=“, „#“, ein Zeilenende oder Strg+Z; "
                                             "in der Datei würde er dort geteilt.")
                                  .arg(c.cell)});
        // A refused text makes no file at all, and the name field keeps the demo name.
        EXPECT_FALSE(QFile::exists("split.txt"));
        EXPECT_EQ(form->Edit2->text(), "DEMO-DATEN!");
    }
}

TEST_F(FileTest, EmptyNameOnSaveIsAnInvalidName) {
    Click(form->Button7);
    // On Save an empty name is an invalid-name fault, unlike Load, where it reports a missing
    // file.
    Save("");
    EXPECT_EQ(dialogs.faults, QStringList{"Ungültiger Dateiname."});
    EXPECT_EQ(form->Edit2->text(), "DEMO-DATEN!");
}

// Holds what the real prompt showed, read from the dialog before it is answered.
struct PromptSeen {
    QString caption, label, value, selected;
    int maxLength = 0;
    QStringList buttons;
    QString defaultButton;
};

// Answers the next real name prompt: types `typed`, then OK or Abbrechen.
void AnswerNextPrompt(PromptSeen& seen, QString typed, bool ok) {
    // The zero-delay timer fires once the modal dialog's own event loop runs; if no input dialog
    // is up yet it queues itself again. seen is held by reference, so it must outlive the click
    // that opens the prompt.
    QTimer::singleShot(0, [&seen, typed, ok] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            AnswerNextPrompt(seen, typed, ok);
            return;
        }
        auto* edit = dialog->findChild<QLineEdit*>();
        seen.caption = dialog->windowTitle();
        seen.label = dialog->labelText();
        seen.value = edit->text();
        seen.selected = edit->selectedText();
        seen.maxLength = edit->maxLength();
        QPushButton* cancel = nullptr;
        for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
            seen.buttons << b->text();
            if (b->isDefault()) seen.defaultButton = b->text();
            if (b->text() == "Abbrechen") cancel = b;
        }
        // The default text is fully selected, so typing replaces it rather than appending to it.
        QTest::keyClicks(edit, typed);
        if (ok)
            dialog->accept();
        else
            cancel->click();
    });
}

TEST_F(FileTest, RealNamePromptOffersTheDefaultAndAbbrechenSavesNothing) {
    // With no scripted dialogs set, the real QInputDialog appears and must be answered from the
    // timer.
    SetDialogs(nullptr);
    Click(form->Button7);
    PromptSeen seen;
    AnswerNextPrompt(seen, "typed.txt", false);
    form->Button3->click();
    EXPECT_EQ(seen.caption, "GLS-Datei speichern");
    EXPECT_EQ(seen.label, "Bitte Dateinamen angeben:");
    EXPECT_EQ(seen.value, "Gls.txt");
    EXPECT_EQ(seen.selected, "Gls.txt");
    // The name field admits at most 255 characters.
    EXPECT_EQ(seen.maxLength, 255);
    EXPECT_TRUE(seen.buttons.contains("OK"));
    EXPECT_TRUE(seen.buttons.contains("Abbrechen"));
    EXPECT_EQ(seen.defaultButton, "OK");
    // Abbrechen saves under neither the default nor the typed name.
    EXPECT_FALSE(QFile::exists("Gls.txt"));
    EXPECT_FALSE(QFile::exists("typed.txt"));
    EXPECT_EQ(form->Edit2->text(), "DEMO-DATEN!");

    PromptSeen confirmed;
    AnswerNextPrompt(confirmed, "typed.txt", true);
    form->Button3->click();
    EXPECT_EQ(Bytes("typed.txt"), Fixture("demo.txt"));
    EXPECT_EQ(form->Edit2->text(), "TYPED.TXT");
}

// How the real name prompt is left.
enum class PromptExit { Ok, Abbrechen, Escape, Close };

// load picks Button4, otherwise Button3 (Save).
struct ExitCase {
    const char* name;
    PromptExit exit;
    bool load;  // else Save
};

// Leaves the next real name prompt the given way, its default text as it is.
void LeaveNextPrompt(PromptExit exit) {
    // Same retry as AnswerNextPrompt; the default text is left as it is, so Return accepts
    // "Gls.txt".
    QTimer::singleShot(0, [exit] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog) return LeaveNextPrompt(exit);
        switch (exit) {
            case PromptExit::Ok:
                QTest::keyClick(dialog->findChild<QLineEdit*>(), Qt::Key_Return);
                return;
            case PromptExit::Abbrechen:
                for (QPushButton* b : dialog->findChildren<QPushButton*>())
                    if (b->text() == "Abbrechen") b->click();
                return;
            case PromptExit::Escape:
                QTest::keyClick(dialog->findChild<QLineEdit*>(), Qt::Key_Escape);
                return;
            case PromptExit::Close:
                dialog->close();
                return;
        }
    });
}

class PromptExits : public FileTest, public testing::WithParamInterface<ExitCase> {};

// Only "OK" goes on, with the default name; every other way out changes
// nothing: grids, results, store, extents and the name field as before,
// nothing read and nothing created.
TEST_P(PromptExits, OnlyOkGoesOn) {
    const ExitCase& c = GetParam();
    SetDialogs(nullptr);
    Put("Gls.txt", "5 6=7\r\n");
    // Gls.txt stays for the load cases and is removed for Save, since Save refuses an existing
    // name.
    if (!c.load) QFile::remove("Gls.txt");
    Click(form->Button7);
    Click(form->Button1);
    // A typed 9 after the solve must survive a cancelled prompt; SaveOk writes it, as "1 1 1 9=3"
    // shows.
    Type(form->StringGrid1, 3, 0, "9");
    const EquationStore before = Store;
    LeaveNextPrompt(c.exit);
    Click(c.load ? form->Button4 : form->Button3);
    if (c.exit == PromptExit::Ok) {
        if (c.load) {
            EXPECT_EQ(Row(0, 4), (QStringList{"5", "6", "", ""}));
        } else {
            EXPECT_EQ(Bytes("Gls.txt"), "1 1 1 9=3\r\n2 -3 -1=2\r\n4 -5 -1=1\r\n");
        }
        EXPECT_EQ(form->Edit2->text(), "GLS.TXT");
        return;
    }
    EXPECT_EQ(Row(0, 4), (QStringList{"1", "1", "1", "9"}));
    EXPECT_EQ(Column(form->StringGrid3, 0, 3), kDemoResults);
    EXPECT_EQ(Store.LastRow, before.LastRow);
    EXPECT_EQ(Store.LastCol, before.LastCol);
    EXPECT_EQ(Store.Factors[0][0], before.Factors[0][0]);
    EXPECT_EQ(Store.Results[2], before.Results[2]);
    EXPECT_EQ(form->Edit2->text(), "DEMO-DATEN!");
    // Gls.txt exists exactly in the load cases, and the file count of 1 or 0 shows that no hidden
    // temporary was left.
    EXPECT_EQ(QFile::exists("Gls.txt"), c.load);
    EXPECT_EQ(QDir().entryList(QDir::Files | QDir::Hidden).size(), c.load ? 1 : 0);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(LoadAndSave, PromptExits,
                         testing::Values(ExitCase{"LoadOk", PromptExit::Ok, true},
                                         ExitCase{"LoadAbbrechen", PromptExit::Abbrechen, true},
                                         ExitCase{"LoadEscape", PromptExit::Escape, true},
                                         ExitCase{"LoadClose", PromptExit::Close, true},
                                         ExitCase{"SaveOk", PromptExit::Ok, false},
                                         ExitCase{"SaveAbbrechen", PromptExit::Abbrechen, false},
                                         ExitCase{"SaveEscape", PromptExit::Escape, false},
                                         ExitCase{"SaveClose", PromptExit::Close, false}),
                         test::CaseName{});

}  // namespace
}  // namespace vektoria
