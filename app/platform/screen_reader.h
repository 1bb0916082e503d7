// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told of a control: its name and description, and the changes of a
// label or a picture as they happen. Qt 6.4 hands readers no name or description with their
// change events and has no announcement, so the changes are told as readers follow them: the
// focused diagram's new reading as a part of it that takes the reader's focus, the status
// line's new text as a notification inside it, the battery box's new choice as its list's
// item taking the reader's focus.
#pragma once

#include <QString>

class QAccessibleInterface;
class QComboBox;
class QLabel;
class QObject;
class QWidget;

// A control's name and description at once.
void Describe(QWidget& control, const QString& name, const QString& description);

// The description follows the shown text, and readers are told of the change wherever the
// keyboard focus is.
void AnnounceStatus(QLabel& status);

// The diagram's description: the marked degree and its thresholds, or the notice; readers hear
// each new one while the diagram has the focus.
void DescribeDiagram(QWidget& diagram, const QString& description);

// The diagram's latest reading, its one part for readers; null before the first step.
QAccessibleInterface* LatestReading(const QWidget& diagram);

// The box's choice is heard as the box takes the focus and as it changes.
void HearChoices(QComboBox& box);

// The status line as a status bar with its notification; once per program (the window's
// controls install theirs beside it).
void InstallScreenReaderParts();
