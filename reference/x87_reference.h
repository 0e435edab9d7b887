// The x87 unit's own 80-bit arithmetic, as a reference for tests, fuzzing
// and benchmarks on x86 only: the program itself never uses it.  The same
// interface and fault rules as Extended, with the hardware doing the
// rounding; an intermediate that the hardware rounds to infinity is the
// overflow fault, as under the program's floating-point control word.
#pragma once

#if !(defined(__x86_64__) || defined(__i386__))
#error "the x87 reference exists on x86 only"
#endif

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "fparith/arith_fault.h"
#include "fparith/extended.h"

namespace vektoria {

static_assert(std::numeric_limits<long double>::digits == 64, "x87 long double expected");

class X87Extended {
  public:
    X87Extended() : v_(0.0L) {}
    X87Extended(double v) : v_(v) {}  // NOLINT: implicit like Extended
    static X87Extended FromLong(long double v) {
        X87Extended x(0.0);
        x.v_ = v;
        return x;
    }
    long double Value() const { return v_; }

    friend X87Extended operator-(X87Extended a) { return FromLong(-a.v_); }

    friend X87Extended operator*(X87Extended a, X87Extended b) {
        if ((a.IsZero() && std::isinf(b.v_)) || (std::isinf(a.v_) && b.IsZero()))
            throw ArithFault(ArithKind::InvalidOperation);
        return Checked(a.v_ * b.v_, a, b);
    }

    friend X87Extended operator+(X87Extended a, X87Extended b) {
        if (std::isinf(a.v_) && std::isinf(b.v_) && std::signbit(a.v_) != std::signbit(b.v_))
            throw ArithFault(ArithKind::InvalidOperation);
        return Checked(a.v_ + b.v_, a, b);
    }

    friend X87Extended operator-(X87Extended a, X87Extended b) { return a + (-b); }

    friend X87Extended operator/(X87Extended a, X87Extended b) {
        if (b.IsZero()) {
            if (a.IsZero()) throw ArithFault(ArithKind::InvalidOperation);
            if (!std::isinf(a.v_)) throw ArithFault(ArithKind::DivisionByZero);
        }
        if (std::isinf(a.v_) && std::isinf(b.v_)) throw ArithFault(ArithKind::InvalidOperation);
        return Checked(a.v_ / b.v_, a, b);
    }

    // The solver's steps, plainly composed; an operand needs no preparing
    // here.
    using Operand = double;
    static double Prepare(double v) { return v; }
    static double MulAddStore(double a, double f, double b) {
        return (X87Extended(a) * f + b).Store();
    }
    static double DivideStore(double a, double b) { return (X87Extended(a) / b).Store(); }
    static double BackSubstituteStore(double constant, double sum, double pivot) {
        return ((X87Extended(constant) - sum) / pivot).Store();
    }

    double Store() const {
        const double d = static_cast<double>(v_);
        if (std::isinf(d) && !std::isinf(v_)) throw ArithFault(ArithKind::Overflow);
        return d;
    }

    // The same value in the portable type, decoded from the 80-bit pattern.
    Extended ToPortable() const {
        unsigned char bytes[10];
        std::memcpy(bytes, &v_, sizeof bytes);
        uint64_t sig = 0;
        std::memcpy(&sig, bytes, sizeof sig);
        const unsigned signExp = bytes[8] | (unsigned{bytes[9]} << 8);
        const bool negative = (signExp >> 15) != 0;
        const int32_t biased = static_cast<int32_t>(signExp & 0x7FFF);
        using Kind = Extended::Kind;
        if (std::isnan(v_)) return Extended::FromParts(Kind::NaN, false, 0, 0);
        if (std::isinf(v_)) return Extended::FromParts(Kind::Infinite, negative, 0, 0);
        if (sig == 0) return Extended::FromParts(Kind::Zero, negative, 0, 0);
        // Subnormals (biased exponent 0) share the exponent of the smallest normal.
        const int32_t exponent = (biased == 0 ? 1 : biased) - 16383;
        const int lz = std::countl_zero(sig);
        return Extended::FromParts(Kind::Finite, negative, exponent - lz, sig << lz);
    }

    // The value of a portable one; every value of the 80-bit format is exact.
    static X87Extended FromPortable(const Extended& e) {
        using Kind = Extended::Kind;
        switch (e.GetKind()) {
            case Kind::Zero:
                return FromLong(e.Negative() ? -0.0L : 0.0L);
            case Kind::Infinite:
                return FromLong(e.Negative() ? -std::numeric_limits<long double>::infinity()
                                             : std::numeric_limits<long double>::infinity());
            case Kind::NaN:
                return FromLong(std::numeric_limits<long double>::quiet_NaN());
            case Kind::Finite:
                break;
        }
        const long double m = std::ldexp(static_cast<long double>(e.Significand()), -63);
        const long double v = std::ldexp(m, e.Exponent());
        return FromLong(e.Negative() ? -v : v);
    }

  private:
    static X87Extended Checked(long double result, X87Extended a, X87Extended b) {
        if (std::isinf(result) && !std::isinf(a.v_) && !std::isinf(b.v_))
            throw ArithFault(ArithKind::Overflow);
        return FromLong(result);
    }
    bool IsZero() const { return v_ == 0.0L; }
    long double v_;
};

}  // namespace vektoria
