// The portable arithmetic against the x87 unit's own results, recorded once
// into a fixture: the same operands, the same operations, bit for bit, on
// every processor the core tests run on (x86-64, and ARM under qemu).
#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "solver/solver.h"
#include "tests/vectors/step_format.h"
#include "tests/vectors/vector_format.h"

namespace vektoria::vectors {
namespace {

// Reads the whole fixture as bytes from the directory named by VEKTORIA_FIXTURES. A file that
// cannot be opened gives an empty vector, and each test's size check then fails on it: zero bytes
// divide evenly, but the record count is too small.
std::vector<unsigned char> FixtureBytes(const std::string& file) {
    std::ifstream in(VEKTORIA_FIXTURES "/" + file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Maps a recorded operation code onto the matching Extended operator, so each record runs the same
// operation the x87 unit ran. An op value outside the four cases gives a unchanged.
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

// Writes the operands as sign, 64-bit significand in hex and binary exponent, which is enough to
// rebuild a failing record by hand. snprintf cuts the text at the buffer size and never writes
// past it.
std::string Describe(const Record& r) {
    char text[200];
    std::snprintf(text, sizeof text, "op %d: %c%016llx·2^%d, %c%016llx·2^%d",
                  static_cast<int>(r.op), r.a.negative ? '-' : '+',
                  static_cast<unsigned long long>(r.a.sig), r.a.exponent, r.b.negative ? '-' : '+',
                  static_cast<unsigned long long>(r.b.sig), r.b.exponent);
    return text;
}

TEST(RecordedVectors, EveryOperationGivesTheX87UnitsBits) {
    const std::vector<unsigned char> bytes = FixtureBytes("x87_vectors.bin");
    // Records have a fixed size, so a trailing partial record means the file and kRecordSize
    // disagree.
    ASSERT_EQ(bytes.size() % kRecordSize, 0u);
    const size_t count = bytes.size() / kRecordSize;
    ASSERT_GT(count, 40000u) << "the fixture is missing or cut short";
    size_t wrong = 0;
    size_t faults = 0;
    size_t subnormals = 0;
    for (size_t i = 0; i < count; ++i) {
        // Record i starts at i·kRecordSize. Decode turns those bytes into operands, operation and
        // the expected outcome.
        const Record r = Decode(bytes.data() + i * kRecordSize);
        std::optional<ArithKind> fault;
        std::optional<Extended> result;
        // A fault is an outcome like any other. It is caught and its kind is compared to the
        // recorded one, so a fault where none was recorded counts as wrong, and so does the
        // reverse.
        try {
            result = Apply(r.op, ToExtended(r.a), ToExtended(r.b));
        } catch (const ArithFault& f) {
            fault = f.Kind();
        }
        // Comparing the optionals is true when both are empty or both hold the same kind.
        bool same = fault == r.fault;
        // The result's fields are compared only when the faults agree and a result exists: kind,
        // sign, exponent and significand as the extended value holds them.
        if (same && result) {
            same = result->GetKind() == r.kind && result->Negative() == r.negative &&
                   result->Exponent() == r.exponent && result->Significand() == r.sig;
            std::optional<ArithKind> storeFault;
            uint64_t stored = 0;
            // Store narrows the extended result to a double and may fault on its own, which the
            // fixture records separately as storeFault.
            try {
                stored = std::bit_cast<uint64_t>(result->Store());
            } catch (const ArithFault& f) {
                storeFault = f.Kind();
            }
            // The stored bits count only when the store did not fault. A faulting store leaves
            // stored at 0, and that 0 must not be compared.
            same = same && storeFault == r.storeFault && (storeFault || stored == r.stored);
            // Finite results with an exponent below −16382, the smallest normal exponent of the
            // 80-bit format, are counted as subnormal.
            if (r.kind == Extended::Kind::Finite && r.exponent < -16382) ++subnormals;
        }
        // The conditional applies to the whole disjunction, so a record adds one whether the
        // operation, the store or both fault.
        faults += r.fault || r.storeFault ? 1 : 0;
        // Every mismatch raises wrong, but only the first ten are reported one by one.
        if (!same && ++wrong <= 10) ADD_FAILURE() << "record " << i << ": " << Describe(r);
    }
    EXPECT_EQ(wrong, 0u) << "of " << count;
    // The grid reaches the edges it is made for.
    EXPECT_GT(faults, 100u);
    EXPECT_GT(subnormals, 100u);
}

// The solver's fused steps against the x87 unit's composed ones, under
// every rounding mode: the hardware quotient that the division may take
// must never let the mode through.
TEST(RecordedVectors, EveryStepGivesTheX87UnitsBitsUnderEveryRoundingMode) {
    const std::vector<unsigned char> bytes = FixtureBytes("x87_steps.bin");
    ASSERT_EQ(bytes.size() % kStepRecordSize, 0u);
    const size_t count = bytes.size() / kStepRecordSize;
    ASSERT_GT(count, 20000u) << "the fixture is missing or cut short";
    size_t doubleRoundings = 0;
    // The expected outcome is the same for all four modes, so any record whose result follows the
    // rounding mode shows up as wrong in at least one mode.
    for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        // fesetround returns 0 on success. Asserting it prevents a platform that cannot switch
        // modes from running the same mode four times unnoticed.
        ASSERT_EQ(std::fesetround(mode), 0);
        size_t wrong = 0;
        for (size_t i = 0; i < count; ++i) {
            const StepRecord r = DecodeStep(bytes.data() + i * kStepRecordSize);
            // The whole outcome of the step is compared at once.
            const bool same = RunStep<ExtendedStep>(r.step, r.a, r.f, r.b) == r.outcome;
            if (!same && ++wrong <= 10)
                ADD_FAILURE() << "mode " << mode << ", record " << i << ": " << r.a << ", " << r.f
                              << ", " << r.b;
            // Where rounding twice differs from rounding once, the
            // hardware's own quotient would be wrong.
            if (mode == FE_TONEAREST && r.step == Step::DivideStore && !r.outcome.fault &&
                std::isfinite(r.a / r.f) && std::bit_cast<uint64_t>(r.a / r.f) != r.outcome.result)
                ++doubleRoundings;
        }
        EXPECT_EQ(wrong, 0u) << "of " << count << " under rounding mode " << mode;
    }
    // Puts back the default mode so that later tests in the process run under round-to-nearest.
    std::fesetround(FE_TONEAREST);
    // At least 100 records must be quotients where a/f in plain doubles differs from the recorded
    // result. Otherwise the fixture would not test the path the existing comment describes.
    EXPECT_GT(doubleRoundings, 100u) << "the fixture reaches the quotients the hardware misses";
}

TEST(RecordedVectors, RandomFullPrecisionSolvesGiveTheX87UnitsStore) {
    const std::vector<unsigned char> bytes = FixtureBytes("x87_solves.bin");
    // The number of systems is fixed by kRecordedSolves, so the file size must match it exactly.
    ASSERT_EQ(bytes.size(), kRecordedSolves * kSolveRecordSize) << "the fixture is cut short";
    size_t faults = 0;
    for (uint64_t i = 0; i < kRecordedSolves; ++i) {
        const SolveRecord want = DecodeSolve(bytes.data() + i * kSolveRecordSize);
        // SolveRecorded gets the system index and SolveSystem. Its record is compared field by
        // field with the fixture's record for the same index.
        const SolveRecord got = SolveRecorded(i, SolveSystem);
        // ASSERT ends the test at the first system that differs in any field.
        ASSERT_EQ(got.fault, want.fault) << "system " << i;
        for (int k = 0; k < StoreCapacity; ++k)
            ASSERT_EQ(got.results[k], want.results[k]) << "system " << i << ", x" << k + 1;
        // The digest stands for the whole eliminated store, so it catches differences in factors
        // and constants that the results alone might not show.
        ASSERT_EQ(got.digest, want.digest) << "system " << i << ": the eliminated store differs";
        faults += got.fault ? 1 : 0;
    }
    // Some systems end in a fault, most solve.
    EXPECT_GT(faults, 10u);
    // The upper bound is a quarter of the systems, which keeps faults the exception.
    EXPECT_LT(faults, kRecordedSolves / 4);
}

}  // namespace
}  // namespace vektoria::vectors
