// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The editors' text as bytes and as lines: read from the buffer piece by piece, and for the
// parser only as far as it goes, long blank stretches remembered (vorlix::BlankRuns) so that a
// key in a text of blanks does not read them all again.
#include <algorithm>
#include <string>

#include "app/editor/editor.h"
#include "engine/text.h"

void Editor::OnModified(int position, int type, int length) {
    if (position < 0 || length < 0) return;
    if (type & SC_MOD_INSERTTEXT)
        blankRuns_.Inserted(static_cast<std::size_t>(position), static_cast<std::size_t>(length));
    else if (type & SC_MOD_DELETETEXT)
        blankRuns_.Deleted(static_cast<std::size_t>(position), static_cast<std::size_t>(length));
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
