// The elimination and back-substitution over any set of steps with the
// interface of ExtendedStep: the program uses ExtendedStep; the x87
// reference is put in its place only to compare bits and speed.
#pragma once

#include <cstdint>

#include "solver/equation_store.h"
#include "solver/solver_view.h"

namespace vektoria {

template <class Arith>
void EliminateColumnWith(EquationStore& store, int32_t c) {
    if (store.LastRow < c + 1) return;
    // The pivot row and its constant, read and taken apart once for all
    // the rows below.
    const int32_t width = store.LastCol + 1;
    typename Arith::Operand pivotRow[StoreCapacity];
    for (int32_t j = 0; j < width; ++j) pivotRow[j] = Arith::Prepare(store.Factors[c][j]);
    const auto pivotConstant = Arith::Prepare(store.Constants[c]);
    for (int32_t r = c + 1; r <= store.LastRow; ++r) {
        if (store.Factors[r][c] == 0.0) continue;  // rows already clear stay as they are
        const auto factor =
            Arith::Prepare(Arith::DivideStore(-store.Factors[r][c], store.Factors[c][c]));
        // Every column, also those left of the pivot: their rounding residues carry on.
        double* row = store.Factors[r];
        for (int32_t j = 0; j < width; ++j)
            row[j] = Arith::MulAddStore(pivotRow[j], factor, row[j]);
        store.Constants[r] = Arith::MulAddStore(pivotConstant, factor, store.Constants[r]);
    }
}

template <class Arith>
void BackSubstituteWith(EquationStore& store, SolverView& view) {
    if (view.EchelonWanted()) view.ShowEchelon(store);
    for (int32_t i = 0; i <= store.LastRow; ++i) store.Results[i] = 0.0;
    for (int32_t top = store.LastRow; top >= 0; --top) {
        // Over every column: the unknowns not yet computed are still 0.0.
        double sum = 0.0;
        for (int32_t j = 0; j <= store.LastCol; ++j)
            sum = Arith::MulAddStore(store.Results[j], store.Factors[top][j], sum);
        store.Results[top] =
            Arith::BackSubstituteStore(store.Constants[top], sum, store.Factors[top][top]);
        view.ShowResult(top, store.Results[top]);
    }
}

template <class Arith>
void SolveSystemWith(EquationStore& store, SolverView& view) {
    if (store.LastRow == 0 && store.LastCol == 0) {
        view.ShowMessage(kNoDataMessage);
        return;
    }
    if (store.LastRow != store.LastCol) {
        store.LastRow = 0;
        store.LastCol = 0;
        view.ShowMessage(kNotSquareMessage);
        return;
    }
    for (int32_t c = 0; c <= store.LastCol; ++c) EliminateColumnWith<Arith>(store, c);
    BackSubstituteWith<Arith>(store, view);
}

}  // namespace vektoria
