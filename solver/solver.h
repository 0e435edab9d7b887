// Gaussian elimination on the diagonal pivots, then back-substitution.
#pragma once

#include <cstdint>

#include "solver/equation_store.h"
#include "solver/solver_view.h"

namespace vektoria {

void SolveSystem(EquationStore& store, SolverView& view);
void EliminateColumn(EquationStore& store, int32_t c);
void BackSubstitute(EquationStore& store, SolverView& view);

}  // namespace vektoria
