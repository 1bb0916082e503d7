// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Two tables (or headers) side by side, degree by degree: where do the thresholds that the
// firmware reads move, and by how much.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/correction_table.h"
#include "engine/parse.h"
#include "engine/recompute.h"
#include "engine/header_reader.h"

namespace vorlix {

// The thresholds the firmware reads from a header, one per whole degree from minTemp up: the
// 16-bit base plus the differences, each taken as the int8_t the header's array holds, the sum
// kept in 16 bits. They equal the per-degree tables whenever the table gives no warning.
struct FirmwareThresholds {
    std::int32_t minTemp = 0;
    std::vector<std::int32_t> on, off;  // entry k belongs to minTemp + k; DataNo + 1 entries

    std::int32_t MaxTemp() const { return minTemp + static_cast<std::int32_t>(on.size()) - 1; }
    bool Covers(std::int32_t temperature) const { return temperature >= minTemp && temperature <= MaxTemp(); }
};

// Of a valid table, as its header gives them.
FirmwareThresholds FirmwareReading(const CorrectionTable& table);
// Straight from a header's numbers (`header.ok`).
FirmwareThresholds FirmwareReading(const HeaderThresholds& header);

// One degree of the union of both ranges; a side that does not reach it has no values there.
struct DegreeComparison {
    std::int32_t temperature = 0;
    std::optional<std::int32_t> oldOn, oldOff, newOn, newOff;

    bool InBoth() const { return oldOn.has_value() && newOn.has_value(); }
    // In one range only, or a threshold that moved.
    bool Differs() const { return !InBoth() || *oldOn != *newOn || *oldOff != *newOff; }
};

// The largest move of a degree in both ranges: NEW - OLD.
struct ThresholdChange {
    std::int32_t change = 0;
    Column column = Column::SwitchOn;  // SwitchOn or SwitchOff
    std::int32_t temperature = 0;
};

struct Comparison {
    std::vector<DegreeComparison> degrees;  // every degree of the union, rising
    std::vector<std::string> lines;         // one per differing degree, rising; single-byte text
    std::optional<ThresholdChange> largest;  // none when no degree in both ranges differs
    std::string summary;                     // "N of M degrees differ[; largest change ...]"

    // The degree's entry, none outside the union.
    const DegreeComparison* At(std::int32_t temperature) const;
};

// Whether a side of a comparison is a header: by its name (ending in ".h"), or by its first
// character that is no blank, as a table line begins with a temperature and a header with its
// comment banner (or, cut short, a '#' line); a UTF-8 byte-order mark before it is passed over.
bool IsHeaderFile(std::string_view name, std::string_view bytes);

// One side of a comparison read from its text: a header straight from its numbers, a table
// through the recompute (no date: its header text is not wanted).
struct ComparisonSide {
    bool header = false;
    HeaderThresholds numbers;       // of a header
    RecomputeResult recomputed;     // of a table: its error, or its warnings
    FirmwareThresholds thresholds;  // when ok

    bool ok() const { return header ? numbers.ok : recomputed.ok(); }
    const std::string& reason() const { return header ? numbers.reason : recomputed.reason; }
};
ComparisonSide ReadComparisonSide(std::string_view name, std::string_view bytes);

// OLD against NEW. The largest change is the largest |NEW - OLD|, the lower temperature and
// then switch-on first on a tie.
Comparison CompareThresholds(const FirmwareThresholds& old, const FirmwareThresholds& now);

}  // namespace vorlix
