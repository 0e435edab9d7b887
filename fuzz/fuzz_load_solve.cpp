// Load as the window does, with a read fault after any line and bounds
// small enough to be crossed, then Solve on whatever the store holds: the
// extents always name rows and columns of the store, and the solver never
// reaches outside it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "eqfile/equation_reader.h"
#include "fparith/arith_fault.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/memory_reader.h"
#include "solver/solver.h"
#include "tests/support/quiet_view.h"

namespace {

// The file's lines, with the disk failing at the end test after `faultAt` lines.
class FailingSource : public vektoria::LineSource {
  public:
    FailingSource(vektoria::LineSource& lines, int faultAt) : lines_(lines), faultAt_(faultAt) {}
    bool AtEnd() override {
        if (read_++ == faultAt_) throw std::runtime_error("read fault");
        return lines_.AtEnd();
    }
    bool NextPiece(std::string_view& piece) override { return lines_.NextPiece(piece); }
    bool Exceeded() const override { return lines_.Exceeded(); }

  private:
    vektoria::LineSource& lines_;
    int faultAt_;
    int read_ = 0;
};

class NullSink : public vektoria::CellSink {
  public:
    void SetCoefficient(int col, int row, std::string_view,
                        const vektoria::NumberReading&) override {
        FUZZ_CHECK(col >= 0 && col < vektoria::StoreCapacity);
        FUZZ_CHECK(row >= 0 && row < vektoria::StoreCapacity);
    }
    void SetConstant(int row, std::string_view, const vektoria::NumberReading&) override {
        FUZZ_CHECK(row >= 0 && row < vektoria::StoreCapacity);
    }
};

// Every result shown lands in a row of the store.
class RowCheckingView : public vektoria::QuietView {
  public:
    RowCheckingView() : QuietView(true) {}
    void ShowResult(int32_t row, double) override {
        FUZZ_CHECK(row >= 0 && row < vektoria::StoreCapacity);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const int faultAt = data[0] % 16;  // 12 and above: no fault
    const vektoria::LoadBounds bounds{.keptText = 8 + size_t{data[1]},
                                      .fileBytes = 16 + uint64_t{data[2]}};
    vektoria::LineReader reader = MemoryReader(
        std::string(reinterpret_cast<const char*>(data + 3), size - 3), 5, bounds.fileBytes);
    FailingSource source(reader, faultAt);
    vektoria::EquationStore store{};
    // What a previous solve may have left: the largest extents.
    store.LastRow = store.LastCol = 9;
    NullSink sink;
    try {
        (void)vektoria::ReadEquationLines(source, store, sink, bounds);
        vektoria::LowerExtents(store);
    } catch (const std::runtime_error&) {
    } catch (const vektoria::ArithFault&) {
    }
    // A Load reads no more than its budget, whatever the bytes.
    FUZZ_CHECK(reader.Taken() <= bounds.fileBytes);
    FUZZ_CHECK(store.LastRow >= -1 && store.LastRow <= 9);
    FUZZ_CHECK(store.LastCol >= -1 && store.LastCol <= 9);
    RowCheckingView view;
    try {
        vektoria::SolveSystem(store, view);
    } catch (const vektoria::ArithFault&) {
    }
    return 0;
}
