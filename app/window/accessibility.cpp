// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QSplitter>
#include <QToolButton>

#include "app/platform/screen_reader.h"
#include "app/view/diagram_view.h"
#include "app/window/main_window.h"
#include "app/editor/editor.h"
#include "app/widgets/status_line.h"
#include "app/window/texts.h"
#include "app/window/window_commands.h"

namespace {

// The diagram is a slider over the table's degrees: the arrows, Home and End move its marker as
// they move a slider's thumb, and its value is the marked degree. Its reading is its description
// and, after each step, the part above.
class DiagramAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit DiagramAccessible(DiagramView* view) : QAccessibleWidget(view, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast moves the pointer to the second base class. The result travels as void*, so
        // returning plain this would hand Qt the wrong part of the object.
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    // Value and bounds are read from the view at each query, so nothing here needs updating when
    // the table or the marker changes.
    QVariant currentValue() const override { return View().MarkedDegree(); }
    void setCurrentValue(const QVariant& value) override { View().MarkDegree(value.toInt()); }
    QVariant maximumValue() const override { return View().LastDegree(); }
    QVariant minimumValue() const override { return View().FirstDegree(); }
    QVariant minimumStepSize() const override { return 1; }

    // The latest reading is the only child, and there is none until LatestReading returns one.
    // Count, child and index all ask Current(), so they agree with each other.
    int childCount() const override { return Current() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override { return index == 0 ? Current() : nullptr; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // The null test matters while there is no reading: a null child would equal the null
        // Current() and get index 0, although childCount() is 0.
        return child && child == Current() ? 0 : -1;
    }

private:
    // The cast holds because the constructor takes nothing but a DiagramView.
    DiagramView& View() const { return *static_cast<DiagramView*>(widget()); }
    QAccessibleInterface* Current() const { return LatestReading(View()); }
};

// Qt calls this for objects of every kind. Null means the object is not handled here, and Qt goes
// on to its other factories; an interface that is returned belongs to Qt from then on.
QAccessibleInterface* ControlFactory(const QString& /*className*/, QObject* object) {
    if (auto* view = qobject_cast<DiagramView*>(object)) return new DiagramAccessible(view);
    return nullptr;
}

}  // namespace

void NameControls(TfrmMain& w) {
    // The initialiser of a local static runs on the first call only, so the factory, which serves
    // the whole process, is installed once however many windows are named.
    static const bool installed = [] {
        InstallScreenReaderParts();
        QAccessible::installFactory(ControlFactory);
        return true;
    }();
    (void)installed;
    Describe(*w.seIn, QStringLiteral("Input editor"),
             QStringLiteral("The temperature table, one point a line: temperature; switch-on voltage; switch-off voltage"));
    Describe(*w.seOut, QStringLiteral("Output editor"),
             QStringLiteral("The C header made from the table, or the line that is wrong"));
    // No fixed description is given, because the diagram's description is its current reading.
    Describe(*w.pbDiagram, QStringLiteral("Diagram"), QString());
    Describe(*w.lblStatus, QStringLiteral("Status line"), w.lblStatus->text());
    Describe(*w.commands_->btnDiagram, QStringLiteral("Diagram menu"), texts::kDiagramButtonTip);
    Describe(*w.Splitter2, QStringLiteral("Diagram and editors"),
             QStringLiteral("Drag the bar to give the diagram more or less of the window's height"));
    Describe(*w.Splitter1, QStringLiteral("Input and output editors"),
             QStringLiteral("Drag the bar to widen one editor at the other's cost"));
}
