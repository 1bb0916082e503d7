// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One paint of the sample diagram into an image, whole (as exports paint it) and with the grid
// kept from the paint before (as the window repaints it after a key).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <string_view>
#include <vector>

#include "diagram/diagram.h"
#include "engine/recompute.h"
#include "engine/sample.h"
#include "qtcanvas/diagram_cache.h"
#include "qtcanvas/qt_canvas.h"

namespace {

// Paints `lines` at the size of the benchmark's two arguments, the marker at 20 degrees above
// the lowest temperature; `cached`, through one CachedDiagram, whose grid the first paint makes.
void Paint(benchmark::State& state, const std::vector<std::string_view>& lines, bool cached = false) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    vorlix::CorrectionTable table;
    vorlix::Recompute(table, lines, "", "");
    vorlix::ViewState view;
    view.MarkerIndex = 20;
    QImage image(width, height, QImage::Format_RGB32);
    vorlix::CachedDiagram cache;
    for (auto _ : state) {
        image.fill(Qt::black);  // the widget clears to its background before each paint
        QPainter painter(&image);
        if (cached) {
            cache.Paint(painter, table, view, width, height);
        } else {
            vorlix::QtCanvas canvas(painter);
            vorlix::PaintDiagram(canvas, table, view, width, height);
        }
    }
    benchmark::DoNotOptimize(image.constBits());
}

void PaintSample(benchmark::State& state) {
    Paint(state, {vorlix::kSampleTable.begin(), vorlix::kSampleTable.end()});
}
BENCHMARK(PaintSample)->Args({725, 200})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

void PaintSampleOverItsGrid(benchmark::State& state) {
    Paint(state, {vorlix::kSampleTable.begin(), vorlix::kSampleTable.end()}, true);
}
BENCHMARK(PaintSampleOverItsGrid)->Args({725, 200})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// A voltage typed without its point (1234 V): the horizontal grid grows with the span, here
// to 2442 lines and 488 labels.
void PaintWideSpan(benchmark::State& state) { Paint(state, {"-30;14.500;16.200", "50;1234"}); }
BENCHMARK(PaintWideSpan)->Args({725, 200})->Unit(benchmark::kMillisecond);

// 999,999 V: about two million grid lines, drawn once per pixel row.
void PaintHugeSpan(benchmark::State& state) { Paint(state, {"20;13", "30;999999"}); }
BENCHMARK(PaintHugeSpan)->Args({725, 200})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
