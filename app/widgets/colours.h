// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own colours around the diagram's: the splitters, the focus frame, and the light
// grey of the status line's notes and of the Diagram button.
#pragma once

#include <QColor>
#include <QString>

inline const QColor kSplitterColour(40, 40, 40);
inline const QColor kFocusColour(61, 174, 233);  // the frame of the focused diagram and button
inline const QColor kLightGrey(192, 192, 192);

// A colour as a style sheet writes it: "rgb(40, 40, 40)".
inline QString StyleColour(const QColor& colour) {
    return QStringLiteral("rgb(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}
