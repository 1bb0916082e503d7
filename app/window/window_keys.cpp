// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which keys go where: a command's keys to the command (a disabled one's first key to nobody),
// the diagram's menu keys over the diagram, every other key of the window to FormKeyDown.
#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>

#include "app/window/main_window.h"

void TfrmMain::keyPressEvent(QKeyEvent* event) {
    if (TakenByMenus(*event) || OpenDiagramMenu(*event)) return;
    FormKeyDown(event->key(), event->modifiers());
}

// A disabled command's first key is still the menus' and goes no further; its second key
// reaches the editor like any other. The menus carry only the first key: a key a menu owns is
// the menu's even while its item is greyed, so F5 with no header to export types nothing.
bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (TakenByMenus(key) || OpenDiagramMenu(key)) return true;
    }
    // The platform's own menu event for the same key, which may follow the key itself.
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard && PointerOverDiagram()) {
        if (!pDiagramMenu->isVisible()) pDiagramMenu->popup(QCursor::pos());
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TfrmMain::TakenByMenus(const QKeyEvent& event) const {
    const QKeySequence pressed(QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key())));
    // Every command: Command() adds each to the window.
    for (const QAction* command : actions())
        if (!command->isEnabled() && !command->shortcut().isEmpty() && command->shortcut() == pressed) return true;
    return false;
}

// A right-click moves the marker as every click does, so the diagram's own menu comes from
// the keyboard: the Menu key or Shift+F10 while the pointer rests over the diagram. Elsewhere
// the keys go on to the editor, as they always did.
bool TfrmMain::OpenDiagramMenu(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const bool menuKey = (event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
                         (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
    if (!menuKey) return false;
    if (PointerOverDiagram()) {
        pDiagramMenu->popup(QCursor::pos());
        return true;
    }
    // The focused diagram's menu opens at the marker's top.
    if (!pbDiagram->hasFocus()) return false;
    pDiagramMenu->popup(pbDiagram->mapToGlobal(QPoint(pbDiagram->View().MarkerX, 40)));
    return true;
}

bool TfrmMain::PointerOverDiagram() const {
    return pbDiagram->isVisible() && pbDiagram->rect().contains(pbDiagram->mapFromGlobal(QCursor::pos()));
}
