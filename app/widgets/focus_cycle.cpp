// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/focus_cycle.h"

#include <QKeyEvent>

FocusCycle::FocusCycle(const QList<QWidget*>& ring, QObject* parent) : QObject(parent) {
    for (QWidget* control : ring) {
        ring_ << control;
        control->installEventFilter(this);
    }
}

void FocusCycle::Step(bool forward) {
    const qsizetype count = ring_.size();
    qsizetype at = 0;
    while (at < count && !(ring_[at] && ring_[at]->hasFocus())) ++at;
    if (at == count) at = forward ? count - 1 : 0;  // from outside the ring: to its first or last
    // Past the controls that cannot take the focus now (hidden, disabled).
    for (qsizetype tried = 1; tried <= count; ++tried) {
        QWidget* next = ring_[((at + (forward ? tried : -tried)) % count + count) % count];
        if (next && next->isVisible() && next->isEnabled()) {
            // A focus moved by keys is shown by every control's focus mark.
            next->window()->setAttribute(Qt::WA_KeyboardFocusChange);
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

// Shift+Tab arrives as Backtab; with Ctrl held it may come either way.
bool FocusCycle::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && (modifiers & Qt::ControlModifier) && !(modifiers & (Qt::AltModifier | Qt::MetaModifier))) {
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();  // no shortcut takes it from the ring
                return true;
            }
            Step(!(key->key() == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier)));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
