// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram across the top of the window: it paints the table it is given with its own view
// state (scales and marker), keeps the grid's picture between paints, moves the marker on a
// click, the arrows, Home and End, and tells the window through its signals what the window
// follows (a paint's plot height, a click, a marker moved). It repaints only what a change
// touched.
#pragma once

#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "app/view/diagram_export.h"
#include "diagram/diagram.h"
#include "diagram/view_state.h"
#include "engine/compare.h"
#include "engine/correction_table.h"
#include "qtcanvas/diagram_cache.h"

// How a change reaches the screen: Touched repaints only what the change touched (the grid from
// its picture); Whole paints the whole window afresh at every change and key and writes the
// output editor whole. Both give the same pixels: the program runs Touched, and tests hold it
// against Whole.
enum class RepaintPolicy { Touched, Whole };

class DiagramView : public QWidget {
    Q_OBJECT

public:
    DiagramView(const vorlix::CorrectionTable& table, RepaintPolicy policy, QWidget* parent);

    // The least size of the diagram, below which readouts and labels would be cut or run
    // together; at 725 pixels an 80-degree table's columns lie 8 pixels apart.
    static constexpr int kLeastWidth = 725;
    static constexpr int kLeastHeight = 200;

    // The mouse pointer over the shown diagram.
    bool PointerOver() const;

    const vorlix::ViewState& View() const { return view_; }
    // A comparison's reference and its outcome, drawn and told while set; null for none.
    void SetComparison(const vorlix::FirmwareThresholds* reference, const vorlix::Comparison* comparison);

    // The marker: one degree (kStepRight, kStepLeft), an end, a column clicked, degree 0.
    void StepMarker(std::uint8_t step);
    void MarkerToEnd(std::uint8_t step);
    void ClickMarker(int x);
    void ResetMarker();
    // The marked degree and the table's first and last, as a slider's value and ends (the
    // notice's table has none: null).
    QVariant MarkedDegree() const;
    QVariant FirstDegree() const;
    QVariant LastDegree() const;
    void MarkDegree(int degree);  // the marker on that degree, or the nearer end
    vorlix::MarkerSteps Steps() const { return vorlix::MarkerStepsFor(view_, table_); }

    // The table or the comparison changed: repaints what the change touched.
    void Changed();

    QString HoverText(int x, int y) const;  // the tooltip over the plot; empty off it
    QString Description() const;            // the diagram in words, for a screen reader
    DiagramPicture Picture() const;         // the diagram as it stands, to take out

signals:
    void Painted(int plotHeight);  // a paint of a valid table
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void MarkerMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void MarkerChanged();

    const vorlix::CorrectionTable& table_;
    vorlix::ViewState view_;
    vorlix::CachedDiagram cache_;
    const vorlix::FirmwareThresholds* reference_ = nullptr;
    const vorlix::Comparison* comparison_ = nullptr;
    const bool repaintWhole_;
    std::optional<vorlix::DiagramShapes> painted_;  // what is on the screen, after the last paint
};
