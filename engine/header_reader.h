// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the numbers back out of a header's text, line by line as the header writer lays
// them out, and checking that they agree with each other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// Why a header cannot be read: the header line it is about (1-based; 0 for the header as a
// whole) and plain words, single-byte text.
struct HeaderFailure {
    std::size_t line = 0;
    std::string reason;

    std::string Located() const;  // "line 12: ..." where it names a line, else the reason alone
};

struct SideNumbers {
    std::int64_t base = 0;
    std::vector<std::int64_t> differences, thresholds;
    // 1-based: "#define VBASE_*", the array's first row, the comment's first row.
    std::size_t baseLine = 0, differencesLine = 0, rowsLine = 0;
};

struct HeaderNumbers {
    std::int32_t minTemp = 0;
    int dataNo = 0;
    SideNumbers on, off;
};

// Reads a single-byte header's numbers and checks each side's comment rows against its base
// and differences.
std::optional<HeaderFailure> ReadHeaderNumbers(std::string_view header, HeaderNumbers& numbers);

// A header as its reading takes it. Re-saved as UTF-8, a header's numbers are intact and only
// its degree signs grew a byte: then its single-byte form, else the text as given.
class SingleByteHeader {
public:
    explicit SingleByteHeader(std::string_view given);
    std::string_view Text() const { return converted_ ? std::string_view(*converted_) : given_; }

private:
    std::string_view given_;
    std::optional<std::string> converted_;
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

}  // namespace vorlix
