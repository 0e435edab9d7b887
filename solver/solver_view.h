// What the solver shows on its way, and the window implements.
#pragma once

#include <cstdint>
#include <string>

#include "solver/equation_store.h"

namespace vektoria {

class SolverView {
  public:
    virtual ~SolverView() = default;
    virtual bool EchelonWanted() = 0;  // option "Gestaffelte Matrix ausgeben"
    virtual void ShowEchelon(const EquationStore& store) = 0;  // the staggered system
    virtual void ShowResult(int32_t row, double value) = 0;    // right after Results[row] is stored
    virtual void ShowMessage(const std::string& text) = 0;     // the message box
};

// The messages the solver gives its view instead of solving.
inline constexpr const char* kNoDataMessage = "Keine Daten vorhanden!";
inline constexpr const char* kNotSquareMessage = "Matrix nicht quadratisch!";

}  // namespace vektoria
