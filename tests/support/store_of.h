// A store from rows written out in a test: coefficients, then the constant.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/equation_store.h"

namespace vektoria::test {

using Row = std::vector<double>;  // coefficients, then the constant

// The system of `rows`, as wide as the first row's coefficients; every
// other number of the store is 0.
inline EquationStore StoreOf(const std::vector<Row>& rows) {
    EquationStore store{};
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c + 1 < rows[r].size(); ++c) store.Factors[r][c] = rows[r][c];
        store.Constants[r] = rows[r].back();
    }
    store.LastRow = static_cast<int32_t>(rows.size()) - 1;
    store.LastCol = rows.empty() ? -1 : static_cast<int32_t>(rows.front().size()) - 2;
    return store;
}

}  // namespace vektoria::test
