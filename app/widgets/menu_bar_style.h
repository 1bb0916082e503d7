// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar's items show their picture and their caption side by side; Qt's own styles
// would show the picture instead of the caption.
#pragma once

#include <QProxyStyle>

class MenuBarStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

private:
    static constexpr int kIcon = 16;
    static constexpr int kGap = 4;
};
