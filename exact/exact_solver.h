// The system a solve started from, solved once more in exact rational
// arithmetic, so that the window can tell where a shown result is wrong.
// Nothing here touches the store or the solve's own arithmetic.
#pragma once

#include <gmpxx.h>

#include <optional>
#include <vector>

#include "solver/equation_store.h"

namespace vektoria {

enum class ExactOutcome {
    Unique,        // exactly one solution, in `values`
    NoSolution,    // the equations contradict each other
    Infinite,      // infinitely many solutions
    NotCheckable,  // an infinite coefficient or constant (or no memory left)
};

struct ExactSolution {
    ExactOutcome outcome = ExactOutcome::NotCheckable;
    std::vector<mpq_class> values;  // one per unknown when the solution is unique
};

// Rows of coefficients, each followed by its constant.
using RationalSystem = std::vector<std::vector<mpq_class>>;

// The value a number stands for: the exact value of its shortest decimal
// text that reads back as it ("0.1" is one tenth, not the double nearest
// to it); nothing for an infinity or a NaN.
[[nodiscard]] std::optional<mpq_class> DecimalValue(double value);

// Any square system (n rows of n coefficients and a constant), in exact
// arithmetic with any non-zero pivot.  Throws only what GMP's allocation
// throws.
[[nodiscard]] ExactSolution SolveRational(const RationalSystem& system);

// The square system in rows and columns 0 to LastRow of the store, each
// number as DecimalValue gives it.  A store that is not square, or holds
// an infinity, is not checkable.  Never throws.
[[nodiscard]] ExactSolution SolveExactly(const EquationStore& store) noexcept;

}  // namespace vektoria
