// The system a solve started from, solved once more in exact rational
// arithmetic, so that the window can tell where a shown result is wrong.
// Nothing here touches the store or the solve's own arithmetic.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "solver/equation_store.h"

namespace vektoria {

enum class ExactOutcome {
    Unique,        // exactly one solution, in `values`
    NoSolution,    // the equations contradict each other
    Infinite,      // infinitely many solutions
    NotCheckable,  // an infinite or overflowing number (or no memory left)
    TooLong,       // more digits than the check may take the time for
};

struct ExactSolution {
    ExactOutcome outcome = ExactOutcome::NotCheckable;
    std::vector<mpq_class> values;  // one per unknown when the solution is unique
};

// Rows of coefficients, each followed by its constant.
using RationalSystem = std::vector<std::vector<mpq_class>>;
// The same as the texts that were typed or loaded.
using TextSystem = std::vector<std::vector<std::string_view>>;

// The exact value a text reads as, before any rounding to a double: the
// sign, digits, point and exponent that the reading takes ("1e-400" is
// 10^-400, a malformed text the digits read so far); nothing for a text
// that reads as an infinity or as the overflow fault.
[[nodiscard]] std::optional<mpq_class> ExactReading(std::string_view text);

// The work the check may do, counted as products of the operands' sizes in
// machine words: a 10 x 10 system of numbers with thousands of digits
// takes the window longer than a user waits, and is not checked.
inline constexpr uint64_t kExactWorkBound = 60'000'000;

// Any square system (n rows of n coefficients and a constant), in exact
// arithmetic with any non-zero pivot; TooLong once the work passes
// `workBound`.  Throws only what GMP's allocation throws.
[[nodiscard]] ExactSolution SolveRational(const RationalSystem& system,
                                          uint64_t workBound = kExactWorkBound);

// The system as typed: each text as ExactReading gives it.  A system that
// is not square, or holds a text without an exact value, is not
// checkable.  Never throws.
[[nodiscard]] ExactSolution SolveTyped(const TextSystem& system,
                                       uint64_t workBound = kExactWorkBound) noexcept;

// The square system in rows and columns 0 to LastRow of the store, each
// number the exact value of its double.  A store that is not square, or
// holds an infinity, is not checkable.  Never throws.
[[nodiscard]] ExactSolution SolveStored(const EquationStore& store) noexcept;

}  // namespace vektoria
