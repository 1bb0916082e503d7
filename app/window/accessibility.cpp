// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QToolButton>
#include <QWindow>

#include "app/view/diagram_view.h"
#include "app/window/main_window.h"
#include "app/view/paint_box.h"
#include "app/widgets/rule_dialog.h"
#include "app/widgets/status_line.h"

namespace {

// The marked degree's reading as a part of the focused diagram that takes the reader's focus: a
// reader says the focused control's new name or value, but Qt 6.4 hands it no name or
// description with their change events, and a slider's value is a bare number. A part made
// afresh for each step is new to the reader, which says its name.
class Reading : public QAccessibleInterface {
public:
    Reading(QWidget& owner, const QString& text) : owner_(&owner), text_(text) {}

    bool isValid() const override { return !owner_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return Owner() ? Owner()->window() : nullptr; }
    QAccessibleInterface* parent() const override { return Owner(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? text_ : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return Owner() ? Owner()->rect() : QRect(); }
    QAccessible::Role role() const override { return QAccessible::Client; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        state.focusable = true;
        state.focused = owner_ && owner_->hasFocus();
        return state;
    }

private:
    QAccessibleInterface* Owner() const {
        return owner_ ? QAccessible::queryAccessibleInterface(owner_.data()) : nullptr;
    }
    QPointer<QWidget> owner_;
    QString text_;
};

// The diagram's latest reading, ended with the next one or with the diagram.
class ReadingHolder : public QObject {
public:
    explicit ReadingHolder(QWidget& diagram) : QObject(&diagram) {}
    ~ReadingHolder() override { End(); }
    void Say(QWidget& diagram, const QString& text) {
        End();
        auto* reading = new Reading(diagram, text);
        id = QAccessible::registerAccessibleInterface(reading);
        QAccessibleEvent focus(reading, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
    QAccessibleInterface* Current() const { return id ? QAccessible::accessibleInterface(id) : nullptr; }

private:
    void End() {
        if (id) QAccessible::deleteAccessibleInterface(id);
        id = 0;
    }
    QAccessible::Id id = 0;
};

ReadingHolder* Readings(const QWidget& diagram) {
    return diagram.findChild<ReadingHolder*>(QString(), Qt::FindDirectChildrenOnly);
}

// The diagram is a slider over the table's degrees: the arrows, Home and End move its marker as
// they move a slider's thumb, and its value is the marked degree. Its reading is its description
// and, after each step, the part above.
class DiagramAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit DiagramAccessible(DiagramView* view) : QAccessibleWidget(view, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override { return View().MarkedDegree(); }
    void setCurrentValue(const QVariant& value) override { View().MarkDegree(value.toInt()); }
    QVariant maximumValue() const override { return View().LastDegree(); }
    QVariant minimumValue() const override { return View().FirstDegree(); }
    QVariant minimumStepSize() const override { return 1; }

    int childCount() const override { return Current() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override { return index == 0 ? Current() : nullptr; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child == Current() ? 0 : -1;
    }

private:
    DiagramView& View() const { return *static_cast<DiagramView*>(widget()); }
    QAccessibleInterface* Current() const {
        const ReadingHolder* holder = Readings(View());
        return holder ? holder->Current() : nullptr;
    }
};

// What the status line says now, as a notification inside it: readers speak a notification as it
// shows, wherever the focus is, and Qt 6.4 has no announcement of its own. A widget of no size
// that paints nothing, shown again for each new text.
class StatusNotice : public QWidget {
public:
    explicit StatusNotice(QLabel& status) : QWidget(&status) {
        setObjectName(QStringLiteral("lblStatusNotice"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 0, 0);
        hide();
    }
    QString Text() const { return static_cast<QLabel*>(parentWidget())->text(); }
};

class NoticeAccessible : public QAccessibleWidget {
public:
    explicit NoticeAccessible(StatusNotice* notice) : QAccessibleWidget(notice, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<StatusNotice*>(widget())->Text();
        return QAccessibleWidget::text(t);
    }
    QRect rect() const override {
        const QWidget* status = widget()->parentWidget();
        return {status->mapToGlobal(QPoint(0, 0)), status->size()};
    }
};

StatusNotice& Notice(QLabel& status) {
    auto* notice = status.findChild<StatusNotice*>(QString(), Qt::FindDirectChildrenOnly);
    return notice ? *notice : *new StatusNotice(status);
}

// The status line: a status bar whose text is its value, with its notification inside.
class StatusAccessible : public QAccessibleWidget {
public:
    explicit StatusAccessible(QLabel* status) : QAccessibleWidget(status, QAccessible::StatusBar) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Label().text();
        return QAccessibleWidget::text(t);
    }

private:
    QLabel& Label() const { return *static_cast<QLabel*>(widget()); }
};

QAccessibleInterface* ControlFactory(const QString& /*className*/, QObject* object) {
    if (auto* view = qobject_cast<DiagramView*>(object)) return new DiagramAccessible(view);
    if (auto* status = qobject_cast<StatusLine*>(object)) return new StatusAccessible(status);
    if (object && object->objectName() == QLatin1String("lblStatusNotice"))
        return new NoticeAccessible(static_cast<StatusNotice*>(object));
    return nullptr;
}

// The battery box's choice, heard. Qt 6.4 tells readers of a new choice only by a selection
// change that they cannot follow (its box offers no selection) and gives them no value to read,
// so the chosen item of the box's list takes the reader's focus: at the box's focus and at each
// new choice while it has the focus, a reader says the item.
class ChoiceHeard : public QObject {
public:
    explicit ChoiceHeard(QComboBox& box) : QObject(&box), box_(box) {
        box.installEventFilter(this);
        connect(&box, &QComboBox::currentIndexChanged, this, [this] {
            if (box_.hasFocus()) Tell();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // After the box's own focus event, which readers present first.
        if (watched == &box_ && event->type() == QEvent::FocusIn)
            QMetaObject::invokeMethod(this, [this] { if (box_.hasFocus()) Tell(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void Tell() {
        if (!QAccessible::isActive()) return;
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(box_.view());
        if (!list) return;
        QAccessibleInterface* item = list->child(box_.currentIndex());
        if (!item) return;
        QAccessibleEvent event(item, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
    QComboBox& box_;
};

}  // namespace

void InstallAccessibleControls() {
    static const bool installed = [] {
        QAccessible::installFactory(ControlFactory);
        return true;
    }();
    (void)installed;
}

void Describe(QWidget& control, const QString& name, const QString& description) {
    control.setAccessibleName(name);
    control.setAccessibleDescription(description);
}

void NameControls(TfrmMain& w) {
    InstallAccessibleControls();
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
    InstallAccessibleControls();
    new ChoiceHeard(*d.cbBattery);
    const QString perCell = QStringLiteral(" per cell at the reference temperature");
    Describe(*d.cbBattery, QStringLiteral("Battery"), QStringLiteral("The battery the table is for"));
    Describe(*d.seReference, QStringLiteral("Reference temperature"),
             QStringLiteral("The temperature at which the datasheet gives its voltages, in degrees Celsius"));
    Describe(*d.edOn, QStringLiteral("Switch-on voltage"), QStringLiteral("Volts") + perCell);
    Describe(*d.edOnCoef, QStringLiteral("Switch-on coefficient"),
             QStringLiteral("Millivolts per degree Celsius per cell"));
    Describe(*d.edOff, QStringLiteral("Switch-off voltage"), QStringLiteral("Volts") + perCell);
    Describe(*d.edOffCoef, QStringLiteral("Switch-off coefficient"),
             QStringLiteral("Millivolts per degree Celsius per cell"));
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
    if (!QAccessible::isActive()) return;
    QAccessibleValueChangeEvent value(&status, text);
    QAccessible::updateAccessibility(&value);
    // Shown afresh for each text; an empty line has nothing to say.
    StatusNotice& notice = Notice(status);
    notice.hide();
    if (!text.isEmpty()) notice.show();
}

void DescribeDiagram(QWidget& diagram, const QString& description) {
    if (diagram.accessibleDescription() == description) return;
    // setAccessibleDescription tells the readers itself (a description-changed event), which
    // Qt 6.4 sends without the text; so the focused diagram says the new reading as a part.
    diagram.setAccessibleDescription(description);
    if (!diagram.hasFocus() || !QAccessible::isActive()) return;
    ReadingHolder* holder = Readings(diagram);
    if (!holder) holder = new ReadingHolder(diagram);
    holder->Say(diagram, description);
}
