// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/accessibility.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QToolButton>

#include "app/window/main_window.h"
#include "app/view/paint_box.h"
#include "app/widgets/rule_dialog.h"
#include "app/widgets/status_line.h"

void Describe(QWidget& control, const QString& name, const QString& description) {
    control.setAccessibleName(name);
    control.setAccessibleDescription(description);
}

void NameControls(TfrmMain& w) {
    Describe(*w.seIn, QStringLiteral("Input editor"),
             QStringLiteral("The temperature table, one point a line: temperature; switch-on voltage; switch-off voltage"));
    Describe(*w.seOut, QStringLiteral("Output editor"),
             QStringLiteral("The C header made from the table, or the line that is wrong"));
    Describe(*w.pbDiagram, QStringLiteral("Diagram"), QString());
    Describe(*w.lblStatus, QStringLiteral("Status line"), w.lblStatus->text());
    Describe(*w.btnDiagram, QStringLiteral("Diagram menu"), QStringLiteral("Save, copy or print the diagram"));
    Describe(*w.Splitter2, QStringLiteral("Diagram and editors"),
             QStringLiteral("Drag the bar to give the diagram more or less of the window's height"));
    Describe(*w.Splitter1, QStringLiteral("Input and output editors"),
             QStringLiteral("Drag the bar to widen one editor at the other's cost"));
}

void NameControls(RuleDialog& d) {
    const QString perCell = QStringLiteral(" per cell at the reference temperature");
    Describe(*d.cbPreset, QStringLiteral("Start from"),
             QStringLiteral("Fill the fields with a typical datasheet's figures or a battery's published ones"));
    Describe(*d.lblSource, QStringLiteral("Source"), QStringLiteral("Where the figures come from"));
    Describe(*d.cbBattery, QStringLiteral("Battery"), QStringLiteral("The battery the table is for"));
    Describe(*d.seReference, QStringLiteral("Reference temperature"),
             QStringLiteral("The temperature at which the datasheet gives its voltages, in degrees Celsius"));
    Describe(*d.edOn, QStringLiteral("Switch-on voltage"), QStringLiteral("Volts") + perCell);
    Describe(*d.edOnCoef, QStringLiteral("Switch-on coefficient"),
             QStringLiteral("Millivolts per degree Celsius, per cell or for the whole battery"));
    Describe(*d.edOff, QStringLiteral("Switch-off voltage"), QStringLiteral("Volts") + perCell);
    Describe(*d.edOffCoef, QStringLiteral("Switch-off coefficient"),
             QStringLiteral("Millivolts per degree Celsius, per cell or for the whole battery"));
    Describe(*d.cbCoefficients, QStringLiteral("Coefficients"),
             QStringLiteral("Whether the coefficients are per cell or for the whole battery"));
    Describe(*d.seLowest, QStringLiteral("Lowest temperature"), QStringLiteral("The table's first degree"));
    Describe(*d.seHighest, QStringLiteral("Highest temperature"), QStringLiteral("The table's last degree"));
    Describe(*d.chHold, QStringLiteral("Hold outside"),
             QStringLiteral("Keep the thresholds constant below and above the compensation window"));
    Describe(*d.seHoldLow, QStringLiteral("Compensation from"), QStringLiteral("Below this degree the thresholds hold"));
    Describe(*d.seHoldHigh, QStringLiteral("Compensation to"), QStringLiteral("Above this degree the thresholds hold"));
    Describe(*d.pbPreview, QStringLiteral("Preview"), QStringLiteral("The diagram of the drafted table"));
    Describe(*d.lblReason, QStringLiteral("Reason"), QStringLiteral("Why the rule cannot be drafted"));
    Describe(*d.btnOk, QStringLiteral("OK"), QStringLiteral("Replace the input table by the drafted one"));
    if (QPushButton* cancel = d.buttons->button(QDialogButtonBox::Cancel))
        Describe(*cancel, QStringLiteral("Cancel"), QStringLiteral("Close the dialog and keep the table"));
}

void AnnounceStatus(QLabel& status) {
    const QString text = status.text();
    if (status.accessibleDescription() == text) return;
    status.setAccessibleDescription(text);
    QAccessibleValueChangeEvent event(&status, text);
    QAccessible::updateAccessibility(&event);
}

void DescribeDiagram(QWidget& diagram, const QString& description) {
    if (diagram.accessibleDescription() == description) return;
    // setAccessibleDescription tells the readers itself (a description-changed event).
    diagram.setAccessibleDescription(description);
}
