// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platform/print_options.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "app/platform/screen_reader.h"

// Shows a PrintOptions value as one checkbox and reads the box back into a fresh value, leaving
// the caller's struct untouched.
PrintOptionsTab::PrintOptionsTab(const PrintOptions& options, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tabPrintOptions"));
    // The tab's caption, beside the dialog's own "Options" tab.
    setWindowTitle(QStringLiteral("Diagram"));
    chScreenColours = new QCheckBox(QStringLiteral("Colours as on screen"), this);
    chScreenColours->setChecked(options.screenColours);
    Describe(*chScreenColours, QStringLiteral("Colours as on screen"),
             QStringLiteral("Print the diagram light on black, as the window shows it, instead of dark on white"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chScreenColours);
    // The stretch takes the spare height, which keeps the box at the top.
    layout->addStretch(1);
}

// Reads the box at the time of the call, so the tab must still exist.
PrintOptions PrintOptionsTab::Options() const { return {.screenColours = chScreenColours->isChecked()}; }
