#include "solver.h"

#include "extended.h"
#include "solver_steps.h"

namespace vektoria {

void SolveSystem(EquationStore& store, SolverView& view) { SolveSystemWith<Extended>(store, view); }

void EliminateColumn(EquationStore& store, int32_t c) { EliminateColumnWith<Extended>(store, c); }

void BackSubstitute(EquationStore& store, SolverView& view) {
    BackSubstituteWith<Extended>(store, view);
}

}  // namespace vektoria
