// The portable arithmetic against the x87 unit on any two 80-bit operands:
// the same result bits and the same stored double, or the same fault.  With
// 25 more bytes, the solver's fused steps on any three doubles as well,
// under any rounding mode, against the same steps composed on the x87 unit
// to nearest.
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_check.h"
#include "reference/x87_compare.h"
#include "tests/vectors/step_format.h"

namespace {

vektoria::X87Extended Operand(const uint8_t* p) {
    uint64_t sig = 0;
    std::memcpy(&sig, p, sizeof sig);
    return vektoria::x87::FromPattern(sig, static_cast<uint16_t>(p[8] | (p[9] << 8)));
}

double DoubleAt(const uint8_t* p) {
    double v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void CheckSteps(const uint8_t* p) {
    using vektoria::ExtendedStep;
    using vektoria::X87Extended;
    using vektoria::vectors::RunStep;
    using vektoria::vectors::Step;
    const double a = DoubleAt(p), f = DoubleAt(p + 8), b = DoubleAt(p + 16);
    // The store never holds a NaN: the number text makes none.
    if (std::isnan(a) || std::isnan(f) || std::isnan(b)) return;
    constexpr Step kSteps[] = {Step::MulAddStore, Step::DivideStore};
    constexpr int kModes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
    for (Step step : kSteps) {
        const auto x87 = RunStep<X87Extended>(step, a, f, b);
        std::fesetround(kModes[p[24] % 4]);
        const auto ours = RunStep<ExtendedStep>(step, a, f, b);
        std::fesetround(FE_TONEAREST);
        FUZZ_CHECK(ours == x87);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 21) return 0;
    const auto op = static_cast<vektoria::x87::Op>(data[20] % 4);
    const std::string diff = vektoria::x87::Disagreement(op, Operand(data), Operand(data + 10));
    if (!diff.empty()) std::fprintf(stderr, "%s\n", diff.c_str());
    FUZZ_CHECK(diff.empty());
    if (size >= 21 + 25) CheckSteps(data + 21);
    return 0;
}
