#include "fparith/extended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <random>

#include "fparith/extended_step.h"
#include "fparith/wide_int.h"
#include "tests/support/cases.h"

namespace vektoria {
namespace {

using test::PrintTo;

const double kInf = std::numeric_limits<double>::infinity();

struct OpCase {
    const char* name;
    std::function<Extended()> op;
    std::optional<ArithKind> fault;  // none: the operation succeeds
};

class ExtendedRules : public testing::TestWithParam<OpCase> {};

TEST_P(ExtendedRules, FaultExactlyWhereIeeeTraps) {
    const OpCase& c = GetParam();
    if (c.fault) {
        try {
            (void)c.op().Store();
            FAIL() << "no fault";
        } catch (const ArithFault& f) {
            EXPECT_EQ(f.Kind(), *c.fault);
        }
    } else {
        EXPECT_FALSE(std::isnan(c.op().Store()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtendedRules,
    testing::Values(
        OpCase{"FiniteOverZero", [] { return Extended(1.0) / 0.0; }, ArithKind::DivisionByZero},
        OpCase{"FiniteOverNegZero", [] { return Extended(-1.0) / -0.0; },
               ArithKind::DivisionByZero},
        OpCase{"ZeroOverZero", [] { return Extended(0.0) / -0.0; }, ArithKind::InvalidOperation},
        OpCase{"InfOverInf", [] { return Extended(kInf) / -kInf; }, ArithKind::InvalidOperation},
        OpCase{"ZeroTimesInf", [] { return Extended(0.0) * kInf; }, ArithKind::InvalidOperation},
        OpCase{"InfTimesZero", [] { return Extended(-kInf) * -0.0; }, ArithKind::InvalidOperation},
        OpCase{"InfMinusInf", [] { return Extended(kInf) - kInf; }, ArithKind::InvalidOperation},
        OpCase{"InfPlusNegInf", [] { return Extended(-kInf) + kInf; }, ArithKind::InvalidOperation},
        OpCase{"InfOverZero", [] { return Extended(kInf) / 0.0; }, std::nullopt},
        OpCase{"InfPlusInf", [] { return Extended(kInf) + kInf; }, std::nullopt},
        OpCase{"StoreBeyondRange", [] { return Extended(DBL_MAX) * 2.0; }, ArithKind::Overflow},
        OpCase{"StoreQuotientBeyondRange", [] { return Extended(1e300) / 1e-300; },
               ArithKind::Overflow},
        OpCase{"Underflow", [] { return Extended(1e-300) * 1e-300; }, std::nullopt},
        OpCase{"StoreInfinity", [] { return Extended(kInf) * 2.0; }, std::nullopt}),
    test::CaseName{});

TEST(Extended, IntermediatesKeep64Bits) {
    // (1 + 2^-60) survives inside one assignment and vanishes only when stored.
    const Extended tiny = Extended(1.0) + std::ldexp(1.0, -60);
    EXPECT_EQ((tiny - 1.0).Store(), std::ldexp(1.0, -60));
    EXPECT_EQ(tiny.Store(), 1.0);
    // Ties at the store round to even.
    EXPECT_EQ((Extended(1.0) + std::ldexp(1.0, -53)).Store(), 1.0);
    EXPECT_EQ((Extended(1.0 + std::ldexp(1.0, -52)) + std::ldexp(1.0, -53)).Store(),
              1.0 + std::ldexp(1.0, -51));
    // The largest value that still rounds to a finite double stores without fault.
    EXPECT_EQ((Extended(DBL_MAX) + std::ldexp(1.0, 969)).Store(), DBL_MAX);
    EXPECT_THROW((void)(Extended(DBL_MAX) + std::ldexp(1.0, 970)).Store(), ArithFault);
}

TEST(Extended, SignedZerosFollowIeee) {
    EXPECT_TRUE(std::signbit((-Extended(0.0)).Store()));
    EXPECT_TRUE(std::signbit((Extended(-0.0) * 5.0).Store()));
    EXPECT_FALSE(std::signbit((Extended(-0.0) + 0.0).Store()));
    EXPECT_TRUE(std::signbit((Extended(-kInf) / 0.0).Store()));
}

TEST(Extended, IntermediateBeyondTheExtendedRangeIsAnOverflowFault) {
    const Extended largest =
        Extended::FromParts(Extended::Kind::Finite, false, 16383, ~uint64_t{0});
    try {
        (void)(largest * 2.0);
        FAIL() << "no fault";
    } catch (const ArithFault& f) {
        EXPECT_EQ(f.Kind(), ArithKind::Overflow);
    }
    // Half an ulp above the largest value rounds up past it; less stays.
    EXPECT_THROW((void)(largest + Extended::FromParts(Extended::Kind::Finite, false, 16319,
                                                      uint64_t{1} << 63)),
                 ArithFault);
    const Extended below =
        largest + Extended::FromParts(Extended::Kind::Finite, false, 16318, uint64_t{1} << 63);
    EXPECT_EQ(below.Significand(), ~uint64_t{0});
    EXPECT_EQ(below.Exponent(), 16383);
}

// A quotient of two doubles beyond the largest double overflows under every
// rounding mode, although a directed mode has the hardware divide it into
// the largest double; one just below the smallest normal double stays the
// subnormal it rounds to, although rounding upwards gives the smallest
// normal.  (Found by the fuzzer against the x87 unit.)
TEST(Extended, QuotientsAtTheEdgesKeepTheirOutcomeUnderEveryRoundingMode) {
    const struct {
        double a, b;
    } cases[] = {
        {0x1.f000003007ffep+16, 0x1.cffff7ffeffffp-1008},   // 1.07 × 2^1024
        {-0x1.fffffffffffffp+1000, 0x1.0000000000001p-24},  // just beyond, negative
        {0x1.fffffffffffffp-1000, 0x1.0000000000001p+22},   // just below 2^-1022
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        std::optional<double> nearest;
        bool nearestFaults = false;
        try {
            nearest = (Extended(c.a) / c.b).Store();
        } catch (const ArithFault& f) {
            EXPECT_EQ(f.Kind(), ArithKind::Overflow);
            nearestFaults = true;
        }
        for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
            ASSERT_EQ(std::fesetround(mode), 0);
            std::optional<double> got;
            bool faults = false;
            try {
                got = ExtendedStep::DivideStore(c.a, c.b);
            } catch (const ArithFault&) {
                faults = true;
            }
            std::fesetround(FE_TONEAREST);
            EXPECT_EQ(faults, nearestFaults) << "mode " << mode;
            if (!faults && !nearestFaults) {
                EXPECT_EQ(std::bit_cast<uint64_t>(*got), std::bit_cast<uint64_t>(*nearest))
                    << "mode " << mode;
            }
        }
    }
}

// The 128-bit pieces in standard C++, checked against each other: a product
// divided by one factor gives back the other with no remainder, on every
// target; where the compiler has a 128-bit integer, both products agree.
TEST(WideInt, ProductAndQuotientAgree) {
    std::mt19937_64 gen(42);
    const uint64_t edges[] = {uint64_t{1} << 63, ~uint64_t{0}, (uint64_t{1} << 63) | 1,
                              0xFFFF'FFFF'0000'0000u, 0x8000'0000'FFFF'FFFFu};
    for (int i = 0; i < 200000; ++i) {
        const uint64_t a = i < 5 ? edges[i] : gen() | (uint64_t{1} << 63);
        const uint64_t b = i < 25 ? edges[i % 5] : gen() >> (gen() % 64);
        const wide::U128 p = wide::Mul64Portable(a, b);
        const wide::U128 q = wide::Mul64(a, b);
        ASSERT_EQ(p.hi, q.hi) << a << " * " << b;
        ASSERT_EQ(p.lo, q.lo) << a << " * " << b;
        // The portable long division and the processor's own, where it
        // has one, alike.
        for (auto divide : {wide::Div128By64Portable, wide::Div128By64}) {
            uint64_t rem = 1;
            ASSERT_EQ(divide(p.hi, p.lo, a, rem), b) << a << " * " << b;
            ASSERT_EQ(rem, 0u);
            // One more than the product leaves remainder 1 (a > 1).
            const uint64_t lo1 = p.lo + 1;
            ASSERT_EQ(divide(p.hi + (lo1 == 0 ? 1 : 0), lo1, a, rem), b);
            ASSERT_EQ(rem, 1u);
            // A remainder as large as it can be: the product plus a − 1.
            const uint64_t loMax = p.lo + (a - 1);
            ASSERT_EQ(divide(p.hi + (loMax < p.lo ? 1 : 0), loMax, a, rem), b);
            ASSERT_EQ(rem, a - 1);
        }
    }
}

}  // namespace
}  // namespace vektoria

namespace vektoria {
namespace {

// Sums whose exact value lies just off a tie: only a sticky bit gathered
// from every bit shifted out decides them, at alignment distances of 64,
// 65 and more.  Checked on every processor, not only where x87 exists.
struct StickyCase {
    const char* name;
    Extended a;
    Extended b;
    int32_t exponent;  // of the rounded sum
    uint64_t significand;
};

constexpr uint64_t kTop = uint64_t{1} << 63;
constexpr uint64_t kAllOnes = ~uint64_t{0};

Extended Finite(bool negative, int32_t exponent, uint64_t sig) {
    return Extended::FromParts(Extended::Kind::Finite, negative, exponent, sig);
}

class StickyBits : public testing::TestWithParam<StickyCase> {};

TEST_P(StickyBits, DecideTheRoundingOfASum) {
    const StickyCase& c = GetParam();
    const Extended sum = c.a + c.b;
    EXPECT_EQ(sum.Exponent(), c.exponent);
    EXPECT_EQ(sum.Significand(), c.significand);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StickyBits,
    testing::Values(
        // 1 − (1 + 2^−63)·2^−65 lies just below the tie between 1 − 2^−64 and 1.
        StickyCase{"BelowATieAtDistance65", Finite(false, 0, kTop), Finite(true, -65, kTop + 1), -1,
                   kAllOnes},
        // 1 − 2^−65 is the tie itself: to even, 1.
        StickyCase{"TieAtDistance65", Finite(false, 0, kTop), Finite(true, -65, kTop), 0, kTop},
        // 1 + 2^−64: a tie between 1 and 1 + 2^−63, to even.
        StickyCase{"TieAtDistance64", Finite(false, 0, kTop), Finite(false, -64, kTop), 0, kTop},
        // 1 + (1 + 2^−63)·2^−64: just above that tie.
        StickyCase{"AboveATieAtDistance64", Finite(false, 0, kTop), Finite(false, -64, kTop + 1), 0,
                   kTop + 1},
        // Far below: the sticky bit alone, no tie.
        StickyCase{"FarBelow", Finite(false, 0, kTop), Finite(false, -200, kTop), 0, kTop},
        StickyCase{"FarBelowSubtracted", Finite(false, 0, kTop), Finite(true, -200, kTop), 0,
                   kTop}),
    test::CaseName{});

}  // namespace
}  // namespace vektoria

namespace vektoria {
namespace {

struct JamCase {
    const char* name;
    wide::U128 x;
    int64_t shift;
    wide::U128 expected;
};

class ShiftRightJam : public testing::TestWithParam<JamCase> {};

TEST_P(ShiftRightJam, KeepsThatSomethingFellOff) {
    const JamCase& c = GetParam();
    const wide::U128 r = wide::ShiftRightJam128(c.x, c.shift);
    EXPECT_EQ(r.hi, c.expected.hi);
    EXPECT_EQ(r.lo, c.expected.lo);
}

constexpr uint64_t kHigh = uint64_t{1} << 63;

INSTANTIATE_TEST_SUITE_P(
    Table, ShiftRightJam,
    testing::Values(JamCase{"NoShift", {kHigh, 5}, 0, {kHigh, 5}},
                    JamCase{"ExactShiftByOne", {kHigh, 2}, 1, {kHigh >> 1, 1}},
                    JamCase{"OneBitFallsOff", {0, 3}, 1, {0, 1 | 1}},
                    JamCase{"AcrossTheHalves", {1, 0}, 1, {0, kHigh}},
                    JamCase{"Exactly64", {kHigh, 0}, 64, {0, kHigh}},
                    JamCase{"Exactly64LoLost", {kHigh, 1}, 64, {0, kHigh | 1}},
                    JamCase{"Exactly65", {kHigh | 1, 0}, 65, {0, (kHigh >> 1) | 1}},
                    JamCase{"Exactly65NothingLost", {kHigh | 2, 0}, 65, {0, (kHigh >> 1) | 1}},
                    JamCase{"Exactly127", {kHigh, 0}, 127, {0, 1}},
                    JamCase{"Exactly128", {kHigh, 0}, 128, {0, 1}},
                    JamCase{"FarBeyond", {0, 1}, 100000, {0, 1}},
                    JamCase{"ZeroStaysZero", {0, 0}, 200, {0, 0}},
                    JamCase{"Exactly63", {kHigh, 0}, 63, {1, 0}},
                    JamCase{"Exactly63LoLost", {kHigh, kHigh}, 63, {1, 1}}),
    test::CaseName{});

}  // namespace
}  // namespace vektoria
