// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What both Qt canvases keep and set alike: the painter, the font and its colour, the pen, the
// current position and the dash phase; each colour through a map (the screen's own, or the
// paper's). The two differ in how they lay down lines and texts.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <cstdint>
#include <string_view>

#include "diagram/canvas.h"
#include "diagram/paper.h"

class QPainter;

namespace vorlix {

class QtCanvasBase : public Canvas {
public:
    void SetFontName(std::string_view name) override;
    void SetFontColour(Colour colour) override;
    void SetPenWidth(int pixels) override;
    void SetPenColour(Colour colour) override;
    void SetPenStyle(PenStyle style) override;
    void MoveTo(int x, int y) override;

protected:
    // Paints through `painter`, whose device must stay alive meanwhile.
    QtCanvasBase(QPainter& painter, ColourMap colours);

    QColor Mapped(Colour colour) const;

    QPainter& painter_;
    ColourMap colours_;
    QFont font_;
    QColor fontColour_{Qt::white};
    int penWidth_ = 1;
    QColor penColour_{Qt::black};
    PenStyle penStyle_ = PenStyle::Solid;
    QPoint position_;
    std::int64_t dashPhase_ = 0;  // pixels of dashed lines since the last move
};

}  // namespace vorlix
