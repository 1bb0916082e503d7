// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window opens: at its given place and size where they fit the screen's available
// area, else moved (and, where the area is smaller, shrunk) into it. The given place is in
// pixels of a screen of scale 1, so on a screen scaled 1.5 or 2 it lies farther towards the
// corner, and the window may not fit at all.
#pragma once

#include <QRect>
#include <algorithm>

// The window's outer rectangle (`frame`, with the window manager's frame) fitted into `area`.
inline QRect FitInto(const QRect& frame, const QRect& area) {
    if (area.isEmpty() || area.contains(frame)) return frame;
    const QSize size = frame.size().boundedTo(area.size());
    const int x = std::clamp(frame.x(), area.left(), area.left() + area.width() - size.width());
    const int y = std::clamp(frame.y(), area.top(), area.top() + area.height() - size.height());
    return {QPoint(x, y), size};
}
