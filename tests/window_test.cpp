/*
 * Tests the equation-solving window through the WindowTest fixture. They cover the named controls'
 * geometry, captions, hints and fonts, then focus and keys inside and between the grids, then the
 * commands behind the buttons. Each test drives the form with simulated clicks and keystrokes. It
 * then reads the grids, the shared Store (factors, constants, results and the LastRow/LastCol
 * extents) and what the fixture's dialogs object recorded as messages and faults. Numbers are
 * compared bit for bit through Bits, and tests that change the floating-point rounding mode set it
 * back to nearest before checking. One test removes the dialog recorder and closes real message
 * boxes from a timer.
 */
#include <QFont>
#include <QFontInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <bit>
#include <cfenv>
#include <cmath>

#include "tests/support/cases.h"
#include "tests/window_fixture.h"

namespace vektoria {
namespace {

using test::PrintTo;

using test::Bits;

// ------------------------------------------------------------ the window

struct ControlCase {
    // Object name used for the lookup and printed with every failed expectation, so a failing row
    // of the table names its control.
    const char* name;
    // Expected rectangle in the form's own coordinates; this holds only because each control must
    // be a direct child of the form.
    QRect geometry;
    QString caption;
    QString hint;
};

TEST_F(WindowTest, ControlsStandWhereTheLayoutPutsThem) {
    // The caption column is empty for grids and edits: only buttons (check box included), group
    // boxes and labels have a text the loop reads.
    const ControlCase controls[] = {
        {"StringGrid1", {16, 48, 393, 153}, "", "Faktoren"},
        {"StringGrid2", {448, 48, 57, 153}, "", "Konstanten"},
        {"StringGrid3", {576, 48, 65, 153}, "", "Ergebnisse"},
        {"Button1", {520, 128, 41, 25}, "Löse >", "Berechnen"},
        {"Button2", {96, 240, 81, 17}, "Matrix löschen", "Clear"},
        {"Button3", {16, 240, 81, 17}, "Speichern", "Sichern"},
        {"Button4", {16, 224, 81, 17}, "Laden", "Öffnen"},
        {"Button5", {632, 8, 17, 17}, "X", "Tschüss!"},
        {"Button7", {96, 224, 81, 17}, "Demo", ""},
        {"CheckBox1", {240, 216, 161, 17}, "Gestaffelte Matrix ausgeben", "Übersicht"},
        {"Edit1", {424, 224, 217, 21}, "", "Copyright"},
        {"Edit2", {240, 240, 153, 21}, "", "Offene Datei"},
        {"GroupBox1", {8, 0, 641, 265}, " Berechne GLS ", ""},
        {"GroupBox4", {8, 32, 409, 177}, " Faktoren ", ""},
        {"GroupBox5", {440, 32, 73, 177}, " Konstanten ", ""},
        {"GroupBox6", {568, 32, 81, 177}, " Ergebnis ", ""},
        {"GroupBox2", {8, 208, 409, 57}, " GLS ... ", ""},
        {"GroupBox3", {416, 208, 233, 57}, "", ""},
        {"Label1", {208, 240, 28, 13}, "Datei:", ""},
        {"Label2", {424, 128, 9, 19}, "=", ""},
    };
    for (const ControlCase& c : controls) {
        auto* w = form->findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->parentWidget(), form.get()) << c.name;
        EXPECT_EQ(w->geometry(), c.geometry) << c.name;
        EXPECT_EQ(w->toolTip(), c.hint) << c.name;
        QString caption;
        // At most one of these casts succeeds for a widget; for any other type the caption stays
        // empty and is compared with "".
        if (auto* b = qobject_cast<QAbstractButton*>(w)) caption = b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w)) caption = g->title();
        if (auto* l = qobject_cast<QLabel*>(w)) caption = l->text();
        EXPECT_EQ(caption, c.caption) << c.name;
    }
    EXPECT_EQ(form->windowTitle(), "Vektoria");
    // 652 × 276 inside; where the window has a frame, 660 × 303 with it.
    const QMargins frame = form->windowHandle()->frameMargins();
    // Without frame margins, or on the offscreen platform, only the inner size can be checked;
    // otherwise the frame adds 8 × 27 (660 − 652, 303 − 276).
    if (frame.isNull() || QGuiApplication::platformName() == QLatin1String("offscreen"))
        EXPECT_EQ(form->size(), QSize(652, 276));
    else  // once the first frame is on screen
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return form->size().grownBy(frame) == QSize(660, 303); }, 2000))
            << form->size().grownBy(frame).width() << " x " << form->size().grownBy(frame).height();
    // The font sizes are checked in pixels: QFont::pixelSize returns -1 for a size given in
    // points, so a point-sized font fails here.
    EXPECT_EQ(form->font().pixelSize(), 11);
    // Only the "=" label between the factor and constant grids is bold and larger, at 16 pixels.
    EXPECT_TRUE(form->Label2->font().bold());
    EXPECT_EQ(form->Label2->font().pixelSize(), 16);
    // The controls are drawn above the frames.
    EXPECT_GT(form->children().indexOf(form->StringGrid1),
              form->children().indexOf(form->GroupBox4));
}

// One family everywhere, cell editors included: each further face that the
// window asks for costs its start-up a font search and a file.
TEST_F(WindowTest, EveryControlShowsTheLayoutsFace) {
    // findChildren searches recursively, so the cell editors of all grids are counted; more than
    // 60 widgets shows they are included.
    const QList<QWidget*> widgets = form->findChildren<QWidget*>();
    ASSERT_GT(widgets.size(), 60);
    for (const QWidget* w : widgets)
        EXPECT_EQ(QFontInfo(w->font()).family(), "Liberation Sans")
            << w->objectName().toStdString();
    // What a widget lays out with before it has a parent: an editor's first
    // layout happens there.
    EXPECT_EQ(QFontInfo(QFont()).family(), "Liberation Sans");
    // Same pixel size as the form, so an editor's first layout, made before it has a parent,
    // matches its later one.
    EXPECT_EQ(QFont().pixelSize(), form->font().pixelSize());
}

// The notice in Edit1 is only checked by its shape: upper case, longer than six characters, with a
// fixed ending.
TEST_F(WindowTest, FirstActivationShowsTheNoticeAndFocusesTheFirstCell) {
    EXPECT_TRUE(form->Edit1->text().endsWith("MAI 07"));
    EXPECT_EQ(form->Edit1->text(), form->Edit1->text().toUpper());
    EXPECT_GT(form->Edit1->text().size(), 6);
    EXPECT_EQ(form->Edit2->text(), "UNBENANNT");
    EXPECT_FALSE(form->Edit1->isEnabled());
    EXPECT_FALSE(form->Edit2->isEnabled());
    EXPECT_FALSE(form->StringGrid3->isEnabled());
    EXPECT_TRUE(form->StringGrid1->isEnabled());
    EXPECT_FALSE(form->CheckBox1->isChecked());
    // Activation puts the focus into the editor of column 0, row 0 of the coefficient grid; typed
    // keys reach it and update the stored cell text.
    EXPECT_EQ(QApplication::focusWidget(), form->StringGrid1->CellEditor(0, 0));
    QTest::keyClicks(QApplication::focusWidget(), "42");
    EXPECT_EQ(form->StringGrid1->Cell(0, 0), "42");
}

// The results grid is disabled, so neither a click on one of its editors nor setFocus on the grid
// moves the focus away from the first cell.
TEST_F(WindowTest, ResultsGridTakesNoClicksOrFocus) {
    Click(form->StringGrid3->CellEditor(0, 2));
    EXPECT_EQ(QApplication::focusWidget(), form->StringGrid1->CellEditor(0, 0));
    form->StringGrid3->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), form->StringGrid1->CellEditor(0, 0));
}

// Editors are addressed as (column, row) in a 6 × 6 visible area: Tab from (5, 5) wraps to (0, 0),
// and from the end of a row goes to the next row.
TEST_F(WindowTest, TabWrapsInsideEachGrid) {
    StringGrid* g = form->StringGrid1;
    g->CellEditor(5, 5)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), g->CellEditor(0, 0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), g->CellEditor(5, 5));
    g->CellEditor(5, 0)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), g->CellEditor(0, 1)) << "on to the next row";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), g->CellEditor(5, 0));

    StringGrid* k = form->StringGrid2;
    k->CellEditor(0, 5)->setFocus();
    // The constants grid has one column of six cells, so six Tabs from (0, 5) wrap through (0,
    // 0)…(0, 4) and end back at (0, 5).
    for (int i = 0; i < 6; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), k->CellEditor(0, 5)) << "Tab never leaves the grid";
}

// Left and Right move the caret inside the text and leave the cell only from the text's end in
// that direction; Up and Down leave at once, and no arrow wraps at the grid's edge.
TEST_F(WindowTest, ArrowKeysMoveBetweenCellsFromTheTextsEnds) {
    StringGrid* g = form->StringGrid1;
    Type(g, 1, 1, "123");
    QWidget* cell = g->CellEditor(1, 1);
    QTest::keyClick(cell, Qt::Key_Left);  // inside the text: the caret moves
    EXPECT_EQ(QApplication::focusWidget(), cell);
    QTest::keyClick(cell, Qt::Key_Right);  // back at the end: next press leaves
    EXPECT_EQ(QApplication::focusWidget(), cell);
    QTest::keyClick(cell, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), g->CellEditor(2, 1));
    // Entered by an arrow, the text is all selected: Left leaves at once.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), cell);
    EXPECT_EQ(static_cast<QLineEdit*>(cell)->selectedText(), "123");
    QTest::keyClick(cell, Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), g->CellEditor(0, 1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), g->CellEditor(0, 0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);  // no wrap at the edge
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), g->CellEditor(0, 0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), g->CellEditor(0, 1));
    // Typing into a cell just entered replaces its text.
    g->CellEditor(1, 1)->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), "7");
    EXPECT_EQ(g->Cell(1, 1), "7");
}

// Edit1, Edit2 and the results grid are disabled and are passed over: Tab after Button7 enters the
// coefficient grid, and Shift+Tab from Button1 lands in the constants grid.
TEST_F(WindowTest, TabMovesBetweenControlsInTheWindowsOrder) {
    // Inside a grid Tab moves between cells; between the other controls it
    // follows the window's order and passes over the disabled ones.
    form->Button1->setFocus();
    const QWidget* expected[] = {form->Button2, form->Button3,   form->Button4,
                                 form->Button5, form->CheckBox1, form->Button7};
    for (const QWidget* w : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w) << w->objectName().toStdString();
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(form->StringGrid1->isAncestorOf(QApplication::focusWidget()))
        << "from Demo back to the coefficient grid";
    form->Button1->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(form->StringGrid2->isAncestorOf(QApplication::focusWidget()))
        << "backwards past the disabled results grid";
}

// The coefficient grid keeps texts beyond its 6 × 6 editors, up to (9, 9); a column index of 10 is
// outside it, so that write is dropped and reads back empty.
TEST_F(WindowTest, HiddenCellsKeepTheirTextOutOfSight) {
    StringGrid* g = form->StringGrid1;
    g->SetCell(6, 6, "hidden");
    g->SetCell(9, 9, "far");
    g->SetCell(10, 0, "beyond");
    EXPECT_EQ(g->Cell(6, 6), "hidden");
    EXPECT_EQ(g->Cell(9, 9), "far");
    EXPECT_EQ(g->Cell(10, 0), "");
    EXPECT_EQ(g->CellEditor(6, 6), nullptr);
    const auto editors = g->findChildren<GridCell*>();
    // 36 editors, one per visible cell; hidden cells have no editor, so CellEditor(6, 6) is null.
    EXPECT_EQ(editors.size(), 36);
    for (GridCell* e : editors) EXPECT_NE(e->text(), "hidden");
    ClearInputGrids();  // every cell a file can fill, so nothing of it is saved again
    EXPECT_EQ(g->Cell(6, 6), "");
    EXPECT_EQ(g->Cell(9, 9), "");
}

TEST_F(WindowTest, EditingKeysOtherThanTypingReachTheCellToo) {
    StringGrid* g = form->StringGrid1;
    Type(g, 0, 0, "123");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(g->Cell(0, 0), "12");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);  // undo
    // Compared with the editor rather than a fixed text, so the stored cell follows whatever undo
    // restored.
    EXPECT_EQ(g->Cell(0, 0), g->CellEditor(0, 0)->text());
    g->CellEditor(0, 0)->selectAll();
    g->CellEditor(0, 0)->cut();
    EXPECT_EQ(g->Cell(0, 0), "");
}

// 40000 characters: the cell stores the whole text while its editor shows a shorter prefix flagged
// by ShownCut.
TEST_F(WindowTest, OverlongTextIsKeptWholeAndCannotBeEditedShort) {
    const QString text(40000, u'1');
    StringGrid* g = form->StringGrid1;
    g->SetCell(1, 0, text);
    EXPECT_EQ(g->Cell(1, 0), text);
    // The editor shows a prefix, marked as cut; the cell keeps the whole.
    EXPECT_TRUE(text.startsWith(g->CellEditor(1, 0)->text()));
    EXPECT_LT(g->CellEditor(1, 0)->text().size(), text.size());
    EXPECT_TRUE(g->CellEditor(1, 0)->ShownCut());
    // Read-only while cut, so the typed "9" cannot change the stored text; setting a short text
    // makes the editor writable again.
    EXPECT_TRUE(g->CellEditor(1, 0)->isReadOnly());
    g->CellEditor(1, 0)->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), "9");
    EXPECT_EQ(g->Cell(1, 0), text);
    g->SetCell(1, 0, "short");
    EXPECT_FALSE(g->CellEditor(1, 0)->isReadOnly());
}

// Even with demo data loaded, the close button hides the window without recording any message.
TEST_F(WindowTest, CloseButtonEndsTheWindowWithoutAQuestion) {
    LoadDemoData();
    Click(form->Button5);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// ------------------------------------------------------------ commands

TEST_F(WindowTest, TypedSystemIsSolvedByAClickRightAfterTyping) {
    // Builds 2x + y = 5 and x − y = 1, which gives x = 2 and y = 1; results are written with four
    // decimals and the unused third row stays empty.
    Type(form->StringGrid1, 0, 0, "2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "1");
    Type(form->StringGrid1, 0, 1, "1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "-1");
    Type(form->StringGrid2, 0, 0, "5");
    // The last constant is still only in its editor when Button1 is clicked, so solving must take
    // the text the editor holds.
    Type(form->StringGrid2, 0, 1, "1");  // no Enter, no cell change
    Click(form->Button1);
    EXPECT_EQ(Column(form->StringGrid3, 0, 3), (QStringList{"2.0000", "1.0000", ""}));
    // The extents are the highest used row and column indices, here 1 for a 2 × 2 system.
    EXPECT_EQ(Store.LastRow, 1);
    EXPECT_EQ(Store.LastCol, 1);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Demo fills a 3 × 3 system and names it in Edit2.
TEST_F(WindowTest, DemoThenSolveShowsTheResults) {
    Click(form->Button7);
    EXPECT_EQ(form->Edit2->text(), "DEMO-DATEN!");
    EXPECT_EQ(Store.LastRow, 2);
    EXPECT_EQ(Store.LastCol, 2);
    Click(form->Button1);
    EXPECT_EQ(Column(form->StringGrid3, 0, 7), kDemoResults + QStringList(4, QString()));
    // Checked bit for bit: the third result lies 2^-48 above −9.5, the rounding residue of the
    // solver's arithmetic.
    EXPECT_EQ(Bits(Store.Results[2]), Bits(-9.5 + std::ldexp(1.0, -48)));
    EXPECT_EQ(form->StringGrid1->Cell(1, 1), "-3") << "input texts untouched without the option";
}

// With the option on, solving writes the eliminated system back as eight-character texts:
// back-substitution gives x3 = −3.8 / 0.4 = −9.5, x2 = (−4 − (−3)(−9.5)) / (−5) = 6.5 and x1 = 3 −
// 6.5 + 9.5 = 6.
TEST_F(WindowTest, StaggeredDisplayWritesEightCharacterTexts) {
    Click(form->Button7);
    form->CheckBox1->setChecked(true);
    // The emptied cell (3, 3) lies outside the 3 × 3 extents, so neither it nor any other cell of
    // row 3 or column 3 is written.
    form->StringGrid1->SetCell(3, 3, "");  // stays unwritten
    Click(form->Button1);
    const QStringList rows[] = {{"  1.0000", "  1.0000", "  1.0000"},
                                {"  0.0000", " -5.0000", " -3.0000"},
                                {"  0.0000", "  0.0000", "  0.4000"}};
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(Column(form->StringGrid1, r, 3),
                  (QStringList{rows[0][r], rows[1][r], rows[2][r]}));
    EXPECT_EQ(Column(form->StringGrid2, 0, 4),
              (QStringList{"  3.0000", " -4.0000", " -3.8000", ""}));
    for (int i = 0; i <= 6; ++i) {
        EXPECT_EQ(form->StringGrid1->Cell(3, i), "");
        EXPECT_EQ(form->StringGrid1->Cell(i, 3), "");
    }
    EXPECT_EQ(Column(form->StringGrid3, 0, 3), kDemoResults);

    // Solving the staggered texts again gives the same results.
    form->CheckBox1->setChecked(false);
    // Results are cleared first, so the second comparison can only pass if solving the staggered
    // texts wrote them again.
    ClearResults();
    Click(form->Button1);
    EXPECT_EQ(Column(form->StringGrid3, 0, 3), kDemoResults);
    EXPECT_TRUE(dialogs.faults.isEmpty());
}

// Rounding is left upward before the click, yet the stored values equal round-to-nearest ones (6 −
// 2^-49 and 0.4 + 2^-53), so the command sets its own rounding mode.
TEST_F(WindowTest, EveryCommandStartsFromTheSameFloatingPointState) {
    Click(form->Button7);
    std::fesetround(FE_UPWARD);  // something left the state changed
    Click(form->Button1);
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(Bits(Store.Results[0]), Bits(6 - std::ldexp(1.0, -49)));
    EXPECT_EQ(Bits(Store.Factors[2][2]), Bits(0.4 + std::ldexp(1.0, -53)));
}

// A single blank counts as content: it raises both extents to 3 although the whole row is zero.
TEST_F(WindowTest, LoneBlankRaisesTheExtents) {
    Click(form->Button7);
    Type(form->StringGrid1, 3, 3, " ");
    Click(form->Button1);
    EXPECT_EQ(Store.LastRow, 3);
    EXPECT_EQ(Store.LastCol, 3);
    // Row 3 is all zeros: back-substitution meets 0 / 0 at once.
    EXPECT_EQ(dialogs.faults, QStringList{"Ungültige Gleitkommaoperation."});
    // A faulting solve writes no results: four rows of the results grid stay empty.
    EXPECT_EQ(Column(form->StringGrid3, 0, 4), (QStringList{"", "", "", ""}));
}

// Solves x + y = 4 and x − y = 2, giving 3 and 1; the constant 99 in row 2 has no coefficients, so
// LastRow stays 1.
TEST_F(WindowTest, ConstantAloneDoesNotRaiseTheExtents) {
    Click(form->Button2);
    Type(form->StringGrid1, 0, 0, "1");
    Type(form->StringGrid1, 1, 0, "1");
    Type(form->StringGrid1, 0, 1, "1");
    Type(form->StringGrid1, 1, 1, "-1");
    Type(form->StringGrid2, 0, 0, "4");
    Type(form->StringGrid2, 0, 1, "2");
    Type(form->StringGrid2, 0, 2, "99");
    Click(form->Button1);
    EXPECT_EQ(Store.LastRow, 1);
    EXPECT_EQ(Column(form->StringGrid3, 0, 3), (QStringList{"3.0000", "1.0000", ""}));
}

// Clearing first leaves no data, which gives the first message; the next block types three columns
// in two rows.
TEST_F(WindowTest, ChecksShowTheirMessages) {
    Click(form->Button2);
    Click(form->Button1);
    EXPECT_EQ(dialogs.messages, QStringList{"Keine Daten vorhanden!"});

    // Two equations in three unknowns.
    for (int c = 0; c < 3; ++c) {
        Type(form->StringGrid1, c, 0, "1");
        Type(form->StringGrid1, c, 1, "2");
    }
    Click(form->Button1);
    EXPECT_EQ(dialogs.messages.last(), "Matrix nicht quadratisch!");
    // The extents fall back to 0 when the system is not square, and no fault is recorded.
    EXPECT_EQ(Store.LastRow, 0);
    EXPECT_EQ(Store.LastCol, 0);
    EXPECT_TRUE(dialogs.faults.isEmpty());
}

// One row of the parameterised test; name is used for the generated test name through
// test::CaseName.
struct EmptiedDemoCase {
    const char* name;
    bool keepThirdConstant;
    QString fault;
};

class EmptiedDemo : public WindowTest, public testing::WithParamInterface<EmptiedDemoCase> {};

// Emptying row 2 and column 2 zeroes the third pivot: with the third constant also emptied
// back-substitution meets 0 / 0, with it kept a nonzero constant over zero.
TEST_P(EmptiedDemo, FaultLeavesEarlierResultsStanding) {
    Click(form->Button7);
    Click(form->Button1);
    for (int i = 0; i < 3; ++i) {
        form->StringGrid1->SetCell(2, i, "");
        form->StringGrid1->SetCell(i, 2, "");
    }
    if (!GetParam().keepThirdConstant) form->StringGrid2->SetCell(0, 2, "");
    Click(form->Button1);
    EXPECT_EQ(dialogs.faults, QStringList{GetParam().fault});
    EXPECT_EQ(Store.LastRow, 2);
    EXPECT_EQ(Store.LastCol, 2);
    // The failed solve leaves the results from the first solve in the results grid.
    EXPECT_EQ(Column(form->StringGrid3, 0, 3), kDemoResults);
    // The program goes on: the next command works normally.
    Click(form->Button7);
    Click(form->Button1);
    // The later demo and solve add no fault: the count stays at the one from the failed solve.
    EXPECT_EQ(dialogs.faults.size(), 1);
    EXPECT_EQ(Column(form->StringGrid3, 0, 3), kDemoResults);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmptiedDemo,
    testing::Values(EmptiedDemoCase{"ZeroOverZero", false, "Ungültige Gleitkommaoperation."},
                    EmptiedDemoCase{"ConstantOverZero", true, "Gleitkommadivision durch Null."}),
    test::CaseName{});

// "1e400" overflows a double when read; cells are read row by row, so (3, 0) is read before the
// faulting (1, 1) and raises LastCol, while (0, 4) in a later row is never read.
TEST_F(WindowTest, OverflowingCellEndsSolveBeforeTheSolver) {
    Click(form->Button7);
    Click(form->Button1);
    // A marker value: it surviving shows the faulting cell's number is not stored.
    Store.Factors[1][1] = 77;  // keeps its value when its cell faults
    form->StringGrid1->SetCell(1, 1, "1e400");
    form->StringGrid1->SetCell(3, 0, "5");  // before the faulting cell: raises LastCol
    form->StringGrid1->SetCell(0, 4, "5");  // after it: not read
    Click(form->Button1);
    EXPECT_EQ(dialogs.faults, QStringList{"Gleitkommaüberlauf."});
    EXPECT_EQ(Store.Factors[1][1], 77);
    EXPECT_EQ(Store.Factors[1][0], 2) << "cells before it are stored";
    EXPECT_EQ(Store.LastCol, 3);
    EXPECT_EQ(Store.LastRow, 2);
    EXPECT_EQ(Column(form->StringGrid3, 0, 3), kDemoResults);
}

// A diagonal of 2 with constants 2(i + 1) gives x_i = i + 1, so row 6, which has no editor, solves
// to 7.
TEST_F(WindowTest, HiddenSeventhRowAndColumnTakePart) {
    for (int i = 0; i <= 6; ++i) {
        form->StringGrid1->SetCell(i, i, "2");
        form->StringGrid2->SetCell(0, i, QString::number(2 * (i + 1)));
    }
    Click(form->Button1);
    EXPECT_EQ(Store.LastRow, 6);
    EXPECT_EQ(form->StringGrid3->Cell(0, 6), "7.0000");
    EXPECT_EQ(form->StringGrid3->Cell(0, 0), "1.0000");
}

// Clear empties all seven rows of the three grids and the results, and resets the extents, but
// keeps the stored factors, Edit2's name and the option.
TEST_F(WindowTest, ClearEmptiesGridsAndResetsExtents) {
    Click(form->Button7);
    Click(form->Button1);
    form->CheckBox1->setChecked(true);
    Click(form->Button2);
    for (int r = 0; r <= 6; ++r) {
        EXPECT_EQ(form->StringGrid3->Cell(0, r), "");
        EXPECT_EQ(Store.Results[r], 0.0);
        EXPECT_EQ(form->StringGrid2->Cell(0, r), "");
        for (int c = 0; c <= 6; ++c) EXPECT_EQ(form->StringGrid1->Cell(c, r), "");
    }
    EXPECT_EQ(Store.LastRow, 0);
    EXPECT_EQ(Store.LastCol, 0);
    EXPECT_EQ(Store.Factors[1][1], -5) << "numbers stay until the next solve";
    EXPECT_EQ(form->Edit2->text(), "DEMO-DATEN!");
    EXPECT_TRUE(form->CheckBox1->isChecked());
}

// A 1 at (5, 5) raises the extents to 5 and the solve faults on zero pivots; Demo then clears that
// cell and sets the extents back to 2.
TEST_F(WindowTest, DemoOverALargerSystemResetsToThreeByThree) {
    form->StringGrid1->SetCell(5, 5, "1");
    Click(form->Button1);  // extents (5, 5), faults on the zero pivots
    Click(form->Button7);
    EXPECT_EQ(Store.LastRow, 2);
    EXPECT_EQ(Store.LastCol, 2);
    EXPECT_EQ(form->StringGrid1->Cell(5, 5), "");
}

// ------------------------------------------------------------ real boxes

// Closes the next modal box from a timer, after recording what it showed.
struct BoxSeen {
    // Window title, text, icon and button texts of the box, filled in by the timer callback.
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// The zero-delay timer fires inside the modal box's event loop; if no modal box is up yet, it
// schedules itself again. The callback holds seen by reference, so seen must live until the box is
// closed.
void CloseNextBox(BoxSeen& seen) {
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            CloseNextBox(seen);  // not up yet
            return;
        }
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* b : box->buttons()) seen.buttons << b->text();
        // Pressing OK ends the box's event loop, which lets the click that opened it return.
        box->button(QMessageBox::Ok)->click();
    });
}

// SetDialogs(nullptr) stops the fixture from recording, so each solve check opens a real
// QMessageBox.
TEST_F(WindowTest, RealMessageBoxAndFaultReport) {
    Click(form->Button2);
    SetDialogs(nullptr);
    form->Button1->setFocus(Qt::MouseFocusReason);  // as a click leaves it
    // Each click opens a real box; it is closed from a timer once it is up.
    const auto clickAndRead = [this] {
        BoxSeen seen;
        CloseNextBox(seen);
        form->Button1->click();
        return seen;
    };
    const auto expectBox = [](const BoxSeen& seen, const QString& text, QMessageBox::Icon icon) {
        EXPECT_EQ(seen.caption, "Zivavudirarariv");
        EXPECT_EQ(seen.text, text);
        EXPECT_EQ(seen.icon, icon);
        EXPECT_EQ(seen.buttons, QStringList{"OK"});
    };
    // A check message has no icon, while a fault report such as the overflow is shown as critical;
    // both offer only an OK button.
    expectBox(clickAndRead(), "Keine Daten vorhanden!", QMessageBox::NoIcon);
    form->StringGrid1->SetCell(0, 1, "1e400");
    expectBox(clickAndRead(), "Gleitkommaüberlauf.", QMessageBox::Critical);

    // The window is active again with the focus where it was, and the
    // activation steps did not run again.
    form->activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(form->focusWidget(), form->Button1);
    EXPECT_TRUE(form->Edit1->text().endsWith("MAI 07"));
}

// A full stop is appended only when the last character sorts after '.': 'f' and '5' do, while '!'
// and '-' sort before it and '.' itself gets none. Empty text stays empty.
TEST(FaultReportText, AddsAFullStopAfterCharactersSortingAfterIt) {
    EXPECT_EQ(FaultReportText("Gleitkommaüberlauf"), "Gleitkommaüberlauf.");
    EXPECT_EQ(FaultReportText("E/A-Fehler 5"), "E/A-Fehler 5.");
    EXPECT_EQ(FaultReportText("Fertig."), "Fertig.");
    EXPECT_EQ(FaultReportText("Was?!"), "Was?!");
    EXPECT_EQ(FaultReportText("Fehler 5"), "Fehler 5.");
    EXPECT_EQ(FaultReportText("Ende-"), "Ende-");
    EXPECT_EQ(FaultReportText(""), "");
}

}  // namespace
}  // namespace vektoria

namespace vektoria {
namespace {

// Every constant of the transfer area is read, also of a row with no
// coefficient: its overflow still ends the solve.
TEST_F(WindowTest, AConstantOfARowWithoutCoefficientsIsReadToo) {
    Click(form->Button7);
    form->StringGrid2->SetCell(0, 5, "1e400");
    Click(form->Button1);
    EXPECT_EQ(dialogs.faults, QStringList{"Gleitkommaüberlauf."});
    EXPECT_EQ(Column(form->StringGrid3, 0, 3), (QStringList{"", "", ""}));
}

// The reading follows the program's rounding, whatever a library left set:
// "0.3", "7e-1" and "1.5e-2" read one unit higher under upward rounding.
TEST_F(WindowTest, CellsAreReadToNearestWhateverRoundingWasLeftSet) {
    Type(form->StringGrid1, 0, 0, "0.3");
    Type(form->StringGrid1, 1, 1, "7e-1");
    Type(form->StringGrid2, 0, 0, "1.5e-2");
    Type(form->StringGrid2, 0, 1, "1");
    std::fesetround(FE_UPWARD);
    Click(form->Button1);
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(Bits(Store.Factors[0][0]), Bits(0.3));
    EXPECT_EQ(Bits(Store.Factors[1][1]), Bits(0.7));
    EXPECT_EQ(Bits(Store.Constants[0]), Bits(0.015));
}

// Results are written by the program and stay read-only, also for screen
// readers; a line end that reaches a cell by any route is dropped.
TEST_F(WindowTest, WrittenResultsStayReadOnlyAndLineEndsNeverReachACell) {
    Click(form->Button7);
    Click(form->Button1);
    // Every written result cell stays read-only.
    for (int r = 0; r < 3; ++r) EXPECT_TRUE(form->StringGrid3->CellEditor(0, r)->isReadOnly()) << r;
    GridCell* cell = form->StringGrid1->CellEditor(3, 3);
    cell->setFocus(Qt::OtherFocusReason);
    // A carriage return passed to insert is dropped; the next insert goes at the caret after
    // "1.5", so it appends and its line feed is dropped too.
    cell->insert(QStringLiteral("1.5\r"));
    EXPECT_EQ(form->StringGrid1->Cell(3, 3), "1.5");
    cell->insert(QStringLiteral("\n2"));
    EXPECT_EQ(form->StringGrid1->Cell(3, 3), "1.52");
}

}  // namespace
}  // namespace vektoria
