/*
 * These entry points run the templated elimination and back-substitution with ExtendedStep as
 * their arithmetic, so the program's solving goes through those steps.
 */
#include "solver/solver.h"

#include "fparith/extended_step.h"
#include "solver/solver_steps.h"

namespace vektoria {

void SolveSystem(EquationStore& store, SolverView& view) {
    SolveSystemWith<ExtendedStep>(store, view);
}

void EliminateColumn(EquationStore& store, int32_t c) {
    EliminateColumnWith<ExtendedStep>(store, c);
}

void BackSubstitute(EquationStore& store, SolverView& view) {
    BackSubstituteWith<ExtendedStep>(store, view);
}

}  // namespace vektoria
