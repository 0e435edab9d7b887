// The solver alone, and Solve through the real window with its grid
// transfers, on 3 x 3 and 10 x 10 systems.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/vekt1.h"
#include "bench/ratio_reporter.h"
#include "bench/window_for_benchmarks.h"
#include "numtext/numtext.h"
#include "solver/solver.h"
#include "solver/solver_steps.h"
#include "tests/support/quiet_view.h"
#if defined(__x86_64__) || defined(__i386__)
#include "reference/x87_reference.h"
#define VEKTORIA_HAVE_X87 1
#endif

namespace {

using vektoria::EquationStore;

using vektoria::QuietView;

// n x n, diagonally dominant so that every pivot works: integers and
// 1/(k+r+c), which flatter the portable arithmetic (short significands);
// k tells the systems of a set apart.
EquationStore System(int n, int k = 1) {
    EquationStore s{};
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) s.Factors[r][c] = r == c ? n + k : 1.0 / (k + r + c);
        s.Constants[r] = r + k;
    }
    s.LastRow = s.LastCol = n - 1;
    return s;
}

// n x n of full-precision doubles, uniform in ±10 with 120 added on the
// diagonal: what typed decimals and earlier results look like to the
// arithmetic.  A fixed seed per system, so every run solves the same ones.
EquationStore RandomSystem(int n, int k = 0) {
    std::mt19937_64 random(20261212 + static_cast<uint64_t>(k));
    std::uniform_real_distribution<double> uniform(-10.0, 10.0);
    EquationStore s{};
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) s.Factors[r][c] = uniform(random) + (r == c ? 120.0 : 0.0);
        s.Constants[r] = uniform(random);
    }
    s.LastRow = s.LastCol = n - 1;
    return s;
}

// A set of different systems, solved in turn: a solve meets its data as a
// user's first solve does, and the branch predictor cannot learn one
// system's branches by heart.
constexpr int kSetSize = 64;

// range(0) is the size, range(1) the kind: 0 the flattering systems, 1 random.
std::vector<EquationStore> BenchSet(const benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<EquationStore> set;
    for (int k = 0; k < kSetSize; ++k)
        set.push_back(state.range(1) == 0 ? System(n, k + 1) : RandomSystem(n, k));
    return set;
}

// Solves the set in turn with `solve`; one iteration is one system.
template <class Solve>
void SolveInTurn(benchmark::State& state, Solve solve) {
    const std::vector<EquationStore> set = BenchSet(state);
    size_t next = 0;
    for (auto _ : state) {
        EquationStore s = set[next];
        next = next + 1 == set.size() ? 0 : next + 1;
        solve(s);
        benchmark::DoNotOptimize(s.Results[0]);
    }
}

void BM_SolveSystem(benchmark::State& state) {
    QuietView view;
    SolveInTurn(state, [&view](EquationStore& s) { vektoria::SolveSystem(s, view); });
}
BENCHMARK(BM_SolveSystem)->ArgsProduct({{3, 10}, {0, 1}});

#ifdef VEKTORIA_HAVE_X87
// The same steps on the x87 unit's own 80-bit arithmetic, with the checks
// for faults after each operation.
void BM_SolveSystemX87(benchmark::State& state) {
    QuietView view;
    SolveInTurn(state, [&view](EquationStore& s) {
        vektoria::SolveSystemWith<vektoria::X87Extended>(s, view);
    });
}
BENCHMARK(BM_SolveSystemX87)->ArgsProduct({{3, 10}, {0, 1}});

// The hardware's floor: the same steps as a bare x87 loop, 80-bit
// intermediates stored to double where the solve stores, no fault checks.
void BareX87Solve(EquationStore& s) {
    const int32_t n = s.LastRow + 1;
    for (int32_t c = 0; c < n; ++c) {
        long double pivotRow[vektoria::StoreCapacity];
        for (int32_t j = 0; j < n; ++j) pivotRow[j] = s.Factors[c][j];
        const long double pivotConstant = s.Constants[c];
        for (int32_t r = c + 1; r < n; ++r) {
            if (s.Factors[r][c] == 0.0) continue;
            const long double factor =
                static_cast<double>(-static_cast<long double>(s.Factors[r][c]) / s.Factors[c][c]);
            for (int32_t j = 0; j < n; ++j)
                s.Factors[r][j] = static_cast<double>(pivotRow[j] * factor + s.Factors[r][j]);
            s.Constants[r] = static_cast<double>(pivotConstant * factor + s.Constants[r]);
        }
    }
    for (int32_t i = 0; i < n; ++i) s.Results[i] = 0.0;
    for (int32_t top = n - 1; top >= 0; --top) {
        double sum = 0.0;
        for (int32_t j = 0; j < n; ++j)
            sum = static_cast<double>(static_cast<long double>(s.Results[j]) * s.Factors[top][j] +
                                      sum);
        s.Results[top] = static_cast<double>((static_cast<long double>(s.Constants[top]) - sum) /
                                             s.Factors[top][top]);
    }
}

void BM_SolveBareX87(benchmark::State& state) { SolveInTurn(state, BareX87Solve); }
BENCHMARK(BM_SolveBareX87)->ArgsProduct({{3, 10}, {0, 1}});
#endif

// The texts of a system in the grids; a 10 x 10 reaches the hidden cells.
void FillGrids(int n) {
    const EquationStore s = System(n);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c)
            vektoria::Form1->StringGrid1->SetCell(
                c, r, QString::fromStdString(vektoria::NumberToText(s.Factors[r][c], 0, 6)));
        vektoria::Form1->StringGrid2->SetCell(0, r, QString::number(s.Constants[r]));
    }
}

void BM_SolveThroughWindow(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    vektoria::Store = EquationStore{};
    vektoria::Form1->Button2Click();
    // ReadGrids reaches rows and columns 0 to 6; the rest of a larger
    // system stands in the store as a file would leave it.
    FillGrids(n);
    const EquationStore system = System(n);
    for (auto _ : state) {
        for (int r = 0; r < n; ++r) {
            for (int c = 7; c < n; ++c) vektoria::Store.Factors[r][c] = system.Factors[r][c];
            if (r >= 7)
                for (int c = 0; c < n; ++c) vektoria::Store.Factors[r][c] = system.Factors[r][c];
            if (r >= 7) vektoria::Store.Constants[r] = system.Constants[r];
        }
        vektoria::Store.LastRow = vektoria::Store.LastCol = n - 1;
        vektoria::Form1->Button1Click();
        benchmark::DoNotOptimize(vektoria::Store.Results[0]);
    }
}
BENCHMARK(BM_SolveThroughWindow)->Arg(3)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    const vektoria::bench::WindowForBenchmarks window(argc, argv);
    vektoria::bench::InitializeWithRatioDefaults(argc, argv);
    vektoria::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double window10 = reporter.Seconds("BM_SolveThroughWindow/10") * 1e6;
    std::printf("Solve through the window, 10 x 10: %.1f us (goal < 1000 us: %s)\n", window10,
                window10 >= 0 && window10 < 1000 ? "met" : "missed");
    // Each size and kind, 64 systems in turn: the portable solve against
    // the checked x87 steps and against the bare x87 loop, the floor.
    for (const char* sizeKind : {"3/0", "3/1", "10/0", "10/1"}) {
        const std::string at = sizeKind;
        const double goal = at == "3/1" ? 4.0 : at == "10/1" ? 6.0 : 0.0;
        reporter.PrintRatio("BM_SolveSystem/" + at, "BM_SolveSystemX87/" + at);
        reporter.PrintRatio("BM_SolveSystem/" + at, "BM_SolveBareX87/" + at, goal);
    }
    reporter.PrintRatio("BM_SolveThroughWindow/3", "BM_SolveSystem/3/0");
    reporter.PrintRatio("BM_SolveThroughWindow/10", "BM_SolveSystem/10/0");
    benchmark::Shutdown();
}
