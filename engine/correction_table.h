// The one record from which Vorlix computes, writes and draws.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorlix {

inline constexpr int kMaxPoints = 81;     // point limit of an input table
inline constexpr int kMaxSpan = 80;       // degrees between the lowest and highest point
inline constexpr int kTableEntries = 81;  // room of each per-degree table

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
    // Wider than a byte on purpose: line 256 must never read as 0, the value that means success.
    std::size_t ErrorLine = 0;
};

}  // namespace vorlix
