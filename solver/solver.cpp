#include "solver/solver.h"

#include "fparith/extended.h"
#include "solver/solver_steps.h"

namespace vektoria {

void SolveSystem(EquationStore& store, SolverView& view) { SolveSystemWith<Extended>(store, view); }

void EliminateColumn(EquationStore& store, int32_t c) { EliminateColumnWith<Extended>(store, c); }

void BackSubstitute(EquationStore& store, SolverView& view) {
    BackSubstituteWith<Extended>(store, view);
}

}  // namespace vektoria
