// The exact check of the last solve, as the window keeps and shows it: one
// record of the solve (its texts, how it ended, the rows it wrote), the
// results' marks, tooltips and announcement made from it.
#pragma once

#include <QStringList>
#include <optional>

#include "app/results_report.h"
#include "app/toolkit/string_grid.h"
#include "solver/equation_store.h"

namespace vektoria {

// The input texts as a solve read them, before the staggered system may
// be written over them.
struct SolvedTexts {
    StringGrid::Texts factors;
    StringGrid::Texts constants;
};

// The window's exact check of its results: it reads the input grids and
// marks the results grid.
class ResultsCheck {
  public:
    ResultsCheck(const StringGrid& factors, const StringGrid& constants, StringGrid& results)
        : factors_(factors), constants_(constants), results_(results) {}

    // The results of the last solve, rows 0 to its last, each text whole.
    [[nodiscard]] QStringList LastResults() const;
    [[nodiscard]] SolvedTexts InputTexts() const;
    // The exact check of a solve that ran the solver: the store and the
    // texts as the solve found them, how it ended, and the result rows it
    // showed (-1 for none).
    void Record(const EquationStore& entered, const SolvedTexts& typed, SolveEnd end,
                int firstShown, int lastShown);
    // After Clear, Demo and Load: no results, nothing to check.
    void Forget() { record_ = SolveRecord{}; }
    // After an edit of the inputs: the results are out of date, or current
    // again when the edits were taken back.
    void InputsEdited();
    // The results' marks, tooltips and, once after a solve, the announcement.
    void Show();

  private:
    // What the window keeps of the last solve that ran the solver; nothing
    // after Clear, Demo and Load.
    struct SolveRecord {
        std::optional<LastSolve> solve;
        // The results of the solves since then stand in rows 0 to this one less.
        int resultRows = 0;
        // The input texts the solve left behind (the staggered system, where
        // it wrote one): the results are current while the grids hold them.
        SolvedTexts left;
        bool outdated = false;
        bool announce = false;  // the solve's results are still to be announced
    };

    bool InputsAsSolved() const;
    QStringList ResultRows() const;

    const StringGrid& factors_;
    const StringGrid& constants_;
    StringGrid& results_;
    SolveRecord record_;
};

}  // namespace vektoria
