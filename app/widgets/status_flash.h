// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a command just did, shown in the status line for a few seconds ("Header exported to
// /home/ann/usertcdata.h"); then the line shows again what it showed before.
#pragma once

#include <QObject>
#include <QPalette>
#include <QString>
#include <QTimer>

class QLabel;

class StatusFlash : public QObject {
    Q_OBJECT

public:
    static constexpr int kMilliseconds = 5000;

    StatusFlash(QLabel& status, const QColor& colour, QObject* parent);

    void Flash(const QString& text);
    // The line was just given its lasting text (a recompute): a flash still shown ends.
    void Settled();
    bool Flashing() const { return timer_.isActive(); }

private:
    void Restore();

    QLabel& status_;
    QColor colour_;
    QTimer timer_;
    QString text_;  // the lasting text, tooltip and colours under the flash
    QString toolTip_;
    QPalette palette_;
};
