// What the results say of themselves, without a window: a table of solves,
// shown texts and exact values, and the marks, tooltip lines and spoken
// words they give.
#include "app/results_report.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vektoria {
namespace {

// The heading expected before the exact values when a division by zero ended a solve whose stored
// system has a unique solution (storedUnique), as ZeroPivotOfAStoredSolvableSystem shows.
const QString kOtherOrder = QStringLiteral("Lösbar mit einer anderen Reihenfolge der Gleichungen:");
// The heading expected when a fault ended the solve in any other case that still has a unique
// exact solution: a singular stored system, or an overflow.
const QString kExact = QStringLiteral("Genaue Lösung:");

// One row's expected mark. The defaults (empty text, neither tinted nor faded) mean the row has no
// mark.
struct Mark {
    QString text;
    bool tinted = false;
    bool faded = false;
};

struct ReportCase {
    const char* name;
    // solvedRows is how many grid rows the solve filled, outdated says whether the whole result
    // set is stale, and marks lists one entry per row for the first rows only.
    std::optional<LastSolve> solve;  // nothing: no solve since Clear, Demo or Load
    QStringList rows;                // the results grid's texts
    int solvedRows;
    bool outdated;
    std::vector<Mark> marks;  // of the first rows; the others have none
    QStringList lines;
    QString spoken;
};

// gtest prints a failing parameter with this overload, so messages name the case instead of
// dumping its bytes.
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

// Builds a LastSolve from decimal rationals. Each value is parsed in base 10 and canonicalized,
// because GMP leaves a parsed fraction unreduced and the report prints the fraction.
LastSolve Solve(SolveEnd end, ExactOutcome outcome, std::vector<const char*> values, int first = 0,
                int last = -1, bool storedUnique = false) {
    LastSolve solve;
    solve.end = end;
    solve.exact.outcome = outcome;
    for (const char* v : values) {
        mpq_class q(v, 10);
        q.canonicalize();
        solve.exact.values.push_back(q);
    }
    solve.firstShown = first;
    // A negative last means up to the final value: three values give lastShown 2, and no values
    // give −1.
    solve.lastShown = last < 0 ? static_cast<int>(values.size()) - 1 : last;
    solve.storedUnique = storedUnique;
    return solve;
}

const QString kOld = kOutdated;

// Grid texts are rounded to four places. A mark is tinted where the shown text differs from the
// exact value at four places (0.8499 against 17/20 = 0.8500) and faded where the row is stale. A
// fraction is added only for non-integers: 2 gives "2.0000", 1/10 gives "(= 1/10)". The spoken
// text leaves out fractions and says "genau" in place of the bracket.
const ReportCase kCases[] = {
    {"ShownZeroForATinyNegative",
     Solve(SolveEnd::Solved, ExactOutcome::Unique, {"-1/1000000000"}),
     {"0.0000"},
     1,
     false,
     {{}},
     {"Ergebnisse", "x1 = 0.0000"},
     "x1 = 0.0000"},
    {"ShownMinusZeroForATinyPositive",
     Solve(SolveEnd::Solved, ExactOutcome::Unique, {"1/1000000000"}),
     {"-0.0000"},
     1,
     false,
     {{}},
     {"Ergebnisse", "x1 = -0.0000"},
     "x1 = -0.0000"},
    {"RightBelowOneWithFractions",
     Solve(SolveEnd::Solved, ExactOutcome::Unique, {"1/10", "1/2", "9999/10000"}),
     {"0.1000", "0.5000", "0.9999"},
     3,
     false,
     {{"x1 = 0.1000 (= 1/10)"}, {"x2 = 0.5000 (= 1/2)"}, {"x3 = 0.9999 (= 9999/10000)"}},
     {"Ergebnisse", "x1 = 0.1000 (= 1/10)", "x2 = 0.5000 (= 1/2)", "x3 = 0.9999 (= 9999/10000)"},
     "x1 = 0.1000, x2 = 0.5000, x3 = 0.9999"},
    {"WrongBelowOne",
     Solve(SolveEnd::Solved, ExactOutcome::Unique, {"17/20", "-1/3"}),
     {"0.8499", "-0.3334"},
     2,
     false,
     {{"x1 = 0.8499 (genau: 0.8500 = 17/20)", true},
      {"x2 = -0.3334 (genau: -0.3333 = -1/3)", true}},
     {"Ergebnisse", "x1 = 0.8499 (genau: 0.8500 = 17/20)", "x2 = -0.3334 (genau: -0.3333 = -1/3)"},
     "x1 = 0.8499, genau 0.8500, x2 = -0.3334, genau -0.3333"},
    {"WrongAndOutdated",
     Solve(SolveEnd::Solved, ExactOutcome::Unique, {"17/20", "2"}),
     {"0.8499", "2.0000"},
     2,
     true,
     {{kOld + "\nx1 = 0.8499 (genau: 0.8500 = 17/20)", true, true}, {kOld, false, true}},
     {kOld, "Ergebnisse", "x1 = 0.8499 (genau: 0.8500 = 17/20)", "x2 = 2.0000"},
     "x1 = 0.8499, genau 0.8500, x2 = 2.0000"},
    {"ContradictionMarksEveryResult",
     Solve(SolveEnd::Solved, ExactOutcome::NoSolution, {}, 0, 1),
     {"1.0000", "2.0000"},
     2,
     false,
     {{"Keine Lösung: die Gleichungen widersprechen sich.", true},
      {"Keine Lösung: die Gleichungen widersprechen sich.", true}},
     {"Ergebnisse", "Keine Lösung: die Gleichungen widersprechen sich.", "x1 = 1.0000",
      "x2 = 2.0000"},
     "Keine Lösung: die Gleichungen widersprechen sich. x1 = 1.0000, x2 = 2.0000"},
    {"TooManyDigitsIsSaidAndMarksNothing",
     Solve(SolveEnd::Solved, ExactOutcome::TooLong, {}, 0, 0),
     {"1.0000"},
     1,
     false,
     {{}},
     {"Ergebnisse", "Nicht geprüft: zu viele Stellen.", "x1 = 1.0000"},
     "Nicht geprüft: zu viele Stellen. x1 = 1.0000"},
    // After a fault on a system that cannot be checked: only the row the
    // solve wrote is announced, the earlier ones are old.
    {"FaultUncheckedAnnouncesOnlyWhatItWrote",
     Solve(SolveEnd::OtherFault, ExactOutcome::NotCheckable, {}, 2, 2),
     {"6.0000", "6.5000", "2.0000"},
     3,
     false,
     {{kOld + "\nx1 = 6.0000", false, true}, {kOld + "\nx2 = 6.5000", false, true}, {}},
     {"Ergebnisse", "x1 = 6.0000", "x2 = 6.5000", "x3 = 2.0000"},
     "x3 = 2.0000"},
    {"ZeroPivotOfAStoredSolvableSystem",
     Solve(SolveEnd::DivisionByZero, ExactOutcome::Unique, {"3", "13/2"}, -1, -1, true),
     {"", ""},
     0,
     false,
     {{}, {}},
     {kOtherOrder, "x1 = 3.0000", "x2 = 6.5000 (= 13/2)"},
     kOtherOrder + " x1 = 3.0000, x2 = 6.5000"},
    {"ZeroPivotOfAStoredSingularSystem",
     Solve(SolveEnd::DivisionByZero, ExactOutcome::Unique, {"3", "2"}, -1, -1, false),
     {"", ""},
     0,
     false,
     {{}, {}},
     {kExact, "x1 = 3.0000", "x2 = 2.0000"},
     kExact + " x1 = 3.0000, x2 = 2.0000"},
    {"OverflowNeverSaysAnotherOrder",
     Solve(SolveEnd::OtherFault, ExactOutcome::Unique, {"1/2", "1/2"}, -1, -1, true),
     {"", ""},
     0,
     false,
     {{}, {}},
     {kExact, "x1 = 0.5000 (= 1/2)", "x2 = 0.5000 (= 1/2)"},
     kExact + " x1 = 0.5000, x2 = 0.5000"},
    {"RowsBelowTheLastSolveAreOld",
     Solve(SolveEnd::Solved, ExactOutcome::Unique, {"1", "2"}),
     {"1.0000", "2.0000", "9.0000", ""},
     2,
     false,
     {{}, {}, {kOld, false, true}, {}},
     {"Ergebnisse", "x1 = 1.0000", "x2 = 2.0000"},
     "x1 = 1.0000, x2 = 2.0000"},
    {"NothingAfterClear", std::nullopt, {"", ""}, 0, false, {{}, {}}, {"Ergebnisse"}, ""},
};

// An empty fixture is enough: each case from kCases arrives through GetParam.
class Report : public testing::TestWithParam<ReportCase> {};

TEST_P(Report, SaysWhatTheResultsAre) {
    const ReportCase& c = GetParam();
    // A case without a solve passes nullptr, which stands for no solve since Clear, Demo or Load.
    const ResultsReport report =
        ReportResults(c.solve ? &*c.solve : nullptr, c.rows, c.solvedRows, c.outdated);
    EXPECT_EQ(report.lines, c.lines);
    EXPECT_EQ(report.spoken, c.spoken);
    // The report has exactly one mark per grid row, however many entries the case lists.
    ASSERT_EQ(report.marks.size(), static_cast<size_t>(c.rows.size()));
    for (size_t r = 0; r < report.marks.size(); ++r) {
        // Rows beyond the listed marks expect a default Mark, which means no mark.
        const Mark expected = r < c.marks.size() ? c.marks[r] : Mark{};
        EXPECT_EQ(report.marks[r].text, expected.text) << r;
        EXPECT_EQ(report.marks[r].tinted, expected.tinted) << r;
        EXPECT_EQ(report.marks[r].faded, expected.faded) << r;
    }
}

// Test names come from each case's name, so names must be unique and valid gtest identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, Report, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vektoria
