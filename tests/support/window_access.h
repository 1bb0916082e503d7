// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's parts as the tests and the benchmarks reach them: its controls, its commands and
// dialogs, the table, the view state and the comparison, by their own names. The window keeps
// them private; only this header, which the program never includes, opens them.
#pragma once

#include "app/window/main_window.h"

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
    TableDocument*& document = w.document;

    QAction*& actOpen = w.actOpen;
    QAction*& actSave = w.actSave;
    QAction*& actExport = w.actExport;
    QAction*& actHelp = w.actHelp;
    QAction*& actLeft = w.actLeft;
    QAction*& actRight = w.actRight;
    QAction*& actExit = w.actExit;
    QAction*& actNewFromRule = w.actNewFromRule;
    QMenu*& pMenu = w.pMenu;
    QMenu*& pMenuIn = w.pMenuIn;
    QAction*& actSaveDiagram = w.actSaveDiagram;
    QAction*& actCopyDiagram = w.actCopyDiagram;
    QAction*& actCopyValues = w.actCopyValues;
    QAction*& actPrintDiagram = w.actPrintDiagram;
    QMenu*& pDiagramMenu = w.pDiagramMenu;
    QToolButton*& btnDiagram = w.btnDiagram;
    QAction*& actCompare = w.actCompare;
    QAction*& actCompareSaved = w.actCompareSaved;
    QAction*& actStopComparing = w.actStopComparing;

    FileDialog& dOpen = w.dOpen;
    FileDialog& dSave = w.dSave;
    FileDialog& dExport = w.dExport;
    FileDialog& dDiagram = w.dDiagram;
    FileDialog& dCompare = w.dCompare;

    vorlix::CorrectionTable& table = w.table;  // a benchmark recomputes it as the window does
    const vorlix::ViewState& view = w.pbDiagram->View();
    vorlix::Extended& HeightRatio = w.HeightRatio;
    const std::optional<vorlix::FirmwareThresholds>& reference = w.reference;
    const std::optional<vorlix::Comparison>& comparison = w.comparison;
};
