// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/interpolate.h"

#include <algorithm>

namespace vorlix {
namespace {

// 250 sub-steps per degree across, one unit (a millivolt of the scaled value) upwards.
constexpr std::int64_t kSubSteps = 250;

std::int64_t Sign(std::int64_t value) { return value >= 0 ? 1 : -1; }
std::int64_t Abs(std::int64_t value) { return value >= 0 ? value : -value; }

}  // namespace

void InterpolateTable(CorrectionTable& t, std::int32_t base, std::int32_t (&values)[kMaxPoints],
                      std::int32_t (&out)[kTableEntries]) {
    const int last = t.PointCount - 1;
    if (values[last] == 0) {
        for (int i = last - 1; i >= 0; --i) {
            if (values[i] != 0) {
                values[last] = values[i];
                break;
            }
        }
    }
    if (values[last] == 0) {
        // No point gives this voltage at all: nothing to walk, and no earlier table may show
        // through in the header.
        std::fill_n(out, std::clamp(t.DataNo, 0, kTableEntries), 0);
        return;
    }

    // The last record on a degree wins, so every record overwrites. MinTemp's own degree has
    // the index -1: its records are dropped.
    auto record = [&](std::int64_t p, std::int64_t v) {
        const std::int64_t index = p / kSubSteps + t.IndexBias;
        if (index >= 0 && index < kTableEntries) out[index] = static_cast<std::int32_t>(v);
    };

    // Differences and error terms are 64-bit: a value may be a whole 31-bit range away. The
    // temperatures are whole degrees and rise from point to point, so every segment starts on a
    // whole degree and runs forward (at point 0 it has no length): its whole degrees lie 0, 250,
    // 500 ... sub-steps in.
    std::int64_t p = std::int64_t{t.Temps[0]} * kSubSteps;
    std::int64_t v = base;
    for (int i = 0; i < t.PointCount; ++i) {
        const std::int64_t c = std::int64_t{t.Temps[i]} * kSubSteps;
        const std::int64_t r = std::int64_t{values[i]} * t.VoltFactor;
        if (r <= 0) continue;  // no value here: the next segment runs on to the next point
        const std::int64_t ax = c - p, dy = r - v;
        const std::int64_t sy = Sign(dy), ay = Abs(dy);
        // Only whole degrees are recorded, so the walk is taken a degree at a time: j counts
        // sub-steps across from the segment's start.
        if (2 * ax > 2 * ay) {
            // Temperature-major: after j steps the error term has raised the value
            // floor((2 ay j + ax) / (2 ax)) times, the straight line rounded half up. The start's
            // own degree is where the segment before ended.
            for (std::int64_t j = kSubSteps; j <= ax; j += kSubSteps)
                record(p + j, v + sy * ((2 * ay * j + ax) / (2 * ax)));
        } else {
            // Voltage-major: after J steps the walk has moved floor((2 ax J + ay) / (2 ay))
            // sub-steps across. Every step records, so a degree keeps the value of the last
            // step that stands on it: the largest J with 2 ax J < 2 ay j + ay. Only the
            // segment's first degree can have no step on it (when the first step moves across,
            // or when the segment has no step at all: point 0 already at its value).
            for (std::int64_t j = 0; j <= ax; j += kSubSteps) {
                const std::int64_t last = ax == 0 ? ay : std::min(ay, (2 * ay * j + ay - 1) / (2 * ax));
                if (last >= 1) record(p + j, v + sy * last);
            }
        }
        p = c;
        v = r;
    }
}

void BuildDeltaTables(CorrectionTable& t, std::int32_t onBase, std::int32_t offBase) {
    std::int64_t previousOn = onBase, previousOff = offBase;
    const int used = std::clamp(t.DataNo, 0, kTableEntries);
    for (int k = 0; k < used; ++k) {
        // Both tables hold values from 0 to 2^31 - 1, so a difference always fits 32 bits.
        t.DvOn[k] = static_cast<std::int32_t>(t.VOnTable[k] - previousOn);
        previousOn = t.VOnTable[k];
        t.DvOff[k] = static_cast<std::int32_t>(t.VOffTable[k] - previousOff);
        previousOff = t.VOffTable[k];
    }
}

void ComputeTables(CorrectionTable& t) {
    // The firmware keeps its bases in 16 bits; the walk still starts from the cut value.
    t.VBaseOn = static_cast<std::uint16_t>(std::int64_t{t.VOn[0]} * t.VoltFactor);
    InterpolateTable(t, t.VBaseOn, t.VOn, t.VOnTable);
    t.VBaseOff = static_cast<std::uint16_t>(std::int64_t{t.VOff[0]} * t.VoltFactor);
    InterpolateTable(t, t.VBaseOff, t.VOff, t.VOffTable);
    BuildDeltaTables(t, t.VBaseOn, t.VBaseOff);
}

}  // namespace vorlix
