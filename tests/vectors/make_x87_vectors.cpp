// Records the x87 unit's results into the fixtures that the core tests
// read on every processor: the structured grid of single operations, the
// solver's steps, and whole solves.  Run on x86 only, once, when an operand
// set changes:
//   build/tests/make_x87_vectors tests/fixtures
// The x87 tests check that the committed files are what this writes.
#include <cstdio>
#include <string>
#include <vector>

#include "reference/x87_compare.h"
#include "solver/solver_steps.h"
#include "tests/vectors/step_format.h"
#include "tests/vectors/vector_format.h"

namespace vektoria::vectors {

std::vector<unsigned char> RecordAll() {
    std::vector<unsigned char> bytes;
    ForEachOperandPair([&](const Operand& a, const Operand& b) {
        for (Op op : kOps) {
            Record r;
            r.op = op;
            r.a = a;
            r.b = b;
            const x87::Outcome<X87Extended> o =
                x87::Apply(static_cast<x87::Op>(op), X87Extended::FromPortable(ToExtended(a)),
                           X87Extended::FromPortable(ToExtended(b)));
            r.fault = o.fault;
            if (o.value) {
                const Extended e = o.value->ToPortable();
                r.kind = e.GetKind();
                r.negative = e.Negative();
                r.exponent = e.Exponent();
                r.sig = e.Significand();
                try {
                    const double d = o.value->Store();
                    std::memcpy(&r.stored, &d, sizeof d);
                } catch (const ArithFault& f) {
                    r.storeFault = f.Kind();
                }
            }
            unsigned char record[kRecordSize];
            Encode(r, record);
            bytes.insert(bytes.end(), record, record + kRecordSize);
        }
    });
    return bytes;
}

// Whether the 64-bit quotient a / b lies within two 64-bit units of a
// double's rounding boundary.
bool NearDoubleBoundary(double a, double b) {
    const uint64_t below = (Extended(a) / b).Significand() & 0x7FF;
    return below >= 0x3FE && below <= 0x402;
}

std::vector<unsigned char> RecordSteps() {
    std::vector<unsigned char> bytes;
    ForEachStep(
        [&](Step step, double a, double f, double b) {
            const StepRecord r{step, a, f, b, RunStep<X87Extended>(step, a, f, b)};
            unsigned char record[kStepRecordSize];
            EncodeStep(r, record);
            bytes.insert(bytes.end(), record, record + kStepRecordSize);
        },
        NearDoubleBoundary);
    return bytes;
}

std::vector<unsigned char> RecordSolves() {
    std::vector<unsigned char> bytes;
    for (uint64_t i = 0; i < kRecordedSolves; ++i) {
        unsigned char record[kSolveRecordSize];
        EncodeSolve(SolveRecorded(i, SolveSystemWith<X87Extended>), record);
        bytes.insert(bytes.end(), record, record + kSolveRecordSize);
    }
    return bytes;
}

}  // namespace vektoria::vectors

#ifndef VEKTORIA_VECTORS_NO_MAIN
namespace {
bool Write(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FIXTURE_DIRECTORY\n", argv[0]);
        return 2;
    }
    using namespace vektoria::vectors;
    const std::string dir = argv[1];
    if (!Write(dir + "/x87_vectors.bin", RecordAll()) ||
        !Write(dir + "/x87_steps.bin", RecordSteps()) ||
        !Write(dir + "/x87_solves.bin", RecordSolves()))
        return 1;
    std::printf("written to %s\n", argv[1]);
    return 0;
}
#endif
