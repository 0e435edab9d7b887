// The exact solver: systems whose solutions are known independently, the
// decimal value of a stored number, the rounded texts, and a property over
// many random integer systems.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "exact/exact_solver.h"
#include "exact/exact_text.h"
#include "numtext/numtext.h"
#include "tests/support.h"

namespace vektoria {
namespace {

mpq_class Q(const char* text) {
    mpq_class q(text, 10);
    q.canonicalize();
    return q;
}

// A store holding the square system of `rows` (coefficients, then the constant).
EquationStore StoreOf(const std::vector<std::vector<double>>& rows) {
    EquationStore store{};
    const auto n = static_cast<int32_t>(rows.size());
    store.LastRow = n - 1;
    store.LastCol = n - 1;
    for (int32_t r = 0; r < n; ++r) {
        const auto& row = rows[static_cast<size_t>(r)];
        for (int32_t c = 0; c < n; ++c) store.Factors[r][c] = row[static_cast<size_t>(c)];
        store.Constants[r] = row.back();
    }
    return store;
}

const char* OutcomeName(ExactOutcome outcome) {
    switch (outcome) {
        case ExactOutcome::Unique:
            return "Unique";
        case ExactOutcome::NoSolution:
            return "NoSolution";
        case ExactOutcome::Infinite:
            return "Infinite";
        case ExactOutcome::NotCheckable:
            return "NotCheckable";
    }
    return "?";
}

struct StoreCase {
    const char* name;
    std::vector<std::vector<double>> rows;
    ExactOutcome outcome;
    std::vector<const char*> values;  // the exact rationals, for a unique solution
    std::vector<const char*> texts;   // and each rounded to four decimals
};

const double kInf = std::numeric_limits<double>::infinity();

const StoreCase kStoreCases[] = {
    {"TextbookWithAZeroPivotOnTheWay",
     {{-6, -9, -1, 6}, {4, 6, 0, 6}, {9, 9, 3, -4}},
     ExactOutcome::Unique,
     {"32/3", "-55/9", "-15"},
     {"10.6667", "-6.1111", "-15.0000"}},
    {"TinyPivot",
     {{1e-20, 1, 1}, {1, 1, 2}},
     ExactOutcome::Unique,
     {"100000000000000000000/99999999999999999999", "99999999999999999998/99999999999999999999"},
     {"1.0000", "1.0000"}},
    {"DecimalsThatContradict",
     {{0.1, 0.2, 0.3, 1}, {0.4, 0.5, 0.6, 2}, {0.7, 0.8, 0.9, 3.1}},
     ExactOutcome::NoSolution,
     {},
     {}},
    {"DecimalsWithAPlaneOfSolutions",
     {{0.1, 0.2, 0.3, 1}, {0.4, 0.5, 0.6, 2}, {0.7, 0.8, 0.9, 3}},
     ExactOutcome::Infinite,
     {},
     {}},
    {"RowsInTheWrongOrder",
     {{0, 1, 2}, {1, 0, 3}},
     ExactOutcome::Unique,
     {"3", "2"},
     {"3.0000", "2.0000"}},
    {"SingularWithSolutions", {{1, 2, 3}, {2, 4, 6}}, ExactOutcome::Infinite, {}, {}},
    {"SingularWithout", {{1, 2, 3}, {2, 4, 7}}, ExactOutcome::NoSolution, {}, {}},
    {"ZeroColumnWithSolutions", {{0, 1, 2}, {0, 2, 4}}, ExactOutcome::Infinite, {}, {}},
    {"ZeroColumnWithout", {{0, 1, 2}, {0, 2, 5}}, ExactOutcome::NoSolution, {}, {}},
    {"NegativeZeroConstant",
     {{1, 0, -0.0}, {0, 1, 1}},
     ExactOutcome::Unique,
     {"0", "1"},
     {"0.0000", "1.0000"}},
    {"Demo",
     {{1, 1, 1, 3}, {2, -3, -1, 2}, {4, -5, -1, 1}},
     ExactOutcome::Unique,
     {"6", "13/2", "-19/2"},
     {"6.0000", "6.5000", "-9.5000"}},
    {"InfiniteCoefficient", {{kInf, 1, 1}, {1, 1, 2}}, ExactOutcome::NotCheckable, {}, {}},
    {"InfiniteConstant", {{1, 0, 1}, {0, 1, -kInf}}, ExactOutcome::NotCheckable, {}, {}},
};

class ExactStore : public testing::TestWithParam<StoreCase> {};

TEST_P(ExactStore, GivesTheVerdictTheRationalsAndTheirTexts) {
    const StoreCase& c = GetParam();
    const EquationStore store = StoreOf(c.rows);
    const EquationStore before = store;
    const ExactSolution exact = SolveExactly(store);
    EXPECT_EQ(std::memcmp(&store, &before, sizeof store), 0) << "the store is never changed";
    ASSERT_STREQ(OutcomeName(exact.outcome), OutcomeName(c.outcome));
    ASSERT_EQ(exact.values.size(), c.values.size());
    for (size_t i = 0; i < c.values.size(); ++i) {
        EXPECT_EQ(exact.values[i], Q(c.values[i])) << i;
        EXPECT_EQ(ExactFixedText(exact.values[i], 4), c.texts[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExactStore, testing::ValuesIn(kStoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExactStore, OnlyASquareStoreIsChecked) {
    EquationStore store = StoreOf({{1, 2, 3}, {4, 5, 6}});
    store.LastCol = 2;
    EXPECT_EQ(SolveExactly(store).outcome, ExactOutcome::NotCheckable);
    store.LastRow = store.LastCol = -1;  // nothing in use: nothing to find
    const ExactSolution none = SolveExactly(store);
    EXPECT_EQ(none.outcome, ExactOutcome::Unique);
    EXPECT_TRUE(none.values.empty());
}

// Hilbert matrices, the classic trap for floating point: with the first
// unit vector as the constants, the solution is the first column of the
// inverse, whose entries have a closed form.
TEST(ExactHilbert, GivesTheFirstColumnOfTheInverse) {
    const auto binomial = [](unsigned long n, unsigned long k) {
        mpz_class b;
        mpz_bin_uiui(b.get_mpz_t(), n, k);
        return b;
    };
    for (unsigned long n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        RationalSystem system(n);
        for (unsigned long i = 0; i < n; ++i) {
            for (unsigned long j = 0; j < n; ++j)
                system[i].push_back(mpq_class(1, static_cast<unsigned long>(i + j + 1)));
            system[i].push_back(i == 0 ? 1 : 0);
        }
        const ExactSolution exact = SolveRational(system);
        ASSERT_EQ(exact.outcome, ExactOutcome::Unique);
        ASSERT_EQ(exact.values.size(), n);
        // (H^-1)[i][1], i counted from 1: (-1)^(i+1) i C(n+i-1, n-1) C(n, i)
        for (unsigned long i = 1; i <= n; ++i) {
            mpz_class entry = i * binomial(n + i - 1, n - 1) * binomial(n, i);
            if (i % 2 == 0) entry = -entry;
            EXPECT_EQ(exact.values[i - 1], mpq_class(entry)) << i;
        }
    }
}

// The determinant by the permutations, independent of any elimination.
mpz_class Determinant(const std::vector<std::vector<long>>& a) {
    const size_t n = a.size();
    std::vector<size_t> perm(n);
    std::iota(perm.begin(), perm.end(), size_t{0});
    mpz_class det = 0;
    do {
        long inversions = 0;
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 1; j < n; ++j) inversions += perm[i] > perm[j];
        mpz_class term = inversions % 2 ? -1 : 1;
        for (size_t i = 0; i < n; ++i) term *= a[i][perm[i]];
        det += term;
    } while (std::next_permutation(perm.begin(), perm.end()));
    return det;
}

// Random integer systems: a unique solution satisfies every equation
// exactly when substituted back, and is found exactly when the determinant
// is not zero; small ranges make singular systems common.
TEST(ExactProperty, SolutionsSatisfyEveryEquationAndSingularityMatchesTheDeterminant) {
    std::mt19937_64 random(20261213);
    int unique = 0, singular = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        const size_t n = 2 + static_cast<size_t>(trial % 5);
        const long range = trial % 3 == 0 ? 1 : 9;
        std::uniform_int_distribution<long> entry(-range, range);
        std::vector<std::vector<long>> a(n, std::vector<long>(n));
        RationalSystem system(n);
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = 0; j < n; ++j) {
                a[i][j] = entry(random);
                system[i].push_back(a[i][j]);
            }
            system[i].push_back(entry(random));
        }
        const ExactSolution exact = SolveRational(system);
        const bool invertible = Determinant(a) != 0;
        ASSERT_EQ(exact.outcome == ExactOutcome::Unique, invertible) << trial;
        if (!invertible) {
            ++singular;
            EXPECT_NE(exact.outcome, ExactOutcome::NotCheckable) << trial;
            continue;
        }
        ++unique;
        for (size_t i = 0; i < n; ++i) {
            mpq_class sum = 0;
            for (size_t j = 0; j < n; ++j) sum += system[i][j] * exact.values[j];
            EXPECT_EQ(sum, system[i][n]) << trial << " row " << i;
        }
    }
    EXPECT_GT(unique, 1000);
    EXPECT_GT(singular, 50);
}

struct DecimalCase {
    double value;
    const char* exact;
};

TEST(DecimalValue, IsTheValueOfTheShortestText) {
    const DecimalCase cases[] = {
        {0.1, "1/10"},
        {1e-20, "1/100000000000000000000"},
        {1.5, "3/2"},
        {-2.25, "-9/4"},
        {-0.0, "0"},
        {1e22, "10000000000000000000000"},
        {123456.789, "123456789/1000"},
        {0.3, "3/10"},
    };
    for (const DecimalCase& c : cases) EXPECT_EQ(*DecimalValue(c.value), Q(c.exact)) << c.value;
    // The extremes: the smallest subnormal and the largest double.
    EXPECT_EQ(*DecimalValue(5e-324), Q(("5/1" + std::string(324, '0')).c_str()));
    EXPECT_EQ(*DecimalValue(std::numeric_limits<double>::max()),
              mpq_class(mpz_class("17976931348623157" + std::string(292, '0'))));
    EXPECT_FALSE(DecimalValue(kInf).has_value());
    EXPECT_FALSE(DecimalValue(-kInf).has_value());
    EXPECT_FALSE(DecimalValue(std::numeric_limits<double>::quiet_NaN()).has_value());
}

struct TextCase {
    const char* value;
    const char* fixed;     // four decimals
    const char* exponent;  // two significant digits
};

TEST(ExactText, RoundsHalfAwayFromZero) {
    const TextCase cases[] = {
        {"32/3", "10.6667", "1.1E+0001"},
        {"-55/9", "-6.1111", "-6.1E+0000"},
        {"1/20000", "0.0001", "5.0E-0005"},
        {"-1/20000", "-0.0001", "-5.0E-0005"},
        {"-1/1000000", "-0.0000", "-1.0E-0006"},
        {"0", "0.0000", "0.0E+0000"},
        {"99995/100000", "1.0000", "1.0E+0000"},
        {"-15", "-15.0000", "-1.5E+0001"},
        {"1250000000000000000000000000000000000", "1250000000000000000000000000000000000.0000",
         "1.3E+0036"},
        {"995/10", "99.5000", "1.0E+0002"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ExactFixedText(Q(c.value), 4), c.fixed);
        EXPECT_EQ(ExactExponentText(Q(c.value), 2), c.exponent);
    }
    EXPECT_EQ(ExactFixedText(Q("5/2"), 0), "3");
    EXPECT_EQ(ExactFixedText(Q("-5/2"), 0), "-3");
}

TEST(ExactText, TakesTheFormOfTheShownText) {
    EXPECT_EQ(ExactAsShown(Q("32/3"), "9.5000"), "10.6667");
    EXPECT_EQ(ExactAsShown(Q("32/3"), " 1.0E+0037"), "1.1E+0001");
    EXPECT_EQ(ExactAsShown(Q("32/3"), "12"), "11");
    EXPECT_TRUE(SameShownNumber("-0.0000", "0.0000"));
    EXPECT_TRUE(SameShownNumber(" 1.3E+0036", "1.3E+0036"));
    EXPECT_TRUE(SameShownNumber("-0.0E+0000", "0.0E+0000"));
    EXPECT_FALSE(SameShownNumber("-0.0001", "0.0001"));
    EXPECT_FALSE(SameShownNumber("9.5000", "10.6667"));
    EXPECT_FALSE(SameShownNumber("1.0000", "1.00000"));
}

// The value of a result's shortest text, written as the results grid
// writes the result itself, gives the same text: halves of the last place
// (exact in a double) and exponent form included.
TEST(ExactText, AgreesWithTheResultsTextOnExactDoubles) {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<long> numerator(-4000000, 4000000);
    for (int i = 0; i < 5000; ++i) {
        const long k = numerator(random);
        for (const double value :
             {std::ldexp(static_cast<double>(k), -5), std::ldexp(static_cast<double>(k), 120)}) {
            if (value == 0.0) continue;
            const std::string shown = NumberToText(value, 5, 4);
            ASSERT_TRUE(SameShownNumber(ExactAsShown(*DecimalValue(value), shown), shown)) << shown;
        }
    }
}

}  // namespace
}  // namespace vektoria
