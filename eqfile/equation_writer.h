// The equation file as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vektoria {

// A cell's text as a file carries it: without the blanks around it, which
// change nothing it means and which no file can carry (a blank ends a
// token when the file is read).
[[nodiscard]] std::string_view FileText(std::string_view cell);

// One row's line: its coefficient texts up to the last that is not empty,
// separated by single blanks, then "=", then the constant's text.  An
// empty cell before a later one stays an empty token, so that every text
// is read back into its own column; a row with no text at all gives "=".
[[nodiscard]] std::string ComposeEquationLine(const std::vector<std::string>& coefficients,
                                              const std::string& constant);

}  // namespace vektoria
