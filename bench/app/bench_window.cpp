// One keystroke in the input editor, through to the output editor holding the new header.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <memory>

#include "app/desktop.h"
#include "app/main_window.h"

namespace {

QtDesktop desktop;           // only its clock is used
TfrmMain* window = nullptr;  // lives inside main(), with the application object

TfrmMain& Window() {
    return *window;
}

// Typing "5" after " 20;13.6" and deleting it again keeps the sample table valid, so every
// key rebuilds the whole header.
void Keystroke(benchmark::State& state) {
    TfrmMain& window = Window();
    window.seIn->setCursorPosition(1, 8);
    bool typed = false;
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, typed ? Qt::Key_Backspace : Qt::Key_5, Qt::NoModifier,
                      typed ? QString() : QStringLiteral("5"));
        QCoreApplication::sendEvent(window.seIn, &key);
        typed = !typed;
    }
    if (window.seOut->Lines().size() != 71) state.SkipWithError("the output editor holds no header");
}
BENCHMARK(Keystroke);

// The cycle alone, as it runs after a load.
void RecomputeCycle(benchmark::State& state) {
    TfrmMain& window = Window();
    for (auto _ : state) window.seInChange();
}
BENCHMARK(RecomputeCycle);

// The engine's share of the cycle, for comparison.
void EngineRecompute(benchmark::State& state) {
    TfrmMain& window = Window();
    const std::vector<std::string_view> lines = window.seIn->Lines();
    const ClockTexts now = desktop.Now();
    for (auto _ : state) benchmark::DoNotOptimize(vorlix::Recompute(window.table, lines, now.date, now.time));
}
BENCHMARK(EngineRecompute);

// The clock texts the cycle reads on every run.
void Clock(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(desktop.Now());
}
BENCHMARK(Clock);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    auto frmMain = std::make_unique<TfrmMain>(desktop);
    window = frmMain.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
