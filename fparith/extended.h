// Arithmetic with a 64-bit significand between stores, rounded to double
// only where a value is stored.  It is done in integers, so every target and
// every compiler gives the same bits: each operation rounds its exact result
// to 64 significant bits, to nearest, ties to even, over the exponent range
// of the 80-bit extended format (with its subnormals).  The IEEE 754 fault
// conditions are checked explicitly: division by zero, invalid operation and
// overflow (of an intermediate, or on store) become ArithFault; underflow
// and inexact results stay silent.
#pragma once

#include <algorithm>
#include <bit>
#include <cassert>
#include <cfloat>
#include <cstdint>
#include <type_traits>

#include "fparith/arith_fault.h"
#include "fparith/rounding.h"
#include "fparith/wide_int.h"

namespace vektoria {

// A value held at 64-bit precision.  Construct from a stored double, combine
// with the operators, and round back with Store().
class Extended {
  public:
    // Finite is 0, so that one test finds two finite operands.
    enum class Kind : uint8_t { Finite = 0, Zero = 1, Infinite = 2, NaN = 4 };

    constexpr Extended() : Extended(Kind::Zero, false, 0, 0) {}
    constexpr Extended(double v) : Extended(FromDouble(v)) {}  // NOLINT: implicit on purpose

    // Any value of the 80-bit format by its parts: sig × 2^(exponent − 63)
    // for Finite, sig 0 for Zero.  Finite values need sig's top bit set.
    // For the tests and the x87 reference, as are the parts' getters below.
    static constexpr Extended FromParts(Kind kind, bool negative, int32_t exponent, uint64_t sig) {
        assert(kind != Kind::Finite || (sig >> 63) != 0);
        assert(kind != Kind::Zero || sig == 0);
        return Extended(kind, negative, exponent, sig);
    }
    constexpr Kind GetKind() const { return static_cast<Kind>(meta_ & 0xFF); }
    constexpr bool Negative() const { return (meta_ & kNegativeFlag) != 0; }
    constexpr int32_t Exponent() const { return exponent_; }
    constexpr uint64_t Significand() const { return sig_; }

    friend constexpr Extended operator-(Extended a) {
        a.meta_ ^= kNegativeFlag;
        return a;
    }

    VEKTORIA_HOT friend constexpr Extended operator*(Extended a, Extended b) {
        return BothFinite(a, b) ? MultiplyFinite(a, b) : MultiplySpecial(a, b);
    }

    VEKTORIA_HOT friend constexpr Extended operator+(Extended a, Extended b) {
        return BothFinite(a, b) ? AddFinite(a, b) : AddSpecial(a, b);
    }

    friend constexpr Extended operator-(Extended a, Extended b) { return a + (-b); }

    friend constexpr Extended operator/(Extended a, Extended b) {
        if (a.GetKind() == Kind::NaN || b.GetKind() == Kind::NaN) return QuietNaN();
        const bool negative = a.Negative() != b.Negative();
        if (b.GetKind() == Kind::Zero) {
            if (a.GetKind() == Kind::Zero) throw ArithFault(ArithKind::InvalidOperation);
            // Infinity over zero is an exact infinity, not a fault.
            if (a.GetKind() == Kind::Infinite) return Infinity(negative);
            throw ArithFault(ArithKind::DivisionByZero);
        }
        if (a.GetKind() == Kind::Infinite) {
            if (b.GetKind() == Kind::Infinite) throw ArithFault(ArithKind::InvalidOperation);
            return Infinity(negative);
        }
        if (b.GetKind() == Kind::Infinite || a.GetKind() == Kind::Zero) return Zero(negative);
        return DivideFinite(negative, a, b);
    }

    // Rounds to double (nearest, ties to even, with subnormals) for storing.
    // A finite value beyond the double range faults; an infinity stores as
    // it is.
    [[nodiscard]] VEKTORIA_HOT constexpr double Store() const {
        if (GetKind() == Kind::Finite && PacksNormal(exponent_))
            return PackNormal(SignBit(), exponent_, {sig_, 0});
        return StoreRare();
    }

  private:
    // The solver's fused step works on the parts directly.
    friend struct ExtendedStep;

    constexpr Extended(Kind kind, bool negative, int32_t exponent, uint64_t sig)
        : sig_(sig),
          exponent_(exponent),
          meta_(static_cast<uint32_t>(kind) | (negative ? kNegativeFlag : 0)) {}

    static constexpr Extended Zero(bool negative) { return {Kind::Zero, negative, 0, 0}; }
    static constexpr Extended Infinity(bool negative) { return {Kind::Infinite, negative, 0, 0}; }
    static constexpr Extended QuietNaN() { return {Kind::NaN, false, 0, 0}; }

    VEKTORIA_HOT static constexpr Extended FromDouble(double v) {
        const uint64_t bits = std::bit_cast<uint64_t>(v);
        const bool negative = (bits >> 63) != 0;
        const int32_t biased = static_cast<int32_t>((bits >> 52) & 0x7FF);
        const uint64_t fraction = bits & kDoubleFractionMask;
        if (biased == 0x7FF) return fraction == 0 ? Infinity(negative) : QuietNaN();
        if (biased == 0) {
            if (fraction == 0) return Zero(negative);
            const int lz = std::countl_zero(fraction);
            return {Kind::Finite, negative, -1074 + 63 - lz, fraction << lz};
        }
        return {Kind::Finite, negative, biased - 1023, (fraction | (uint64_t{1} << 52)) << 11};
    }

    constexpr uint64_t SignBit() const { return Negative() ? kDoubleSignBit : 0; }

    // Zeros, infinities, subnormals and the top binade, where a carry may
    // overflow.
    constexpr double StoreRare() const {
        uint64_t bits = Negative() ? kDoubleSignBit : 0;
        switch (GetKind()) {
            case Kind::Zero:
                return std::bit_cast<double>(bits);
            case Kind::Infinite:
                return std::bit_cast<double>(bits | kDoubleExponentMask);
            case Kind::NaN:
                return std::bit_cast<double>(kDoubleExponentMask | (uint64_t{1} << 51));
            case Kind::Finite:
                break;
        }
        const Normalized r = RoundToFormat({sig_, 0}, false, exponent_, kDoubleFormat);
        if (r.sig == 0) return std::bit_cast<double>(bits);
        if (r.exponent >= kDoubleFormat.minExponent) {
            bits |= static_cast<uint64_t>(r.exponent + 1023) << 52;
            bits |= (r.sig >> 11) & kDoubleFractionMask;
        } else {
            bits |= r.sig >> (11 + (kDoubleFormat.minExponent - r.exponent));
        }
        return std::bit_cast<double>(bits);
    }

    // Operands whose exponents lie within that of doubles (or near): the
    // results of a product or a sum of them cannot come near either end of
    // the 80-bit range, and the check for those ends is left out.
    static constexpr bool kInRange = true;

    template <bool kKnownInRange = false>
    VEKTORIA_HOT static constexpr Extended Rounded(bool negative, wide::U128 m, bool sticky,
                                                   int32_t exponent) {
        if (kKnownInRange ||
            (exponent >= kExtendedFormat.minExponent && exponent < kExtendedFormat.maxExponent)) {
            // The common case: all 64 bits kept, lo alone decides (the
            // sticky bit below it as its lowest), and a carry out of them
            // cannot overflow.
            const uint64_t sig = m.hi + RoundsUp(m.hi, m.lo | static_cast<uint64_t>(sticky));
            const uint64_t carry = static_cast<uint64_t>(sig == 0);  // all ones rounded up
            return {Kind::Finite, negative, exponent + static_cast<int32_t>(carry),
                    sig | (carry << 63)};
        }
        return RoundedRare(negative, m, sticky, exponent);
    }

    static constexpr Extended RoundedRare(bool negative, wide::U128 m, bool sticky,
                                          int32_t exponent) {
        const Normalized r = RoundToFormat(m, sticky, exponent, kExtendedFormat);
        if (r.sig == 0) return Zero(negative);
        return {Kind::Finite, negative, r.exponent, r.sig};
    }

    // Zeros, infinities and NaNs.
    static constexpr Extended MultiplySpecial(Extended a, Extended b) {
        if (a.GetKind() == Kind::NaN || b.GetKind() == Kind::NaN) return QuietNaN();
        const bool negative = a.Negative() != b.Negative();
        if (a.GetKind() == Kind::Infinite || b.GetKind() == Kind::Infinite) {
            if (a.GetKind() == Kind::Zero || b.GetKind() == Kind::Zero)
                throw ArithFault(ArithKind::InvalidOperation);
            return Infinity(negative);
        }
        return Zero(negative);
    }

    // Zeros, infinities and NaNs.
    static constexpr Extended AddSpecial(Extended a, Extended b) {
        if (a.GetKind() == Kind::NaN || b.GetKind() == Kind::NaN) return QuietNaN();
        if (a.GetKind() == Kind::Infinite || b.GetKind() == Kind::Infinite) {
            if (a.GetKind() == b.GetKind() && a.Negative() != b.Negative())
                throw ArithFault(ArithKind::InvalidOperation);
            return a.GetKind() == Kind::Infinite ? a : b;
        }
        if (a.GetKind() == Kind::Zero)
            return b.GetKind() == Kind::Zero ? Zero(a.Negative() && b.Negative()) : b;
        if (b.GetKind() == Kind::Zero) return a;
        return AddFinite(a, b);
    }

    static constexpr bool BothFinite(Extended a, Extended b) {
        return ((a.meta_ | b.meta_) & 0xFF) == 0;
    }

    template <bool kKnownInRange = false>
    VEKTORIA_HOT static constexpr Extended MultiplyFinite(Extended a, Extended b) {
        const bool negative = a.Negative() != b.Negative();
        wide::U128 p = wide::Mul64(a.sig_, b.sig_);
        // The product of two significands has its top bit at 127 or 126:
        // one shift of 0 or 1, without a branch.
        const uint64_t shift = 1 - (p.hi >> 63);
        p = {(p.hi << shift) | ((p.lo >> 63) & shift), p.lo << shift};
        return Rounded<kKnownInRange>(negative, p, false,
                                      a.exponent_ + b.exponent_ + 1 - static_cast<int32_t>(shift));
    }

    template <bool kKnownInRange = false>
    VEKTORIA_HOT static constexpr Extended AddFinite(Extended a, Extended b) {
        // A zero b stands far below a, where it adds nothing.
        const bool bZero = b.GetKind() == Kind::Zero;
        const WideSum sum = SumOf(a.sig_, a.exponent_, a.SignBit(), b.sig_,
                                  bZero ? a.exponent_ - 256 : b.exponent_, b.SignBit());
        if (sum.zero) return Zero(false);  // an exact cancellation
        return Rounded<kKnownInRange>(sum.sign != 0, sum.m, false, sum.exponent);
    }

    // A sum before its rounding: m × 2^(exponent − 127) with m's top bit
    // set, or an exact zero.
    struct WideSum {
        wide::U128 m;
        int32_t exponent;
        uint64_t sign;  // bit 63
        bool zero;
    };

    // ±x ± y for significands x (non-zero) and y (zero or not), each worth
    // sig × 2^(exponent − 63), in one path whatever the signs and sizes.
    // Both are put under an exponent two above the larger one, so that
    // each is shifted right by at least two places (anything falling off
    // the 128 bits is jammed into the lowest bit, far below the rounding
    // position), added with y complemented where the signs differ, the
    // difference made positive, and the result normalised by counting
    // leading zeros.  Selects and masks rather than branches: the data
    // decide at random which operand is the larger.
    VEKTORIA_HOT static constexpr WideSum SumOf(uint64_t xSig, int32_t xExponent, uint64_t xSign,
                                                uint64_t ySig, int32_t yExponent, uint64_t ySign) {
        const int32_t top = std::max(xExponent, yExponent) + 2;
        const auto xShift = static_cast<uint32_t>(top - xExponent);
        const auto yShift = static_cast<uint32_t>(top - yExponent);
        wide::U128 x{};
        wide::U128 y{};
        if ((xShift | yShift) < 64) [[likely]] {
            x = {xSig >> xShift, xSig << (64 - xShift)};
            y = {ySig >> yShift, ySig << (64 - yShift)};
        } else {
            x = wide::ShiftRightJam128({xSig, 0}, xShift);
            y = wide::ShiftRightJam128({ySig, 0}, yShift);
        }
        // x + y, or x − y as x + ~y + 1.
        const uint64_t differ = (xSign ^ ySign) >> 63;
        const uint64_t flip = 0 - differ;
        const uint64_t lo1 = x.lo + (y.lo ^ flip);
        const uint64_t lo = lo1 + differ;
        uint64_t hi = x.hi + (y.hi ^ flip) + static_cast<uint64_t>(lo1 < x.lo) +
                      static_cast<uint64_t>(lo < lo1);
        // A negative difference (y the larger) made positive, and its sign
        // taken.
        const uint64_t negative = 0 - (hi >> 63);
        const uint64_t magnitudeLo = (lo ^ negative) - negative;
        hi = (hi ^ negative) + static_cast<uint64_t>((magnitudeLo == 0) & (negative != 0));
        const uint64_t sign = xSign ^ (negative & kDoubleSignBit);
        if (hi == 0) [[unlikely]] {
            // Cancelled down to the lower half, exactly: only operands
            // within a binade of each other get there, and those lose no
            // bits on the way.
            if (magnitudeLo == 0) return {{0, 0}, 0, 0, true};
            const int lz = std::countl_zero(magnitudeLo);
            return {{magnitudeLo << lz, 0}, top - 64 - lz, sign, false};
        }
        const int lz = std::countl_zero(hi);
        return {{(hi << lz) | ((magnitudeLo >> 1) >> (63 - lz)), magnitudeLo << lz},
                top - lz,
                sign,
                false};
    }

    static constexpr Extended DivideFinite(bool negative, Extended a, Extended b) {
        // a.sig / b.sig lies in (1/2, 2): an integer bit, then one 64-bit
        // digit of the fraction; the remainder gives the bits below.
        uint64_t r = a.sig_;
        const bool atLeastOne = r >= b.sig_;
        if (atLeastOne) r -= b.sig_;
        uint64_t rem = 0;
        const uint64_t q = wide::Div128By64(r, 0, b.sig_, rem);
        if (atLeastOne) {
            // 65 bits: the last one is the round bit.
            const wide::U128 m{(uint64_t{1} << 63) | (q >> 1), q << 63};
            return Rounded(negative, m, rem != 0, a.exponent_ - b.exponent_);
        }
        // 64 bits: the round bit is whether the remainder reaches half the divisor.
        const bool roundBit = rem >= b.sig_ - rem;
        const bool sticky = roundBit ? rem != b.sig_ - rem : rem != 0;
        const wide::U128 m{q, roundBit ? uint64_t{1} << 63 : 0};
        return Rounded(negative, m, sticky, a.exponent_ - b.exponent_ - 1);
    }

    // The kind in the low byte, the sign above it: one word, so that
    // building a value never stores a single byte.
    static constexpr uint32_t kNegativeFlag = 0x100;
    uint64_t sig_;
    int32_t exponent_;
    uint32_t meta_;
};

}  // namespace vektoria
