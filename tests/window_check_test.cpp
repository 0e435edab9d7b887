// The results against the exact solution in the window: marks, tooltips
// and what a screen reader hears, for right, wrong, contradictory,
// faulting and out-of-date results.
#include <QClipboard>
#include <QGuiApplication>
#include <ostream>
#include <vector>

#include "app/toolkit/colours.h"
#include "app/toolkit/grid_accessible.h"
#include "exact/exact_text.h"
#include "tests/window_fixture.h"

namespace vektoria {
namespace {

const QString kOutdated = QStringLiteral("Veraltet: die Eingaben wurden nach dem Lösen geändert.");

struct CheckCase {
    const char* name;
    std::vector<QStringList> rows;  // coefficients, then the constant
    QStringList shown;              // the results grid, as the solver leaves it
    QStringList marks;              // each result cell's tooltip ("" none)
    std::vector<bool> tinted;       // whether it is tinted as wrong
    QString tooltip;                // the results grid's
    QString spoken;                 // the announcement
    QString fault;                  // the fault report, if any
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

const QString kNoSolution = QStringLiteral("Keine Lösung: die Gleichungen widersprechen sich.");
const QString kInfinite = QStringLiteral("Keine eindeutige Lösung: unendlich viele Lösungen.");
const QString kOtherOrder = QStringLiteral("Lösbar mit einer anderen Reihenfolge der Gleichungen:");
const QString kExact = QStringLiteral("Genaue Lösung:");
const QString kDivision = QStringLiteral("Gleitkommadivision durch Null.");
const QString kInvalid = QStringLiteral("Ungültige Gleitkommaoperation.");
const QString kOverflow = QStringLiteral("Gleitkommaüberlauf.");

const QString kDemoTooltip =
    QStringLiteral("Ergebnisse\nx1 = 6.0000\nx2 = 6.5000 (= 13/2)\nx3 = -9.5000 (= -19/2)");

const CheckCase kCheckCases[] = {
    {"Right",
     {{"1", "1", "1", "3"}, {"2", "-3", "-1", "2"}, {"4", "-5", "-1", "1"}},
     {"6.0000", "6.5000", "-9.5000"},
     {"", "x2 = 6.5000 (= 13/2)", "x3 = -9.5000 (= -19/2)"},
     {false, false, false},
     "Ergebnisse\nx1 = 6.0000\nx2 = 6.5000 (= 13/2)\nx3 = -9.5000 (= -19/2)",
     "x1 = 6.0000, x2 = 6.5000, x3 = -9.5000",
     ""},
    {"WrongAfterARoundedZeroPivot",
     {{"-6", "-9", "-1", "6"}, {"4", "6", "0", "6"}, {"9", "9", "3", "-4"}},
     {"9.5000", "-5.3333", "-15.0000"},
     {"x1 = 9.5000 (genau: 10.6667 = 32/3)", "x2 = -5.3333 (genau: -6.1111 = -55/9)", ""},
     {true, true, false},
     "Ergebnisse\nx1 = 9.5000 (genau: 10.6667 = 32/3)\nx2 = -5.3333 (genau: -6.1111 = "
     "-55/9)\nx3 = -15.0000",
     "x1 = 9.5000, genau 10.6667, x2 = -5.3333, genau -6.1111, x3 = -15.0000",
     ""},
    {"WrongAfterATinyPivot",
     {{"1e-20", "1", "1"}, {"1", "1", "2"}},
     {"0.0000", "1.0000"},
     {"x1 = 0.0000 (genau: 1.0000)", ""},
     {true, false},
     "Ergebnisse\nx1 = 0.0000 (genau: 1.0000)\nx2 = 1.0000",
     "x1 = 0.0000, genau 1.0000, x2 = 1.0000",
     ""},
    {"NegativeZeroIsZero",
     {{"1", "0", "-0"}, {"0", "1", "1"}},
     {"-0.0000", "1.0000"},
     {"", ""},
     {false, false},
     "Ergebnisse\nx1 = -0.0000\nx2 = 1.0000",
     "x1 = -0.0000, x2 = 1.0000",
     ""},
    // Results between -1 and 1, and a zero shown for a tiny exact value of
    // either sign.
    {"BelowOne",
     {{"1", "0", "0", "0.85"}, {"0", "1", "0", "-0.00001"}, {"0", "0", "4", "-0.00001"}},
     {"0.8500", "-0.0000", "-0.0000"},
     {"x1 = 0.8500 (= 17/20)", "x2 = -0.0000 (= -1/100000)", "x3 = -0.0000 (= -1/400000)"},
     {false, false, false},
     "Ergebnisse\nx1 = 0.8500 (= 17/20)\nx2 = -0.0000 (= -1/100000)\nx3 = -0.0000 (= -1/400000)",
     "x1 = 0.8500, x2 = -0.0000, x3 = -0.0000",
     ""},
    {"ConstantWithMoreDecimalsThanItsCoefficients",
     {{"2", "1", "1.5"}, {"1", "3", "0.25"}},
     {"0.8500", "-0.2000"},
     {"x1 = 0.8500 (= 17/20)", "x2 = -0.2000 (= -1/5)"},
     {false, false},
     "Ergebnisse\nx1 = 0.8500 (= 17/20)\nx2 = -0.2000 (= -1/5)",
     "x1 = 0.8500, x2 = -0.2000",
     ""},
    // More digits than a double holds: the typed system is checked.
    {"SeventeenDigitConstant",
     {{"1", "0", "12345678901234567"}, {"0", "1", "1"}},
     {"12345678901234568.0000", "1.0000"},
     {"x1 = 12345678901234568.0000 (genau: 12345678901234567.0000)", ""},
     {true, false},
     "Ergebnisse\nx1 = 12345678901234568.0000 (genau: 12345678901234567.0000)\nx2 = 1.0000",
     "x1 = 12345678901234568.0000, genau 12345678901234567.0000, x2 = 1.0000",
     ""},
    {"NineteenDigitConstantShownRight",
     {{"1", "0", "1152921504606846980"}, {"0", "1", "1"}},
     {"1152921504606846980.0000", "1.0000"},
     {"", ""},
     {false, false},
     "Ergebnisse\nx1 = 1152921504606846980.0000\nx2 = 1.0000",
     "x1 = 1152921504606846980.0000, x2 = 1.0000",
     ""},
    // After a fault: the exact solution of the typed system; another order
    // of the equations helps only where the stored system is solvable.
    {"ZeroPivotOfASolvableSystem",
     {{"0", "1", "2"}, {"1", "0", "3"}},
     {"", ""},
     {"", ""},
     {false, false},
     kOtherOrder + "\nx1 = 3.0000\nx2 = 2.0000",
     kOtherOrder + " x1 = 3.0000, x2 = 2.0000",
     kDivision},
    {"SixteenDecimalsSolvableAsTyped",
     {{"1", "1", "2"}, {"1", "1.0000000000000001", "3"}},
     {"", ""},
     {"", ""},
     {false, false},
     kExact + "\nx1 = -9999999999999998.0000\nx2 = 10000000000000000.0000",
     kExact + " x1 = -9999999999999998.0000, x2 = 10000000000000000.0000",
     kDivision},
    {"NineteenDecimalsUniqueAsTyped",
     {{"1", "1", "2"}, {"1", "1.0000000000000000001", "2.0000000000000000001"}},
     {"", ""},
     {"", ""},
     {false, false},
     kExact + "\nx1 = 1.0000\nx2 = 1.0000",
     kExact + " x1 = 1.0000, x2 = 1.0000",
     kInvalid},
    {"OverflowInEveryOrder",
     {{"1e308", "1e308", "1e308"}, {"-1e308", "1e308", "0"}},
     {"", ""},
     {"", ""},
     {false, false},
     kExact + "\nx1 = 0.5000 (= 1/2)\nx2 = 0.5000 (= 1/2)",
     kExact + " x1 = 0.5000, x2 = 0.5000",
     kOverflow},
    {"ExactValueBeyondAnyDouble",
     {{"1e-10", "0", "1e308"}, {"0", "1", "1"}},
     {"", "1.0000"},
     {"", ""},
     {false, false},
     kExact + "\nx1 = 1.0E+0318\nx2 = 1.0000",
     kExact + " x1 = 1.0E+0318, x2 = 1.0000",
     kOverflow},
    {"SingularFaultWithSolutions",
     {{"1", "2", "3"}, {"2", "4", "6"}},
     {"", ""},
     {"", ""},
     {false, false},
     kInfinite,
     kInfinite,
     kInvalid},
    {"SingularFaultWithout",
     {{"1", "2", "3"}, {"2", "4", "7"}},
     {"", ""},
     {"", ""},
     {false, false},
     kNoSolution,
     kNoSolution,
     kDivision},
};

class ResultsCheck : public WindowTest, public testing::WithParamInterface<CheckCase> {
  protected:
    void Enter(const std::vector<QStringList>& rows) {
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            const QStringList& row = rows[static_cast<size_t>(r)];
            for (int c = 0; c + 1 < row.size(); ++c) form->StringGrid1->SetCell(c, r, row[c]);
            form->StringGrid2->SetCell(0, r, row.back());
        }
    }
    QString Spoken() const { return form->findChild<Announcer*>()->Text(); }
};

TEST_P(ResultsCheck, MarksTellTheExactSolution) {
    const CheckCase& c = GetParam();
    Enter(c.rows);
    Click(form->Button1);
    EXPECT_EQ(Column(form->StringGrid3, 0, static_cast<int>(c.shown.size())), c.shown);
    for (int r = 0; r < c.marks.size(); ++r) {
        GridCell* cell = form->StringGrid3->CellEditor(0, r);
        EXPECT_EQ(cell->Mark(), c.marks[r]) << r;
        EXPECT_EQ(cell->toolTip(), c.marks[r]) << r;
        EXPECT_EQ(cell->Marked(), c.tinted[static_cast<size_t>(r)]) << r;
        EXPECT_FALSE(cell->Faded()) << r;
    }
    EXPECT_EQ(form->StringGrid3->toolTip(), c.tooltip);
    EXPECT_EQ(Spoken(), c.spoken);
    EXPECT_EQ(form->StringGrid3->accessibleDescription(), c.spoken);
    EXPECT_EQ(dialogs.faults, c.fault.isEmpty() ? QStringList() : QStringList{c.fault});
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // Nothing is written with more digits than a result of its size, and
    // the announcement has no fractions.
    for (const QString& line : c.tooltip.split(u'\n'))
        EXPECT_LT(line.size(), 80) << line.toStdString();
    EXPECT_FALSE(c.spoken.contains(u'/'));
    // The copy takes the shown texts.
    if (c.fault.isEmpty()) {
        QGuiApplication::clipboard()->clear();
        form->CopyResultsAction->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.shown.join(u'\n') + u'\n');
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ResultsCheck, testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A 20-digit coefficient that a double rounds to its neighbour changes
// every result of the system: each is marked with the value of the typed
// system, whose second unknown is 1 / (1.0000000000000001111 - 1).
TEST_F(WindowTest, EveryResultOfTheTypedSystemIsCheckedWhenOneTextHasMoreDigits) {
    const char* rows[5][6] = {{"1", "1", "0", "0", "0", "2"},
                              {"1", "1.0000000000000001111", "0", "0", "0", "3"},
                              {"0", "1", "1", "0", "0", "0"},
                              {"0", "0", "1", "1", "0", "1.0000000000000001"},
                              {"0", "0", "0", "1", "1", "0"}};
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) form->StringGrid1->SetCell(c, r, rows[r][c]);
        form->StringGrid2->SetCell(0, r, rows[r][5]);
    }
    Click(form->Button1);
    ASSERT_TRUE(dialogs.faults.isEmpty());
    const mpq_class x2 =
        mpq_class(1) / (mpq_class("10000000000000001111/10000000000000000000") - 1);
    const mpq_class x4 = mpq_class("10000000000000001/10000000000000000") + x2;
    const mpq_class exact[] = {2 - x2, x2, -x2, x4, -x4};
    for (int r = 0; r < 5; ++r) {
        GridCell* cell = form->StringGrid3->CellEditor(0, r);
        EXPECT_TRUE(cell->Marked()) << r;
        EXPECT_TRUE(cell->Mark().contains(
            QStringLiteral("(genau: %1").arg(QString::fromStdString(ExactFixedText(exact[r], 4)))))
            << cell->Mark().toStdString();
    }
}
// Every result of a system whose equations contradict each other is marked,
// whatever the elimination made of it.
TEST_F(WindowTest, ResultsOfAContradictionAreAllMarked) {
    const char* rows[3][4] = {
        {"0.1", "0.2", "0.3", "1"}, {"0.4", "0.5", "0.6", "2"}, {"0.7", "0.8", "0.9", "3.1"}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) form->StringGrid1->SetCell(c, r, rows[r][c]);
        form->StringGrid2->SetCell(0, r, rows[r][3]);
    }
    Click(form->Button1);
    ASSERT_TRUE(dialogs.faults.isEmpty()) << "the elimination finds no zero here";
    QStringList lines{"Ergebnisse", kNoSolution};
    QStringList spoken;
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(form->StringGrid3->CellEditor(0, r)->Mark(), kNoSolution) << r;
        lines << QStringLiteral("x%1 = %2").arg(r + 1).arg(form->StringGrid3->Cell(0, r).trimmed());
        spoken << lines.back();
    }
    EXPECT_EQ(form->StringGrid3->toolTip(), lines.join(u'\n'));
    EXPECT_EQ(form->findChild<Announcer*>()->Text(),
              kNoSolution + u' ' + spoken.join(QStringLiteral(", ")));
}

// A fault leaves the earlier results as they stand: greyed and called old,
// while the new system's verdict stands in the grid's tooltip and is
// announced.
TEST_F(WindowTest, AFaultLeavesTheEarlierResultsGreyedAndOld) {
    Click(form->Button7);
    Click(form->Button1);
    form->StringGrid1->SetCell(0, 0, "0");  // the first pivot is now zero
    form->StringGrid1->SetCell(2, 0, "2");
    Click(form->Button1);
    ASSERT_EQ(dialogs.faults, QStringList{kDivision});
    EXPECT_EQ(Column(form->StringGrid3, 0, 3), kDemoResults);
    const QString hint = kOtherOrder + "\nx1 = -9.5000 (= -19/2)\nx2 = -9.0000\nx3 = 6.0000";
    EXPECT_EQ(form->StringGrid3->toolTip(), hint);
    const QString spoken = kOtherOrder + " x1 = -9.5000, x2 = -9.0000, x3 = 6.0000";
    EXPECT_EQ(form->findChild<Announcer*>()->Text(), spoken);
    EXPECT_EQ(form->StringGrid3->accessibleDescription(), spoken);
    for (int r = 0; r < 3; ++r) {
        GridCell* cell = form->StringGrid3->CellEditor(0, r);
        EXPECT_EQ(cell->Mark(),
                  kOutdated + QStringLiteral("\nx%1 = ").arg(r + 1) + kDemoResults[r]);
        EXPECT_FALSE(cell->Marked()) << "not tinted: the new verdict is not theirs";
        EXPECT_TRUE(cell->Faded()) << r;
    }
    EXPECT_FALSE(form->StringGrid3->CellEditor(0, 3)->Faded()) << "an empty row stays plain";
    // Clear, Demo and Load end every hint, and the description with them.
    for (QPushButton* command : {form->Button7, form->Button2}) {
        Click(form->Button1);
        Click(command);
        EXPECT_EQ(form->StringGrid3->toolTip(), "Ergebnisse");
        EXPECT_EQ(form->StringGrid3->accessibleDescription(), QString());
        EXPECT_FALSE(form->StringGrid3->CellEditor(0, 0)->Faded());
        EXPECT_EQ(form->StringGrid3->CellEditor(0, 0)->Mark(), QString());
    }
}

// Results that a faulting solve did not reach stay old; those it wrote
// before the fault belong to the new system and are checked against it.
TEST_F(WindowTest, RowsWrittenBeforeAFaultAreNotOld) {
    Click(form->Button7);
    Click(form->Button1);
    // x3 is found, then x2 divides by a zero pivot: 0 x2 + 1 x3 = 1.
    const char* rows[3][4] = {{"1", "1", "1", "3"}, {"0", "0", "1", "1"}, {"0", "0", "2", "4"}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) form->StringGrid1->SetCell(c, r, rows[r][c]);
        form->StringGrid2->SetCell(0, r, rows[r][3]);
    }
    Click(form->Button1);
    ASSERT_EQ(dialogs.faults.size(), 1);
    EXPECT_EQ(form->StringGrid3->Cell(0, 2), "2.0000");
    EXPECT_FALSE(form->StringGrid3->CellEditor(0, 2)->Faded());
    for (int r = 0; r < 2; ++r) EXPECT_TRUE(form->StringGrid3->CellEditor(0, r)->Faded()) << r;
    EXPECT_EQ(form->StringGrid3->toolTip(), kNoSolution);
    EXPECT_EQ(form->findChild<Announcer*>()->Text(), kNoSolution);
}

TEST_F(WindowTest, ResultsBesideChangedInputsAreGreyedUntilTheEditIsTakenBack) {
    Click(form->Button7);
    Click(form->Button1);
    Announcer* announcer = form->findChild<Announcer*>();
    const auto faded = [&] {
        std::vector<bool> all;
        for (int r = 0; r < 6; ++r) all.push_back(form->StringGrid3->CellEditor(0, r)->Faded());
        return all;
    };
    const std::vector<bool> none(6, false);
    const std::vector<bool> results{true, true, true, false, false, false};
    EXPECT_EQ(faded(), none);
    Type(form->StringGrid1, 1, 1, "7");
    EXPECT_EQ(faded(), results);
    EXPECT_TRUE(form->StringGrid3->toolTip().startsWith(kOutdated + "\nErgebnisse\nx1 = 6.0000"));
    EXPECT_EQ(announcer->Text(), kOutdated);
    // Each old result says so in its own tooltip, whatever else it says.
    EXPECT_EQ(form->StringGrid3->CellEditor(0, 0)->Mark(), kOutdated);
    EXPECT_EQ(form->StringGrid3->CellEditor(0, 1)->Mark(), kOutdated + "\nx2 = 6.5000 (= 13/2)");
    EXPECT_TRUE(form->StringGrid3->accessibleDescription().startsWith(kOutdated));
    EXPECT_EQ(Column(form->StringGrid3, 0, 3), kDemoResults) << "the results stay as they are";
    // Typing on says nothing more; taking the edit back makes them current.
    announcer->Announce(QString());
    Type(form->StringGrid1, 1, 1, "8");
    EXPECT_EQ(announcer->Text(), QString());
    form->History->undo();
    form->History->undo();
    ASSERT_EQ(form->StringGrid1->Cell(1, 1), "-3");
    EXPECT_EQ(faded(), none);
    EXPECT_EQ(form->StringGrid3->toolTip(), kDemoTooltip);
    form->History->redo();
    EXPECT_EQ(faded(), results);
    // A paste is an edit too; the next solve ends it.
    QGuiApplication::clipboard()->setText("2");
    form->StringGrid2->CellEditor(0, 0)->setFocus(Qt::OtherFocusReason);
    form->StringGrid2->CellEditor(0, 0)->selectAll();
    QTest::keyClick(form->StringGrid2->CellEditor(0, 0), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(form->StringGrid2->Cell(0, 0), "2");
    Click(form->Button1);
    EXPECT_EQ(faded(), none);
    EXPECT_FALSE(form->StringGrid3->toolTip().contains(kOutdated));
    // A constant alone is an input like any other.
    Type(form->StringGrid2, 0, 2, "5");
    EXPECT_EQ(faded(), results);
}

// The staggered display is the program's own write: the results stay current.
TEST_F(WindowTest, TheStaggeredDisplayLeavesTheResultsCurrent) {
    Click(form->Button7);
    form->CheckBox1->setChecked(true);
    Click(form->Button1);
    ASSERT_EQ(form->StringGrid1->Cell(1, 1), " -5.0000");
    EXPECT_FALSE(form->StringGrid3->CellEditor(0, 0)->Faded());
    EXPECT_EQ(form->StringGrid3->toolTip(), kDemoTooltip);
}

// The staggered system written into the grids is not the system checked:
// the results are checked against the texts the solve read.
TEST_F(WindowTest, TheStaggeredDisplayIsNotTheSystemChecked) {
    const char* rows[3][4] = {{"-6", "-9", "-1", "6"}, {"4", "6", "0", "6"}, {"9", "9", "3", "-4"}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) form->StringGrid1->SetCell(c, r, rows[r][c]);
        form->StringGrid2->SetCell(0, r, rows[r][3]);
    }
    form->CheckBox1->setChecked(true);
    Click(form->Button1);
    ASSERT_NE(form->StringGrid1->Cell(0, 0), "-6") << "the staggered system stands in the grid";
    EXPECT_EQ(form->StringGrid3->CellEditor(0, 0)->Mark(), "x1 = 9.5000 (genau: 10.6667 = 32/3)");
    EXPECT_EQ(form->StringGrid3->CellEditor(0, 1)->Mark(), "x2 = -5.3333 (genau: -6.1111 = -55/9)");
    EXPECT_FALSE(form->StringGrid3->CellEditor(0, 0)->Faded());
}

// A wrong result and an out-of-date one stand apart from the white cell,
// and greyed text from the tint, under either colour scheme.
TEST(ResultsCheckColours, MarksAndGreyKeepTheirContrast) {
    UnderLightAndDarkSchemes([](TForm1& form) {
        ScriptedDialogs dialogs;
        SetDialogs(&dialogs);
        Store = EquationStore{};
        const char* rows[3][4] = {
            {"-6", "-9", "-1", "6"}, {"4", "6", "0", "6"}, {"9", "9", "3", "-4"}};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) form.StringGrid1->SetCell(c, r, rows[r][c]);
            form.StringGrid2->SetCell(0, r, rows[r][3]);
        }
        form.Button1->click();
        GridCell* wrong = form.StringGrid3->CellEditor(0, 0);
        GridCell* right = form.StringGrid3->CellEditor(0, 2);
        ASSERT_TRUE(wrong->Marked());
        const auto colour = [](GridCell* cell, QPalette::ColorRole role) {
            return cell->palette().color(QPalette::Disabled, role);  // the grid is disabled
        };
        const QColor white = colour(right, QPalette::Base);
        EXPECT_GE(Contrast(colour(wrong, QPalette::Base), white), kMarkContrast);
        EXPECT_GE(Contrast(colour(wrong, QPalette::Text), colour(wrong, QPalette::Base)),
                  kTextContrast);
        form.StringGrid1->CellEditor(0, 0)->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(form.StringGrid1->CellEditor(0, 0), "5");
        ASSERT_TRUE(right->Faded());
        for (GridCell* cell : {wrong, right}) {
            EXPECT_GE(Contrast(colour(cell, QPalette::Text), colour(cell, QPalette::Base)),
                      kMarkContrast);
            EXPECT_NE(colour(cell, QPalette::Text), QColor(Qt::black)) << "greyed";
        }
        EXPECT_EQ(colour(right, QPalette::Base), white);
        SetDialogs(nullptr);
    });
}

}  // namespace
}  // namespace vektoria
