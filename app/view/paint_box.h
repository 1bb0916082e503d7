// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// An owner-drawn area (the rule dialog's preview): it paints nothing of its own and hands the
// painter and its size to its owner. While it has the keyboard focus it frames itself
// (PaintFramed). The diagram view paints framed too, and shows its tooltips with ShowTip.
#pragma once

#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWidget>
#include <functional>

#include "qtcanvas/qt_support.h"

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
    image.setDotsPerMeterX(vorlix::DotsPerMeter(widget.logicalDpiX()));
    image.setDotsPerMeterY(vorlix::DotsPerMeter(widget.logicalDpiY()));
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
    // A click is taken, and does nothing.
    void mousePressEvent(QMouseEvent*) override {}
};
