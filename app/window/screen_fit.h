// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window opens: at its given place and size where they fit the screen's available
// area, else moved (and, where the area is smaller, shrunk) into it. The given place is in
// pixels of a screen of scale 1, so on a screen scaled 1.5 or 2 it lies farther towards the
// corner, and the window may not fit at all.
#pragma once

#include <QMargins>
#include <QRect>
#include <QtGlobal>
#include <algorithm>
#include <cmath>

// The window's outer rectangle (`frame`, with the window manager's frame) fitted into `area`.
inline QRect FitInto(const QRect& frame, const QRect& area) {
    if (area.isEmpty() || area.contains(frame)) return frame;
    const QSize size = frame.size().boundedTo(area.size());
    const int x = std::clamp(frame.x(), area.left(), area.left() + area.width() - size.width());
    const int y = std::clamp(frame.y(), area.top(), area.top() + area.height() - size.height());
    return {QPoint(x, y), size};
}

// One side of the fit in a screen's device pixels: the logical start and length of the window's
// own area (`start`, `length`) with `before` and `after` device pixels of frame, within the
// device span [`area_start`, `area_start` + `area_length`). Qt takes a window's logical start
// and length each to the device pixel nearest to it times `ratio`; at a ratio such as 1.5 both
// may round up, so the bounds are found on the rounded values, not on the exact quotients.
// The given start and length where they fit; else the start nearest the given one, and the
// longest length that fits.
struct Span {
    int start;
    int length;
};
inline Span FitSpan(Span given, int before, int after, int area_start, int area_length, qreal ratio) {
    const auto device = [ratio](int logical) { return qRound(logical * ratio); };
    const int area_end = area_start + area_length;
    int length = given.length;
    if (device(length) + before + after > area_length)
        length = static_cast<int>((area_length - before - after) / ratio);
    while (length > 1 && device(length) + before + after > area_length) --length;
    length = std::max(length, 1);
    for (;;) {
        // The least and the greatest start that keep the frame inside.
        int least = static_cast<int>(std::ceil((area_start + before) / ratio)) - 1;
        while (device(least) - before < area_start) ++least;
        while (device(least - 1) - before >= area_start) --least;
        int most = static_cast<int>(std::floor((area_end - after - device(length)) / ratio)) + 1;
        while (device(most) + device(length) + after > area_end) --most;
        while (device(most + 1) + device(length) + after <= area_end) ++most;
        if (least <= most || length == 1) return {std::clamp(given.start, least, std::max(least, most)), length};
        --length;  // rounded up on both sides, the length takes a pixel too many
    }
}

// The window's own area (`client`, logical pixels) placed and sized so that with its window
// manager's `frame` (device pixels) it lies in `area` (device pixels): everything measured from
// the screen's top left corner, on a screen of `ratio` device pixels to the logical one.
inline QRect FitClientInto(const QRect& client, const QMargins& frame, const QRect& area, qreal ratio) {
    const Span x = FitSpan({client.x(), client.width()}, frame.left(), frame.right(), area.x(), area.width(), ratio);
    const Span y = FitSpan({client.y(), client.height()}, frame.top(), frame.bottom(), area.y(), area.height(), ratio);
    return {x.start, y.start, x.length, y.length};
}
