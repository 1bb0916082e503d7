// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/utf8.h"

namespace vorlix {

// Decodes one character by letting its first byte set the length, the top code bits and the second
// byte's range; each further byte then adds six bits. The first byte is read unchecked, so i must
// be below text.size().
Utf8Char DecodeUtf8(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned first = byte(i);
    if (first < 0x80) return {1, first};
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xBF;  // the second byte's range
    char32_t code = 0;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        code = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        code = first & 0x0F;
        if (first == 0xE0) low = 0xA0;   // no overlong forms
        if (first == 0xED) high = 0x9F;  // no surrogates
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        code = first & 0x07;
        if (first == 0xF0) low = 0x90;
        if (first == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return {0, 0};
    }
    // The length test must come first: it keeps byte(i + 1) inside the text.
    if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) return {0, 0};
    code = (code << 6) | (byte(i + 1) & 0x3F);
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return {0, 0};
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    return {length, code};
}

}  // namespace vorlix
