// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/messages.h"

#include "cli/arguments.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/utf8.h"

namespace vorlix::cli {

// A byte from 0x80 up becomes two: its top two bits go into the lead byte, its low six into the
// continuation byte, so the degree sign 0xB0 gives 0xC2 0xB0.
std::string Latin1ToUtf8(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        // Where char is signed, 0xB0 would be negative and pass the test below as ASCII.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string QuotingArgumentToUtf8(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        // A multi-byte sequence is copied whole; ASCII, or a byte that starts no sequence, goes
        // through Latin1ToUtf8 alone, and the step of one keeps the loop moving.
        if (const std::size_t length = DecodeUtf8(text, i).length; length > 1) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += Latin1ToUtf8(text.substr(i, 1));
            ++i;
        }
    }
    return out;
}

std::string Utf8ToLatin1(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char character = DecodeUtf8(text, i);
        // Whatever was converted so far is dropped, so the result is never half converted; a
        // length of 0 would also leave `i` standing still.
        if (character.length == 0) return std::string(text);  // not UTF-8: take the bytes as they are
        // One '?' stands for a whole character: U+20AC, three bytes of UTF-8, becomes a single
        // byte.
        out += character.code <= 0xFF ? static_cast<char>(character.code) : '?';
        i += character.length;
    }
    return out;
}

void SystemMessage(std::string_view text) {
    std::string line(kProgram);
    line += ": ";
    line += text;
    line += '\n';
    WriteStream(stderr, line, Encoding::Utf8);
}

void Message(std::string_view text) { SystemMessage(Latin1ToUtf8(text)); }

std::string Quoted(std::string_view name) {
    std::string quoted(1, '\'');
    quoted.append(name);
    quoted += '\'';
    return quoted;
}

}  // namespace vorlix::cli
