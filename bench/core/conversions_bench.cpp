// NumberToText against snprintf("%.13g"), TextToNumber against strtod, and FormatNumber, side by
// side on the same values.
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/conversions.hpp"

namespace {

// Numbers such as the calculator shows: weights, deductions, payments, thirds.
std::vector<double> TypicalValues() {
    // The fixed seed gives the same values on every call, so benchmarks that each call this
    // function time the same input.
    std::mt19937_64 random(1);
    std::vector<double> values;
    // The count must not fall below 1024: the timed loops pick elements with `& 1023`, which
    // reaches every index from 0 to 1023.
    for (int i = 0; i < 1024; ++i) {
        switch (i % 4) {
            case 0:
                values.push_back(static_cast<double>(random() % 100000));
                break;
            case 1:
                values.push_back(static_cast<double>(random() % 10000000) / 100);
                break;
            case 2:
                // Unless the dividend is a multiple of 3, the result has no finite decimal form
                // and fills every digit asked for: 100 / 3 is 33.33333333333 under "%.13g".
                values.push_back(static_cast<double>(random() % 1000) / 3);
                break;
            default:
                // Scaling by 2^-7 divides by 128 exactly, which gives up to seven decimals: 1
                // becomes 0.0078125.
                values.push_back(std::ldexp(static_cast<double>(random() % 1000000), -7));
        }
    }
    return values;
}

// Any finite doubles, all exponents.
std::vector<double> RandomValues() {
    std::mt19937_64 random(2);
    std::vector<double> values;
    while (values.size() < 1024) {
        // Reading 64 random bits as a double spreads the values evenly over the exponents instead
        // of the magnitudes, and gives both signs.
        const double value = std::bit_cast<double>(random());
        // About one bit pattern in 2048 is an infinity or a NaN and is dropped, so the loop runs
        // on the size reached, not on a fixed number of draws.
        if (std::isfinite(value))
            values.push_back(value);
    }
    return values;
}

void NumberToTextOn(benchmark::State& state, const std::vector<double>& values) {
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index without a division: after 1023 comes 1024 & 1023 = 0.
        benchmark::DoNotOptimize(velmora::NumberToText(values[i++ & 1023]));
    }
}

void SnprintfOn(benchmark::State& state, const std::vector<double>& values) {
    std::size_t i = 0;
    for (auto _ : state) {
        char buffer[32];
        // The longest result has 20 characters, such as -1.234567890123e-308, so it fits the
        // buffer and `length` is the number of characters really written.
        const int length = std::snprintf(buffer, sizeof buffer, "%.13g", values[i++ & 1023]);
        benchmark::DoNotOptimize(std::string(buffer, static_cast<std::size_t>(length)));
    }
}

void BM_NumberToText_Typical(benchmark::State& state) {
    // The values are made as an argument, before the timed loop starts, so generating them is not
    // measured.
    NumberToTextOn(state, TypicalValues());
}
void BM_Snprintf13g_Typical(benchmark::State& state) {
    SnprintfOn(state, TypicalValues());
}
void BM_NumberToText_Random(benchmark::State& state) {
    NumberToTextOn(state, RandomValues());
}
void BM_Snprintf13g_Random(benchmark::State& state) {
    SnprintfOn(state, RandomValues());
}
BENCHMARK(BM_NumberToText_Typical);
BENCHMARK(BM_Snprintf13g_Typical);
BENCHMARK(BM_NumberToText_Random);
BENCHMARK(BM_Snprintf13g_Random);

std::vector<std::string> TypicalTexts() {
    std::vector<std::string> texts;
    for (const double value : TypicalValues())
        texts.push_back(velmora::NumberToText(value).bytes());
    return texts;
}

std::vector<std::string> LongTexts() {
    std::vector<std::string> texts;
    char buffer[64];
    for (const double value : RandomValues()) {
        // Seventeen significant digits tell any two doubles apart, so each text reads back as the
        // value it came from.
        std::snprintf(buffer, sizeof buffer, "%.17g", value);
        texts.push_back(buffer);
    }
    return texts;
}

void TextToNumberOn(benchmark::State& state, const std::vector<std::string>& texts) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmora::TextToNumber(velmora::GbkView(texts[i++ & 1023])));
    }
}

void StrtodOn(benchmark::State& state, const std::vector<std::string>& texts) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::strtod(texts[i++ & 1023].c_str(), nullptr));
    }
}

void BM_TextToNumber_Typical(benchmark::State& state) {
    TextToNumberOn(state, TypicalTexts());
}
void BM_Strtod_Typical(benchmark::State& state) {
    StrtodOn(state, TypicalTexts());
}
void BM_TextToNumber_17Digits(benchmark::State& state) {
    TextToNumberOn(state, LongTexts());
}
void BM_Strtod_17Digits(benchmark::State& state) {
    StrtodOn(state, LongTexts());
}
BENCHMARK(BM_TextToNumber_Typical);
BENCHMARK(BM_Strtod_Typical);
BENCHMARK(BM_TextToNumber_17Digits);
BENCHMARK(BM_Strtod_17Digits);

void BM_FormatNumber(benchmark::State& state) {
    const std::vector<double> values = TypicalValues();
    std::size_t i = 0;
    for (auto _ : state) {
        // The factor 100 puts more digits before the point, 12345.67 becoming 1234567; the
        // multiplication is timed along with the call.
        benchmark::DoNotOptimize(velmora::FormatNumber(values[i++ & 1023] * 100, 2, true));
    }
}
BENCHMARK(BM_FormatNumber);

void BM_RoundNumber(benchmark::State& state) {
    const std::vector<double> values = TypicalValues();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmora::RoundNumber(values[i++ & 1023], 2));
    }
}
BENCHMARK(BM_RoundNumber);

}  // namespace

BENCHMARK_MAIN();
