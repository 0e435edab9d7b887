// Numbers from and to text: the point as decimal separator, E or e as the
// exponent letter, whatever the locale.  Text is 8-bit, one char per byte.
#pragma once

#include <string>
#include <string_view>

namespace vektoria {

// What a text reads as, in one result: the number, or the overflow fault in
// its place, and whether the text was read whole as a well-formed number
// (a malformed text still yields a number, by the reading's own rules).
struct NumberReading {
    double value = 0.0;
    bool overflow = false;
    bool wellFormed = false;
};

// Never throws.
[[nodiscard]] NumberReading ReadNumber(std::string_view text) noexcept;

// Never reports a malformed text: every text yields a number.  Throws
// ArithFault (overflow) when the value lies beyond the double range.
[[nodiscard]] double TextToNumber(std::string_view text);

// The shortest text in the program's notation (point, e) that reads back
// as exactly `value`; "+Inf", "-Inf" and "Nan" for the values no text
// reads as.
[[nodiscard]] std::string ShortestNumberText(double value);

// At least `width` characters (blanks in front), exactly `decimals` digits
// after the point; at most 255 characters.  Never fails.
[[nodiscard]] std::string NumberToText(double value, int width, int decimals);

}  // namespace vektoria
