// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

#include "app/window/texts.h"
#include "qtcanvas/faces.h"

namespace {

// Qt's menu bar asks the style for the picture of its overflow button as it is made, and Qt's
// style reads it from PNG files; the first PNG read has Qt load every image plugin it has, some
// milliseconds of the start-up for a button that shows only when the menu row does not fit,
// which it always does. So the picture is read when the button first shows it.
class OverflowPicture : public QIconEngine {
public:
    OverflowPicture(const QStyle& style, const QStyleOption* option)
        : style_(style), rightToLeft_(option != nullptr && option->direction == Qt::RightToLeft) {}

    QIconEngine* clone() const override { return new OverflowPicture(*this); }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, 1, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Icon().pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }

private:
    const QIcon& Icon() {
        if (icon_.isNull()) {
            QStyleOption option;
            option.direction = rightToLeft_ ? Qt::RightToLeft : Qt::LeftToRight;
            icon_ = style_.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option);
        }
        return icon_;
    }

    const QStyle& style_;
    bool rightToLeft_;
    QIcon icon_;
};

class StartStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton) return QIcon(new OverflowPicture(*baseStyle(), option));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

}  // namespace

void SetUpApplication() {
    QApplication::setApplicationName(texts::kTitle);
    vorlix::UseBundledFaces();  // before any widget asks for a font
    QApplication::setStyle(new StartStyle);
}
