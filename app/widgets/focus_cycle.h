// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+Tab and Ctrl+Shift+Tab walk the keyboard focus round a ring of controls, for controls
// that keep Tab for themselves (an editor inserts it).
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class FocusCycle : public QObject {
    Q_OBJECT

public:
    // In the order Ctrl+Tab goes; after the last comes the first again.
    FocusCycle(const QList<QWidget*>& ring, QObject* parent);

    void Step(bool forward);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<QWidget>> ring_;
};
