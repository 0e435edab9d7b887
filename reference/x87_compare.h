// Holding Extended against the x87 reference, operation by operation: the
// same result bits, or the same fault.  Shared by the differential test and
// the fuzz target, on x86 only.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "fparith/arith_fault.h"
#include "fparith/extended.h"
#include "reference/x87_reference.h"

namespace vektoria::x87 {

// An 80-bit value from its bit pattern, made canonical: the integer bit
// follows the exponent (unnormals and pseudo-denormals do not arise from
// arithmetic), and an all-ones exponent is an infinity.
inline X87Extended FromPattern(uint64_t sig, uint16_t signExp) {
    if ((signExp & 0x7FFF) == 0)
        sig &= ~(uint64_t{1} << 63);
    else
        sig |= uint64_t{1} << 63;
    if ((signExp & 0x7FFF) == 0x7FFF) sig = uint64_t{1} << 63;
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &sig, sizeof sig);
    bytes[8] = static_cast<unsigned char>(signExp & 0xFF);
    bytes[9] = static_cast<unsigned char>(signExp >> 8);
    long double v = 0;
    std::memcpy(&v, bytes, sizeof v);
    return X87Extended::FromLong(v);
}

enum class Op { Add, Subtract, Multiply, Divide };

// The outcome of one operation: its value, or the fault that it raised.
template <class T>
struct Outcome {
    std::optional<T> value;
    std::optional<ArithKind> fault;
};

template <class T>
Outcome<T> Apply(Op op, T a, T b) {
    try {
        switch (op) {
            case Op::Add:
                return {a + b, {}};
            case Op::Subtract:
                return {a - b, {}};
            case Op::Multiply:
                return {a * b, {}};
            case Op::Divide:
                return {a / b, {}};
        }
    } catch (const ArithFault& f) {
        return {{}, f.Kind()};
    }
    return {};
}

inline bool SameValue(const Extended& x, const Extended& y) {
    return x.GetKind() == y.GetKind() &&
           (x.GetKind() == Extended::Kind::NaN ||
            (x.Negative() == y.Negative() && x.Exponent() == y.Exponent() &&
             x.Significand() == y.Significand()));
}

template <class T>
Outcome<double> StoreOf(const T& v) {
    try {
        return {v.Store(), {}};
    } catch (const ArithFault& f) {
        return {{}, f.Kind()};
    }
}

inline std::string Describe(const Extended& v) {
    using Kind = Extended::Kind;
    switch (v.GetKind()) {
        case Kind::Zero:
            return v.Negative() ? "-0" : "+0";
        case Kind::Infinite:
            return v.Negative() ? "-inf" : "+inf";
        case Kind::NaN:
            return "nan";
        case Kind::Finite:
            break;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%c0x%016llx*2^(%d-63)", v.Negative() ? '-' : '+',
                  static_cast<unsigned long long>(v.Significand()), v.Exponent());
    return buf;
}

// Empty when the two arithmetics agree on `a op b` and on storing the
// result; otherwise what differs.
inline std::string Disagreement(Op op, X87Extended a, X87Extended b) {
    const Outcome<X87Extended> hw = Apply(op, a, b);
    const Outcome<Extended> sw = Apply(op, a.ToPortable(), b.ToPortable());
    const std::string operands = Describe(a.ToPortable()) + " op" +
                                 std::to_string(static_cast<int>(op)) + " " +
                                 Describe(b.ToPortable());
    if (hw.fault != sw.fault) return operands + ": the faults differ";
    if (hw.fault) return {};
    const Extended expected = hw.value->ToPortable();
    if (!SameValue(expected, *sw.value))
        return operands + ": x87 " + Describe(expected) + ", portable " + Describe(*sw.value);
    const Outcome<double> hwStore = StoreOf(*hw.value);
    const Outcome<double> swStore = StoreOf(*sw.value);
    if (hwStore.fault != swStore.fault) return operands + ": the faults on store differ";
    if (hwStore.value &&
        std::bit_cast<uint64_t>(*hwStore.value) != std::bit_cast<uint64_t>(*swStore.value) &&
        !(*hwStore.value != *hwStore.value && *swStore.value != *swStore.value))
        return operands + ": the stored doubles differ";
    return {};
}

}  // namespace vektoria::x87
