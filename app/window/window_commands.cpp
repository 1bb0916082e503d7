// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/window_commands.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>

#include "app/document/table_document.h"
#include "app/editor/editor.h"
#include "app/view/diagram_view.h"
#include "app/widgets/menu_bar_style.h"
#include "app/platform/menu_key.h"
#include "app/widgets/colours.h"
#include "app/widgets/pictures.h"
#include "app/window/comparison.h"
#include "app/window/texts.h"
#include "diagram/layout.h"

namespace {

// The commands in the order they are made, with the menu row's items among them in its order.
// The menu row keeps to its seven items: they end at pixel 646 of 725, and an eighth with its
// picture and a caption would leave the row no room to spare. So the diagram's commands and the
// comparison's are offered by the diagram's menu and the input editor's.
QList<WindowCommands::Row> MakeRows() {
    using W = WindowCommands;
    return {
        {&W::actOpen, "actOpen", &texts::kOpen, "open", {Qt::Key_F3, Qt::CTRL | Qt::Key_O}, "miOpen", &texts::kMenuOpen, nullptr},
        {&W::actSave, "actSave", &texts::kSave, "save", {Qt::Key_F2, Qt::CTRL | Qt::Key_S}, "miSave", &texts::kMenuSave, nullptr},
        {&W::actExport, "actExport", &texts::kExport, "export", {Qt::Key_F5, Qt::CTRL | Qt::Key_E}, "miExport",
         &texts::kMenuExport, nullptr},
        {&W::actHelp, "actHelp", &texts::kHelp, "help", {Qt::Key_F1}, "miHelp", &texts::kMenuHelp, nullptr},
        {&W::actLeft, "actLeft", &texts::kLeft, "left", {Qt::Key_F8}, "miLeft", &texts::kMenuLeft, nullptr},
        {&W::actRight, "actRight", &texts::kRight, "right", {Qt::Key_F9}, "miRight", &texts::kMenuRight, nullptr},
        // Esc is the window's own key (FormKeyDown), not the command's.
        {&W::actExit, "actExit", &texts::kExit, "exit", {}, "miExit", &texts::kMenuExit, nullptr},
        {&W::actNewFromRule, "actNewFromRule", &texts::kNewFromRule, "new", {Qt::CTRL | Qt::Key_N}, nullptr, nullptr,
         &texts::kHelpNewFromRule},
        {&W::actSaveDiagram, "actSaveDiagram", &texts::kSaveDiagram, "save-diagram", {Qt::Key_F6}, nullptr, nullptr,
         &texts::kHelpSaveDiagram},
        {&W::actCopyDiagram, "actCopyDiagram", &texts::kCopyDiagram, "copy-diagram", {Qt::CTRL | Qt::SHIFT | Qt::Key_C},
         nullptr, nullptr, &texts::kHelpCopyDiagram},
        {&W::actPrintDiagram, "actPrintDiagram", &texts::kPrintDiagram, "print-diagram", {Qt::CTRL | Qt::Key_P}, nullptr,
         nullptr, &texts::kHelpPrintDiagram},
        {&W::actCopyValues, "actCopyValues", &texts::kCopyValues, "", {}, nullptr, nullptr, nullptr},
        {&W::actCompare, "actCompare", &texts::kCompare, "compare", {Qt::Key_F7}, nullptr, nullptr, &texts::kHelpCompare},
        {&W::actCompareSaved, "actCompareSaved", &texts::kCompareSaved, "", {Qt::CTRL | Qt::Key_K}, nullptr, nullptr,
         &texts::kHelpCompare},
        {&W::actStopComparing, "actStopComparing", &texts::kStopComparing, "", {Qt::CTRL | Qt::SHIFT | Qt::Key_K}, nullptr,
         nullptr, &texts::kHelpCompare},
    };
}

// The menu row's order, which is not that of the commands.
const char* const kMenuRow[] = {"miOpen", "miSave", "miExport", "miLeft", "miRight", "miHelp", "miExit"};

}  // namespace

const QList<WindowCommands::Row>& WindowCommands::Rows() {
    static const QList<Row> rows = MakeRows();
    return rows;
}

WindowCommands::WindowCommands(QMainWindow& window, Editor& input, Editor& output)
    : QObject(&window), window_(window) {
    for (const Row& row : Rows()) {
        auto* command = new QAction(CommandPicture(row.picture), *row.caption, &window);
        command->setObjectName(QLatin1String(row.name));
        command->setShortcuts(row.keys);
        command->setShortcutContext(Qt::WindowShortcut);
        command->setIconVisibleInMenu(true);
        // Every menu that carries it shows its key, whatever the desktop's habit for menus that
        // do not drop from the menu bar (the Diagram button's, the context menus).
        command->setShortcutVisibleInContextMenu(true);
        window.addAction(command);  // its keys work wherever the focus is in the window
        this->*row.action = command;
    }
    CreateMenuRow();
    CreateContextMenus(input, output);
    CreateDiagramMenu();
    for (Editor* editor : {&input, &output}) editor->installEventFilter(this);
}

// A menu bar item carries a caption of its own, runs its command and follows its enabled state.
void WindowCommands::CreateMenuRow() {
    QMenuBar* bar = window_.menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    auto* style = new MenuBarStyle();
    style->setParent(&window_);
    bar->setStyle(style);
    for (const char* name : kMenuRow) {
        for (const Row& row : Rows()) {
            if (row.menuItem == nullptr || qstrcmp(row.menuItem, name) != 0) continue;
            QAction* command = this->*row.action;
            auto* item = new QAction(command->icon(), *row.menuCaption, &window_);
            item->setObjectName(QLatin1String(row.menuItem));
            item->setEnabled(command->isEnabled());
            connect(command, &QAction::enabledChanged, item, &QAction::setEnabled);
            connect(item, &QAction::triggered, command, &QAction::trigger);
            bar->addAction(item);
        }
    }
}

// The context menu's items are the commands themselves: caption, first key and picture.
void WindowCommands::CreateContextMenus(Editor& input, Editor& output) {
    pMenu = new QMenu(&window_);
    pMenu->setObjectName(QStringLiteral("pMenu"));
    pMenu->addAction(actOpen);
    pMenu->addAction(actSave);
    pMenu->addSeparator();
    pMenu->addAction(actExport);
    pMenu->addSeparator();
    pMenu->addAction(actHelp);
    // A table drafted from a rule replaces the input, and a comparison is of the input's
    // table, so the input editor's menu offers them above the file commands.
    pMenuIn = new QMenu(&window_);
    pMenuIn->setObjectName(QStringLiteral("pMenuIn"));
    pMenuIn->addAction(actNewFromRule);
    pMenuIn->addActions({actCompare, actCompareSaved, actStopComparing});
    pMenuIn->addSeparator();
    pMenuIn->addActions(pMenu->actions());
    input.SetContextMenu(pMenuIn);
    output.SetContextMenu(pMenu);
}

// The diagram's menu opens from a button at the right end of the status line, and from the
// keyboard over the diagram.
void WindowCommands::CreateDiagramMenu() {
    pDiagramMenu = new QMenu(texts::kDiagramMenu, &window_);
    pDiagramMenu->setObjectName(QStringLiteral("pDiagramMenu"));
    pDiagramMenu->addAction(actSaveDiagram);
    pDiagramMenu->addAction(actCopyDiagram);
    pDiagramMenu->addAction(actCopyValues);
    pDiagramMenu->addAction(actPrintDiagram);
    pDiagramMenu->addSeparator();
    pDiagramMenu->addActions({actCompare, actCompareSaved, actStopComparing});
    btnDiagram = new QToolButton(&window_);
    btnDiagram->setObjectName(QStringLiteral("btnDiagram"));
    btnDiagram->setText(texts::kDiagramMenu);
    btnDiagram->setToolTip(texts::kDiagramButtonTip);
    btnDiagram->setMenu(pDiagramMenu);
    btnDiagram->setPopupMode(QToolButton::InstantPopup);
    btnDiagram->setAutoRaise(true);
    btnDiagram->setFocusPolicy(Qt::TabFocus);  // a click leaves the keyboard with the editor
    // Light on the black status line, and the splitters' grey behind it while pointed at; a
    // frame while it has the focus, in the room its padding had.
    btnDiagram->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: 1px solid transparent;"
                                             " padding: 0px 5px; }"
                                             "QToolButton:hover, QToolButton:pressed { background: %2; }"
                                             "QToolButton:focus { border-color: %3; }")
                                  .arg(StyleColour(kLightGrey), StyleColour(kSplitterColour), kFocusColour.name()));
    window_.statusBar()->addPermanentWidget(btnDiagram);
}

void WindowCommands::Follow(const TableDocument& document, const DiagramView& view, const Comparison& comparison) {
    diagram_ = &view;
    const auto update = [this, &document, &view, &comparison] { Update(document, view, comparison); };
    connect(&document, &TableDocument::Changed, this, update);
    connect(&view, &DiagramView::MarkerMoved, this, update);
    connect(&comparison, &Comparison::Changed, this, update);
}

// Open, Help, Exit, New from rule and Compare with… are always enabled.
void WindowCommands::Update(const TableDocument& document, const DiagramView& view, const Comparison& comparison) {
    const bool valid = document.Table().ErrorLine == 0;
    // Unsaved work can always be saved, a table in error too: it may be work in progress.
    actSave->setEnabled(document.Modified());
    // The header goes out while it shows a valid table, or as the user edited it; once
    // exported, not again until it changes.
    actExport->setEnabled(!document.HeaderExported() && (valid || document.HeaderChanged()));
    for (QAction* command : {actSaveDiagram, actCopyDiagram, actCopyValues, actPrintDiagram}) command->setEnabled(valid);
    const vorlix::MarkerSteps steps = view.Steps();
    actLeft->setEnabled(steps.left);
    actRight->setEnabled(steps.right);
    actCompareSaved->setEnabled(!document.Path().isEmpty());
    actStopComparing->setEnabled(comparison.Reference().has_value());
}

bool WindowCommands::TakeKey(const QKeyEvent& event, const DiagramView& diagram) {
    return TakenByMenus(event) || OpenDiagramMenu(event, diagram);
}

// A disabled command's first key is still the menus' and goes no further; its second key
// reaches the editor like any other. The menus carry only the first key: a key a menu owns is
// the menu's even while its item is greyed, so F5 with no header to export types nothing.
bool WindowCommands::eventFilter(QObject* watched, QEvent* event) {
    if (diagram_ != nullptr && event->type() == QEvent::KeyPress &&
        TakeKey(*static_cast<QKeyEvent*>(event), *diagram_))
        return true;
    // The platform's own menu event for the same key, which may follow the key itself.
    if (diagram_ != nullptr && event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard &&
        diagram_->PointerOver()) {
        if (!pDiagramMenu->isVisible()) pDiagramMenu->popup(QCursor::pos());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool WindowCommands::TakenByMenus(const QKeyEvent& event) const {
    const QKeySequence pressed(QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key())));
    // Every command: each is on the window.
    for (const QAction* command : window_.actions())
        if (!command->isEnabled() && !command->shortcut().isEmpty() && command->shortcut() == pressed) return true;
    return false;
}

// A right-click moves the marker as every click does, so the diagram's own menu comes from
// the keyboard: the Menu key or Shift+F10 while the pointer rests over the diagram. Elsewhere
// the keys go on to the editor, as they always did.
bool WindowCommands::OpenDiagramMenu(const QKeyEvent& event, const DiagramView& diagram) {
    if (!IsMenuKey(event)) return false;
    if (diagram.PointerOver()) {
        pDiagramMenu->popup(QCursor::pos());
        return true;
    }
    // The focused diagram's menu opens at the marker's top.
    if (!diagram.hasFocus()) return false;
    pDiagramMenu->popup(diagram.mapToGlobal(QPoint(diagram.View().MarkerX, vorlix::layout::kTop)));
    return true;
}
