// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told of a control: its name and description, and the changes of a
// label or a picture as they happen.
#pragma once

#include <QString>

class QLabel;
class QWidget;

// A control's name and description at once.
void Describe(QWidget& control, const QString& name, const QString& description);

// The description follows the shown text, and a reader is told of the change.
void AnnounceStatus(QLabel& status);

// The diagram's description: the marked degree and its thresholds, or the notice.
void DescribeDiagram(QWidget& diagram, const QString& description);
