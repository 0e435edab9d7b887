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
#include "fparith/wide_int.h"

// The hot operations are small once their rare cases are split off; where
// the compiler allows, they are always inlined into the solver's loops.
#if defined(__GNUC__)
#define VEKTORIA_HOT [[gnu::always_inline]]
#else
#define VEKTORIA_HOT
#endif

namespace vektoria {

// A binary floating-point format as far as rounding needs it.
struct BinaryFormat {
    int precision;        // significant bits
    int32_t minExponent;  // of the smallest normal value
    int32_t maxExponent;  // of the largest finite value
};

inline constexpr BinaryFormat kExtendedFormat{64, -16382, 16383};
inline constexpr BinaryFormat kDoubleFormat{53, -1022, 1023};

// A finite non-zero value sig × 2^(exponent − 63) with the top bit of `sig`
// set, or zero when `sig` is 0.
struct Normalized {
    uint64_t sig;
    int32_t exponent;
};

// Rounds (hi:lo) × 2^(exponent − 127), hi's top bit set, to the format,
// nearest, ties to even; `sticky` says that non-zero bits lie below lo.
// Below the format's normal range fewer bits are kept, as its subnormals
// have.  A result beyond the largest finite value faults.
constexpr Normalized RoundToFormat(wide::U128 m, bool sticky, int32_t exponent, BinaryFormat f) {
    constexpr uint64_t kTop = uint64_t{1} << 63;
    assert((m.hi & kTop) != 0);
    int64_t keep = f.precision;
    if (exponent < f.minExponent) keep -= int64_t{f.minExponent} - exponent;
    if (keep <= 0) {
        // At most half the smallest subnormal step: zero, or that step when
        // strictly above half (an exact half ties to the even zero).
        const bool aboveHalf = keep == 0 && (m.hi != kTop || m.lo != 0 || sticky);
        if (!aboveHalf) return {0, 0};
        return {kTop, f.minExponent - f.precision + 1};
    }
    const int k = static_cast<int>(keep);
    uint64_t kept = 0;
    bool roundBit = false;
    bool rest = false;
    if (k == 64) {
        kept = m.hi;
        roundBit = (m.lo >> 63) != 0;
        rest = (m.lo << 1) != 0 || sticky;
    } else {
        kept = m.hi >> (64 - k);
        const uint64_t dropped = m.hi << k;  // the bits of hi below the kept ones, top-aligned
        roundBit = (dropped >> 63) != 0;
        rest = (dropped << 1) != 0 || m.lo != 0 || sticky;
    }
    Normalized r{0, exponent};
    if (roundBit && (rest || (kept & 1) != 0)) {
        ++kept;
        // A carry out of the kept bits makes the next power of two.
        if (k == 64 ? kept == 0 : (kept >> k) != 0) {
            kept = uint64_t{1} << (k - 1);
            ++r.exponent;
        }
    }
    r.sig = kept << (64 - k);
    if (r.exponent > f.maxExponent) throw ArithFault(ArithKind::Overflow);
    return r;
}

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
        if (GetKind() == Kind::Finite && exponent_ >= kDoubleFormat.minExponent &&
            exponent_ < kDoubleFormat.maxExponent) {
            // The common case, a normal double: the 11 bits below its 53
            // decide the rounding, and a carry runs on into the exponent.
            uint64_t bits = (static_cast<uint64_t>(exponent_ + 1023) << 52) +
                            ((sig_ >> 11) - (uint64_t{1} << 52));
            const uint64_t below = sig_ & 0x7FF;
            bits += static_cast<uint64_t>(below > 0x400) |
                    (static_cast<uint64_t>(below == 0x400) & bits & 1);
            return std::bit_cast<double>(bits | (Negative() ? kDoubleSignBit : 0));
        }
        return StoreRare();
    }

    // The elimination's step, a × f + b with the product and the sum each
    // rounded to 64 bits and the sum stored: the bits of (a * f + b).Store(),
    // faults included, without building the intermediates.  Finite factors
    // and a finite addend are done here; the rest takes the operators.
    [[nodiscard]] VEKTORIA_HOT static constexpr double MulAddStore(Extended a, Extended f,
                                                                   double b) {
        const Extended addend(b);
        // Finite values and zeros, the common case, in one path each.
        if (((a.meta_ | f.meta_ | addend.meta_) & kNotFiniteOrZero) == 0) {
            if (BothFinite(a, f)) {
                const Extended product = MultiplyFinite(a, f);
                if (product.GetKind() == Kind::Finite) return AddToFinite(product, addend).Store();
            } else {
                // A zero product leaves the addend as it is; the sum of two
                // zeros is -0 only when both are.
                if (addend.GetKind() == Kind::Finite) return b;
                return (a.Negative() != f.Negative()) && addend.Negative() ? -0.0 : 0.0;
            }
        }
        return (a * f + addend).Store();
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

  private:
    static constexpr uint64_t kDoubleFractionMask = (uint64_t{1} << 52) - 1;
    static constexpr uint64_t kDoubleSignBit = uint64_t{1} << 63;
    static constexpr uint64_t kDoubleExponentMask = uint64_t{0x7FF} << 52;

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

    VEKTORIA_HOT static constexpr Extended Rounded(bool negative, wide::U128 m, bool sticky,
                                                   int32_t exponent) {
        if (exponent >= kExtendedFormat.minExponent && exponent < kExtendedFormat.maxExponent) {
            // The common case: all 64 bits kept, lo alone decides, and a
            // carry out of them cannot overflow.
            // By selects, not branches: the data decide them at random.
            constexpr uint64_t kHalf = uint64_t{1} << 63;
            const uint64_t up = static_cast<uint64_t>(m.lo > kHalf) |
                                (static_cast<uint64_t>(m.lo == kHalf) &
                                 (static_cast<uint64_t>(sticky) | (m.hi & 1)));
            const uint64_t sig = m.hi + up;
            const bool carry = sig < m.hi;  // all ones rounded up: the next power of two
            return {Kind::Finite, negative, exponent + static_cast<int32_t>(carry),
                    carry ? kHalf : sig};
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

    VEKTORIA_HOT static constexpr Extended MultiplyFinite(Extended a, Extended b) {
        const bool negative = a.Negative() != b.Negative();
        wide::U128 p = wide::Mul64(a.sig_, b.sig_);
        // The product of two significands has its top bit at 127 or 126:
        // one shift of 0 or 1, without a branch.
        const uint64_t shift = 1 - (p.hi >> 63);
        p = {(p.hi << shift) | ((p.lo >> 63) & shift), p.lo << shift};
        return Rounded(negative, p, false,
                       a.exponent_ + b.exponent_ + 1 - static_cast<int32_t>(shift));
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

    VEKTORIA_HOT static constexpr Extended AddFinite(Extended a, Extended b) {
        if (b.exponent_ > a.exponent_ || (b.exponent_ == a.exponent_ && b.sig_ > a.sig_)) {
            const Extended t = a;
            a = b;
            b = t;
        }
        const int64_t distance = int64_t{a.exponent_} - b.exponent_;
        if (a.Negative() == b.Negative()) return AddMagnitudes(a, b, distance);
        if (distance >= 2) return SubtractFar(a, b, distance);
        return SubtractClose(a, b, distance);
    }

    // a + b for a finite a and a finite or zero b, in one path whatever
    // the signs and sizes: the larger magnitude is chosen by selects, the
    // smaller shifted under it with one bit of headroom (what falls off
    // jammed into the lowest bit), added or subtracted in 128 bits, and the
    // sum normalised by counting its leading zeros.  The jammed bit lies far
    // below the rounding position, so the rounding is that of the exact sum.
    VEKTORIA_HOT static constexpr Extended AddToFinite(Extended a, Extended b) {
        const bool bZero = b.GetKind() == Kind::Zero;
        const uint64_t bSig = bZero ? 0 : b.sig_;
        const int32_t bExponent = bZero ? a.exponent_ - 256 : b.exponent_;
        const bool swap = (static_cast<unsigned>(bExponent > a.exponent_) |
                           (static_cast<unsigned>(bExponent == a.exponent_) &
                            static_cast<unsigned>(bSig > a.sig_))) != 0;
        const uint64_t bigSig = swap ? bSig : a.sig_;
        const uint64_t smallSig = swap ? a.sig_ : bSig;
        const int32_t bigExponent = swap ? bExponent : a.exponent_;
        const int32_t smallExponent = swap ? a.exponent_ : bExponent;
        const bool negative = swap ? b.Negative() : a.Negative();
        const uint64_t subtract = a.Negative() != b.Negative() ? 1 : 0;
        const int64_t distance = std::min<int64_t>(int64_t{bigExponent} - smallExponent + 1, 128);
        const wide::U128 small = ShiftSignificandRightJam(smallSig, distance);
        // Two's complement of the smaller where the signs differ.
        const uint64_t mask = 0 - subtract;
        const uint64_t lo = (small.lo ^ mask) + subtract;
        const uint64_t hi = (small.hi ^ mask) + static_cast<uint64_t>(lo < subtract);
        const uint64_t bigLo = bigSig << 63;
        const uint64_t sumLo = bigLo + lo;
        wide::U128 m{(bigSig >> 1) + hi + static_cast<uint64_t>(sumLo < bigLo), sumLo};
        if ((m.hi | m.lo) == 0) return Zero(false);  // exact cancellation
        const int lz = m.hi != 0 ? std::countl_zero(m.hi) : 64 + std::countl_zero(m.lo);
        if (lz >= 64) {
            m = {m.lo << (lz - 64), 0};
        } else {
            m = {(m.hi << lz) | ((m.lo >> 1) >> (63 - lz)), m.lo << lz};
        }
        return Rounded(negative, m, false, bigExponent + 1 - lz);
    }

    // A significand shifted right by 1 to 128 places into 128 bits, what
    // falls off jammed into the lowest bit.
    VEKTORIA_HOT static constexpr wide::U128 ShiftSignificandRightJam(uint64_t sig,
                                                                      int64_t distance) {
        if (distance < 64) return {sig >> distance, sig << (64 - distance)};
        if (distance >= 128) return {0, static_cast<uint64_t>(sig != 0)};
        const int t = static_cast<int>(distance - 64);
        const bool lost = t != 0 && (sig << (64 - t)) != 0;
        return {0, (t == 0 ? sig : sig >> t) | static_cast<uint64_t>(lost)};
    }

    // |a| + |b| with |a| >= |b|: b's significand shifted right to a's
    // exponent in 128 bits, what falls off jammed into the lowest bit.
    VEKTORIA_HOT static constexpr Extended AddMagnitudes(Extended a, Extended b, int64_t distance) {
        const wide::U128 bs = wide::ShiftRightJam128({b.sig_, 0}, distance);
        wide::U128 m{a.sig_ + bs.hi, bs.lo};
        bool sticky = false;
        int32_t exponent = a.exponent_;
        if (m.hi < a.sig_) {  // carry out: one bit more
            sticky = (m.lo & 1) != 0;
            m.lo = (m.lo >> 1) | (m.hi << 63);
            m.hi = (m.hi >> 1) | (uint64_t{1} << 63);
            ++exponent;
        }
        return Rounded(a.Negative(), m, sticky, exponent);
    }

    // |a| − |b| with b at least two binades below a: the difference is
    // above 2^126 of the 128 bits, so at most one bit of normalisation; a
    // jammed bit of b borrows like any other.
    VEKTORIA_HOT static constexpr Extended SubtractFar(Extended a, Extended b, int64_t distance) {
        const wide::U128 bs = wide::ShiftRightJam128({b.sig_, 0}, distance);
        wide::U128 m{a.sig_ - bs.hi - (bs.lo != 0 ? 1 : 0), 0 - bs.lo};
        int32_t exponent = a.exponent_;
        if ((m.hi >> 63) == 0) {
            m = {(m.hi << 1) | (m.lo >> 63), m.lo << 1};
            --exponent;
        }
        return Rounded(a.Negative(), m, false, exponent);
    }

    // |a| − |b| with b in a's binade or the one below: exact in 128 bits,
    // and it may cancel down to any length.
    VEKTORIA_HOT static constexpr Extended SubtractClose(Extended a, Extended b, int64_t distance) {
        const wide::U128 bs =
            distance == 0 ? wide::U128{b.sig_, 0} : wide::U128{b.sig_ >> 1, b.sig_ << 63};
        wide::U128 m{a.sig_ - bs.hi - (bs.lo != 0 ? 1 : 0), 0 - bs.lo};
        if (m.hi == 0 && m.lo == 0) return Zero(false);  // exact cancellation
        int32_t exponent = a.exponent_;
        if (m.hi == 0) {
            m = {m.lo, 0};
            exponent -= 64;
        }
        const int lz = std::countl_zero(m.hi);
        if (lz > 0) {
            m = {(m.hi << lz) | (m.lo >> (64 - lz)), m.lo << lz};
            exponent -= lz;
        }
        return Rounded(a.Negative(), m, false, exponent);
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
    // The kinds other than Finite and Zero.
    static constexpr uint32_t kNotFiniteOrZero = 0xFE;
    uint64_t sig_;
    int32_t exponent_;
    uint32_t meta_;
};

}  // namespace vektoria
