// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// "New from rule…": a table drafted from a battery datasheet's temperature-compensation rule,
// with a live preview of its diagram and, while the rule cannot be a table, the reason.
#pragma once

#include "app/view/diagram_view.h"

#include <QDialog>
#include <functional>

#include "diagram/view_state.h"
#include "engine/correction_table.h"
#include "engine/draft.h"

class PaintBox;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class RuleDialog : public QDialog {
    Q_OBJECT

public:
    explicit RuleDialog(QWidget* parent = nullptr);

    // Fields, top to bottom.
    QComboBox* cbPreset = nullptr;      // "Start from": the typical figures or a preset's
    QLabel* lblSource = nullptr;        // where the chosen preset's figures come from
    QComboBox* cbBattery = nullptr;     // 12 V battery, 6 V battery, 2 V cell
    QSpinBox* seReference = nullptr;    // °C
    QLineEdit* edOn = nullptr;          // V per cell at the reference temperature
    QLineEdit* edOnCoef = nullptr;      // mV/°C per cell
    QLineEdit* edOff = nullptr;
    QLineEdit* edOffCoef = nullptr;
    QComboBox* cbCoefficients = nullptr;  // the coefficients per cell or for the whole battery
    QSpinBox* seLowest = nullptr;       // the table's range, °C
    QSpinBox* seHighest = nullptr;
    QCheckBox* chHold = nullptr;        // hold the thresholds outside a window
    QSpinBox* seHoldLow = nullptr;
    QSpinBox* seHoldHigh = nullptr;
    PaintBox* pbPreview = nullptr;      // the diagram of the drafted table
    QLabel* lblReason = nullptr;        // why the rule cannot be drafted; empty when it can
    QDialogButtonBox* buttons = nullptr;
    QPushButton* btnOk = nullptr;

    // Asked when OK is pressed, before the dialog closes: false keeps it open.
    std::function<bool()> confirm;

    // The draft of the fields as they stand: the table text (LF line ends) or the reason.
    const vorlix::DraftResult& Draft() const { return draft_; }
    // The drafted table as the preview paints it; ErrorLine is not 0 while refused.
    const vorlix::CorrectionTable& Table() const { return table_; }
    const vorlix::ViewState& PreviewView() const { return view_; }

    // The least size of the window's own diagram, below which readouts and labels would be cut
    // or run together; the preview grows with the dialog.
    static constexpr int kPreviewWidth = DiagramView::kLeastWidth;
    static constexpr int kPreviewHeight = DiagramView::kLeastHeight;

protected:
    bool event(QEvent* event) override;

private:
    static void NameControls(RuleDialog& dialog);
    void Redraft();
    void StartFrom(int index);          // fills the fields with the chosen figures
    void CoefficientsChanged(int index);  // converts the figures shown, so the rule stays
    bool PerBattery() const;
    void OkClicked();
    QString ReadRule(vorlix::CompensationRule& rule) const;  // the reason a field is unreadable

    QLabel* lblOnUnit_ = nullptr;
    QLabel* lblOffUnit_ = nullptr;
    int coefficientsShown_ = 0;  // the form the coefficient fields hold: 0 per cell, 1 per battery
    vorlix::DraftResult draft_;
    vorlix::CorrectionTable table_;
    vorlix::ViewState view_;
};
