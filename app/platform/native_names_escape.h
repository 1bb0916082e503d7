// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How a byte of a name that is no part of a UTF-8 character stands in the window's text.
#pragma once

inline constexpr char16_t kEscapedByte = 0xDC00;  // + the byte, for 0x80 to 0xFF
