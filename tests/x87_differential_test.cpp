// The portable arithmetic against the x87 unit, bit for bit: edge operands
// in every pairing, random operands of every magnitude, ties constructed on
// purpose, and whole solves.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "reference/x87_compare.h"
#include "solver/solver_steps.h"
#include "tests/vectors/step_format.h"

namespace vektoria {
namespace {

using x87::Disagreement;
using x87::FromPattern;
using x87::Op;

constexpr Op kOps[] = {Op::Add, Op::Subtract, Op::Multiply, Op::Divide};
constexpr uint64_t kTop = uint64_t{1} << 63;

std::vector<X87Extended> EdgeOperands() {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<X87Extended> v;
    for (double d : {0.0, 1.0, 1.5, 3.0, 0.1, 1e300, 1e-300, DBL_MAX, DBL_MIN, DBL_TRUE_MIN,
                     DBL_MIN - DBL_TRUE_MIN, 1.0 + DBL_EPSILON, 1.0 - DBL_EPSILON / 2, inf}) {
        v.emplace_back(d);
        v.emplace_back(-d);
    }
    for (uint16_t sign : {0, 0x8000}) {
        v.push_back(FromPattern(~uint64_t{0}, sign | 0x7FFE));  // largest finite
        v.push_back(FromPattern(kTop, sign | 0x7FFE));
        v.push_back(FromPattern(kTop, sign | 0x0001));                         // smallest normal
        v.push_back(FromPattern(1, sign));                                     // smallest subnormal
        v.push_back(FromPattern(~kTop, sign));                                 // largest subnormal
        v.push_back(FromPattern(kTop | 1, sign | 0x3FFF));                     // 1 + 2^-63
        v.push_back(FromPattern(~uint64_t{0}, sign | 0x3FFE));                 // just below 1
        v.push_back(FromPattern(kTop | (kTop >> 1), sign | (0x3FFF + 1023)));  // near DBL_MAX
        v.push_back(FromPattern(0xFFFF'FFFF'FFFF'F800u, sign | (0x3FFF + 1023)));  // DBL_MAX
        v.push_back(FromPattern(0xFFFF'FFFF'FFFF'FC00u, sign | (0x3FFF + 1023)));  // its tie
        v.push_back(FromPattern(kTop | 0x400, sign | (0x3FFF - 1022)));  // double tie near DBL_MIN
        v.push_back(FromPattern(kTop, sign | (0x3FFF - 1075)));  // half the smallest subnormal
        v.push_back(FromPattern(kTop | 1, sign | (0x3FFF - 1075)));
        v.push_back(FromPattern(kTop | (kTop >> 1), sign | (0x3FFF - 1074)));  // 1.5 x it
    }
    return v;
}

TEST(X87Differential, EdgeOperandsInEveryPairing) {
    const std::vector<X87Extended> edges = EdgeOperands();
    for (Op op : kOps)
        for (const X87Extended& a : edges)
            for (const X87Extended& b : edges) {
                const std::string diff = Disagreement(op, a, b);
                ASSERT_TRUE(diff.empty()) << diff;
            }
}

// Random operands in several shapes: any pattern, doubles, operands whose
// exponents lie close (cancellation, carries), and ones whose low bits make
// halfway cases for 64 and for 53 bits.
class RandomOperands {
  public:
    explicit RandomOperands(uint64_t seed) : gen_(seed) {}

    X87Extended Next(const X87Extended* partner) {
        const uint64_t bits = gen_();
        const uint16_t sign = (bits & 1) ? 0x8000 : 0;
        switch (gen_() % 6) {
            case 0:  // any pattern of the format
                return FromPattern(gen_(), static_cast<uint16_t>(gen_()));
            case 1: {  // any double
                double d = 0;
                const uint64_t db = gen_();
                std::memcpy(&d, &db, sizeof d);
                return std::isnan(d) ? X87Extended(1.0) : X87Extended(d);
            }
            case 2:  // within the double range
                return FromPattern(gen_(),
                                   sign | static_cast<uint16_t>(0x3FFF - 1100 + gen_() % 2200));
            case 3: {  // near the partner's exponent
                const int base = partner ? Exponent(*partner) : 0x3FFF;
                const int e = std::clamp(base - 70 + static_cast<int>(gen_() % 140), 0, 0x7FFE);
                return FromPattern(gen_(), sign | static_cast<uint16_t>(e));
            }
            case 4: {  // few significant bits: sums and products land on ties
                const int shift = static_cast<int>(gen_() % 64);
                const uint64_t sig = kTop | ((gen_() >> shift) << shift);
                return FromPattern(sig, sign | static_cast<uint16_t>(0x3FFF - 64 + gen_() % 128));
            }
            default: {  // the 53-bit tie pattern at a random place
                const uint64_t sig = (gen_() & ~uint64_t{0x7FF}) | 0x400;
                return FromPattern(sig,
                                   sign | static_cast<uint16_t>(0x3FFF - 1100 + gen_() % 2200));
            }
        }
    }

  private:
    static int Exponent(const X87Extended& x) {
        unsigned char bytes[sizeof(long double)];
        const long double v = x.Value();
        std::memcpy(bytes, &v, sizeof bytes);
        return (bytes[8] | (bytes[9] << 8)) & 0x7FFF;
    }
    std::mt19937_64 gen_;
};

TEST(X87Differential, RandomOperandsOfEveryShape) {
    RandomOperands random(20261212);
    for (int i = 0; i < 400000; ++i) {
        const X87Extended a = random.Next(nullptr);
        const X87Extended b = random.Next(&a);
        for (Op op : kOps) {
            const std::string diff = Disagreement(op, a, b);
            ASSERT_TRUE(diff.empty()) << "case " << i << ": " << diff;
        }
    }
}

// The solver's fused steps against the same steps composed on the x87
// unit, on many more random full-precision operands than the fixture holds.
TEST(X87Differential, FusedStepsOnRandomFullPrecisionOperands) {
    vectors::Numbers n(42);
    for (int i = 0; i < 300000; ++i) {
        const double a = n.FullPrecisionNear(0, 20);
        const double f = n.FullPrecisionNear(0, 20);
        // b near the product (the close paths) or anywhere from it.
        const double b = i % 2 ? -a * f * n.FullPrecisionNear(0, 1)
                               : n.FullPrecisionNear(static_cast<int>(n.Below(160)) - 80, 2);
        for (vectors::Step step : {vectors::Step::MulAddStore, vectors::Step::DivideStore})
            ASSERT_TRUE(vectors::RunStep<ExtendedStep>(step, a, f, b) ==
                        vectors::RunStep<X87Extended>(step, a, f, b))
                << "step " << static_cast<int>(step) << ": " << a << ", " << f << ", " << b;
    }
}

template <class Arith>
std::optional<ArithKind> Solve(EquationStore& s) {
    QuietView view;
    try {
        SolveSystemWith<Arith>(s, view);
    } catch (const ArithFault& f) {
        return f.Kind();
    }
    return std::nullopt;
}

TEST(X87Differential, WholeSolvesLeaveTheSameStore) {
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> value(-100.0, 100.0);
    for (int i = 0; i < 3000; ++i) {
        EquationStore s{};
        const int n = 1 + static_cast<int>(gen() % 10);
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c)
                s.Factors[r][c] = gen() % 7 == 0 ? 0.0 : value(gen) * std::ldexp(1.0, gen() % 9);
            s.Constants[r] = value(gen);
        }
        s.LastRow = s.LastCol = n - 1;
        EquationStore hw = s;
        const auto swFault = Solve<ExtendedStep>(s);
        const auto hwFault = Solve<X87Extended>(hw);
        ASSERT_EQ(swFault, hwFault) << "system " << i;
        ASSERT_EQ(std::memcmp(&s, &hw, sizeof s), 0) << "system " << i;
    }
}

}  // namespace
}  // namespace vektoria
