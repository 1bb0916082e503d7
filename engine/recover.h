// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The firmware repository's side of the header: is a committed header still what its table
// gives, and which table gives a header whose table was lost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

struct RecoveredTable {
    bool ok = false;
    std::size_t line = 0;  // the header line the reason is about; 0 for the header as a whole
    std::string reason;    // plain words, single-byte text; empty when ok
    std::vector<std::string> lines;  // "T;on;off" per point, an empty field where a column
                                     // needs no point
    std::int32_t voltFactor = 0;

    std::string Text() const;  // the lines, each ended by LF
};

// A table with the fewest points whose header is `header`, the date line aside. Each
// candidate stretch between two points is checked by the engine's own interpolation, and the
// result by building its header again.
RecoveredTable RecoverTable(std::string_view header);

}  // namespace vorlix
