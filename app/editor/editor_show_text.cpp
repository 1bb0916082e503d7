// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The output pane's text replaced by the program as a few bytes: a new header differs from the
// last in a few lines, and only those are laid out and painted again.
#include <QAccessible>
#include <QScrollBar>
#include <algorithm>
#include <string>
#include <vector>

#include "app/editor/editor.h"
#include "app/editor/editor_change.h"
#include "engine/text.h"

namespace {

// Bytes every font of the editor draws one character wide, in every style.
bool Printable(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || (byte >= 0x7F && byte < 0xA0)) return false;
    }
    return true;
}

}  // namespace

// The width only grows as lines are shown; start afresh so that the horizontal bar appears
// only for lines that need it.
void Editor::RestartScrollWidth() {
    SendScintilla(SCI_SETSCROLLWIDTH, 1UL);
    viewMoved_ = false;
    widthSeenAt_ = viewport()->size();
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
    // The editor tells assistive technology of every insertion and deletion, each with its place
    // counted character by character from the start of the text: for the few lines of a new
    // header that is more work than all the rest of a key. With no screen reader listening
    // nobody reads it, so the edits are then made without notices (the program's own listeners
    // ignore a program's change; the remembered blank stretches are dropped instead).
    const bool quiet = !QAccessible::isActive();
    const long noticed = SendScintilla(SCI_GETMODEVENTMASK);
    if (quiet) SendScintilla(SCI_SETMODEVENTMASK, 0UL);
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
        if (quiet) {
            SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(noticed));
            blankRuns_.Clear();
        }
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
