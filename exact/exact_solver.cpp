#include "exact/exact_solver.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "numtext/numtext.h"

namespace vektoria {

namespace {

using IntegerRow = std::vector<mpz_class>;

// Thrown when the work passes its bound; caught where the solve began.
struct WorkExceeded {};

// The work done so far: each product of two integers counted as the
// product of their sizes in machine words, as schoolbook multiplication
// and exact division cost.  It is an upper bound for GMP's own methods,
// and the same on every machine, so that a system is checked or not
// whatever the machine's speed.
class Work {
  public:
    explicit Work(uint64_t bound) : bound_(bound) {}
    void Product(const mpz_class& a, const mpz_class& b) {
        done_ += Words(a) * Words(b);
        if (done_ > bound_) throw WorkExceeded{};
    }

  private:
    static uint64_t Words(const mpz_class& a) {
        return std::max<uint64_t>(mpz_size(a.get_mpz_t()), 1);
    }
    uint64_t bound_;
    uint64_t done_ = 0;
};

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
size_t EliminateFractionFree(std::vector<IntegerRow>& rows, size_t unknowns, Work& work) {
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
                work.Product(top[col], row[j]);
                work.Product(row[col], top[j]);
                work.Product(top[col], previous);  // the exact division's share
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
std::vector<mpq_class> SubstituteBack(const std::vector<IntegerRow>& rows, size_t unknowns,
                                      Work& work) {
    const mpz_class& d = rows[unknowns - 1][unknowns - 1];
    std::vector<mpz_class> scaled(unknowns);
    for (size_t i = unknowns; i-- > 0;) {
        work.Product(d, rows[i][unknowns]);
        mpz_class sum = d * rows[i][unknowns];
        for (size_t j = i + 1; j < unknowns; ++j) {
            work.Product(rows[i][j], scaled[j]);
            sum -= rows[i][j] * scaled[j];
        }
        work.Product(sum, rows[i][i]);
        DivideExactly(sum, rows[i][i]);
        scaled[i] = std::move(sum);
    }
    std::vector<mpq_class> values;
    values.reserve(unknowns);
    for (mpz_class& y : scaled) {
        work.Product(y, d);  // the reduction's greatest common divisor
        mpq_class x(y, d);
        x.canonicalize();
        values.push_back(std::move(x));
    }
    return values;
}

// The exact value of a decimal reading; nothing for one without.
std::optional<mpq_class> ExactValue(const DecimalReading& reading) {
    using Kind = DecimalReading::Kind;
    if (reading.kind == Kind::Infinite || reading.kind == Kind::Overflow) return std::nullopt;
    if (reading.kind == Kind::Zero) return mpq_class(0);
    // The scale lies within the reading's bounds: below 5120 either way.
    const auto magnitude =
        static_cast<unsigned long>(reading.scale < 0 ? -reading.scale : reading.scale);
    mpq_class q(mpz_class(reading.digits, 10));
    if (reading.scale >= 0)
        q *= PowerOfTen(magnitude);
    else
        q /= PowerOfTen(magnitude);
    if (reading.negative) q = -q;
    return q;
}

// The work the elimination will need at least, told from the lengths of
// the texts alone: a row scaled to integers has entries of as many digits
// as lie between its largest and its smallest place, and the entries of
// step k grow to k times that.  Decides before a digit is converted.
uint64_t ExpectedWork(const std::vector<std::vector<DecimalReading>>& rows) {
    uint64_t words = 1;
    for (const auto& row : rows) {
        int64_t highest = 0;
        int64_t lowest = 0;
        for (const DecimalReading& d : row) {
            if (d.kind != DecimalReading::Kind::Finite) continue;
            highest = std::max(highest, static_cast<int64_t>(d.digits.size()) + d.scale);
            lowest = std::min(lowest, d.scale);
        }
        // 64 bits hold 19 decimal digits.
        words = std::max(words, static_cast<uint64_t>(highest - lowest) / 19 + 1);
    }
    const uint64_t n = rows.size();
    uint64_t work = 0;
    for (uint64_t k = 1; k < n; ++k) work += 3 * (n - k) * (n - k) * (k * words) * (k * words);
    return work;
}

}  // namespace

std::optional<mpq_class> ExactReading(std::string_view text) {
    return ExactValue(ReadDecimal(text));
}

ExactSolution SolveRational(const RationalSystem& system, uint64_t workBound) {
    const size_t unknowns = system.size();
    std::vector<IntegerRow> rows;
    rows.reserve(unknowns);
    for (const auto& row : system) {
        if (row.size() != unknowns + 1) return {};
        rows.push_back(ScaledToIntegers(row));
    }
    try {
        Work work(workBound);
        const size_t rank = EliminateFractionFree(rows, unknowns, work);
        for (size_t i = rank; i < unknowns; ++i)
            if (rows[i][unknowns] != 0) return {ExactOutcome::NoSolution, {}};
        if (rank < unknowns) return {ExactOutcome::Infinite, {}};
        if (unknowns == 0) return {ExactOutcome::Unique, {}};
        return {ExactOutcome::Unique, SubstituteBack(rows, unknowns, work)};
    } catch (const WorkExceeded&) {
        return {ExactOutcome::TooLong, {}};
    }
}

ExactSolution SolveTyped(const TextSystem& texts, uint64_t workBound) noexcept {
    try {
        const size_t size = texts.size();
        std::vector<std::vector<DecimalReading>> readings(size);
        for (size_t r = 0; r < size; ++r) {
            if (texts[r].size() != size + 1) return {};
            for (std::string_view text : texts[r]) readings[r].push_back(ReadDecimal(text));
        }
        if (ExpectedWork(readings) > workBound) return {ExactOutcome::TooLong, {}};
        RationalSystem system(size);
        for (size_t r = 0; r < size; ++r) {
            for (const DecimalReading& reading : readings[r]) {
                std::optional<mpq_class> q = ExactValue(reading);
                if (!q) return {};
                system[r].push_back(std::move(*q));
            }
        }
        return SolveRational(system, workBound);
    } catch (...) {
        return {};
    }
}

ExactSolution SolveStored(const EquationStore& store) noexcept {
    try {
        const int32_t last = store.LastRow;
        if (store.LastCol != last || last < -1 || last >= StoreCapacity) return {};
        const size_t size = static_cast<size_t>(last) + 1;  // last is at least -1
        RationalSystem system(size);
        for (size_t r = 0; r < size; ++r) {
            for (size_t c = 0; c <= size; ++c) {
                const double number = c < size ? store.Factors[r][c] : store.Constants[r];
                if (!std::isfinite(number)) return {};
                system[r].emplace_back(number);  // a double's exact binary value
            }
        }
        return SolveRational(system);
    } catch (...) {
        return {};
    }
}

}  // namespace vektoria
