// The recorded operations of the arithmetic: operands, operation, and what
// the x87 unit made of them (result or fault, and the stored double or its
// fault), one record of fixed size, little-endian, so that every processor
// reads the same file and checks the portable arithmetic against it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "fparith/arith_fault.h"
#include "fparith/extended.h"

namespace vektoria::vectors {

enum class Op : uint8_t { Add, Subtract, Multiply, Divide };

struct Operand {
    bool negative = false;
    int32_t exponent = 0;
    uint64_t sig = 0;  // top bit set: every operand is finite
};

struct Record {
    Op op = Op::Add;
    Operand a;
    Operand b;
    std::optional<ArithKind> fault;              // of the operation
    Extended::Kind kind = Extended::Kind::Zero;  // of the result, without a fault
    bool negative = false;
    int32_t exponent = 0;
    uint64_t sig = 0;
    std::optional<ArithKind> storeFault;  // of storing the result as a double
    uint64_t stored = 0;                  // its bits, without a fault
};

inline constexpr size_t kRecordSize = 51;

namespace detail {
inline void Put(unsigned char*& p, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) *p++ = static_cast<unsigned char>(v >> (8 * i));
}
inline uint64_t Get(const unsigned char*& p, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t{*p++} << (8 * i);
    return v;
}
inline uint8_t FaultCode(const std::optional<ArithKind>& f) {
    return f ? static_cast<uint8_t>(static_cast<int>(*f) + 1) : 0;
}
inline std::optional<ArithKind> FaultOf(uint64_t code) {
    if (code == 0) return std::nullopt;
    return static_cast<ArithKind>(code - 1);
}
inline void PutOperand(unsigned char*& p, const Operand& o) {
    Put(p, o.negative ? 1 : 0, 1);
    Put(p, static_cast<uint32_t>(o.exponent), 4);
    Put(p, o.sig, 8);
}
inline Operand GetOperand(const unsigned char*& p) {
    Operand o;
    o.negative = Get(p, 1) != 0;
    o.exponent = static_cast<int32_t>(static_cast<uint32_t>(Get(p, 4)));
    o.sig = Get(p, 8);
    return o;
}
}  // namespace detail

inline void Encode(const Record& r, unsigned char* out) {
    using namespace detail;
    unsigned char* p = out;
    Put(p, static_cast<uint8_t>(r.op), 1);
    PutOperand(p, r.a);
    PutOperand(p, r.b);
    Put(p, FaultCode(r.fault), 1);
    Put(p, static_cast<uint8_t>(r.kind), 1);
    Put(p, r.negative ? 1 : 0, 1);
    Put(p, static_cast<uint32_t>(r.exponent), 4);
    Put(p, r.sig, 8);
    Put(p, FaultCode(r.storeFault), 1);
    Put(p, r.stored, 8);
}

inline Record Decode(const unsigned char* in) {
    using namespace detail;
    const unsigned char* p = in;
    Record r;
    r.op = static_cast<Op>(Get(p, 1));
    r.a = GetOperand(p);
    r.b = GetOperand(p);
    r.fault = FaultOf(Get(p, 1));
    r.kind = static_cast<Extended::Kind>(Get(p, 1));
    r.negative = Get(p, 1) != 0;
    r.exponent = static_cast<int32_t>(static_cast<uint32_t>(Get(p, 4)));
    r.sig = Get(p, 8);
    r.storeFault = FaultOf(Get(p, 1));
    r.stored = Get(p, 8);
    return r;
}

inline Extended ToExtended(const Operand& o) {
    return Extended::FromParts(Extended::Kind::Finite, o.negative, o.exponent, o.sig);
}

// Every record of the grid below, in order.
inline constexpr Op kOps[] = {Op::Add, Op::Subtract, Op::Multiply, Op::Divide};

// The structured grid of operands, in the manner of the classic test
// generators: exponent distances around the alignment edges, significands
// with single bits at the word edges, all four signs, at exponents in the
// middle, near underflow (products become subnormal) and near overflow.
template <class Visit>
void ForEachOperandPair(Visit visit) {
    constexpr uint64_t kTop = uint64_t{1} << 63;
    const uint64_t sigs[] = {kTop,
                             kTop | 1,
                             ~uint64_t{0},
                             kTop | (uint64_t{1} << 31),
                             kTop | (uint64_t{1} << 32),
                             kTop | (uint64_t{1} << 62),
                             0xAAAAAAAAAAAAAAAAULL};
    const int32_t distances[] = {0,   1,   -1,   63,  -63,  64,  -64, 65,
                                 -65, 127, -127, 128, -128, 300, -300};
    const int32_t bases[] = {0, -8200, -16300, 16300};
    constexpr int32_t kMinNormal = -16382;
    constexpr int32_t kMaxNormal = 16383;
    for (int32_t base : bases)
        for (int32_t d : distances)
            if (base - d >= kMinNormal && base - d <= kMaxNormal)
                for (uint64_t sa : sigs)
                    for (uint64_t sb : sigs)
                        for (int signs = 0; signs < 4; ++signs)
                            visit(Operand{(signs & 1) != 0, base, sa},
                                  Operand{(signs & 2) != 0, base - d, sb});
}

}  // namespace vektoria::vectors
