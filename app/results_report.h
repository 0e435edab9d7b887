// What the results say about themselves after a solve: each result against
// the exact solution of the system as typed, the words after a fault, the
// marks of old results.  Texts and the exact solution in; lines, marks and
// spoken words out.  Nothing here touches the window.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "exact/exact_solver.h"

namespace vektoria {

// How a solve that ran the solver ended.
enum class SolveEnd {
    Solved,
    DivisionByZero,  // a zero pivot
    OtherFault,      // an invalid operation or an overflow
};

// The last solve that ran the solver, as its report needs it.
struct LastSolve {
    SolveEnd end = SolveEnd::Solved;
    ExactSolution exact;  // of the system as typed
    // The system of the numbers as stored has exactly one solution, so
    // that another order of the equations solves it in the program's
    // arithmetic (asked only after a division by zero).
    bool storedUnique = false;
    // The result rows the solve wrote, from the last up; -1 for none.
    int firstShown = -1;
    int lastShown = -1;
};

// What one result cell says: its tooltip, tinted where the result is not
// the exact one, greyed where it does not belong to the inputs beside it.
struct ResultMark {
    QString text;
    bool tinted = false;
    bool faded = false;
};

struct ResultsReport {
    QStringList lines;              // the results grid's tooltip
    std::vector<ResultMark> marks;  // one for each result row
    QString spoken;                 // what the screen reader is told
};

inline const QString kOutdated =
    QStringLiteral("Veraltet: die Eingaben wurden nach dem Lösen geändert.");

// `rows`: the texts of every row of the results grid, without blanks
// around them; `solvedRows`: how many of them, from the first, the solves
// since the last Clear, Demo or Load wrote.  `outdated`: the inputs were
// edited after the solve.  Without a solve the report says nothing.
[[nodiscard]] ResultsReport ReportResults(const LastSolve* solve, const QStringList& rows,
                                          int solvedRows, bool outdated);

}  // namespace vektoria
