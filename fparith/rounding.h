// The primitives of the 64-bit arithmetic: rounding a wide significand
// to a binary format, and packing a double.  Each is a pure function of
// integers, the same on every target and compiler.  Preconditions, where a
// function has any, are asserted.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>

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

// The fields of a double's bits.
inline constexpr uint64_t kDoubleFractionMask = (uint64_t{1} << 52) - 1;
inline constexpr uint64_t kDoubleSignBit = uint64_t{1} << 63;
inline constexpr uint64_t kDoubleExponentMask = uint64_t{0x7FF} << 52;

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

// Whether (hi:lo) rounds up to 64 bits, nearest, ties to even: lo
// carries out of lo + 2^63 − 1 exactly when it is above half, and of
// lo + 2^63 when it is half and hi is odd.
VEKTORIA_HOT constexpr uint64_t RoundsUp(uint64_t hi, uint64_t lo) {
    const uint64_t bias = (kDoubleSignBit - 1) + (hi & 1);
    return static_cast<uint64_t>(lo + bias < lo);
}

// Whether a value of this exponent stores as a normal double whatever
// its rounding: below the top binade, where a carry could overflow.
constexpr bool PacksNormal(int32_t exponent) {
    return exponent >= kDoubleFormat.minExponent && exponent < kDoubleFormat.maxExponent;
}

// (hi:lo) × 2^(exponent − 127), hi's top bit set, rounded first to 64
// bits and then to a double in the normal range (PacksNormal): each
// carry runs on through the bits into the exponent.
VEKTORIA_HOT constexpr double PackNormal(uint64_t sign, int32_t exponent, wide::U128 m) {
    uint64_t bits = (static_cast<uint64_t>(exponent + 1022) << 52) + (m.hi >> 11);
    const uint64_t below = (m.hi & 0x7FF) + RoundsUp(m.hi, m.lo);  // up to 0x800
    bits += below >> 11;
    bits += ((below & 0x7FF) + 0x3FF + (bits & 1)) >> 11;
    return std::bit_cast<double>(bits | sign);
}

namespace wide {

// x shifted right by `s` (0 or more, any size), with every bit shifted out
// "jammed" into the lowest bit of the result: the result is odd exactly
// when x was odd there or anything non-zero fell off.  So a value that was
// cut short still tells that it lies above what remains, which is all that
// rounding to 64 bits needs of the bits below them.
constexpr U128 ShiftRightJam128(U128 x, int64_t s) {
    assert(s >= 0);
    if (s == 0) return x;
    if (s >= 128) return {0, (x.hi | x.lo) != 0 ? uint64_t{1} : uint64_t{0}};
    if (s >= 64) {
        const int t = static_cast<int>(s - 64);
        const bool lost = x.lo != 0 || (t > 0 && (x.hi << (64 - t)) != 0);
        return {0, (x.hi >> t) | (lost ? 1 : 0)};
    }
    const int t = static_cast<int>(s);
    const bool lost = (x.lo << (64 - t)) != 0;
    return {x.hi >> t, (x.lo >> t) | (x.hi << (64 - t)) | (lost ? 1 : 0)};
}

}  // namespace wide

}  // namespace vektoria
