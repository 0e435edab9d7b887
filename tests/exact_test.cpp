// The exact solver: systems whose solutions are known independently, the
// decimal value of a stored number, the rounded texts, and a property over
// many random integer systems.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "exact/exact_solver.h"
#include "exact/exact_text.h"
#include "numtext/numtext.h"
#include "tests/support/cases.h"
#include "tests/support/store_of.h"

namespace vektoria {
namespace {

mpq_class Q(const char* text) {
    mpq_class q(text, 10);
    q.canonicalize();
    return q;
}

using test::StoreOf;

TextSystem Views(const std::vector<std::vector<std::string>>& rows) {
    TextSystem system;
    for (const auto& row : rows) system.emplace_back(row.begin(), row.end());
    return system;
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
        case ExactOutcome::TooLong:
            return "TooLong";
    }
    return "?";
}

struct TypedCase {
    const char* name;
    std::vector<std::vector<std::string>> rows;  // the texts: coefficients, then the constant
    ExactOutcome outcome;
    std::vector<std::string> values;  // the exact rationals, for a unique solution
    std::vector<std::string> texts;   // each as a result of its size is written
};

const double kInf = std::numeric_limits<double>::infinity();

const TypedCase kTypedCases[] = {
    {"TextbookWithAZeroPivotOnTheWay",
     {{"-6", "-9", "-1", "6"}, {"4", "6", "0", "6"}, {"9", "9", "3", "-4"}},
     ExactOutcome::Unique,
     {"32/3", "-55/9", "-15"},
     {"10.6667", "-6.1111", "-15.0000"}},
    {"TinyPivot",
     {{"1e-20", "1", "1"}, {"1", "1", "2"}},
     ExactOutcome::Unique,
     {"100000000000000000000/99999999999999999999", "99999999999999999998/99999999999999999999"},
     {"1.0000", "1.0000"}},
    // More digits than a double holds: the typed system, not the stored one.
    {"SixteenDecimalsMakeItSolvable",
     {{"1", "1", "2"}, {"1", "1.0000000000000001", "3"}},
     ExactOutcome::Unique,
     {"-9999999999999998", "10000000000000000"},
     {"-9999999999999998.0000", "10000000000000000.0000"}},
    {"NineteenDecimalsMakeItUnique",
     {{"1", "1", "2"}, {"1", "1.0000000000000000001", "2.0000000000000000001"}},
     ExactOutcome::Unique,
     {"1", "1"},
     {"1.0000", "1.0000"}},
    {"SeventeenDigitConstant",
     {{"1", "0", "12345678901234567"}, {"0", "1", "1"}},
     ExactOutcome::Unique,
     {"12345678901234567", "1"},
     {"12345678901234567.0000", "1.0000"}},
    {"NineteenDigitConstant",
     {{"1", "0", "1152921504606846980"}, {"0", "1", "1"}},
     ExactOutcome::Unique,
     {"1152921504606846980", "1"},
     {"1152921504606846980.0000", "1.0000"}},
    // Below the smallest subnormal a text still has its value.
    {"TenToTheMinus400",
     {{"1e-400", "0", "1"}, {"0", "1", "1"}},
     ExactOutcome::Unique,
     {"1" + std::string(400, '0'), "1"},
     {"1.0E+0400", "1.0000"}},
    // A text read in part counts as what was read; an empty cell is 0.
    {"PartlyRead",
     {{"1,5", "", "-12 "}, {"", "2.5e", "1.5 "}},
     ExactOutcome::Unique,
     {"12", "3/5"},
     {"12.0000", "0.6000"}},
    {"DecimalsThatContradict",
     {{"0.1", "0.2", "0.3", "1"}, {"0.4", "0.5", "0.6", "2"}, {"0.7", "0.8", "0.9", "3.1"}},
     ExactOutcome::NoSolution,
     {},
     {}},
    {"DecimalsWithAPlaneOfSolutions",
     {{"0.1", "0.2", "0.3", "1"}, {"0.4", "0.5", "0.6", "2"}, {"0.7", "0.8", "0.9", "3"}},
     ExactOutcome::Infinite,
     {},
     {}},
    {"RowsInTheWrongOrder",
     {{"0", "1", "2"}, {"1", "0", "3"}},
     ExactOutcome::Unique,
     {"3", "2"},
     {"3.0000", "2.0000"}},
    {"SingularWithSolutions", {{"1", "2", "3"}, {"2", "4", "6"}}, ExactOutcome::Infinite, {}, {}},
    {"SingularWithout", {{"1", "2", "3"}, {"2", "4", "7"}}, ExactOutcome::NoSolution, {}, {}},
    {"ZeroColumnWithSolutions", {{"0", "1", "2"}, {"0", "2", "4"}}, ExactOutcome::Infinite, {}, {}},
    {"ZeroColumnWithout", {{"0", "1", "2"}, {"0", "2", "5"}}, ExactOutcome::NoSolution, {}, {}},
    {"NegativeZeroConstant",
     {{"1", "0", "-0"}, {"0", "1", "1"}},
     ExactOutcome::Unique,
     {"0", "1"},
     {"0.0000", "1.0000"}},
    {"Demo",
     {{"1", "1", "1", "3"}, {"2", "-3", "-1", "2"}, {"4", "-5", "-1", "1"}},
     ExactOutcome::Unique,
     {"6", "13/2", "-19/2"},
     {"6.0000", "6.5000", "-9.5000"}},
    {"BeyondAnyDouble",
     {{"1e-10", "0", "1e308"}, {"0", "1", "1"}},
     ExactOutcome::Unique,
     {"1" + std::string(318, '0'), "1"},
     {"1.0E+0318", "1.0000"}},
    {"InfiniteCoefficient",
     {{"1e5120", "1", "1"}, {"1", "1", "2"}},
     ExactOutcome::NotCheckable,
     {},
     {}},
    {"InfiniteConstant",
     {{"1", "0", "1"}, {"0", "1", "-1e9999"}},
     ExactOutcome::NotCheckable,
     {},
     {}},
    {"OverflowingText", {{"1e400", "0", "1"}, {"0", "1", "1"}}, ExactOutcome::NotCheckable, {}, {}},
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

class ExactTyped : public testing::TestWithParam<TypedCase> {};

TEST_P(ExactTyped, GivesTheVerdictTheRationalsAndTheirTexts) {
    const TypedCase& c = GetParam();
    const ExactSolution exact = SolveTyped(Views(c.rows));
    ASSERT_STREQ(OutcomeName(exact.outcome), OutcomeName(c.outcome));
    ASSERT_EQ(exact.values.size(), c.values.size());
    for (size_t i = 0; i < c.values.size(); ++i) {
        EXPECT_EQ(exact.values[i], Q(c.values[i].c_str())) << i;
        EXPECT_EQ(ExactResultText(exact.values[i]), c.texts[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExactTyped, testing::ValuesIn(kTypedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExactTyped, OnlyASquareSystemIsChecked) {
    EXPECT_EQ(SolveTyped(Views({{"1", "2"}, {"3", "4"}})).outcome, ExactOutcome::NotCheckable);
    const ExactSolution none = SolveTyped({});
    EXPECT_EQ(none.outcome, ExactOutcome::Unique);
    EXPECT_TRUE(none.values.empty());
}

// The stored system: each double's own binary value, which the solve
// computes with.  The typed system above that a 17th digit makes solvable
// is singular as stored.
TEST(ExactStored, TakesTheDoublesAsTheyAre) {
    const EquationStore typedOne = StoreOf({{1, 1, 2}, {1, 1.0000000000000001, 3}});
    const EquationStore before = typedOne;
    EXPECT_EQ(SolveStored(typedOne).outcome, ExactOutcome::NoSolution);
    EXPECT_EQ(std::memcmp(&typedOne, &before, sizeof typedOne), 0) << "the store is never changed";
    // One tenth as stored is not one tenth: 0.1 x = 0.1 has x = 1 all the same.
    const ExactSolution tenth = SolveStored(StoreOf({{0.1, 0.3}}));
    ASSERT_EQ(tenth.outcome, ExactOutcome::Unique);
    EXPECT_EQ(tenth.values[0], mpq_class(0.3) / mpq_class(0.1));
    EXPECT_NE(tenth.values[0], 3);
    EXPECT_EQ(SolveStored(StoreOf({{kInf, 1, 1}, {1, 1, 2}})).outcome, ExactOutcome::NotCheckable);
    EquationStore notSquare = StoreOf({{1, 2, 3}, {4, 5, 6}});
    notSquare.LastCol = 2;
    EXPECT_EQ(SolveStored(notSquare).outcome, ExactOutcome::NotCheckable);
}

struct ReadingCase {
    std::string text;
    std::optional<std::string> exact;  // as GMP writes a rational; nothing: no exact value
};

TEST(ExactReading, IsTheDecimalTheTextReadsAs) {
    const ReadingCase cases[] = {
        {"0.1", "1/10"},
        {"-2.25", "-9/4"},
        {"1.0000000000000001", "10000000000000001/10000000000000000"},
        {"1e-400", "1/1" + std::string(400, '0')},
        {"-1e-5120", "0"},
        {"1,5", "1"},
        {"-12 ", "12"},
        {"", "0"},
        {"1e5120", std::nullopt},
        {"-1e5120", std::nullopt},
        {"1e400", std::nullopt},
        {std::string(5000, '9'), std::nullopt},
    };
    for (const ReadingCase& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        const std::optional<mpq_class> q = ExactReading(c.text);
        ASSERT_EQ(q.has_value(), c.exact.has_value());
        if (q) {
            EXPECT_EQ(q->get_str(), *c.exact);
        }
    }
}

// Digits a user would never type take the check longer than a window may
// wait: such a system says so instead of holding the window.
TEST(ExactWorkBound, LongDigitsAreNotCheckedShortOnesAre) {
    std::mt19937_64 random(4000);
    const auto system = [&](size_t digits) {
        std::uniform_int_distribution<int> digit(0, 9);
        std::vector<std::vector<std::string>> rows(10);
        for (auto& row : rows) {
            for (int c = 0; c <= 10; ++c) {
                std::string text = "0.";
                for (size_t i = 0; i < digits; ++i)
                    text.push_back(static_cast<char>('0' + digit(random)));
                text += c == static_cast<int>(&row - &rows[0]) ? "e3" : "";  // a strong diagonal
                row.push_back(text);
            }
        }
        return rows;
    };
    EXPECT_EQ(SolveTyped(Views(system(4000))).outcome, ExactOutcome::TooLong);
    EXPECT_EQ(SolveTyped(Views(system(17))).outcome, ExactOutcome::Unique);
    // The same bound decides whatever the system: a smaller one stops even
    // the short digits, a larger one lets the long ones through.
    EXPECT_EQ(SolveTyped(Views(system(17)), 100).outcome, ExactOutcome::TooLong);
    EXPECT_EQ(SolveTyped(Views(system(300)), kExactWorkBound * 1000).outcome, ExactOutcome::Unique);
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

// Every exact value is written as a result of its size would be: four
// decimals below 2^120, the results' exponent form from there on.
TEST(ExactText, ResultTextChangesFormAtTwoToThe120) {
    const mpz_class two120 = mpz_class(1) << 120;
    const struct {
        mpq_class value;
        const char* text;
    } cases[] = {
        {mpq_class(two120 - 1), "1329227995784915872903807060280344575.0000"},
        {mpq_class(two120) - mpq_class(1, 3), "1329227995784915872903807060280344575.6667"},
        {mpq_class(two120), "1.3E+0036"},
        {mpq_class(-two120), "-1.3E+0036"},
        {mpq_class(mpz_class("996" + std::string(34, '0'))), "1.0E+0037"},
        {mpq_class(mpz_class("1" + std::string(318, '0'))), "1.0E+0318"},
        {mpq_class(mpz_class("-95" + std::string(300, '0'))), "-9.5E+0301"},
        {mpq_class(mpz_class("995" + std::string(300, '0'))), "1.0E+0303"},
        {Q("17/20"), "0.8500"},
        {Q("-1/3"), "-0.3333"},
        {Q("-1/1000000000"), "-0.0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.get_str());
        EXPECT_EQ(ExactResultText(c.value), c.text);
    }
}

TEST(ExactText, FractionsOfShortDenominatorsOnly) {
    const struct {
        const char* value;
        const char* fraction;
    } cases[] = {
        {"13/2", "13/2"},
        {"-32/3", "-32/3"},
        {"1/999999", "1/999999"},
        {"1/1000000", ""},
        {"7", ""},
        {"0", ""},
        {"-19/2", "-19/2"},
        {"123456789/1024", "123456789/1024"},
    };
    for (const auto& c : cases) EXPECT_EQ(FractionText(Q(c.value)), c.fraction) << c.value;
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

// The exact value of a result, written as the results grid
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
            ASSERT_TRUE(SameShownNumber(ExactAsShown(mpq_class(value), shown), shown)) << shown;
        }
    }
}

}  // namespace
}  // namespace vektoria
