/*
 * Tests SolveSystem and EliminateColumn on small stores built by StoreOf, comparing factors,
 * constants and results bit for bit. RecordingView stands in for the window. It notes whether the
 * staggered display was asked for and how many results came before it, every shown result with its
 * row, and every message. It also checks that each shown value is already in the store.
 * Parameterized suites cover the refusals for empty and non-square extents, and the arithmetic
 * faults that end a solve, with what the store and view hold afterwards.
 */
#include "solver/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "fparith/arith_fault.h"
#include "tests/support/cases.h"
#include "tests/support/store_of.h"

namespace vektoria {
namespace {

using test::PrintTo;

// Records what the solver asks of the window, and what the store held then.
class RecordingView : public SolverView {
  public:
    // The view keeps a reference to the store being solved, so the store must outlive it. echelon
    // is the answer EchelonWanted gives.
    explicit RecordingView(const EquationStore& store, bool echelon = false)
        : store_(store), echelon_(echelon) {}
    bool EchelonWanted() override { return echelon_; }
    void ShowEchelon(const EquationStore&) override {
        echelonShown = true;
        // The number of results shown so far. Zero means the staggered display came before any
        // result.
        resultsWhenEchelonShown = results.size();
    }
    void ShowResult(int32_t row, double value) override {
        // Comparing bits, not values, tells −0.0 from 0.0. This requires the solver to write each
        // result into Results before showing it.
        EXPECT_EQ(std::bit_cast<uint64_t>(store_.Results[row]), std::bit_cast<uint64_t>(value))
            << "ShowResult must see the stored value";
        results.emplace_back(row, value);
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }

    bool echelonShown = false;
    size_t resultsWhenEchelonShown = 0;
    std::vector<std::pair<int32_t, double>> results;
    std::vector<std::string> messages;

  private:
    const EquationStore& store_;
    bool echelon_;
};

using test::Row;
using test::StoreOf;

// Compares every byte of the two stores, including unused cells and the extents, so any write at
// all makes them differ.
bool SameBits(const EquationStore& a, const EquationStore& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

using test::Bits;

TEST(Solver, DemoSystemComesOutBitForBit) {
    EquationStore s = StoreOf({{1, 1, 1, 3}, {2, -3, -1, 2}, {4, -5, -1, 1}});
    RecordingView view(s, true);
    SolveSystem(s, view);

    const double row0[] = {1, 1, 1, 3};
    const double row1[] = {0, -5, -3, -4};
    // Below the diagonal, 2^−52 is left where exact arithmetic gives 0. The 0.4 + 2^−53 matches
    // neither exact arithmetic nor plain double steps.
    const double row2[] = {0, std::ldexp(1.0, -52), 0.4 + std::ldexp(1.0, -53), -3.8};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(Bits(s.Factors[0][c]), Bits(row0[c])) << c;
        EXPECT_EQ(Bits(s.Factors[1][c]), Bits(row1[c])) << c;
        EXPECT_EQ(Bits(s.Factors[2][c]), Bits(row2[c])) << c;
    }
    EXPECT_EQ(Bits(s.Constants[0]), Bits(3.0));
    EXPECT_EQ(Bits(s.Constants[1]), Bits(-4.0));
    EXPECT_EQ(Bits(s.Constants[2]), Bits(-3.8));
    // 0.4 + 2^-53 differs from what double-only arithmetic would give.
    EXPECT_NE(Bits(s.Factors[2][2]), Bits(0.4 + 3 * std::ldexp(1.0, -53)));

    // Each result differs from the exact 6, 6.5 and −9.5 by two units in the last place. The unit
    // is 2^−50 between 4 and 8 and 2^−49 between 8 and 16.
    EXPECT_EQ(Bits(s.Results[0]), Bits(6 - std::ldexp(1.0, -49)));
    EXPECT_EQ(Bits(s.Results[1]), Bits(6.5 - std::ldexp(1.0, -49)));
    EXPECT_EQ(Bits(s.Results[2]), Bits(-9.5 + std::ldexp(1.0, -48)));

    // The staggered display comes first, then the results from the last row up.
    EXPECT_TRUE(view.echelonShown);
    EXPECT_EQ(view.resultsWhenEchelonShown, 0u);
    ASSERT_EQ(view.results.size(), 3u);
    // Results arrive from the last row up, in the order of back-substitution.
    EXPECT_EQ(view.results[0].first, 2);
    EXPECT_EQ(view.results[1].first, 1);
    EXPECT_EQ(view.results[2].first, 0);
    EXPECT_TRUE(view.messages.empty());
    // A solve leaves the extents of a square system as they were.
    EXPECT_EQ(s.LastRow, 2);
    EXPECT_EQ(s.LastCol, 2);
}

TEST(Solver, EchelonIsShownOnlyWhenWanted) {
    // x + y = 3 and x − y = 1 give x = 2 and y = 1 exactly.
    EquationStore s = StoreOf({{1, 1, 3}, {1, -1, 1}});
    RecordingView view(s, false);
    SolveSystem(s, view);
    EXPECT_FALSE(view.echelonShown);
    EXPECT_EQ(s.Results[0], 2.0);
    EXPECT_EQ(s.Results[1], 1.0);
}

// The highest used row and column indices of the store.
struct Extents {
    int32_t lastRow;
    int32_t lastCol;
};

struct CheckCase {
    const char* name;
    Extents extents;
    const char* message;
    Extents after;
};

class SolverChecks : public testing::TestWithParam<CheckCase> {};

TEST_P(SolverChecks, RefuseWithTheirMessage) {
    const CheckCase& c = GetParam();
    // Only the corner 3x = 6 holds data. Each case then overrides the extents, so the store
    // contents stay the same across cases.
    EquationStore s = StoreOf({{3, 6}, {0, 0}});  // a solvable 1x1 in the corner
    s.LastRow = c.extents.lastRow;
    s.LastCol = c.extents.lastCol;
    // The expected store is the input with only the extents changed to what the refusal leaves.
    EquationStore expected = s;
    expected.LastRow = c.after.lastRow;
    expected.LastCol = c.after.lastCol;
    RecordingView view(s, true);
    SolveSystem(s, view);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0], c.message);
    // A refusal must not touch factors, constants or results.
    EXPECT_TRUE(SameBits(s, expected)) << "only the extents may change";
    EXPECT_FALSE(view.echelonShown);
    EXPECT_TRUE(view.results.empty());
}

// Extents {0, 0} count as no data even though the corner holds 3x = 6. Any unequal pair counts as
// not square, including a negative column. Every refusal resets the extents to {0, 0}.
INSTANTIATE_TEST_SUITE_P(
    Cases, SolverChecks,
    // clang-format off
    testing::Values(
        CheckCase{.name = "Empty",      .extents = {0, 0},  .message = kNoDataMessage,    .after = {0, 0}},
        // The smallest systems that are not square.
        CheckCase{.name = "OneByTwo",   .extents = {0, 1},  .message = kNotSquareMessage, .after = {0, 0}},
        CheckCase{.name = "TwoByOne",   .extents = {1, 0},  .message = kNotSquareMessage, .after = {0, 0}},
        CheckCase{.name = "TwoByThree", .extents = {1, 2},  .message = kNotSquareMessage, .after = {0, 0}},
        CheckCase{.name = "ThreeByTwo", .extents = {2, 1},  .message = kNotSquareMessage, .after = {0, 0}},
        CheckCase{.name = "NoColumns",  .extents = {3, -1}, .message = kNotSquareMessage, .after = {0, 0}}),
    // clang-format on
    test::CaseName{});

TEST(Solver, NegativeExtentsPassBothChecksAndDoNothing) {
    EquationStore s = StoreOf({{3, 6}});
    // −1 equals −1, so the square check passes, and the extents are not {0, 0}, so the no-data
    // check passes too. With no rows, elimination and back-substitution have nothing to run over.
    s.LastRow = -1;
    s.LastCol = -1;
    const EquationStore before = s;
    RecordingView view(s, true);
    SolveSystem(s, view);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_TRUE(view.results.empty());
    EXPECT_TRUE(view.echelonShown);  // shows nothing, but is asked to
    EXPECT_TRUE(SameBits(s, before));
}

struct FaultCase {
    const char* name;
    std::vector<Row> rows;
    ArithKind kind;
    // storeUnchanged is true when the fault comes before anything is written. rowsShown lists the
    // rows whose results were shown, in order.
    bool storeUnchanged;             // fault in the first elimination pass
    std::vector<int32_t> rowsShown;  // results shown before the fault
};

class SolverFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(SolverFaults, EndTheSolveAtTheFaultingOperation) {
    const FaultCase& c = GetParam();
    EquationStore s = StoreOf(c.rows);
    // Setting 42 beforehand shows which results back-substitution reset to 0.0.
    for (double& v : s.Results) v = 42;  // earlier results
    const EquationStore before = s;
    RecordingView view(s, true);
    try {
        SolveSystem(s, view);
        FAIL() << "no fault";
    } catch (const ArithFault& f) {
        EXPECT_EQ(f.Kind(), c.kind);
    }
    // A fault in the first pass leaves the store bit for bit as it was, and the staggered display
    // is never asked for.
    if (c.storeUnchanged) {
        EXPECT_TRUE(SameBits(s, before));
        EXPECT_FALSE(view.echelonShown);
    }
    std::vector<int32_t> shown;
    for (const auto& [row, value] : view.results) shown.push_back(row);
    EXPECT_EQ(shown, c.rowsShown);
    // Rows not reached keep 0.0 from the start of back-substitution.
    if (view.echelonShown) {
        for (int32_t r = 0; r <= s.LastRow; ++r) {
            if (std::find(shown.begin(), shown.end(), r) == shown.end()) {
                EXPECT_EQ(Bits(s.Results[r]), Bits(0.0)) << r;
            }
        }
    }
}

// 1e300 / 1e−300 would be 1e600, far above the largest double (about 1.8e308).
const double kTiny = 1e-300;

// ZeroPivotNeedsExchange faults on 1/0 before any write. In ZeroColumnThenZeroOverZero column 0 is
// all zero, so elimination changes nothing: x2 = 4/2 = 2 is shown, then x1 = (2 − 1·2)/0 is 0/0.
// In the dependent rows the factor 2 zeroes row 1, leaving 0/0 for the consistent system or 1/0
// for the inconsistent one (7 − 2·3 = 1). In InfinityMinusInfinity, row 1's constant becomes ∞ −
// 1·∞ after its column 0 has already been written.
INSTANTIATE_TEST_SUITE_P(
    Cases, SolverFaults,
    testing::Values(
        FaultCase{
            "ZeroPivotNeedsExchange", {{0, 1, 2}, {1, 0, 3}}, ArithKind::DivisionByZero, true, {}},
        FaultCase{"ZeroColumnThenZeroOverZero",
                  {{0, 1, 2}, {0, 2, 4}},
                  ArithKind::InvalidOperation,
                  false,
                  {1}},
        FaultCase{"DependentRowsConsistent",
                  {{1, 2, 3}, {2, 4, 6}},
                  ArithKind::InvalidOperation,
                  false,
                  {}},
        FaultCase{"DependentRowsInconsistent",
                  {{1, 2, 3}, {2, 4, 7}},
                  ArithKind::DivisionByZero,
                  false,
                  {}},
        FaultCase{"FactorOverflows", {{kTiny, 1, 1}, {1e300, 1, 1}}, ArithKind::Overflow, true, {}},
        FaultCase{"InfinityMinusInfinity",
                  {{1, 0, std::numeric_limits<double>::infinity()},
                   {1, 1, std::numeric_limits<double>::infinity()}},
                  ArithKind::InvalidOperation,
                  false,
                  {}},
        FaultCase{"ZeroTimesInfinity",
                  {{std::numeric_limits<double>::infinity(), 0, 1}, {0, 1, 1}},
                  ArithKind::InvalidOperation,
                  false,
                  {1}}),
    test::CaseName{});

// A zero entry of either sign in the pivot column is skipped, so no 0/0 is formed and the sign of
// −0.0 is kept.
TEST(Solver, RowWithSignedZeroInPivotColumnIsUntouched) {
    for (double zero : {0.0, -0.0}) {
        EquationStore s = StoreOf({{0, 1, 2}, {zero, 3, 4}});
        s.Factors[0][0] = 0;  // a zero pivot: dividing by it would fault
        EliminateColumn(s, 0);
        EXPECT_EQ(Bits(s.Factors[1][0]), Bits(zero));
        EXPECT_EQ(s.Factors[1][1], 3.0);
        EXPECT_EQ(s.Constants[1], 4.0);
    }
}

TEST(Solver, InfinityOverZeroPivotIsNoFault) {
    // A row holding an infinity under a zero pivot: ∞ ÷ 0 is ∞, and the
    // solve goes on until an operation faults.
    EquationStore s = StoreOf({{0, 1, 1}, {std::numeric_limits<double>::infinity(), 1, 1}});
    EXPECT_THROW(EliminateColumn(s, 0), ArithFault);  // 0 × ∞ in column 0
    // The ∞ in row 1, column 0 stays where it was.
    EXPECT_EQ(s.Factors[1][0], std::numeric_limits<double>::infinity())
        << "nothing stored by the faulting update";
    EXPECT_EQ(s.Factors[1][1], 1.0);
}

// 1e−300 / 1e300 lies below the smallest subnormal, about 4.9e−324. Underflow is not among the
// faults that end a solve.
TEST(Solver, UnderflowIsSilent) {
    EquationStore s = StoreOf({{1e300, 0, 1e-300}, {0, 1, 1}});
    RecordingView view(s);
    SolveSystem(s, view);
    EXPECT_EQ(s.Results[1], 1.0);
    EXPECT_EQ(Bits(s.Results[0]), Bits(0.0));  // 1e-600 becomes zero without a fault
}

TEST(Solver, ResultOverflowFaultsWithoutStoring) {
    // Row 1 gives x2 = 5, which is stored and shown. x1 = 1e300 / 1e−300 then overflows, and
    // Results[0] keeps the 0.0 set when back-substitution started.
    EquationStore s = StoreOf({{1e-300, 0, 1e300}, {0, 1, 5}});
    RecordingView view(s);
    EXPECT_THROW(SolveSystem(s, view), ArithFault);
    EXPECT_EQ(s.Results[1], 5.0);
    EXPECT_EQ(Bits(s.Results[0]), Bits(0.0));
    ASSERT_EQ(view.results.size(), 1u);
}

TEST(Solver, FullCapacitySystemSolves) {
    // A full-capacity system: identity plus ones above the diagonal.
    EquationStore s{};
    // Row r reads x_r + … + x_last = StoreCapacity − r, so every unknown is 1. The last row gives
    // 1, and the row above gives 2 − 1 = 1.
    for (int r = 0; r < StoreCapacity; ++r) {
        for (int c = r; c < StoreCapacity; ++c) s.Factors[r][c] = 1;
        s.Constants[r] = StoreCapacity - r;
    }
    s.LastRow = s.LastCol = StoreCapacity - 1;
    RecordingView view(s);
    SolveSystem(s, view);
    for (int r = 0; r < StoreCapacity; ++r) EXPECT_EQ(s.Results[r], 1.0) << r;
    // One shown result per row of the full store.
    EXPECT_EQ(view.results.size(), 10u);
}

}  // namespace
}  // namespace vektoria

namespace vektoria {
namespace {

// Elimination runs every row over all its columns, also left of the pivot,
// so that the residues the 64-bit steps leave below the diagonal stay in the
// store (and in the staggered display).  A shortcut that starts at the
// pivot column loses them and gives another staggered system.
TEST(Elimination, KeepsTheResiduesLeftOfThePivotBitForBit) {
    // Column 0 is large next to the other columns. The factor 1e20/3e20 = 1/3 is inexact in
    // binary, so updating column 0 itself leaves a nonzero residue.
    EquationStore s = StoreOf({{3e20, 1, 1, 5}, {1e20, 2, 1, 4}, {1e20, 1, 2, 4}});
    RecordingView view(s, true);
    SolveSystem(s, view);
    ASSERT_TRUE(view.echelonShown);
    // The expected staggered store is written in hex floats so each value pins the exact bits.
    // Column 3 holds the constants.
    const double staggered[3][4] = {
        {0x1.043561a88293p+68, 1, 1, 5},
        // 1e20 − (1e20/3e20)·3e20 is not 0 with 64-bit steps: 5552.
        {0x1.5bp+12, 0x1.aaaaaaaaaaaabp+0, 0x1.5555555555556p-1, 0x1.2aaaaaaaaaaabp+1},
        {0x1.a066666666666p+11, 0x1.12p-57, 0x1.6666666666667p+0, 0x1.6666666666667p+0},
    };
    // Only the three columns in use and the constants are compared; the rest of the store is not
    // checked here.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(Bits(s.Factors[r][c]), Bits(staggered[r][c])) << r << "," << c;
        EXPECT_EQ(Bits(s.Constants[r]), Bits(staggered[r][3])) << r;
    }
}

}  // namespace
}  // namespace vektoria
