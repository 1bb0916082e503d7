// The recompute that runs on every keystroke: parse, both walks, the differences, the header.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/recompute.h"
#include "engine/sample.h"

namespace {

void RunRecompute(benchmark::State& state, const std::vector<std::string>& lines) {
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    vorlix::CorrectionTable table;
    for (auto _ : state) {
        auto result = vorlix::Recompute(table, views, "22.12.2026", "01:34:12");
        if (!result.ok()) state.SkipWithError("table rejected");
        benchmark::DoNotOptimize(result);
    }
}

void SampleTable(benchmark::State& state) {
    RunRecompute(state, {vorlix::kSampleTable.begin(), vorlix::kSampleTable.end()});
}

void EightyOnePoints(benchmark::State& state) {
    std::vector<std::string> lines;
    for (int t = -40; t <= 40; ++t)
        lines.push_back(std::to_string(t) + ";" + std::to_string(14.5 - 0.0125 * (t + 40)).substr(0, 6) + ";" +
                        std::to_string(16.2 - 0.03 * (t + 40)).substr(0, 6));
    RunRecompute(state, lines);
}

// 999,999,000 mV: a billion voltage steps if the walk took them one by one.
void HugeVoltage(benchmark::State& state) {
    RunRecompute(state, {"-30;14.500;16.200", " 20;13.6", " 40;999999", " 50;13.4;13.800"});
}

BENCHMARK(SampleTable);
BENCHMARK(EightyOnePoints);
BENCHMARK(HugeVoltage);

}  // namespace

BENCHMARK_MAIN();
