// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The editors' look: the highlighter's colours, the font, the margins with the line numbers
// and the mark of the failing line, the caret line.
#include <Qsci/qscilexercpp.h>

#include <QCursor>
#include <QFont>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

#include "app/editor/editor.h"
#include "qtcanvas/faces.h"

namespace {

constexpr int kMarkMarker = 0;
constexpr int kMarkMargin = 0;    // the 10-pixel offset before the line numbers holds the mark
constexpr int kNumberMargin = 1;
constexpr int kBorderMargin = 2;  // one grey pixel between the numbers and the text
constexpr int kGapMargin = 3;     // one black pixel, then the text

const QColor kYellow(255, 255, 0);
const QColor kGrey(128, 128, 128);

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
    // The black pixel before the text is a margin of its own rather than Scintilla's gap before
    // the text (its "left margin"), which looks the same: with that gap, every repaint of a text
    // line reached one pixel into the margins and so painted them all again, the line number
    // measured and drawn anew on every key (a seventh of the input editor's paint of a key).
    SendScintilla(SCI_SETMARGINLEFT, 0UL, 0L);
    setMarginType(kGapMargin, SymbolMarginColor);
    setMarginBackgroundColor(kGapMargin, Qt::black);
    setMarginWidth(kGapMargin, 1);
    setMarginMarkerMask(kGapMargin, 0);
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
    // A key repaints its line and the one below it; by default only the caret's line keeps its
    // layout, so the other was measured again, run by coloured run, on every key (a third of
    // the input editor's paint). The lines on the screen keep theirs.
    SendScintilla(SCI_SETLAYOUTCACHE, static_cast<unsigned long>(SC_CACHE_PAGE));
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

int Editor::GapColumn() const {
    long x = 0;
    for (int margin = 0; margin < kGapMargin; ++margin)
        x += SendScintilla(SCI_GETMARGINWIDTHN, static_cast<unsigned long>(margin));
    return static_cast<int>(x);
}

void Editor::UpdateLineNumberWidth() {
    int digits = 1;
    for (int n = lines(); n >= 10; n /= 10) ++digits;
    digits = std::max(digits, 2);
    if (digits == numberDigits_) return;
    numberDigits_ = digits;
    setMarginWidth(kNumberMargin, QString(digits + 1, u'0'));
}
