#include "app/editor.h"

#include <Qsci/qscilexercpp.h>

#include <QContextMenuEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QToolTip>
#include <QUrl>
#include <algorithm>
#include <string>

#include "app/window_files.h"
#include "engine/text.h"
#include "fileio/table_file.h"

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
    QFont font(QStringLiteral("Courier New"), 12);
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
        if (--editor_.userActions_ == 0 && editor_.editedInAction_) {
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
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, &Editor::CheckInsertion);
}

// Pasted or dragged text that would take the editor past a table's bound is not inserted.
// The box is shown once the editor has finished the insertion it is in.
void Editor::CheckInsertion(int /*position*/, int type, const char* /*text*/, int length) {
    if (programChanges_ > 0 || !(type & SC_MOD_INSERTCHECK)) return;
    const auto size = static_cast<std::uint64_t>(SendScintilla(SCI_GETLENGTH)) + static_cast<std::uint64_t>(length);
    if (size <= vorlix::kMaxTableBytes) return;
    SendScintilla(SCI_CHANGEINSERTION, 0UL, "");
    const QString reason = QStringLiteral("The text is not inserted: the table would be %1; a table is at most a few KB")
                               .arg(QString::fromStdString(vorlix::SizeText(size)));
    QMetaObject::invokeMethod(this, [this, reason] { emit InsertionRefused(reason); }, Qt::QueuedConnection);
}

void Editor::SetUpLook() {
    lexer_ = new QsciLexerCPP(this);
    ColourLexer(*lexer_);
    setLexer(lexer_);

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
    // The width only grows as lines are shown; start afresh so that the horizontal bar
    // appears only for lines that need it.
    SendScintilla(SCI_SETSCROLLWIDTH, 1UL);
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

// Text of two or four bytes a character: its NULs are no line ends, so its bytes are kept as
// they are, to be written back unchanged.
bool WideText(std::string_view bytes) {
    const vorlix::TextForm form = vorlix::DetectTextForm(bytes);
    return form == vorlix::TextForm::Utf16 || form == vorlix::TextForm::Utf32;
}

}  // namespace

QString Editor::LoadFromFile(const QString& path) {
    const LoadedFile file = ReadWindowFile(path);
    if (!file.error.isEmpty()) return file.error;
    const std::string_view text = file.bytes;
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

void Editor::MarkLine(int line) {
    markerDeleteAll(kMarkMarker);
    if (line > 0) markerAdd(line - 1, kMarkMarker);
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
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool end = event->key() == Qt::Key_End && (mods == Qt::NoModifier || mods == Qt::ShiftModifier);
    if (!(end && MoveToLineEndEnhanced(mods == Qt::ShiftModifier))) QsciScintilla::keyPressEvent(event);
    // A key ends here whether the editor used it or not; it never goes on to the window.
    event->accept();
}

void Editor::inputMethodEvent(QInputMethodEvent* event) {
    UserAction action(*this);
    QsciScintilla::inputMethodEvent(event);
}

bool Editor::viewportEvent(QEvent* event) {
    UserAction action(*this);
    return QsciScintilla::viewportEvent(event);
}

void Editor::contextMenuEvent(QContextMenuEvent* event) {
    if (!contextMenu_) {
        QsciScintilla::contextMenuEvent(event);
        return;
    }
    contextMenu_->exec(event->globalPos());
    event->accept();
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
