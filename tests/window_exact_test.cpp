// The exact check of systems loaded from files: the texts of the file are
// the system checked, however many digits they have.
#include <QElapsedTimer>
#include <random>
#include <string>

#include "app/toolkit/grid_accessible.h"
#include "tests/file_fixture.h"

namespace vektoria {
namespace {

// Hilbert's matrix of order 8 with 16 significant digits, as a spreadsheet
// writes it, and ones as constants: the typed system's x3 is -7560.0001,
// which the elimination misses in its fourth decimal.
TEST_F(FileTest, AHilbertSystemIsCheckedAsTheFileWritesIt) {
    Put("hilbert8.txt", Fixture("hilbert8.txt"));
    Load("hilbert8.txt");
    Click(form->Button1);
    ASSERT_TRUE(dialogs.faults.isEmpty());
    GridCell* x3 = form->StringGrid3->CellEditor(0, 2);
    EXPECT_TRUE(x3->Marked());
    EXPECT_TRUE(x3->Mark().startsWith(
        QStringLiteral("x3 = %1 (genau: -7560.0001").arg(form->StringGrid3->Cell(0, 2).trimmed())))
        << x3->Mark().toStdString();
    for (const QString& line : form->StringGrid3->toolTip().split(u'\n'))
        EXPECT_LT(line.size(), 80) << line.toStdString();
    // Load takes the results and everything said of them away.
    Load("hilbert8.txt");
    EXPECT_EQ(form->StringGrid3->toolTip(), "Ergebnisse");
    EXPECT_EQ(form->StringGrid3->accessibleDescription(), QString());
    EXPECT_FALSE(x3->Marked());
}

// Every cell of a 10 x 10 system 4000 digits long: the check does not
// hold the window, it says the system is not checked.
TEST_F(FileTest, ThousandsOfDigitsInEveryCellAreNotCheckedAndHoldNothing) {
    std::mt19937_64 random(4000);
    std::uniform_int_distribution<int> digit(0, 9);
    QByteArray file;
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c <= 10; ++c) {
            std::string text = c == r ? "9." : "0.";
            for (int i = 0; i < 4000; ++i) text.push_back(static_cast<char>('0' + digit(random)));
            file += QByteArray::fromStdString(text) + (c < 9 ? " " : c == 9 ? "=" : "\r\n");
        }
    }
    Put("long.txt", file);
    Load("long.txt");
    QElapsedTimer timer;
    timer.start();
    Click(form->Button1);
    EXPECT_LT(timer.elapsed(), kCommandLimitMs);
    ASSERT_TRUE(dialogs.faults.isEmpty());
    const QString tooLong = QStringLiteral("Nicht geprüft: zu viele Stellen.");
    EXPECT_TRUE(form->StringGrid3->toolTip().startsWith("Ergebnisse\n" + tooLong));
    EXPECT_TRUE(form->findChild<Announcer*>()->Text().startsWith(tooLong));
    for (int r = 0; r < 6; ++r) EXPECT_FALSE(form->StringGrid3->CellEditor(0, r)->Marked()) << r;
}

}  // namespace
}  // namespace vektoria
