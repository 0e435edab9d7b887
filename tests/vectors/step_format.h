// The solver's two steps and whole solves as the x87 unit does them,
// recorded once on x86 so that every processor checks the portable steps
// against them: a × f + b stored, and a / b stored, on doubles; and random
// full-precision systems solved to the end.  Operands come from a generator
// of our own that uses integer operations only, so every processor makes
// the same ones.
#pragma once

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "fparith/arith_fault.h"
#include "fparith/extended.h"
#include "fparith/extended_step.h"
#include "solver/equation_store.h"
#include "solver/solver.h"
#include "tests/support/quiet_view.h"
#include "tests/vectors/vector_format.h"

namespace vektoria::vectors {

// SplitMix64: the same numbers on every processor.
class Numbers {
  public:
    explicit Numbers(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    uint64_t Below(uint64_t n) { return Next() % n; }
    // A double with all 53 bits random, |value| in [2^exponent, 2^(exponent+1)).
    double FullPrecision(int exponent, bool negative) {
        const uint64_t fraction = Next() & ((uint64_t{1} << 52) - 1);
        const auto biased = static_cast<uint64_t>(exponent + 1023);
        return std::bit_cast<double>((negative ? uint64_t{1} << 63 : 0) | (biased << 52) |
                                     fraction);
    }
    double FullPrecisionNear(int exponent, int spread) {
        const int e =
            exponent - spread + static_cast<int>(Below(2 * static_cast<uint64_t>(spread) + 1));
        return FullPrecision(e, (Next() & 1) != 0);
    }

  private:
    uint64_t state_;
};

enum class Step : uint8_t { MulAddStore, DivideStore };

// What a step gives: the stored double's bits, or its fault (bits 0).
struct StepOutcome {
    std::optional<ArithKind> fault;
    uint64_t result = 0;
    bool operator==(const StepOutcome&) const = default;
};

// A step done by `Arith` (the portable arithmetic or the x87 reference).
template <class Arith>
StepOutcome RunStep(Step step, double a, double f, double b) {
    try {
        const double v =
            step == Step::MulAddStore ? Arith::MulAddStore(a, f, b) : Arith::DivideStore(a, f);
        return {std::nullopt, std::bit_cast<uint64_t>(v)};
    } catch (const ArithFault& fault) {
        return {fault.Kind(), 0};
    }
}

struct StepRecord {
    Step step = Step::MulAddStore;
    double a = 0, f = 0, b = 0;  // b unused by the division
    StepOutcome outcome;
};

inline constexpr size_t kStepRecordSize = 1 + 8 + 8 + 8 + 1 + 8;

inline void EncodeStep(const StepRecord& r, unsigned char* out) {
    using namespace detail;
    unsigned char* p = out;
    Put(p, static_cast<uint8_t>(r.step), 1);
    for (double v : {r.a, r.f, r.b}) Put(p, std::bit_cast<uint64_t>(v), 8);
    Put(p, FaultCode(r.outcome.fault), 1);
    Put(p, r.outcome.result, 8);
}

inline StepRecord DecodeStep(const unsigned char* in) {
    using namespace detail;
    const unsigned char* p = in;
    StepRecord r;
    r.step = static_cast<Step>(Get(p, 1));
    r.a = std::bit_cast<double>(Get(p, 8));
    r.f = std::bit_cast<double>(Get(p, 8));
    r.b = std::bit_cast<double>(Get(p, 8));
    r.outcome.fault = FaultOf(Get(p, 1));
    r.outcome.result = Get(p, 8);
    return r;
}

// The doubles where rounding, zeros, subnormals and faults meet.
inline constexpr double kEdgeDoubles[] = {0.0,
                                          -0.0,
                                          1.0,
                                          -1.0,
                                          1.5,
                                          -3.0,
                                          0.1,
                                          1.0 + DBL_EPSILON,
                                          1.0 - DBL_EPSILON / 2,
                                          DBL_MIN,
                                          -DBL_MIN,
                                          DBL_TRUE_MIN,
                                          DBL_MIN - DBL_TRUE_MIN,
                                          DBL_MAX,
                                          -DBL_MAX,
                                          1e300,
                                          -1e-300,
                                          std::numeric_limits<double>::infinity(),
                                          -std::numeric_limits<double>::infinity()};

// Every step operand set, in order.  `boundary` tells whether a division's
// 64-bit quotient lies within two 64-bit units of a double's rounding
// boundary; the generator keeps a share of such quotients, which random
// operands hit only about once in 500.
template <class Visit, class NearBoundary>
void ForEachStep(Visit visit, NearBoundary boundary) {
    for (double a : kEdgeDoubles)
        for (double f : kEdgeDoubles) {
            for (double b : kEdgeDoubles) visit(Step::MulAddStore, a, f, b);
            visit(Step::DivideStore, a, f, 0.0);
        }
    Numbers n(20261212);
    for (int i = 0; i < 16000; ++i) {
        const double a = n.FullPrecisionNear(0, 8);
        const double f = n.FullPrecisionNear(0, 8);
        double b = 0;
        switch (i % 4) {
            case 0:  // the product and b anywhere from equal to far apart
                b = n.FullPrecisionNear(static_cast<int>(n.Below(140)) - 70, 2);
                break;
            case 1: {  // b cancels the product to a few places
                const double p = a * f;
                b = std::nextafter(-p, n.Below(2) ? 1e300 : -1e300);
                if (n.Below(2)) b = std::nextafter(b, 0.0);
                break;
            }
            case 2:  // within a binade of the product: the close paths
                b = n.FullPrecisionNear(0, 1) * (a * f < 0 ? 1 : -1);
                break;
            default:  // the typical step: b much like the product
                b = n.FullPrecisionNear(0, 3);
                break;
        }
        visit(Step::MulAddStore, a, f, b);
    }
    for (int i = 0; i < 6000; ++i) {
        const double a = n.FullPrecisionNear(0, 30);
        const double b = n.FullPrecisionNear(0, 30);
        visit(Step::DivideStore, a, b, 0.0);
    }
    // Quotients just below a power of two, under any rounding mode.
    for (int i = 0; i < 1000; ++i) {
        const double b = n.FullPrecisionNear(0, 4);
        const double a = std::nextafter(i % 2 ? b : 2 * b, 0.0);
        visit(Step::DivideStore, a, b, 0.0);
    }
    for (int kept = 0; kept < 3000;) {
        const double a = n.FullPrecisionNear(0, 4);
        const double b = n.FullPrecisionNear(0, 4);
        if (!boundary(a, b)) continue;
        visit(Step::DivideStore, a, b, 0.0);
        ++kept;
    }
}

// The random systems of the recorded solves: n × n, n from 1 to 10, of
// full-precision values; most diagonally dominant as typed systems are,
// some not (large growth, tiny pivots), some with zeros, some scaled far
// out so that results overflow or underflow.
inline EquationStore RandomSystem(uint64_t index) {
    Numbers n(index * 7919 + 1);
    EquationStore s{};
    const int size = 1 + static_cast<int>(index % 10);
    const uint64_t shape = (index / 10) % 4;
    const int scale = shape == 3 ? static_cast<int>(n.Below(2000)) - 1000 : 0;
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            double v = n.FullPrecisionNear(2, 2);
            if (shape == 0 && r == c) v += 120.0;
            if (shape == 2 && n.Below(5) == 0) v = 0.0;
            s.Factors[r][c] = std::ldexp(v, scale);
        }
        s.Constants[r] = n.FullPrecisionNear(2, 3);
    }
    s.LastRow = s.LastCol = size - 1;
    return s;
}

inline constexpr uint64_t kRecordedSolves = 3000;

// A recorded solve: the fault, every result, and a digest of the whole
// store afterwards (the eliminated coefficients included).
struct SolveRecord {
    std::optional<ArithKind> fault;
    uint64_t results[StoreCapacity] = {};
    uint64_t digest = 0;
};

inline constexpr size_t kSolveRecordSize = 1 + 8 * StoreCapacity + 8;

// FNV-1a over the bit patterns, byte by byte from the lowest.
inline uint64_t StoreDigest(const EquationStore& s) {
    uint64_t h = 0xCBF29CE484222325u;
    const auto mix = [&h](uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 0x100000001B3u;
        }
    };
    for (const auto& row : s.Factors)
        for (double v : row) mix(std::bit_cast<uint64_t>(v));
    for (double v : s.Constants) mix(std::bit_cast<uint64_t>(v));
    for (double v : s.Results) mix(std::bit_cast<uint64_t>(v));
    mix(static_cast<uint32_t>(s.LastRow));
    mix(static_cast<uint32_t>(s.LastCol));
    return h;
}

inline SolveRecord RecordOf(const EquationStore& s, std::optional<ArithKind> fault) {
    SolveRecord r;
    r.fault = fault;
    for (int i = 0; i < StoreCapacity; ++i) r.results[i] = std::bit_cast<uint64_t>(s.Results[i]);
    r.digest = StoreDigest(s);
    return r;
}

// The recorded solve of system `index`, by `solve` (a solver function).
template <class Solve>
SolveRecord SolveRecorded(uint64_t index, Solve solve) {
    EquationStore s = RandomSystem(index);
    QuietView view;
    std::optional<ArithKind> fault;
    try {
        solve(s, view);
    } catch (const ArithFault& f) {
        fault = f.Kind();
    }
    return RecordOf(s, fault);
}

inline void EncodeSolve(const SolveRecord& r, unsigned char* out) {
    using namespace detail;
    unsigned char* p = out;
    Put(p, FaultCode(r.fault), 1);
    for (uint64_t v : r.results) Put(p, v, 8);
    Put(p, r.digest, 8);
}

inline SolveRecord DecodeSolve(const unsigned char* in) {
    using namespace detail;
    const unsigned char* p = in;
    SolveRecord r;
    r.fault = FaultOf(Get(p, 1));
    for (uint64_t& v : r.results) v = Get(p, 8);
    r.digest = Get(p, 8);
    return r;
}

}  // namespace vektoria::vectors
