// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platform/screen_reader.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <QWindow>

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

QAccessibleInterface* PartsFactory(const QString& /*className*/, QObject* object) {
    if (!object) return nullptr;
    if (object->objectName() == QLatin1String("lblStatusNotice"))
        return new NoticeAccessible(static_cast<StatusNotice*>(object));
    if (object->objectName() == QLatin1String("lblStatus") && object->inherits("QLabel"))
        return new StatusAccessible(static_cast<QLabel*>(object));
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

void InstallScreenReaderParts() {
    static const bool installed = [] {
        QAccessible::installFactory(PartsFactory);
        return true;
    }();
    (void)installed;
}

void Describe(QWidget& control, const QString& name, const QString& description) {
    control.setAccessibleName(name);
    control.setAccessibleDescription(description);
}

void AnnounceStatus(QLabel& status) {
    const QString text = status.text();
    if (status.accessibleDescription() == text) return;
    status.setAccessibleDescription(text);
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
    if (!diagram.hasFocus()) return;
    ReadingHolder* holder = Readings(diagram);
    if (!holder) holder = new ReadingHolder(diagram);
    holder->Say(diagram, description);
}

QAccessibleInterface* LatestReading(const QWidget& diagram) {
    const ReadingHolder* holder = Readings(diagram);
    return holder ? holder->Current() : nullptr;
}

void HearChoices(QComboBox& box) { new ChoiceHeard(box); }
