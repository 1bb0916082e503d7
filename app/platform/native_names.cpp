// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platform/native_names.h"

#include "app/platform/native_names_escape.h"

namespace {

// The length of the UTF-8 character at name[i], 0 when the bytes there are none.
std::size_t Utf8Length(std::string_view name, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(name[k]); };
    const unsigned first = byte(i);
    if (first < 0x80) return 1;
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xBF;  // the second byte's range
    if (first >= 0xC2 && first <= 0xDF) length = 2;
    else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        if (first == 0xE0) low = 0xA0;   // no overlong forms
        if (first == 0xED) high = 0x9F;  // no surrogates
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        if (first == 0xF0) low = 0x90;
        if (first == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    if (i + length > name.size() || byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return length;
}

}  // namespace

QString PathFromNative(std::string_view name) {
    QString path;
    std::size_t run = 0;  // where the UTF-8 not yet taken over begins
    std::size_t i = 0;
    while (i < name.size()) {
        if (const std::size_t length = Utf8Length(name, i); length != 0) {
            i += length;
            continue;
        }
        path += QString::fromUtf8(name.data() + run, static_cast<qsizetype>(i - run));
        path += QChar(static_cast<char16_t>(kEscapedByte + static_cast<unsigned char>(name[i])));
        run = ++i;
    }
    return path + QString::fromUtf8(name.data() + run, static_cast<qsizetype>(name.size() - run));
}
