#include "exact/exact_solver.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "numtext/numtext.h"

namespace vektoria {

namespace {

using IntegerRow = std::vector<mpz_class>;

mpz_class PowerOfTen(unsigned long exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, exponent);
    return power;
}

// `a` divided by `b`, where b is known to divide a.
void DivideExactly(mpz_class& a, const mpz_class& b) {
    mpz_divexact(a.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
}

// A row in integers: every entry times the least common multiple of the
// row's denominators (a power of ten for decimals).
IntegerRow ScaledToIntegers(const std::vector<mpq_class>& row) {
    mpz_class common = 1;
    for (const mpq_class& q : row)
        mpz_lcm(common.get_mpz_t(), common.get_mpz_t(), q.get_den_mpz_t());
    IntegerRow integers;
    integers.reserve(row.size());
    for (const mpq_class& q : row) {
        mpz_class factor = common;
        DivideExactly(factor, q.get_den());
        integers.emplace_back(q.get_num() * factor);
    }
    return integers;
}

// Bareiss' fraction-free elimination with a search for a non-zero pivot:
// every entry stays an integer (a minor of the original rows), each step's
// division by the previous pivot is exact.  Returns the rank; the rows
// below it hold nothing but their constants.
size_t EliminateFractionFree(std::vector<IntegerRow>& rows, size_t unknowns) {
    mpz_class previous = 1;
    size_t rank = 0;
    for (size_t col = 0; col < unknowns && rank < rows.size(); ++col) {
        size_t pivot = rank;
        while (pivot < rows.size() && rows[pivot][col] == 0) ++pivot;
        if (pivot == rows.size()) continue;  // no pivot in this column: a free unknown
        std::swap(rows[pivot], rows[rank]);
        const IntegerRow& top = rows[rank];
        for (size_t i = rank + 1; i < rows.size(); ++i) {
            IntegerRow& row = rows[i];
            // Every row, also one with a zero below the pivot: the next
            // step's exact division needs all of them scaled alike.
            for (size_t j = col + 1; j <= unknowns; ++j) {
                row[j] = top[col] * row[j] - row[col] * top[j];
                DivideExactly(row[j], previous);
            }
            row[col] = 0;
        }
        previous = top[col];
        ++rank;
    }
    return rank;
}

// The triangular rows of full rank: with D the last pivot (the determinant
// up to its sign), D times each unknown is an integer, found from the last
// row up with one exact division each; one rational division gives the
// unknown.
std::vector<mpq_class> SubstituteBack(const std::vector<IntegerRow>& rows, size_t unknowns) {
    const mpz_class& d = rows[unknowns - 1][unknowns - 1];
    std::vector<mpz_class> scaled(unknowns);
    for (size_t i = unknowns; i-- > 0;) {
        mpz_class sum = d * rows[i][unknowns];
        for (size_t j = i + 1; j < unknowns; ++j) sum -= rows[i][j] * scaled[j];
        DivideExactly(sum, rows[i][i]);
        scaled[i] = std::move(sum);
    }
    std::vector<mpq_class> values;
    values.reserve(unknowns);
    for (mpz_class& y : scaled) {
        mpq_class x(y, d);
        x.canonicalize();
        values.push_back(std::move(x));
    }
    return values;
}

}  // namespace

std::optional<mpq_class> DecimalValue(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    // [-]digits[.digits][e[+|-]digits], as the shortest text is written.
    const std::string text = ShortestNumberText(value);
    const bool negative = text.front() == '-';
    std::string digits;
    long exponent = 0;
    bool afterPoint = false;
    size_t i = negative ? 1 : 0;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] == '.') {
            afterPoint = true;
            continue;
        }
        digits.push_back(text[i]);
        if (afterPoint) --exponent;
    }
    if (i < text.size()) {
        const char* from = text.data() + i + 1;
        if (*from == '+') ++from;
        long written = 0;
        std::from_chars(from, text.data() + text.size(), written);
        exponent += written;
    }
    mpq_class q(mpz_class(digits, 10));
    if (exponent >= 0)
        q *= PowerOfTen(static_cast<unsigned long>(exponent));
    else
        q /= PowerOfTen(static_cast<unsigned long>(-exponent));
    if (negative) q = -q;
    return q;
}

ExactSolution SolveRational(const RationalSystem& system) {
    const size_t unknowns = system.size();
    std::vector<IntegerRow> rows;
    rows.reserve(unknowns);
    for (const auto& row : system) {
        if (row.size() != unknowns + 1) return {};
        rows.push_back(ScaledToIntegers(row));
    }
    const size_t rank = EliminateFractionFree(rows, unknowns);
    for (size_t i = rank; i < unknowns; ++i)
        if (rows[i][unknowns] != 0) return {ExactOutcome::NoSolution, {}};
    if (rank < unknowns) return {ExactOutcome::Infinite, {}};
    if (unknowns == 0) return {ExactOutcome::Unique, {}};
    return {ExactOutcome::Unique, SubstituteBack(rows, unknowns)};
}

ExactSolution SolveExactly(const EquationStore& store) noexcept {
    try {
        const int32_t last = store.LastRow;
        if (store.LastCol != last || last < -1 || last >= StoreCapacity) return {};
        const size_t size = static_cast<size_t>(last) + 1;  // last is at least -1
        RationalSystem system(size);
        for (size_t r = 0; r < size; ++r) {
            for (size_t c = 0; c <= size; ++c) {
                const double number = c < size ? store.Factors[r][c] : store.Constants[r];
                std::optional<mpq_class> q = DecimalValue(number);
                if (!q) return {};
                system[r].push_back(std::move(*q));
            }
        }
        return SolveRational(system);
    } catch (...) {
        return {};
    }
}

}  // namespace vektoria
