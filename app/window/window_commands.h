// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's commands and every place they are offered: the menu row, the editors' context
// menus, the diagram's menu behind the Diagram button on the status line; their enabled states,
// worked out in one place from the document, the view and the comparison; and the keys that
// belong to a command even while it is disabled. The window connects each command to its
// handler; nothing here knows what a command does.
#pragma once

#include <QObject>
#include <QKeySequence>
#include <QList>
#include <QString>

class Comparison;
class DiagramView;
class Editor;
class QAction;
class QKeyEvent;
class QMainWindow;
class QMenu;
class QToolButton;
class TableDocument;

class WindowCommands : public QObject {
    Q_OBJECT

public:
    // Every command goes onto `window`, so that its keys work wherever the focus is in it; the
    // menus onto the window's menu bar, the editors and the status line.
    WindowCommands(QMainWindow& window, Editor& input, Editor& output);

    // Update() from now on whenever one of the three changes.
    void Follow(const TableDocument& document, const DiagramView& view, const Comparison& comparison);
    // Every command's enabled state, worked out afresh; no state is kept from before the change.
    void Update(const TableDocument& document, const DiagramView& view, const Comparison& comparison);

    // A key the window's commands and menus take before the focused control: a disabled
    // command's first key, or the diagram's menu key over the diagram. True when taken.
    bool TakeKey(const QKeyEvent& event, const DiagramView& diagram);

    // One command as the table of commands gives it, for the tests that hold the table against
    // the window's texts.
    struct Row {
        QAction* WindowCommands::*action;
        const char* name;
        const QString* caption;
        const char* picture;
        QList<QKeySequence> keys;
        const char* menuItem;      // the menu row's item, or null when the command is not there
        const QString* menuCaption;  // led by the command's key: "F3:&Open.."
        const QString* help;         // the help box's line about it, or null for a given command
    };
    static const QList<Row>& Rows();

    QAction* actOpen = nullptr;
    QAction* actSave = nullptr;
    QAction* actExport = nullptr;
    QAction* actHelp = nullptr;
    QAction* actLeft = nullptr;
    QAction* actRight = nullptr;
    QAction* actExit = nullptr;
    QAction* actNewFromRule = nullptr;
    // The diagram out of the window, in the diagram's own menu.
    QAction* actSaveDiagram = nullptr;
    QAction* actCopyDiagram = nullptr;
    QAction* actPrintDiagram = nullptr;
    QAction* actCopyValues = nullptr;  // the per-degree thresholds as CSV, for a spreadsheet
    // Comparing with another table or header, in the diagram's menu and the input editor's.
    QAction* actCompare = nullptr;
    QAction* actCompareSaved = nullptr;
    QAction* actStopComparing = nullptr;

    QMenu* pMenu = nullptr;         // the editors' context menu
    QMenu* pMenuIn = nullptr;       // the input editor's: its own commands above pMenu's items
    QMenu* pDiagramMenu = nullptr;
    QToolButton* btnDiagram = nullptr;  // opens pDiagramMenu from the status line

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateMenuRow();
    void CreateContextMenus(Editor& input, Editor& output);
    void CreateDiagramMenu();
    bool TakenByMenus(const QKeyEvent& event) const;
    bool OpenDiagramMenu(const QKeyEvent& event, const DiagramView& diagram);

    QMainWindow& window_;
    const DiagramView* diagram_ = nullptr;  // for the editors' keys, once followed
};
