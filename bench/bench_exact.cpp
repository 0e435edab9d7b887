// The exact check of a solve: the demonstration system, 10 x 10 systems of
// short decimals, the hardest 10 x 10 systems (17 significant digits,
// exponents from -300 to 300), and Solve through the real window with the
// check.  Each size cycles through 64 different systems, so that no run
// meets the same numbers twice in a row.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "app/vekt1.h"
#include "bench/ratio_reporter.h"
#include "exact/exact_solver.h"
#include "numtext/numtext.h"

namespace {

using vektoria::EquationStore;

constexpr int kSystems = 64;

EquationStore Demo() {
    EquationStore s{};
    const double rows[3][4] = {{1, 1, 1, 3}, {2, -3, -1, 2}, {4, -5, -1, 1}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) s.Factors[r][c] = rows[r][c];
        s.Constants[r] = rows[r][3];
    }
    s.LastRow = s.LastCol = 2;
    return s;
}

// A number as its text reads: `digits` significant digits, the point
// placed so that the exponent of ten lies in [low, high].
double Decimal(std::mt19937_64& random, int digits, int low, int high) {
    std::uniform_int_distribution<long long> mantissa(
        0, static_cast<long long>(std::pow(10, digits)) - 1);
    std::uniform_int_distribution<int> exponent(low, high);
    std::bernoulli_distribution negative(0.5);
    const std::string text = (negative(random) ? "-" : "") + std::to_string(mantissa(random)) +
                             "e" + std::to_string(exponent(random) - digits + 1);
    return vektoria::TextToNumber(text);
}

// 10 x 10 systems: short decimals ("-1234.56", "0.5"), or the hardest kind.
std::vector<EquationStore> Systems(bool hardest) {
    std::mt19937_64 random(hardest ? 300 : 6);
    std::vector<EquationStore> systems(kSystems);
    for (EquationStore& s : systems) {
        const auto number = [&] {
            return hardest ? Decimal(random, 17, -300, 300) : Decimal(random, 6, -3, 3);
        };
        for (int r = 0; r < 10; ++r) {
            for (int c = 0; c < 10; ++c) s.Factors[r][c] = number();
            s.Constants[r] = number();
        }
        s.LastRow = s.LastCol = 9;
    }
    return systems;
}

void BM_ExactDemo(benchmark::State& state) {
    const EquationStore demo = Demo();
    for (auto _ : state) benchmark::DoNotOptimize(vektoria::SolveExactly(demo));
}
BENCHMARK(BM_ExactDemo)->Unit(benchmark::kMicrosecond);

void BM_Exact10(benchmark::State& state) {
    const std::vector<EquationStore> systems = Systems(state.range(0) == 1);
    size_t i = 0;
    for (auto _ : state) {
        const vektoria::ExactSolution exact = vektoria::SolveExactly(systems[i++ % kSystems]);
        if (exact.outcome != vektoria::ExactOutcome::Unique) state.SkipWithError("not unique");
        benchmark::DoNotOptimize(exact);
    }
}
// 0: decimals of up to six digits; 1: the hardest.
BENCHMARK(BM_Exact10)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// "Löse >" on 10 x 10 systems of short decimals: the texts of rows and
// columns 0 to 6 in the grids, the rest in the store as a file leaves it.
void BM_SolveThroughWindowChecked(benchmark::State& state) {
    const std::vector<EquationStore> systems = Systems(false);
    std::vector<std::vector<QString>> texts;
    for (const EquationStore& s : systems) {
        std::vector<QString> cells;
        for (int r = 0; r < 7; ++r) {
            for (int c = 0; c < 7; ++c)
                cells.push_back(
                    QString::fromStdString(vektoria::ShortestNumberText(s.Factors[r][c])));
            cells.push_back(QString::fromStdString(vektoria::ShortestNumberText(s.Constants[r])));
        }
        texts.push_back(cells);
    }
    vektoria::Store = EquationStore{};
    vektoria::Form1->Button2Click();
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const EquationStore& s = systems[i % kSystems];
        const std::vector<QString>& cells = texts[i % kSystems];
        ++i;
        for (int r = 0; r < 7; ++r) {
            for (int c = 0; c < 7; ++c)
                vektoria::Form1->StringGrid1->SetCell(c, r, cells[r * 8 + c]);
            vektoria::Form1->StringGrid2->SetCell(0, r, cells[r * 8 + 7]);
        }
        vektoria::Store = s;
        state.ResumeTiming();
        vektoria::Form1->Button1Click();
        benchmark::DoNotOptimize(vektoria::Store.Results[0]);
    }
}
BENCHMARK(BM_SolveThroughWindowChecked)->Unit(benchmark::kMicrosecond);

void PrintGoal(const vektoria::bench::RatioReporter& reporter, const char* name, const char* what,
               double goalMicroseconds) {
    const double us = reporter.Seconds(name) * 1e6;
    if (us < 0) return;
    std::printf("%s: %.1f us (goal <= %.0f us: %s)\n", what, us, goalMicroseconds,
                us <= goalMicroseconds ? "met" : "missed");
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto form = std::make_unique<vektoria::TForm1>();
    const vektoria::FormInUse inUse(*form);
    form->show();
    benchmark::Initialize(&argc, argv);
    vektoria::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintGoal(reporter, "BM_ExactDemo", "exact check, demonstration system", 20);
    PrintGoal(reporter, "BM_Exact10/0", "exact check, 10 x 10 of six-digit decimals", 1000);
    PrintGoal(reporter, "BM_Exact10/1", "exact check, 10 x 10 of 17 digits, 1e-300 to 1e300",
              50000);
    PrintGoal(reporter, "BM_SolveThroughWindowChecked",
              "Solve through the window with the check, 10 x 10 of decimals", 2000);
    benchmark::Shutdown();
}
