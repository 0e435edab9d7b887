// Unsigned 128-bit pieces built from 64-bit halves, in standard C++ only,
// so that the arithmetic above them gives the same bits on every target.
#pragma once

#include <cassert>
#include <cstdint>
#include <type_traits>

namespace vektoria::wide {

struct U128 {
    uint64_t hi;
    uint64_t lo;
};

// The full product of two 64-bit numbers, from 32-bit halves.
constexpr U128 Mul64Portable(uint64_t a, uint64_t b) {
    constexpr uint64_t kLow32 = 0xFFFF'FFFFu;
    const uint64_t aLo = a & kLow32, aHi = a >> 32;
    const uint64_t bLo = b & kLow32, bHi = b >> 32;
    const uint64_t ll = aLo * bLo;
    const uint64_t lh = aLo * bHi;
    const uint64_t hl = aHi * bLo;
    const uint64_t hh = aHi * bHi;
    const uint64_t mid = (ll >> 32) + (lh & kLow32) + (hl & kLow32);
    return {hh + (lh >> 32) + (hl >> 32) + (mid >> 32), (mid << 32) | (ll & kLow32)};
}

// The full product through the compiler's 128-bit integer where it has one
// (one instruction on 64-bit processors); the same bits either way.
constexpr U128 Mul64(uint64_t a, uint64_t b) {
#if defined(__SIZEOF_INT128__) && !defined(VEKTORIA_PORTABLE_WIDE)
    __extension__ using Wide = unsigned __int128;
    const Wide p = static_cast<Wide>(a) * b;
    return {static_cast<uint64_t>(p >> 64), static_cast<uint64_t>(p)};
#else
    return Mul64Portable(a, b);
#endif
}

// (hi:lo) / d for a divisor with its top bit set and hi < d, so that the
// quotient fits 64 bits; `rem` receives the remainder.  Long division in two
// 32-bit digits, each estimated from the divisor's top half and corrected at
// most twice.
constexpr uint64_t Div128By64Portable(uint64_t hi, uint64_t lo, uint64_t d, uint64_t& rem) {
    assert((d >> 63) != 0 && hi < d);
    constexpr uint64_t kBase = uint64_t{1} << 32;
    const uint64_t dHi = d >> 32, dLo = d & (kBase - 1);
    const uint64_t lo1 = lo >> 32, lo0 = lo & (kBase - 1);

    uint64_t q1 = hi / dHi;
    uint64_t rhat = hi - q1 * dHi;
    while (q1 >= kBase || q1 * dLo > ((rhat << 32) | lo1)) {
        --q1;
        rhat += dHi;
        if (rhat >= kBase) break;
    }
    // Wraps modulo 2^64; the true partial remainder is below d.
    const uint64_t mid = (hi << 32) + lo1 - q1 * d;

    uint64_t q0 = mid / dHi;
    rhat = mid - q0 * dHi;
    while (q0 >= kBase || q0 * dLo > ((rhat << 32) | lo0)) {
        --q0;
        rhat += dHi;
        if (rhat >= kBase) break;
    }
    rem = (mid << 32) + lo0 - q0 * d;
    return (q1 << 32) | q0;
}

// The same division by the processor's own 128-by-64 division where it has
// one (x86-64); integer division is exact, so the bits are the same.
constexpr uint64_t Div128By64(uint64_t hi, uint64_t lo, uint64_t d, uint64_t& rem) {
#if defined(__x86_64__) && defined(__GNUC__) && !defined(VEKTORIA_PORTABLE_WIDE)
    if (!std::is_constant_evaluated()) {
        assert((d >> 63) != 0 && hi < d);  // the quotient fits: no trap
        uint64_t q = 0;
        __asm__("divq %[d]" : "=a"(q), "=d"(rem) : [d] "rm"(d), "a"(lo), "d"(hi));
        return q;
    }
#endif
    return Div128By64Portable(hi, lo, d, rem);
}

}  // namespace vektoria::wide
