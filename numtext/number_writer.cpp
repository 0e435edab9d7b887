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
const double kExponentFormFrom = std::ldexp(1.0, 120);

// A decimal digit string with the count of digits before the point.
struct DecimalDigits {
    std::string digits;
    int intLength = 0;

    // Rounds half up so that `keep` digits remain; a carry out of the leading
    // digit adds a digit in front.
    void RoundHalfUpTo(size_t keep) {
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
};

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

std::string FixedText(double value, int decimals) {
    DecimalDigits d = MagnitudeDigits(std::fabs(value));
    // Both are small: at most 309 integer digits and 216 decimals.
    const size_t keep = static_cast<size_t>(d.intLength) + static_cast<size_t>(decimals);
    if (keep < d.digits.size())
        d.RoundHalfUpTo(keep);
    else
        d.digits.append(keep - d.digits.size(), '0');  // no second rounding
    const std::string_view all(d.digits);
    std::string_view whole = all.substr(0, static_cast<size_t>(d.intLength));
    while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
    std::string text = std::signbit(value) ? "-" : "";
    text.append(whole);
    if (decimals > 0) {
        text.push_back('.');
        text.append(all.substr(static_cast<size_t>(d.intLength)));
    }
    return text;
}

std::string ExponentText(double value, int width) {
    const int significant = std::clamp(width - 8, 2, 18);
    DecimalDigits d = MagnitudeDigits(std::fabs(value));
    int exp10 = d.intLength - 1;
    d.RoundHalfUpTo(static_cast<size_t>(significant));
    if (d.digits.size() > static_cast<size_t>(significant)) {  // carried to 10
        d.digits.pop_back();
        ++exp10;
    }
    std::string text(1, std::signbit(value) ? '-' : ' ');
    text.push_back(d.digits[0]);
    text.push_back('.');
    text.append(d.digits, 1);
    char exp[8];
    const auto end = std::to_chars(exp, exp + sizeof exp, exp10).ptr;
    text.append("E+");
    text.append(static_cast<size_t>(4 - (end - exp)), '0');
    text.append(exp, end);
    return text;
}

}  // namespace

std::string NumberToText(double value, int width, int decimals) {
    width = std::clamp(width, 0, kMaxWidth);
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    std::string text;
    if (std::isnan(value))
        text = "Nan";
    else if (std::isinf(value))
        text = value > 0 ? "+Inf" : "-Inf";
    else if (std::fabs(value) < kExponentFormFrom)
        text = FixedText(value, decimals);
    else
        text = ExponentText(value, width);
    if (text.size() < static_cast<size_t>(width))
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

std::string ShortestNumberText(double value) {
    if (std::isnan(value)) return "Nan";
    if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    return std::string(buf, end);
}

}  // namespace vektoria
