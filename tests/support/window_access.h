// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's parts as the tests and the benchmarks reach them: its controls, its commands and
// dialogs, the table, the view state and the comparison, by their own names. The window keeps
// them private; only this header, which the program never includes, opens them.
#pragma once

#include <optional>

#include "app/document/table_document.h"
#include "app/editor/editor.h"
#include "app/widgets/status_line.h"
#include "app/window/comparison.h"
#include "app/window/main_window.h"
#include "app/window/window_commands.h"

struct WindowAccess {
    explicit WindowAccess(TfrmMain& window) : w(window) {}

    TfrmMain& w;

    DiagramView*& pbDiagram = w.pbDiagram;
    QSplitter*& Splitter2 = w.Splitter2;
    QFrame*& pOut = w.pOut;
    QSplitter*& Splitter1 = w.Splitter1;
    Editor*& seIn = w.seIn;
    Editor*& seOut = w.seOut;
    StatusLine*& lblStatus = w.lblStatus;
    TableDocument*& document = w.document_;
    WindowCommands& commands = *w.commands_;  // every command, menu and the Diagram button

    FileDialog& dOpen = w.dOpen;
    FileDialog& dSave = w.dSave;
    FileDialog& dExport = w.dExport;
    FileDialog& dDiagram = w.dDiagram;
    FileDialog& dCompare = w.dCompare;

    vorlix::CorrectionTable& table = w.table_;  // a benchmark recomputes it as the window does
    const vorlix::ViewState& view = w.pbDiagram->View();
    vorlix::Extended& HeightRatio = w.HeightRatio;
    const std::optional<vorlix::FirmwareThresholds>& reference = w.comparison_->Reference();
    const std::optional<vorlix::Comparison>& comparison = w.comparison_->Outcome();
};
