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
#include "exact/exact_solver.h"

namespace vektoria {

namespace {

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

}  // namespace

bool ResultsCheck::InputsAsSolved() const {
    return factors_.AllTexts() == record_.left.factors &&
           constants_.AllTexts() == record_.left.constants;
}

// Every row a solve can write, the hidden ones too, without the blanks
// in front.
QStringList ResultsCheck::ResultRows() const {
    QStringList rows;
    for (int r = 0; r < StoreCapacity; ++r) rows << results_.Cell(0, r).trimmed();
    return rows;
}

SolvedTexts ResultsCheck::InputTexts() const {
    return {factors_.AllTexts(), constants_.AllTexts()};
}

void ResultsCheck::Record(const EquationStore& entered, const SolvedTexts& typed, SolveEnd end,
                          int firstShown, int lastShown) {
    record_.left = InputTexts();
    LastSolve solve;
    solve.end = end;
    solve.firstShown = firstShown;
    solve.lastShown = lastShown;
    // The solver ran, so the extents are those of a square system.
    solve.exact = SolveAsTyped(typed, entered.LastRow);
    if (end == SolveEnd::DivisionByZero && solve.exact.outcome == ExactOutcome::Unique)
        solve.storedUnique = SolveStored(entered).outcome == ExactOutcome::Unique;
    record_.solve = std::move(solve);
    if (lastShown >= 0) record_.resultRows = lastShown + 1;
    record_.outdated = false;
    record_.announce = true;
}

QStringList ResultsCheck::LastResults() const { return ResultRows().mid(0, record_.resultRows); }

void ResultsCheck::InputsEdited() {
    if (!record_.solve) return;
    const bool outdated = !InputsAsSolved();
    if (outdated == record_.outdated) return;
    record_.outdated = outdated;
    Show();
    if (outdated) Announcer::Of(*results_.window()).Announce(kOutdated);
}

void ResultsCheck::Show() {
    const LastSolve* solve = record_.solve ? &*record_.solve : nullptr;
    const ResultsReport report =
        ReportResults(solve, ResultRows(), record_.resultRows, record_.outdated);
    StringGrid& grid = results_;
    grid.setToolTip(report.lines.join(u'\n'));
    for (int r = 0; r < grid.RowCount(); ++r) {
        const ResultMark& mark = report.marks[static_cast<size_t>(r)];
        GridCell* cell = grid.CellEditor(0, r);
        cell->SetMark(mark.text, mark.tinted);
        cell->SetFaded(mark.faded);
    }
    // The description tells what the grid shows now, also to a screen
    // reader that comes to it later.
    const QString described = record_.outdated ? kOutdated + u' ' + report.spoken : report.spoken;
    if (record_.announce) {
        record_.announce = false;
        if (solve && solve->lastShown >= 0)
            AnnounceRows(grid, solve->firstShown, solve->lastShown, report.spoken);
        else if (!report.spoken.isEmpty())
            Announcer::Of(*results_.window()).Announce(report.spoken);
    }
    grid.setAccessibleDescription(described);
}

}  // namespace vektoria
