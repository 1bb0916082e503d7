// The text editor both panes of the window use: QsciScintilla with the behaviour the window
// relies on. Its text is single-byte (Latin-1): one byte, one character, in both directions.
#pragma once

#include <Qsci/qsciscintilla.h>

#include <QString>
#include <QStringList>
#include <string_view>
#include <vector>

class QMenu;
class QsciLexerCPP;

class Editor : public QsciScintilla {
    Q_OBJECT

public:
    explicit Editor(QWidget* parent = nullptr);

    // The editor's lines, cut at CR, LF and CR LF; a line end at the very end leaves one more,
    // empty, line, and an empty editor has none. The views point into the editor's buffer and
    // hold until its next change.
    std::vector<std::string_view> Lines() const;
    std::string_view Text() const;

    // Changes made by the program: none of them raises Changed, and each leaves the undo
    // history empty and the caret and view at the start.
    void Clear();
    void AppendLine(std::string_view line);
    void ReplaceText(std::string_view text);  // a line end at the very end adds no empty line
    QString LoadFromFile(const QString& path);  // the error text, empty on success
    QString SaveToFile(const QString& path) const;  // likewise

    // The line end a save writes between lines: that of the last loaded file, CR LF before.
    std::string_view LineEnd() const { return lineEnd_; }

    // Set by every edit of the user, cleared by undoing back to the last save point.
    bool Modified() const;
    void MarkNotModified();

    void SetContextMenu(QMenu* menu) { contextMenu_ = menu; }
    void SetCaretLineColour(const QColor& colour);
    void MarkLine(int line);  // 1-based; 0 removes the mark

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
    class UserAction;
    class ProgramChange;

    void SetBytes(std::string_view bytes);
    void OnTextChanged();
    void CheckInsertion(int position, int type, const char* text, int length);
    void UpdateLineNumberWidth();
    void SetUpLook();
    bool MoveToLineEndEnhanced(bool extend);

    std::string_view lineEnd_ = "\r\n";
    QsciLexerCPP* lexer_ = nullptr;
    QMenu* contextMenu_ = nullptr;
    int programChanges_ = 0;  // > 0 while the program itself writes
    int userActions_ = 0;     // > 0 while an event of the user is being handled
    bool editedInAction_ = false;
    bool forcedModified_ = false;  // modified when a load replaced the text under an unsaved edit
    int numberDigits_ = 0;
};
