// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram's Canvas on a QPainter, with the canvas's own rules for lines and texts.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>
#include <cstdint>

#include "diagram/canvas.h"

class QPainter;

namespace vorlix {

class QtCanvas final : public Canvas {
public:
    // Paints through `painter`, whose device must stay alive meanwhile; no transform.
    explicit QtCanvas(QPainter& painter);

    void SetFontName(std::string_view name) override;
    void SetFontSize(int points) override;
    void SetFontColour(Colour colour) override;
    void SetPenWidth(int pixels) override;
    void SetPenColour(Colour colour) override;
    void SetPenStyle(PenStyle style) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, std::string_view text) override;
    int TextWidth(std::string_view text) override;

private:
    const QString& FontKey();

    QPainter& painter_;
    QFont font_;
    QString fontKey_;  // empty until asked for after a change of font
    QColor fontColour_{Qt::white};
    int penWidth_ = 1;
    QColor penColour_{Qt::black};
    PenStyle penStyle_ = PenStyle::Solid;
    QPoint position_;
    std::int64_t dashPhase_ = 0;  // pixels of dashed lines since the last move
};

}  // namespace vorlix
