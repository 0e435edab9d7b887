// A solve that shows nothing: only the store and the fault count.  For the
// tests, fuzz targets and benchmarks that drive the solver alone; a fuzz
// target that checks what is shown overrides what it checks.
#pragma once

#include <cstdint>
#include <string>

#include "solver/solver_view.h"

namespace vektoria {

class QuietView : public SolverView {
  public:
    // With `echelonWanted`, the solver also hands over the staggered system.
    explicit QuietView(bool echelonWanted = false) : echelonWanted_(echelonWanted) {}
    bool EchelonWanted() override { return echelonWanted_; }
    void ShowEchelon(const EquationStore&) override {}
    void ShowResult(int32_t, double) override {}
    void ShowMessage(const std::string&) override {}

  private:
    bool echelonWanted_;
};

}  // namespace vektoria
