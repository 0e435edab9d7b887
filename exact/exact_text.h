// An exact value written as the results grid writes a number, so that the
// two texts can be compared character for character, and as a fraction.
#pragma once

#include <gmpxx.h>

#include <string>
#include <string_view>

namespace vektoria {

// `decimals` places after the point, rounded half away from zero: "10.6667".
[[nodiscard]] std::string ExactFixedText(const mpq_class& q, int decimals);

// Exponent form with `significant` digits, rounded half away from zero:
// "1.2E+0036", "-5.0E-0003".
[[nodiscard]] std::string ExactExponentText(const mpq_class& q, int significant);

// The value as the program writes a result of its size, without blanks:
// four decimals below 2^120, the results' exponent form from there on.
[[nodiscard]] std::string ExactResultText(const mpq_class& q);

// The value in the form of a shown result: its count of decimals, or its
// exponent form with as many digits.
[[nodiscard]] std::string ExactAsShown(const mpq_class& q, std::string_view shown);

// Whether two written numbers say the same: blanks around them and the sign
// of a zero do not count ("-0.0000" is "0.0000").
[[nodiscard]] bool SameShownNumber(std::string_view a, std::string_view b);

// "13/2" for a value that is not an integer and whose reduced denominator
// has at most six digits; "" for any other.
[[nodiscard]] std::string FractionText(const mpq_class& q);

}  // namespace vektoria
