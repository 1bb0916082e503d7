// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The editors' guards: no text past a table's bound and no line longer than
// kMaxLineLength, typed, pasted, dropped or put in by an input method; files dropped onto
// either pane handed to the window; End to the line's last character first.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <string>

#include "app/editor/editor.h"
#include "engine/text.h"
#include "fileio/table_file.h"

// The longest line the text would have with `inserted` put in for the text from `begin` to
// `end`, `blanks` more standing before it (the caret out in the space past a line's end).
std::size_t Editor::LongestLineWith(std::size_t begin, std::size_t end, std::size_t blanks,
                                    std::string_view inserted) const {
    const auto first = static_cast<unsigned long>(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(begin)));
    const auto last = static_cast<unsigned long>(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(end)));
    const std::size_t before = begin - static_cast<std::size_t>(SendScintilla(SCI_POSITIONFROMLINE, first)) + blanks;
    const std::size_t after = static_cast<std::size_t>(SendScintilla(SCI_GETLINEENDPOSITION, last)) - end;
    const auto pieces = vorlix::SplitLines(inserted, vorlix::FinalLineEnd::AddsEmptyLine);
    if (pieces.size() <= 1) return before + inserted.size() + after;
    std::size_t longest = std::max(before + pieces.front().size(), pieces.back().size() + after);
    for (const std::string_view piece : pieces) longest = std::max(longest, piece.size());
    return longest;
}

void Editor::RefuseInsertion(const QString& reason) {
    QMetaObject::invokeMethod(this, [this, reason] { emit InsertionRefused(reason); }, Qt::QueuedConnection);
}

// Text that would take the editor past a table's bound, or make a line longer than any table
// has, is not inserted. The editor's notice gives where and how much, not what: the text comes
// from the user's action (the clipboard, a drop, an input method), typed keys are weighed
// before the editor sees them. The box is shown once the editor has finished the insertion.
void Editor::CheckInsertion(int position, int type, const char* /*text*/, int length) {
    if (programChanges_ > 0 || !(type & SC_MOD_INSERTCHECK) || position < 0 || length < 0) return;
    const auto size = static_cast<std::uint64_t>(SendScintilla(SCI_GETLENGTH)) + static_cast<std::uint64_t>(length);
    QString reason;
    if (size > vorlix::kMaxTableBytes) {
        reason = QStringLiteral("The text is not inserted: the table would be %1; a table is at most a few KB")
                     .arg(QString::fromStdString(vorlix::SizeText(size)));
    } else if (inserting_) {
        const auto at = static_cast<std::size_t>(position);
        if (const std::size_t line = LongestLineWith(at, at, 0, *inserting_); line > kMaxLineLength)
            reason = LongLineText(QStringLiteral("The text is not inserted: a line would have"), line);
    }
    if (reason.isEmpty()) return;
    SendScintilla(SCI_CHANGEINSERTION, uintptr_t{0}, "");
    RefuseInsertion(reason);
}

// A typed key that would make its line longer than the bound: the caret's line, its selection
// replaced, the blanks up to a caret past the line's end and the key's text (a Tab as blanks
// up to the next stop).
bool Editor::KeyMakesLongLine(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const QString typed = event.text();
    if (mods != Qt::NoModifier || typed.isEmpty() || typed.contains(u'\r') || typed.contains(u'\n') ||
        (typed.front().unicode() < 0x20 && typed.front() != u'\t'))
        return false;
    const auto begin = static_cast<std::size_t>(SendScintilla(SCI_GETSELECTIONSTART));
    const auto end = static_cast<std::size_t>(SendScintilla(SCI_GETSELECTIONEND));
    const auto blanks = static_cast<std::size_t>(SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0UL));
    const std::size_t adds = typed == u"\t" ? static_cast<std::size_t>(std::max(1, tabWidth())) : typed.size();
    const std::size_t line = LongestLineWith(begin, end, blanks, std::string(adds, ' '));
    if (line <= kMaxLineLength) return false;
    RefuseInsertion(LongLineText(QStringLiteral("The text is not inserted: a line would have"), line));
    return true;
}

QString Editor::LongLineText(const QString& lead, std::size_t length) {
    return QStringLiteral("%1 %2 characters; a table line has a few dozen, at most %3").arg(lead).arg(length).arg(kMaxLineLength);
}

// End first goes to the last non-blank character of the line, a second End to its very end.
bool Editor::MoveToLineEndEnhanced(bool extend) {
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    const std::string_view text = Text();
    long lastNonBlank = end;
    while (lastNonBlank > start && static_cast<unsigned char>(text[static_cast<std::size_t>(lastNonBlank - 1)]) <= ' ')
        --lastNonBlank;
    const bool inVirtualSpace = SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0UL) > 0;
    if (lastNonBlank == end || (caret == lastNonBlank && !inVirtualSpace)) return false;
    if (extend)
        SendScintilla(SCI_SETCURRENTPOS, static_cast<unsigned long>(lastNonBlank));
    else
        SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(lastNonBlank));
    SendScintilla(SCI_CHOOSECARETX);
    return true;
}

namespace {

QStringList LocalFiles(const QMimeData* mime) {
    QStringList paths;
    if (!mime || !mime->hasUrls()) return paths;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    return paths;
}

}  // namespace

void Editor::dragEnterEvent(QDragEnterEvent* event) {
    if (LocalFiles(event->mimeData()).isEmpty()) {
        QsciScintilla::dragEnterEvent(event);
        return;
    }
    event->acceptProposedAction();
}

void Editor::dragMoveEvent(QDragMoveEvent* event) {
    if (LocalFiles(event->mimeData()).isEmpty()) {
        QsciScintilla::dragMoveEvent(event);
        return;
    }
    event->acceptProposedAction();
}

void Editor::dropEvent(QDropEvent* event) {
    const QStringList paths = LocalFiles(event->mimeData());
    if (paths.isEmpty()) {
        QsciScintilla::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    emit FilesDropped(paths);
}
