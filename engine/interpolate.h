// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Per-degree thresholds and their differences, in the 12 V system.
#pragma once

#include <cstdint>

#include "engine/correction_table.h"

namespace vorlix {

// Walks the points of one column (VOn or VOff) from `base` and records the value at every
// whole degree into `out`. Fills a missing last value from the nearest earlier point.
void InterpolateTable(CorrectionTable& table, std::int32_t base, std::int32_t (&values)[kMaxPoints],
                      std::int32_t (&out)[kTableEntries]);

void BuildDeltaTables(CorrectionTable& table, std::int32_t onBase, std::int32_t offBase);

// The five steps that follow a successful parse: both bases, both walks, the differences.
void ComputeTables(CorrectionTable& table);

}  // namespace vorlix
