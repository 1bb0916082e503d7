// The window's owner-drawn area: it paints nothing of its own and hands the painter, its size,
// its mouse clicks, its keys and the pointer's resting place (for a tooltip) to the window.
// While it has the keyboard focus it frames itself, along its very edge, where the diagram
// paints only its black ground.
#pragma once

#include <QMouseEvent>
#include <QHelpEvent>
#include <QKeyEvent>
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
    std::function<bool(const QKeyEvent& key)> onKey;  // true when it took the key

    static constexpr int kFocusFrame = 2;  // pixels

protected:
    void paintEvent(QPaintEvent*) override {
        if (!onPaint) return;
        QPainter painter(this);
        onPaint(painter, width(), height());
        if (!hasFocus()) return;
        const QColor frame = palette().color(QPalette::Highlight);
        const int w = width(), h = height(), f = kFocusFrame;
        painter.fillRect(0, 0, w, f, frame);
        painter.fillRect(0, h - f, w, f, frame);
        painter.fillRect(0, f, f, h - 2 * f, frame);
        painter.fillRect(w - f, f, f, h - 2 * f, frame);
    }
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        update();
    }
    // A key it does not take goes on to the window, as every key in the window does.
    void keyPressEvent(QKeyEvent* event) override {
        if (onKey && onKey(*event)) return;
        QWidget::keyPressEvent(event);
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
