// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A line quoted in a message, cut short: a message that quoted a line of a megabyte whole
// would take seconds to show and fill the screen (or a build log) with it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorlix {

// Every line of a header Vorlix writes (at most 79 characters) and of a table fits whole, so
// only a line no header or table has is cut.
inline constexpr std::size_t kExcerptLength = 80;

// The text itself when it has at most kExcerptLength characters, else its first
// kExcerptLength followed by "..." (single-byte text, as every message of the engine).
std::string ExcerptForMessage(std::string_view text);

// The excerpt between single quotes, as a message quotes a line: 'the line'.
std::string QuotedExcerpt(std::string_view text);

}  // namespace vorlix
