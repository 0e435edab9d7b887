// The results against the exact solution of the system they were solved
// from: a result whose text differs from the exact value's is tinted and
// says the exact value; a system without exactly one solution says so; a
// fault of a solvable system says how it can be solved; results beside
// changed inputs are greyed.  Nothing here changes a number or a text of
// the solve.
#include <QStringList>
#include <vector>

#include "app/toolkit/grid_accessible.h"
#include "app/vekt1.h"
#include "exact/exact_solver.h"
#include "exact/exact_text.h"

namespace vektoria {

namespace {

const QString kOutdated = QStringLiteral("Veraltet: die Eingaben wurden nach dem Lösen geändert.");
const QString kNoSolution = QStringLiteral("Keine Lösung: die Gleichungen widersprechen sich.");
const QString kInfinite = QStringLiteral("Keine eindeutige Lösung: unendlich viele Lösungen.");
const QString kOtherOrder = QStringLiteral("Lösbar mit einer anderen Reihenfolge der Gleichungen:");
constexpr int kDecimals = 4;

// What the window keeps of the last solve that ran the solver; nothing
// after Clear, Demo and Load.
struct SolveCheck {
    bool active = false;
    bool faulted = false;
    ExactSolution exact;
    StringGrid::Texts factors;  // the input texts the solve left behind
    StringGrid::Texts constants;
    bool outdated = false;
    bool announce = false;  // the solve's results are still to be announced
    int firstShown = -1;
    int lastShown = -1;
};

SolveCheck check;

QString ResultLine(int row, const QString& text) {
    return QStringLiteral("x%1 = %2").arg(row + 1).arg(text);
}

// What the results say now: the tooltip's lines, each cell's mark, and
// the words for a screen reader.
struct ResultsReport {
    QStringList lines;
    std::vector<QString> marks;  // one for each result row; "" for none
    QString spoken;
};

QString Spoken(const QString& verdict, const QStringList& results) {
    QString list = results.join(QStringLiteral(", "));
    if (verdict.isEmpty()) return list;
    return list.isEmpty() ? verdict : verdict + u' ' + list;
}

// The exact verdict of a system without exactly one solution.
QString NotUniqueText(ExactOutcome outcome) {
    if (outcome == ExactOutcome::NoSolution) return kNoSolution;
    if (outcome == ExactOutcome::Infinite) return kInfinite;
    return {};
}

// The results as they stand, the rows from `first` to `last` spoken.
ResultsReport PlainReport(const QStringList& texts, int first, int last) {
    ResultsReport report;
    report.lines << QStringLiteral("Ergebnisse");
    QStringList spoken;
    for (qsizetype r = 0; r < texts.size(); ++r) {
        report.lines << ResultLine(static_cast<int>(r), texts[r]);
        if (r >= first && r <= last) spoken << report.lines.back();
    }
    report.spoken = Spoken({}, spoken);
    return report;
}

// After a fault: the exact solution, or why there is none.
ResultsReport FaultReport(const QStringList& texts) {
    ResultsReport report;
    const QString verdict = NotUniqueText(check.exact.outcome);
    if (check.exact.outcome == ExactOutcome::Unique) {
        report.lines << kOtherOrder;
        QStringList solution;
        for (size_t i = 0; i < check.exact.values.size(); ++i)
            solution << ResultLine(static_cast<int>(i), QString::fromStdString(ExactFixedText(
                                                            check.exact.values[i], kDecimals)));
        report.lines << solution;
        report.spoken = Spoken(kOtherOrder, solution);
    } else if (!verdict.isEmpty()) {
        report.lines << verdict;
        report.spoken = verdict;
    } else {  // not checkable: the results as they stand
        return PlainReport(texts, check.firstShown, check.lastShown);
    }
    // What the results grid still shows did not come from this system.
    for (const QString& text : texts)
        report.marks.push_back(text.isEmpty() ? QString() : report.lines.join(u'\n'));
    return report;
}

// After a solve without a fault: each result against its exact value.
ResultsReport SolvedReport(const QStringList& texts) {
    ResultsReport report;
    report.lines << QStringLiteral("Ergebnisse");
    const QString verdict = NotUniqueText(check.exact.outcome);
    if (!verdict.isEmpty()) report.lines << verdict;
    QStringList spokenResults;
    const bool unique = check.exact.outcome == ExactOutcome::Unique;
    for (qsizetype r = 0; r < texts.size(); ++r) {
        const auto row = static_cast<size_t>(r);
        QString line = ResultLine(static_cast<int>(r), texts[r]);
        QString spoken = line;
        QString mark = verdict;
        if (unique && row < check.exact.values.size()) {
            const std::string shown = ToBytes(texts[r]);
            const std::string exact = ExactAsShown(check.exact.values[row], shown);
            if (!SameShownNumber(shown, exact)) {
                const QString exactText = QString::fromStdString(exact);
                line += QStringLiteral(" (genau: %1)").arg(exactText);
                spoken += QStringLiteral(", genau %1").arg(exactText);
                mark = line;
            }
        }
        report.lines << line;
        spokenResults << spoken;
        report.marks.push_back(mark);
    }
    report.spoken = Spoken(verdict, spokenResults);
    return report;
}

ResultsReport Report(const QStringList& texts) {
    if (!check.active) return PlainReport(texts, 0, static_cast<int>(texts.size()) - 1);
    return check.faulted ? FaultReport(texts) : SolvedReport(texts);
}

bool InputsAsSolved() {
    return Form1->StringGrid1->AllTexts() == check.factors &&
           Form1->StringGrid2->AllTexts() == check.constants;
}

}  // namespace

void CheckSolve(const EquationStore& entered, bool faulted, int firstShown, int lastShown) {
    check.active = true;
    check.faulted = faulted;
    check.exact = SolveExactly(entered);
    check.factors = Form1->StringGrid1->AllTexts();
    check.constants = Form1->StringGrid2->AllTexts();
    check.outdated = false;
    check.announce = true;
    check.firstShown = firstShown;
    check.lastShown = lastShown;
}

void ForgetResultsCheck() { check = SolveCheck{}; }

void CheckInputsCurrent() {
    if (!check.active) return;
    const bool outdated = !InputsAsSolved();
    if (outdated == check.outdated) return;
    check.outdated = outdated;
    ShowResultsCheck();
    if (outdated) Announcer::Of(*Form1).Announce(kOutdated);
}

void ShowResultsCheck() {
    const QStringList texts = LastResults();
    const ResultsReport report = Report(texts);
    StringGrid& grid = *Form1->StringGrid3;
    QStringList lines = report.lines;
    if (check.outdated) lines.prepend(kOutdated);
    grid.setToolTip(lines.join(u'\n'));
    for (int r = 0; r < grid.RowCount(); ++r) {
        GridCell* cell = grid.CellEditor(0, r);
        const auto row = static_cast<size_t>(r);
        QString mark = row < report.marks.size() ? report.marks[row] : QString();
        if (check.outdated && !mark.isEmpty()) mark = kOutdated + u'\n' + mark;
        cell->SetMark(mark);
        // Old results, and rows that the last solve did not reach, are not
        // those of the system beside them.
        const bool held = grid.CellSize(0, r) > 0;
        cell->SetFaded(held && (check.outdated || r >= texts.size()));
    }
    if (!check.announce) return;
    check.announce = false;
    if (check.lastShown >= 0)
        AnnounceRows(grid, check.firstShown, check.lastShown, report.spoken);
    else if (!report.spoken.isEmpty())
        Announcer::Of(*Form1).Announce(report.spoken);
}

}  // namespace vektoria
