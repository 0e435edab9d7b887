// A solve that shows nothing: only the store and the fault count.  For the
// tests, fuzz targets and benchmarks that drive the solver alone.
#pragma once

#include <cstdint>
#include <string>

#include "solver/solver.h"

namespace vektoria {

class QuietView : public SolverView {
  public:
    bool EchelonWanted() override { return false; }
    void ShowEchelon(const EquationStore&) override {}
    void ShowResult(int32_t, double) override {}
    void ShowMessage(const std::string&) override {}
};

}  // namespace vektoria
