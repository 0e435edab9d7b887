// Records the x87 unit's results for the structured grid of operands into
// the fixture that the core tests read on every processor.  Run on x86 only,
// once, when the grid changes:
//   build/tests/make_x87_vectors tests/fixtures/x87_vectors.bin
// The x87 tests check that the committed file is what this writes.
#include <cstdio>
#include <vector>

#include "reference/x87_compare.h"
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

}  // namespace vektoria::vectors

#ifndef VEKTORIA_VECTORS_NO_MAIN
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    const std::vector<unsigned char> bytes = vektoria::vectors::RecordAll();
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) return 1;
    std::fclose(out);
    std::printf("%zu records\n", bytes.size() / vektoria::vectors::kRecordSize);
    return 0;
}
#endif
