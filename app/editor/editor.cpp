// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's own texts and events: what the program writes into it (raising no change),
// what the user's events do (one change each), its modified flag and its context menu. Its look,
// its reading of lines, the output's minimal rewrite and the input's guards have files of
// their own (editor_*.cpp).
#include "app/editor/editor.h"

#include "app/platform/menu_key.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>
#include <string>

#include "app/editor/editor_change.h"
#include "engine/text.h"

namespace {

QsciScintilla::EolMode EolModeOf(std::string_view lineEnd) {
    if (lineEnd == "\r") return QsciScintilla::EolMac;
    if (lineEnd == "\n") return QsciScintilla::EolUnix;
    return QsciScintilla::EolWindows;
}
}  // namespace

Editor::Editor(QWidget* parent) : QsciScintilla(parent) {
    setUtf8(false);
    setFrameShape(QFrame::NoFrame);
    SetUpLook();
    connect(this, &QsciScintilla::textChanged, this, &Editor::OnTextChanged);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
                OnModified(position, type, length);
            });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & (SC_UPDATE_V_SCROLL | SC_UPDATE_H_SCROLL)) viewMoved_ = true;
    });
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, &Editor::CheckInsertion);
    CreateEditCommands();
}

// What every text field of the desktop offers in its context menu, with the usual keys.
void Editor::CreateEditCommands() {
    editSeparator_ = new QAction(this);
    editSeparator_->setSeparator(true);
    editUndo_ = EditCommand(QStringLiteral("&Undo"), QKeySequence::Undo, &Editor::undo);
    editRedo_ = EditCommand(QStringLiteral("&Redo"), QKeySequence::Redo, &Editor::redo);
    editCut_ = EditCommand(QStringLiteral("Cu&t"), QKeySequence::Cut, &Editor::cut);
    editCopy_ = EditCommand(QStringLiteral("&Copy"), QKeySequence::Copy, &Editor::copy);
    editPaste_ = EditCommand(QStringLiteral("&Paste"), QKeySequence::Paste, &Editor::paste);
    editDelete_ = EditCommand(QStringLiteral("&Delete"), QKeySequence::Delete, &Editor::removeSelectedText);
    editSelectAll_ = EditCommand(QStringLiteral("Select &All"), QKeySequence::SelectAll, &Editor::SelectAllText);
}

QAction* Editor::EditCommand(const QString& caption, QKeySequence::StandardKey key, void (Editor::*edit)()) {
    auto* command = new QAction(caption, this);
    command->setObjectName(QStringLiteral("edit") + QString(caption).remove(u'&').remove(u' '));
    // The key is shown, and works while the menu is open; in the text the editor's own
    // bindings serve it.
    command->setShortcut(key);
    command->setShortcutContext(Qt::WidgetShortcut);
    command->setShortcutVisibleInContextMenu(true);
    connect(command, &QAction::triggered, this, [this, edit] {
        UserAction action(*this);  // one change, however many edits the command makes
        (this->*edit)();
    });
    return command;
}

void Editor::SetBytes(std::string_view bytes) {
    const bool wasModified = Modified();
    {
        ProgramChange change(*this);
        SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
        SendScintilla(SCI_CLEARALL);
        if (!bytes.empty()) SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.data());
        SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
        SendScintilla(SCI_EMPTYUNDOBUFFER);
        SendScintilla(SCI_SETSAVEPOINT);
        // Caret and view to the start; moving the caret with SCI_GOTOPOS would lay out and
        // measure the first line at once, which costs more than the rest of the change.
        SendScintilla(SCI_SETEMPTYSELECTION, 0UL);
        if (SendScintilla(SCI_GETFIRSTVISIBLELINE) != 0) SendScintilla(SCI_SETFIRSTVISIBLELINE, 0UL);
        if (SendScintilla(SCI_GETXOFFSET) != 0) SendScintilla(SCI_SETXOFFSET, 0UL);
    }
    // Emptying the undo history would otherwise forget an unsaved edit.
    forcedModified_ = wasModified;
    UpdateLineNumberWidth();
}

void Editor::Clear() {
    if (SendScintilla(SCI_GETLENGTH) == 0) return;
    SetBytes({});
    RestartScrollWidth();
}

void Editor::AppendLine(std::string_view line) {
    std::string text(Text());
    if (!text.empty()) text += lineEnd_;
    text += line;
    SetBytes(text);
}

void Editor::ReplaceText(std::string_view text) {
    SetBytes(vorlix::JoinLines(vorlix::SplitLines(text, vorlix::FinalLineEnd::AddsNothing), lineEnd_));
}

void Editor::ReplaceAsEdit(std::string_view text) {
    const std::string bytes =
        vorlix::JoinLines(vorlix::SplitLines(text, vorlix::FinalLineEnd::AddsNothing), lineEnd_);
    UserAction action(*this);
    inserting_ = bytes;
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_SETTARGETRANGE, 0UL, SendScintilla(SCI_GETLENGTH));
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.data());
    SendScintilla(SCI_ENDUNDOACTION);
    SendScintilla(SCI_GOTOPOS, 0UL);
}

void Editor::LoadBytes(std::string_view bytes, std::string_view lineEnd) {
    lineEnd_ = lineEnd;
    setEolMode(EolModeOf(lineEnd_));
    SetBytes(bytes);
}

bool Editor::Modified() const {
    return forcedModified_ || isModified();
}

void Editor::MarkNotModified() {
    forcedModified_ = false;
    setModified(false);
}

void Editor::MarkModified() {
    forcedModified_ = true;
}

void Editor::OnTextChanged() {
    if (programChanges_ > 0) return;
    UpdateLineNumberWidth();
    if (userActions_ > 0)
        editedInAction_ = true;
    else
        emit Changed();
}

void Editor::keyPressEvent(QKeyEvent* event) {
    UserAction action(*this);
    emit KeyDown(event->key(), event->modifiers());
    if (KeyMakesLongLine(*event)) {
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste) ||
        (event->key() == Qt::Key_Insert && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier))
        inserting_ = QGuiApplication::clipboard()->text().toLatin1().toStdString();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // The keyboard's way to the context menu, opened at the caret.
    if (IsMenuKey(*event)) {
        event->accept();
        if (contextMenu_) ShowContextMenu(CaretPoint());
        return;
    }
    const bool end = event->key() == Qt::Key_End && (mods == Qt::NoModifier || mods == Qt::ShiftModifier);
    if (!(end && MoveToLineEndEnhanced(mods == Qt::ShiftModifier))) QsciScintilla::keyPressEvent(event);
    // A key ends here whether the editor used it or not; it never goes on to the window.
    event->accept();
}

void Editor::inputMethodEvent(QInputMethodEvent* event) {
    UserAction action(*this);
    inserting_ = event->commitString().toLatin1().toStdString();
    QsciScintilla::inputMethodEvent(event);
}

bool Editor::viewportEvent(QEvent* event) {
    UserAction action(*this);
    // The middle button pastes the primary selection; a drop brings text of its own.
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
        inserting_ = QGuiApplication::clipboard()->text(QClipboard::Selection).toLatin1().toStdString();
    if (event->type() == QEvent::Drop && static_cast<QDropEvent*>(event)->mimeData())
        inserting_ = static_cast<QDropEvent*>(event)->mimeData()->text().toLatin1().toStdString();
    // The black pixel before the text is a margin, but is handled as the text's edge, as it
    // always was: a click there puts the caret at the line's start, where a margin's click
    // would select the line.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
        event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseMove) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (const int gap = GapColumn(); mouse->position().x() >= gap && mouse->position().x() < gap + 1) {
            const QPointF right(1, 0);
            QMouseEvent moved(mouse->type(), mouse->position() + right, mouse->scenePosition() + right,
                              mouse->globalPosition() + right, mouse->button(), mouse->buttons(), mouse->modifiers(),
                              mouse->pointingDevice());
            const bool handled = QsciScintilla::viewportEvent(&moved);
            event->setAccepted(moved.isAccepted());
            return handled;
        }
    }
    return QsciScintilla::viewportEvent(event);
}

void Editor::contextMenuEvent(QContextMenuEvent* event) {
    if (!contextMenu_) {
        QsciScintilla::contextMenuEvent(event);
        return;
    }
    event->accept();
    // The X11 platform follows the Menu key, which opened the menu already, with a menu event
    // of its own, at the pointer.
    if (contextMenu_->isVisible()) return;
    ShowContextMenu(event->reason() == QContextMenuEvent::Keyboard ? CaretPoint() : event->globalPos());
}

void Editor::ShowContextMenu(const QPoint& at) {
    if (!contextMenu_) return;
    const bool selected = hasSelectedText();
    editUndo_->setEnabled(isUndoAvailable());
    editRedo_->setEnabled(isRedoAvailable());
    editCut_->setEnabled(selected && !isReadOnly());
    editCopy_->setEnabled(selected);
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    editPaste_->setEnabled(!isReadOnly() && clipboard && clipboard->hasText());
    editDelete_->setEnabled(selected && !isReadOnly());
    editSelectAll_->setEnabled(SendScintilla(SCI_GETLENGTH) > 0);
    const QList<QAction*> edits{editSeparator_, editUndo_, editRedo_, editCut_, editCopy_,
                                editPaste_, editDelete_, editSelectAll_};
    // The window's menu is shared by both editors: the editing commands join it only while
    // it is open for this one.
    contextMenu_->addActions(edits);
    contextMenu_->exec(at);
    for (QAction* edit : edits) contextMenu_->removeAction(edit);
}

QPoint Editor::CaretPoint() const {
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    QPoint at(static_cast<int>(SendScintilla(SCI_POINTXFROMPOSITION, 0UL, caret)),
              static_cast<int>(SendScintilla(SCI_POINTYFROMPOSITION, 0UL, caret) +
                               SendScintilla(SCI_TEXTHEIGHT, static_cast<unsigned long>(line))));
    // A caret scrolled out of sight: the menu at the nearest edge of the text.
    const QRect text = viewport()->rect();
    at.setX(std::clamp(at.x(), text.left(), text.right()));
    at.setY(std::clamp(at.y(), text.top(), text.bottom()));
    return viewport()->mapToGlobal(at);
}
