// The results against the exact solution in the window: marks, tooltips
// and what a screen reader hears, for right, wrong, contradictory,
// faulting and out-of-date results.
#include <QClipboard>
#include <QGuiApplication>
#include <vector>

#include "app/toolkit/colours.h"
#include "app/toolkit/grid_accessible.h"
#include "tests/window_fixture.h"

namespace vektoria {
namespace {

const QString kOutdated = QStringLiteral("Veraltet: die Eingaben wurden nach dem Lösen geändert.");

struct CheckCase {
    const char* name;
    std::vector<QStringList> rows;  // coefficients, then the constant
    QStringList shown;              // the results grid, as the solver leaves it
    QStringList marks;              // each result cell's tooltip ("" unmarked)
    QString tooltip;                // the results grid's
    QString spoken;                 // the announcement
    QString fault;                  // the fault report, if any
};

const QString kNoSolution = QStringLiteral("Keine Lösung: die Gleichungen widersprechen sich.");
const QString kInfinite = QStringLiteral("Keine eindeutige Lösung: unendlich viele Lösungen.");

const CheckCase kCheckCases[] = {
    {"Right",
     {{"1", "1", "1", "3"}, {"2", "-3", "-1", "2"}, {"4", "-5", "-1", "1"}},
     {"6.0000", "6.5000", "-9.5000"},
     {"", "", ""},
     "Ergebnisse\nx1 = 6.0000\nx2 = 6.5000\nx3 = -9.5000",
     "x1 = 6.0000, x2 = 6.5000, x3 = -9.5000",
     ""},
    {"WrongAfterARoundedZeroPivot",
     {{"-6", "-9", "-1", "6"}, {"4", "6", "0", "6"}, {"9", "9", "3", "-4"}},
     {"9.5000", "-5.3333", "-15.0000"},
     {"x1 = 9.5000 (genau: 10.6667)", "x2 = -5.3333 (genau: -6.1111)", ""},
     "Ergebnisse\nx1 = 9.5000 (genau: 10.6667)\nx2 = -5.3333 (genau: -6.1111)\nx3 = -15.0000",
     "x1 = 9.5000, genau 10.6667, x2 = -5.3333, genau -6.1111, x3 = -15.0000",
     ""},
    {"WrongAfterATinyPivot",
     {{"1e-20", "1", "1"}, {"1", "1", "2"}},
     {"0.0000", "1.0000"},
     {"x1 = 0.0000 (genau: 1.0000)", ""},
     "Ergebnisse\nx1 = 0.0000 (genau: 1.0000)\nx2 = 1.0000",
     "x1 = 0.0000, genau 1.0000, x2 = 1.0000",
     ""},
    {"NegativeZeroIsZero",
     {{"1", "0", "-0"}, {"0", "1", "1"}},
     {"-0.0000", "1.0000"},
     {"", ""},
     "Ergebnisse\nx1 = -0.0000\nx2 = 1.0000",
     "x1 = -0.0000, x2 = 1.0000",
     ""},
    {"ZeroPivotOfASolvableSystem",
     {{"0", "1", "2"}, {"1", "0", "3"}},
     {"", ""},
     {"", ""},
     "Lösbar mit einer anderen Reihenfolge der Gleichungen:\nx1 = 3.0000\nx2 = 2.0000",
     "Lösbar mit einer anderen Reihenfolge der Gleichungen: x1 = 3.0000, x2 = 2.0000",
     "Gleitkommadivision durch Null."},
    {"SingularFaultWithSolutions",
     {{"1", "2", "3"}, {"2", "4", "6"}},
     {"", ""},
     {"", ""},
     kInfinite,
     kInfinite,
     "Ungültige Gleitkommaoperation."},
    {"SingularFaultWithout",
     {{"1", "2", "3"}, {"2", "4", "7"}},
     {"", ""},
     {"", ""},
     kNoSolution,
     kNoSolution,
     "Gleitkommadivision durch Null."},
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
        EXPECT_EQ(cell->Marked(), !c.marks[r].isEmpty()) << r;
        EXPECT_FALSE(cell->Faded()) << r;
    }
    EXPECT_EQ(form->StringGrid3->toolTip(), c.tooltip);
    EXPECT_EQ(Spoken(), c.spoken);
    EXPECT_EQ(dialogs.faults, c.fault.isEmpty() ? QStringList() : QStringList{c.fault});
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // A result that agrees says nothing new.
    if (!c.tooltip.contains(u'(')) {
        EXPECT_FALSE(c.spoken.contains(QStringLiteral("genau")));
    }
    // The copy takes the shown texts.
    if (c.fault.isEmpty()) {
        QGuiApplication::clipboard()->clear();
        form->CopyResultsAction->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.shown.join(u'\n') + u'\n');
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ResultsCheck, testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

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

// A fault leaves the earlier results as they stand; they are marked, as
// they are not those of the system beside them.
TEST_F(WindowTest, AFaultMarksTheEarlierResultsWithTheExactSolution) {
    Click(form->Button7);
    Click(form->Button1);
    form->StringGrid1->SetCell(0, 0, "0");  // the first pivot is now zero
    form->StringGrid1->SetCell(2, 0, "2");
    Click(form->Button1);
    ASSERT_EQ(dialogs.faults, QStringList{"Gleitkommadivision durch Null."});
    EXPECT_EQ(Column(form->StringGrid3, 0, 3), kDemoResults);
    const QString hint =
        "Lösbar mit einer anderen Reihenfolge der Gleichungen:\n"
        "x1 = -9.5000\nx2 = -9.0000\nx3 = 6.0000";
    EXPECT_EQ(form->StringGrid3->toolTip(), hint);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(form->StringGrid3->CellEditor(0, r)->Mark(), hint);
    // Clear, Demo and Load end every hint.
    Click(form->Button7);
    EXPECT_EQ(form->StringGrid3->toolTip(), "Ergebnisse");
    EXPECT_FALSE(form->StringGrid3->CellEditor(0, 0)->Marked());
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
    EXPECT_EQ(Column(form->StringGrid3, 0, 3), kDemoResults) << "the results stay as they are";
    // Typing on says nothing more; taking the edit back makes them current.
    announcer->Announce(QString());
    Type(form->StringGrid1, 1, 1, "8");
    EXPECT_EQ(announcer->Text(), QString());
    form->History->undo();
    form->History->undo();
    ASSERT_EQ(form->StringGrid1->Cell(1, 1), "-3");
    EXPECT_EQ(faded(), none);
    EXPECT_EQ(form->StringGrid3->toolTip(), "Ergebnisse\nx1 = 6.0000\nx2 = 6.5000\nx3 = -9.5000");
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
}

// The staggered display is the program's own write: the results stay current.
TEST_F(WindowTest, TheStaggeredDisplayLeavesTheResultsCurrent) {
    Click(form->Button7);
    form->CheckBox1->setChecked(true);
    Click(form->Button1);
    ASSERT_EQ(form->StringGrid1->Cell(1, 1), " -5.0000");
    EXPECT_FALSE(form->StringGrid3->CellEditor(0, 0)->Faded());
    EXPECT_EQ(form->StringGrid3->toolTip(), "Ergebnisse\nx1 = 6.0000\nx2 = 6.5000\nx3 = -9.5000");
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
