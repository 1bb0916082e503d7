// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/status_flash.h"

#include <QLabel>

#include "app/platform/screen_reader.h"

// Shows a message on the label for a while: Flash saves the label's text, tooltip and palette and
// starts the single-shot timer, whose timeout runs Restore to put them back. Settled cancels that,
// since the label then holds newer text.
StatusFlash::StatusFlash(QLabel& status, const QColor& colour, QObject* parent)
    : QObject(parent), status_(status), colour_(colour) {
    timer_.setSingleShot(true);
    timer_.setInterval(kMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &StatusFlash::Restore);
}

void StatusFlash::Flash(const QString& text) {
    // A second flash during the first must not save the first's text as the lasting one; it only
    // restarts the timer.
    if (!timer_.isActive()) {
        text_ = status_.text();
        toolTip_ = status_.toolTip();
        palette_ = status_.palette();
    }
    QPalette palette = palette_;
    palette.setColor(QPalette::WindowText, colour_);
    status_.setPalette(palette);
    status_.setText(text);
    status_.setToolTip(text);
    AnnounceStatus(status_);
    timer_.start();
}

void StatusFlash::Settled() { timer_.stop(); }

void StatusFlash::Restore() {
    status_.setText(text_);
    status_.setToolTip(toolTip_);
    status_.setPalette(palette_);
    AnnounceStatus(status_);
}
