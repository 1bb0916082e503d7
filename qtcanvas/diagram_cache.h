// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's diagram with its grid kept as a picture: the grid and its labels change only with
// the table's ranges and the area's size, while the curves, the marker and the readouts change
// with every key. The grid is painted once into an image and copied onto the device, pixel for
// pixel, before the rest is drawn on top.
#pragma once

#include <QImage>
#include <optional>

#include "diagram/diagram.h"

class QPainter;

namespace vorlix {

class CachedDiagram {
public:
    // Paints what PaintDiagram paints on a QtCanvas over `painter`, onto an area the caller
    // cleared to black, with the same pixels. Where the grid's picture cannot be laid onto the
    // device pixel for pixel (a scaled painter, a device of another kind) it paints it all.
    std::optional<int> Paint(QPainter& painter, const CorrectionTable& table, ViewState& view, int width, int height,
                             const FirmwareThresholds* reference = nullptr);

private:
    QImage grid_;
    GridLayout layout_;
};

}  // namespace vorlix
