// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The one record from which Vorlix computes, writes and draws.
//
// Names in this folder: the record's given fields (PascalCase, as in CorrectionTable and the
// names the program is described by) keep their given names; the fields of the engine's own
// result types (ParseOutcome, RecomputeResult, Warning) are camelCase, like local variables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace vorlix {

inline constexpr int kMaxPoints = 81;     // point limit of an input table
inline constexpr int kMaxSpan = 80;       // degrees between the lowest and highest point
inline constexpr int kTableEntries = 81;  // room of each per-degree table

// ErrorLine of a table that no parse has filled yet: not valid, and no line to blame.
inline constexpr std::size_t kNotParsed = std::numeric_limits<std::size_t>::max();

struct CorrectionTable {
    std::uint8_t PointCount = 0;
    std::int32_t MaxTemp = 0;
    std::int32_t MinTemp = 0;
    std::int32_t MaxVoltage = 0;
    std::int32_t MinVoltage = 0;
    std::int32_t Temps[kMaxPoints] = {};
    std::int32_t VOn[kMaxPoints] = {};
    std::int32_t VOff[kMaxPoints] = {};
    std::int32_t IndexBias = 0;
    std::int32_t DataNo = 0;
    std::int32_t VoltageSpan = 0;
    std::uint16_t VBaseOn = 0;
    std::uint16_t VBaseOff = 0;
    std::int32_t VoltFactor = 0;
    std::int32_t VOnTable[kTableEntries] = {};
    std::int32_t VOffTable[kTableEntries] = {};
    std::int32_t DvOn[kTableEntries] = {};
    std::int32_t DvOff[kTableEntries] = {};
    // 0: valid. Wider than a byte on purpose: line 256 must never read as 0. A table that was
    // never parsed is not valid either, so that nothing draws or writes its zeros.
    std::size_t ErrorLine = kNotParsed;
};

}  // namespace vorlix
