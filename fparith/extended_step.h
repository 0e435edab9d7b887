// The solver's steps on doubles, each with 64-bit intermediates and one
// rounding to double at its end.  The x87 reference implements the same
// interface (Operand, Prepare, MulAddStore, DivideStore and
// BackSubstituteStore), so that the solver runs on either and their bits
// can be compared.
#pragma once

#include <bit>
#include <cfloat>
#include <cstdint>
#include <type_traits>

#include "fparith/extended.h"
#include "fparith/rounding.h"

namespace vektoria {

struct ExtendedStep {
    // A double taken apart once for the many fused steps it meets: in the
    // elimination each value of the pivot row and each row's factor.
    struct Operand {
        uint64_t sig;      // the significand, top bit set where normal
        int32_t exponent;  // unbiased
        uint32_t normal;   // 1 for a normal double, else 0
        uint64_t sign;     // the sign bit in its place, bit 63
        double value;
    };

    VEKTORIA_HOT static constexpr Operand Prepare(double v) {
        const auto bits = std::bit_cast<uint64_t>(v);
        const auto biased = static_cast<uint32_t>(bits >> 52) & 0x7FF;
        return {(bits << 11) | kDoubleSignBit, static_cast<int32_t>(biased) - 1023,
                static_cast<uint32_t>(biased - 1 < 0x7FE), bits & kDoubleSignBit, v};
    }

    // The elimination's step, a × f + b with the product and the sum each
    // rounded to 64 bits and the sum stored: the bits of
    // (Extended(a) * f + b).Store(), faults included, without building the
    // intermediates.
    [[nodiscard]] VEKTORIA_HOT static constexpr double MulAddStore(const Operand& a,
                                                                   const Operand& f, double b) {
        const Operand addend = Prepare(b);
        if ((a.normal & f.normal & addend.normal) == 0) [[unlikely]]
            return MulAddStoreRare(a.value, f.value, b);
        // Three normal doubles: no intermediate comes near the ends of the
        // 80-bit range, so only the store looks at a range.
        // The product's magnitude, its sign apart.
        const Extended product =
            Extended::MultiplyFinite<Extended::kInRange>(Magnitude(a), Magnitude(f));
        const Extended::WideSum sum =
            Extended::SumOf(product.sig_, product.exponent_, a.sign ^ f.sign, addend.sig,
                            addend.exponent, addend.sign);
        if (sum.zero) return 0.0;
        if (PacksNormal(sum.exponent)) return PackNormal(sum.sign, sum.exponent, sum.m);
        return Extended::Rounded<Extended::kInRange>(sum.sign != 0, sum.m, false, sum.exponent)
            .Store();
    }

    [[nodiscard]] static constexpr double MulAddStore(double a, double f, double b) {
        return MulAddStore(Prepare(a), Prepare(f), b);
    }

    // (a / b).Store() for two doubles.  Where the hardware divides doubles
    // exactly as IEEE 754 says, its quotient is taken once an exact
    // remainder has shown that it is the nearest double and that the exact
    // quotient lies more than half a 64-bit unit from a rounding boundary,
    // so that rounding first to 64 bits could not have moved it.  That
    // check holds under any rounding mode; near a boundary (about one
    // quotient in 2000), and for zeros, subnormals and the rest, the
    // integer division decides.
    [[nodiscard]] static constexpr double DivideStore(double a, double b) {
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
        if (!std::is_constant_evaluated()) {
            const double q = a / b;
            if (QuotientIsExact64Rounding(a, b, q)) return q;
        }
#endif
        return (Extended(a) / b).Store();
    }

    // An unknown from its row: (constant − sum) / pivot, stored.
    [[nodiscard]] static constexpr double BackSubstituteStore(double constant, double sum,
                                                              double pivot) {
        return ((Extended(constant) - sum) / pivot).Store();
    }

  private:
    VEKTORIA_HOT static constexpr Extended Magnitude(const Operand& v) {
        return {Extended::Kind::Finite, false, v.exponent, v.sig};
    }

    // The fused step where a double is zero, subnormal, infinite or NaN.
    // A zero factor beside finite values (the back-substitution meets one
    // for every unknown not yet computed) is told by the bits alone.  The
    // doubles come by value: an operand whose address is taken would be
    // stored at every step.
    static constexpr double MulAddStoreRare(double a, double f, double b) {
        const auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
        const auto finite = [&](double v) {
            return (bits(v) & kDoubleExponentMask) != kDoubleExponentMask;
        };
        const auto zero = [&](double v) { return (bits(v) << 1) == 0; };
        if ((zero(a) || zero(f)) && finite(a) && finite(f) && finite(b)) {
            // A zero product leaves the addend as it is; the sum of two
            // zeros is -0 only when both are.
            if (!zero(b)) return b;
            return ((bits(a) ^ bits(f)) & bits(b) & kDoubleSignBit) != 0 ? -0.0 : 0.0;
        }
        return (Extended(a) * f + b).Store();
    }

    // Whether q, a double quotient of the doubles a and b, is what rounding
    // a / b to 64 bits and then to 53 gives.  With A and B the integer
    // significands and Q q's, R = A·2^s − Q·B is the exact remainder in
    // units of q's last place times B; it is small, so 64 bits modulo 2^64
    // hold it.  The quotient is Q + R/B of those units: |R/B| < 1/2 − 2^-12
    // keeps it clear of both midpoints by more than half a 64-bit unit.
    static constexpr bool QuotientIsExact64Rounding(double a, double b, double q) {
        const uint64_t aBits = std::bit_cast<uint64_t>(a);
        const uint64_t bBits = std::bit_cast<uint64_t>(b);
        const uint64_t qBits = std::bit_cast<uint64_t>(q);
        const auto biased = [](uint64_t bits) { return static_cast<int32_t>(bits >> 52) & 0x7FF; };
        const int32_t ea = biased(aBits), eb = biased(bBits), eq = biased(qBits);
        // Normal operands and a normal quotient only.
        if (ea == 0 || ea == 0x7FF || eb == 0 || eb == 0x7FF || eq == 0 || eq == 0x7FF)
            return false;
        // The largest and the smallest normal double are what a directed
        // rounding mode makes of a quotient beyond them, however far; the
        // remainder below, taken modulo 2^64, could then look small.
        const uint64_t magnitude = qBits & ~kDoubleSignBit;
        if (magnitude == ((kDoubleExponentMask - (uint64_t{1} << 52)) | kDoubleFractionMask) ||
            magnitude == uint64_t{1} << 52)
            return false;
        constexpr uint64_t kImplicit = uint64_t{1} << 52;
        const uint64_t sa = (aBits & kDoubleFractionMask) | kImplicit;
        const uint64_t sb = (bBits & kDoubleFractionMask) | kImplicit;
        const uint64_t sq = (qBits & kDoubleFractionMask) | kImplicit;
        // 52 or 53, and 51 where q was rounded up into the next binade.
        // Anything else is a quotient beyond the range that a directed
        // rounding mode turned into the largest or smallest normal double.
        // (No quotient of two doubles lies less than one of its own steps
        // below a power of two, so q is never a power of two reached from
        // below, where the binade under it would have finer steps.)
        const int32_t s = ea - eb - eq + 1023 + 52;
        if (s < 51 || s > 53) return false;
        const auto r = static_cast<int64_t>((sa << s) - sq * sb);
        const uint64_t absR = r < 0 ? 0 - static_cast<uint64_t>(r) : static_cast<uint64_t>(r);
        // Below 2^52 first (from there on it fails anyway), so that the
        // shift below cannot overflow.
        if (absR >= kImplicit) return false;
        return (absR << 12) < uint64_t{2047} * sb;
    }
};

}  // namespace vektoria
