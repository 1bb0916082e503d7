// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The print dialog's tab of the program's own, "Diagram": the diagram in paper's colours
// (white ground, dark texts and marker, light grid) unless the user asks for the screen's.
#pragma once

#include <QWidget>

class QCheckBox;

struct PrintOptions {
    bool screenColours = false;
};

class PrintOptionsTab : public QWidget {
    Q_OBJECT

public:
    explicit PrintOptionsTab(const PrintOptions& options, QWidget* parent = nullptr);
    PrintOptions Options() const;

    QCheckBox* chScreenColours = nullptr;
};
