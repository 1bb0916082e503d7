// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8, read strictly: the one decoder of every part that meets text from outside (file names,
// arguments, the locale's clock texts, a header an editor saved as UTF-8).
#pragma once

#include <cstddef>
#include <string_view>

namespace vorlix {

struct Utf8Char {
    std::size_t length;  // bytes; 0 when no valid character starts there
    char32_t code;
};

// The character at text[i]. Valid are only the shortest forms, of U+0000 to U+10FFFF and no
// surrogates; an overlong form, a surrogate, a byte out of place or a sequence cut short by the
// end of the text is none.
Utf8Char DecodeUtf8(std::string_view text, std::size_t i);

}  // namespace vorlix
