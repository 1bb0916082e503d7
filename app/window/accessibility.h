// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears of the window: a name and a description for every control, the
// diagram's marked degree in words, and the status line's changes announced as they happen.
#pragma once

#include <QString>

class QLabel;
class QWidget;
class TfrmMain;
class RuleDialog;

void NameControls(TfrmMain& window);
void NameControls(RuleDialog& dialog);

// A control's name and description at once.
void Describe(QWidget& control, const QString& name, const QString& description);

// The description follows the shown text, and a reader is told of the change.
void AnnounceStatus(QLabel& status);

// The diagram's description: the marked degree and its thresholds, or the notice.
void DescribeDiagram(QWidget& diagram, const QString& description);
