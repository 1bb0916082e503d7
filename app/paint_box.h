// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's owner-drawn area: it paints nothing of its own and hands the painter, its size,
// its mouse clicks and the pointer's resting place (for a tooltip) to the window.
#pragma once

#include <QMouseEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QWidget>
#include <functional>

class PaintBox : public QWidget {
    Q_OBJECT

public:
    explicit PaintBox(QWidget* parent = nullptr) : QWidget(parent) {}

    std::function<void(QPainter& painter, int width, int height)> onPaint;
    std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y)> onMouseDown;
    std::function<QString(int x, int y)> onHover;  // the tooltip there; empty for none

protected:
    void paintEvent(QPaintEvent*) override {
        if (!onPaint) return;
        QPainter painter(this);
        onPaint(painter, width(), height());
    }
    bool event(QEvent* event) override {
        if (event->type() != QEvent::ToolTip || !onHover) return QWidget::event(event);
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = onHover(help->pos().x(), help->pos().y());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (!onMouseDown) return;
        const QPoint at = event->position().toPoint();
        onMouseDown(event->button(), event->modifiers(), at.x(), at.y());
    }
};
