// Reading numbers from text: the short path through std::from_chars, the
// full scan for everything else, and the rules for malformed texts.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

#include "fparith/arith_fault.h"
#include "fparith/extended.h"
#include "numtext/numtext.h"

namespace vektoria {

namespace {

// Decimal scales at or beyond this bound give infinity or zero outright.
constexpr int64_t kScaleBound = 5120;
// The digit integer is gathered at 64-bit precision, whose largest finite
// value has 4933 digits: fewer digits never overflow it, more always do.
constexpr size_t kExtendedDigits = 4933;
// Exponent digits beyond this magnitude cannot change the outcome.
constexpr int64_t kExponentCap = 1'000'000'000;

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The mantissa digits of a text, in the two pieces before and after the point.
struct Digits {
    std::string_view whole;
    std::string_view fraction;

    size_t Count() const { return whole.size() + fraction.size(); }
    char At(size_t i) const { return i < whole.size() ? whole[i] : fraction[i - whole.size()]; }
};

struct Scan {
    bool negative = false;
    bool wellFormed = false;
    Digits digits;
    int64_t exponent = 0;
    // Counted on the way: leading zeros and significant digits.
    size_t leadingZeros = 0;
    size_t significant = 0;
};

// Eight bytes at `p`, for runs of digits taken a word at a time.
uint64_t Word(const char* p) {
    uint64_t w = 0;
    std::memcpy(&w, p, sizeof w);
    return w;
}

constexpr uint64_t kEachByte = 0x0101010101010101ULL;

// Whether all eight bytes of a word are digits: the high nibble of each is
// 3, and adding 6 to the low nibble carries out of none.
bool AllDigits(uint64_t w) {
    return (w & (0xF0 * kEachByte)) == 0x30 * kEachByte &&
           (((w & (0x0F * kEachByte)) + 0x06 * kEachByte) & (0xF0 * kEachByte)) == 0;
}

// A block of '0' that long runs are compared against: the library's
// comparison takes many bytes at a time.
constexpr std::array<char, 1024> kZeroBlock = [] {
    std::array<char, 1024> block{};
    block.fill('0');
    return block;
}();

// Skips the run of `'0'` (or of any digits) from i, a block and then a word
// at a time where the text is long: files bring tokens of hundreds of
// thousands of digits.
size_t SkipZeros(std::string_view text, size_t i) {
    while (i + kZeroBlock.size() <= text.size() &&
           std::memcmp(text.data() + i, kZeroBlock.data(), kZeroBlock.size()) == 0)
        i += kZeroBlock.size();
    while (i + 8 <= text.size() && Word(text.data() + i) == '0' * kEachByte) i += 8;
    while (i < text.size() && text[i] == '0') ++i;
    return i;
}

size_t SkipDigits(std::string_view text, size_t i) {
    while (i + 8 <= text.size() && AllDigits(Word(text.data() + i))) i += 8;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i;
}

std::string_view TakeDigits(std::string_view text, size_t& i, Scan& scan) {
    const size_t begin = i;
    if (scan.significant == 0) {
        const size_t zerosFrom = i;
        i = SkipZeros(text, i);
        scan.leadingZeros += i - zerosFrom;
    }
    const size_t digitsFrom = i;
    i = SkipDigits(text, i);
    scan.significant += i - digitsFrom;
    return text.substr(begin, i - begin);
}

// Reads as far as the text follows the form; `wellFormed` tells whether it
// did to the end.  A character of code 0 ends the text: nothing after it is
// read, and no character breaks the form by being one.
Scan ScanText(std::string_view text) {
    Scan scan;
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) scan.negative = text[i++] == '-';
    if (i == text.size() || text[i] == '\0') return scan;  // nothing, or a lone sign

    scan.digits.whole = TakeDigits(text, i, scan);
    if (i < text.size() && text[i] == '.') scan.digits.fraction = TakeDigits(text, ++i, scan);
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
        if (i == text.size() || !IsDigit(text[i])) return scan;
        int64_t exponent = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i)
            exponent = std::min(exponent * 10 + (text[i] - '0'), kExponentCap);
        scan.exponent = expNegative ? -exponent : exponent;
    }
    scan.wellFormed = i == text.size() || text[i] == '\0';
    return scan;
}

// Gathers the digit integer digit by digit at 64-bit precision, as the
// intermediate does: false when it grows beyond that format's range.  Only
// texts of 4933 or more significant digits come here; kept out of line so
// that the common path stays small.
[[gnu::noinline]] bool DigitIntegerFits(const Digits& digits, size_t first) noexcept {
    if (digits.Count() - first > kExtendedDigits) return false;
    try {
        Extended m = 0.0;
        for (size_t i = first; i < digits.Count(); ++i)
            m = m * 10.0 + static_cast<double>(digits.At(i) - '0');
    } catch (const ArithFault&) {
        return false;
    }
    return true;
}

// The double nearest to digits × 10^scale, for a non-zero digit integer;
// a value beyond the double range is the overflow fault.  Kept out of line,
// like DigitIntegerFits: the common short texts take QuickValue, and its
// inlined code stays small.
[[gnu::noinline]] NumberReading NearestDouble(const Digits& digits, size_t first, int64_t scale) {
    const size_t significant = digits.Count() - first;
    char small[96];
    std::string large;
    char* buf = small;
    const size_t need = significant + 24;
    if (need > sizeof small) {
        large.resize(need);
        buf = large.data();
    }
    char* p = buf;
    for (size_t i = first; i < digits.Count(); ++i) *p++ = digits.At(i);
    *p++ = 'e';
    p = std::to_chars(p, buf + need, scale).ptr;
    NumberReading reading;
    const auto result = std::from_chars(buf, p, reading.value);
    if (result.ec == std::errc::result_out_of_range) {
        // Out of range either way: at least 1 means too large, else too small.
        reading.value = 0.0;
        reading.overflow = static_cast<int64_t>(significant) + scale > 0;
    }
    return reading;
}

// Bodies up to this length go to the standard conversion as they stand.
constexpr size_t kDirectBodyMax = 64;

// The common case in one step: blanks, a sign and a short body that the
// standard conversion takes whole and in range.  Its syntax, from a digit
// or a point on, is the well-formed one; anything else takes the full path.
bool QuickValue(std::string_view text, double& value) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::string_view body = text.substr(i);
    if (body.empty() || body.size() > kDirectBodyMax || !(IsDigit(body[0]) || body[0] == '.'))
        return false;
    const char* end = body.data() + body.size();
    const auto result = std::from_chars(body.data(), end, value);
    if (result.ec != std::errc() || (result.ptr != end && *result.ptr != '\0')) return false;
    if (negative) value = -value;
    return true;
}

// What a scan reads as by the reading rules, before any rounding: zero,
// the digit integer times a power of ten, an infinity, or a digit integer
// too long for the intermediate.  The one place where those rules live.
struct ScannedDecimal {
    DecimalReading::Kind kind = DecimalReading::Kind::Zero;
    bool negative = false;
    int64_t scale = 0;
};

ScannedDecimal DecimalOf(const Scan& scan) {
    using Kind = DecimalReading::Kind;
    if (scan.significant >= kExtendedDigits && !DigitIntegerFits(scan.digits, scan.leadingZeros))
        return {Kind::Overflow, false, 0};
    const bool zero = scan.significant == 0;
    // A malformed text gives the digits read so far as an integer, unsigned.
    if (!scan.wellFormed) return {zero ? Kind::Zero : Kind::Finite, false, 0};
    const int64_t scale = scan.exponent - static_cast<int64_t>(scan.digits.fraction.size());
    if (zero || scale <= -kScaleBound) return {Kind::Zero, scan.negative, 0};
    if (scale >= kScaleBound) return {Kind::Infinite, scan.negative, 0};
    return {Kind::Finite, scan.negative, scale};
}

// The number a scan reads as: the decimal rounded to the nearest double.
NumberReading NumberOf(const Scan& scan, const ScannedDecimal& decimal) {
    using Kind = DecimalReading::Kind;
    const double sign = decimal.negative ? -1.0 : 1.0;
    NumberReading reading{std::copysign(0.0, sign), false, scan.wellFormed};
    switch (decimal.kind) {
        case Kind::Zero:
            break;
        case Kind::Overflow:
            reading.value = 0.0;
            reading.overflow = true;
            break;
        case Kind::Infinite:
            reading.value = std::copysign(std::numeric_limits<double>::infinity(), sign);
            break;
        case Kind::Finite:
            reading = NearestDouble(scan.digits, scan.leadingZeros, decimal.scale);
            reading.value = std::copysign(reading.value, sign);
            reading.wellFormed = scan.wellFormed;
            break;
    }
    return reading;
}

}  // namespace

NumberReading ReadNumber(std::string_view text) noexcept {
    if (double quick; QuickValue(text, quick)) return {quick, false, true};
    const Scan scan = ScanText(text);
    return NumberOf(scan, DecimalOf(scan));
}

DecimalReading ReadDecimal(std::string_view text) {
    using Kind = DecimalReading::Kind;
    const Scan scan = ScanText(text);
    const ScannedDecimal decimal = DecimalOf(scan);
    DecimalReading reading;
    reading.kind = decimal.kind;
    reading.negative = decimal.negative;
    reading.scale = decimal.scale;
    // A finite decimal beyond the double range does not read as a number.
    if (decimal.kind == Kind::Finite && NumberOf(scan, decimal).overflow)
        reading.kind = Kind::Overflow;
    if (reading.kind != Kind::Finite) {
        reading.scale = 0;
        return reading;
    }
    const Digits& digits = scan.digits;
    reading.digits.reserve(scan.significant);
    for (size_t i = scan.leadingZeros; i < digits.Count(); ++i)
        reading.digits.push_back(digits.At(i));
    return reading;
}

double TextToNumber(std::string_view text) {
    const NumberReading reading = ReadNumber(text);
    if (reading.overflow) throw ArithFault(ArithKind::Overflow);
    return reading.value;
}

}  // namespace vektoria
