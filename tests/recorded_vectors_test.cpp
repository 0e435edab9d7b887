// The portable arithmetic against the x87 unit's own results, recorded once
// into a fixture: the same operands, the same operations, bit for bit, on
// every processor the core tests run on (x86-64, and ARM under qemu).
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/vectors/vector_format.h"

namespace vektoria::vectors {
namespace {

std::vector<unsigned char> FixtureBytes() {
    std::ifstream in(VEKTORIA_FIXTURES "/x87_vectors.bin", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Extended Apply(Op op, Extended a, Extended b) {
    switch (op) {
        case Op::Add:
            return a + b;
        case Op::Subtract:
            return a - b;
        case Op::Multiply:
            return a * b;
        case Op::Divide:
            return a / b;
    }
    return a;
}

std::string Describe(const Record& r) {
    char text[200];
    std::snprintf(text, sizeof text, "op %d: %c%016llx·2^%d, %c%016llx·2^%d",
                  static_cast<int>(r.op), r.a.negative ? '-' : '+',
                  static_cast<unsigned long long>(r.a.sig), r.a.exponent, r.b.negative ? '-' : '+',
                  static_cast<unsigned long long>(r.b.sig), r.b.exponent);
    return text;
}

TEST(RecordedVectors, EveryOperationGivesTheX87UnitsBits) {
    const std::vector<unsigned char> bytes = FixtureBytes();
    ASSERT_EQ(bytes.size() % kRecordSize, 0u);
    const size_t count = bytes.size() / kRecordSize;
    ASSERT_GT(count, 40000u) << "the fixture is missing or cut short";
    size_t wrong = 0;
    size_t faults = 0;
    size_t subnormals = 0;
    for (size_t i = 0; i < count; ++i) {
        const Record r = Decode(bytes.data() + i * kRecordSize);
        std::optional<ArithKind> fault;
        std::optional<Extended> result;
        try {
            result = Apply(r.op, ToExtended(r.a), ToExtended(r.b));
        } catch (const ArithFault& f) {
            fault = f.Kind();
        }
        bool same = fault == r.fault;
        if (same && result) {
            same = result->GetKind() == r.kind && result->Negative() == r.negative &&
                   result->Exponent() == r.exponent && result->Significand() == r.sig;
            std::optional<ArithKind> storeFault;
            uint64_t stored = 0;
            try {
                stored = std::bit_cast<uint64_t>(result->Store());
            } catch (const ArithFault& f) {
                storeFault = f.Kind();
            }
            same = same && storeFault == r.storeFault && (storeFault || stored == r.stored);
            if (r.kind == Extended::Kind::Finite && r.exponent < -16382) ++subnormals;
        }
        faults += r.fault || r.storeFault ? 1 : 0;
        if (!same && ++wrong <= 10) ADD_FAILURE() << "record " << i << ": " << Describe(r);
    }
    EXPECT_EQ(wrong, 0u) << "of " << count;
    // The grid reaches the edges it is made for.
    EXPECT_GT(faults, 100u);
    EXPECT_GT(subnormals, 100u);
}

}  // namespace
}  // namespace vektoria::vectors
