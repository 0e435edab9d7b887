/*
 * Writes exact rationals the way the results grid writes numbers. It cuts the value to one decimal
 * digit beyond what will be shown and passes those digits to the program's fixed and exponent
 * notations, which round from them. LeadingExponent places the first significant digit for
 * exponent form, and ExactAsShown reads the shape of a shown text to pick the form and the digit
 * count. SameShownNumber then compares the texts, ignoring surrounding blanks and the sign of a
 * zero.
 */
#include "exact/exact_text.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "numtext/numtext.h"

namespace vektoria {

namespace {

// Expects a non-negative exponent; every caller negates a negative power before calling.
mpz_class PowerOfTen(long exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(exponent));
    return power;
}

// The digits of |q| cut off (not rounded) `places` after the point, at
// least one before it: what the program's notation rounds from.
DecimalDigits CutDigits(const mpq_class& q, long places) {
    mpz_class num = abs(q.get_num());
    mpz_class den = q.get_den();
    if (places >= 0)
        num *= PowerOfTen(places);
    else
        den *= PowerOfTen(-places);
    mpz_class cut;
    // Floor division of a non-negative numerator truncates: 32/3 with 5 places gives 3200000/3 =
    // 1066666, and intLength 7 − 5 = 2 reads it as 10.66666.
    mpz_fdiv_q(cut.get_mpz_t(), num.get_mpz_t(), den.get_mpz_t());
    DecimalDigits d{cut.get_str(), 0};
    d.intLength = static_cast<int>(static_cast<long>(d.digits.size()) - places);
    return d;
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
    // Example: 1/3 gives the estimate 1 − 1 = 0, and since 1/3 < 10^0 the second loop lowers it to
    // −1.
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
    // Asking for decimals + 1 places leaves one digit past the last shown one for the notation to
    // round from.
    return FixedNotation(sgn(q) < 0, CutDigits(q, decimals + 1), decimals);
}

std::string ExactExponentText(const mpq_class& q, int significant) {
    significant = std::max(significant, 1);
    // Zero has no leading exponent, so it goes straight to the notation as the single digit "0".
    if (sgn(q) == 0) return ExponentNotation(false, {"0", 1}, significant);
    const long exponent = LeadingExponent(q);
    // significant − exponent places keeps the wanted digits plus one: 1234 with two digits has
    // exponent 3, so places −1 cuts to 123 with intLength 4.
    return ExponentNotation(sgn(q) < 0, CutDigits(q, significant - exponent), significant);
}

std::string ExactResultText(const mpq_class& q) {
    mpz_class exponentFormFrom = 1;
    exponentFormFrom <<= kExponentFormBits;
    if (abs(q) < exponentFormFrom) return ExactFixedText(q, kShownDecimals);
    return ExactExponentText(q, ExponentFormDigits(kResultWidth));
}

std::string ExactAsShown(const mpq_class& q, std::string_view shown) {
    shown = Trimmed(shown);
    const size_t e = shown.find('E');
    if (e != std::string_view::npos) {
        const std::string_view significand = shown.substr(0, e);
        // Counts every digit of the significand, before and after the point, as the significant
        // digits to match.
        const auto digits = std::count_if(significand.begin(), significand.end(),
                                          [](char ch) { return ch >= '0' && ch <= '9'; });
        return ExactExponentText(q, static_cast<int>(digits));
    }
    const size_t point = shown.find('.');
    // A text without a point counts as zero decimals; the trimming above keeps trailing blanks
    // from adding to the count.
    const size_t decimals = point == std::string_view::npos ? 0 : shown.size() - point - 1;
    return ExactFixedText(q, static_cast<int>(decimals));
}

std::string FractionText(const mpq_class& q) {
    static const mpz_class kLargestDenominator = 999999;
    if (q.get_den() == 1 || q.get_den() > kLargestDenominator) return {};
    return q.get_str();
}

bool SameShownNumber(std::string_view a, std::string_view b) {
    a = Trimmed(a);
    b = Trimmed(b);
    if (a == b) return true;
    // Only a sign before an all-zero significand is dropped, so "-0.0000" matches "0.0000" while
    // "-1.0" still differs from "1.0"; the exponent's digits are not looked at.
    if (!a.empty() && a.front() == '-' && WritesZero(a)) a.remove_prefix(1);
    if (!b.empty() && b.front() == '-' && WritesZero(b)) b.remove_prefix(1);
    return a == b;
}

}  // namespace vektoria
