// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears of the window: a name and a description for every control, the
// diagram as a slider over its degrees that says the marked degree's reading at each step, the status
// line as a status bar whose every new text is raised as a notification, and the rule dialog's
// battery box with its choice.
#pragma once

#include <QString>

class QComboBox;
class QLabel;
class QWidget;
class TfrmMain;
class RuleDialog;

void NameControls(TfrmMain& window);
void NameControls(RuleDialog& dialog);

// A control's name and description at once.
void Describe(QWidget& control, const QString& name, const QString& description);

// The status line's text changed: its description follows it, and readers are told wherever
// the keyboard focus is.
void AnnounceStatus(QLabel& status);

// The diagram's description: the marked degree and its thresholds, or the notice; readers hear
// each new one while the diagram has the focus.
void DescribeDiagram(QWidget& diagram, const QString& description);

// The window's own kinds of control as readers should present them; once per program, before
// the first window shows (NameControls does it).
void InstallAccessibleControls();
