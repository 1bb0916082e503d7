// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/menu_bar_style.h"

#include <QPainter>
#include <QPixmap>
#include <QStyleOptionMenuItem>
#include <algorithm>

// An item with a picture is measured as picture, gap and caption in a row, and the caller's size
// is not used: a caption of 50 by 14 pixels gives 16 + 4 + 50 = 70 by 16. The base style then adds
// its own padding. drawControl can therefore call this with an empty size.
QSize MenuBarStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                     const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuBarItem || !item || item->icon.isNull())
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    const QSize text = item->fontMetrics.size(Qt::TextShowMnemonic, item->text);
    const QSize both(kIcon + kGap + text.width(), std::max(kIcon, text.height()));
    return QProxyStyle::sizeFromContents(type, option, both, widget);
}

void MenuBarStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuBarItem || !item || item->icon.isNull()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    QStyleOptionMenuItem panel = *item;  // the item's background alone
    panel.icon = QIcon();
    panel.text.clear();
    QProxyStyle::drawControl(element, &panel, painter, widget);

    const bool enabled = item->state & State_Enabled;
    // The base style's padding is in both sizes, so the difference leaves the room that the
    // picture and caption take, which is then centred in the item.
    const QSize content = sizeFromContents(CT_MenuBarItem, item, QSize(), widget) -
                          QProxyStyle::sizeFromContents(CT_MenuBarItem, &panel, QSize(), widget);
    QRect area = QStyle::alignedRect(item->direction, Qt::AlignCenter, content, item->rect);
    const QPixmap pixmap = item->icon.pixmap(QSize(kIcon, kIcon), painter->device()->devicePixelRatio(),
                                             enabled ? QIcon::Normal : QIcon::Disabled);
    painter->drawPixmap(QRect(area.left(), area.center().y() - kIcon / 2 + 1, kIcon, kIcon), pixmap);
    // Only the left edge moves, by 20 pixels, so the caption starts past the picture and the gap.
    area.setLeft(area.left() + kIcon + kGap);
    int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine;
    // Where the style hides mnemonics, this flag still strips the ampersand, so it is not drawn as
    // text.
    if (!styleHint(SH_UnderlineShortcut, item, widget)) flags |= Qt::TextHideMnemonic;
    drawItemText(painter, area, flags, item->palette, enabled, item->text, QPalette::ButtonText);
}
