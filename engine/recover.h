// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The firmware repository's side of the header: is a committed header still what its table
// gives, and which table gives a header whose table was lost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// The first line where two header texts differ, counted from 1. The date line (line 2) is not
// compared, CR LF, LF and CR compare equal, and a line end after the last line is no line.
// A line that one text lacks reads as empty, with `missing` telling which side lacks it.
struct HeaderDifference {
    std::size_t line = 0;
    std::string expected, found;
    bool expectedMissing = false, foundMissing = false;
};
std::optional<HeaderDifference> CompareHeaders(std::string_view expected, std::string_view found);

// A voltage text (volts, as a table line takes it) that reads back as exactly `millivolts`:
// three decimals below 100 V ("13.600"), whole volts from there, in the shorter of plain and
// exponent form ("2147e3"); none when no text of at most 6 characters does.
std::optional<std::string> VoltageText(std::int64_t millivolts);

struct RecoveredTable {
    bool ok = false;
    std::size_t line = 0;  // the header line the reason is about; 0 for the header as a whole
    std::string reason;    // plain words, single-byte text; empty when ok
    std::vector<std::string> lines;  // "T;on;off" per point, an empty field where a column
                                     // needs no point
    std::int32_t voltFactor = 0;

    std::string Text() const;  // the lines, each ended by LF
};

// The numbers a header hands the firmware, read and checked as RecoverTable reads them (the
// comment rows must agree with the base and the differences), but not required to come from any
// table: a header edited by hand serves as well.
struct HeaderThresholds {
    bool ok = false;
    std::string reason;  // as RecoverTable's; empty when ok
    std::int32_t minTemp = 0;
    std::int32_t dataNo = 0;
    std::int64_t baseOn = 0, baseOff = 0;   // VBASE_ON, VBASE_OFF: 0 to 65535
    std::vector<std::int64_t> dvOn, dvOff;  // DV_ON_DATA, DV_OFF_DATA as written, dataNo each
};
HeaderThresholds ReadHeaderThresholds(std::string_view header);

// A table with the fewest points whose header is `header`, the date line aside. Each
// candidate stretch between two points is checked by the engine's own interpolation, and the
// result by building its header again.
RecoveredTable RecoverTable(std::string_view header);

}  // namespace vorlix
