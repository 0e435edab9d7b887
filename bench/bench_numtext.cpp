// Number text against the standard library on the same inputs: thousands
// of different texts and values in turn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "numtext/numtext.h"

namespace {

// Many different texts and values, read and written in turn, so that no
// branch of the reading and writing is learnt by heart: 4096 cell texts
// (integers, decimals of 1 to 17 digits, exponents, signs) and 4096 values
// (results, fractions, large and small numbers), from a fixed seed.
constexpr size_t kSetSize = 4096;

// A fixed seed makes every run parse the same 4096 texts. Integers keep at most six digits
// ("1234567" gives "123456"). Decimals split after 1 + n/3 digits ("1234567" gives "123.4567").
// Exponents put the point after the first digit ("1.234567E-12").
std::vector<std::string> Tokens() {
    std::mt19937_64 random(20261213);
    std::uniform_int_distribution<int> kind(0, 3), digits(1, 17), exponent(-30, 30), sign(0, 1);
    std::uniform_int_distribution<int> digit(0, 9);
    std::vector<std::string> tokens;
    while (tokens.size() < kSetSize) {
        std::string t = sign(random) ? "-" : "";
        const int n = digits(random);
        std::string body;
        for (int i = 0; i < n; ++i) body += static_cast<char>('0' + digit(random));
        switch (kind(random)) {
            case 0:  // an integer
                t += body.substr(0, std::min<size_t>(body.size(), 6));
                break;
            case 1:  // a decimal
            case 2:
                t += body.substr(0, 1 + body.size() / 3) + "." + body.substr(1 + body.size() / 3);
                break;
            default:  // an exponent
                t += body.substr(0, 1) + "." + body.substr(1) + "E" +
                     std::to_string(exponent(random));
                break;
        }
        // Only a one-digit decimal ends in '.', as in "7.", which becomes "7.5".
        if (t.back() == '.') t += '5';
        tokens.push_back(t);
    }
    return tokens;
}

// Each value is uniform in ±1000 scaled by 10^k with k from -8 to 8: 123.4 with k = -3 gives
// 0.1234.
std::vector<double> Values() {
    std::mt19937_64 random(20261214);
    std::uniform_real_distribution<double> uniform(-1000.0, 1000.0);
    std::uniform_int_distribution<int> scale(-8, 8);
    std::vector<double> values;
    while (values.size() < kSetSize)
        values.push_back(uniform(random) * std::pow(10.0, scale(random)));
    return values;
}

// Built once at static initialisation, outside every timed loop.
const std::vector<std::string> kTokens = Tokens();
const std::vector<double> kValues = Values();

void BM_TextToNumber(benchmark::State& state) {
    for (auto _ : state)
        for (const std::string& t : kTokens) benchmark::DoNotOptimize(vektoria::TextToNumber(t));
    // Items are counted per text, so the reported rate is texts per second, not passes over the
    // set.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kTokens.size()));
}
BENCHMARK(BM_TextToNumber);

void BM_FromChars(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& t : kTokens) {
            double v = 0;
            // The result code is ignored; after a failed parse, v keeps 0.
            std::from_chars(t.data(), t.data() + t.size(), v);
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kTokens.size()));
}
BENCHMARK(BM_FromChars);

void BM_NumberToText(benchmark::State& state) {
    for (auto _ : state)
        for (double v : kValues) benchmark::DoNotOptimize(vektoria::NumberToText(v, 8, 4));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kValues.size()));
}
BENCHMARK(BM_NumberToText);

void BM_Snprintf(benchmark::State& state) {
    for (auto _ : state) {
        for (double v : kValues) {
            char buffer[64];
            // The peer also builds a std::string from its buffer, so both sides pay for producing
            // a string.
            std::snprintf(buffer, sizeof buffer, "%8.4f", v);
            benchmark::DoNotOptimize(std::string(buffer));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kValues.size()));
}
BENCHMARK(BM_Snprintf);

}  // namespace

int main(int argc, char** argv) {
    vektoria::bench::InitializeWithRatioDefaults(argc, argv);
    vektoria::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Prints the median time of each operation over its standard-library peer, with the verdict
    // met when the ratio is at most 2.0.
    reporter.PrintRatio("BM_TextToNumber", "BM_FromChars", 2.0);
    reporter.PrintRatio("BM_NumberToText", "BM_Snprintf", 2.0);
    benchmark::Shutdown();
}
