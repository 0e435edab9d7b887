// The results against the exact solution of the system as it was typed or
// loaded: the window keeps one record of the last solve, asks the report
// what the results say, and shows it on the cells, in the tooltips and to
// the screen reader.  Nothing here changes a number or a text of the solve.
#include "app/vekt1_check.h"

#include <optional>
#include <string_view>
#include <vector>

#include "app/results_report.h"
#include "app/toolkit/grid_accessible.h"
#include "app/vekt1.h"
#include "exact/exact_solver.h"

namespace vektoria {

namespace {

// What the window keeps of the last solve that ran the solver; nothing
// after Clear, Demo and Load.
struct SolveRecord {
    std::optional<LastSolve> solve;
    // The results of the solves since then stand in rows 0 to this one less.
    int resultRows = 0;
    // The input texts the solve left behind (the staggered system, where it
    // wrote one): the results are current while the grids hold them.
    SolvedTexts left;
    bool outdated = false;
    bool announce = false;  // the solve's results are still to be announced
};

SolveRecord record;

// The square system in rows and columns 0 to `last`, as the texts the
// solve read.
ExactSolution SolveAsTyped(const SolvedTexts& typed, int last) {
    const int count = last + 1;  // at least 0: the solver ran on these extents
    const auto size = static_cast<size_t>(count);
    std::vector<QByteArray> bytes;  // keeps the texts the views look at
    bytes.reserve(size * (size + 1));
    TextSystem system(size);
    for (size_t r = 0; r < size; ++r) {
        for (size_t c = 0; c <= size; ++c) {
            const CellText& cell = c < size ? typed.factors[r][c] : typed.constants[r][0];
            bytes.push_back(cell.Latin1());
            system[r].emplace_back(bytes.back().constData(),
                                   static_cast<size_t>(bytes.back().size()));
        }
    }
    return SolveTyped(system);
}

bool InputsAsSolved() {
    return Form1->StringGrid1->AllTexts() == record.left.factors &&
           Form1->StringGrid2->AllTexts() == record.left.constants;
}

// Every row a solve can write, the hidden ones too, without the blanks
// in front.
QStringList ResultRows() {
    QStringList rows;
    const StringGrid& grid = *Form1->StringGrid3;
    for (int r = 0; r < StoreCapacity; ++r) rows << grid.Cell(0, r).trimmed();
    return rows;
}

}  // namespace

SolvedTexts InputTexts() {
    return {Form1->StringGrid1->AllTexts(), Form1->StringGrid2->AllTexts()};
}

void CheckSolve(const EquationStore& entered, const SolvedTexts& typed, SolveEnd end,
                int firstShown, int lastShown) {
    record.left = InputTexts();
    LastSolve solve;
    solve.end = end;
    solve.firstShown = firstShown;
    solve.lastShown = lastShown;
    // The solver ran, so the extents are those of a square system.
    solve.exact = SolveAsTyped(typed, entered.LastRow);
    if (end == SolveEnd::DivisionByZero && solve.exact.outcome == ExactOutcome::Unique)
        solve.storedUnique = SolveStored(entered).outcome == ExactOutcome::Unique;
    record.solve = std::move(solve);
    if (lastShown >= 0) record.resultRows = lastShown + 1;
    record.outdated = false;
    record.announce = true;
}

void ForgetResultsCheck() { record = SolveRecord{}; }

QStringList LastResults() { return ResultRows().mid(0, record.resultRows); }

void CheckInputsCurrent() {
    if (!record.solve) return;
    const bool outdated = !InputsAsSolved();
    if (outdated == record.outdated) return;
    record.outdated = outdated;
    ShowResultsCheck();
    if (outdated) Announcer::Of(*Form1).Announce(kOutdated);
}

void ShowResultsCheck() {
    const LastSolve* solve = record.solve ? &*record.solve : nullptr;
    const ResultsReport report =
        ReportResults(solve, ResultRows(), record.resultRows, record.outdated);
    StringGrid& grid = *Form1->StringGrid3;
    grid.setToolTip(report.lines.join(u'\n'));
    for (int r = 0; r < grid.RowCount(); ++r) {
        const ResultMark& mark = report.marks[static_cast<size_t>(r)];
        GridCell* cell = grid.CellEditor(0, r);
        cell->SetMark(mark.text, mark.tinted);
        cell->SetFaded(mark.faded);
    }
    // The description tells what the grid shows now, also to a screen
    // reader that comes to it later.
    const QString described = record.outdated ? kOutdated + u' ' + report.spoken : report.spoken;
    if (record.announce) {
        record.announce = false;
        if (solve && solve->lastShown >= 0)
            AnnounceRows(grid, solve->firstShown, solve->lastShown, report.spoken);
        else if (!report.spoken.isEmpty())
            Announcer::Of(*Form1).Announce(report.spoken);
    }
    grid.setAccessibleDescription(described);
}

}  // namespace vektoria
