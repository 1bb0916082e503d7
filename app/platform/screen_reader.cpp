// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platform/screen_reader.h"

#include <QAccessible>
#include <QLabel>
#include <QWidget>

void Describe(QWidget& control, const QString& name, const QString& description) {
    control.setAccessibleName(name);
    control.setAccessibleDescription(description);
}

void AnnounceStatus(QLabel& status) {
    const QString text = status.text();
    if (status.accessibleDescription() == text) return;
    status.setAccessibleDescription(text);
    QAccessibleValueChangeEvent event(&status, text);
    QAccessible::updateAccessibility(&event);
}

void DescribeDiagram(QWidget& diagram, const QString& description) {
    if (diagram.accessibleDescription() == description) return;
    // setAccessibleDescription tells the readers itself (a description-changed event).
    diagram.setAccessibleDescription(description);
}
