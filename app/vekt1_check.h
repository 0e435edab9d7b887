// The exact check of the last solve, as the window keeps and shows it: one
// record of the solve (its texts, how it ended, the rows it wrote), the
// results' marks, tooltips and announcement made from it.
#pragma once

#include <QStringList>

#include "app/results_report.h"
#include "app/toolkit/string_grid.h"
#include "solver/equation_store.h"

namespace vektoria {

// The results of the last solve, rows 0 to its last, each text whole.
[[nodiscard]] QStringList LastResults();
// The input texts as a solve read them, before the staggered system may
// be written over them.
struct SolvedTexts {
    StringGrid::Texts factors;
    StringGrid::Texts constants;
};
[[nodiscard]] SolvedTexts InputTexts();
// The exact check of a solve that ran the solver: the store and the texts
// as the solve found them, how it ended, and the result rows it showed
// (-1 for none).
void CheckSolve(const EquationStore& entered, const SolvedTexts& typed, SolveEnd end,
                int firstShown, int lastShown);
// After Clear, Demo and Load: no results, nothing to check.
void ForgetResultsCheck();
// After an edit of the inputs: the results are out of date, or current
// again when the edits were taken back.
void CheckInputsCurrent();
// The results' marks, tooltips and, once after a solve, the announcement.
void ShowResultsCheck();

}  // namespace vektoria
