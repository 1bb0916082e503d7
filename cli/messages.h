// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the tool says on standard error and how it ends: its exit statuses, its messages and
// the conversions between the engine's single-byte texts and the terminal's UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace vorlix::cli {

inline constexpr std::string_view kProgram = "vorlix-header";

enum Exit { kOk = 0, kTableError = 1, kFailure = 2 };

// Engine texts are single-byte Latin-1; terminals expect UTF-8.
std::string Latin1ToUtf8(std::string_view text);

// An engine text that quotes an argument as the user typed it: the argument's characters came
// as UTF-8 and stay so, the engine's own bytes above 0x7F (its degree sign, 0xB0, never starts
// a sequence) are Latin-1.
std::string QuotingArgumentToUtf8(std::string_view text);

// The locale's clock texts may come as UTF-8; the header is single-byte.
std::string Utf8ToLatin1(std::string_view text);

// "vorlix-header: TEXT" on standard error; `text` is as the system gives it (file names, its
// error texts): written unchanged.
void SystemMessage(std::string_view text);

// The same for the engine's single-byte text.
void Message(std::string_view text);

std::string Quoted(std::string_view name);

}  // namespace vorlix::cli
