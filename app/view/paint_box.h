// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// An owner-drawn area (the rule dialog's preview): it paints nothing of its own and hands the
// painter, its size, its mouse clicks, its keys and the pointer's resting place (for a tooltip)
// to its owner. While it has the keyboard focus it frames itself (PaintFramed).
#pragma once

#include <QMouseEvent>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>
#include <QWidget>
#include <functional>

inline constexpr int kFocusFramePixels = 2;

// Paints `widget` with `paint`; while it has the keyboard focus, framed along its very edge in
// its palette's highlight, on the ground only: what `paint` put there stays.
inline void PaintFramed(QWidget& widget, const std::function<void(QPainter& painter)>& paint) {
    if (!widget.hasFocus()) {
        QPainter painter(&widget);
        paint(painter);
        return;
    }
    // Painted aside first, so that the frame goes only where the paint left the ground; every
    // pixel it drew stays as it is.
    const qreal ratio = widget.devicePixelRatioF();
    QImage image(widget.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.setDotsPerMeterX(static_cast<int>(widget.logicalDpiX() / 0.0254 + 0.5));
    image.setDotsPerMeterY(static_cast<int>(widget.logicalDpiY() / 0.0254 + 0.5));
    const QRgb ground = widget.palette().color(QPalette::Window).rgb();
    image.fill(ground);
    {
        QPainter painter(&image);
        paint(painter);
    }
    const QRgb frame = widget.palette().color(QPalette::Highlight).rgb();
    const int edge = static_cast<int>(kFocusFramePixels * ratio + 0.5);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const bool across = y < edge || y >= image.height() - edge;
        for (int x = 0; x < image.width(); ++x)
            if ((across || x < edge || x >= image.width() - edge) && row[x] == ground) row[x] = frame;
    }
    QPainter(&widget).drawImage(QPoint(0, 0), image);
}

// The tooltip `text` at the help event's place; none where it is empty.
inline void ShowTip(QWidget& widget, const QHelpEvent& help, const QString& text) {
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help.globalPos(), text, &widget);
}

class PaintBox : public QWidget {
    Q_OBJECT

public:
    explicit PaintBox(QWidget* parent = nullptr) : QWidget(parent) {}

    std::function<void(QPainter& painter, int width, int height)> onPaint;
    std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y)> onMouseDown;
    std::function<QString(int x, int y)> onHover;  // the tooltip there; empty for none
    std::function<bool(const QKeyEvent& key)> onKey;  // true when it took the key

    static constexpr int kFocusFrame = kFocusFramePixels;

protected:
    void paintEvent(QPaintEvent*) override {
        if (onPaint) PaintFramed(*this, [this](QPainter& painter) { onPaint(painter, width(), height()); });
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
        ShowTip(*this, *help, onHover(help->pos().x(), help->pos().y()));
        return true;
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (!onMouseDown) return;
        const QPoint at = event->position().toPoint();
        onMouseDown(event->button(), event->modifiers(), at.x(), at.y());
    }
};
