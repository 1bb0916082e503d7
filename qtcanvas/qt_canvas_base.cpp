// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "qtcanvas/qt_canvas_base.h"

#include <QPainter>

#include "qtcanvas/faces.h"
#include "qtcanvas/qt_support.h"

namespace vorlix {

QtCanvasBase::QtCanvasBase(QPainter& painter, ColourMap colours) : painter_(painter), colours_(colours) {
    // Every property of the font counts as set, so that nothing of the device's own font
    // (a widget's style hint, say) leaks into the face that "courier" stands for.
    font_.setResolveMask(QFont::AllPropertiesResolved);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

void QtCanvasBase::SetFontName(std::string_view name) { font_.setFamily(FamilyFor(FromLatin1(name))); }

QColor QtCanvasBase::Mapped(Colour colour) const { return ToQColor(colours_(colour)); }

void QtCanvasBase::SetFontColour(Colour colour) { fontColour_ = Mapped(colour); }

void QtCanvasBase::SetPenWidth(int pixels) { penWidth_ = pixels; }

void QtCanvasBase::SetPenColour(Colour colour) { penColour_ = Mapped(colour); }

void QtCanvasBase::SetPenStyle(PenStyle style) { penStyle_ = style; }

void QtCanvasBase::MoveTo(int x, int y) {
    position_ = QPoint(x, y);
    dashPhase_ = 0;
}

}  // namespace vorlix
