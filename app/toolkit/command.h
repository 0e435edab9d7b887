// Every user command runs through RunCommand: it starts from the program's
// floating-point state, and a fault that leaves it is shown in the fault
// report instead of crossing Qt's event loop.  What the command stored
// before the fault stays.
#pragma once

#include <exception>
#include <functional>

namespace vektoria {

// Faults of a type registered here carry the program's own text (UTF-8) in
// what(), and the fault report shows it; file faults and running out of
// memory are known anyway, any other fault reads "Unbekannter Fehler":
// no library's English text reaches the user.
using OwnFaultTest = bool (*)(const std::exception& fault);
void AddOwnFaultType(OwnFaultTest test);
template <class Fault>
void AddOwnFaultType() {
    AddOwnFaultType(
        [](const std::exception& fault) { return dynamic_cast<const Fault*>(&fault) != nullptr; });
}

// Rounding to nearest and no traps: the state every command starts from.
// The arithmetic is done in integers and needs none of it, but the number
// reading goes through std::from_chars, which follows the hardware's
// rounding mode.
void ResetFloatingPointState();

void RunCommand(const std::function<void()>& command);

}  // namespace vektoria
