// SIGTERM, SIGHUP and SIGINT as a Qt signal on the GUI thread: the handler only writes the
// signal's number into a pipe, which a QSocketNotifier reads in the event loop.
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
