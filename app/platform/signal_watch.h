// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM, SIGHUP and SIGINT as a Qt signal on the GUI thread: the handler only writes the
// signal's number into a pipe, which a QSocketNotifier reads in the event loop. While it
// lives, SIGXFSZ and SIGPIPE are ignored: a write past a file size limit, or into a pipe whose
// reader left, fails instead of ending the program.
// Windows has no such signals: there the end of the session (WM_ENDSESSION) is caught instead
// (signal_watch_win32.cpp), and Caught carries 0.
#pragma once

#include <QObject>

class QSocketNotifier;

class SignalWatch : public QObject {
    Q_OBJECT

public:
    explicit SignalWatch(QObject* parent = nullptr);  // one at a time in a process
    ~SignalWatch() override;

signals:
    void Caught(int signal);

private:
    void Read();

    QSocketNotifier* notifier_ = nullptr;
};
