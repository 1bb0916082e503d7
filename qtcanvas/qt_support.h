// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Small conversions the Qt canvases and the pictures made from them share.
#pragma once

#include <QColor>
#include <QString>
#include <cmath>
#include <string_view>

#include "diagram/canvas.h"

namespace vorlix {

inline QColor ToQColor(Colour c) { return QColor(c.r, c.g, c.b); }

// For a pen wider than a pixel, which the canvases leave to Qt.
inline Qt::PenStyle ToQtPenStyle(PenStyle style) {
    return style == PenStyle::Dotted ? Qt::DotLine : style == PenStyle::Dashed ? Qt::DashLine : Qt::SolidLine;
}

// The diagram's texts are single-byte.
inline QString FromLatin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// An image's resolution as Qt stores it, for a resolution in dots per inch.
inline int DotsPerMeter(int dpi) { return static_cast<int>(std::lround(dpi / 0.0254)); }

}  // namespace vorlix
