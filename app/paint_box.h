// The window's owner-drawn area: it paints nothing of its own and hands the painter, its size
// and its mouse clicks to the window.
#pragma once

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <functional>

class PaintBox : public QWidget {
    Q_OBJECT

public:
    explicit PaintBox(QWidget* parent = nullptr) : QWidget(parent) {}

    std::function<void(QPainter& painter, int width, int height)> onPaint;
    std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y)> onMouseDown;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!onPaint) return;
        QPainter painter(this);
        onPaint(painter, width(), height());
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (!onMouseDown) return;
        const QPoint at = event->position().toPoint();
        onMouseDown(event->button(), event->modifiers(), at.x(), at.y());
    }
};
