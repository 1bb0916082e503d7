// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/editor.h"

#include <Qsci/qscilexercpp.h>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QUrl>
#include <algorithm>
#include <string>

#include "app/window_files.h"
#include "engine/text.h"
#include "fileio/table_file.h"
#include "qtcanvas/faces.h"

namespace {

constexpr int kMarkMarker = 0;
constexpr int kMarkMargin = 0;    // the 10-pixel offset before the line numbers holds the mark
constexpr int kNumberMargin = 1;
constexpr int kBorderMargin = 2;  // one grey pixel between the numbers and the text

const QColor kYellow(255, 255, 0);
const QColor kGrey(128, 128, 128);

QsciScintilla::EolMode EolModeOf(std::string_view lineEnd) {
    if (lineEnd == "\r") return QsciScintilla::EolMac;
    if (lineEnd == "\n") return QsciScintilla::EolUnix;
    return QsciScintilla::EolWindows;
}

QFont EditorFont() {
    // QScintilla sizes its styles in points: 12 points are 16 pixels at 96 dots per inch.
    QFont font(vorlix::FamilyFor(u"Courier New"), 12);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

// Colours of the C/C++ highlighter; the inactive twin of each style (code under a false
// #if) looks the same, as the header's extern "C" block would otherwise turn grey on white.
void ColourLexer(QsciLexerCPP& lexer) {
    using L = QsciLexerCPP;
    const QFont font = EditorFont();
    QFont italic = font;
    italic.setItalic(true);
    QFont bold = font;
    bold.setBold(true);

    lexer.setDefaultFont(font);
    lexer.setDefaultPaper(Qt::black);
    lexer.setDefaultColor(kYellow);
    lexer.setFont(font, -1);
    lexer.setPaper(Qt::black, -1);
    lexer.setColor(kYellow, -1);

    auto style = [&](int id, const QColor& colour, const QFont& face, const QColor& paper = Qt::black) {
        for (int s : {id, id + L::InactiveDefault}) {
            lexer.setColor(colour, s);
            lexer.setFont(face, s);
            lexer.setPaper(paper, s);
        }
    };
    for (int id : {L::Comment, L::CommentLine, L::CommentDoc, L::CommentLineDoc, L::CommentDocKeyword,
                   L::CommentDocKeywordError, L::PreProcessorComment, L::PreProcessorCommentLineDoc,
                   L::TaskMarker})
        style(id, kGrey, italic);
    style(L::PreProcessor, QColor(0, 128, 0), font);
    for (int id : {L::Default, L::Identifier, L::GlobalClass, L::UUID})
        style(id, kYellow, font);
    for (int id : {L::Keyword, L::KeywordSet2})
        style(id, Qt::white, bold);
    style(L::Number, QColor(255, 0, 255), font);
    for (int id : {L::DoubleQuotedString, L::SingleQuotedString, L::RawString, L::VerbatimString,
                   L::TripleQuotedVerbatimString, L::HashQuotedString, L::EscapeSequence, L::UserLiteral,
                   L::Regex})
        style(id, QColor(255, 0, 0), font);
    style(L::Operator, QColor(0, 255, 255), font);
    style(L::UnclosedString, Qt::white, font, QColor(255, 0, 0));
}

}  // namespace

// Everything the user does reaches the editor as one event; the edits made while it is
// handled (a pasted selection is a delete and an insert) count as one change.
class Editor::UserAction {
public:
    explicit UserAction(Editor& editor) : editor_(editor) {
        if (editor_.userActions_++ == 0) editor_.editedInAction_ = false;
    }
    ~UserAction() {
        if (--editor_.userActions_ != 0) return;
        editor_.inserting_.reset();
        if (editor_.editedInAction_) {
            editor_.editedInAction_ = false;
            emit editor_.Changed();
        }
    }
    UserAction(const UserAction&) = delete;
    UserAction& operator=(const UserAction&) = delete;

private:
    Editor& editor_;
};

class Editor::ProgramChange {
public:
    explicit ProgramChange(Editor& editor) : editor_(editor) { ++editor_.programChanges_; }
    ~ProgramChange() { --editor_.programChanges_; }
    ProgramChange(const ProgramChange&) = delete;
    ProgramChange& operator=(const ProgramChange&) = delete;

private:
    Editor& editor_;
};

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
    editDelete_ = EditCommand(QStringLiteral("Delete"), QKeySequence::Delete, &Editor::removeSelectedText);
    editSelectAll_ = EditCommand(QStringLiteral("Select All"), QKeySequence::SelectAll, &Editor::SelectAllText);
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

void Editor::OnModified(int position, int type, int length) {
    if (position < 0 || length < 0) return;
    if (type & SC_MOD_INSERTTEXT)
        blankRuns_.Inserted(static_cast<std::size_t>(position), static_cast<std::size_t>(length));
    else if (type & SC_MOD_DELETETEXT)
        blankRuns_.Deleted(static_cast<std::size_t>(position), static_cast<std::size_t>(length));
}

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

void Editor::SetUpLook() {
    lexer_ = new QsciLexerCPP(this);
    ColourLexer(*lexer_);
    setLexer(lexer_);
    // Code under a false #if looks like any other (see ColourLexer), so the highlighter need not
    // follow the #defines; following them, a change in one line has it restyle, and the view
    // repaint, the whole text.
    SendScintilla(SCI_SETPROPERTY, "lexer.cpp.track.preprocessor", "0");

    setPaper(Qt::black);
    setColor(kYellow);
    setCaretForegroundColor(Qt::white);
    setSelectionForegroundColor(Qt::white);
    setSelectionBackgroundColor(QColor(0, 0, 128));
    setEdgeMode(EdgeLine);
    setEdgeColumn(80);
    setEdgeColor(kGrey);

    setMarginsFont(EditorFont());
    setMarginsBackgroundColor(Qt::black);
    setMarginsForegroundColor(kGrey);
    setMarginType(kMarkMargin, SymbolMargin);
    setMarginWidth(kMarkMargin, 10);
    setMarginMarkerMask(kMarkMargin, 1 << kMarkMarker);
    setMarginType(kNumberMargin, NumberMargin);
    setMarginMarkerMask(kNumberMargin, 0);
    setMarginType(kBorderMargin, SymbolMarginColor);
    setMarginBackgroundColor(kBorderMargin, kGrey);
    setMarginWidth(kBorderMargin, 1);
    setMarginMarkerMask(kBorderMargin, 0);
    UpdateLineNumberWidth();
    markerDefine(RightTriangle, kMarkMarker);
    setMarkerBackgroundColor(QColor(255, 0, 0), kMarkMarker);
    setMarkerForegroundColor(QColor(255, 0, 0), kMarkMarker);

    setAutoIndent(true);
    setIndentationsUseTabs(false);
    setTabIndents(true);
    setBackspaceUnindents(true);
    setEolMode(EolWindows);
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, SCVS_USERACCESSIBLE | SCVS_RECTANGULARSELECTION);
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Dragging the vertical bar tells which line will be at the top.
    connect(verticalScrollBar(), &QScrollBar::sliderMoved, this, [this](int top) {
        QToolTip::showText(QCursor::pos(), QStringLiteral("Top Line: %1").arg(top + 1), this);
    });
}

void Editor::SetCaretLineColour(const QColor& colour) {
    setCaretLineVisible(true);
    setCaretLineBackgroundColor(colour);
}

std::string_view Editor::Text() const {
    const auto* bytes = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    const auto length = static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH));
    return length == 0 ? std::string_view() : std::string_view(bytes, length);
}

std::vector<std::string_view> Editor::Lines() const {
    return vorlix::SplitLines(Text(), vorlix::FinalLineEnd::AddsEmptyLine);
}

std::string Editor::Head(std::size_t count) const {
    std::string bytes;
    Read(0, std::min(count, static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH))), bytes);
    return bytes;
}

std::size_t Editor::LineCount() const {
    if (SendScintilla(SCI_GETLENGTH) == 0) return 0;
    return static_cast<std::size_t>(SendScintilla(SCI_GETLINECOUNT));
}

// Copied out piece by piece: a pointer into the buffer would move its gap, a memmove of the
// whole text after the caret on every keystroke.
void Editor::Read(std::size_t begin, std::size_t end, std::string& out) const {
    out.resize(end - begin + 1);  // room for the terminating NUL
    SendScintilla(SCI_GETTEXTRANGE, static_cast<long>(begin), static_cast<long>(end), out.data());
    out.resize(end - begin);
}

std::size_t Editor::NextLine(std::size_t from, std::string& line) {
    // Blank stretches shorter than this are read again rather than remembered.
    constexpr std::size_t kRememberedRun = 256;
    constexpr std::size_t kFirstPiece = 64;
    constexpr std::size_t kLargestPiece = 64 * 1024;

    if (from >= LineCount()) return vorlix::LineSource::kNone;
    const auto length = static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH));
    // Kept true by every change's notice; should one ever be missed, read everything again.
    if (!blankRuns_.Runs().empty() && blankRuns_.Runs().back().second > length) blankRuns_.Clear();
    std::size_t position = static_cast<std::size_t>(SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(from)));
    const std::size_t stretch = position;  // where the blanks read so far begin
    std::size_t piece = kFirstPiece;
    for (;;) {
        position = blankRuns_.Skip(position);
        if (position >= length) {
            if (length - stretch >= kRememberedRun) blankRuns_.Add(stretch, length);
            return vorlix::LineSource::kNone;
        }
        const std::size_t end = std::min(length, position + piece);
        Read(position, end, chunk_);
        std::size_t i = 0;
        while (i < chunk_.size() && vorlix::IsBlank(chunk_[i])) ++i;
        if (i == chunk_.size()) {
            position = end;
            piece = std::min(2 * piece, kLargestPiece);
            continue;
        }
        const std::size_t found = position + i;
        if (found - stretch >= kRememberedRun) blankRuns_.Add(stretch, found);
        const long index = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(found));
        const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(index));
        const long stop = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(index));
        Read(static_cast<std::size_t>(start), static_cast<std::size_t>(stop), line);
        return static_cast<std::size_t>(index);
    }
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

// The width only grows as lines are shown; start afresh so that the horizontal bar appears
// only for lines that need it.
void Editor::RestartScrollWidth() {
    SendScintilla(SCI_SETSCROLLWIDTH, 1UL);
    viewMoved_ = false;
    widthSeenAt_ = viewport()->size();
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

namespace {

// Bytes every font of the editor draws one character wide, in every style.
bool Printable(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || (byte >= 0x7F && byte < 0xA0)) return false;
    }
    return true;
}

// Text of two or four bytes a character: its NULs are no line ends, so its bytes are kept as
// they are, to be written back unchanged.
bool WideText(std::string_view bytes) {
    const vorlix::TextForm form = vorlix::DetectTextForm(bytes);
    return form == vorlix::TextForm::Utf16 || form == vorlix::TextForm::Utf32;
}

}  // namespace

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

// The scroll width only grows as lines are painted, and a clear starts it afresh; it need not
// start afresh when the view shows the same lines, just as wide, as at the last fresh start.
bool Editor::WidthsKept(std::string_view before, std::string_view after) const {
    if (viewMoved_ || viewport()->size() != widthSeenAt_) return false;
    if (SendScintilla(SCI_GETFIRSTVISIBLELINE) != 0 || SendScintilla(SCI_GETXOFFSET) != 0) return false;
    // No line end on either side, so the same lines, each as many characters wide as before.
    return before.size() == after.size() && Printable(before) && Printable(after);
}

void Editor::ShowText(std::string_view text) {
    using vorlix::FinalLineEnd;
    const std::string wanted = vorlix::JoinLines(vorlix::SplitLines(text, FinalLineEnd::AddsNothing), lineEnd_);
    const std::string shown(Text());  // a copy: the buffer changes below
    const auto before = vorlix::SplitLines(shown, FinalLineEnd::AddsEmptyLine);
    const auto after = vorlix::SplitLines(wanted, FinalLineEnd::AddsEmptyLine);

    // Each a replacement of old bytes [begin, end) by `with`, in ascending order.
    struct Edit {
        std::size_t begin, end;
        std::string_view with;
    };
    std::vector<Edit> edits;
    bool widthsKept = !shown.empty();
    if (before.size() == after.size()) {
        // A new header differs from the last in a few lines (its time, some rows): each is
        // replaced inside its line, so no other line moves.
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (before[i] == after[i]) continue;
            const auto begin = static_cast<std::size_t>(before[i].data() - shown.data());
            edits.push_back({begin, begin + before[i].size(), after[i]});
            widthsKept = widthsKept && WidthsKept(before[i], after[i]);
        }
    } else {
        const std::size_t shorter = std::min(shown.size(), wanted.size());
        std::size_t prefix = 0;
        while (prefix < shorter && shown[prefix] == wanted[prefix]) ++prefix;
        std::size_t suffix = 0;
        while (suffix < shorter - prefix && shown[shown.size() - 1 - suffix] == wanted[wanted.size() - 1 - suffix])
            ++suffix;
        edits.push_back({prefix, shown.size() - suffix, std::string_view(wanted).substr(prefix, wanted.size() - prefix - suffix)});
        widthsKept = false;
    }
    const bool freshWidth = !shown.empty() && !widthsKept;

    const bool wasModified = Modified();
    {
        ProgramChange change(*this);
        SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
        // From the last to the first, so that the positions of those before stay true.
        for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
            SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(edit->begin), static_cast<long>(edit->end));
            SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(edit->with.size()), edit->with.data());
        }
        // Line ends of another kind (an edit of the user's) would survive a line-wise
        // replacement: then the whole text goes in.
        if (Text() != wanted) {
            SendScintilla(SCI_SETTARGETRANGE, 0UL, SendScintilla(SCI_GETLENGTH));
            SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(wanted.size()), wanted.data());
        }
        SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
        SendScintilla(SCI_EMPTYUNDOBUFFER);
        SendScintilla(SCI_SETSAVEPOINT);
        // Caret and view to the start, as a clear leaves them; each only when elsewhere, as
        // moving them repaints the whole view.
        const bool atStart = SendScintilla(SCI_GETSELECTIONS) == 1 && SendScintilla(SCI_GETSELECTIONMODE) == SC_SEL_STREAM &&
                             SendScintilla(SCI_GETCURRENTPOS) == 0 && SendScintilla(SCI_GETANCHOR) == 0 &&
                             SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0UL) == 0 &&
                             SendScintilla(SCI_GETSELECTIONNANCHORVIRTUALSPACE, 0UL) == 0;
        if (!atStart) {
            SendScintilla(SCI_SETSELECTIONMODE, static_cast<unsigned long>(SC_SEL_STREAM));
            SendScintilla(SCI_SETEMPTYSELECTION, 0UL);
        }
        if (SendScintilla(SCI_GETFIRSTVISIBLELINE) != 0) SendScintilla(SCI_SETFIRSTVISIBLELINE, 0UL);
        if (SendScintilla(SCI_GETXOFFSET) != 0) SendScintilla(SCI_SETXOFFSET, 0UL);
    }
    forcedModified_ = wasModified;
    UpdateLineNumberWidth();
    if (freshWidth) RestartScrollWidth();
}

QString Editor::LoadFromFile(const QString& path) {
    const LoadedFile file = ReadWindowFile(path);
    if (!file.error.isEmpty()) return file.error;
    const std::string_view text = file.bytes;
    const auto lines = vorlix::SplitLines(text, vorlix::FinalLineEnd::AddsEmptyLine);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].size() > kMaxLineLength)
            return QStringLiteral("Cannot open file \"%1\". %2")
                .arg(path, LongLineText(QStringLiteral("Its line %1 has").arg(i + 1), lines[i].size()));
    lineEnd_ = vorlix::DetectLineEnd(text);
    setEolMode(EolModeOf(lineEnd_));
    if (WideText(text))
        SetBytes(text);
    else
        SetBytes(vorlix::JoinLines(vorlix::SplitLines(text, vorlix::FinalLineEnd::AddsEmptyLine), lineEnd_));
    return {};
}

QString Editor::SaveToFile(const QString& path) const {
    if (WideText(Text())) return WriteWindowFile(path, Text());
    return WriteWindowFile(path, vorlix::JoinLines(Lines(), lineEnd_));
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

// The one mark is moved by its handle: deleting every mark walks every line of the text.
void Editor::MarkLine(int line) {
    if (markHandle_ >= 0) {
        const int at = markerLine(markHandle_);
        if (at >= 0 && at == line - 1) return;
        if (at >= 0) markerDeleteHandle(markHandle_);
        markHandle_ = -1;
    }
    if (line > 0) markHandle_ = markerAdd(line - 1, kMarkMarker);
}

void Editor::OnTextChanged() {
    if (programChanges_ > 0) return;
    UpdateLineNumberWidth();
    if (userActions_ > 0)
        editedInAction_ = true;
    else
        emit Changed();
}

void Editor::UpdateLineNumberWidth() {
    int digits = 1;
    for (int n = lines(); n >= 10; n /= 10) ++digits;
    digits = std::max(digits, 2);
    if (digits == numberDigits_) return;
    numberDigits_ = digits;
    setMarginWidth(kNumberMargin, QString(digits + 1, u'0'));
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
    if ((event->key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
        (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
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
