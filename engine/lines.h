// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The input lines as the parser asks for them, so that a keystroke costs what the parse reads,
// not what the text holds: the parser stops at its first failure or past the last point, and
// lines of blanks only are skipped without being cut out one by one.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlix {

// A line is blank when it holds only codes 0 to 32 (the parser's strip leaves nothing of it).
inline bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

class LineSource {
public:
    virtual ~LineSource() = default;

    // The number of lines.
    virtual std::size_t Count() = 0;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // The first line that is not blank, counted from 0, at `from` or after it; `line` is its
    // text without the line end, valid until the next call. kNone when every line from `from`
    // on is blank.
    virtual std::size_t NextLine(std::size_t from, std::string_view& line) = 0;
};

// Lines already cut.
class SpanLines final : public LineSource {
public:
    explicit SpanLines(std::span<const std::string_view> lines) : lines_(lines) {}
    std::size_t Count() override { return lines_.size(); }
    std::size_t NextLine(std::size_t from, std::string_view& line) override;

private:
    std::span<const std::string_view> lines_;
};

// A whole text, cut at CR, LF and CR LF as it is read; a line end at the very end leaves one
// more, empty, line and an empty text has none (a loaded file's lines). Reading forwards costs
// one pass over what was read.
class TextLines final : public LineSource {
public:
    explicit TextLines(std::string_view text) : text_(text) {}
    std::size_t Count() override;
    std::size_t NextLine(std::size_t from, std::string_view& line) override;

private:
    // Moves to the start of the next line; false at the end of the text.
    bool SkipLine();

    std::string_view text_;
    std::size_t start_ = 0;  // where line `index_` begins
    std::size_t index_ = 0;
};

// Stretches of a text known to hold blank bytes only, kept true through every insertion and
// deletion, so that a text of a million empty lines is passed over in one step on every
// keystroke instead of being read again. Positions are byte offsets into the text.
class BlankRuns {
public:
    static constexpr std::size_t kMaxRuns = 64;

    void Inserted(std::size_t position, std::size_t length);
    void Deleted(std::size_t position, std::size_t length);
    // [begin, end) was read and holds blanks only.
    void Add(std::size_t begin, std::size_t end);
    // The end of the run that holds `position`, or `position` itself when none does.
    std::size_t Skip(std::size_t position) const;
    void Clear() { runs_.clear(); }
    const std::vector<std::pair<std::size_t, std::size_t>>& Runs() const { return runs_; }

private:
    void Merge();

    std::vector<std::pair<std::size_t, std::size_t>> runs_;  // sorted, apart, none empty
};

}  // namespace vorlix
