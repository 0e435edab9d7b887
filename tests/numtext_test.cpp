/*
 * Tests numtext, which reads decimal texts into doubles and writes doubles as text. The tables of
 * well-formed and malformed texts drive two kinds of check. TextToNumber must give the exact
 * double, compared bit for bit through test::Bits so that the sign of zero counts. ReadNumber must
 * report the same value, whether the text was read whole, and overflow without throwing, where
 * TextToNumber throws ArithFault instead. The same rows are read again behind 70 extra zeros, and
 * ReadDecimal is checked for the decimal it takes. The writing tests cover ShortestNumberText,
 * which must round-trip with the fewest digits, and NumberToText, with its width, decimals,
 * exponent form and 255-character limit.
 */
#include "numtext/numtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "fparith/arith_fault.h"
#include "tests/support/cases.h"

namespace vektoria {
namespace {

using test::PrintTo;

using std::string_literals::operator""s;

// Positive infinity: what a scale beyond the upper bound reads as, and the value whose text is
// "+Inf".
const double kInf = std::numeric_limits<double>::infinity();

using test::Bits;

// One row of the reading tables; text may hold a NUL, which std::string keeps when built with the
// s suffix.
struct ReadCase {
    std::string text;
    double expected;
};

// Bitwise comparison: the sign of zero matters.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << '[' << c.text.substr(0, 60) << ']'; }

class TextToNumberTable : public testing::TestWithParam<ReadCase> {};

TEST_P(TextToNumberTable, GivesTheExactDouble) {
    const ReadCase& c = GetParam();
    // The result is compared as a bit pattern, so a -0.0 where 0 is expected fails.
    const double got = TextToNumber(c.text);
    EXPECT_EQ(Bits(got), Bits(c.expected)) << "text [" << c.text << "] gave " << got;
}

// Texts read whole. "12\0" "34" is split in two literals because "\034" would be a single octal
// escape, and the s suffix keeps the characters after the NUL. Some rows hold no digits yet are
// well formed: "." and "E5" give 0, "-.e1" gives -0.0. "1e5120" gives infinity, while "1e400" and
// "1e5119" fault (see the overflow list below).
const ReadCase kWellFormedTexts[] = {
    ReadCase{"12", 12}, ReadCase{"  -3.25", -3.25}, ReadCase{"+7", 7}, ReadCase{".5", 0.5},
    ReadCase{"5.", 5}, ReadCase{"007.50", 7.5}, ReadCase{"1e3", 1000}, ReadCase{"1.5E-2", 0.015},
    ReadCase{"1E+02", 100}, ReadCase{"-0", -0.0}, ReadCase{".", 0}, ReadCase{"E5", 0},
    ReadCase{"-.e1", -0.0}, ReadCase{"1e308", 1e308}, ReadCase{"1.7976931348623158e308", DBL_MAX},
    ReadCase{"1e5120", kInf}, ReadCase{"-1e5120", -kInf}, ReadCase{"1e99999999999999999999", kInf},
    ReadCase{"0e5120", 0}, ReadCase{"-0e9999", -0.0}, ReadCase{"1e-400", 0}, ReadCase{"1e-5120", 0},
    ReadCase{"-1e-5120", -0.0}, ReadCase{"-1e-400", -0.0},
    ReadCase{"4.9e-324", std::numeric_limits<double>::denorm_min()},
    ReadCase{"2.2250738585072011e-308", 2.2250738585072011e-308},
    // 5201 decimal places, but the scale stays inside the bounds.
    ReadCase{"0." + std::string(5200, '0') + "1e5200", 1e-1},
    // Runs of leading zeros around the length compared a block at a time.
    ReadCase{std::string(1023, '0') + "15", 15}, ReadCase{std::string(1024, '0') + "15", 15},
    ReadCase{std::string(1025, '0') + "15", 15},
    ReadCase{"-" + std::string(2048, '0') + "2.5", -2.5},
    ReadCase{std::string(3000, '0') + "." + std::string(1500, '0') + "7e1500", 0.7},
    // Correct rounding where the digits decide a tie.
    ReadCase{"9007199254740993", 9007199254740992.0},
    // Past the short path: a leading zero skipped only before the first
    // significant digit, a NUL, the lower scale bound exactly and one inside.
    ReadCase{"3." + std::string(68, '0'), 3},
    ReadCase{"-1" + std::string(70, '0') + "e-70" + "\0x"s, -1},
    ReadCase{"1" + std::string(4900, '0') + "e-5120", 0},
    ReadCase{"1" + std::string(4900, '0') + "e-5119", 1e-219},
    ReadCase{"1" + std::string(4900, '0') + "e-4900", 1},
    // A character of code 0 ends the text: what stands before it is read whole.
    ReadCase{"12\0"
             "34"s,
             12},
    ReadCase{"9007199254740993.000000000000000000000001", 9007199254740994.0},
    ReadCase{"0.1000000000000000055511151231257827021181583404541015625", 0.1}};

// Texts not read whole. Each expected value is what the reading still gives: "1.05 " expects 105,
// "1.5e2 " expects 15, "-1,5" expects 1, so these rows have the point ignored, the exponent and
// sign dropped, and only the digits before the bad character kept. A tab, a no-break byte after
// the sign or "+-" gives 0. "-\xA0" and "5" are separate literals because a 5 would otherwise
// extend the hex escape.
const ReadCase kMalformedTexts[] = {ReadCase{"1.05 ", 105},
                                    ReadCase{"2.0x", 20},
                                    ReadCase{"", 0},
                                    ReadCase{"   ", 0},
                                    ReadCase{"-", 0},
                                    ReadCase{"+", 0},
                                    ReadCase{"abc", 0},
                                    ReadCase{"2x", 2},
                                    ReadCase{"1,5", 1},
                                    ReadCase{"-1,5", 1},
                                    ReadCase{"12 ", 12},
                                    ReadCase{"-12 ", 12},
                                    ReadCase{"1.5 ", 15},
                                    ReadCase{"0.001x", 1},
                                    ReadCase{"1.2.3", 12},
                                    ReadCase{"2.5e", 25},
                                    ReadCase{"1e-", 1},
                                    ReadCase{"1e+", 1},
                                    ReadCase{"1e5x", 1},
                                    ReadCase{"$10", 0},
                                    ReadCase{"0x10", 0},
                                    ReadCase{"\t3", 0},
                                    ReadCase{"- 5", 0},
                                    ReadCase{"+-5", 0},
                                    ReadCase{"1d5", 1},
                                    ReadCase{"-\xA0"
                                             "5",
                                             0},
                                    ReadCase{"1.5e2 ", 15},

                                    ReadCase{"-0 ", 0}};

INSTANTIATE_TEST_SUITE_P(WellFormed, TextToNumberTable, testing::ValuesIn(kWellFormedTexts),
                         test::CaseName{});
// Both tables share one fixture; the WellFormed and Malformed prefixes keep their instances apart
// in the test names.
INSTANTIATE_TEST_SUITE_P(Malformed, TextToNumberTable, testing::ValuesIn(kMalformedTexts),
                         test::CaseName{});

// The window marks a cell that is not read whole: the reading tells so in
// the same result as the number, for every row of both tables.
TEST(ReadNumber, TellsWhetherTheTextWasReadWhole) {
    for (bool wellFormed : {true, false}) {
        // The flag picks the table, so each row is checked against the form its table stands for.
        for (const ReadCase& c : wellFormed ? std::span<const ReadCase>(kWellFormedTexts)
                                            : std::span<const ReadCase>(kMalformedTexts)) {
            const NumberReading reading = ReadNumber(c.text);
            EXPECT_EQ(reading.wellFormed, wellFormed) << "[" << c.text.substr(0, 60) << "]";
            // No row of either table may set overflow, not even "1e5120", which reads as infinity
            // rather than faulting.
            EXPECT_FALSE(reading.overflow) << "[" << c.text.substr(0, 60) << "]";
            EXPECT_EQ(Bits(reading.value), Bits(c.expected)) << "[" << c.text.substr(0, 60) << "]";
        }
    }
}

class TextToNumberOverflow : public testing::TestWithParam<std::string> {};

TEST_P(TextToNumberOverflow, RaisesTheOverflowFault) {
    try {
        (void)TextToNumber(GetParam());
        // FAIL records the row and returns; an exception of another type leaves the test and is
        // reported by gtest as an error.
        FAIL() << "no fault for [" << GetParam().substr(0, 40) << "]";
    } catch (const ArithFault& f) {
        EXPECT_EQ(f.Kind(), ArithKind::Overflow);
        // The message is compared as exact UTF-8 bytes, split after \xBC because a following b
        // would be read as a further hex digit.
        EXPECT_STREQ(f.what(),
                     "Gleitkomma\xC3\xBC"
                     "berlauf");
    }
}

// "1e5119" faults while "1e5120" in the well-formed table reads as infinity. Digit strings of 5000
// ones fault whatever exponent or trailing junk follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextToNumberOverflow,
    testing::Values("1.7976931348623159e308", "1e400", "-1e400", "1e5000", "1e5119",
                    std::string(5000, '1'), std::string(2500, '1') + "." + std::string(2500, '1'),
                    // Too many digits fault whatever the scale, even malformed ones.
                    std::string(5000, '1') + "e-9999", std::string(5000, '1') + "x",
                    // Malformed, but the digits alone exceed the double range.
                    "1" + std::string(400, '0') + "x", "1.5" + std::string(400, '0') + " "),
    test::CaseName{});

// The same texts with 70 more zeros in front of their digits: the value and
// the form stay, and the full path reads them instead of the short one.
std::string PaddedPastTheShortPath(const std::string& text) {
    // Only blanks are skipped, so "\t3" stops at the tab and is left out as having no digits.
    size_t i = text.find_first_not_of(' ');
    // The unsigned char cast keeps std::isdigit defined for bytes such as \xA0, which are negative
    // as char.
    if (i != std::string::npos && (text[i] == '+' || text[i] == '-')) ++i;
    if (i >= text.size() || !(std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'))
        return {};  // no digits to put zeros before
    // For "  -3.25" i ends at 3 after the blanks and the sign, giving "  -" + 70 zeros + "3.25".
    // "", "abc", "E5" and "- 5" return empty and are skipped.
    return text.substr(0, i) + std::string(70, '0') + text.substr(i);
}

TEST(ReadNumber, EveryRowReadsTheSameOnTheFullPath) {
    for (bool wellFormed : {true, false}) {
        for (const ReadCase& c : wellFormed ? std::span<const ReadCase>(kWellFormedTexts)
                                            : std::span<const ReadCase>(kMalformedTexts)) {
            const std::string padded = PaddedPastTheShortPath(c.text);
            // Rows with no digit position are not padded and are not read again.
            if (padded.empty()) continue;
            const NumberReading reading = ReadNumber(padded);
            EXPECT_EQ(reading.wellFormed, wellFormed) << "[" << padded.substr(0, 90) << "]";
            // Overflow is not checked here; the value and the form must match the unpadded row's.
            EXPECT_EQ(Bits(reading.value), Bits(c.expected)) << "[" << padded.substr(0, 90) << "]";
        }
    }
}

// Where TextToNumber faults, the reading reports the fault and never throws.
TEST_P(TextToNumberOverflow, IsReportedByTheReadingWithoutAThrow) {
    NumberReading reading;
    // If ReadNumber threw, reading keeps its default state and the overflow check below reports on
    // that.
    EXPECT_NO_THROW(reading = ReadNumber(GetParam()));
    EXPECT_TRUE(reading.overflow);
}

TEST(ReadNumber, WellFormedOverflowAndMalformedOverflowAreTold) {
    EXPECT_TRUE(ReadNumber("1e400").wellFormed);
    // Both texts overflow; the form is still told apart, as the whole text versus the digits
    // before the x.
    EXPECT_FALSE(ReadNumber("1" + std::string(400, '0') + "x").wellFormed);
}

struct ShortestCase {
    const char* name;
    double value;
    std::string text;
};

class ShortestText : public testing::TestWithParam<ShortestCase> {};

// The tooltip of a marked cell: the shortest text that reads back exactly.
TEST_P(ShortestText, ReadsBackAsTheSameDouble) {
    const ShortestCase& c = GetParam();
    EXPECT_EQ(ShortestNumberText(c.value), c.text);
    // +Inf is left out of the round trip because its text is not a number text; only its spelling
    // is checked.
    if (std::isfinite(c.value)) {
        EXPECT_EQ(Bits(TextToNumber(ShortestNumberText(c.value))), Bits(c.value));
    }
}

// Rows from 0x1p53 on check that large integers are written with the fewest significant digits
// followed by zeros: 2^60 = 1152921504606846976 becomes 1152921504606847000.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShortestText,
    testing::Values(ShortestCase{"Integer", 15, "15"}, ShortestCase{"Zero", 0, "0"},
                    ShortestCase{"NegativeZero", -0.0, "-0"}, ShortestCase{"Fraction", 0.1, "0.1"},
                    ShortestCase{"Large", 1e70, "1e+70"},
                    ShortestCase{"SeventeenDigits", 0.30000000000000004, "0.30000000000000004"},
                    ShortestCase{"Subnormal", 4.9e-324, "5e-324"},
                    ShortestCase{"Largest", DBL_MAX, "1.7976931348623157e+308"},
                    ShortestCase{"Infinity", kInf, "+Inf"},
                    // Integers from 2^53 on: the fewest digits, not those
                    // of the binary value.
                    ShortestCase{"TwoToThe53", 0x1p53, "9007199254740992"},
                    ShortestCase{"TwoToThe60", 0x1p60, "1152921504606847000"},
                    ShortestCase{"TwoToThe64", 0x1p64, "18446744073709552000"},
                    ShortestCase{"MinusTwoToThe60", -0x1p60, "-1152921504606847000"},
                    ShortestCase{"TenToThe22", 1e22, "1e+22"},
                    ShortestCase{"TenToThe23", 1e23, "1e+23"},
                    ShortestCase{"Small", 1.5e-7, "1.5e-07"},
                    ShortestCase{"SmallPlain", 0.00012, "0.00012"}),
    test::CaseName{});

// The count of significant digits of a text in the program's notation.
size_t SignificantDigits(const std::string& text) {
    // The mantissa is everything before 'e'; without an 'e' find gives npos and substr keeps the
    // whole text.
    const std::string mantissa = text.substr(0, text.find('e'));
    std::string digits;
    for (char ch : mantissa)
        if (std::isdigit(static_cast<unsigned char>(ch))) digits.push_back(ch);
    // Leading zeros, such as the 0 of "0.1", are not significant.
    const size_t first = digits.find_first_not_of('0');
    // All-zero texts such as "0" and "-0" count as one digit.
    if (first == std::string::npos) return 1;
    digits.erase(0, first);
    // Trailing zeros of an integer written in full are no digits of its own.
    if (mantissa.find('.') == std::string::npos) digits.erase(digits.find_last_not_of('0') + 1);
    // "0.30000000000000004" keeps 17 digits; "1152921504606847000" loses its three trailing zeros
    // and counts 16.
    return digits.size();
}

// The fewest significant digits any decimal needs to read back as `value`,
// found by trying every count: at each, the decimals nearest to the value
// from below and from above.
size_t FewestDigits(double value) {
    for (int digits = 1; digits <= 17; ++digits) {
        char buf[64];
        // %.*e with digits - 1 decimals prints exactly digits significant digits, rounded to
        // nearest.
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
        const std::string text(buf);
        const size_t e = text.find('e');
        std::string mantissa = text.substr(0, e);
        mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
        // std::stoll reads a leading minus, so negative values give a negative m.
        const long long m = std::stoll(mantissa);
        // The value is m × 10^exp10: for 0.1 at one digit, "1e-01" gives m = 1 and exp10 = -1.
        const int exp10 = std::stoi(text.substr(e + 1)) - (digits - 1);
        // The rounded m is one of the two nearest decimals at this length; m - 1 and m + 1 cover
        // the other side, whichever it is.
        for (long long candidate : {m - 1, m, m + 1}) {
            const std::string tried = std::to_string(candidate) + "e" + std::to_string(exp10);
            // == treats -0.0 and 0 as equal, so -0.0 also needs one digit.
            if (std::strtod(tried.c_str(), nullptr) == value) return static_cast<size_t>(digits);
        }
    }
    // Reached only if no count up to 17 reads back; 17 significant digits always identify a
    // double.
    return 17;
}

TEST(ShortestText, HasTheFewestDigitsOfAnyTextThatReadsBack) {
    // A fixed seed keeps the drawn values the same on every run.
    std::mt19937_64 random(53);
    // The upper bound is the bit pattern of DBL_MAX, so every draw is a finite non-negative
    // double, subnormals and +0 included.
    std::uniform_int_distribution<uint64_t> bits(0, 0x7FEFFFFFFFFFFFFFULL);
    std::vector<double> values{0x1p53, 0x1p60, 0x1p64, 1e22, 1e23, DBL_MAX, 4.9e-324, 0.1, 1e-7};
    for (int i = 0; i < 300; ++i) values.push_back(std::bit_cast<double>(bits(random)));
    std::uniform_int_distribution<long long> integers(1, 1LL << 62);
    // Integers up to 2^62 are rounded on conversion, giving doubles beyond 2^53 whose binary
    // digits differ from their shortest text.
    for (int i = 0; i < 100; ++i) values.push_back(static_cast<double>(integers(random)));
    for (double value : values) {
        for (double v : {value, -value}) {
            const std::string text = ShortestNumberText(v);
            // ASSERT stops at a failed round trip, since a digit count for a text that does not
            // read back would mean nothing.
            ASSERT_EQ(Bits(TextToNumber(text)), Bits(v)) << text;
            EXPECT_EQ(SignificantDigits(text), FewestDigits(v)) << text;
        }
    }
}

// The decimal ReadDecimal takes from text, before rounding: the value is digits × 10^scale with
// the given sign.
struct DecimalCase {
    const char* name;
    std::string text;
    DecimalReading::Kind kind;
    bool negative;
    const char* digits;
    // For "  -007.50e3", digits "750" and scale 1 give 7.50e3 = 750 × 10^1; leading zeros go, the
    // trailing zero stays.
    int64_t scale;
};

using Kind = DecimalReading::Kind;

void PrintTo(const DecimalCase& c, std::ostream* os) { *os << c.name; }

// The decimal of a text is what the reading takes, before any rounding.
class DecimalOfText : public testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalOfText, IsWhatTheReadingTakes) {
    const DecimalCase& c = GetParam();
    const DecimalReading d = ReadDecimal(c.text);
    EXPECT_EQ(d.kind, c.kind);
    EXPECT_EQ(d.negative, c.negative);
    EXPECT_EQ(d.digits, c.digits);
    EXPECT_EQ(d.scale, c.scale);
    // The number the text reads as agrees with the decimal: the same kind
    // and the same sign.
    const NumberReading number = ReadNumber(c.text);
    // Overflow of the number must coincide with the Overflow kind of the decimal.
    EXPECT_EQ(number.overflow, c.kind == Kind::Overflow);
    if (!number.overflow) {
        EXPECT_EQ(std::isinf(number.value), c.kind == Kind::Infinite);
        // Malformed texts such as "-1,5" have negative false, and the number must then be
        // non-negative too.
        EXPECT_EQ(std::signbit(number.value), c.negative);
    }
}

// Zero, Infinite and Overflow rows carry empty digits and scale 0. LongButFine: 0. with 40000
// zeros then 5e40002 gives 5 × 10^(-40001 + 40002), so scale 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalOfText,
    testing::Values(
        DecimalCase{"Integer", "12", Kind::Finite, false, "12", 0},
        DecimalCase{"MoreDigitsThanADouble", "1.0000000000000001", Kind::Finite, false,
                    "10000000000000001", -16},
        DecimalCase{"LeadingZerosAndExponent", "  -007.50e3", Kind::Finite, true, "750", 1},
        DecimalCase{"BelowTheSubnormals", "1e-400", Kind::Finite, false, "1", -400},
        DecimalCase{"ScaleBeyondTheLowerBound", "-1e-5120", Kind::Zero, true, "", 0},
        DecimalCase{"ScaleBeyondTheUpperBound", "1e5120", Kind::Infinite, false, "", 0},
        DecimalCase{"ZeroAtAnyScale", "0e5120", Kind::Zero, false, "", 0},
        DecimalCase{"NegativeZero", "-0.000", Kind::Zero, true, "", 0},
        DecimalCase{"BeyondTheDoubles", "1e400", Kind::Overflow, false, "", 0},
        DecimalCase{"DecimalComma", "-1,5", Kind::Finite, false, "1", 0},
        DecimalCase{"TrailingBlank", "1.5 ", Kind::Finite, false, "15", 0},
        DecimalCase{"BrokenExponent", "2.5e", Kind::Finite, false, "25", 0},
        DecimalCase{"Empty", "", Kind::Zero, false, "", 0},
        DecimalCase{"Letters", "abc", Kind::Zero, false, "", 0},
        DecimalCase{"EndsAtNul", "12\0"s + "34", Kind::Finite, false, "12", 0},
        DecimalCase{"TooManyDigits", std::string(5000, '1'), Kind::Overflow, false, "", 0},
        DecimalCase{"LongButFine", "0." + std::string(40000, '0') + "5e40002", Kind::Finite, false,
                    "5", 1}),
    test::CaseName{});

TEST(TextToNumber, DigitIntegerLimitLiesAtTheExtendedRange) {
    // 4933 significant digits: 1.1e4932 still fits the 64-bit intermediate,
    // 1.2e4932 does not.  Leading zeros do not count.
    const std::string fits = "000" + std::string("11") + std::string(4931, '0');
    const std::string overflows = "12" + std::string(4931, '0');
    // fits has 4933 significant digits after its three leading zeros; at e-9000 its value lies far
    // below the doubles and reads as 0.
    EXPECT_EQ(TextToNumber(fits + "e-9000"), 0.0);
    // overflows faults even though its exponent brings the value down to 0: the digits alone are
    // too large.
    EXPECT_THROW((void)TextToNumber(overflows + "e-9000"), ArithFault);
    // 11 × 10^4931 × 10^-4932 = 1.1.
    EXPECT_EQ(TextToNumber(fits + "e-4932"), 1.1);
}

TEST(TextToNumber, LongTextsStayCheap) {
    // One megabyte of blanks and zeros reads without quadratic cost.
    EXPECT_EQ(TextToNumber(std::string(1 << 20, ' ') + "7"), 7.0);
    // Value 1 × 10^(-1048577 + 1048576) = 0.1.
    EXPECT_EQ(TextToNumber("0." + std::string(1 << 20, '0') + "1e1048576"), 0.1);
    // An exponent of 2^20 nines lies beyond the upper bound, so the reading gives infinity rather
    // than a fault.
    EXPECT_EQ(TextToNumber("1e" + std::string(1 << 20, '9')), kInf);
}

struct WriteCase {
    double value;
    std::string text;
    // Blanks put before text at width 8: 8 minus the text length, or 0 when the text is longer, as
    // the text is never cut.
    int blanksAt8;
    int blanksAt5;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.text; }

class NumberToTextTable : public testing::TestWithParam<WriteCase> {};

// "1.0000" has six characters, so two blanks at width 8 and none at width 5; "+Inf" gets four and
// one.
TEST_P(NumberToTextTable, PadsTheSameTextToBothWidths) {
    const WriteCase& c = GetParam();
    EXPECT_EQ(NumberToText(c.value, 8, 4), std::string(c.blanksAt8, ' ') + c.text);
    EXPECT_EQ(NumberToText(c.value, 5, 4), std::string(c.blanksAt5, ' ') + c.text);
}

TEST_P(NumberToTextTable, ReadsBackAsTheValueShown) {
    const WriteCase& c = GetParam();
    const double back = TextToNumber(NumberToText(c.value, 8, 4));
    if (std::isinf(c.value)) {
        // The padded "+Inf" is not a number text and reads as +0, compared by bits.
        EXPECT_EQ(Bits(back), Bits(0.0));
    } else {
        // Leading blanks are skipped on reading, so the padded text reads as the bare one.
        EXPECT_EQ(Bits(back), Bits(TextToNumber(c.text))) << c.text;
        // The sign survives rounding to zero: -0.00004 is written "-0.0000" and reads as -0.0.
        EXPECT_EQ(std::signbit(back), std::signbit(c.value));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberToTextTable,
    // clang-format off
    //        value                      text                             blanks at widths 8 and 5
    testing::Values(
        WriteCase{1,                         "1.0000",                        2, 0},
        WriteCase{-1,                        "-1.0000",                       1, 0},
        WriteCase{0,                         "0.0000",                        2, 0},
        WriteCase{-0.0,                      "-0.0000",                       1, 0},
        WriteCase{0.5,                       "0.5000",                        2, 0},
        WriteCase{2.0 / 3,                   "0.6667",                        2, 0},
        WriteCase{-2.0 / 3,                  "-0.6667",                       1, 0},
        WriteCase{99.5,                      "99.5000",                       1, 0},
        WriteCase{123.456,                   "123.4560",                      0, 0},
        WriteCase{12345.6789,                "12345.6789",                    0, 0},
        WriteCase{-0.00004,                  "-0.0000",                       1, 0},
        WriteCase{-1e-17,                    "-0.0000",                       1, 0},
        WriteCase{0.00005,                   "0.0001",                        2, 0},
        WriteCase{0.000049999,               "0.0000",                        2, 0},
        WriteCase{0.00015,                   "0.0002",                        2, 0},
        WriteCase{0.03125,                   "0.0313",                        2, 0},
        WriteCase{-0.03125,                  "-0.0313",                       1, 0},
        WriteCase{9.99995,                   "10.0000",                       1, 0},
        WriteCase{999.99995,                 "1000.0000",                     0, 0},
        WriteCase{1e20,                      "100000000000000000000.0000",    0, 0},
        WriteCase{1180591620717411303424.0,  "1180591620717411300000.0000",   0, 0},
        // The switch to exponent form lies exactly at 2^120.
        WriteCase{0x1.fffffffffffffp+119,    "1329227995784915730000000000000000000.0000", 0, 0},
        WriteCase{0x1p+120,                  " 1.3E+0036",                    0, 0},
        WriteCase{2e36,                      " 2.0E+0036",                    0, 0},
        WriteCase{-2e36,                     "-2.0E+0036",                    0, 0},
        WriteCase{9.96e36,                   " 1.0E+0037",                    0, 0},
        WriteCase{1e100,                     " 1.0E+0100",                    0, 0},
        WriteCase{kInf,                      "+Inf",                          4, 1},
        WriteCase{-kInf,                     "-Inf",                          4, 1}),
    // clang-format on
    test::CaseName{});

struct FormatCase {
    double value;
    int width;
    int decimals;
    std::string text;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.value << " width " << c.width << " decimals " << c.decimals;
}

class NumberToTextFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(NumberToTextFormats, FollowsWidthAndDecimals) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(NumberToText(c.value, c.width, c.decimals), c.text);
}

// Exponent form at width 14: sign place, one digit, point, five decimals and the six-character
// exponent fill exactly 14. Negative width and decimals behave as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberToTextFormats,
    testing::Values(FormatCase{12345.6789, 10, 2, "  12345.68"}, FormatCase{2.5, 0, 0, "3"},
                    FormatCase{0.5, 0, 0, "1"}, FormatCase{-0.5, 0, 0, "-1"},
                    FormatCase{0.4, 0, 0, "0"}, FormatCase{std::nan(""), 5, 4, "  Nan"},
                    // Places beyond the digit string are zeros, with no second rounding.
                    FormatCase{0.1, 0, 20, "0.10000000000000001000"},
                    FormatCase{1e20, 0, 1, "100000000000000000000.0"},
                    // Exponent form: significant digits follow the width.
                    FormatCase{2e36, 14, 4, " 2.00000E+0036"},
                    FormatCase{-1.5e300, 40, 0,
                               std::string(14, ' ') + "-1.50000000000000008E+0300"},
                    FormatCase{DBL_MAX, 8, 4, " 1.8E+0308"},
                    // Just below the switch to exponent form, 37 integer digits.
                    FormatCase{std::nextafter(std::ldexp(1.0, 120), 0.0), 0, 0,
                               "1329227995784915730000000000000000000"},
                    FormatCase{1.0, -5, -3, "1"}),
    test::CaseName{});

TEST(NumberToText, NeverExceeds255Characters) {
    // The largest double below 2^120, negated: the longest text in fixed form, with 37 integer
    // digits.
    const double longest = -std::nextafter(std::ldexp(1.0, 120), 0.0);
    const std::string text = NumberToText(longest, 1000, 1000);
    EXPECT_EQ(text.size(), 255u);
    EXPECT_EQ(text.substr(0, 3), "-13");
    // Sign, 37 digits and the point, then 216 decimals, reach 255.
    EXPECT_EQ(text.find('.'), 38u);  // sign, 37 digits, then 216 decimals
    EXPECT_EQ(NumberToText(1.0, 300, 4).size(), 255u);
    // One digit, the point and 216 decimals give 218: decimals stop at 216 even when the total
    // would stay under 255.
    EXPECT_EQ(NumberToText(1.0, 0, 300).size(), 218u);
}

}  // namespace
}  // namespace vektoria
