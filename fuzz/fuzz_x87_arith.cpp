// The portable arithmetic against the x87 unit on any two 80-bit operands:
// the same result bits and the same stored double, or the same fault.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_check.h"
#include "reference/x87_compare.h"

namespace {

vektoria::X87Extended Operand(const uint8_t* p) {
    uint64_t sig = 0;
    std::memcpy(&sig, p, sizeof sig);
    return vektoria::x87::FromPattern(sig, static_cast<uint16_t>(p[8] | (p[9] << 8)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 21) return 0;
    const auto op = static_cast<vektoria::x87::Op>(data[20] % 4);
    const std::string diff = vektoria::x87::Disagreement(op, Operand(data), Operand(data + 10));
    if (!diff.empty()) std::fprintf(stderr, "%s\n", diff.c_str());
    FUZZ_CHECK(diff.empty());
    return 0;
}
