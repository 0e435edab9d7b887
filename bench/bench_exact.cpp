// The exact check of a solve: the demonstration system, 10 x 10 systems of
// short decimals, the hardest 10 x 10 systems (17 significant digits,
// exponents from -300 to 300), 10 x 10 systems of 4000 digits, and Solve
// through the real window with the check.  Each size cycles through 64 different systems, so that
// no run meets the same numbers twice in a row.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/vekt1.h"
#include "bench/ratio_reporter.h"
#include "bench/window_for_benchmarks.h"
#include "exact/exact_solver.h"
#include "numtext/numtext.h"

namespace {

using vektoria::EquationStore;

constexpr int kSystems = 64;

// A system as its texts: rows of coefficients, each followed by its constant.
using Texts = std::vector<std::vector<std::string>>;

vektoria::TextSystem Views(const Texts& rows) {
    vektoria::TextSystem system;
    for (const auto& row : rows) system.emplace_back(row.begin(), row.end());
    return system;
}

// A number's text: `digits` significant digits, the point placed so that
// the exponent of ten lies in [low, high].
std::string Decimal(std::mt19937_64& random, int digits, int low, int high) {
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exponent(low, high);
    std::bernoulli_distribution negative(0.5);
    std::string text = negative(random) ? "-" : "";
    text.push_back(static_cast<char>('1' + digit(random) % 9));
    text.push_back('.');
    for (int i = 1; i < digits; ++i) text.push_back(static_cast<char>('0' + digit(random)));
    return text + "e" + std::to_string(exponent(random));
}

enum class Kind { ShortDecimals, Hardest, LongDigits, LongestChecked };

// 10 x 10 systems: short decimals ("-1234.56", "0.5"), the hardest that a
// user types (17 digits, 1e-300 to 1e300), 4000 digits in every cell, or
// the longest digits the check still takes (1000).
std::vector<Texts> Systems(Kind kind) {
    std::mt19937_64 random(static_cast<unsigned>(kind) + 6);
    const bool long_ = kind == Kind::LongDigits || kind == Kind::LongestChecked;
    std::vector<Texts> systems(long_ ? 4 : kSystems);
    for (Texts& s : systems) {
        s.assign(10, {});
        for (auto& row : s) {
            for (int c = 0; c <= 10; ++c) {
                switch (kind) {
                    case Kind::ShortDecimals:
                        row.push_back(Decimal(random, 6, -3, 3));
                        break;
                    case Kind::Hardest:
                        row.push_back(Decimal(random, 17, -300, 300));
                        break;
                    case Kind::LongDigits:
                        row.push_back(Decimal(random, 4000, -5, 5));
                        break;
                    case Kind::LongestChecked:
                        row.push_back(Decimal(random, 1000, -5, 5));
                        break;
                }
            }
        }
    }
    return systems;
}

void BM_ExactDemo(benchmark::State& state) {
    const Texts demo{{"1", "1", "1", "3"}, {"2", "-3", "-1", "2"}, {"4", "-5", "-1", "1"}};
    const vektoria::TextSystem system = Views(demo);
    for (auto _ : state) benchmark::DoNotOptimize(vektoria::SolveTyped(system));
}
BENCHMARK(BM_ExactDemo)->Unit(benchmark::kMicrosecond);

void BM_Exact10(benchmark::State& state) {
    const auto kind = static_cast<Kind>(state.range(0));
    const std::vector<Texts> texts = Systems(kind);
    std::vector<vektoria::TextSystem> systems;
    for (const Texts& t : texts) systems.push_back(Views(t));
    const auto expected =
        kind == Kind::LongDigits ? vektoria::ExactOutcome::TooLong : vektoria::ExactOutcome::Unique;
    size_t i = 0;
    for (auto _ : state) {
        const vektoria::ExactSolution exact = vektoria::SolveTyped(systems[i++ % systems.size()]);
        if (exact.outcome != expected) state.SkipWithError("not the expected outcome");
        benchmark::DoNotOptimize(exact);
    }
}
// 0: decimals of up to six digits; 1: the hardest; 2: 4000 digits; 3: the
// longest still checked.
BENCHMARK(BM_Exact10)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// "Löse >" on 10 x 10 systems: the texts in the grids as a file leaves
// them (rows and columns beyond the sixth too), the numbers beyond the
// seventh in the store.
void SolveThroughWindow(benchmark::State& state, Kind kind) {
    const std::vector<Texts> systems = Systems(kind);
    std::vector<std::vector<QString>> cells;
    std::vector<EquationStore> stores;
    for (const Texts& s : systems) {
        std::vector<QString> texts;
        EquationStore store{};
        for (int r = 0; r < 10; ++r) {
            for (int c = 0; c <= 10; ++c) {
                const std::string& text = s[static_cast<size_t>(r)][static_cast<size_t>(c)];
                texts.push_back(QString::fromStdString(text));
                (c < 10 ? store.Factors[r][c] : store.Constants[r]) = vektoria::TextToNumber(text);
            }
        }
        store.LastRow = store.LastCol = 9;
        cells.push_back(std::move(texts));
        stores.push_back(store);
    }
    vektoria::Store = EquationStore{};
    vektoria::Form1->Button2Click();
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t k = i++ % systems.size();
        for (int r = 0; r < 10; ++r) {
            for (int c = 0; c < 10; ++c)
                vektoria::Form1->StringGrid1->SetCell(c, r, cells[k][r * 11 + c]);
            vektoria::Form1->StringGrid2->SetCell(0, r, cells[k][r * 11 + 10]);
        }
        vektoria::Store = stores[k];
        state.ResumeTiming();
        vektoria::Form1->Button1Click();
        benchmark::DoNotOptimize(vektoria::Store.Results[0]);
    }
}

void BM_SolveThroughWindowChecked(benchmark::State& state) {
    SolveThroughWindow(state, Kind::ShortDecimals);
}
BENCHMARK(BM_SolveThroughWindowChecked)->Unit(benchmark::kMicrosecond);

// The window's longest wait: every cell of a 10 x 10 system 4000 digits long.
void BM_SolveThroughWindowLongDigits(benchmark::State& state) {
    SolveThroughWindow(state, Kind::LongDigits);
}
BENCHMARK(BM_SolveThroughWindowLongDigits)->Unit(benchmark::kMillisecond);

void PrintGoal(const vektoria::bench::RatioReporter& reporter, const char* name, const char* what,
               double goalMicroseconds) {
    const double us = reporter.Seconds(name) * 1e6;
    if (us < 0) return;
    std::printf("%s: %.1f us (goal <= %.0f us: %s)\n", what, us, goalMicroseconds,
                us <= goalMicroseconds ? "met" : "missed");
}

}  // namespace

int main(int argc, char** argv) {
    const vektoria::bench::WindowForBenchmarks window(argc, argv);
    benchmark::Initialize(&argc, argv);
    vektoria::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintGoal(reporter, "BM_ExactDemo", "exact check, demonstration system", 20);
    PrintGoal(reporter, "BM_Exact10/0", "exact check, 10 x 10 of six-digit decimals", 1000);
    PrintGoal(reporter, "BM_Exact10/1", "exact check, 10 x 10 of 17 digits, 1e-300 to 1e300",
              50000);
    PrintGoal(reporter, "BM_Exact10/2", "exact check, 10 x 10 of 4000 digits", 50000);
    PrintGoal(reporter, "BM_Exact10/3", "exact check, 10 x 10 of 1000 digits (the longest checked)",
              50000);
    PrintGoal(reporter, "BM_SolveThroughWindowChecked",
              "Solve through the window with the check, 10 x 10 of decimals", 2000);
    PrintGoal(reporter, "BM_SolveThroughWindowLongDigits",
              "Solve through the window, 10 x 10 of 4000 digits", 50000);
    benchmark::Shutdown();
}
