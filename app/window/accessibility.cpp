// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/accessibility.h"

#include <QSplitter>
#include <QToolButton>

#include "app/platform/screen_reader.h"
#include "app/window/main_window.h"
#include "app/editor/editor.h"
#include "app/widgets/status_line.h"
#include "app/window/texts.h"
#include "app/window/window_commands.h"

void NameControls(TfrmMain& w) {
    Describe(*w.seIn, QStringLiteral("Input editor"),
             QStringLiteral("The temperature table, one point a line: temperature; switch-on voltage; switch-off voltage"));
    Describe(*w.seOut, QStringLiteral("Output editor"),
             QStringLiteral("The C header made from the table, or the line that is wrong"));
    Describe(*w.pbDiagram, QStringLiteral("Diagram"), QString());
    Describe(*w.lblStatus, QStringLiteral("Status line"), w.lblStatus->text());
    Describe(*w.commands->btnDiagram, QStringLiteral("Diagram menu"), texts::kDiagramButtonTip);
    Describe(*w.Splitter2, QStringLiteral("Diagram and editors"),
             QStringLiteral("Drag the bar to give the diagram more or less of the window's height"));
    Describe(*w.Splitter1, QStringLiteral("Input and output editors"),
             QStringLiteral("Drag the bar to widen one editor at the other's cost"));
}
