// The input lines as the parser asks for them, so that a keystroke costs what the parse reads,
// not what the text holds: the parser stops at its first failure or past the last point, and
// lines of blanks only are skipped without being cut out one by one.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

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
    // text without the line end. kNone when every line from `from` on is blank.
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

}  // namespace vorlix
