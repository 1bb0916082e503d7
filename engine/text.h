// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Line handling and number texts shared by the engine, the editor, file loading and the
// command-line tool. All text is single-byte (Latin-1): one byte, one character.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// The degree sign and the C of Celsius, in the single-byte text.
inline constexpr std::string_view kDegrees = "\xB0" "C";

// How a text's last line end is treated when it is cut into lines.
enum class FinalLineEnd {
    AddsEmptyLine,  // a loaded file: "a\r\n" gives "a" and "" (an empty file gives no line)
    AddsNothing,    // text assigned to an editor: "a\r" gives just "a"
};

// The length of the line end at text[i], a CR or an LF: CR LF is one line end of two bytes;
// LF CR makes two line ends. Every splitter of lines goes by it, so line numbers agree.
inline std::size_t LineEndLength(std::string_view text, std::size_t i) {
    return text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
}

// Cuts text at CR, LF and CR LF (one line end); LF CR makes two line ends.
// The views point into `text`.
std::vector<std::string_view> SplitLines(std::string_view text, FinalLineEnd mode);

// The line-end form a loaded file asks for on its next save: CR when the text has CRs but
// no LF, LF when it has LFs but no CR, CR LF otherwise (pairs, a mixture or no line end).
std::string_view DetectLineEnd(std::string_view text);

// Lines joined by `eol`, none after the last line (no lines: empty text).
template <class Lines>
std::string JoinLines(const Lines& lines, std::string_view eol) {
    std::string out;
    bool first = true;
    for (const auto& line : lines) {
        if (!first) out += eol;
        out += line;
        first = false;
    }
    return out;
}

// A text saved as UTF-8 whose characters all lie in Latin-1 (a header whose degree signs an
// editor turned into C2 B0), in the single-byte form; none when it holds no such character,
// is no valid UTF-8 or holds a character beyond Latin-1.
std::optional<std::string> Latin1FromUtf8(std::string_view text);

// A decimal integer right-aligned with blanks in at least `width` characters, the minus sign
// counting towards the width, never cut (the C format "%<width>d", whatever the locale).
std::string FormatInt(std::int64_t value, int width = 0);
void AppendInt(std::string& out, std::int64_t value, int width = 0);

// An integer scaled by 10^-decimals as fixed-point text, "-3.300" for -3300 with 3, whatever
// the locale.
std::string FormatScaled(std::int64_t value, int decimals);

// A temperature as the messages write it: "-20 °C" (the degree sign the single byte 0xB0).
std::string DegreesText(std::int64_t degrees);

}  // namespace vorlix
