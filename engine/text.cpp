// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/text.h"

#include "engine/utf8.h"

#include <algorithm>
#include <charconv>

namespace vorlix {

std::vector<std::string_view> SplitLines(std::string_view text, FinalLineEnd mode) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        i += LineEndLength(text, i);
        start = i;
    }
    if (start < text.size() || (mode == FinalLineEnd::AddsEmptyLine && !text.empty()))
        lines.push_back(text.substr(start));
    return lines;
}

std::string_view DetectLineEnd(std::string_view text) {
    const bool hasCr = text.find('\r') != std::string_view::npos;
    const bool hasLf = text.find('\n') != std::string_view::npos;
    if (hasCr && !hasLf) return "\r";
    if (hasLf && !hasCr) return "\n";
    return "\r\n";
}

void AppendInt(std::string& out, std::int64_t value, int width) {
    // Blanks and digits go in with one append: the header writes some 400 numbers a keystroke.
    char text[64];
    char* const digits = text + 40;
    const auto end = std::to_chars(digits, text + sizeof text, value).ptr;
    const auto length = static_cast<int>(end - digits);
    if (length >= width) {
        out.append(digits, static_cast<std::size_t>(length));
        return;
    }
    const int blanks = width - length;
    if (blanks > 40) out.append(static_cast<std::size_t>(blanks - 40), ' ');
    const int here = std::min(blanks, 40);
    std::fill(digits - here, digits, ' ');
    out.append(digits - here, static_cast<std::size_t>(here + length));
}

std::string FormatInt(std::int64_t value, int width) {
    std::string out;
    AppendInt(out, value, width);
    return out;
}

std::optional<std::string> Latin1FromUtf8(std::string_view text) {
    std::string out;
    bool converted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += text[i];
            continue;
        }
        // Latin-1's upper half is U+0080..U+00FF.
        const Utf8Char character = DecodeUtf8(text, i);
        if (character.length == 0 || character.code > 0xFF) return std::nullopt;
        out += static_cast<char>(character.code);
        converted = true;
        i += character.length - 1;
    }
    if (!converted) return std::nullopt;
    return out;
}

std::string FormatScaled(std::int64_t value, int decimals) {
    std::string text;
    if (value < 0) text += '-';
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::uint64_t unit = 1;
    for (int i = 0; i < decimals; ++i) unit *= 10;
    text += std::to_string(magnitude / unit);
    if (decimals > 0) {
        std::string fraction = std::to_string(magnitude % unit);
        text += '.';
        text.append(static_cast<std::size_t>(decimals) - fraction.size(), '0');
        text += fraction;
    }
    return text;
}

std::string DegreesText(std::int64_t degrees) {
    std::string text = FormatInt(degrees);
    text += ' ';
    text += kDegrees;
    return text;
}

}  // namespace vorlix
