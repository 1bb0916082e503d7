// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram's Canvas for pictures that stay drawings or get scaled (SVG, print): lines go to
// the painter as lines and texts as text. The lines cover the pixels the window's canvas
// paints, and the texts are laid out with the widths of a screen of `dpi` dots per inch, so
// the picture keeps the window's layout at any scale the painter applies. Every colour goes
// through `colours` (the paper's, say), and nothing is drawn outside `area`, the diagram's
// own size, as the window's clipping keeps it inside its box.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <cstdint>
#include <QRect>
#include <QSize>

#include "diagram/paper.h"
#include "qtcanvas/qt_canvas_base.h"

class QPainter;

namespace vorlix {

class QtVectorCanvas final : public QtCanvasBase {
public:
    QtVectorCanvas(QPainter& painter, int dpi, QSize area, ColourMap colours = ScreenColour);

    void SetFontSize(int points) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, std::string_view text) override;
    int TextWidth(std::string_view text) override;

private:
    int dpi_;
    QRect area_;
};

}  // namespace vorlix
