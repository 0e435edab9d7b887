// What is typed, pasted and read is what is computed: pastes that replace
// whole cells or go in at the caret by every route, the decimal comma,
// Return, double clicks, marks on texts that are not read whole, cut texts
// shown as cut, and results that can be read and copied whole.
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>

#include "app/toolkit/colours.h"
#include "app/toolkit/gnumeric_column.h"
#include "app/toolkit/pasted_text.h"
#include "app/toolkit/sylk.h"
#include "numtext/numtext.h"
#include "tests/file_fixture.h"

namespace vektoria {
namespace {

// ---------------------------------------------------------------- pasting

enum class Route { CtrlV, ShiftInsert, ContextMenu, Drop, MiddleButton };

const char* RouteName(Route route) {
    switch (route) {
        case Route::CtrlV:
            return "CtrlV";
        case Route::ShiftInsert:
            return "ShiftInsert";
        case Route::ContextMenu:
            return "ContextMenu";
        case Route::Drop:
            return "Drop";
        case Route::MiddleButton:
            return "MiddleButton";
    }
    return "";
}

QAction* MenuAction(QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions())
        if (action->text().remove(u'&').section(u'\t', 0, 0) == text) return action;
    return nullptr;
}

// Where the caret stands in a cell, as a point for the mouse.
QPoint CaretPoint(GridCell* cell) {
    return cell->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
}

// The text (none for a null text), and a spreadsheet's SYLK payload where
// there is one.
QMimeData* Offered(const QString& text, const QByteArray& sylk) {
    auto* data = new QMimeData;
    if (!text.isNull()) data->setText(text);
    if (!sylk.isNull()) data->setData(QString::fromLatin1(kSylkType), sylk);
    return data;
}

// Pastes `text` into `cell` by one route; the caret and selection stand
// where the case put them.
void PasteBy(Route route, GridCell* cell, const QString& text, const QByteArray& sylk = {}) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    switch (route) {
        case Route::CtrlV:
            clipboard->setMimeData(Offered(text, sylk));
            QTest::keyClick(cell, Qt::Key_V, Qt::ControlModifier);
            return;
        case Route::ShiftInsert:
            clipboard->setMimeData(Offered(text, sylk));
            QTest::keyClick(cell, Qt::Key_Insert, Qt::ShiftModifier);
            return;
        case Route::ContextMenu: {
            clipboard->setMimeData(Offered(text, sylk));
            const std::unique_ptr<QMenu> menu = cell->ContextMenu();
            QAction* paste = MenuAction(*menu, QStringLiteral("Einfügen"));
            ASSERT_NE(paste, nullptr);
            ASSERT_TRUE(paste->isEnabled());
            paste->trigger();
            return;
        }
        case Route::Drop: {
            const std::unique_ptr<QMimeData> offered(Offered(text, sylk));
            QMimeData& data = *offered;
            // Qt drops only onto the widget that accepted the drag's entry.
            QDragEnterEvent enter(CaretPoint(cell), Qt::CopyAction, &data, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(cell, &enter);
            ASSERT_TRUE(enter.isAccepted());
            QDropEvent drop(QPointF(CaretPoint(cell)), Qt::CopyAction, &data, Qt::LeftButton,
                            Qt::NoModifier);
            QApplication::sendEvent(cell, &drop);
            EXPECT_TRUE(drop.isAccepted());
            return;
        }
        case Route::MiddleButton:
            clipboard->setMimeData(Offered(text, sylk), QClipboard::Selection);
            QTest::mouseClick(cell, Qt::MiddleButton, {}, CaretPoint(cell));
            return;
    }
}

struct CellText {
    int col;
    int row;
    const char* text;
};

struct PasteCase {
    const char* name;
    const char* old;  // the current cell's text before
    int from;         // caret, or start of the selection
    int length;       // selected characters; -1: the whole text
    const char* pasted;
    std::vector<CellText> changed;  // every other cell keeps its text
    const char* sylk = nullptr;     // a spreadsheet's SYLK beside the text
};

void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

// The current cell is (1, 1); the other cells hold "8".
const PasteCase kPasteCases[] = {
    {"BlockOverSelectedOne", "1", 0, -1, "3\t1", {{1, 1, "3"}, {2, 1, "1"}}},
    {"BlockOverSelectedMinusThree", "-3", 0, -1, "7\t-1", {{1, 1, "7"}, {2, 1, "-1"}}},
    {"TwoRowsOverFive",
     "5",
     0,
     -1,
     "2\t1\n1\t5",
     {{1, 1, "2"}, {2, 1, "1"}, {1, 2, "1"}, {2, 2, "5"}}},
    {"TwoRowsWithFinalLineEnd",
     "5",
     0,
     -1,
     "2\t1\r\n1\t5\r\n",
     {{1, 1, "2"}, {2, 1, "1"}, {1, 2, "1"}, {2, 2, "5"}}},
    {"BlockWithCaretAtStart", "123", 0, 0, "4\t5", {{1, 1, "4"}, {2, 1, "5"}}},
    {"BlockWithCaretInTheMiddle", "123", 1, 0, "4\t5", {{1, 1, "4"}, {2, 1, "5"}}},
    {"BlockWithCaretAtEnd", "123", 3, 0, "4\t5", {{1, 1, "4"}, {2, 1, "5"}}},
    {"OneFieldWithLineEndReplacesTheCell", "99", 1, 0, "1.5\n", {{1, 1, "1.5"}}},
    {"LoneCarriageReturnEndsTheField", "99", 2, 0, "1.5\r", {{1, 1, "1.5"}}},
    {"SingleRowOfTabsWithoutLineEnd", "", 0, 0, "1\t2\t3", {{1, 1, "1"}, {2, 1, "2"}, {3, 1, "3"}}},
    {"BlockPastTheGridIsCut",
     "",
     0,
     0,
     "1\t2\t3\t4\t5\t6",
     {{1, 1, "1"}, {2, 1, "2"}, {3, 1, "3"}, {4, 1, "4"}, {5, 1, "5"}}},
    {"EmptyFieldInABlockEmptiesItsCell", "1", 0, -1, "\t2", {{1, 1, ""}, {2, 1, "2"}}},
    {"FieldAtCaretStart", "123", 0, 0, "7", {{1, 1, "7123"}}},
    {"FieldAtCaretMiddle", "123", 1, 0, "7", {{1, 1, "1723"}}},
    {"FieldAtCaretEnd", "123", 3, 0, "7", {{1, 1, "1237"}}},
    {"FieldOverSelection", "123", 1, 1, "7", {{1, 1, "173"}}},
    {"FieldEndingLikeTheOldText", "-3", 0, -1, "7-3", {{1, 1, "7-3"}}},
    {"GermanDecimalComma", "", 0, 0, "1,5", {{1, 1, "1.5"}}},
    {"GermanNegative", "", 0, 0, "-2,25", {{1, 1, "-2.25"}}},
    {"GermanThousands", "", 0, 0, "1.234,5", {{1, 1, "1234.5"}}},
    {"GermanAtTheCaret", "12", 1, 0, "0,5", {{1, 1, "10.52"}}},
    {"GermanBlock",
     "",
     0,
     0,
     "1,5\t2,25\n-0,5\t3",
     {{1, 1, "1.5"}, {2, 1, "2.25"}, {1, 2, "-0.5"}, {2, 2, "3"}}},
    {"GermanBlockReadsPointsAsGroups", "", 0, 0, "1.234\t0,5", {{1, 1, "1234"}, {2, 1, "0.5"}}},
    {"BlockWithoutCommaStaysAsItIs", "", 0, 0, "1.234\t5", {{1, 1, "1.234"}, {2, 1, "5"}}},
    {"PointAloneIsNotGerman", "", 0, 0, "1.234", {{1, 1, "1.234"}}},
    {"OtherTextStaysAsPasted", "", 0, 0, "1,5 kg", {{1, 1, "1,5 kg"}}},
    {"GermanExponent", "", 0, 0, "2,5E3", {{1, 1, "2.5E3"}}},
    // Blanks around a field, also non-breaking and thin ones, mean nothing.
    {"BlanksAroundAGermanNumber", "", 0, 0, " -2,5 ", {{1, 1, "-2.5"}}},
    {"BlankAfterANumber", "", 0, 0, "-2 ", {{1, 1, "-2"}}},
    {"NonBreakingAndThinBlanks", "", 0, 0, "\u00a01,5\u2009", {{1, 1, "1.5"}}},
    {"BlanksInABlock", "", 0, 0, " 1 \t\u202f2,5\n", {{1, 1, "1"}, {2, 1, "2.5"}}},
    // Group separators of every convention, where the field itself decides.
    {"EnglishGroupsAndPoint", "", 0, 0, "1,234.50", {{1, 1, "1234.50"}}},
    {"EnglishMillions", "", 0, 0, "-2,000,000.5", {{1, 1, "-2000000.5"}}},
    {"EnglishGroupsAlone", "", 0, 0, "2,000,000", {{1, 1, "2000000"}}},
    {"SwissGroups", "", 0, 0, "1'234.50", {{1, 1, "1234.50"}}},
    {"GermanGroupsAlone", "", 0, 0, "1.000.000", {{1, 1, "1000000"}}},
    // A field either way, decided by its block.
    {"EnglishBlockReadsCommasAsGroups", "", 0, 0, "1,234\t0.5", {{1, 1, "1234"}, {2, 1, "0.5"}}},
    {"GermanBlockReadsTheCommaAsDecimal", "", 0, 0, "1,234\t1,5", {{1, 1, "1.234"}, {2, 1, "1.5"}}},
    {"UndecidedCommaKeepsItsReading", "", 0, 0, "1,234", {{1, 1, "1.234"}}},
    // A spreadsheet's SYLK carries the exact values, whatever the text shows.
    {"SylkTakesTheValues",
     "",
     0,
     0,
     "1.234\t2,50 \u20ac\n",
     {{1, 1, "1234"}, {2, 1, "2.5"}},
     "ID;PCALCOOO32\r\nC;X1;Y1;K1234\r\nC;X2;K2.5\r\nE\r\n"},
    {"SylkOneCellOverASelection",
     "9",
     0,
     -1,
     "-1.234,50\n",
     {{1, 1, "-1234.5"}},
     "ID;P\r\nC;Y1;X1;K-1234.5\r\nE\r\n"},
    {"SylkSmallExponentAndText",
     "",
     0,
     0,
     "1,23E-05\t0,00%\tabc\n",
     {{1, 1, "1.23E-05"}, {2, 1, "0.0000123"}, {3, 1, "a;b"}},
     "ID;P\r\nF;P0;FG0G;X1;Y1\r\nC;X1;Y1;K1.23E-05\r\nC;X2;Y1;K0.0000123\r\n"
     "C;X3;Y1;K\"a;;b\"\r\nE\r\n"},
    {"SylkLeavesUnnamedCellsToTheText",
     "",
     0,
     0,
     "x\t1.000.000\n7\t8\n",
     {{1, 1, "x"}, {2, 1, "1000000"}, {1, 2, "7"}, {2, 2, "0.5"}},
     "ID;P\r\nC;X2;Y2;K0.5\r\nE\r\n"},
    {"MalformedSylkFallsBackToTheText",
     "",
     0,
     0,
     "7\t8\n",
     {{1, 1, "7"}, {2, 1, "8"}},
     "ID;P\r\nC;X1;Y1;K1,5\r\nE\r\n"},
    {"SylkOnlyBeyondTheGridLeavesTheTextsCells",
     "",
     0,
     0,
     "7\t8\n",
     {{1, 1, "7"}, {2, 1, "8"}},
     "ID;P\r\nC;X11;Y1;K1\r\nE\r\n"},
};

class PasteRoutes : public WindowTest,
                    public testing::WithParamInterface<std::tuple<Route, PasteCase>> {};

// A drop or a middle click lands between characters and replaces no
// selection, as everywhere under X11: a single field pasted over a
// selection is a case of the keyboard and the menu only.
bool ReplacesASelectionByPointing(Route route, const PasteCase& c) {
    const QString pasted = QString::fromUtf8(c.pasted);
    return (route == Route::Drop || route == Route::MiddleButton) && c.length != 0 &&
           !pasted.contains(u'\t') && !pasted.contains(u'\n') && !pasted.contains(u'\r');
}

TEST_P(PasteRoutes, ReplaceWholeCellsOrInsertAtTheCaret) {
    const auto& [route, c] = GetParam();
    if (route == Route::MiddleButton && !QGuiApplication::clipboard()->supportsSelection())
        GTEST_SKIP() << "this platform has no selection to paste from";
    if (ReplacesASelectionByPointing(route, c))
        GTEST_SKIP() << "pointing pastes between characters, over no selection";
    StringGrid* grid = form->StringGrid1;
    for (int r = 0; r < 6; ++r)
        for (int col = 0; col < 6; ++col) grid->SetCell(col, r, "8");
    grid->SetCell(1, 1, c.old);
    GridCell* cell = grid->CellEditor(1, 1);
    cell->setFocus(Qt::OtherFocusReason);
    if (c.length < 0)
        cell->selectAll();
    else if (c.length > 0)
        cell->setSelection(c.from, c.length);
    else
        cell->setCursorPosition(c.from);
    PasteBy(route, cell, QString::fromUtf8(c.pasted), c.sylk);
    for (int r = 0; r < 7; ++r) {
        for (int col = 0; col < 7; ++col) {
            QString expected = r < 6 && col < 6 ? "8" : "";
            if (col == 1 && r == 1) expected = c.old;
            for (const CellText& t : c.changed)
                if (t.col == col && t.row == r) expected = t.text;
            EXPECT_EQ(grid->Cell(col, r), expected) << "cell " << col << "," << r;
            if (GridCell* editor = grid->CellEditor(col, r)) {
                EXPECT_EQ(editor->text(), expected) << "editor " << col << "," << r;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Every, PasteRoutes,
                         testing::Combine(testing::Values(Route::CtrlV, Route::ShiftInsert,
                                                          Route::ContextMenu, Route::Drop,
                                                          Route::MiddleButton),
                                          testing::ValuesIn(kPasteCases)),
                         [](const auto& info) {
                             return std::string(RouteName(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param).name;
                         });

// A field that either convention reads, in a block that does not decide,
// keeps its reading and says what else it could mean, for as long as the
// cell holds what was pasted.
TEST_F(WindowTest, APasteThatCouldMeanTwoNumbersIsMarked) {
    struct Either {
        const char* pasted;
        int col;
        const char* text;
        const char* mark;
    };
    const Either cases[] = {
        {"1.234", 0, "1.234", "Gelesen als 1.234 – als Tausendertrennung gemeint: 1234"},
        {"1,234", 0, "1.234", "Gelesen als 1.234 – als Tausendertrennung gemeint: 1234"},
        {"-5.678\t12\n", 0, "-5.678", "Gelesen als -5.678 – als Tausendertrennung gemeint: -5678"},
        {"1,5\t1.234", 1, "1234", ""},   // the decimal comma decides
        {"0.5\t1.234", 1, "1.234", ""},  // the decimal point decides
    };
    for (const Either& c : cases) {
        SCOPED_TRACE(c.pasted);
        Click(form->Button2);
        GridCell* cell = form->StringGrid1->CellEditor(0, 0);
        cell->setFocus(Qt::OtherFocusReason);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        QTest::keyClick(cell, Qt::Key_V, Qt::ControlModifier);
        GridCell* pasted = form->StringGrid1->CellEditor(c.col, 0);
        EXPECT_EQ(form->StringGrid1->Cell(c.col, 0), c.text);
        EXPECT_EQ(pasted->Mark(), QString::fromUtf8(c.mark));
        EXPECT_EQ(pasted->toolTip(), QString::fromUtf8(c.mark));
    }
    // Undo takes the text and its mark away, redo brings both back; typing
    // gives the program's own notation, which is not marked.
    Click(form->Button2);
    GridCell* cell = form->StringGrid1->CellEditor(0, 0);
    cell->setFocus(Qt::OtherFocusReason);
    QGuiApplication::clipboard()->setText("1.234");
    QTest::keyClick(cell, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(cell->Marked());
    QTest::keyClick(cell, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(cell->Marked());
    QTest::keyClick(cell, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(cell->Marked());
    cell->selectAll();
    QTest::keyClicks(cell, "1.234");
    EXPECT_EQ(form->StringGrid1->Cell(0, 0), "1.234");
    EXPECT_FALSE(cell->Marked());
}

// What LibreOffice Calc put on the clipboard in a German and an English
// locale, copied from the same cells: 1234 with groups, 1000000, 2.5 as
// currency, 0.5 as percent, -1234.5, 0.0000123 in exponent form, 3.14159265
// and -2000000.5; then the first cell alone; then cells that show errors.
// What Gnumeric put there for numbers typed in its locale, and a text
// editor for numbers with typographic minuses. With SYLK beside the text, every
// value comes exact by every route; with the text alone, the block's decimal
// separator decides, and a lone "1.234" or "1,234" keeps its reading, marked.
TEST_F(WindowTest, RecordedSpreadsheetClipboardsGiveTheirValues) {
    struct Recorded {
        const char* name;          // fixture, without .txt and .slk
        bool sylk;                 // offered beside the text
        QList<QStringList> cells;  // the grid's texts from the current cell on
        QStringList marked;        // marks, row by row, "" for none
    };
    const QList<QStringList> exact = {{"1234", "1000000", "2.5", "0.5"},
                                      {"-1234.5", "0.0000123", "3.14159265", "-2000000.5"}};
    const QStringList none(8);
    const QList<QStringList> errors = {{"#DIV/0!", "#N/A", "Err:502", "1.5"}};
    const QStringList errorMarks{"Gelesen als 0", "Gelesen als 0", "Gelesen als 0", ""};
    const QList<QStringList> typed = {{"1234.5", "-1.23E-05", "3.14159265", "-2000000.5"}};
    const Recorded cases[] = {
        {"calc/de-block", true, exact, none},
        {"calc/en-block", true, exact, none},
        {"calc/de-cell", true, {{"1234"}}, {""}},
        {"calc/en-cell", true, {{"1234"}}, {""}},
        // Currency and percent are no numbers as text: the file cannot hold
        // the euro sign, and the marks say what is read.
        {"calc/de-block",
         false,
         {{"1234", "1000000", "2,50 ", "50,00%"},
          {"-1234.50", "1.23E-05", "3.14159265", "-2000000.50"}},
         {"", "", "Gelesen als 2", "Gelesen als 50", "", "", "", ""}},
        {"calc/en-block",
         false,
         {{"1234", "1000000", "2.50 ", "50.00%"},
          {"-1234.50", "1.23E-05", "3.14159265", "-2000000.50"}},
         {"", "", "Gelesen als 250", "Gelesen als 5000", "", "", "", ""}},
        {"calc/de-cell",
         false,
         {{"1.234"}},
         {"Gelesen als 1.234 \u2013 als Tausendertrennung gemeint: 1234"}},
        {"calc/en-cell",
         false,
         {{"1.234"}},
         {"Gelesen als 1.234 \u2013 als Tausendertrennung gemeint: 1234"}},
        // Cells that show an error: Calc's SYLK holds 0 for them, the text
        // the error, which the cell takes and marks as what it reads.
        {"calc/de-errors", true, errors, errorMarks},
        {"calc/en-errors", true, errors, errorMarks},
        {"calc/de-errors", false, errors, errorMarks},
        {"calc/en-errors", false, errors, errorMarks},
        // Gnumeric offers text alone, in its locale's notation.
        {"gnumeric/de-block", false, typed, QStringList(4)},
        {"gnumeric/en-block", false, typed, QStringList(4)},
        // Mousepad, with the minus sign and the en dash of documents and
        // web pages.
        {"editor/de-dashes", false, {{"-1234.5", "-2.5", "1.23E-05"}}, QStringList(3)},
    };
    for (const Route route :
         {Route::CtrlV, Route::ShiftInsert, Route::ContextMenu, Route::Drop, Route::MiddleButton}) {
        if (route == Route::MiddleButton && !QGuiApplication::clipboard()->supportsSelection())
            continue;
        for (const Recorded& c : cases) {
            SCOPED_TRACE(std::string(RouteName(route)) + " " + c.name +
                         (c.sylk ? " with SYLK" : ""));
            const QString base = QString::fromLatin1(c.name);
            const QByteArray text = Fixture((base + ".txt").toLatin1().constData());
            const QByteArray sylk =
                c.sylk ? Fixture((base + ".slk").toLatin1().constData()) : QByteArray();
            ASSERT_FALSE(text.isEmpty());
            ASSERT_TRUE(!c.sylk || !sylk.isEmpty());
            Click(form->Button2);
            GridCell* cell = form->StringGrid1->CellEditor(1, 1);
            cell->setFocus(Qt::OtherFocusReason);
            PasteBy(route, cell, QString::fromUtf8(text), sylk);
            for (int r = 0; r < c.cells.size(); ++r) {
                for (int col = 0; col < c.cells[r].size(); ++col) {
                    EXPECT_EQ(form->StringGrid1->Cell(1 + col, 1 + r), c.cells[r][col])
                        << "cell " << 1 + col << "," << 1 + r;
                    EXPECT_EQ(form->StringGrid1->CellEditor(1 + col, 1 + r)->Mark(),
                              c.marked[r * c.cells[r].size() + col])
                        << "mark " << 1 + col << "," << 1 + r;
                }
            }
        }
    }
}

// What a spreadsheet offers arrives by every route: SYLK alone, blocks
// wider and taller than the grid (what lands keeps its exact value, and a
// box says what was left out), a spreadsheet's errors, a NUL.
TEST_F(WindowTest, SpreadsheetBlocksArriveByEveryRoute) {
    struct Case {
        const char* name;
        QString text;
        QByteArray sylk;
        QList<QStringList> cells;  // from the paste point at (4, 4); "" not looked at
        QString message;
    };
    using std::string_literals::operator""s;
    const Case cases[] = {
        {"SylkAlone",
         QString(),
         "ID;P\r\nC;X1;Y1;K0.1\r\nC;X2;Y1;K-2\r\nE\r\n",
         {{"0.1", "-2"}},
         ""},
        // Calc's A1:K2: the eleventh column is left out, the rest exact.
        {"WiderThanTheGrid",
         "123456,8\t2,50 \u20AC\t\t\t\t\t\t\t\t\t7\n-1\n",
         "ID;P\r\nC;X1;Y1;K123456.789\r\nC;X2;Y1;K2.5\r\nC;X11;Y1;K7\r\nC;X1;Y2;K-1\r\nE\r\n",
         {{"123456.789", "2.5"}, {"-1"}},
         "Eingefügt, soweit die Tabelle reicht: 9 Spalten weggelassen."},
        {"TallerAsText",
         "1\n2\n3\n4\n",
         {},
         {{"1"}, {"2"}},
         "Eingefügt, soweit die Tabelle reicht: 2 Zeilen weggelassen."},
        {"WiderAndTallerAsText",
         "1\t2\t3\n4\n5\n",
         {},
         {{"1", "2"}, {"4"}},
         "Eingefügt, soweit die Tabelle reicht: 1 Spalte und 1 Zeile weggelassen."},
        // A spreadsheet's error stays a text, however its SYLK writes it.
        {"Errors",
         "#DIV/0!\t1,5",
         "ID;P\r\nC;X1;Y1;K0\r\nC;X2;Y1;K1.5\r\nE\r\n",
         {{"#DIV/0!", "1.5"}},
         ""},
        {"NulInASylkText",
         "x",
         QByteArray::fromStdString("ID;P\r\nC;X1;Y1;K\"1\0 2\"\r\nE\r\n"s),
         {{"1 2"}},
         ""},
    };
    for (const Route route :
         {Route::CtrlV, Route::ShiftInsert, Route::ContextMenu, Route::Drop, Route::MiddleButton}) {
        if (route == Route::MiddleButton && !QGuiApplication::clipboard()->supportsSelection())
            continue;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(RouteName(route)) + " " + c.name);
            for (int r = 0; r < 6; ++r)
                for (int col = 0; col < 6; ++col) form->StringGrid1->SetCell(col, r, "8");
            dialogs.messages.clear();
            GridCell* cell = form->StringGrid1->CellEditor(4, 4);
            cell->setFocus(Qt::OtherFocusReason);
            cell->selectAll();
            PasteBy(route, cell, c.text, c.sylk);
            for (int r = 0; r < c.cells.size(); ++r)
                for (int col = 0; col < c.cells[r].size(); ++col)
                    EXPECT_EQ(form->StringGrid1->Cell(4 + col, 4 + r), c.cells[r][col])
                        << col << "," << r;
            EXPECT_EQ(form->StringGrid1->Cell(3, 4), "8") << "nothing left of the paste point";
            EXPECT_EQ(dialogs.messages,
                      c.message.isEmpty() ? QStringList() : QStringList{c.message});
        }
    }
}

// A field longer than a cell's editor takes is kept whole, never cut into
// another number: 0.<40000 zeros>5e40002 is 50.
TEST_F(WindowTest, ALongPastedFieldIsKeptWhole) {
    const QString longField = "0." + QString(40000, u'0') + "5e40002";
    GridCell* cell = form->StringGrid1->CellEditor(0, 0);
    cell->setFocus(Qt::OtherFocusReason);
    for (const QString& pasted : {longField, longField + "\t1\n"}) {
        form->StringGrid1->SetCell(0, 0, "");
        PasteBy(Route::CtrlV, cell, pasted);
        EXPECT_EQ(form->StringGrid1->Cell(0, 0), longField);
        EXPECT_FALSE(cell->Marked());
    }
    const QByteArray held = form->StringGrid1->CellLatin1(0, 0);
    EXPECT_EQ(TextToNumber(std::string_view(held.constData(), static_cast<size_t>(held.size()))),
              50.0);
}

// A clipboard whose data cannot be had for want of memory: the paste is a
// command like any other, whose fault is reported and changes nothing.
class ClipboardBeyondMemory : public QMimeData {
  public:
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    // Armed once on the clipboard: a Wayland client's clipboard reads what
    // it is given at once.
    bool armed = false;

  protected:
    QVariant retrieveData(const QString&, QMetaType) const override {
        if (armed) throw std::bad_alloc();
        return QString();
    }
};

TEST_F(WindowTest, APasteBeyondMemoryIsReportedAndChangesNothing) {
    form->StringGrid1->SetCell(0, 0, "7");
    const int steps = form->History->count();
    GridCell* cell = form->StringGrid1->CellEditor(0, 0);
    cell->setFocus(Qt::OtherFocusReason);
    cell->selectAll();
    auto* beyond = new ClipboardBeyondMemory;
    QGuiApplication::clipboard()->setMimeData(beyond);
    beyond->armed = true;
    QTest::keyClick(cell, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dialogs.faults, QStringList{"Zu wenig Arbeitsspeicher."});
    EXPECT_EQ(form->StringGrid1->Cell(0, 0), "7");
    EXPECT_EQ(form->History->count(), steps);
}

// The copy of results after a fault: a result not computed is an empty
// cell, an infinite one a text, in both spreadsheet formats.
TEST_F(WindowTest, CopiedResultsAfterAFaultInventNoNumber) {
    const char* rows[2][3] = {{"1", "0", "1"}, {"0", "1", "1e9999"}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) form->StringGrid1->SetCell(c, r, rows[r][c]);
        form->StringGrid2->SetCell(0, r, rows[r][2]);
    }
    Click(form->Button1);
    ASSERT_EQ(dialogs.faults.size(), 1);
    ASSERT_EQ(form->StringGrid3->Cell(0, 1).trimmed(), "+Inf");
    QGuiApplication::clipboard()->clear();
    form->CopyResultsAction->trigger();
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(copied->text(), "\n+Inf\n");
    EXPECT_EQ(copied->data(QString::fromLatin1(kSylkType)),
              "ID;PVEKTORIA\r\nP;P0.0000\r\nC;X1;Y2;K\"+Inf\"\r\nE\r\n");
    const QByteArray gnumeric = copied->data(QString::fromLatin1(kGnumericType));
    EXPECT_TRUE(
        gnumeric.contains("<gnm:Cell Row=\"1\" Col=\"0\" ValueType=\"60\">+Inf</gnm:Cell>"));
    EXPECT_FALSE(gnumeric.contains("<gnm:Cell Row=\"0\""));
}

// The cell menu asks the clipboard what it offers, never for the data.
TEST_F(WindowTest, TheMenuOffersPasteForTextOrSylkAlone) {
    GridCell* cell = form->StringGrid1->CellEditor(0, 0);
    const auto pasteEnabled = [&] {
        const std::unique_ptr<QMenu> menu = cell->ContextMenu();
        return MenuAction(*menu, QStringLiteral("Einfügen"))->isEnabled();
    };
    QGuiApplication::clipboard()->setMimeData(Offered(QString(), "ID;P\r\nC;X1;Y1;K1\r\nE\r\n"));
    EXPECT_TRUE(pasteEnabled());
    QGuiApplication::clipboard()->setMimeData(Offered("1", {}));
    EXPECT_TRUE(pasteEnabled());
    auto* image = new QMimeData;
    image->setData(QStringLiteral("image/png"), "x");
    QGuiApplication::clipboard()->setMimeData(image);
    EXPECT_FALSE(pasteEnabled());
}

// ------------------------------------------------------------------- keys

struct KeyCase {
    const char* name;
    std::function<void(WindowTest&)> keys;
    std::vector<CellText> cells;
};

void Keys(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(QApplication::focusWidget(), key, mods);
}

class TypingTable : public WindowTest {};

TEST_F(TypingTable, KeysGiveTheseCells) {
    const KeyCase cases[] = {
        {"KeypadDecimalKeyTypesThePoint",
         [](WindowTest&) {
             Keys("1");
             Key(Qt::Key_Comma, Qt::KeypadModifier);
             Keys("5");
         },
         {{0, 0, "1.5"}}},
        {"MainKeyboardCommaTypesThePoint", [](WindowTest&) { Keys("-2,25"); }, {{0, 0, "-2.25"}}},
        {"KeypadPointStaysAPoint",
         [](WindowTest&) {
             Keys("3");
             Key(Qt::Key_Period, Qt::KeypadModifier);
             Keys("5");
         },
         {{0, 0, "3.5"}}},
        {"ReturnMovesDownAndTheNextNumberReplaces",
         [](WindowTest&) {
             Keys("42");
             Key(Qt::Key_Return);
             Keys("7");
         },
         {{0, 0, "42"}, {0, 1, "7"}}},
        {"KeypadEnterToo",
         [](WindowTest&) {
             Keys("42");
             Key(Qt::Key_Enter, Qt::KeypadModifier);
             Keys("7");
         },
         {{0, 0, "42"}, {0, 1, "7"}}},
        {"ReturnOverFilledCellSelectsIt",
         [](WindowTest& t) {
             t.form->StringGrid1->SetCell(0, 1, "99");
             t.form->StringGrid1->CellEditor(0, 0)->setFocus(Qt::OtherFocusReason);
             Keys("1");
             Key(Qt::Key_Return);
             Keys("2");
         },
         {{0, 0, "1"}, {0, 1, "2"}}},
        {"ReturnInTheBottomRowStaysAndSelects",
         [](WindowTest& t) {
             t.form->StringGrid1->CellEditor(0, 5)->setFocus(Qt::OtherFocusReason);
             Keys("42");
             Key(Qt::Key_Return);
             Keys("7");
         },
         {{0, 5, "7"}}},
        {"DoubleClickSelectsSignAndDigits",
         [](WindowTest& t) {
             t.form->StringGrid1->SetCell(0, 0, "-3");
             GridCell* cell = t.form->StringGrid1->CellEditor(0, 0);
             cell->setCursorPosition(2);
             QTest::mouseDClick(cell, Qt::LeftButton, {}, CaretPoint(cell));
             Keys("7");
         },
         {{0, 0, "7"}}},
        {"DroppedCharacterIsNotTyped",
         [](WindowTest&) {
             Keys("77");
             QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                 QStringLiteral("\u20AC"), Qt::NoModifier);
         },
         {{0, 0, "77"}}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Click(form->Button2);  // Clear
        form->StringGrid1->CellEditor(0, 0)->setFocus(Qt::OtherFocusReason);
        c.keys(*this);
        for (int r = 0; r < 6; ++r) {
            QString expected;
            for (const CellText& t : c.cells)
                if (t.col == 0 && t.row == r) expected = t.text;
            EXPECT_EQ(form->StringGrid1->Cell(0, r), expected) << "row " << r;
        }
    }
}

TEST_F(WindowTest, ReturnOnAFocusedButtonStillClicksIt) {
    form->Button7->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form->Button7, Qt::Key_Return);
    EXPECT_EQ(form->StringGrid1->Cell(1, 1), "-3");
}

// ------------------------------------------------------------------ marks

struct MarkCase {
    const char* name;
    QString text;
    QString tooltip;  // "" for a cell read whole: no mark
};

const MarkCase kMarkCases[] = {
    {"Number", "1.5", ""},
    {"LeadingBlanks", "  -3.25", ""},
    {"Exponent", "1e3", ""},
    {"LonePoint", ".", ""},
    {"TrailingBlankCountsAsFifteen", "1.5 ", "Gelesen als 15"},
    {"DecimalComma", "1,5", "Gelesen als 1"},
    {"NegativeDecimalComma", "-2,25", "Gelesen als 2"},
    {"BlanksOnly", "   ", "Gelesen als 0"},
    {"LoneMinus", "-", "Gelesen als 0"},
    {"Letters", "abc", "Gelesen als 0"},
    {"BrokenExponent", "2.5e", "Gelesen als 25"},
    {"LargeMalformed", "1" + QString(70, u'0') + "x", "Gelesen als 1e+70"},
    {"Overflow", "1e400", "Gelesen als: Gleitkommaüberlauf"},
    {"MalformedOverflow", "1" + QString(400, u'0') + "x", "Gelesen als: Gleitkommaüberlauf"},
};

TEST_F(WindowTest, CellsNotReadWholeAreMarkedWithWhatTheyCountAs) {
    for (StringGrid* grid : {form->StringGrid1, form->StringGrid2}) {
        for (const MarkCase& c : kMarkCases) {
            SCOPED_TRACE(c.name);
            grid->SetCell(0, 2, c.text);
            GridCell* cell = grid->CellEditor(0, 2);
            EXPECT_EQ(cell->Marked(), !c.tooltip.isEmpty());
            EXPECT_EQ(cell->toolTip(), c.tooltip);
        }
        grid->SetCell(0, 2, "");
        EXPECT_FALSE(grid->CellEditor(0, 2)->Marked());
    }
    // The results are never marked, whatever they show.
    ShowResult(0, 1.0);
    form->StringGrid3->SetCell(0, 1, "+Inf");
    EXPECT_FALSE(form->StringGrid3->CellEditor(0, 1)->Marked());
}

TEST_F(FileTest, TheMarkFollowsTypingPastingLoadingClearingAndTheStaggeredDisplay) {
    GridCell* cell = form->StringGrid1->CellEditor(0, 0);
    Type(form->StringGrid1, 0, 0, "1.5 ");
    EXPECT_EQ(cell->toolTip(), "Gelesen als 15");
    QTest::keyClick(cell, Qt::Key_Backspace);
    EXPECT_FALSE(cell->Marked());
    cell->selectAll();
    QGuiApplication::clipboard()->setText("x\t1,5 kg");
    QTest::keyClick(cell, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(cell->Marked());
    EXPECT_TRUE(form->StringGrid1->CellEditor(1, 0)->Marked());
    Click(form->Button2);
    EXPECT_FALSE(cell->Marked());
    Put("marked.txt", "1x 2=3\r\n4 5=6y\r\n");
    Load("marked.txt");
    EXPECT_EQ(cell->toolTip(), "Gelesen als 1");
    EXPECT_TRUE(form->StringGrid2->CellEditor(0, 1)->Marked());
    // The staggered texts are read whole: their blanks stand in front.
    form->CheckBox1->setChecked(true);
    Click(form->Button1);
    EXPECT_FALSE(cell->Marked());
    EXPECT_FALSE(form->StringGrid2->CellEditor(0, 1)->Marked());
    // Solve still reads exactly what the reading gives: 1x counted as 1.
    EXPECT_EQ(form->StringGrid1->Cell(0, 0), "  1.0000");
}

// The mark is seen: the cell is painted in its tint, which stands apart
// from an unmarked cell and carries readable text, light or dark.
TEST(Marks, AreVisibleUnderLightAndDarkSchemes) {
    UnderLightAndDarkSchemes([](TForm1& form) {
        form.StringGrid1->SetCell(2, 2, "1,5");
        GridCell* marked = form.StringGrid1->CellEditor(2, 2);
        GridCell* plain = form.StringGrid1->CellEditor(3, 2);
        const QColor tint = marked->palette().color(QPalette::Base);
        const QColor base = plain->palette().color(QPalette::Base);
        EXPECT_GE(Contrast(tint, base), kMarkContrast) << tint.name().toStdString();
        EXPECT_GE(Contrast(marked->palette().color(QPalette::Text), tint), kTextContrast);
        // Painted: a corner of the cell, away from its text, shows the tint.
        // A theme's colour may carry more than 8 bits a channel (GTK's
        // Adwaita-dark): painted, it rounds to the nearest 8-bit shade.
        const auto painted = [](const QColor& c) {
            return QColor::fromRgb(qRound(c.redF() * 255), qRound(c.greenF() * 255),
                                   qRound(c.blueF() * 255));
        };
        const QImage image = marked->grab().toImage();
        EXPECT_EQ(image.pixelColor(image.width() - 3, image.height() - 3), painted(tint));
        EXPECT_EQ(plain->grab().toImage().pixelColor(plain->width() - 3, plain->height() - 3),
                  painted(base));
    });
}

// ------------------------------------------------- results read and copied

TEST_F(WindowTest, AThirteenDigitResultIsShownCutNeverAsAShorterNumber) {
    Type(form->StringGrid1, 0, 0, "1");
    Type(form->StringGrid1, 1, 1, "1");
    Type(form->StringGrid2, 0, 0, "-1000000000000");
    Type(form->StringGrid2, 0, 1, "1");
    Click(form->Button1);
    ASSERT_EQ(Column(form->StringGrid3, 0, 2), (QStringList{"-1000000000000.0000", "1.0000"}));
    GridCell* cut = form->StringGrid3->CellEditor(0, 0);
    EXPECT_TRUE(cut->ShownCut());
    const QString shown = cut->ShownText();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(QString("-1000000000000.0000").startsWith(shown.chopped(1)));
    EXPECT_EQ(cut->text(), "-1000000000000.0000");  // the text itself stays whole
    EXPECT_EQ(form->StringGrid3->CellEditor(0, 1)->ShownText(), "1.0000");
    EXPECT_EQ(form->StringGrid3->toolTip(), "Ergebnisse\nx1 = -1000000000000.0000\nx2 = 1.0000");
    // An input cell shows its long text cut while another cell is edited,
    // and whole while it is edited itself.
    form->StringGrid2->SetCell(0, 2, "123456789.123456789");
    GridCell* input = form->StringGrid2->CellEditor(0, 2);
    EXPECT_TRUE(input->ShownCut());
    input->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(input->text(), "123456789.123456789");
}

TEST_F(FileTest, TenEquationsAreListedCopiedAndTheirSizeTold) {
    Put("ten.txt", Fixture("ten_by_ten.txt"));
    Load("ten.txt");
    EXPECT_EQ(form->StringGrid1->toolTip(), "Faktoren: 10 × 10, sichtbar 6 × 6");
    EXPECT_FALSE(form->CopyResultsAction->isEnabled());
    Click(form->Button1);
    ASSERT_TRUE(dialogs.faults.isEmpty()) << dialogs.faults.join('|').toStdString();
    QStringList lines{"Ergebnisse"};
    QString copied;
    for (int r = 0; r < 10; ++r) {
        const QString result = form->StringGrid3->Cell(0, r);
        ASSERT_FALSE(result.isEmpty()) << r;
        lines << QStringLiteral("x%1 = %2").arg(r + 1).arg(result);
        copied += result + u'\n';
    }
    EXPECT_EQ(form->StringGrid3->toolTip(), lines.join(u'\n'));
    ASSERT_TRUE(form->CopyResultsAction->isEnabled());
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(form->StringGrid1->CellEditor(0, 0), Qt::Key_C,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), copied);
    // Clear, Demo and Load take the results away, all ten rows of them.
    Click(form->Button7);
    EXPECT_EQ(form->StringGrid3->toolTip(), "Ergebnisse");
    EXPECT_EQ(form->StringGrid1->toolTip(), "Faktoren");
    EXPECT_FALSE(form->CopyResultsAction->isEnabled());
    for (int r = 0; r < 10; ++r) EXPECT_EQ(form->StringGrid3->Cell(0, r), "") << r;
}

TEST_F(WindowTest, ARightClickOverTheResultsOffersTheirCopy) {
    Click(form->Button7);
    Click(form->Button1);
    QStringList offered;
    QTimer::singleShot(0, [&offered] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) offered << action->text();
        QAction* copy = MenuAction(*menu, QStringLiteral("Ergebnisse kopieren"));
        ASSERT_NE(copy, nullptr);
        menu->setActiveAction(copy);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    GridCell* result = form->StringGrid3->CellEditor(0, 4);
    const QPoint at = result->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, result->mapToGlobal(at));
    QGuiApplication::clipboard()->clear();
    QApplication::sendEvent(result, &click);
    EXPECT_EQ(offered, QStringList{"Ergebnisse kopieren"});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "6.0000\n6.5000\n-9.5000\n");
    // Beside the text, the numbers as SYLK with four decimals, and nothing else.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data(QString::fromLatin1(kSylkType)),
              QByteArray("ID;PVEKTORIA\r\nP;P0.0000\r\n"
                         "F;P0;FF4R;X1;Y1\r\nC;X1;Y1;K6.0000\r\n"
                         "F;P0;FF4R;X1;Y2\r\nC;X1;Y2;K6.5000\r\n"
                         "F;P0;FF4R;X1;Y3\r\nC;X1;Y3;K-9.5000\r\nE\r\n"));
    EXPECT_FALSE(data->hasHtml());
    // Pasted back into the grid, the SYLK gives the same texts.
    GridCell* cell = form->StringGrid1->CellEditor(0, 0);
    cell->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(cell, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Column(form->StringGrid1, 0, 3), kDemoResults);
}

}  // namespace
}  // namespace vektoria
