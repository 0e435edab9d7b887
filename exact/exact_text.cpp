#include "exact/exact_text.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace vektoria {

namespace {

mpz_class PowerOfTen(long exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(exponent));
    return power;
}

// |q| times ten to the `shift`, rounded half away from zero to an integer.
mpz_class RoundedMagnitude(const mpq_class& q, long shift) {
    mpz_class num = abs(q.get_num());
    mpz_class den = q.get_den();
    if (shift >= 0)
        num *= PowerOfTen(shift);
    else
        den *= PowerOfTen(-shift);
    // floor((2 num + den) / (2 den))
    mpz_class twice = 2 * num + den;
    mpz_class rounded;
    mpz_class twiceDen = 2 * den;
    mpz_fdiv_q(rounded.get_mpz_t(), twice.get_mpz_t(), twiceDen.get_mpz_t());
    return rounded;
}

// The power of ten of the leading digit of a non-zero |q|.
long LeadingExponent(const mpq_class& q) {
    const mpq_class magnitude = abs(q);
    // The counts of digits may each be one too many: correct the estimate.
    long e = static_cast<long>(mpz_sizeinbase(magnitude.get_num_mpz_t(), 10)) -
             static_cast<long>(mpz_sizeinbase(magnitude.get_den_mpz_t(), 10));
    const auto power = [](long p) {
        return p >= 0 ? mpq_class(PowerOfTen(p)) : mpq_class(mpz_class(1), PowerOfTen(-p));
    };
    while (magnitude >= power(e + 1)) ++e;
    while (magnitude < power(e)) --e;
    return e;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Every digit of the number's significand is a zero.
bool WritesZero(std::string_view text) {
    const std::string_view significand = text.substr(0, text.find('E'));
    return std::none_of(significand.begin(), significand.end(),
                        [](char ch) { return ch >= '1' && ch <= '9'; });
}

}  // namespace

std::string ExactFixedText(const mpq_class& q, int decimals) {
    decimals = std::max(decimals, 0);
    std::string digits = RoundedMagnitude(q, decimals).get_str();
    const auto places = static_cast<size_t>(decimals);
    if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
    if (places > 0) digits.insert(digits.size() - places, 1, '.');
    return (sgn(q) < 0 ? "-" : "") + digits;
}

std::string ExactExponentText(const mpq_class& q, int significant) {
    significant = std::max(significant, 1);
    long exponent = 0;
    std::string digits(static_cast<size_t>(significant), '0');
    if (sgn(q) != 0) {
        exponent = LeadingExponent(q);
        digits = RoundedMagnitude(q, significant - 1 - exponent).get_str();
        if (digits.size() > static_cast<size_t>(significant)) {  // rounded up to a power of ten
            digits.pop_back();
            ++exponent;
        }
    }
    std::string text = sgn(q) < 0 ? "-" : "";
    text += digits.front();
    if (digits.size() > 1) text += '.' + digits.substr(1);
    std::string power = std::to_string(exponent < 0 ? -exponent : exponent);
    if (power.size() < 4) power.insert(0, 4 - power.size(), '0');
    return text + (exponent < 0 ? "E-" : "E+") + power;
}

std::string ExactAsShown(const mpq_class& q, std::string_view shown) {
    shown = Trimmed(shown);
    const size_t e = shown.find('E');
    if (e != std::string_view::npos) {
        const std::string_view significand = shown.substr(0, e);
        const auto digits = std::count_if(significand.begin(), significand.end(),
                                          [](char ch) { return ch >= '0' && ch <= '9'; });
        return ExactExponentText(q, static_cast<int>(digits));
    }
    const size_t point = shown.find('.');
    const size_t decimals = point == std::string_view::npos ? 0 : shown.size() - point - 1;
    return ExactFixedText(q, static_cast<int>(decimals));
}

bool SameShownNumber(std::string_view a, std::string_view b) {
    a = Trimmed(a);
    b = Trimmed(b);
    if (a == b) return true;
    if (!a.empty() && a.front() == '-' && WritesZero(a)) a.remove_prefix(1);
    if (!b.empty() && b.front() == '-' && WritesZero(b)) b.remove_prefix(1);
    return a == b;
}

}  // namespace vektoria
