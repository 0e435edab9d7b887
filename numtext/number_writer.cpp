// Writing numbers as text: fixed and exponent form at a width and a count
// of decimals, and the shortest text that reads back exactly.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "numtext/numtext.h"

namespace vektoria {

namespace {

constexpr int kMaxWidth = 255;
constexpr int kMaxDecimals = 216;
// From this magnitude on, numbers are written in exponent form.
const double kExponentFormFrom = std::ldexp(1.0, kExponentFormBits);

// The magnitude at 18 significant digits, or at 17 decimal places below 10.
DecimalDigits MagnitudeDigits(double magnitude) {
    char buf[64];
    DecimalDigits d;
    if (magnitude < 10.0) {
        const auto end =
            std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, 17).ptr;
        const std::string_view text(buf, static_cast<size_t>(end - buf));
        const size_t point = text.find('.');
        d.digits.assign(text.substr(0, point));
        d.digits.append(text.substr(point + 1));
        d.intLength = static_cast<int>(point);
    } else {
        const auto end =
            std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 17).ptr;
        const std::string_view text(buf, static_cast<size_t>(end - buf));
        const size_t e = text.find('e');
        d.digits.push_back(text[0]);
        d.digits.append(text.substr(2, e - 2));
        int exp10 = 0;
        std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(),
                        exp10);
        d.intLength = exp10 + 1;
    }
    return d;
}

}  // namespace

void DecimalDigits::RoundHalfUpTo(size_t keep) {
    if (keep >= digits.size()) return;
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (!up) return;
    size_t i = keep;
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i > 0) {
        ++digits[i - 1];
    } else {
        digits.insert(digits.begin(), '1');
        ++intLength;
    }
}

int ExponentFormDigits(int width) { return std::clamp(width - 8, 2, 18); }

std::string FixedNotation(bool negative, DecimalDigits d, int decimals) {
    if (d.intLength < 1) {  // 0.0012 as "12" and -2: the zeros in front first
        d.digits.insert(0, static_cast<size_t>(1 - d.intLength), '0');
        d.intLength = 1;
    }
    // Both are small: at most 309 integer digits and 216 decimals from a
    // double, a few thousand from an exact value.
    const size_t keep = static_cast<size_t>(d.intLength) + static_cast<size_t>(decimals);
    if (keep < d.digits.size())
        d.RoundHalfUpTo(keep);
    else
        d.digits.append(keep - d.digits.size(), '0');  // no second rounding
    const std::string_view all(d.digits);
    std::string_view whole = all.substr(0, static_cast<size_t>(d.intLength));
    while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
    std::string text = negative ? "-" : "";
    text.append(whole);
    if (decimals > 0) {
        text.push_back('.');
        text.append(all.substr(static_cast<size_t>(d.intLength)));
    }
    return text;
}

std::string ExponentNotation(bool negative, DecimalDigits d, int significant) {
    int exp10 = d.intLength - 1;
    const auto keep = static_cast<size_t>(std::max(significant, 1));
    if (d.digits.size() < keep) d.digits.append(keep - d.digits.size(), '0');
    d.RoundHalfUpTo(keep);
    if (d.digits.size() > keep) {  // carried to 10
        d.digits.pop_back();
        ++exp10;
    }
    std::string text = negative ? "-" : "";
    text.push_back(d.digits[0]);
    if (keep > 1) {
        text.push_back('.');
        text.append(d.digits, 1);
    }
    char exp[16];
    const auto end = std::to_chars(exp, exp + sizeof exp, exp10 < 0 ? -exp10 : exp10).ptr;
    text.append(exp10 < 0 ? "E-" : "E+");
    if (end - exp < 4) text.append(static_cast<size_t>(4 - (end - exp)), '0');
    text.append(exp, end);
    return text;
}

std::string NumberToText(double value, int width, int decimals) {
    width = std::clamp(width, 0, kMaxWidth);
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    std::string text;
    if (std::isnan(value))
        text = "Nan";
    else if (std::isinf(value))
        text = value > 0 ? "+Inf" : "-Inf";
    else if (std::fabs(value) < kExponentFormFrom)
        text = FixedNotation(std::signbit(value), MagnitudeDigits(std::fabs(value)), decimals);
    else  // a positive value gets a blank in place of the sign
        text = (std::signbit(value) ? "" : " ") +
               ExponentNotation(std::signbit(value), MagnitudeDigits(std::fabs(value)),
                                ExponentFormDigits(width));
    if (text.size() < static_cast<size_t>(width))
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

std::string ShortestNumberText(double value) {
    if (std::isnan(value)) return "Nan";
    if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
    // The fewest significant digits that read back as the value, in
    // exponent form; the plain form where it is no longer.  A large integer
    // is not written with the digits of its binary value: 2^60 is
    // 1152921504606847000, not 1152921504606846976.
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific).ptr;
    const std::string scientific(buf, end);
    const size_t e = scientific.find('e');
    const bool negative = scientific.front() == '-';
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (scientific[i] != '.') digits.push_back(scientific[i]);
    int exp10 = 0;
    std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+'),
                    scientific.data() + scientific.size(), exp10);
    std::string plain = negative ? "-" : "";
    if (exp10 < 0) {
        plain += "0.";
        plain.append(static_cast<size_t>(-exp10 - 1), '0');
        plain += digits;
    } else if (static_cast<size_t>(exp10) + 1 >= digits.size()) {
        plain += digits;
        plain.append(static_cast<size_t>(exp10) + 1 - digits.size(), '0');
    } else {
        plain += digits.substr(0, static_cast<size_t>(exp10) + 1);
        plain += '.';
        plain += digits.substr(static_cast<size_t>(exp10) + 1);
    }
    return plain.size() <= scientific.size() ? plain : scientific;
}

}  // namespace vektoria
