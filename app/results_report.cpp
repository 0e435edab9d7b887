#include "app/results_report.h"

#include <string>

#include "exact/exact_text.h"

namespace vektoria {

namespace {

const QString kResults = QStringLiteral("Ergebnisse");
const QString kNoSolution = QStringLiteral("Keine Lösung: die Gleichungen widersprechen sich.");
const QString kInfinite = QStringLiteral("Keine eindeutige Lösung: unendlich viele Lösungen.");
const QString kTooLong = QStringLiteral("Nicht geprüft: zu viele Stellen.");
const QString kOtherOrder = QStringLiteral("Lösbar mit einer anderen Reihenfolge der Gleichungen:");
const QString kExactSolution = QStringLiteral("Genaue Lösung:");

QString ResultLine(int row, const QString& text) {
    return QStringLiteral("x%1 = %2").arg(row + 1).arg(text);
}

QString Written(const std::string& text) { return QString::fromStdString(text); }

// A line of a right or exact value, with its fraction where it has one:
// "x2 = 6.5000 (= 13/2)".
QString WithFraction(const QString& line, const mpq_class& value) {
    const QString fraction = Written(FractionText(value));
    return fraction.isEmpty() ? line : line + QStringLiteral(" (= %1)").arg(fraction);
}

// What the exact solution says of a system without exactly one: "" for one
// that has it, and for one that could not be checked at all.
QString OutcomeText(ExactOutcome outcome) {
    switch (outcome) {
        case ExactOutcome::NoSolution:
            return kNoSolution;
        case ExactOutcome::Infinite:
            return kInfinite;
        case ExactOutcome::TooLong:
            return kTooLong;
        case ExactOutcome::Unique:
        case ExactOutcome::NotCheckable:
            break;
    }
    return {};
}

QString Spoken(const QString& outcome, const QStringList& results) {
    QString list = results.join(QStringLiteral(", "));
    if (outcome.isEmpty()) return list;
    return list.isEmpty() ? outcome : outcome + u' ' + list;
}

// One result the solve wrote, against its exact value where there is one.
struct ResultLines {
    QString line;    // for the tooltips
    QString spoken;  // for the screen reader: no fractions
    ResultMark mark;
};

ResultLines CheckedResult(const LastSolve& solve, int row, const QString& text) {
    ResultLines result{ResultLine(row, text), ResultLine(row, text), {}};
    const auto index = static_cast<size_t>(row);
    if (solve.exact.outcome == ExactOutcome::NoSolution ||
        solve.exact.outcome == ExactOutcome::Infinite) {
        result.mark = {OutcomeText(solve.exact.outcome), true, false};
        return result;
    }
    if (solve.exact.outcome != ExactOutcome::Unique || index >= solve.exact.values.size())
        return result;
    const mpq_class& value = solve.exact.values[index];
    const std::string shown = text.toStdString();
    const QString exact = Written(ExactAsShown(value, shown));
    const QString fraction = Written(FractionText(value));
    if (!SameShownNumber(shown, exact.toStdString())) {
        const QString equals = fraction.isEmpty() ? QString() : QStringLiteral(" = ") + fraction;
        result.line += QStringLiteral(" (genau: %1%2)").arg(exact, equals);
        result.spoken += QStringLiteral(", genau %1").arg(exact);
        result.mark = {result.line, true, false};
    } else if (!fraction.isEmpty()) {
        result.line = WithFraction(result.line, value);
        result.mark = {result.line, false, false};
    }
    return result;
}

// A result that the last solve did not write: it belongs to an earlier one.
ResultMark OldResult(int row, const QString& text) {
    return {kOutdated + u'\n' + ResultLine(row, text), false, true};
}

// After a solve without a fault: each result against its exact value.
ResultsReport SolvedReport(const LastSolve& solve, const QStringList& shown) {
    ResultsReport report;
    report.lines << kResults;
    const QString outcome = OutcomeText(solve.exact.outcome);
    if (!outcome.isEmpty()) report.lines << outcome;
    QStringList spoken;
    for (int r = 0; r < shown.size(); ++r) {
        ResultLines result = CheckedResult(solve, r, shown[r]);
        report.lines << result.line;
        spoken << result.spoken;
        report.marks.push_back(std::move(result.mark));
    }
    report.spoken = Spoken(outcome, spoken);
    return report;
}

// After a fault: the exact solution, or why there is none; the rows the
// solve wrote before it against their exact values, the others old.
ResultsReport FaultReport(const LastSolve& solve, const QStringList& shown) {
    ResultsReport report;
    const ExactSolution& exact = solve.exact;
    QStringList spokenSolution;
    if (exact.outcome == ExactOutcome::Unique) {
        const bool otherOrder = solve.end == SolveEnd::DivisionByZero && solve.storedUnique;
        report.lines << (otherOrder ? kOtherOrder : kExactSolution);
        for (size_t i = 0; i < exact.values.size(); ++i) {
            const int row = static_cast<int>(i);
            const QString line = ResultLine(row, Written(ExactResultText(exact.values[i])));
            report.lines << WithFraction(line, exact.values[i]);
            spokenSolution << line;
        }
        report.spoken = Spoken(report.lines.front(), spokenSolution);
    } else if (const QString outcome = OutcomeText(exact.outcome); !outcome.isEmpty()) {
        report.lines << outcome;
        report.spoken = outcome;
    } else {  // not checkable: the results as they stand
        report.lines << kResults;
    }
    QStringList spokenShown;
    for (int r = 0; r < shown.size(); ++r) {
        const bool written = r >= solve.firstShown && r <= solve.lastShown;
        if (!written) {
            if (exact.outcome == ExactOutcome::NotCheckable)
                report.lines << ResultLine(r, shown[r]);
            report.marks.push_back(shown[r].isEmpty() ? ResultMark{} : OldResult(r, shown[r]));
            continue;
        }
        ResultLines result = CheckedResult(solve, r, shown[r]);
        if (exact.outcome == ExactOutcome::NotCheckable) {
            report.lines << result.line;
            spokenShown << result.spoken;
        }
        report.marks.push_back(std::move(result.mark));
    }
    if (exact.outcome == ExactOutcome::NotCheckable) report.spoken = Spoken({}, spokenShown);
    return report;
}

}  // namespace

ResultsReport ReportResults(const LastSolve* solve, const QStringList& rows, int solvedRows,
                            bool outdated) {
    const QStringList shown = rows.mid(0, solvedRows);
    ResultsReport report;
    if (!solve) {
        report.lines << kResults;
    } else {
        report = solve->end == SolveEnd::Solved ? SolvedReport(*solve, shown)
                                                : FaultReport(*solve, shown);
    }
    report.marks.resize(static_cast<size_t>(rows.size()));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        ResultMark& mark = report.marks[static_cast<size_t>(r)];
        if (rows[r].isEmpty()) {
            mark = {};
            continue;
        }
        // A row below the last solve's holds a result of an earlier one.
        if (r >= shown.size()) mark = {kOutdated, false, true};
        if (outdated && !mark.text.startsWith(kOutdated)) {
            mark.text = mark.text.isEmpty() ? kOutdated : kOutdated + u'\n' + mark.text;
            mark.faded = true;
        }
    }
    if (outdated) report.lines.prepend(kOutdated);
    return report;
}

}  // namespace vektoria
