// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/rule_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <string>

#include "app/platform/screen_reader.h"
#include "app/view/paint_box.h"
#include "diagram/diagram.h"
#include "engine/battery.h"
#include "engine/parse.h"
#include "engine/text.h"
#include "qtcanvas/qt_canvas.h"
#include "qtcanvas/qt_support.h"

namespace {

// Datasheets give a few millivolts per cell: microvolts per cell and microvolts per degree
// hold every figure they print exactly.
constexpr int kVoltDecimals = 6;
// Coefficients are typed in millivolts and held in microvolts: "-3" is -3000.
constexpr int kCoefficientDecimals = 3;

// The engine's degree sign, in the Latin-1 that all the program's texts use.
const QString kDegreesSuffix = QLatin1Char(' ') + vorlix::FromLatin1(vorlix::kDegrees);

const QString kCoefficientUnit = QStringLiteral("mV/") + vorlix::FromLatin1(vorlix::kDegrees);

// The range is set before the value: a new spin box spans 0 to 99 and setValue clamps to the
// range, so a value below zero would otherwise become 0.
QSpinBox* Temperature(int value, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setRange(vorlix::kLowestTemperature, vorlix::kHighestTemperature);
    box->setValue(value);
    box->setSuffix(kDegreesSuffix);
    return box;
}

QLineEdit* Figure(const QString& text, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    edit->setMaximumWidth(90);
    return edit;
}

// Puts the widgets side by side in a borderless holder, which becomes their parent and so deletes
// them with the dialog. The stretch at the end keeps them together at the left.
QWidget* Row(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets) {
        widget->setParent(row);
        layout->addWidget(widget);
    }
    layout->addStretch(1);
    return row;
}

// The label has no parent yet; it must go into a Row, which gives it one.
QLabel* Unit(const QString& text) { return new QLabel(text); }

// A figure as a user types it: "2.25", "-3", no trailing zeros.
QString Decimal(std::int64_t value, int decimals) {
    std::string text = vorlix::FormatScaled(value, decimals);
    // Zeros may go only behind a decimal point: "2.250000" becomes "2.25", while a plain "10" must
    // keep its zero.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        // "-3.000" has lost its zeros by now and stands as "-3.", so the bare point goes too.
        if (text.back() == '.') text.pop_back();
    }
    return QString::fromStdString(text);
}

}  // namespace

// What a screen reader hears of the dialog: a name and a description for every control.
void RuleDialog::NameControls(RuleDialog& d) {
    InstallScreenReaderParts();
    HearChoices(*d.cbBattery);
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

// Builds the controls, lays them out, connects them, and only then fills them through StartFrom,
// which also makes the first draft. Each connected change ends in Redraft, so the preview, the
// reason and the OK button follow every edit.
RuleDialog::RuleDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dRule"));
    setWindowTitle(QStringLiteral("New from rule"));

    cbBattery = new QComboBox(this);
    // Largest first, each by its name without the article: "12 V battery (6 cells)", "6 V
    // battery (3 cells)", "2 V cell".
    for (auto battery = vorlix::kBatteries.rbegin(); battery != vorlix::kBatteries.rend(); ++battery) {
        // Exactly two characters are cut, so a battery's name has to begin with a one-letter
        // article and a space.
        QString item = vorlix::FromLatin1(battery->name.substr(2));
        if (battery->cells > 1) item += QStringLiteral(" (%1 cells)").arg(battery->cells);
        // The cell count travels as the item's data: StartFrom finds the item by it, and ReadRule
        // and CoefficientsChanged read it back, so the order of the items does not matter to them.
        cbBattery->addItem(item, battery->cells);
    }

    // The figures of a typical lead-acid datasheet to start from, or a battery's published ones.
    cbPreset = new QComboBox(this);
    // This item takes index 0, so preset n of Presets() stands at n + 1; StartFrom takes the 1 off
    // again.
    cbPreset->addItem(QStringLiteral("typical figures"));
    for (const vorlix::Preset& preset : vorlix::Presets()) {
        cbPreset->addItem(vorlix::FromLatin1(preset.name));
        cbPreset->setItemData(cbPreset->count() - 1, vorlix::FromLatin1(preset.battery), Qt::ToolTipRole);
    }
    lblSource = new QLabel(this);
    lblSource->setObjectName(QStringLiteral("lblSource"));
    lblSource->setTextFormat(Qt::PlainText);
    lblSource->setWordWrap(true);
    // Room for the longest preset's words at the dialog's least width, the same for every
    // choice: the preview keeps its height whatever is chosen.
    lblSource->setFixedHeight(4 * lblSource->fontMetrics().lineSpacing());
    lblSource->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // See CompensationRule for the units.
    const vorlix::CompensationRule typical;
    // These come from a default rule, the same one that StartFrom(0) writes into the fields at the
    // end of the constructor.
    seReference = Temperature(typical.reference, this);
    edOn = Figure(Decimal(typical.on.cellMicrovolts, kVoltDecimals), this);
    edOnCoef = Figure(Decimal(typical.on.microvoltsPerDegree, kCoefficientDecimals), this);
    edOff = Figure(Decimal(typical.off.cellMicrovolts, kVoltDecimals), this);
    edOffCoef = Figure(Decimal(typical.off.microvoltsPerDegree, kCoefficientDecimals), this);
    // Datasheets give the coefficient per cell, chargers' manuals often for the whole battery.
    cbCoefficients = new QComboBox(this);
    cbCoefficients->addItem(QStringLiteral("per cell"));
    cbCoefficients->addItem(QStringLiteral("per battery"));
    // Both unit labels are kept as members because CoefficientsChanged rewrites them. Their first
    // text fits the combo box's first item and the 0 that coefficientsShown_ starts with.
    lblOnUnit_ = Unit(kCoefficientUnit + QStringLiteral(" per cell"));
    lblOffUnit_ = Unit(kCoefficientUnit + QStringLiteral(" per cell"));
    seLowest = Temperature(typical.range.low, this);
    seHighest = Temperature(typical.range.high, this);
    chHold = new QCheckBox(QStringLiteral("hold outside"), this);
    seHoldLow = Temperature(0, this);
    seHoldHigh = Temperature(40, this);
    // The check box starts unchecked, and its toggled signal reports changes only, so the first
    // state is set by hand.
    seHoldLow->setEnabled(false);
    seHoldHigh->setEnabled(false);

    pbPreview = new PaintBox(this);
    pbPreview->setObjectName(QStringLiteral("pbPreview"));
    pbPreview->setMinimumSize(kPreviewWidth, kPreviewHeight);
    pbPreview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    pbPreview->setAutoFillBackground(true);  // cleared to black before every paint, as the diagram
    // PaintFramed takes this same Window colour for the ground it may draw the focus frame on, so
    // it has to match what the diagram is painted over.
    QPalette black = pbPreview->palette();
    black.setColor(QPalette::Window, Qt::black);
    pbPreview->setPalette(black);
    // The table and the view are read at each paint, not captured here, so Redraft only has to
    // change them and call update().
    pbPreview->onPaint = [this](QPainter& painter, int width, int height) {
        vorlix::QtCanvas canvas(painter);
        vorlix::PaintDiagram(canvas, table_, view_, width, height);
    };

    lblReason = new QLabel(this);
    lblReason->setObjectName(QStringLiteral("lblReason"));
    lblReason->setTextFormat(Qt::PlainText);
    lblReason->setWordWrap(true);
    // Two lines are kept free even without a reason, so a short one can come and go without moving
    // the preview.
    lblReason->setMinimumHeight(2 * lblReason->fontMetrics().height());
    QPalette red = lblReason->palette();
    red.setColor(QPalette::WindowText, QColor(200, 0, 0));
    lblReason->setPalette(red);

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    btnOk = buttons->button(QDialogButtonBox::Ok);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Start from:"), Row(this, {cbPreset}));
    form->addRow(QString(), lblSource);
    form->addRow(QStringLiteral("Battery:"), cbBattery);
    form->addRow(QStringLiteral("Reference temperature:"), Row(this, {seReference}));
    form->addRow(QStringLiteral("Switch-on:"),
                 Row(this, {edOn, Unit(QStringLiteral("V per cell,")), edOnCoef, lblOnUnit_}));
    form->addRow(QStringLiteral("Switch-off:"),
                 Row(this, {edOff, Unit(QStringLiteral("V per cell,")), edOffCoef, lblOffUnit_}));
    form->addRow(QStringLiteral("Coefficients:"), Row(this, {cbCoefficients}));
    form->addRow(QStringLiteral("Range:"), Row(this, {seLowest, Unit(QStringLiteral("..")), seHighest}));
    form->addRow(QStringLiteral("Compensation:"),
                 Row(this, {chHold, seHoldLow, Unit(QStringLiteral("..")), seHoldHigh}));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    // The stretch factor hands the dialog's extra height to the preview.
    layout->addWidget(pbPreview, 1);
    layout->addWidget(lblReason);
    layout->addWidget(buttons);

    // OK goes through OkClicked and not straight to accept(), so that a refused draft or the
    // confirm callback can keep the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &RuleDialog::OkClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(chHold, &QCheckBox::toggled, seHoldLow, &QWidget::setEnabled);
    connect(chHold, &QCheckBox::toggled, seHoldHigh, &QWidget::setEnabled);
    connect(cbBattery, &QComboBox::currentIndexChanged, this, &RuleDialog::Redraft);
    // The activated signal comes only from the user's choice, and also when the current item is
    // chosen again, so picking the same preset once more restores its figures after edits.
    connect(cbPreset, &QComboBox::activated, this, &RuleDialog::StartFrom);
    connect(cbCoefficients, &QComboBox::currentIndexChanged, this, &RuleDialog::CoefficientsChanged);
    connect(chHold, &QCheckBox::toggled, this, &RuleDialog::Redraft);
    for (QSpinBox* box : {seReference, seLowest, seHighest, seHoldLow, seHoldHigh})
        connect(box, &QSpinBox::valueChanged, this, &RuleDialog::Redraft);
    for (QLineEdit* edit : {edOn, edOnCoef, edOff, edOffCoef})
        connect(edit, &QLineEdit::textChanged, this, &RuleDialog::Redraft);
    // Every control is dereferenced in there, so this has to wait until all of them exist.
    NameControls(*this);
    StartFrom(0);
    // The battery box was created before the preset box but stands below it in the form, so their
    // order is set explicitly.
    setTabOrder(cbPreset, cbBattery);
    cbBattery->setFocus();  // the typical figures are the usual start: the battery comes first
}

// Index 1 is the second item added in the constructor; coefficientsShown_ counts the same way.
bool RuleDialog::PerBattery() const { return cbCoefficients->currentIndex() == 1; }

// Picks a rule, fills the fields from it with their signals blocked, and drafts once. The choice
// between per cell and per battery is not touched; the coefficients are converted to it instead.
void RuleDialog::StartFrom(int index) {
    vorlix::CompensationRule rule;
    const vorlix::Preset* preset = nullptr;
    // Index 0, or one outside the list, keeps the default rule and leaves preset null; index 1
    // reads the first preset.
    if (index > 0 && index <= static_cast<int>(vorlix::Presets().size())) {
        preset = &vorlix::Presets()[static_cast<std::size_t>(index - 1)];
        vorlix::ParseRule(preset->rule, rule);
    }
    // Both texts go into a single arg() call, which fills the markers in one pass, so a "%2"
    // inside the first text would not be taken for a marker.
    lblSource->setText(preset ? QStringLiteral("%1. Source: %2.")
                                    .arg(vorlix::FromLatin1(preset->battery), vorlix::FromLatin1(preset->source))
                              : QStringLiteral("A typical lead-acid datasheet's figures."));
    // One redraft at the end, not one for each field.
    const QSignalBlocker blockers[] = {QSignalBlocker(cbBattery), QSignalBlocker(seReference), QSignalBlocker(edOn),
                                       QSignalBlocker(edOnCoef),  QSignalBlocker(edOff),       QSignalBlocker(edOffCoef),
                                       QSignalBlocker(seLowest),  QSignalBlocker(seHighest),   QSignalBlocker(chHold),
                                       QSignalBlocker(seHoldLow), QSignalBlocker(seHoldHigh)};
    cbBattery->setCurrentIndex(cbBattery->findData(rule.cells));
    seReference->setValue(rule.reference);
    edOn->setText(Decimal(rule.on.cellMicrovolts, kVoltDecimals));
    edOff->setText(Decimal(rule.off.cellMicrovolts, kVoltDecimals));
    // A preset's coefficients are per cell; shown in the form chosen.
    const std::int64_t factor = PerBattery() ? rule.cells : 1;
    // With six cells and the per-battery form, -3000 microvolts per cell becomes -18000 and shows
    // as "-18"; in the per-cell form the factor is 1 and it shows as "-3".
    edOnCoef->setText(Decimal(rule.on.microvoltsPerDegree * factor, kCoefficientDecimals));
    edOffCoef->setText(Decimal(rule.off.microvoltsPerDegree * factor, kCoefficientDecimals));
    seLowest->setValue(rule.range.low);
    seHighest->setValue(rule.range.high);
    chHold->setChecked(rule.hold.has_value());
    // The check box's signals are blocked, so its connections to these two boxes do not run and
    // their state has to be set here.
    seHoldLow->setEnabled(rule.hold.has_value());
    seHoldHigh->setEnabled(rule.hold.has_value());
    // A rule without a hold shows 0 to 40 in the disabled boxes, the values they were created
    // with, as a start for a user who ticks the check box.
    seHoldLow->setValue(rule.hold ? rule.hold->low : 0);
    seHoldHigh->setValue(rule.hold ? rule.hold->high : 40);
    // The blockers are still in force, so nothing else has drafted the new figures; without this
    // call the preview and the reason would belong to the old ones.
    Redraft();
}

// The same rule in the other form: times the cells, or shared among them (to the nearest
// microvolt when they do not divide it). A field that is no number is left as typed.
void RuleDialog::CoefficientsChanged(int index) {
    const std::int64_t cells = cbBattery->currentData().toInt();
    for (QLineEdit* edit : {edOnCoef, edOffCoef}) {
        std::int64_t value = 0;
        const std::string text = edit->text().trimmed().toLatin1().toStdString();
        // A field already in the wanted form must not be converted twice. An unreadable one is
        // passed over, and ReadRule reports it in the redraft below.
        if (index == coefficientsShown_ || !vorlix::ParseDecimal(text, kCoefficientDecimals, vorlix::kFigureLimit, value))
            continue;
        if (index == 1) {
            value *= cells;
        } else {
            // Integer division cuts towards zero, so half the cells is added with the value's own
            // sign to round to the nearest. With six cells, -10000 becomes (-10000 - 3) / 6 =
            // -1667, shown as "-1.667". Going back to the battery form then gives -10002,
            // "-10.002", not the -10 first typed.
            const std::int64_t half = value >= 0 ? cells / 2 : -(cells / 2);
            value = (value + half) / cells;
        }
        // Without the blocker, setText would start a redraft while one coefficient is converted
        // and the other is not.
        const QSignalBlocker blocker(edit);
        edit->setText(Decimal(value, kCoefficientDecimals));
    }
    // This is set after the loop because the loop compares against the form shown until now; set
    // earlier, it would make every field look converted already.
    coefficientsShown_ = index;
    const QString unit = kCoefficientUnit + (index == 1 ? QStringLiteral(" per battery") : QStringLiteral(" per cell"));
    lblOnUnit_->setText(unit);
    lblOffUnit_->setText(unit);
    // Needed even where no text changed, because ReadRule also takes the form itself into the
    // rule.
    Redraft();
}

// Reads all the fields into the rule and returns an empty string, or returns the reason for the
// first figure it cannot read. In that case the rule is only partly filled, without its range and
// hold, and must not be drafted.
QString RuleDialog::ReadRule(vorlix::CompensationRule& rule) const {
    rule.cells = cbBattery->currentData().toInt();
    rule.reference = seReference->value();
    // Each row ties a field to the place in the rule that its value is written to, with its
    // decimals and the words for a refusal. The rows stand in the dialog's order, so the topmost
    // unreadable field is the one reported.
    const struct {
        const QLineEdit* edit;
        std::int64_t* value;
        int decimals;
        const char* what;
    } figures[] = {
        {edOn, &rule.on.cellMicrovolts, kVoltDecimals, "the switch-on voltage is not a number of volts"},
        {edOnCoef, &rule.on.microvoltsPerDegree, kCoefficientDecimals,
         "the switch-on coefficient is not a number of millivolts"},
        {edOff, &rule.off.cellMicrovolts, kVoltDecimals, "the switch-off voltage is not a number of volts"},
        {edOffCoef, &rule.off.microvoltsPerDegree, kCoefficientDecimals,
         "the switch-off coefficient is not a number of millivolts"},
    };
    for (const auto& f : figures) {
        const std::string text = f.edit->text().trimmed().toLatin1().toStdString();
        if (!vorlix::ParseDecimal(text, f.decimals, vorlix::kFigureLimit, *f.value))
            return QStringLiteral("%1 (at most %2 decimals, \".\" as the decimal point)")
                .arg(QLatin1String(f.what))
                .arg(f.decimals);
    }
    // The coefficients stay as typed and this flag says how to take them: "-18" for a whole
    // battery goes in as -18000 with perBattery set, not divided by the cells here.
    rule.on.perBattery = rule.off.perBattery = PerBattery();
    rule.range = {seLowest->value(), seHighest->value()};
    // Cleared first, so that an unchecked box means no hold whatever the rule came in with.
    rule.hold.reset();
    if (chHold->isChecked()) rule.hold = vorlix::TemperatureWindow{seHoldLow->value(), seHoldHigh->value()};
    return {};
}

// Brings everything that depends on the fields up to date in one go: the draft, the preview's
// table and marker, the reason and the OK button. They have to change together, since OkClicked
// and the public getters read the stored draft and table, not the fields.
void RuleDialog::Redraft() {
    vorlix::CompensationRule rule;
    const QString unreadable = ReadRule(rule);
    if (unreadable.isEmpty()) {
        draft_ = vorlix::DraftTable(rule);
    } else {
        // The former draft is dropped whole, so that nothing of it stays beside the new reason.
        // The reason is stored in Latin-1, as the label reads it below.
        draft_ = {};
        draft_.reason = unreadable.toLatin1().toStdString();
    }
    // Emptied before the draft is looked at, so a refused rule cannot leave the last good table in
    // the preview.
    table_ = {};
    if (draft_.ok()) {
        table_ = draft_.parsed;
        // The marker on the reference temperature, where the readouts show the datasheet's figures.
        const int marker = rule.reference - rule.range.low;
        // The marker counts degrees from the table's lowest: a reference of 20 in a table from -20
        // gives 40. A reference outside the table falls back to 0, the first degree. The check
        // comes before the cast, which would turn -5 into 251.
        view_.MarkerIndex = static_cast<std::uint8_t>(marker >= 0 && marker <= table_.DataNo ? marker : 0);
    } else {
        // A nonzero ErrorLine marks the emptied table as refused, for the preview and for callers
        // of Table().
        table_.ErrorLine = 1;
    }
    lblReason->setText(QString::fromLatin1(draft_.reason));
    btnOk->setEnabled(draft_.ok());
    pbPreview->update();
}

// The focus starts in the battery box, set by the program and not by a key: without this the
// styles would draw no focus mark until the first Tab. Qt clears the mark's flag as the window
// is shown, so it is set once the window is active.
bool RuleDialog::event(QEvent* event) {
    const bool done = QDialog::event(event);
    // Once the flag is set, later activations have nothing to do here.
    if (event->type() == QEvent::WindowActivate && !testAttribute(Qt::WA_KeyboardFocusChange)) {
        setAttribute(Qt::WA_KeyboardFocusChange);
        // Setting the flag repaints nothing by itself as far as this code relies on it, so the
        // focused control is asked to draw itself again with its mark.
        if (QWidget* focused = focusWidget()) focused->update();
    }
    return done;
}

// The dialog closes only with a good draft and, where confirm is set, its consent. On a refusal
// the fields and the draft stay as they are.
void RuleDialog::OkClicked() {
    // Checked here as well as through the disabled button, so that accept() is never reached from
    // here with a refused draft.
    if (!draft_.ok()) return;
    if (confirm && !confirm()) return;
    // This only closes the dialog with the accepted result; the table itself is still to be had
    // from Draft().
    accept();
}
