// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A table got back from a header, as Open and vorlix-header --table-from do it: the search over
// both columns, each stretch it tries walked by the engine.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/recompute.h"
#include "engine/recover.h"
#include "engine/sample.h"

namespace {

void RunRecover(benchmark::State& state, const std::vector<std::string>& lines) {
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    vorlix::CorrectionTable table;
    const std::string header = vorlix::Recompute(table, views, "22.12.2026", "01:34:12").output;
    for (auto _ : state) {
        auto recovered = vorlix::RecoverTable(header);
        if (!recovered.ok) state.SkipWithError("no table recovered");
        benchmark::DoNotOptimize(recovered);
    }
}

void RecoverSampleHeader(benchmark::State& state) {
    RunRecover(state, {vorlix::kSampleTable.begin(), vorlix::kSampleTable.end()});
}

// A curve that bends at every degree: 81 points, every one of them needed.
void RecoverEightyOneBends(benchmark::State& state) {
    std::vector<std::string> lines;
    for (int t = -40; t <= 40; ++t) {
        const int on = 14500 - 3 * (t + 40) - (t + 40) * (t + 40) / 7;
        const int off = 16200 - 30 * (t + 40) + ((t + 40) % 3);
        lines.push_back(std::to_string(t) + ";" + std::to_string(on / 1000) + "." + std::to_string(1000 + on % 1000).substr(1) +
                        ";" + std::to_string(off / 1000) + "." + std::to_string(1000 + off % 1000).substr(1));
    }
    RunRecover(state, lines);
}

// Stretches steeper than 500 mV a degree hide the values of their first points.
void RecoverSteepStretches(benchmark::State& state) {
    RunRecover(state, {"-30;14.500;16.200", "-20;13.000", "-19;16.000;12.000", "0;2.000", "1;40.000;40.000",
                       "50;13.400;13.800"});
}

BENCHMARK(RecoverSampleHeader);
BENCHMARK(RecoverEightyOneBends);
BENCHMARK(RecoverSteepStretches);

}  // namespace
