// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram's Canvas on a QPainter, with the canvas's own rules for lines and texts.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "qtcanvas/qt_canvas_base.h"

class QPainter;

namespace vorlix {

struct LaidOutText;  // a text as the painter lays it out

class QtCanvas final : public QtCanvasBase {
public:
    // Paints through `painter`, whose device must stay alive meanwhile; no transform. A widget's
    // painter reaches only the widget's changed parts (the system clip): what would land wholly
    // outside them is left out, as it would leave no pixel.
    explicit QtCanvas(QPainter& painter);

    void SetFontName(std::string_view name) override;
    void SetFontSize(int points) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, std::string_view text) override;
    int TextWidth(std::string_view text) override;

private:
    const QString& FontKey();
    const LaidOutText& Laid(std::string_view text);
    bool Visible(const QRect& box) const;
    // Where the canvas may set the painter's pixels itself (PlotDirectly), the shift from its
    // pixels to the image's; nothing where the points go through the painter.
    std::optional<QPoint> DirectShift(const QColor& colour) const;
    void SetPixel(int x, int y, QRgb value);  // in the image's pixels, where the painter reaches
    bool PlotDirectly(const std::vector<QPoint>& pixels, const QColor& colour);

    QString fontKey_;  // empty until asked for after a change of font
    // The rectangles, in the canvas's pixels, outside of which nothing reaches the device; none
    // when all of it does.
    std::vector<QRect> visible_;
    // The image of 32-bit pixels the painter paints on, with the parts of it the painter
    // reaches (the system clip, or all of it); null where points go through the painter.
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    std::vector<QRect> reached_;
    QRect reachedBounds_;  // around all of them
};

}  // namespace vorlix
