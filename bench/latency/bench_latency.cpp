// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Keystroke to pixels, measured from outside the program as the user sees it: a real X server
// (an Xvfb of our own, or $DISPLAY with --display), keys sent with XTest, the window's pixels
// read back with XGetImage every tenth of a millisecond until the key's effect is on the screen.
//
// For vorlix it times the left editor (the typed digit) and the diagram (the curve through the
// changed point); for a bare window holding one QsciScintilla, built beside this program, the
// editor. Each sample types "5" after " 20;13.6" and Backspace restores the table; both must
// end in exactly the pixels a calibration keystroke left, so every sample is the valid path.
// It also times start-up to the first painted window and reads the peak memory of both.
//
//   bench_latency [--samples N] [--runs N] [--startups N] [--phases] [--display] [--smoke] [--vorlix PATH]
// --phases adds what each step of a key costs, read from the programs' own phase log (see
// app/platform/phase_log.h: the same monotonic clock as this program's): the key's delivery, the
// input editor's edit and repaint, the recompute, the header text, the comparison, status line
// and diagram's boxes, the window's repaint widget by widget, the flush, and the time until this
// program saw the pixels; and the steps of the start, each with the time from exec and the
// process's peak and present memory. The log is kept by builds made for it: vorlix's
// (bench_vorlix_phases, the same window program with the log started at its construction) and
// the bare window with --phases FILE; the shipped vorlix keeps none. --vorlix times another build of the program against the same bare window; --startups N times
// only the start-up, N times for each program in turn, as one start-up moves by some
// milliseconds on a busy machine. The runs default to five, each one block of the program and
// one of the bare window in turn; the load average is printed at the start and the end, and a
// run on a busy machine (over 2) is marked as no measurement.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kSkipped = 77;  // CTest's mark for a run that could not happen here
// Well under what is measured: at half a millisecond a figure of one moved by where its pixels
// fell between two polls, by up to a poll for one program and not the other.
constexpr auto kPoll = std::chrono::microseconds(100);
constexpr auto kPatience = std::chrono::seconds(5);
constexpr int kProbeSize = 32;  // pixels across and down

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void Sleep(double milliseconds) {
    std::this_thread::sleep_for(Milliseconds(milliseconds));
}

// ---- the X server

struct Server {
    pid_t pid = -1;
    std::string display;
};

// An Xvfb of our own on a free display; it tells the display it took through a pipe.
std::optional<Server> StartXvfb(std::string& why) {
    int fds[2];
    if (pipe(fds) != 0) {
        why = "no pipe for Xvfb";
        return std::nullopt;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end && number.find('\n') == std::string::npos) {
        if (poll(&wait, 1, 100) <= 0) continue;
        char c;
        if (read(fds[0], &c, 1) != 1) break;
        number += c;
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        why = "Xvfb did not start (is the package xvfb installed?)";
        return std::nullopt;
    }
    number.pop_back();
    return Server{pid, ":" + number};
}

// ---- the program under test

struct Program {
    std::string name;
    std::string path;
    std::string phasesPath;  // the build that keeps a phase log with --phases FILE; empty for none
    std::string title;       // the start of its window's title
    bool hasDiagram;
};

// ---- the programs' phase logs

struct Mark {
    std::string step;
    std::int64_t at;  // nanoseconds on the monotonic clock
};

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

std::vector<Mark> ReadMarks(const std::string& path) {
    std::vector<Mark> marks;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t space = line.rfind(' ');
        if (space == std::string::npos) continue;
        marks.push_back({line.substr(0, space), std::atoll(line.c_str() + space + 1)});
    }
    return marks;
}

// One sample's steps, in microseconds; a step whose marks are missing (another build's log, a
// paint that did not happen) is negative and left out of the medians.
struct Phases {
    static constexpr int kCount = 18;
    double step[kCount];
    Phases() { std::fill(std::begin(step), std::end(step), -1.0); }
};

enum PhaseIndex {
    kServer,          // key sent to the program taking up the server's event
    kDelivery,        // that to the key's delivery
    kEdit,            // delivery to the editor's change (vorlix: the recompute's start)
    kFirstPaints,     // the repaint that shows the typed digit: its paints
    kFirstFlush,      // and the rest of it: backing store, flush
    kFirstSeen,       // to this program seeing the digit
    kRecompute,       // the engine
    kHeader,          // the header text into the output editor
    kFollow,          // comparison, status line, commands, the diagram's changed boxes
    kToRepaint,       // back to the event loop, to the next repaint's start
    kDiagramPaint,    // that repaint's paints, widget by widget
    kOutputPaint,
    kInputPaint,
    kOtherPaint,
    kFlush,           // the rest of that repaint: backing store and flush
    kSeen,            // to this program seeing the diagram's pixels
    kTotal,           // key sent to the diagram seen
    kHeaderAfter,     // the clock texts and the header, where it is written after the diagram's repaint
};

const char* const kPhaseNames[Phases::kCount] = {
    "key sent to the program taking up its X event",
    "Qt's delivery of the key to the editor",
    "the editor's edit (to the recompute's start)",
    "repaint of the typed digit: paints",
    "repaint of the typed digit: backing store, flush",
    "  to the digit's pixels seen",
    "recompute",
    "header text into the output editor",
    "comparison, status, commands, changed boxes",
    "to the next repaint's start",
    "repaint: the diagram's paint",
    "repaint: the output editor's paint",
    "repaint: the input editor's paint",
    "repaint: the other widgets' paints",
    "repaint: backing store, flush",
    "  to the diagram's pixels seen",
    "total: key sent to the diagram seen",
    "clock texts and header, after the diagram's repaint",
};

struct Sample {
    std::int64_t sent = 0, restored = 0;  // the digit's key, the Backspace that follows it
    std::vector<std::int64_t> seen;       // per probe
};

// The first mark at or after `from` (an index) whose step is `step`; marks.size() when none.
std::size_t Find(const std::vector<Mark>& marks, std::size_t from, std::size_t end, const std::string& step) {
    for (std::size_t i = from; i < end; ++i)
        if (marks[i].step == step) return i;
    return end;
}

double Micro(std::int64_t from, std::int64_t to) { return static_cast<double>(to - from) / 1000.0; }

// A repaint's paints between marks [begin, end), summed by the widget each one names.
void AddPaints(const std::vector<Mark>& marks, std::size_t begin, std::size_t end, Phases& phases, bool diagramRepaint) {
    double diagram = 0, output = 0, input = 0, other = 0;
    for (std::size_t i = begin; i < end; ++i) {
        if (marks[i].step.rfind("paint ", 0) != 0) continue;
        const std::string name = marks[i].step.substr(6);
        const std::size_t done = Find(marks, i + 1, end, "painted " + name);
        if (done == end) continue;
        const double took = Micro(marks[i].at, marks[done].at);
        (name == "pbDiagram" ? diagram : name == "seOut" ? output : name == "seIn" || name == "editor" ? input : other) +=
            took;
    }
    const double all = diagram + output + input + other;
    if (diagramRepaint) {
        phases.step[kDiagramPaint] = diagram;
        phases.step[kOutputPaint] = output;
        phases.step[kInputPaint] = input;
        phases.step[kOtherPaint] = other;
        phases.step[kFlush] = Micro(marks[begin].at, marks[end].at) - all;
    } else {
        phases.step[kFirstPaints] = all;
        phases.step[kFirstFlush] = Micro(marks[begin].at, marks[end].at) - all;
    }
}

// The steps of one sample from a log. The bare window has no recompute: its key, its repaint
// and its pixels fill the typed digit's rows.
Phases PhasesOf(const std::vector<Mark>& marks, const Sample& sample, bool hasDiagram) {
    Phases phases;
    std::size_t begin = 0;
    while (begin < marks.size() && marks[begin].at < sample.sent) ++begin;
    std::size_t end = begin;
    while (end < marks.size() && marks[end].at < sample.restored) ++end;
    const std::size_t key = Find(marks, begin, end, "key");
    if (key == end) return phases;
    const std::size_t server = Find(marks, begin, key, "x key");
    if (server != key) {
        phases.step[kServer] = Micro(sample.sent, marks[server].at);
        phases.step[kDelivery] = Micro(marks[server].at, marks[key].at);
    }
    const std::string window = hasDiagram ? "frmMain" : "editor";
    std::size_t from = key;
    if (hasDiagram) {
        from = Find(marks, key, end, "changed");
        if (from == end) return phases;
    }
    const std::size_t sync = Find(marks, from, end, "sync " + window);
    const std::size_t synced = Find(marks, sync, end, "synced " + window);
    if (synced == end) return phases;
    phases.step[kEdit] = Micro(marks[key].at, marks[hasDiagram ? from : sync].at);
    AddPaints(marks, sync, synced, phases, false);
    phases.step[kFirstSeen] = Micro(marks[synced].at, sample.seen[0]);
    if (!hasDiagram) return phases;
    phases.step[kTotal] = Micro(sample.sent, sample.seen[1]);
    const std::size_t recomputed = Find(marks, synced, end, "recomputed");
    if (recomputed == end) return phases;
    phases.step[kRecompute] = Micro(marks[synced].at, marks[recomputed].at);
    // The header written after the diagram's repaint ("followed" marks the end of the rest), or,
    // in a build before that, between the recompute and the rest ("shown" ends it).
    const std::size_t followed = Find(marks, recomputed, end, "followed");
    std::size_t last = end;
    if (followed != end) {
        phases.step[kFollow] = Micro(marks[recomputed].at, marks[followed].at);
        last = followed;
    } else {
        const std::size_t header = Find(marks, recomputed, end, "header");
        const std::size_t shown = Find(marks, header, end, "shown");
        if (shown == end) return phases;
        phases.step[kHeader] = Micro(marks[recomputed].at, marks[header].at);
        phases.step[kFollow] = Micro(marks[header].at, marks[shown].at);
        last = shown;
    }
    const std::size_t sync2 = Find(marks, last, end, "sync " + window);
    const std::size_t synced2 = Find(marks, sync2, end, "synced " + window);
    if (synced2 == end) return phases;
    phases.step[kToRepaint] = Micro(marks[last].at, marks[sync2].at);
    AddPaints(marks, sync2, synced2, phases, true);
    phases.step[kSeen] = Micro(marks[synced2].at, sample.seen[1]);
    if (followed != end) {
        const std::size_t header = Find(marks, synced2, end, "header");
        if (header != end) phases.step[kHeaderAfter] = Micro(marks[synced2].at, marks[header].at);
    }
    return phases;
}

struct Running {
    pid_t pid = -1;
    Window window = 0;
    Clock::time_point launched;
};

// With a phase log, the program's build that keeps one (where it has one).
pid_t Launch(const Program& program, const std::string& display, const std::string& phaseLog = {}) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        if (phaseLog.empty() || program.phasesPath.empty())
            execl(program.path.c_str(), program.path.c_str(), static_cast<char*>(nullptr));
        else
            execl(program.phasesPath.c_str(), program.phasesPath.c_str(), "--phases", phaseLog.c_str(),
                  static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// A step of the start from a phase log's "memory STEP peak=KB now=KB" marks.
struct StartStep {
    std::string step;
    double ms;          // from exec
    double peak, now;   // MB
};

std::vector<StartStep> StartSteps(const std::vector<Mark>& marks, std::int64_t launched) {
    std::vector<StartStep> steps;
    for (const Mark& mark : marks) {
        if (mark.step.rfind("memory ", 0) != 0) continue;
        const std::size_t peak = mark.step.rfind(" peak="), now = mark.step.rfind(" now=");
        if (peak == std::string::npos || now == std::string::npos || now < peak) continue;
        steps.push_back({mark.step.substr(7, peak - 7), Micro(launched, mark.at) / 1000.0,
                         std::atof(mark.step.c_str() + peak + 6) / 1024.0, std::atof(mark.step.c_str() + now + 5) / 1024.0});
    }
    return steps;
}

// The programs under test get SIGKILL: asked to end, a program may keep the typed table safe
// somewhere, which a benchmark must not cause.
void Kill(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    const auto end = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < end) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        Sleep(10);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Peak resident memory in MB, from the kernel's own count.
double PeakMegabytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

Window FindWindow(Display* display, const std::string& title) {
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            XWindowAttributes attributes;
            if (std::string(name).rfind(title, 0) == 0 && XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                found = children[i];
            XFree(name);
        }
    }
    if (children) XFree(children);
    return found;
}

// ---- pixels

struct Rect {
    int x, y, w, h;
};

std::vector<std::uint32_t> Grab(Display* display, Window window, Rect r) {
    XImage* image = XGetImage(display, window, r.x, r.y, static_cast<unsigned>(r.w), static_cast<unsigned>(r.h),
                              AllPlanes, ZPixmap);
    if (!image) throw Failure("XGetImage failed");
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h));
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
    for (int y = 0; y < r.h; ++y) {
        std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(r.w);
        if (direct) {
            std::memcpy(row, image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line,
                        static_cast<std::size_t>(r.w) * 4);
            for (int x = 0; x < r.w; ++x) row[x] &= 0xFFFFFF;
        } else {
            for (int x = 0; x < r.w; ++x) row[x] = static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
        }
    }
    XDestroyImage(image);
    return pixels;
}

Rect WindowRect(Display* display, Window window) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    return {0, 0, attributes.width, attributes.height};
}

void Key(Display* display, KeySym symbol) {
    const KeyCode code = XKeysymToKeycode(display, symbol);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

// The pixels of an area that a key changes, found by a calibration keystroke: those that
// stand still (no caret blinking in them) both before and after it, and differ between the two.
struct Probe {
    std::string name;
    Rect box{};                       // the changed pixels' bounding box, in window coordinates
    std::vector<std::size_t> pixels;  // indices into the box
    std::vector<std::uint32_t> before, after;

    bool Shows(Display* display, Window window, const std::vector<std::uint32_t>& values) const {
        const auto now = Grab(display, window, box);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            if (now[pixels[i]] != values[i]) return false;
        return true;
    }
};

// Frames over a little more than a caret's blink; the pixels equal in all of them.
std::vector<bool> Still(const std::vector<std::vector<std::uint32_t>>& frames) {
    std::vector<bool> still(frames[0].size(), true);
    for (const auto& frame : frames)
        for (std::size_t i = 0; i < still.size(); ++i) still[i] = still[i] && frame[i] == frames[0][i];
    return still;
}

std::vector<std::vector<std::uint32_t>> Frames(Display* display, Window window, Rect area) {
    std::vector<std::vector<std::uint32_t>> frames;
    for (int i = 0; i < 14; ++i) {
        frames.push_back(Grab(display, window, area));
        Sleep(90);
    }
    return frames;
}

std::vector<Probe> Calibrate(Display* display, Window window, const std::vector<std::pair<std::string, Rect>>& areas) {
    std::vector<std::vector<std::vector<std::uint32_t>>> before, after;
    for (const auto& area : areas) before.push_back(Frames(display, window, area.second));
    Key(display, XK_5);
    Sleep(300);
    for (const auto& area : areas) after.push_back(Frames(display, window, area.second));
    Key(display, XK_BackSpace);
    std::vector<Probe> probes;
    for (std::size_t a = 0; a < areas.size(); ++a) {
        const Rect area = areas[a].second;
        const auto stillBefore = Still(before[a]), stillAfter = Still(after[a]);
        std::vector<std::size_t> changed;
        for (std::size_t i = 0; i < stillBefore.size(); ++i)
            if (stillBefore[i] && stillAfter[i] && before[a][0][i] != after[a][0][i]) changed.push_back(i);
        if (changed.empty()) throw Failure("the calibration key changed nothing in the " + areas[a].first);
        // A small box from the first changed pixel on: the window reaches the server in whole
        // flushes, so a few pixels tell when it came, and reading them back costs little
        // (the same for every program, whatever the size of its change).
        const int left = std::max(0, static_cast<int>(changed.front()) % area.w - kProbeSize / 2);
        const int top = static_cast<int>(changed.front()) / area.w;
        Probe probe;
        probe.name = areas[a].first;
        probe.box = {area.x + left, area.y + top, std::min(kProbeSize, area.w - left), std::min(kProbeSize, area.h - top)};
        for (std::size_t i : changed) {
            const int x = static_cast<int>(i) % area.w - left, y = static_cast<int>(i) / area.w - top;
            if (x < 0 || y < 0 || x >= probe.box.w || y >= probe.box.h) continue;
            probe.pixels.push_back(static_cast<std::size_t>(y * probe.box.w + x));
            probe.before.push_back(before[a][0][i]);
            probe.after.push_back(after[a][0][i]);
        }
        probes.push_back(std::move(probe));
    }
    // Backspace must bring back exactly the table's pixels.
    const auto end = Clock::now() + kPatience;
    for (const Probe& probe : probes)
        while (!probe.Shows(display, window, probe.before))
            if (Clock::now() > end) throw Failure("Backspace did not restore the " + probe.name);
    return probes;
}

// ---- one program's run

struct Figures {
    double startup = 0;  // ms from exec to the first painted window
    double memory = 0;   // MB
    std::vector<std::vector<double>> keys;  // per probe, ms per sample
    std::vector<Phases> phases;             // per sample, with --phases
    std::vector<StartStep> start;           // with --phases
};

// Start-up: launched, then polled until its window first shows more than a background;
// the milliseconds from exec to then.
double StartUp(Display* display, const std::string& displayName, const Program& program, Running& run,
               const std::string& phaseLog = {}) {
    run.launched = Clock::now();
    run.pid = Launch(program, displayName, phaseLog);
    const auto end = Clock::now() + std::chrono::seconds(20);
    for (;;) {
        if (Clock::now() > end) throw Failure(program.name + " showed no painted window");
        if (!run.window) run.window = FindWindow(display, program.title);
        if (run.window) {
            const auto pixels = Grab(display, run.window, WindowRect(display, run.window));
            std::set<std::uint32_t> colours;
            for (std::uint32_t p : pixels) {
                colours.insert(p);
                if (colours.size() > 2) break;
            }
            if (colours.size() > 2) break;
        }
        std::this_thread::sleep_for(kPoll);
    }
    return Milliseconds(Clock::now() - run.launched).count();
}

Figures RunProgram(Display* display, const std::string& displayName, const Program& program, int samples,
                   const std::string& phaseLog) {
    Figures figures;
    Running run;
    std::vector<Sample> timed;
    try {
        figures.startup = StartUp(display, displayName, program, run, phaseLog);
        Sleep(500);

        XRaiseWindow(display, run.window);
        XSetInputFocus(display, run.window, RevertToParent, CurrentTime);
        XSync(display, False);
        Sleep(200);
        // Caret to the end of line 2, " 20;13.6".
        Key(display, XK_Down);
        Key(display, XK_End);
        Sleep(200);

        const Rect whole = WindowRect(display, run.window);
        std::vector<std::pair<std::string, Rect>> areas;
        if (program.hasDiagram) {
            // The menu bar is light, the diagram below it black: its top is the first black row.
            const auto column = Grab(display, run.window, {2, 0, 1, whole.h});
            int menu = 0;
            while (menu < whole.h && column[static_cast<std::size_t>(menu)] != 0) ++menu;
            areas.push_back({"left editor", {0, menu + 200 + 3, 225, 3 * 18}});
            areas.push_back({"diagram", {0, menu, whole.w, 200}});
        } else {
            areas.push_back({"editor", {0, 0, whole.w, 60}});
        }
        const std::vector<Probe> probes = Calibrate(display, run.window, areas);
        figures.keys.resize(probes.size());

        for (int count = 0; count < samples; ++count) {
            Sleep(40);
            Sample sample;
            sample.seen.resize(probes.size());
            sample.sent = Now();
            const auto start = Clock::now();
            Key(display, XK_5);
            std::vector<bool> seen(probes.size(), false);
            std::size_t left = probes.size();
            while (left > 0) {
                for (std::size_t p = 0; p < probes.size(); ++p) {
                    if (seen[p] || !probes[p].Shows(display, run.window, probes[p].after)) continue;
                    seen[p] = true;
                    sample.seen[p] = Now();
                    --left;
                    figures.keys[p].push_back(Milliseconds(Clock::now() - start).count());
                }
                if (left > 0 && Clock::now() - start > kPatience)
                    throw Failure("a typed digit never gave the valid table's pixels in " + program.name);
                std::this_thread::sleep_for(kPoll);
            }
            Sleep(40);
            sample.restored = Now();
            timed.push_back(sample);
            Key(display, XK_BackSpace);
            const auto end = Clock::now() + kPatience;
            for (const Probe& probe : probes)
                while (!probe.Shows(display, run.window, probe.before))
                    if (Clock::now() > end) throw Failure("Backspace did not restore the table in " + program.name);
        }
        figures.memory = PeakMegabytes(run.pid);
        // The log is written a little after the program's last steps.
        if (!phaseLog.empty()) Sleep(300);
    } catch (...) {
        Kill(run.pid);
        throw;
    }
    Kill(run.pid);
    if (!phaseLog.empty()) {
        const std::vector<Mark> marks = ReadMarks(phaseLog);
        for (const Sample& sample : timed) figures.phases.push_back(PhasesOf(marks, sample, program.hasDiagram));
        figures.start = StartSteps(
            marks, std::chrono::duration_cast<std::chrono::nanoseconds>(run.launched.time_since_epoch()).count());
        std::remove(phaseLog.c_str());
    }
    return figures;
}

// The one-minute load average, or a negative number where the system does not say.
double LoadAverage() {
    std::ifstream in("/proc/loadavg");
    double load = -1;
    if (!(in >> load)) return -1;
    return load;
}

// Figures taken beside other work measure that work too: a run that began or ended on a busy
// machine says so next to its figures, so that nobody quotes them.
constexpr double kBusyLoad = 2.0;

void PrintLoad(const char* when, double load) {
    if (load < 0) std::printf("load average at the %s: unknown\n", when);
    else std::printf("load average at the %s: %.2f\n", when, load);
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Minimum(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

// The median of each step over the samples that have it, for both programs side by side.
void PrintPhases(const std::vector<Phases>& vorlix, const std::vector<Phases>& bare) {
    std::printf("phases of a key, medians over the samples (us)          vorlix     bare\n");
    for (int k = 0; k < Phases::kCount; ++k) {
        auto column = [k](const std::vector<Phases>& all) {
            std::vector<double> values;
            for (const Phases& phases : all)
                if (phases.step[k] >= 0) values.push_back(phases.step[k]);
            return values;
        };
        const std::vector<double> a = column(vorlix), b = column(bare);
        std::printf("  %-52s", kPhaseNames[k]);
        if (a.empty()) std::printf("        -");
        else std::printf(" %8.0f", Median(a));
        if (b.empty()) std::printf("        -\n");
        else std::printf(" %8.0f\n", Median(b));
    }
}

// The steps of the start, medians over the runs, for both programs side by side, and the peak
// at the end of the keys.
void PrintStartSteps(const std::vector<std::vector<StartStep>>& vorlix, const std::vector<std::vector<StartStep>>& bare,
                     const std::vector<double>& vorlixPeak, const std::vector<double>& barePeak) {
    std::vector<std::string> order;
    for (const auto* runs : {&vorlix, &bare})
        for (const auto& run : *runs)
            for (const StartStep& step : run)
                if (std::find(order.begin(), order.end(), step.step) == order.end()) order.push_back(step.step);
    std::printf("steps of the start, medians over the runs    vorlix: ms  peak MB   now MB    bare: ms  peak MB   now MB\n");
    auto print = [](const std::vector<std::vector<StartStep>>& runs, const std::string& name) {
        std::vector<double> ms, peak, now;
        for (const auto& run : runs)
            for (const StartStep& step : run)
                if (step.step == name) {
                    ms.push_back(step.ms);
                    peak.push_back(step.peak);
                    now.push_back(step.now);
                }
        if (ms.empty()) std::printf("          -        -        -");
        else std::printf(" %10.1f %8.1f %8.1f", Median(ms), Median(peak), Median(now));
    };
    for (const std::string& name : order) {
        std::printf("  %-40s", name.c_str());
        print(vorlix, name);
        print(bare, name);
        std::printf("\n");
    }
    std::printf("  %-40s          - %8.1f        -          - %8.1f        -\n", "after the keys", Median(vorlixPeak),
                Median(barePeak));
}

// Start-ups alone, each program's in turn, so that a busy spell of the machine falls on both.
void TimeStartUps(Display* display, const std::string& displayName, const std::vector<Program>& programs, int count) {
    std::vector<std::vector<double>> startup(programs.size());
    for (int run = 0; run < count; ++run) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            Running running;
            try {
                startup[p].push_back(StartUp(display, displayName, programs[p], running));
            } catch (...) {
                Kill(running.pid);
                throw;
            }
            Kill(running.pid);
            Sleep(100);  // the server forgets the window before the next one comes
        }
    }
    std::printf("start-up to the first painted window, %d runs (ms)   median      min\n", count);
    for (std::size_t p = 0; p < programs.size(); ++p)
        std::printf("  %-48s %8.1f %8.1f\n", programs[p].name.c_str(), Median(startup[p]), Minimum(startup[p]));
    std::printf("  ratio of the medians %.2f, of the minima %.2f\n", Median(startup[0]) / Median(startup[1]),
                Minimum(startup[0]) / Minimum(startup[1]));
}

int XErrorIgnored(Display*, XErrorEvent*) {
    return 0;  // a window that went away between two requests
}

}  // namespace

int main(int argc, char** argv) {
    int samples = 20, runs = 5, startups = 0;
    bool useDisplay = false, phases = false;
    std::string vorlix = VORLIX_PROGRAM;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--samples" && i + 1 < argc) samples = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--startups" && i + 1 < argc) startups = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--display") useDisplay = true;
        else if (arg == "--phases") phases = true;
        else if (arg == "--smoke") samples = 3, runs = 1;
        else if (arg == "--vorlix" && i + 1 < argc) vorlix = argv[++i];
        else {
            std::fprintf(stderr,
                         "usage: %s [--samples N] [--runs N] [--startups N] [--phases] [--display] [--smoke] [--vorlix PATH]\n",
                         argv[0]);
            return 2;
        }
    }

    std::optional<Server> server;
    std::string displayName;
    if (useDisplay) {
        const char* name = std::getenv("DISPLAY");
        if (!name || !*name) {
            std::printf("skipped: --display given but DISPLAY is not set\n");
            return kSkipped;
        }
        displayName = name;
    } else {
        std::string why;
        server = StartXvfb(why);
        if (!server) {
            std::printf("skipped: %s\n", why.c_str());
            return kSkipped;
        }
        displayName = server->display;
    }
    Display* display = XOpenDisplay(displayName.c_str());
    int event = 0, error = 0, major = 0, minor = 0;
    if (!display || !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::printf("skipped: no X server with XTest at %s\n", displayName.c_str());
        if (server) Stop(server->pid);
        return kSkipped;
    }
    XSetErrorHandler(XErrorIgnored);

    const std::vector<Program> programs = {
        // Another build (--vorlix) is timed as it is, without a log of its steps.
        {"vorlix", vorlix, vorlix == VORLIX_PROGRAM ? VORLIX_PHASES_PROGRAM : "", "Vorlix", true},
        {"bare QsciScintilla", BARE_EDITOR_PROGRAM, BARE_EDITOR_PROGRAM, "bare editor", false},
    };
    std::vector<std::vector<double>> startup(programs.size()), memory(programs.size());
    std::vector<std::vector<std::vector<double>>> keys(programs.size());
    std::vector<std::vector<Phases>> phaseFigures(programs.size());
    std::vector<std::vector<std::vector<StartStep>>> startSteps(programs.size());
    char folder[] = "/tmp/bench_latency.XXXXXX";
    if (phases && mkdtemp(folder) == nullptr) {
        std::fprintf(stderr, "bench_latency: no folder for the phase logs\n");
        phases = false;
    }
    int status = 0;
    const double loadAtStart = LoadAverage();
    PrintLoad("start", loadAtStart);
    try {
        if (startups > 0) {
            TimeStartUps(display, displayName, programs, startups);
        } else {
            for (int run = 0; run < runs; ++run) {
                for (std::size_t p = 0; p < programs.size(); ++p) {
                    const std::string log = phases ? std::string(folder) + "/phases" : std::string();
                    const Figures f = RunProgram(display, displayName, programs[p], samples, log);
                    phaseFigures[p].insert(phaseFigures[p].end(), f.phases.begin(), f.phases.end());
                    startSteps[p].push_back(f.start);
                    startup[p].push_back(f.startup);
                    memory[p].push_back(f.memory);
                    keys[p].resize(f.keys.size());
                    for (std::size_t k = 0; k < f.keys.size(); ++k)
                        keys[p][k].insert(keys[p][k].end(), f.keys[k].begin(), f.keys[k].end());
                }
            }
            const char* probeNames[] = {"left editor", "diagram"};
            // Each run's own ratio, from blocks that alternate with the bare window's, shows
            // how far one run strays from the next.
            for (int run = 0; run < runs; ++run) {
                auto block = [&](std::size_t p, std::size_t k) {
                    const auto& all = keys[p][k];
                    const auto begin = all.begin() + static_cast<std::ptrdiff_t>(run) * samples;
                    return Median(std::vector<double>(begin, begin + samples));
                };
                const double bare = block(1, 0);
                std::printf("  run %d, ratio to the bare window's %.2f ms: left editor %.2f, diagram %.2f\n", run + 1,
                            bare, block(0, 0) / bare, keys[0].size() > 1 ? block(0, 1) / bare : 0.0);
            }
            std::printf("keystroke to pixels, %d samples x %d runs (ms)       median      min\n", samples, runs);
            for (std::size_t k = 0; k < keys[0].size(); ++k)
                std::printf("  vorlix %-12s                                %8.2f %8.2f\n", probeNames[k], Median(keys[0][k]),
                            Minimum(keys[0][k]));
            std::printf("  bare QsciScintilla window                          %8.2f %8.2f\n", Median(keys[1][0]),
                        Minimum(keys[1][0]));
            const double bare = Median(keys[1][0]);
            std::printf("  ratio to the bare window: left editor %.2f, diagram %.2f\n", Median(keys[0][0]) / bare,
                        Median(keys[0][1]) / bare);
            std::printf("start-up to the first painted window, %d runs (ms): vorlix %.1f, bare %.1f, ratio %.2f\n", runs,
                        Median(startup[0]), Median(startup[1]), Median(startup[0]) / Median(startup[1]));
            std::printf("peak memory (MB): vorlix %.1f, bare %.1f\n", Median(memory[0]), Median(memory[1]));
            if (phases) {
                PrintPhases(phaseFigures[0], phaseFigures[1]);
                PrintStartSteps(startSteps[0], startSteps[1], memory[0], memory[1]);
            }
        }
    } catch (const Failure& failure) {
        std::fprintf(stderr, "bench_latency: %s\n", failure.what());
        status = 1;
    }
    const double loadAtEnd = LoadAverage();
    PrintLoad("end", loadAtEnd);
    if (loadAtStart > kBusyLoad || loadAtEnd > kBusyLoad)
        std::printf("not a measurement: the machine was busy (load average over %.0f)\n", kBusyLoad);
    if (phases) rmdir(folder);
    XCloseDisplay(display);
    if (server) Stop(server->pid);
    return status;
}
