// Field conversions against the C library's own, on the same inputs: TextToNumber against
// strtold, NumberToText against snprintf("%.15Lg"). Compare items_per_second of each pair.
#include "calc/field_numbers.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// What a user types into the input fields.
const std::vector<std::string> TypedTexts = {
    "6.2", "24", "0.165", "10.5", "48", "52.3", "61.7", "5", "39.8", "7.35",
};

// Values spread over twenty decades, each with a full 17-digit mantissa.
std::vector<double> SpreadValues() {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> decade(-10, 10);
    std::vector<double> values;
    for (int i = 0; i < 64; ++i) {
        values.push_back(mantissa(random) * std::pow(10.0, decade(random)));
    }
    return values;
}

// What the steps show in the result fields: computed values with 15 significant digits.
const std::vector<double> ResultValues = {
    8000.0 / 6280,
    1.0 / 3,
    3.14 * 0.0825 * 0.0825,
    12.0,
    2.44948974278318,
    0.4571428571428571,
    1.5e-5,
    142e6,
    123456.789,
    4.0 / 3,
    0.000216318908112,
    61.23724356957945,
};

std::vector<std::string> Shown(const std::vector<double>& values) {
    std::vector<std::string> texts;
    for (const double value : values) {
        texts.push_back(vufelor::calc::NumberToText(value, U'.'));
    }
    return texts;
}

void OurRead(benchmark::State& state, const std::vector<std::string>& texts) {
    for (auto _ : state) {
        for (const std::string& text : texts) {
            benchmark::DoNotOptimize(vufelor::calc::TextToNumber(text, U'.'));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

void LibcRead(benchmark::State& state, const std::vector<std::string>& texts) {
    for (auto _ : state) {
        for (const std::string& text : texts) {
            char* end = nullptr;
            benchmark::DoNotOptimize(std::strtold(text.c_str(), &end));
            benchmark::DoNotOptimize(end);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

void OurShow(benchmark::State& state, const std::vector<double>& values) {
    for (auto _ : state) {
        for (const double value : values) {
            benchmark::DoNotOptimize(vufelor::calc::NumberToText(value, U'.'));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

void LibcShow(benchmark::State& state, const std::vector<double>& values) {
    char text[64];
    for (auto _ : state) {
        for (const double value : values) {
            std::snprintf(text, sizeof text, "%.15Lg", static_cast<long double>(value));
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

const std::vector<double> Spread = SpreadValues();
const std::vector<std::string> ShownResults = Shown(ResultValues);
const std::vector<std::string> ShownSpread = Shown(Spread);

} // namespace

// Pairs are registered next to each other so that they run close together in time.
BENCHMARK_CAPTURE(OurRead, typed, TypedTexts);
BENCHMARK_CAPTURE(LibcRead, typed, TypedTexts);
BENCHMARK_CAPTURE(OurRead, results, ShownResults);
BENCHMARK_CAPTURE(LibcRead, results, ShownResults);
BENCHMARK_CAPTURE(OurRead, spread, ShownSpread);
BENCHMARK_CAPTURE(LibcRead, spread, ShownSpread);
BENCHMARK_CAPTURE(OurShow, results, ResultValues);
BENCHMARK_CAPTURE(LibcShow, results, ResultValues);
BENCHMARK_CAPTURE(OurShow, spread, Spread);
BENCHMARK_CAPTURE(LibcShow, spread, Spread);
