// Numbers from and to text: the point as decimal separator, E or e as the
// exponent letter, whatever the locale.  Text is 8-bit, one char per byte.
#pragma once

#include <cstddef>
#include <cstdint>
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

// The decimal a text reads as by the same rules, before any rounding to a
// double: "1.0000000000000001" is 10000000000000001 times 10^-16, "1e-400"
// is 10^-400 although it reads as the number 0, a malformed text is the
// digits read so far as an integer.
struct DecimalReading {
    enum class Kind {
        Zero,      // also a scale of -5120 or less
        Finite,    // digits times ten to the scale, within the double range
        Infinite,  // a scale of 5120 or more
        Overflow,  // reads as the overflow fault
    };
    Kind kind = Kind::Zero;
    bool negative = false;
    std::string digits;  // the significant digits, without leading zeros
    int64_t scale = 0;
};
// Throws only std::bad_alloc.
[[nodiscard]] DecimalReading ReadDecimal(std::string_view text);

// Never reports a malformed text: every text yields a number.  Throws
// ArithFault (overflow) when the value lies beyond the double range.
[[nodiscard]] double TextToNumber(std::string_view text);

// The shortest text in the program's notation (point, e) that reads back
// as exactly `value`; "+Inf", "-Inf" and "Nan" for the values no text
// reads as.
[[nodiscard]] std::string ShortestNumberText(double value);

// How the results grid writes every number: at least five characters,
// four decimals.
inline constexpr int kResultWidth = 5;
inline constexpr int kShownDecimals = 4;
// Magnitudes from 2^120 on are written in exponent form.
inline constexpr int kExponentFormBits = 120;
// The significant digits of the exponent form at a width.
[[nodiscard]] int ExponentFormDigits(int width);

// Decimal digits with the count of those before the point ("12345", 2 is
// 123.45; "0105", 1 is 0.105), for the writers of the program's notation.
struct DecimalDigits {
    std::string digits;
    int intLength = 0;

    // Rounds half up so that `keep` digits remain; a carry out of the
    // leading digit adds a digit in front.  Right for the digits of a
    // magnitude cut off (not rounded) after `keep`: only the first dropped
    // digit decides.
    void RoundHalfUpTo(size_t keep);
};

// The fixed form: the sign, the integer part without leading zeros, and
// `decimals` places, rounded half up from the digits given.
[[nodiscard]] std::string FixedNotation(bool negative, DecimalDigits digits, int decimals);
// The exponent form without blanks: "-2.0E+0036", "1.0E+0318", "5.0E-0003";
// `significant` digits, rounded half up from the digits given.
[[nodiscard]] std::string ExponentNotation(bool negative, DecimalDigits digits, int significant);

// At least `width` characters (blanks in front), exactly `decimals` digits
// after the point; at most 255 characters.  Never fails.
[[nodiscard]] std::string NumberToText(double value, int width, int decimals);

}  // namespace vektoria
