// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/diagram_view.h"

#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <optional>

#include "app/platform/screen_reader.h"
#include "app/view/paint_box.h"
#include "diagram/describe.h"
#include "diagram/hover.h"
#include "diagram/reference.h"
#include "diagram/texts.h"
#include "qtcanvas/qt_canvas.h"

DiagramView::DiagramView(const vorlix::CorrectionTable& table, RepaintPolicy policy, QWidget* parent)
    : QWidget(parent), table_(table), repaintWhole_(policy == RepaintPolicy::Whole) {}

bool DiagramView::PointerOver() const {
    return isVisible() && rect().contains(mapFromGlobal(QCursor::pos()));
}

void DiagramView::SetComparison(const vorlix::FirmwareThresholds* reference, const vorlix::Comparison* comparison) {
    reference_ = reference;
    comparison_ = comparison;
}

void DiagramView::paintEvent(QPaintEvent*) {
    std::optional<int> drawn;
    PaintFramed(*this, [&](QPainter& painter) {
        if (repaintWhole_) {
            vorlix::QtCanvas canvas(painter);
            drawn = vorlix::PaintDiagram(canvas, table_, view_, width(), height(), reference_);
        } else {
            drawn = cache_.Paint(painter, table_, view_, width(), height(), reference_);
        }
    });
    painted_ = vorlix::ShapesOf(table_, view_, width(), height(), reference_);
    if (drawn) emit Painted(*drawn);
}

void DiagramView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void DiagramView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

// Runs also while the table is in error, against the DataNo that the failed parse left.
void DiagramView::StepMarker(std::uint8_t step) {
    vorlix::MoveMarker(view_, table_, step);
    MarkerChanged();
}

// Step by step, so that the ends are those of F8 and F9; a step that no longer moves the
// marker is the end (also while the table is in error).
void DiagramView::MarkerToEnd(std::uint8_t step) {
    for (int steps = 0; steps < 256; ++steps) {
        const std::uint8_t before = view_.MarkerIndex;
        vorlix::MoveMarker(view_, table_, step);
        if (view_.MarkerIndex == before) break;
    }
    MarkerChanged();
}

void DiagramView::ClickMarker(int x) {
    vorlix::ClickMarker(view_, table_, x, width());
    MarkerChanged();
}

void DiagramView::ResetMarker() {
    view_.MarkerIndex = 0;
    MarkerChanged();
}

QVariant DiagramView::MarkedDegree() const {
    if (table_.ErrorLine != 0) return {};
    return table_.MinTemp + std::min<int>(view_.MarkerIndex, table_.DataNo);
}

QVariant DiagramView::FirstDegree() const {
    if (table_.ErrorLine != 0) return {};
    return table_.MinTemp;
}

QVariant DiagramView::LastDegree() const {
    if (table_.ErrorLine != 0) return {};
    return table_.MinTemp + table_.DataNo;
}

void DiagramView::MarkDegree(int degree) {
    if (table_.ErrorLine != 0) return;
    view_.MarkerIndex = static_cast<std::uint8_t>(std::clamp(degree - table_.MinTemp, 0, table_.DataNo));
    MarkerChanged();
}

void DiagramView::MarkerChanged() {
    emit MarkerMoved();
    Changed();
}

// Every paint draws all of the diagram, clipped to what was invalidated; so the parts left
// out must be those in which the new picture equals the one on the screen.
void DiagramView::Changed() {
    DescribeDiagram(*this, Description());
    if (repaintWhole_ || !painted_) {
        update();
        return;
    }
    const auto boxes = vorlix::ChangedBoxes(*painted_, vorlix::ShapesOf(table_, view_, width(), height(), reference_),
                                            width(), height(), logicalDpiY());
    if (!boxes) {
        update();
        return;
    }
    QRegion region;
    for (const vorlix::Box& box : *boxes) region += QRect(QPoint(box.left, box.top), QPoint(box.right, box.bottom));
    update(region);
}

// The focused diagram: the arrows step the marker as F8 and F9 do (a step at its end does
// nothing), Home and End take it to the ends. A key it does not take goes on to the window.
void DiagramView::keyPressEvent(QKeyEvent* event) {
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        const vorlix::MarkerSteps steps = Steps();
        switch (event->key()) {
        case Qt::Key_Left:
            if (steps.left) StepMarker(vorlix::kStepLeft);
            return;
        case Qt::Key_Right:
            if (steps.right) StepMarker(vorlix::kStepRight);
            return;
        case Qt::Key_Home:
            MarkerToEnd(vorlix::kStepLeft);
            return;
        case Qt::Key_End:
            MarkerToEnd(vorlix::kStepRight);
            return;
        default:
            break;
        }
    }
    QWidget::keyPressEvent(event);
}

void DiagramView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit MouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

bool DiagramView::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    ShowTip(*this, *help, HoverText(help->pos().x(), help->pos().y()));
    return true;
}

QString DiagramView::HoverText(int x, int y) const {
    const std::optional<int> column = vorlix::ColumnAt(table_, view_, x, y, height());
    if (!column) return {};
    std::string text = vorlix::HoverText(table_, *column);
    if (comparison_) text += vorlix::ReferenceHoverText(*comparison_, table_.MinTemp + *column);
    return QString::fromLatin1(text);
}

// The marked degree as the readouts show it; the paint clamps the marker the same way.
QString DiagramView::Description() const {
    if (table_.ErrorLine != 0) return QString::fromLatin1(vorlix::kNoDiagram.data(), vorlix::kNoDiagram.size());
    const int column = vorlix::HeldMarker(view_.MarkerIndex, table_);
    return QString::fromLatin1(vorlix::MarkerDescription(table_, column));
}

DiagramPicture DiagramView::Picture() const {
    return {table_, view_, size(), logicalDpiY(), reference_, devicePixelRatioF()};
}
