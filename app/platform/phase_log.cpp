// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platform/phase_log.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// A widget's name for the log: its own, else that of the nearest named widget it is part of
// (an editor's viewport is the editor's), else its class.
std::string NameOf(const QObject& object) {
    for (const QObject* o = &object; o != nullptr; o = o->parent()) {
        const QString name = o->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_"))) return name.toStdString();
    }
    return object.metaObject()->className();
}

// The kernel's count of the process's peak and present resident memory, in kB ("peak=KB
// now=KB"); empty where there is no /proc.
std::string Memory() {
    std::ifstream status("/proc/self/status");
    std::string key, peak, now;
    while (status >> key) {
        if (key == "VmHWM:") status >> peak;
        else if (key == "VmRSS:") status >> now;
        status.ignore(1 << 16, '\n');
    }
    if (peak.empty() || now.empty()) return {};
    return " peak=" + peak + " now=" + now;
}

}  // namespace

namespace phases {
PhaseLog* g_log = nullptr;
}

// Watches every event of the application: a key as it is delivered, and each paint and each
// repaint of a window from its start to its end (the event is handed on from inside the filter,
// so that its end is seen).
class PhaseLog final : public QObject, public QAbstractNativeEventFilter {
public:
    PhaseLog(std::FILE* file, QObject* parent) : QObject(parent), file_(file) {
        // Written a while after the steps, in one go: a write between a key and its pixels
        // would be timed with them.
        writer_.setSingleShot(true);
        writer_.setInterval(100);
        connect(&writer_, &QTimer::timeout, this, &PhaseLog::Write);
        QCoreApplication::instance()->installEventFilter(this);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~PhaseLog() override {
        phases::g_log = nullptr;
        Write();
        std::fclose(file_);
    }
    PhaseLog(const PhaseLog&) = delete;
    PhaseLog& operator=(const PhaseLog&) = delete;

    void Record(const char* step) { Record(std::string(step)); }

    void RecordWithMemory(const char* step) { Record("memory " + std::string(step) + Memory()); }

    void Record(const std::string& step) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        buffer_ += step;
        buffer_ += ' ';
        buffer_ += std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
        buffer_ += '\n';
        if (!writer_.isActive()) writer_.start();
    }

    // The X server's key event as the main thread takes it up: what comes before it is the
    // server and the wake-up, what follows it Qt's work to deliver the key.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        constexpr unsigned char kXcbKeyPress = 2;
        if (type == "xcb_generic_event_t" && (*static_cast<const unsigned char*>(message) & 0x7F) == kXcbKeyPress)
            Record("x key");
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event == passing_) return false;
        if (!watched->isWidgetType()) {
            // A window's first exposure paints it whole: the end of the first one that painted
            // anything is the start's first frame on the screen.
            if (event->type() != QEvent::Expose || firstFrame_ || !watched->isWindowType()) return false;
            return Around(*watched, *event, nullptr, nullptr);
        }
        switch (event->type()) {
        case QEvent::KeyPress:
            Record("key");
            return false;
        case QEvent::Paint:
            painted_ = true;
            return Around(*watched, *event, "paint ", "painted ");
        case QEvent::UpdateRequest:
            // A window's repaint: its widgets' paints and the flush of its pixels to the screen.
            if (!static_cast<QWidget*>(watched)->isWindow()) return false;
            return Around(*watched, *event, "sync ", "synced ");
        default:
            return false;
        }
    }

private:
    // Hands the event on and logs its start and end as BEGIN and END with the widget's name
    // (nothing for a null); a window repainted or exposed for the first time is the first frame.
    bool Around(QObject& watched, QEvent& event, const char* begin, const char* end) {
        const std::string name = NameOf(watched);
        if (begin != nullptr) Record(begin + name);
        const bool window = event.type() != QEvent::Paint;
        if (window) painted_ = false;
        QEvent* outer = passing_;
        passing_ = &event;
        QCoreApplication::sendEvent(&watched, &event);
        passing_ = outer;
        if (end != nullptr) Record(end + name);
        if (window && painted_ && !firstFrame_) {
            firstFrame_ = true;
            RecordWithMemory("first frame");
        }
        return true;  // delivered already
    }

    void Write() {
        if (buffer_.empty()) return;
        std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
        std::fflush(file_);
        buffer_.clear();
    }

    std::FILE* file_;
    std::string buffer_;
    QTimer writer_;
    QEvent* passing_ = nullptr;  // handed on from inside the filter: not logged again
    bool painted_ = false;       // a paint since the window's repaint or exposure began
    bool firstFrame_ = false;
};

namespace phases {

void Record(const char* step) { g_log->Record(step); }

void RecordWithMemory(const char* step) { g_log->RecordWithMemory(step); }

void Stop() { delete g_log; }

bool Start(const char* path) {
    if (g_log != nullptr || QCoreApplication::instance() == nullptr) return false;
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) return false;
    g_log = new PhaseLog(file, QCoreApplication::instance());
    return true;
}

}  // namespace phases
