// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Keystrokes in the input editor, through to the output editor holding the new header and the
// window repainted, in the eight-line sample, in texts of a mebibyte and in lines as long as
// the editor takes. (The typed character
// is painted before the recompute, so there is no keystroke without paint to time.)
//
// Every iteration is a pair of keys that brings the text back to where it started ("5" typed
// after " 20;13.6", then Backspace), and after each key the table must still give what it gave
// at the start: a benchmark that times another path than the one it names fails the run.
// BareEditorKeystroke types the same keys into the yardstick of bench/latency, a bare
// QsciScintilla window. What a key costs in instructions, repeatably on a busy machine:
//   valgrind --tool=callgrind --toggle-collect='*TypeAndRepaint*' bench_window --fixed-clock
//       --benchmark_filter='^Keystroke$'
// (--fixed-clock stops the header's clock, so that every key does the same work).
#include <benchmark/benchmark.h>

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "app/platform/desktop.h"
#include "app/window/main_window.h"
#include "tests/support/window_access.h"
#include "engine/sample.h"
#include "engine/text.h"

namespace {

// The real clock, or with --fixed-clock one that stands still: then every key of a profile does
// the same work (a new second rewrites and repaints the header's time line, which under a
// profiler's slowness falls on a key in twenty or so).
class BenchDesktop final : public Desktop {
public:
    bool fixed = false;
    QString ChooseFile(QWidget*, const FileDialog&, int* = nullptr) override { return {}; }
    Answer Ask(QWidget*, const QString&, const QString&) override { return Answer::Cancel; }
    void Show(QWidget*, MessageKind, const QString&, const QString&) override {}
    ClockTexts Now() override { return fixed ? ClockTexts{"04.01.27", "12:00:00"} : clock_.Now(); }
    void Terminate() override {}

private:
    QtDesktop clock_;
};

BenchDesktop desktop;        // only its clock is used
TfrmMain* window = nullptr;  // lives inside main(), with the application object
std::unique_ptr<WindowAccess> ui;  // its parts
QTemporaryDir* folder = nullptr;
bool failed = false;

// The texts, each loaded as a file with LF line ends, the way a pasted or opened table comes.
std::string SampleText() { return vorlix::JoinLines(vorlix::kSampleTable, "\n"); }

// The sample and then a million empty lines: 1 MiB, and the parse must pass over all of them.
std::string EmptyLinesText() { return SampleText() + std::string(1'000'000, '\n'); }

// 60,000 table lines, 1 MiB: 81 points from -40 to 40 degrees, line 2 " 20;13.6"-like, then
// lines that fail at line 82 (not rising). The parse stops there, whatever follows.
std::string TableLinesText() {
    std::string text = "-40;14.500;16.200\n-39;13.6\n";
    for (int t = -38; t <= 40; ++t) text += std::to_string(t) + ";13.500;15.000\n";
    while (text.size() < (1u << 20) - 17) text += " 40;13.400;13.80\n";
    return text;
}

void Load(const std::string& text) {
    const QString path = folder->filePath(QStringLiteral("table.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        failed = true;
        return;
    }
    file.close();
    // A refused load would leave the last text in place, and the benchmark would time that.
    if (!ui->document->LoadTable(path).isEmpty()) {
        failed = true;
        return;
    }
    window->seInChange();
    QCoreApplication::processEvents();
}

[[gnu::noinline]] void Type(QWidget* target, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::processEvents();
}

// One key and the work that follows it, to the last repaint; a function of its own so that a
// profiler can be told to count it alone (callgrind --toggle-collect='*TypeAndRepaint*').
[[gnu::noinline]] void TypeAndRepaint(QWidget* target, Qt::Key key, const QString& text) { Type(target, key, text); }

// The first keys after a load repaint more (all of the diagram) and lay out glyphs for the
// first time: a pair before the timed ones, not counted.
void WarmUp(QWidget* target) {
    Type(target, Qt::Key_5, QStringLiteral("5"));
    Type(target, Qt::Key_Backspace, QString());
}

void TypeAndRepaint(Qt::Key key, const QString& text) { TypeAndRepaint(ui->seIn, key, text); }

// Both keys of each iteration, each followed by the window's repaint.
void Keys(benchmark::State& state, const std::string& text) {
    Load(text);
    const std::size_t expected = ui->table.ErrorLine;
    ui->seIn->setFocus();
    ui->seIn->setCursorPosition(1, 8);  // line 2 of every text begins " 20;13.6"
    WarmUp(ui->seIn);
    for (auto _ : state) {
        TypeAndRepaint(Qt::Key_5, QStringLiteral("5"));
        const bool firstKept = ui->table.ErrorLine == expected;
        TypeAndRepaint(Qt::Key_Backspace, QString());
        if (!firstKept || ui->table.ErrorLine != expected) {
            failed = true;
            state.SkipWithError("a key took the table off the path this benchmark times");
            break;
        }
    }
    state.counters["per_key"] = benchmark::Counter(2.0 * double(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The longest lines the editor takes (kMaxLineLength): the sample's line 2 followed by blanks,
// the caret before them, so that the typed "5" makes the line as long as the bound allows.
std::string LongestLineText() {
    std::string text = SampleText();
    const std::size_t second = text.find('\n') + 1;
    text.insert(text.find('\n', second), kMaxLineLength - 1 - std::string_view(" 20;13.6").size(), ' ');
    return text;
}

// Every line at the bound's edge, a mebibyte of them: the sample's lines padded with blanks,
// then lines of blanks alone (the parse passes over them).
std::string LongLinesText() {
    std::string text;
    for (const std::string_view line : vorlix::kSampleTable) {
        text += line;
        text.append(kMaxLineLength - 1 - line.size(), ' ');
        text += '\n';
    }
    const std::string blanks = std::string(kMaxLineLength - 1, ' ') + '\n';
    while (text.size() + blanks.size() < (1u << 20)) text += blanks;  // room for the typed "5"
    return text;
}

void Keystroke(benchmark::State& state) { Keys(state, SampleText()); }
void KeystrokeEmptyLines(benchmark::State& state) { Keys(state, EmptyLinesText()); }
void KeystrokeTableLines(benchmark::State& state) { Keys(state, TableLinesText()); }
void KeystrokeLongestLine(benchmark::State& state) { Keys(state, LongestLineText()); }
void KeystrokeLongLines(benchmark::State& state) { Keys(state, LongLinesText()); }
BENCHMARK(Keystroke);
BENCHMARK(KeystrokeEmptyLines);
BENCHMARK(KeystrokeTableLines);
BENCHMARK(KeystrokeLongestLine);
BENCHMARK(KeystrokeLongLines);

// The yardstick of bench/latency: a window holding one QsciScintilla with the sample, in the
// input editor's font, and nothing else; the same pair of keys on its line 2.
void BareEditorKeystroke(benchmark::State& state) {
    QsciScintilla editor;
    QFont font(QStringLiteral("Courier New"), 12);
    font.setFixedPitch(true);
    editor.setFont(font);
    editor.setText(QString::fromLatin1(SampleText()));
    editor.resize(725, 500);
    editor.show();
    editor.setFocus();
    QCoreApplication::processEvents();
    editor.setCursorPosition(1, 8);
    const QString before = editor.text();
    WarmUp(&editor);
    for (auto _ : state) {
        TypeAndRepaint(&editor, Qt::Key_5, QStringLiteral("5"));
        const bool typed = editor.text(1).startsWith(QLatin1String(" 20;13.65"));
        TypeAndRepaint(&editor, Qt::Key_Backspace, QString());
        if (!typed || editor.text() != before) {
            failed = true;
            state.SkipWithError("the keys did not type and take back the digit");
            break;
        }
    }
    state.counters["per_key"] = benchmark::Counter(2.0 * double(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BareEditorKeystroke);

// The cycle alone, as it runs after a load, and the repaint that follows it.
void RecomputeCycle(benchmark::State& state) {
    Load(SampleText());
    for (auto _ : state) {
        window->seInChange();
        QCoreApplication::processEvents();
    }
    if (ui->table.ErrorLine != 0) {
        failed = true;
        state.SkipWithError("the sample table is not valid");
    }
}
BENCHMARK(RecomputeCycle);

// The engine's share of the cycle, for comparison.
void EngineRecompute(benchmark::State& state) {
    Load(SampleText());
    const std::vector<std::string_view> lines = ui->seIn->Lines();
    const ClockTexts now = desktop.Now();
    for (auto _ : state) benchmark::DoNotOptimize(vorlix::Recompute(ui->table, lines, now.date, now.time));
}
BENCHMARK(EngineRecompute);

// The parts of a painted keystroke, each repainted alone.
void Repaint(benchmark::State& state, QWidget* widget) {
    Load(SampleText());
    for (auto _ : state) widget->repaint();
}
void RepaintDiagram(benchmark::State& state) { Repaint(state, ui->pbDiagram); }
void RepaintInput(benchmark::State& state) { Repaint(state, ui->seIn->viewport()); }
void RepaintOutput(benchmark::State& state) { Repaint(state, ui->seOut->viewport()); }
void RepaintWindow(benchmark::State& state) { Repaint(state, window); }
BENCHMARK(RepaintDiagram);
BENCHMARK(RepaintInput);
BENCHMARK(RepaintOutput);
BENCHMARK(RepaintWindow);

// The clock texts the cycle reads on every run.
void Clock(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(desktop.Now());
}
BENCHMARK(Clock);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) != "--fixed-clock") continue;
        desktop.fixed = true;
        std::copy(argv + i + 1, argv + argc, argv + i);
        --argc;
        break;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir temporary;
    folder = &temporary;
    auto frmMain = std::make_unique<TfrmMain>(desktop);
    window = frmMain.get();
    ui = std::make_unique<WindowAccess>(*window);
    window->show();
    QCoreApplication::processEvents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return failed ? 1 : 0;
}
