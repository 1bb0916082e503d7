// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platform/native_names.h"

#include "app/platform/native_names_escape.h"
#include "engine/utf8.h"

// Collects valid UTF-8 in runs converted whole; a byte where DecodeUtf8 reports length 0 ends the
// run and is escaped alone.
QString PathFromNative(std::string_view name) {
    QString path;
    std::size_t run = 0;  // where the UTF-8 not yet taken over begins
    std::size_t i = 0;
    while (i < name.size()) {
        if (const std::size_t length = vorlix::DecodeUtf8(name, i).length; length != 0) {
            i += length;
            continue;
        }
        path += QString::fromUtf8(name.data() + run, static_cast<qsizetype>(i - run));
        // Byte 0xE9 becomes U+DCE9; without the unsigned cast a signed char would be negative and
        // land below 0xDC00.
        path += QChar(static_cast<char16_t>(kEscapedByte + static_cast<unsigned char>(name[i])));
        run = ++i;
    }
    return path + QString::fromUtf8(name.data() + run, static_cast<qsizetype>(name.size() - run));
}
