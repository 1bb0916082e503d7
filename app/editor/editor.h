// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The text editor both panes of the window use: QsciScintilla with the behaviour the window
// relies on. Its text is single-byte (Latin-1): one byte, one character, in both directions.
#pragma once

#include <Qsci/qsciscintilla.h>

#include <QKeySequence>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/lines.h"

class QAction;
class QKeyEvent;
class QMenu;
class QsciLexerCPP;

// The longest line either editor takes, from a file, a paste, a drop or the keyboard. The
// editor lays out a whole line to paint any of it, on every key and every blink of the caret:
// a line of a million blanks kept the window busy for ever and each key took seconds. A table
// line is a few dozen characters (the longest of the sample 17, of a header 79); at this bound
// a key costs less than twice a key on the sample (bench/app/bench_window).
inline constexpr std::size_t kMaxLineLength = 128;

class Editor : public QsciScintilla {
    Q_OBJECT

public:
    explicit Editor(QWidget* parent = nullptr);

    // The editor's lines, cut at CR, LF and CR LF; a line end at the very end leaves one more,
    // empty, line, and an empty editor has none. The views point into the editor's buffer and
    // hold until its next change.
    std::vector<std::string_view> Lines() const;
    std::string_view Text() const;
    // The first `count` bytes (fewer in a shorter text), copied: Text() moves the buffer's gap,
    // a memmove of everything after the caret.
    std::string Head(std::size_t count) const;

    // Changes made by the program: none of them raises Changed, and each leaves the undo
    // history empty and the caret and view at the start.
    void Clear();
    void AppendLine(std::string_view line);
    void ReplaceText(std::string_view text);  // a line end at the very end adds no empty line
    // What Clear and then ReplaceText leave, text, caret, view, history and flags alike, but
    // written as the few bytes that differ, so that only the lines that changed are laid out
    // and painted again.
    void ShowText(std::string_view text);
    // A file's text, as ReplaceText leaves it but with the modified flag kept; typed and
    // pasted line ends become `lineEnd` from now on.
    void LoadBytes(std::string_view bytes, std::string_view lineEnd);

    // The whole text replaced as one edit of the user's: it raises Changed, sets the modified
    // flag, and one undo brings the old text back. Line ends become the editor's own.
    void ReplaceAsEdit(std::string_view text);

    // Set by every edit of the user, cleared by undoing back to the last save point.
    bool Modified() const;
    void MarkNotModified();
    void MarkModified();  // a text the program made that was never saved

    // The window's items for the editor's context menu; the editor adds its editing commands
    // below them, each time the menu opens.
    void SetContextMenu(QMenu* menu) { contextMenu_ = menu; }
    // Opens it at `at` (global), or at the caret from the keyboard (the Menu key, Shift+F10).
    void ShowContextMenu(const QPoint& at);
    QPoint CaretPoint() const;  // global, just below the caret
    void SetCaretLineColour(const QColor& colour);
    void MarkLine(int line);  // 1-based; 0 removes the mark
    // Why a line longer than kMaxLineLength is refused: "<lead> <length> characters; …".
    static QString LongLineText(const QString& lead, std::size_t length);

signals:
    void Changed();                                         // once per edit of the user
    void KeyDown(int key, Qt::KeyboardModifiers modifiers); // before the editor acts on it
    void FilesDropped(const QStringList& paths);            // files dragged from the desktop
    void InsertionRefused(const QString& reason);           // pasted text beyond a table's bound

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class EditorLines;
    class UserAction;
    class ProgramChange;

    void OnModified(int position, int type, int length);
    std::size_t LineCount() const;
    std::size_t NextLine(std::size_t from, std::string& line);
    void Read(std::size_t begin, std::size_t end, std::string& out) const;
    bool WidthsKept(std::string_view before, std::string_view after) const;
    std::size_t LongestLineWith(std::size_t begin, std::size_t end, std::size_t blanks, std::string_view inserted) const;
    bool KeyMakesLongLine(const QKeyEvent& event);
    void RefuseInsertion(const QString& reason);

    void SetBytes(std::string_view bytes);
    void RestartScrollWidth();
    void OnTextChanged();
    void CheckInsertion(int position, int type, const char* text, int length);
    void UpdateLineNumberWidth();
    int GapColumn() const;  // where the black pixel before the text stands, in the viewport
    void SetUpLook();
    bool MoveToLineEndEnhanced(bool extend);
    void CreateEditCommands();
    QAction* EditCommand(const QString& caption, QKeySequence::StandardKey key, void (Editor::*edit)());
    void SelectAllText() { selectAll(); }

    std::string_view lineEnd_ = "\r\n";
    QsciLexerCPP* lexer_ = nullptr;
    QMenu* contextMenu_ = nullptr;
    QAction* editSeparator_ = nullptr;
    QAction *editUndo_ = nullptr, *editRedo_ = nullptr, *editCut_ = nullptr, *editCopy_ = nullptr,
            *editPaste_ = nullptr, *editDelete_ = nullptr, *editSelectAll_ = nullptr;
    int programChanges_ = 0;  // > 0 while the program itself writes
    int userActions_ = 0;     // > 0 while an event of the user is being handled
    // The text the user's action inserts, where the action tells it (a paste, a drop, an input
    // method, a drafted table); kept for that action only.
    std::optional<std::string> inserting_;
    bool editedInAction_ = false;
    bool forcedModified_ = false;  // modified when a load replaced the text under an unsaved edit
    int numberDigits_ = 0;
    int markHandle_ = -1;
    vorlix::BlankRuns blankRuns_;
    std::string chunk_;
    // Since the scroll width was last reset: whether the view moved, and its size then.
    bool viewMoved_ = true;
    QSize widthSeenAt_;
};

// The editor's lines for the parser, read from its buffer only as far as the parse goes.
class EditorLines final : public vorlix::LineSource {
public:
    explicit EditorLines(Editor& editor) : editor_(editor) {}
    std::size_t Count() override { return editor_.LineCount(); }
    std::size_t NextLine(std::size_t from, std::string_view& line) override {
        const std::size_t index = editor_.NextLine(from, line_);
        line = line_;
        return index;
    }

private:
    Editor& editor_;
    std::string line_;
};
